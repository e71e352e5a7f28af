#pragma once

// The "filterFX" value of a placed-layer descriptor: the settings of a whole
// smart-filter stack and one object per filter. Only the five editable kinds
// can be written; the filter masks' pixels live in the filter-effects
// records, not here.

#include "core/model/smart_filter_stack.h"
#include "formats/psd/descriptors/descriptor.h"
#include "formats/psd/descriptors/descriptor_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmor::psd {

// What one entry needs in order to be written.
struct SmartFilterDescriptorSpec {
    double radius = 0;
    double min_radius = 0;
    double max_radius = 0;
    bool integer_radius = false;
    std::int32_t threshold = 0;
    bool has_threshold = false;
    std::string menu_name;    // "Gaussian Blur..."
    std::string display_name; // "Gaussian Blur"
    std::string class_id;     // "GsnB"
    bool class_id_long = false;
    std::int32_t filter_id = 0;
};

// Nothing when the kind is not one of the five, the settings are not those
// of the kind, or a parameter lies outside the kind's range.
std::optional<SmartFilterDescriptorSpec> smart_filter_descriptor_spec(SmartFilterEntry const& entry);

// The Objc value of one "filterFX" entry; nothing when smart_filter_descriptor_spec
// gives nothing.
std::optional<DescriptorValue> author_smart_filter_entry_descriptor(SmartFilterEntry const& entry);

// The Objc value stored under "filterFX"; nothing for a stack with an
// unsupported flag, without entries, or with any entry that cannot be written.
std::optional<DescriptorValue> author_smart_filter_style_descriptor(SmartFilterStack const& stack);

// An "RGBC" object of three doubles.
DescriptorValue rgb_color_descriptor(RgbColor color);

// Updates an existing "RGBC" item in place, each channel keeping its kind
// (long or double). False at the first item that does not fit; channels set
// before it stay set.
bool set_rgb_color_descriptor(DescriptorObject& object, std::string_view key, RgbColor color);

// Appends the key to the key order with its id form and stores the value.
// Callers use keys that are unique within the object.
void append_descriptor_item(DescriptorObject& object, std::string key, bool long_id, DescriptorValue value);

} // namespace velmor::psd

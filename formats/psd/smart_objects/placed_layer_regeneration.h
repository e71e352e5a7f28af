#pragma once

// Brings a kept placed-layer payload up to date after the smart object was
// moved, transformed, warped or had its smart filters edited: exactly the
// items that follow from the model change, every other item stays as read.

#include "core/model/smart_filter_stack.h"
#include "core/model/smart_object_placement.h"
#include "core/warp/smart_object_warp.h"
#include "formats/psd/descriptors/descriptor.h"
#include "formats/psd/primitives/big_endian.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace velmor::psd {

// What a regeneration does with the "filterFX" item.
struct SmartFilterDescriptorEdit {
    enum class Mode : int {
        keep = 0,
        rewrite = 1,
        remove = 2,
    };
    Mode mode = Mode::keep;
    SmartFilterStack const* stack = nullptr; // read in rewrite mode only
    // Empty, or one per stack entry: the old list element the entry continues,
    // or nothing for a new entry.
    std::vector<std::optional<std::size_t>> source_indices;
};

// The new payload, or nothing when the payload or the edit is not in the
// expected shape. Never throws for bad data.
std::optional<Bytes> regenerate_placed_layer_payload(std::string_view key, ByteSpan payload,
    SmartObjectPlacement const& placement, SmartObjectWarp const* warp, std::string_view placed_uuid,
    SmartFilterDescriptorEdit const& edit);

// A copy that shares no nested object with the original.
DescriptorValue clone_descriptor_value(DescriptorValue const& value);

} // namespace velmor::psd

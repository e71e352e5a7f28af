/*
 * Turns the entries of a smart-filter stack into the descriptor tree stored under "filterFX". Each
 * entry first passes through smart_filter_descriptor_spec, which checks kind, settings and ranges
 * and hands back the names, ids and numbers to write; the entry writer builds its object from that
 * spec, and the stack writer gathers those objects into one list. A refusal travels upward as an
 * empty optional, so a single entry that cannot be written leaves the whole stack without a value.
 * The colour helpers serve both new trees and ones that were read, and the latter may share their
 * nested objects with other copies.
 */
#include "formats/psd/smart_objects/smart_filter_descriptors.h"

#include "formats/psd/layer_styles/layer_style_writer.h"

#include <cmath>
#include <memory>
#include <utility>

namespace velmor::psd {

namespace {

// Both ends are included; NaN and the infinities fail, so a damaged radius never reaches a
// descriptor.
bool finite_in(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// Fills only what is fixed for a kind. The radius, the threshold and the long-id flag keep their
// defaults until the caller sets them.
SmartFilterDescriptorSpec named(const char* menu, const char* display, const char* class_id, std::int32_t id,
                                double low, double high)
{
    SmartFilterDescriptorSpec spec;
    spec.menu_name = menu;
    spec.display_name = display;
    spec.class_id = class_id;
    spec.filter_id = id;
    spec.min_radius = low;
    spec.max_radius = high;
    return spec;
}

DescriptorObject object_with_class(std::string class_id, bool long_id)
{
    DescriptorObject object;
    object.class_id = std::move(class_id);
    object.class_id_long = long_id;
    return object;
}

} // namespace

void append_descriptor_item(DescriptorObject& object, std::string key, bool long_id, DescriptorValue value)
{
    // The key order gets its own copy of the key before the next line moves the string away;
    // swapping the two lines would record a moved-from key. A repeated key would be listed twice
    // here while its value is overwritten, which is why keys must be unique.
    object.key_order.push_back(DescriptorKey{key, long_id});
    object.items[std::move(key)] = std::move(value);
}

std::optional<SmartFilterDescriptorSpec> smart_filter_descriptor_spec(const SmartFilterEntry& entry)
{
    const auto& settings = entry.settings;
    // The kind and the alternative held in the settings must agree. An entry marked median that
    // holds blur settings gets a null pointer from get_if, leaves the switch and yields nothing.
    switch (entry.kind) {
    case SmartFilterKind::gaussian_blur:
        if (const auto* blur = std::get_if<SmartFilterGaussianBlur>(&settings)) {
            SmartFilterDescriptorSpec spec = named("Gaussian Blur...", "Gaussian Blur", "GsnB", 1198747202, 0.1, 1000);
            spec.radius = blur->radius;
            // The spec is filled first and checked afterwards. A blur radius of 0.1 or 1000 is
            // returned, while 0.05 falls through to the empty result; nothing is clamped.
            if (finite_in(spec.radius, spec.min_radius, spec.max_radius)) {
                return spec;
            }
        }
        break;
    case SmartFilterKind::high_pass:
        if (const auto* pass = std::get_if<SmartFilterHighPass>(&settings)) {
            SmartFilterDescriptorSpec spec = named("High Pass...", "High Pass", "HghP", 1214736464, 0.1, 1000);
            spec.radius = pass->radius;
            if (finite_in(spec.radius, spec.min_radius, spec.max_radius)) {
                return spec;
            }
        }
        break;
    case SmartFilterKind::median:
        if (const auto* median = std::get_if<SmartFilterMedian>(&settings)) {
            SmartFilterDescriptorSpec spec = named("Median...", "Median", "Mdn ", 1298427424, 1, 500);
            spec.radius = median->radius;
            if (finite_in(spec.radius, spec.min_radius, spec.max_radius)) {
                return spec;
            }
        }
        break;
    case SmartFilterKind::dust_and_scratches:
        if (const auto* dust = std::get_if<SmartFilterDustAndScratches>(&settings)) {
            SmartFilterDescriptorSpec spec =
                named("Dust && Scratches...", "Dust & Scratches", "DstS", 1148417107, 1, 100);
            spec.radius = dust->radius;
            spec.integer_radius = true;
            spec.threshold = dust->threshold;
            spec.has_threshold = true;
            // Radius and threshold must both fit: radius 100 with threshold 0 is written, radius
            // 100 with threshold 256 is refused.
            if (dust->radius >= 1 && dust->radius <= 100 && dust->threshold >= 0 && dust->threshold <= 255) {
                return spec;
            }
        }
        break;
    case SmartFilterKind::surface_blur:
        if (const auto* surface = std::get_if<SmartFilterSurfaceBlur>(&settings)) {
            SmartFilterDescriptorSpec spec = named("Surface Blur...", "Surface Blur", "surfaceBlur", 854, 1, 100);
            // This is the one class id here that is not a four-character code, so it has to be
            // marked as long; the padded "Mdn " still counts as four.
            spec.class_id_long = true;
            spec.radius = surface->radius;
            spec.threshold = surface->threshold;
            spec.has_threshold = true;
            // The lowest threshold differs from the dust and scratches case: 2 is accepted here, 0
            // and 1 are not.
            if (finite_in(spec.radius, 1, 100) && surface->threshold >= 2 && surface->threshold <= 255) {
                return spec;
            }
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Channels are stored on their 0 to 255 scale, not as fractions: a red of 255 becomes the double
// 255.0.
DescriptorValue rgb_color_descriptor(RgbColor color)
{
    DescriptorObject object = object_with_class("RGBC", false);
    append_descriptor_item(object, "Rd  ", false, descriptor_double_value(color.r));
    append_descriptor_item(object, "Grn ", false, descriptor_double_value(color.g));
    append_descriptor_item(object, "Bl  ", false, descriptor_double_value(color.b));
    return descriptor_object_value(std::move(object));
}

bool set_rgb_color_descriptor(DescriptorObject& object, std::string_view key, RgbColor color)
{
    auto found = object.items.find(std::string(key));
    // A missing key, another kind of value, a null object or another class ends the call before
    // anything has changed.
    if (found == object.items.end() || found->second.kind != DescriptorValueKind::Object || !found->second.object ||
        found->second.object->class_id != "RGBC") {
        return false;
    }
    // Objects are shared between copies of a tree: change a private copy.
    auto color_object = std::make_shared<DescriptorObject>(*found->second.object);
    // The private copy is put in place before the channels are checked. If "Grn " turns out to be
    // missing, the item already points to the copy with the new red in it. Other trees that share
    // the old object do not see the change.
    found->second.object = color_object;
    const std::pair<const char*, std::uint8_t> channels[] = {{"Rd  ", color.r}, {"Grn ", color.g}, {"Bl  ", color.b}};
    for (const auto& [channel_key, value] : channels) {
        auto item = color_object->items.find(channel_key);
        if (item == color_object->items.end()) {
            return false;
        }
        // Only the number is replaced, so a colour read with long channels is written with long
        // channels again. Any other kind, such as text, stops the update.
        if (item->second.kind == DescriptorValueKind::Long) {
            item->second.long_value = value;
        } else if (item->second.kind == DescriptorValueKind::Double) {
            item->second.double_value = value;
        } else {
            return false;
        }
    }
    return true;
}

// Builds the blend options and the filter object first, then moves both into the outer object. The
// order of the append calls is the order recorded in key_order.
std::optional<DescriptorValue> author_smart_filter_entry_descriptor(const SmartFilterEntry& entry)
{
    const std::optional<SmartFilterDescriptorSpec> spec = smart_filter_descriptor_spec(entry);
    if (!spec) {
        return std::nullopt;
    }
    DescriptorObject blend = object_with_class("blendOptions", true);
    // Opacity is a fraction in the model and a percentage in the descriptor: 0.5 gives 50, while
    // -0.2 is held at 0 and 1.7 at 100.
    const double opacity = entry.opacity < 0 ? 0 : entry.opacity > 1 ? 100 : entry.opacity * 100;
    append_descriptor_item(blend, "Opct", false, descriptor_unit_value("#Prc", opacity));
    append_descriptor_item(blend, "Md  ", false,
                           descriptor_enum_value("BlnM", std::string(blend_mode_lfx2_string(entry.blend_mode)), true));

    DescriptorObject filter = object_with_class(spec->class_id, spec->class_id_long);
    filter.class_name = spec->display_name;
    // An integer radius is stored as a plain long without a unit, the others as a pixel value. The
    // range check in the spec has already limited this radius to 1 to 100, so the cast cannot
    // overflow.
    if (spec->integer_radius) {
        append_descriptor_item(filter, "Rds ", false, descriptor_long_value(static_cast<std::int32_t>(spec->radius)));
    } else {
        append_descriptor_item(filter, "Rds ", false, descriptor_unit_value("#Pxl", spec->radius));
    }
    if (spec->has_threshold) {
        append_descriptor_item(filter, "Thsh", false, descriptor_long_value(spec->threshold));
    }

    DescriptorObject object = object_with_class("filterFX", true);
    // An unnamed entry takes the menu form with its dots, such as "Median...", whereas the class
    // name of the filter object above uses the plain "Median".
    append_descriptor_item(object, "Nm  ", false, descriptor_text_value(entry.name.empty() ? spec->menu_name : entry.name));
    append_descriptor_item(object, "blendOptions", false, descriptor_object_value(std::move(blend)));
    append_descriptor_item(object, "enab", false, descriptor_bool_value(entry.enabled));
    append_descriptor_item(object, "hasoptions", false, descriptor_bool_value(entry.has_options));
    append_descriptor_item(object, "FrgC", false, rgb_color_descriptor(entry.foreground));
    append_descriptor_item(object, "BckC", false, rgb_color_descriptor(entry.background));
    append_descriptor_item(object, "Fltr", false, descriptor_object_value(std::move(filter)));
    append_descriptor_item(object, "filterID", false, descriptor_long_value(spec->filter_id));
    return descriptor_object_value(std::move(object));
}

std::optional<DescriptorValue> author_smart_filter_style_descriptor(const SmartFilterStack& stack)
{
    // Unsupported flags are refused before any entry is looked at, because the list could then not
    // represent the whole stack.
    if (stack.unsupported != 0 || stack.entries.empty()) {
        return std::nullopt;
    }
    DescriptorValue list;
    list.kind = DescriptorValueKind::List;
    for (const SmartFilterEntry& entry : stack.entries) {
        std::optional<DescriptorValue> element = author_smart_filter_entry_descriptor(entry);
        if (!element) {
            // Entries already converted are dropped too. With three filters of which the second is
            // a median of radius 600, the result is nothing rather than a list of two, so filters
            // never vanish silently from a written stack.
            return std::nullopt;
        }
        list.list.push_back(std::move(*element));
    }
    DescriptorObject object = object_with_class("filterFXStyle", true);
    append_descriptor_item(object, "enab", false, descriptor_bool_value(stack.enabled));
    append_descriptor_item(object, "validAtPosition", false, descriptor_bool_value(stack.valid_at_position));
    append_descriptor_item(object, "filterMaskEnable", false, descriptor_bool_value(stack.mask.enabled));
    append_descriptor_item(object, "filterMaskLinked", false, descriptor_bool_value(stack.mask.linked));
    append_descriptor_item(object, "filterMaskExtendWithWhite", false,
                           descriptor_bool_value(stack.mask.extend_with_white));
    append_descriptor_item(object, "filterFXList", false, std::move(list));
    return descriptor_object_value(std::move(object));
}

} // namespace velmor::psd

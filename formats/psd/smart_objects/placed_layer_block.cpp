/*
 * Turns the bytes of a placed-layer block into a PlacedLayerBlock and decides whether the smart
 * object may be edited. The block key selects one of two parsers. The descriptor parser collects
 * placement, filters and warp through small readers that give nothing or a fallback when an item
 * is missing or of the wrong kind, and derives the lock reason at the end. That step has to come
 * last, because it looks at the stored warp and may add a generated mesh to it. Exceptions from
 * reading stop at the public entry point and become an empty result.
 */
#include "formats/psd/smart_objects/placed_layer_block.h"

#include "core/warp/warp_styles.h"
#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/layer_styles/layer_style_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace velmor::psd {

namespace {

using Corners = std::array<double, 8>;

// Takes eight plain doubles or nothing; a single element of another kind, even a unit float,
// discards the list. For "Trnf" an empty result ends the parse, while for "nonAffineTransform" it
// just means there is nothing to compare.
std::optional<Corners> read_corner_list(const DescriptorObject& object, std::string_view key)
{
    const DescriptorValue* value = descriptor_value(object, key);
    if (!value || value->kind != DescriptorValueKind::List || value->list.size() != 8) {
        return std::nullopt;
    }
    Corners corners{};
    for (std::size_t i = 0; i < 8; ++i) {
        if (value->list[i].kind != DescriptorValueKind::Double) {
            return std::nullopt;
        }
        corners[i] = value->list[i].double_value;
    }
    return corners;
}

// Lets read_warp tell a missing or non-numeric order from a stored one, so that the default
// already in the warp stays untouched.
bool is_number(const DescriptorValue* value)
{
    return value && (value->kind == DescriptorValueKind::Double || value->kind == DescriptorValueKind::UnitFloat ||
                     value->kind == DescriptorValueKind::Long || value->kind == DescriptorValueKind::Comp);
}

// Rounds toward zero, so 16.9 gives 16 and -1.5 gives -1. The range test has to precede the cast,
// because converting a double that does not fit is undefined behaviour; NaN, infinity and
// 2147483648.0 give the fallback.
std::int32_t truncated_i32(double value, std::int32_t fallback)
{
    if (!std::isfinite(value) || value >= 2147483648.0 || value < -2147483648.0) {
        return fallback;
    }
    return static_cast<std::int32_t>(value);
}

// Some items occur under two spellings, such as "Nm  " and "Nm"; the first one wins when both
// exist. item_or does the same on the writing side, so the pairs used there have to match the ones
// used here.
const DescriptorValue* value_or(const DescriptorObject& object, std::string_view key, std::string_view alternate)
{
    if (const DescriptorValue* value = descriptor_value(object, key)) {
        return value;
    }
    return descriptor_value(object, alternate);
}

// Needs class "RGBC" and all three channels, since one bad channel drops the colour and so makes
// the filter entry unsupported. Numbers are rounded and clamped: 127.5 becomes 128, 300 becomes
// 255 and -4 becomes 0.
std::optional<RgbColor> read_rgb_color_item(const DescriptorObject& object, std::string_view key)
{
    const DescriptorObject* color = descriptor_object(object, key);
    if (!color || color->class_id != "RGBC") {
        return std::nullopt;
    }
    std::array<std::uint8_t, 3> channels{};
    const std::array<std::string_view, 3> keys{"Rd  ", "Grn ", "Bl  "};
    for (std::size_t i = 0; i < 3; ++i) {
        const DescriptorValue* value = descriptor_value(*color, keys[i]);
        if (!value || (value->kind != DescriptorValueKind::Long && value->kind != DescriptorValueKind::Double)) {
            return std::nullopt;
        }
        const double number = value->kind == DescriptorValueKind::Long ? value->long_value : value->double_value;
        // NaN would pass through std::clamp unchanged and make the cast to an 8-bit integer
        // undefined.
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
        channels[i] = static_cast<std::uint8_t>(std::clamp(std::round(number), 0.0, 255.0));
    }
    return RgbColor{channels[0], channels[1], channels[2]};
}

// The list is a gate in front of the conversion: a name outside it gives nothing, whatever
// blend_mode_from_lfx2_enum would return for it. Another supported mode has to be added here as
// well.
std::optional<BlendMode> parse_filter_blend_mode(std::string_view name)
{
    static constexpr std::string_view names[] = {
        "normal", "multiply", "screen", "overlay", "darken", "lighten", "colorDodge", "colorBurn", "hardLight",
        "softLight", "difference", "linearBurn", "pinLight", "saturation", "luminosity", "exclusion", "hue",
        "color", "linearDodge", "blendSubtraction", "blendDivide",
    };
    for (std::string_view known : names) {
        if (name == known) {
            return blend_mode_from_lfx2_enum(name);
        }
    }
    return std::nullopt;
}

bool finite_in(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// A radius in another unit than "#Pxl" is refused, not converted.
std::optional<double> pixel_radius(const DescriptorObject& filter)
{
    const DescriptorValue* radius = value_or(filter, "Rds ", "Rds");
    if (!radius || radius->kind != DescriptorValueKind::UnitFloat || radius->unit != "#Pxl") {
        return std::nullopt;
    }
    return radius->double_value;
}

// The kind is strict: a Double holding 5.0 is refused. update_filter_entry makes the same demand
// before it writes such an item back.
std::optional<std::int32_t> long_item(const DescriptorObject& object, std::string_view key, std::string_view alternate)
{
    const DescriptorValue* value = value_or(object, key, alternate);
    if (!value || value->kind != DescriptorValueKind::Long) {
        return std::nullopt;
    }
    return value->long_value;
}

// The settings of one of the five filters, checked against their ranges;
// nothing when the class, the numeric id or a parameter does not match.
std::optional<std::pair<SmartFilterKind, SmartFilterSettings>> filter_settings(const DescriptorObject& filter,
                                                                               std::int32_t filter_id)
{
    // Class and numeric id have to agree, so a known class with another filter's id yields
    // nothing. Each branch returns from inside its range test, and a value out of range falls
    // through to the empty result at the end. The limits themselves are allowed.
    const std::string& id = filter.class_id;
    if (id == "GsnB" && filter_id == 1198747202) {
        const auto radius = pixel_radius(filter);
        if (radius && finite_in(*radius, 0.1, 1000)) {
            return std::pair{SmartFilterKind::gaussian_blur, SmartFilterSettings{SmartFilterGaussianBlur{*radius}}};
        }
    } else if (id == "HghP" && filter_id == 1214736464) {
        const auto radius = pixel_radius(filter);
        if (radius && finite_in(*radius, 0.1, 1000)) {
            return std::pair{SmartFilterKind::high_pass, SmartFilterSettings{SmartFilterHighPass{*radius}}};
        }
    } else if (id == "Mdn " && filter_id == 1298427424) {
        const auto radius = pixel_radius(filter);
        if (radius && finite_in(*radius, 1, 500)) {
            return std::pair{SmartFilterKind::median, SmartFilterSettings{SmartFilterMedian{*radius}}};
        }
    } else if (id == "DstS" && filter_id == 1148417107) {
        // The radius of this filter is a whole number of kind Long, unlike the "#Pxl" unit float
        // of the other four.
        const auto radius = long_item(filter, "Rds ", "Rds");
        const auto threshold = long_item(filter, "Thsh", "threshold");
        if (radius && threshold && *radius >= 1 && *radius <= 100 && *threshold >= 0 && *threshold <= 255) {
            return std::pair{SmartFilterKind::dust_and_scratches,
                             SmartFilterSettings{SmartFilterDustAndScratches{*radius, *threshold}}};
        }
    } else if (id == "surfaceBlur" && filter.class_id_long && filter_id == 854) {
        // Mixes a fractional radius with a whole threshold: 12.5 with threshold 2 is accepted,
        // 12.5 with threshold 1 is not.
        const auto radius = pixel_radius(filter);
        const auto threshold = long_item(filter, "Thsh", "threshold");
        if (radius && threshold && finite_in(*radius, 1, 100) && *threshold >= 2 && *threshold <= 255) {
            return std::pair{SmartFilterKind::surface_blur,
                             SmartFilterSettings{SmartFilterSurfaceBlur{*radius, *threshold}}};
        }
    }
    return std::nullopt;
}

// Reads as much as it can and sets the kind last, so an entry that fails a check can still carry
// its name, opacity or colours. Two flags track the checks: common covers the object itself with
// its name, switches and numeric id, and valid adds the blend options and both colours.
SmartFilterEntry read_filter_entry(const DescriptorValue& element)
{
    SmartFilterEntry entry;
    if (element.kind != DescriptorValueKind::Object || !element.object) {
        return entry;
    }
    const DescriptorObject& object = *element.object;
    bool common = object.class_id == "filterFX";
    const DescriptorValue* name = value_or(object, "Nm  ", "Nm");
    if (name && name->kind == DescriptorValueKind::Text) {
        entry.name = name->text;
    } else {
        common = false;
    }
    const DescriptorValue* enabled = descriptor_value(object, "enab");
    const DescriptorValue* options = descriptor_value(object, "hasoptions");
    const bool enabled_ok = enabled && enabled->kind == DescriptorValueKind::Bool;
    const bool options_ok = options && options->kind == DescriptorValueKind::Bool;
    if (enabled_ok) {
        entry.enabled = enabled->bool_value;
    }
    if (options_ok) {
        entry.has_options = options->bool_value;
    }
    const DescriptorValue* filter_id = descriptor_value(object, "filterID");
    if (filter_id && filter_id->kind == DescriptorValueKind::Long) {
        entry.filter_id = filter_id->long_value;
        common = common && enabled_ok && options_ok;
    } else {
        common = false;
    }

    // Becomes true in one place, after a good opacity and with common already settled; the checks
    // below can just take it back. An entry without "blendOptions" therefore stays invalid.
    bool valid = false;
    if (const DescriptorObject* blend = descriptor_object(object, "blendOptions");
        blend && blend->class_id == "blendOptions") {
        const DescriptorValue* opacity = descriptor_value(*blend, "Opct");
        if (opacity && opacity->kind == DescriptorValueKind::UnitFloat && opacity->unit == "#Prc" &&
            finite_in(opacity->double_value, 0, 100)) {
            // The stored percentage becomes a fraction, 75 giving 0.75; update_filter_entry
            // multiplies by 100 again.
            entry.opacity = opacity->double_value / 100.0;
            valid = common;
        }
        const DescriptorValue* mode = value_or(*blend, "Md  ", "Md");
        std::optional<BlendMode> parsed;
        if (mode && mode->kind == DescriptorValueKind::Enum && mode->enum_type == "BlnM") {
            parsed = parse_filter_blend_mode(mode->enum_value);
        }
        if (parsed) {
            entry.blend_mode = *parsed;
        } else {
            valid = false;
        }
    }
    if (auto color = read_rgb_color_item(object, "FrgC")) {
        entry.foreground = *color;
    } else {
        valid = false;
    }
    if (auto color = read_rgb_color_item(object, "BckC")) {
        entry.background = *color;
    } else {
        valid = false;
    }
    // Has to follow the "filterID" lookup, because filter_settings compares entry.filter_id with
    // the class. Settings are kept even when an earlier check failed, but the kind is then left at
    // its default.
    if (const DescriptorObject* filter = descriptor_object(object, "Fltr")) {
        entry.filter_class = filter->class_id;
        if (auto settings = filter_settings(*filter, entry.filter_id)) {
            entry.settings = settings->second;
            if (valid) {
                entry.kind = settings->first;
            }
        }
    }
    return entry;
}

// Starts out marked unsupported and clears the mark in the last step, so that every early return
// leaves it set. A wrong class, a missing flag, a linked mask, an empty list or one unsupported
// entry is enough to keep it.
SmartFilterStack read_smart_filters(const DescriptorValue& item)
{
    SmartFilterStack stack;
    stack.mask.enabled = true;
    stack.mask.linked = true;
    stack.mask.extend_with_white = true;
    stack.mask.fill_value = 255;
    stack.unsupported = 1;
    if (item.kind != DescriptorValueKind::Object || !item.object) {
        return stack;
    }
    const DescriptorObject& object = *item.object;
    bool supported = object.class_id == "filterFXStyle";
    bool flags_present = true;
    // A flag that is missing or not a Bool leaves the target at its earlier value, and
    // flags_present records the gap so that the stack does not pass as supported.
    auto read_flag = [&](std::string_view key, bool& target) {
        const DescriptorValue* value = descriptor_value(object, key);
        if (value && value->kind == DescriptorValueKind::Bool) {
            target = value->bool_value;
        } else {
            flags_present = false;
        }
    };
    read_flag("enab", stack.enabled);
    read_flag("validAtPosition", stack.valid_at_position);
    read_flag("filterMaskEnable", stack.mask.enabled);
    read_flag("filterMaskLinked", stack.mask.linked);
    read_flag("filterMaskExtendWithWhite", stack.mask.extend_with_white);
    // Derived from the flag just read, so it has to stay below the read_flag calls: 255 when
    // extending with white, otherwise 0.
    stack.mask.fill_value = stack.mask.extend_with_white ? 255 : 0;
    const DescriptorValue* list = descriptor_value(object, "filterFXList");
    if (!list || list->kind != DescriptorValueKind::List || list->list.empty()) {
        return stack;
    }
    // A filter mask linked to the layer moves with it, which the renderer
    // does not do.
    supported = supported && flags_present && !stack.mask.linked;
    // The loop goes on after an unsupported entry, so that entries keep the count and order of the
    // stored list. Regeneration matches the two by position.
    for (const DescriptorValue& element : list->list) {
        stack.entries.push_back(read_filter_entry(element));
        if (stack.entries.back().kind == SmartFilterKind::unsupported) {
            supported = false;
        }
    }
    stack.unsupported = supported ? 0 : 1;
    return stack;
}

std::optional<std::vector<double>> unit_float_list(const DescriptorObject& object, std::string_view key)
{
    const DescriptorValue* value = descriptor_value(object, key);
    if (!value || value->kind != DescriptorValueKind::UnitFloatList) {
        return std::nullopt;
    }
    return value->unit_floats;
}

std::string enum_value_of(const DescriptorObject& object, std::string_view key, std::string fallback)
{
    const DescriptorValue* value = descriptor_value(object, key);
    return value && value->kind == DescriptorValueKind::Enum ? value->enum_value : fallback;
}

// Missing items take neutral values (no style, zero numbers, "Hrzn"), so an incomplete object
// tends to read as unwarped. The mesh is taken when both coordinate lists are there; whether their
// lengths fit the orders is left to lock_reason.
SmartObjectWarp read_warp(const DescriptorObject& object)
{
    SmartObjectWarp warp;
    warp.style = enum_value_of(object, "warpStyle", "warpNone");
    warp.bend = descriptor_number(object, "warpValue", 0);
    warp.horizontal_distortion = descriptor_number(object, "warpPerspective", 0);
    warp.vertical_distortion = descriptor_number(object, "warpPerspectiveOther", 0);
    warp.orientation = enum_value_of(object, "warpRotate", "Hrzn");
    if (const DescriptorObject* bounds = descriptor_object(object, "bounds")) {
        warp.top = descriptor_number(*bounds, "Top ", 0);
        warp.left = descriptor_number(*bounds, "Left", 0);
        warp.bottom = descriptor_number(*bounds, "Btom", 0);
        warp.right = descriptor_number(*bounds, "Rght", 0);
    }
    if (is_number(descriptor_value(object, "uOrder"))) {
        warp.u_order = truncated_i32(descriptor_number(object, "uOrder", 4), 4);
    }
    if (is_number(descriptor_value(object, "vOrder"))) {
        warp.v_order = truncated_i32(descriptor_number(object, "vOrder", 4), 4);
    }
    // The mesh is one ObjectArray whose single object holds all x values under "Hrzn" and all y
    // values under "Vrtc", not one object for each point.
    if (const DescriptorObject* envelope = descriptor_object(object, "customEnvelopeWarp")) {
        const DescriptorValue* points = descriptor_value(*envelope, "meshPoints");
        if (points && points->kind == DescriptorValueKind::ObjectArray && points->object) {
            auto xs = unit_float_list(*points->object, "Hrzn");
            auto ys = unit_float_list(*points->object, "Vrtc");
            if (xs && ys) {
                warp.xs = std::move(*xs);
                warp.ys = std::move(*ys);
            }
        }
    }
    return warp;
}

// Bounds and orders are left out of the test, because an unwarped object carries them too. Mesh
// points do count, so a "warpNone" object with points keeps its warp.
bool says_nothing(const SmartObjectWarp& warp)
{
    return warp.style == "warpNone" && warp.xs.empty() && warp.bend == 0 && warp.horizontal_distortion == 0 &&
           warp.vertical_distortion == 0;
}

// The tolerance applies to each coordinate by itself: 100 and 100.0000001 are equal, 100 and
// 100.00001 differ.
bool differs(const Corners& a, const Corners& b)
{
    for (std::size_t i = 0; i < 8; ++i) {
        if (std::abs(a[i] - b[i]) > 1e-6) {
            return true;
        }
    }
    return false;
}

// Returns an empty string when the object can be edited. It first settles whether any warp
// applies, then judges the two cases apart: an unwarped object has to be a parallelogram, a warped
// one needs a style that can be generated or a mesh of matching size. It also writes to the block,
// since a generated mesh is stored in block.warp, which must be filled in before the call.
std::string lock_reason(const DescriptorObject& descriptor, const Corners& transform, PlacedLayerBlock& block)
{
    const bool quilt = descriptor_value(descriptor, "quiltWarp") != nullptr;
    const DescriptorObject* warp_object = descriptor_object(descriptor, "warp");
    bool has_warp = quilt;
    if (warp_object) {
        const DescriptorValue* style = descriptor_value(*warp_object, "warpStyle");
        if (style && style->kind == DescriptorValueKind::Enum && style->enum_value != "warpNone") {
            has_warp = true;
        }
        for (std::string_view key : {"warpValue", "warpPerspective", "warpPerspectiveOther"}) {
            if (descriptor_number(*warp_object, key, 0) != 0) {
                has_warp = true;
            }
        }
    }
    const std::optional<Corners> non_affine = read_corner_list(descriptor, "nonAffineTransform");
    const bool non_affine_differs = non_affine && differs(*non_affine, transform);
    if (!has_warp) {
        if (non_affine_differs) {
            return "non_affine";
        }
        // In a parallelogram the sums of opposite corners are equal. Corners (0,0), (100,0),
        // (100,50), (0,50) give 0 + 100 = 100 + 0 in x and 0 + 50 = 0 + 50 in y. With the third
        // corner at (120,50) the x sums are 120 and 100, and the object is locked.
        const Corners& t = transform;
        if (std::abs(t[0] + t[4] - (t[2] + t[6])) > 1e-6 || std::abs(t[1] + t[5] - (t[3] + t[7])) > 1e-6) {
            return "non_affine";
        }
        return {};
    }
    // The warp can be missing at this point, for instance when "quiltWarp" stands beside a warp
    // object that says nothing, so the first test also guards the dereference below.
    if (!block.warp || block.warp->horizontal_distortion != 0 || block.warp->vertical_distortion != 0 || quilt ||
        non_affine_differs) {
        return "warp";
    }
    SmartObjectWarp& warp = *block.warp;
    if (warp.xs.empty()) {
        // Without stored points the mesh comes from the style, the bend and the size of the
        // bounds. The generated mark tells update_warp to keep these points and orders out of the
        // saved descriptor.
        if (can_generate_style_warp_mesh(warp.style) && (warp.orientation == "Hrzn" || warp.orientation == "Vrtc")) {
            if (auto mesh = generate_style_warp_mesh(warp.style, warp.bend, warp.orientation == "Vrtc",
                                                     warp.right - warp.left, warp.bottom - warp.top)) {
                warp.u_order = mesh->columns;
                warp.v_order = mesh->rows;
                warp.xs = std::move(mesh->xs);
                warp.ys = std::move(mesh->ys);
                warp.generated = true;
                return {};
            }
        }
        return "warp";
    }
    // A mesh of order 4 by 4 needs 16 x and 16 y values. The range test stands before the
    // multiplication in the condition below, which keeps the product between 4 and 16 when it is
    // converted to an unsigned size.
    const bool orders_ok = warp.u_order >= 2 && warp.u_order <= 4 && warp.v_order >= 2 && warp.v_order <= 4;
    if (warp.xs.size() == warp.ys.size() && orders_ok &&
        warp.xs.size() == static_cast<std::size_t>(warp.u_order * warp.v_order)) {
        return {};
    }
    return "warp";
}

// Reads signature, version, descriptor version and descriptor in that order. Only the identity and
// the corners are required; every other item has a fallback or leaves its field unset. Read errors
// leave as exceptions for parse_placed_layer_block to catch.
std::optional<PlacedLayerBlock> parse_descriptor_form(ByteSpan payload)
{
    BigEndianReader reader(payload);
    if (read_signature(reader) != make_key("soLD")) {
        return std::nullopt;
    }
    const std::uint32_t version = reader.read_u32();
    if (version != 4 && version != 5) {
        return std::nullopt;
    }
    // Skips the descriptor version without checking it; the call is needed to bring the reader to
    // the descriptor.
    reader.read_u32();
    const DescriptorObject descriptor = read_descriptor(reader);
    const DescriptorValue* identity = descriptor_value(descriptor, "Idnt");
    const std::optional<Corners> transform = read_corner_list(descriptor, "Trnf");
    if (!identity || identity->kind != DescriptorValueKind::Text || !transform) {
        return std::nullopt;
    }
    PlacedLayerBlock block;
    block.placement.source_uuid = identity->text;
    block.placement.transform = *transform;
    if (const DescriptorObject* size = descriptor_object(descriptor, "Sz  ")) {
        block.placement.width = descriptor_number(*size, "Wdth", 0);
        block.placement.height = descriptor_number(*size, "Hght", 0);
    }
    // Missing numbers do not reject the block: resolution 72, type 2 and anti-alias 16 are used
    // instead.
    block.placement.resolution = descriptor_number(descriptor, "Rslt", 72);
    block.placement.type = truncated_i32(descriptor_number(descriptor, "Type", 2), 2);
    block.placement.anti_alias = truncated_i32(descriptor_number(descriptor, "Annt", 16), 16);
    if (const DescriptorValue* placed = descriptor_value(descriptor, "placed");
        placed && placed->kind == DescriptorValueKind::Text) {
        block.placed_uuid = placed->text;
    }
    if (const DescriptorValue* filters = descriptor_value(descriptor, "filterFX")) {
        block.smart_filters = read_smart_filters(*filters);
    }
    if (const DescriptorObject* warp = descriptor_object(descriptor, "warp")) {
        // A warp that says nothing is not stored, so an empty block.warp stands for an unwarped
        // object. update_warp reads a null warp the same way.
        SmartObjectWarp read = read_warp(*warp);
        if (!says_nothing(read)) {
            block.warp = std::move(read);
        }
    }
    // Has to run after the warp is stored, which it inspects and may complete. "filters" is set
    // afterwards and just when no other reason was found, so a warp or corner reason takes
    // precedence. The presence of filters is enough, even if every entry was understood.
    block.lock_reason = lock_reason(descriptor, *transform, block);
    if (block.smart_filters && block.lock_reason.empty()) {
        block.lock_reason = "filters";
    }
    return block;
}

// The fixed layout is the signature, version 3, an id with a one-byte length, four 32-bit fields
// and eight doubles. The first two fields are passed over, the third is the anti-alias value and
// the fourth the type. Reading stops after the corners, and size and resolution are not set from
// this form.
std::optional<PlacedLayerBlock> parse_legacy_form(ByteSpan payload)
{
    BigEndianReader reader(payload);
    if (read_signature(reader) != make_key("plcL") || reader.read_u32() != 3) {
        return std::nullopt;
    }
    PlacedLayerBlock block;
    const std::uint8_t id_length = reader.read_u8();
    const ByteSpan id = reader.read_span(id_length);
    block.placement.source_uuid.assign(reinterpret_cast<const char*>(id.data()), id.size());
    reader.read_u32();
    reader.read_u32();
    block.placement.anti_alias = static_cast<std::int32_t>(reader.read_u32());
    block.placement.type = static_cast<std::int32_t>(reader.read_u32());
    for (double& value : block.placement.transform) {
        value = read_f64(reader);
    }
    block.lock_reason = "legacy";
    return block;
}

} // namespace

// Matching is case-sensitive. The same keys are spelled out again where a parser and a
// regeneration routine are chosen, so a new key has to be added in all three places.
bool is_placed_layer_block_key(std::string_view key)
{
    return key == "SoLd" || key == "SoLE" || key == "PlLd" || key == "plLd";
}

// An unknown key and an unreadable payload give the same empty result; is_placed_layer_block_key
// tells them apart.
std::optional<PlacedLayerBlock> parse_placed_layer_block(std::string_view key, ByteSpan payload)
{
    try {
        if (key == "SoLd" || key == "SoLE") {
            return parse_descriptor_form(payload);
        }
        if (key == "PlLd" || key == "plLd") {
            return parse_legacy_form(payload);
        }
    } catch (const std::exception&) {
        // Every reader or descriptor error means the block cannot be read;
        // its bytes stay kept.
    }
    return std::nullopt;
}

} // namespace velmor::psd

/*
 * Rewrites a stored placed-layer payload with a new placement, warp or filter stack while carrying
 * the rest of its content along. The descriptor form is parsed, edited in place and written again;
 * the older fixed layout is copied field by field around a new id and new corners. Edits to the
 * descriptor mostly change items that already exist with the expected kind and pass over others,
 * but a filter edit that does not fit makes the whole call fail. All changes are made on a local
 * descriptor, so a failure halfway leaves nothing behind.
 */
#include "formats/psd/smart_objects/placed_layer_regeneration.h"

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/layer_styles/layer_style_writer.h"
#include "formats/psd/smart_objects/smart_filter_descriptors.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

namespace velmor::psd {

namespace {

// The pointer leads to the value inside the object, so writing through it edits the descriptor in
// place. A missing key gives null.
DescriptorValue* item(DescriptorObject& object, std::string_view key)
{
    auto found = object.items.find(std::string(key));
    return found == object.items.end() ? nullptr : &found->second;
}

DescriptorValue* item_or(DescriptorObject& object, std::string_view key, std::string_view alternate)
{
    if (DescriptorValue* value = item(object, key)) {
        return value;
    }
    return item(object, alternate);
}

// Null stands for a missing key, another kind and an empty object pointer alike, so that callers
// need one test.
DescriptorObject* object_item(DescriptorObject& object, std::string_view key)
{
    DescriptorValue* value = item(object, key);
    return value && value->kind == DescriptorValueKind::Object && value->object ? value->object.get() : nullptr;
}

// Long is left out because it keeps its number in long_value; writing double_value would not
// change it.
bool is_number_item(const DescriptorValue& value)
{
    return value.kind == DescriptorValueKind::Double || value.kind == DescriptorValueKind::UnitFloat;
}

// Doubles and unit floats both take the number; a unit float keeps its unit.
void set_number(DescriptorObject& object, std::string_view key, double number)
{
    if (DescriptorValue* value = item(object, key); value && is_number_item(*value)) {
        value->double_value = number;
    }
}

// The order is top, left, bottom, right, so a call for a plain size passes height before width.
void set_descriptor_rect_items(DescriptorObject& bounds, double top, double left, double bottom, double right)
{
    set_number(bounds, "Top ", top);
    set_number(bounds, "Left", left);
    set_number(bounds, "Btom", bottom);
    set_number(bounds, "Rght", right);
}

// Gives an empty list that carries its unit; update_warp fills in the numbers afterwards.
DescriptorValue unit_float_list(std::string unit)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::UnitFloatList;
    value.unit = std::move(unit);
    return value;
}

// Nests a point object with two empty coordinate lists inside an ObjectArray, and that inside the
// envelope. For an ObjectArray long_value is the number of points; it is 0 to match the empty
// lists until update_warp sets all three.
void create_custom_envelope(DescriptorObject& warp_object)
{
    DescriptorObject point;
    point.class_id = "rationalPoint";
    point.class_id_long = true;
    append_descriptor_item(point, "Hrzn", false, unit_float_list("#Pxl"));
    append_descriptor_item(point, "Vrtc", false, unit_float_list("#Pxl"));
    DescriptorValue points;
    points.kind = DescriptorValueKind::ObjectArray;
    points.long_value = 0;
    points.object = std::make_shared<DescriptorObject>(std::move(point));
    DescriptorObject envelope;
    envelope.class_id = "customEnvelopeWarp";
    envelope.class_id_long = true;
    append_descriptor_item(envelope, "meshPoints", true, std::move(points));
    append_descriptor_item(warp_object, "customEnvelopeWarp", true, descriptor_object_value(std::move(envelope)));
}

// Writes each value just where the stored item has the expected kind. The one thing it adds is a
// custom envelope, when the warp has its own points and the descriptor has none yet.
void update_warp(DescriptorObject& warp_object, const SmartObjectPlacement& placement, const SmartObjectWarp* warp)
{
    // Without a warp the bounds follow the new contents size, provided the stored style is
    // "warpNone". Bounds of any other stored style belong to a warp the caller did not pass, so
    // they are left alone.
    if (!warp) {
        const DescriptorValue* style = item(warp_object, "warpStyle");
        DescriptorObject* bounds = object_item(warp_object, "bounds");
        if (style && style->kind == DescriptorValueKind::Enum && style->enum_value == "warpNone" && bounds) {
            set_descriptor_rect_items(*bounds, 0, 0, placement.height, placement.width);
        }
        return;
    }
    if (DescriptorValue* style = item(warp_object, "warpStyle"); style && style->kind == DescriptorValueKind::Enum) {
        style->enum_value = warp->style;
    }
    const std::pair<const char*, double> numbers[] = {{"warpValue", warp->bend},
                                                      {"warpPerspective", warp->horizontal_distortion},
                                                      {"warpPerspectiveOther", warp->vertical_distortion}};
    for (const auto& [key, number] : numbers) {
        if (DescriptorValue* value = item(warp_object, key); value && value->kind == DescriptorValueKind::Double) {
            value->double_value = number;
        }
    }
    if (DescriptorValue* rotate = item(warp_object, "warpRotate"); rotate && rotate->kind == DescriptorValueKind::Enum) {
        rotate->enum_value = warp->orientation;
    }
    if (DescriptorObject* bounds = object_item(warp_object, "bounds")) {
        set_descriptor_rect_items(*bounds, warp->top, warp->left, warp->bottom, warp->right);
    }
    // A generated mesh can be derived again from style, bend and bounds, which are written above.
    // Its orders and points were not in the payload and stay out of it.
    if (warp->generated) {
        return;
    }
    for (const auto& [key, order] : {std::pair{"uOrder", warp->u_order}, std::pair{"vOrder", warp->v_order}}) {
        if (DescriptorValue* value = item(warp_object, key); value && value->kind == DescriptorValueKind::Long) {
            value->long_value = order;
        }
    }
    if (warp->xs.empty()) {
        return;
    }
    // The envelope is looked up again after it was created, because the first lookup gave null.
    DescriptorValue* envelope = item(warp_object, "customEnvelopeWarp");
    if (!envelope) {
        create_custom_envelope(warp_object);
        envelope = item(warp_object, "customEnvelopeWarp");
    }
    if (envelope->kind != DescriptorValueKind::Object || !envelope->object) {
        return;
    }
    DescriptorValue* points = item(*envelope->object, "meshPoints");
    if (!points || points->kind != DescriptorValueKind::ObjectArray || !points->object) {
        return;
    }
    // The count has to match both lists: with 16 points it is 16, and "Hrzn" and "Vrtc" hold 16
    // numbers each.
    points->long_value = static_cast<std::int32_t>(warp->xs.size());
    if (DescriptorValue* xs = item(*points->object, "Hrzn"); xs && xs->kind == DescriptorValueKind::UnitFloatList) {
        xs->unit_floats = warp->xs;
    }
    if (DescriptorValue* ys = item(*points->object, "Vrtc"); ys && ys->kind == DescriptorValueKind::UnitFloatList) {
        ys->unit_floats = warp->ys;
    }
}

// Writes one entry over its stored element and leaves items it does not know as they are. It can
// return false after some values have already changed, so the caller has to drop the whole
// descriptor then, as regenerate_descriptor_form does.
bool update_filter_entry(DescriptorValue& element, const SmartFilterEntry& entry)
{
    const std::optional<SmartFilterDescriptorSpec> spec = smart_filter_descriptor_spec(entry);
    if (!spec || element.kind != DescriptorValueKind::Object || !element.object ||
        element.object->class_id != "filterFX") {
        return false;
    }
    DescriptorObject& object = *element.object;
    DescriptorValue* enabled = item(object, "enab");
    DescriptorValue* options = item(object, "hasoptions");
    if (!enabled || enabled->kind != DescriptorValueKind::Bool || !options ||
        options->kind != DescriptorValueKind::Bool) {
        return false;
    }
    enabled->bool_value = entry.enabled;
    options->bool_value = entry.has_options;
    if (!set_rgb_color_descriptor(object, "FrgC", entry.foreground) ||
        !set_rgb_color_descriptor(object, "BckC", entry.background)) {
        return false;
    }
    DescriptorValue* name = item_or(object, "Nm  ", "Nm");
    DescriptorValue* filter_id = item(object, "filterID");
    DescriptorObject* blend = object_item(object, "blendOptions");
    DescriptorObject* filter = object_item(object, "Fltr");
    if (!name || name->kind != DescriptorValueKind::Text || !filter_id ||
        filter_id->kind != DescriptorValueKind::Long || !blend || blend->class_id != "blendOptions" || !filter ||
        filter->class_id != spec->class_id) {
        return false;
    }
    // An empty name keeps the stored text.
    if (!entry.name.empty()) {
        name->text = entry.name;
    }
    filter_id->long_value = spec->filter_id;
    DescriptorValue* opacity = item(*blend, "Opct");
    DescriptorValue* mode = item_or(*blend, "Md  ", "Md");
    DescriptorValue* radius = item_or(*filter, "Rds ", "Rds");
    if (!opacity || opacity->kind != DescriptorValueKind::UnitFloat || opacity->unit != "#Prc" || !mode ||
        mode->kind != DescriptorValueKind::Enum || mode->enum_type != "BlnM" || !radius) {
        return false;
    }
    // The fraction becomes a percentage after clamping: 0.35 gives 35, and 1.2 gives 100.
    opacity->double_value = std::clamp(entry.opacity, 0.0, 1.0) * 100;
    mode->enum_value = std::string(blend_mode_lfx2_string(entry.blend_mode));
    mode->enum_value_long_id = true;
    // The stored kind has to match what the filter uses, a Long or a unit float in "#Pxl". An item
    // of the other kind is refused, because filter_settings would not accept it on the next read
    // either.
    if (spec->integer_radius) {
        if (radius->kind != DescriptorValueKind::Long) {
            return false;
        }
        radius->long_value = static_cast<std::int32_t>(spec->radius);
    } else {
        if (radius->kind != DescriptorValueKind::UnitFloat || radius->unit != "#Pxl") {
            return false;
        }
        radius->double_value = spec->radius;
    }
    if (spec->has_threshold) {
        DescriptorValue* threshold = item_or(*filter, "Thsh", "threshold");
        if (!threshold || threshold->kind != DescriptorValueKind::Long) {
            return false;
        }
        threshold->long_value = spec->threshold;
    }
    return true;
}

// A key is held twice, in the map and in the list that gives the order. Both have to be cleared,
// or the order would name an item that no longer exists.
void remove_key(DescriptorObject& object, std::string_view key)
{
    object.items.erase(std::string(key));
    object.key_order.erase(std::remove_if(object.key_order.begin(), object.key_order.end(),
                                          [&](const DescriptorKey& k) { return k.key == key; }),
                           object.key_order.end());
}

// Handles keep and remove at once; anything else writes edit.stack. The source indices are either
// empty, which pairs entries with stored ones by position, or have one element for each entry: a
// number names the stored entry to start from, an empty one asks for a new entry. False means the
// edit does not fit the descriptor.
bool apply_filter_edit(DescriptorObject& descriptor, const SmartFilterDescriptorEdit& edit)
{
    if (edit.mode == SmartFilterDescriptorEdit::Mode::keep) {
        return true;
    }
    if (edit.mode == SmartFilterDescriptorEdit::Mode::remove) {
        remove_key(descriptor, "filterFX");
        return true;
    }
    const SmartFilterStack* stack = edit.stack;
    if (!stack || (!edit.source_indices.empty() && edit.source_indices.size() != stack->entries.size())) {
        return false;
    }
    DescriptorValue* existing = item(descriptor, "filterFX");
    // With no stored filters there is nothing an index could point to, so a single index is enough
    // to refuse. Otherwise the whole item is built from the stack.
    if (!existing) {
        if (std::any_of(edit.source_indices.begin(), edit.source_indices.end(),
                        [](const auto& index) { return index.has_value(); })) {
            return false;
        }
        std::optional<DescriptorValue> value = author_smart_filter_style_descriptor(*stack);
        if (!value) {
            return false;
        }
        // Without a "comp" key the search returns the end, and the new key is appended. The key
        // has to go into the order list as well as into the map.
        auto comp = std::find_if(descriptor.key_order.begin(), descriptor.key_order.end(),
                                 [](const DescriptorKey& k) { return k.key == "comp"; });
        descriptor.key_order.insert(comp, DescriptorKey{"filterFX", true});
        descriptor.items["filterFX"] = std::move(*value);
        return true;
    }
    // A stack marked unsupported is not written over stored filters, since some part of it was not
    // understood when it was read.
    if (existing->kind != DescriptorValueKind::Object || !existing->object ||
        existing->object->class_id != "filterFXStyle" || stack->unsupported != 0) {
        return false;
    }
    DescriptorObject& style = *existing->object;
    const std::pair<const char*, bool> flags[] = {{"enab", stack->enabled},
                                                  {"validAtPosition", stack->valid_at_position},
                                                  {"filterMaskEnable", stack->mask.enabled},
                                                  {"filterMaskLinked", stack->mask.linked},
                                                  {"filterMaskExtendWithWhite", stack->mask.extend_with_white}};
    for (const auto& [key, flag] : flags) {
        DescriptorValue* value = item(style, key);
        if (!value || value->kind != DescriptorValueKind::Bool) {
            return false;
        }
        value->bool_value = flag;
    }
    DescriptorValue* list = item(style, "filterFXList");
    if (!list || list->kind != DescriptorValueKind::List) {
        return false;
    }
    // Builds the new list beside the old one, because later indices still refer to the old
    // positions. With stored entries A, B, C and indices 2, none, 0 the result is a copy of C, a
    // new entry and a copy of A, while B is dropped.
    if (!edit.source_indices.empty()) {
        std::vector<DescriptorValue> rebuilt;
        for (std::size_t i = 0; i < stack->entries.size(); ++i) {
            const std::optional<std::size_t>& index = edit.source_indices[i];
            if (index) {
                if (*index >= list->list.size()) {
                    return false;
                }
                // A deep copy is needed: with the same index used twice, plain copies would share
                // one object and the second update would overwrite the first.
                rebuilt.push_back(clone_descriptor_value(list->list[*index]));
            } else {
                std::optional<DescriptorValue> authored = author_smart_filter_entry_descriptor(stack->entries[i]);
                if (!authored) {
                    return false;
                }
                rebuilt.push_back(std::move(*authored));
            }
        }
        list->list = std::move(rebuilt);
    } else if (list->list.size() != stack->entries.size()) {
        return false;
    }
    // Runs over copied and new entries alike, so a copied entry also takes the current values from
    // the stack. Both lists have the same length by now.
    for (std::size_t i = 0; i < stack->entries.size(); ++i) {
        if (!update_filter_entry(list->list[i], stack->entries[i])) {
            return false;
        }
    }
    return true;
}

// Edits the parsed descriptor and writes it out again, so items that are not mentioned here go
// back with the values they were read with. The old corners have to be saved before the new ones
// are written, since the non-affine corners are moved by the difference.
std::optional<Bytes> regenerate_descriptor_form(ByteSpan payload, const SmartObjectPlacement& placement,
                                                const SmartObjectWarp* warp, std::string_view placed_uuid,
                                                const SmartFilterDescriptorEdit& edit)
{
    BigEndianReader reader(payload);
    if (read_signature(reader) != make_key("soLD")) {
        return std::nullopt;
    }
    const std::uint32_t version = reader.read_u32();
    const std::uint32_t descriptor_version = reader.read_u32();
    DescriptorObject descriptor = read_descriptor(reader);

    if (DescriptorValue* identity = item(descriptor, "Idnt"); identity && identity->kind == DescriptorValueKind::Text) {
        identity->text = placement.source_uuid;
    }
    // An empty id means the stored one stays.
    if (DescriptorValue* placed = item(descriptor, "placed");
        !placed_uuid.empty() && placed && placed->kind == DescriptorValueKind::Text) {
        placed->text = std::string(placed_uuid);
    }
    // Filled in when all eight stored corners are plain doubles. If it stays empty,
    // "nonAffineTransform" is left untouched, as no difference can be worked out.
    std::optional<std::array<double, 8>> old_transform;
    if (DescriptorValue* transform = item(descriptor, "Trnf");
        transform && transform->kind == DescriptorValueKind::List && transform->list.size() == 8) {
        if (std::all_of(transform->list.begin(), transform->list.end(),
                        [](const DescriptorValue& v) { return v.kind == DescriptorValueKind::Double; })) {
            old_transform.emplace();
            for (std::size_t i = 0; i < 8; ++i) {
                (*old_transform)[i] = transform->list[i].double_value;
            }
        }
        for (std::size_t i = 0; i < 8; ++i) {
            if (is_number_item(transform->list[i])) {
                transform->list[i].double_value = placement.transform[i];
            }
        }
    }
    // Shifts each value by as much as the matching corner moved, which keeps any distance between
    // the two lists. If a corner goes from 10 to 25, a non-affine value of 12 becomes 27 and is
    // still 2 away.
    if (DescriptorValue* non_affine = item(descriptor, "nonAffineTransform");
        old_transform && non_affine && non_affine->kind == DescriptorValueKind::List && non_affine->list.size() == 8) {
        for (std::size_t i = 0; i < 8; ++i) {
            if (is_number_item(non_affine->list[i])) {
                non_affine->list[i].double_value += placement.transform[i] - (*old_transform)[i];
            }
        }
    }
    if (DescriptorObject* size = object_item(descriptor, "Sz  ")) {
        set_number(*size, "Wdth", placement.width);
        set_number(*size, "Hght", placement.height);
    }
    if (DescriptorValue* resolution = item(descriptor, "Rslt");
        resolution && resolution->kind == DescriptorValueKind::UnitFloat) {
        resolution->double_value = placement.resolution;
    }
    if (DescriptorObject* warp_object = object_item(descriptor, "warp")) {
        update_warp(*warp_object, placement, warp);
    }
    if (!apply_filter_edit(descriptor, edit)) {
        return std::nullopt;
    }
    // Both version numbers go back as they were read, so a version 5 payload stays version 5. Only
    // the signature is written afresh, and it was checked above.
    BigEndianWriter writer;
    write_signature(writer, make_key("soLD"));
    writer.write_u32(version);
    writer.write_u32(descriptor_version);
    write_descriptor(writer, descriptor);
    writer.write_zeros((4 - writer.size() % 4) % 4);
    return std::move(writer.bytes());
}

// Replaces the id and the corners and copies everything else. The four fields between them include
// the anti-alias value and the type, which thus come from the payload and not from the placement.
std::optional<Bytes> regenerate_legacy_form(ByteSpan payload, const SmartObjectPlacement& placement)
{
    BigEndianReader reader(payload);
    if (read_signature(reader) != make_key("plcL") || reader.read_u32() != 3) {
        return std::nullopt;
    }
    (void)read_pascal_string(reader, 0);
    std::array<std::uint32_t, 4> fields{};
    for (std::uint32_t& field : fields) {
        field = reader.read_u32();
    }
    // The old corners are read just to move past them, so that the rest starts right behind the
    // last one.
    for (int i = 0; i < 8; ++i) {
        (void)read_f64(reader);
    }
    const ByteSpan rest = reader.rest();
    BigEndianWriter writer;
    write_signature(writer, make_key("plcL"));
    writer.write_u32(3);
    // The length has to fit in one byte, so a longer id is cut: of 300 bytes the first 255 are
    // written, behind the length 255. Length and bytes use the same number, or the fields after
    // them would be misread.
    const std::size_t length = std::min<std::size_t>(placement.source_uuid.size(), 255);
    writer.write_u8(static_cast<std::uint8_t>(length));
    writer.write_bytes(ByteSpan(reinterpret_cast<const unsigned char*>(placement.source_uuid.data()), length));
    for (const std::uint32_t field : fields) {
        writer.write_u32(field);
    }
    for (const double value : placement.transform) {
        write_f64(writer, value);
    }
    writer.write_bytes(rest);
    return std::move(writer.bytes());
}

} // namespace

// Copying a DescriptorValue shares its nested object through the pointer, so an edit of the copy
// would show in the original. This gives every nested object its own copy, through items and lists
// down to the last level.
DescriptorValue clone_descriptor_value(const DescriptorValue& value)
{
    DescriptorValue copy = value;
    if (value.object) {
        auto object = std::make_shared<DescriptorObject>(*value.object);
        // The new object still shares the objects below it at first; each item is replaced by a
        // copy of its own.
        for (auto& [key, nested] : object->items) {
            nested = clone_descriptor_value(nested);
        }
        copy.object = std::move(object);
    }
    for (DescriptorValue& element : copy.list) {
        element = clone_descriptor_value(element);
    }
    return copy;
}

// An empty result covers an unknown key, a wrong signature, a refused filter edit and a read error
// alike. For the older layout the placement is all that is passed on; warp, placed id and filter
// edit apply to the descriptor form.
std::optional<Bytes> regenerate_placed_layer_payload(std::string_view key, ByteSpan payload,
    const SmartObjectPlacement& placement, const SmartObjectWarp* warp, std::string_view placed_uuid,
    const SmartFilterDescriptorEdit& edit)
{
    try {
        if (key == "SoLd" || key == "SoLE") {
            return regenerate_descriptor_form(payload, placement, warp, placed_uuid, edit);
        }
        if (key == "PlLd" || key == "plLd") {
            return regenerate_legacy_form(payload, placement);
        }
    } catch (const std::exception&) {
        // A payload in an unexpected shape is left to the caller.
    }
    return std::nullopt;
}

} // namespace velmor::psd

/*
 * Writes descriptor items straight to a BigEndianWriter, with no DescriptorObject in between. An
 * object starts with write_descriptor_object_header, followed by as many item calls as the count
 * it was given; nothing here tracks that number. The item writers put down key and type key
 * through write_descriptor_item_header and then their payload, in the layout that the descriptor
 * reader expects. Ids go through the overload without a flag, so four-character ones take the
 * short form.
 */
#include "formats/psd/descriptors/descriptor_items.h"

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/type/type_layer_types.h"

namespace velmor::psd {

void write_descriptor_object_header(BigEndianWriter& writer, std::string_view class_name,
    std::string_view class_id, std::uint32_t item_count)
{
    write_descriptor_unicode_string(writer, class_name);
    write_descriptor_id(writer, class_id.empty() ? std::string_view("null") : class_id);
    writer.write_u32(item_count);
}

// The payload must follow at once and match the type key, because a reader picks the payload
// layout from that key alone.
void write_descriptor_item_header(BigEndianWriter& writer, std::string_view key, BlockKey type)
{
    write_descriptor_id(writer, key);
    write_signature(writer, type);
}

void write_descriptor_enum_item(BigEndianWriter& writer, std::string_view key, std::string_view enum_type,
    std::string_view enum_value)
{
    write_descriptor_item_header(writer, key, make_key("enum"));
    write_descriptor_id(writer, enum_type);
    write_descriptor_id(writer, enum_value);
}

void write_descriptor_bool_item(BigEndianWriter& writer, std::string_view key, bool value)
{
    write_descriptor_item_header(writer, key, make_key("bool"));
    writer.write_u8(value ? 1 : 0);
}

void write_descriptor_long_item(BigEndianWriter& writer, std::string_view key, std::int32_t value)
{
    write_descriptor_item_header(writer, key, make_key("long"));
    write_i32(writer, value);
}

void write_descriptor_double_item(BigEndianWriter& writer, std::string_view key, double value)
{
    write_descriptor_item_header(writer, key, make_key("doub"));
    write_f64(writer, value);
}

void write_descriptor_unit_float_item(BigEndianWriter& writer, std::string_view key, BlockKey unit, double value)
{
    write_descriptor_item_header(writer, key, make_key("UntF"));
    write_signature(writer, unit);
    write_f64(writer, value);
}

void write_descriptor_unit_float_item(BigEndianWriter& writer, std::string_view key, double value)
{
    write_descriptor_unit_float_item(writer, key, make_key("#Pnt"), value);
}

void write_descriptor_text_item(BigEndianWriter& writer, std::string_view key, std::string_view text)
{
    write_descriptor_item_header(writer, key, make_key("TEXT"));
    write_descriptor_unicode_string(writer, text);
}

void write_descriptor_raw_item(BigEndianWriter& writer, std::string_view key, std::span<std::uint8_t const> bytes)
{
    write_descriptor_item_header(writer, key, make_key("tdta"));
    writer.write_u32(checked_u32(bytes.size(), "descriptor raw data"));
    writer.write_bytes(bytes);
}

// The count of 4 must equal the number of unit float items written below it. The space in "Top "
// belongs to the key: without it the id would have three characters, be written length-prefixed
// and no longer match a look-up of "Top ".
void write_descriptor_object_item(BigEndianWriter& writer, std::string_view key, double left, double top,
    double right, double bottom)
{
    write_descriptor_item_header(writer, key, make_key("Objc"));
    write_descriptor_object_header(writer, "", "bounds", 4);
    write_descriptor_unit_float_item(writer, "Left", left);
    write_descriptor_unit_float_item(writer, "Top ", top);
    write_descriptor_unit_float_item(writer, "Rght", right);
    write_descriptor_unit_float_item(writer, "Btom", bottom);
}

void write_descriptor_object_item(BigEndianWriter& writer, std::string_view key, PsdTextBoundsD const& bounds)
{
    write_descriptor_object_item(writer, key, bounds.left, bounds.top, bounds.right, bounds.bottom);
}

} // namespace velmor::psd

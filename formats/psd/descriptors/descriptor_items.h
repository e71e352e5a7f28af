#pragma once

// Streaming writers for code that produces a descriptor without building a
// model: each writes one item (its key as a short or length-prefixed id by
// length, the type key and the payload). The caller writes the object header
// with the right item count first.

#include "formats/psd/primitives/big_endian.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmor::psd {

struct PsdTextBoundsD;

void write_descriptor_object_header(BigEndianWriter& writer, std::string_view class_name,
    std::string_view class_id, std::uint32_t item_count);
// The key and the type key; the caller writes the payload.
void write_descriptor_item_header(BigEndianWriter& writer, std::string_view key, BlockKey type);
void write_descriptor_enum_item(BigEndianWriter& writer, std::string_view key, std::string_view enum_type,
    std::string_view enum_value);
void write_descriptor_bool_item(BigEndianWriter& writer, std::string_view key, bool value);
void write_descriptor_long_item(BigEndianWriter& writer, std::string_view key, std::int32_t value);
void write_descriptor_double_item(BigEndianWriter& writer, std::string_view key, double value);
void write_descriptor_unit_float_item(BigEndianWriter& writer, std::string_view key, BlockKey unit, double value);
// Unit "#Pnt".
void write_descriptor_unit_float_item(BigEndianWriter& writer, std::string_view key, double value);
void write_descriptor_text_item(BigEndianWriter& writer, std::string_view key, std::string_view text);
// Throws "PSD field is too large: descriptor raw data" past 32 bits.
void write_descriptor_raw_item(BigEndianWriter& writer, std::string_view key, std::span<std::uint8_t const> bytes);
// An Objc item holding a "bounds" object of four "#Pnt" unit floats: "Left",
// "Top ", "Rght", "Btom".
void write_descriptor_object_item(BigEndianWriter& writer, std::string_view key, double left, double top,
    double right, double bottom);
// The same "bounds" object of a text rectangle.
void write_descriptor_object_item(BigEndianWriter& writer, std::string_view key, PsdTextBoundsD const& bounds);

} // namespace velmor::psd

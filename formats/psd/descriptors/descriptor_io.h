#pragma once

// Reading and writing action descriptors. Readers throw std::runtime_error
// ("Unexpected end of PSD data", "PSD descriptor string is truncated",
// "Unsupported PSD descriptor value type: " plus the key, ...); a failure
// abandons the whole descriptor and the caller decides whether the enclosing
// block is given up. Every count is checked against the bytes that remain
// before it drives a loop or an allocation, and nesting deeper than
// max_descriptor_depth is refused, so hostile input can neither exhaust
// memory nor the stack.

#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/descriptors/descriptor.h"

#include <string>
#include <string_view>

namespace velmor::psd {

// Objects, lists and object arrays nested deeper than this are refused with
// "PSD descriptor is nested too deeply". Photoshop's own descriptors stay
// far below it.
inline constexpr int max_descriptor_depth = 64;

std::string read_descriptor_unicode_string(BigEndianReader& reader);
std::string read_descriptor_id(BigEndianReader& reader, bool& long_id);
std::string read_descriptor_id(BigEndianReader& reader);
// The payload of one value whose type key was already read.
DescriptorValue read_descriptor_value(BigEndianReader& reader, BlockKey const& type);
DescriptorObject read_descriptor(BigEndianReader& reader);

// A terminating unit 0 is written and counted.
void write_descriptor_unicode_string(BigEndianWriter& writer, std::string_view text);
// Exactly four characters go in the short form unless long_id is set.
void write_descriptor_id(BigEndianWriter& writer, std::string_view id, bool long_id);
void write_descriptor_id(BigEndianWriter& writer, std::string_view id);
// The type key and the payload.
void write_descriptor_value(BigEndianWriter& writer, DescriptorValue const& value);
void write_descriptor(BigEndianWriter& writer, DescriptorObject const& object);

} // namespace velmor::psd

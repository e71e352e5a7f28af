#pragma once

// UTF-8 text inside the program, UTF-16 in Photoshop files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// Appends one code point as UTF-8; surrogate values are encoded like any other.
void append_utf8(std::string& text, std::uint32_t code_point);

// Never fails: a malformed or cut sequence becomes one '?' unit per bad byte.
std::vector<std::uint16_t> utf8_to_utf16(std::string_view text);

// `count` big-endian UTF-16 units to UTF-8: zero units are dropped, a high
// surrogate and the unit after it make one code point (or '?' when that unit
// is no low surrogate), any other unit is taken as it is.
std::string read_utf16_units(BigEndianReader& reader, std::uint32_t count);

// The unicode-string payload: a u32 count of UTF-16 units, then the units.
// No result for a short span, a count that the span cannot hold, a zero count
// or a text that is empty once zero units are dropped.
std::optional<std::string> read_unicode_string_payload(ByteSpan payload);
Bytes unicode_string_payload(std::string_view text);

} // namespace velmor::psd

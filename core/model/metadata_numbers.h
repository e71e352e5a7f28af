#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// Numbers in metadata are text that travels between machines, so they are
// printed and read the same way whatever the process locale is (Qt sets the
// C library locale from the environment; a decimal comma would otherwise
// break them).

// As printf("%.17g") in the C locale: every finite double reads back exactly.
std::string format_metadata_number(double value);

// Reads one number the way strtod reads it in the C locale: leading white
// space, an optional sign, then a decimal or "0x" hexadecimal number, "inf",
// "infinity" or "nan"; out-of-range values become infinity or zero. Returns
// nothing when no number starts there; otherwise `consumed` is the count of
// characters read, white space included.
std::optional<double> read_metadata_number(std::string_view text, std::size_t& consumed);

// read_metadata_number for records whose values feed geometry (warp boxes and
// meshes): infinities and NaN, and values beyond the double range, count as
// unreadable. On success `position` advances by the characters read.
// Skips blanks, then takes the word up to the next blank (only the blank
// character separates the words of a metadata record) and moves `at` past it.
std::string_view take_metadata_word(std::string_view text, std::size_t& at);

std::optional<double> read_finite_metadata_number(std::string_view text, std::size_t& position);

} // namespace velmor

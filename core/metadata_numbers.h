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

} // namespace velmor

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// Numbers kept in layer metadata travel between machines, so their text must
// not depend on the process locale (the toolkit sets the C library's locale
// from the environment, and a decimal comma would break every reader).

// The shortest-round-trip form printf's "%.17g" gives in the C locale.
std::string format_metadata_double(double value);

// One number at the start of `text` after any leading white space, in the C
// locale's syntax (optional sign, decimal digits, fraction, exponent), like
// strtod. Nothing is read for text that starts with no number, and for
// infinities and NaN, which no stored value may hold; `consumed` then stays 0.
struct ParsedMetadataDouble {
    double value = 0.0;
    std::size_t consumed = 0; // characters read, leading white space included
};
ParsedMetadataDouble parse_metadata_double_prefix(std::string_view text);

} // namespace velmor

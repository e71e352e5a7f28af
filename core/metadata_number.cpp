#include "core/metadata_number.h"

#include <charconv>
#include <cmath>

namespace velmor {

std::string format_metadata_double(double value)
{
    char buffer[64];
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

ParsedMetadataDouble parse_metadata_double_prefix(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no plus sign and a minus only in front of digits.
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
        return {};
    }
    double value = 0.0;
    auto const result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    // Values beyond the double range are refused like infinities.
    if (result.ec != std::errc{} || !std::isfinite(value)) {
        return {};
    }
    return ParsedMetadataDouble{negative ? -value : value, std::size_t(result.ptr - text.data())};
}

} // namespace velmor

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace velmor::formats {

// A print resolution as the whole dots per inch of a 16-bit header field;
// nothing for one no one could mean (not a number, 0 or less).
inline std::optional<std::uint16_t> whole_dots_per_inch(double pixels_per_inch)
{
    if (!std::isfinite(pixels_per_inch) || pixels_per_inch <= 0) {
        return std::nullopt;
    }
    return std::uint16_t(std::clamp(std::round(pixels_per_inch), 1.0, 65535.0));
}

} // namespace velmor::formats

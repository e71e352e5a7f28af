#pragma once

#include <cstdint>

namespace velmor {

struct RgbColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(RgbColor const&, RgbColor const&) = default;
};

// Straight (not premultiplied) alpha: the colour of painting operations, of the
// canvas extension and of gradient stops.
struct EditColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(EditColor const&, EditColor const&) = default;
};

struct PointI32 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(PointI32 const&, PointI32 const&) = default;
};

} // namespace velmor

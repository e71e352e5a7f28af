/*
 * Compares pixel formats field by field and derives byte sizes from them, throwing for a format
 * that has no usable size.
 */
#include "core/pixels/pixel_format.h"

#include <stdexcept>

namespace velmor {

bool operator==(PixelFormat const& a, PixelFormat const& b)
{
    return a.color_model == b.color_model && a.bit_depth == b.bit_depth && a.channels == b.channels;
}

bool operator!=(PixelFormat const& a, PixelFormat const& b)
{
    return !(a == b);
}

std::size_t bytes_per_channel(BitDepth depth)
{
    switch (depth) {
    case BitDepth::bits_8:
        return 1;
    case BitDepth::bits_16:
        return 2;
    case BitDepth::bits_32_float:
        return 4;
    }
    // Reached only when a value outside the enumerators was cast into BitDepth.
    throw std::invalid_argument("Unsupported bit depth");
}

std::size_t bytes_per_pixel(PixelFormat const& format)
{
    if (format.channels == 0) {
        throw std::invalid_argument("Pixel format must have at least one channel");
    }
    // For rgb16 this is 3 x 2 = 6 bytes.
    return static_cast<std::size_t>(format.channels) * bytes_per_channel(format.bit_depth);
}

} // namespace velmor

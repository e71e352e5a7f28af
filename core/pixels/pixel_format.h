#pragma once

#include <cstddef>
#include <cstdint>

namespace velmor {

enum class ColorModel : std::int32_t {
    grayscale = 0,
    rgb = 1,
    cmyk = 2,
};

// The value is the number of bits per channel.
enum class BitDepth : std::int32_t {
    bits_8 = 8,
    bits_16 = 16,
    bits_32_float = 32,
};

// Layout of one pixel. The channel count is independent of the colour model:
// RGBA is `rgb` with 4 channels.
struct PixelFormat {
    ColorModel color_model = ColorModel::rgb;
    BitDepth bit_depth = BitDepth::bits_8;
    std::uint16_t channels = 3;

    static PixelFormat rgb8() { return {ColorModel::rgb, BitDepth::bits_8, 3}; }
    static PixelFormat rgba8() { return {ColorModel::rgb, BitDepth::bits_8, 4}; }
    static PixelFormat gray8() { return {ColorModel::grayscale, BitDepth::bits_8, 1}; }
    static PixelFormat rgb16() { return {ColorModel::rgb, BitDepth::bits_16, 3}; }
    static PixelFormat rgbf32() { return {ColorModel::rgb, BitDepth::bits_32_float, 3}; }
};

bool operator==(PixelFormat const& a, PixelFormat const& b);
bool operator!=(PixelFormat const& a, PixelFormat const& b);

// 8 -> 1, 16 -> 2, 32 -> 4; throws std::invalid_argument for any other depth.
std::size_t bytes_per_channel(BitDepth depth);

// channels x bytes per channel; a format without channels is refused before
// its depth is looked at.
std::size_t bytes_per_pixel(PixelFormat const& format);

} // namespace velmor

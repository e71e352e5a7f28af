#pragma once

#include "core/pixels/pixel_buffer.h"
#include "filters/engine/row_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmor {

// Raw row access for pixel loops. Taking the writable form detaches shared
// bytes once, on the calling thread, before any worker writes.
struct PixelRows {
    std::uint8_t* data = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    int channels = 0;

    std::uint8_t* row(int y) const { return data + std::size_t(y) * stride; }
    std::uint8_t* at(int x, int y) const { return row(y) + std::size_t(x) * channels; }
};

struct ConstPixelRows {
    std::uint8_t const* data = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    int channels = 0;

    std::uint8_t const* row(int y) const { return data + std::size_t(y) * stride; }
    std::uint8_t const* at(int x, int y) const { return row(y) + std::size_t(x) * channels; }
    // Coordinates outside the image repeat its edge pixels.
    std::uint8_t const* clamped(int x, int y) const
    {
        return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
    }
};

inline PixelRows writable_rows(PixelBuffer& pixels)
{
    return {pixels.empty() ? nullptr : pixels.data().data(), pixels.stride_bytes(), pixels.width(), pixels.height(),
        int(pixels.format().channels)};
}

inline ConstPixelRows readable_rows(PixelBuffer const& pixels)
{
    return {pixels.empty() ? nullptr : pixels.data().data(), pixels.stride_bytes(), pixels.width(), pixels.height(),
        int(pixels.format().channels)};
}

// The one luminance of every built-in filter.
inline int luminance(std::uint8_t const* pixel)
{
    return (30 * pixel[0] + 59 * pixel[1] + 11 * pixel[2]) / 100;
}

// Nearest integer, halves away from zero, clamped to 0..255.
inline std::uint8_t round_to_byte(double value)
{
    return std::uint8_t(std::clamp(std::round(value), 0.0, 255.0));
}

// Calls f(pixel) for every pixel, row by row in bands, with progress.
template <class F>
void transform_pixels(PixelBuffer& pixels, RowProgress const& progress, F&& f)
{
    PixelRows rows = writable_rows(pixels);
    run_rows(rows.height, progress, [&](int y) {
        std::uint8_t* p = rows.row(y);
        for (int x = 0; x < rows.width; ++x, p += rows.channels) {
            f(p);
        }
    });
}

} // namespace velmor

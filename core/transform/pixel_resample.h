#pragma once

#include "core/pixels/pixel_buffer.h"

#include <cstdint>

namespace velmor {

// A zero-filled buffer of the source's format and the given size (a negative
// size counts as 0) holding the source resampled to it: bilinear with pixel
// centres aligned for 8-bit formats, each channel (alpha included) on its own
// without premultiplication; nearest neighbour for every other depth. An empty
// source leaves the result zero. A size whose bytes cannot be held throws
// std::overflow_error before anything is allocated.
PixelBuffer resample_pixel_buffer(PixelBuffer const& source, int width, int height);

// Rows first_row .. end_row - 1 of a width x height target of the source's
// format, unpadded at `bytes`: the same rows resample_pixel_buffer writes.
// Bands of one target may be written on different threads at once.
struct ResampleTarget {
    std::uint8_t* bytes = nullptr;
    int width = 0;
    int height = 0;
    int first_row = 0;
    int end_row = 0;
};
void resample_pixel_rows(PixelBuffer const& source, ResampleTarget const& target);

} // namespace velmor

#pragma once

#include "core/pixels/pixel_buffer.h"

#include <cstdint>

namespace velmor {

// How a resample weighs the source. `bilinear` is the model's own; the
// bicubic kinds weigh 4 x 4 neighbours (widened by the reduction factor when
// the picture shrinks, so every source pixel counts), with colour weighted
// by alpha so transparent pixels lend no colour: the sharper kernel keeps
// edges crisp after a reduction, the smoother one avoids ringing when
// enlarging. `nearest_neighbor` copies whole source pixels, so a pixel-art
// picture doubled becomes exact 2 x 2 blocks of its own colours. Depths other
// than 8 bits always take the nearest neighbour.
enum class ResampleMethod : std::int32_t {
    bilinear = 0,
    bicubic_sharper = 1,
    bicubic_smoother = 2,
    nearest_neighbor = 3,
};

// A zero-filled buffer of the source's format and the given size (a negative
// size counts as 0) holding the source resampled to it: bilinear with pixel
// centres aligned for 8-bit formats, each channel (alpha included) on its own
// without premultiplication; nearest neighbour for every other depth. An empty
// source leaves the result zero. A size whose bytes cannot be held throws
// std::overflow_error before anything is allocated.
PixelBuffer resample_pixel_buffer(
    PixelBuffer const& source, int width, int height, ResampleMethod method = ResampleMethod::bilinear);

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
void resample_pixel_rows(
    PixelBuffer const& source, ResampleTarget const& target, ResampleMethod method = ResampleMethod::bilinear);

} // namespace velmor

#pragma once

#include "core/pixels/pixel_buffer.h"

namespace velmor {

// A zero-filled buffer of the source's format and the given size (a negative
// size counts as 0) holding the source resampled to it: bilinear with pixel
// centres aligned for 8-bit formats, each channel (alpha included) on its own
// without premultiplication; nearest neighbour for every other depth. An empty
// source leaves the result zero. A size whose bytes cannot be held throws
// std::overflow_error before anything is allocated.
PixelBuffer resample_pixel_buffer(PixelBuffer const& source, int width, int height);

} // namespace velmor

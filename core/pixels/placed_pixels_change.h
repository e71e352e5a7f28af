#pragma once

#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

namespace velmor {

// Where two placings of pixels differ, in the placements' shared coordinates:
// the smallest Rect holding every position whose bytes differ, a position
// outside a buffer's placement counting as all bytes 0. Empty when they
// agree everywhere. Buffers of different formats, or whose sizes do not
// match their placements, differ over the union of both placements.
Rect placed_pixels_change(PixelBuffer const& before, Rect before_placement, PixelBuffer const& after,
    Rect after_placement);

} // namespace velmor

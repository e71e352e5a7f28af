#pragma once

#include "core/pixels/pixel_buffer.h"

namespace velmor {

// Copies the whole source into the destination with its top-left pixel at
// (x, y). Both share a pixel format; a destination row or column outside the
// destination throws std::out_of_range. Used to place a buffer on a larger,
// zero-filled canvas.
void paste_pixels_at(PixelBuffer& destination, PixelBuffer const& source, int x, int y);

} // namespace velmor

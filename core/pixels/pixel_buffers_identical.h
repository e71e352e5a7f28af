#pragma once

#include "core/pixels/pixel_buffer.h"

namespace velmor {

// Same width, height and pixel format and the same bytes; buffers sharing
// their bytes compare without reading them. The pattern and style libraries
// use it to tell whether a pattern id still names the same pixels.
bool pixel_buffers_identical(PixelBuffer const& a, PixelBuffer const& b);

} // namespace velmor

#pragma once

#include "core/pixels/pixel_buffer.h"

namespace velmor::ui {

// Same width, height and pixel format and the same bytes. The layer style
// dialog and the pattern library use it to tell whether a pattern id still
// names the same pixels.
bool pixel_buffers_identical(PixelBuffer const& a, PixelBuffer const& b);

} // namespace velmor::ui

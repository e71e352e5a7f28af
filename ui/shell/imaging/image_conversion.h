#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"

#include <QColor>
#include <QImage>

namespace velmor::ui {

// The colour as the painting operations take it; alpha is raised to at least
// 1 so that a fully transparent colour still paints.
EditColor edit_color(QColor const& color);

// An RGBA8888 image of the buffer's size: its red, green and blue, and its
// fourth channel as alpha (opaque with three channels); fully transparent for
// an empty buffer or one that is not 8-bit with at least three channels.
QImage qimage_from_pixel_buffer(PixelBuffer const& pixels);

} // namespace velmor::ui

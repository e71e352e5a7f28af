#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"

#include <QColor>
#include <QImage>

namespace velmor::ui {

// The colour as the painting operations take it; alpha is raised to at least
// 1 so that a fully transparent colour still paints.
EditColor edit_color(QColor const& color);

// An ARGB32 image of an RGB8 or RGBA8 buffer, same size and pixels; a null
// image for any other format or an empty buffer.
QImage qimage_from_pixel_buffer(PixelBuffer const& pixels);

} // namespace velmor::ui

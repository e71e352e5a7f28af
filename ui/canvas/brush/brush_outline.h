#pragma once

#include <QImage>
#include <QPixmap>

namespace velmor::ui {

// A dark one-pixel outline with a white halo around the pixels of a tip stamp
// (Grayscale8) scaled to width x height whose coverage exceeds 39; the image
// is two pixels larger each way. Null when no pixel is inside.
QImage brush_tip_outline_image(QImage const& stamp, int width, int height);

// The cursor pixmap that carries a tip outline of a footprint of a x b widget
// pixels, scaled to fit 155 pixels, with a white crosshair; null when the
// outline is empty. The hot spot is the centre (side / 2).
QPixmap brush_tip_cursor_pixmap(QImage const& stamp, double a, double b);

} // namespace velmor::ui

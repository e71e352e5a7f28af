#pragma once

#include "ui/canvas/core/view_transform.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>

namespace velmor::ui {

inline QColor const canvas_background_color{36, 38, 41};
inline QColor const checkerboard_even_color{188, 188, 188};
inline QColor const checkerboard_odd_color{236, 236, 236};
inline QColor const document_border_color{95, 101, 110};
inline QColor const no_document_text_color{170, 176, 184};
inline constexpr int checkerboard_square = 12;

// Fills `exposed` with the canvas background, leaving out the pixels that
// draw_checkerboard for the same target will cover with opaque squares
// anyway (on a whole-pixel painter; any other painter fills all of it).
void fill_canvas_background(QPainter& painter, QRectF const& checkerboard_target, QRect exposed);

// 12-pixel squares behind the document, anchored at the document's corner so
// they stay put while panning and keep their size at any zoom; only the part
// inside `exposed` is filled.
void draw_checkerboard(QPainter& painter, QRectF const& target, QRect exposed);

// Every visible document pixel as one filled rectangle between the rounded
// widget positions of its edges, so neighbours share edges exactly; pixels
// with alpha 0 are skipped to leave the checkerboard showing.
void draw_deep_zoom_image(QPainter& painter, QImage const& image, ViewTransform const& view, QRect exposed);

} // namespace velmor::ui

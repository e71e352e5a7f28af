#pragma once

#include "core/pixels/rect.h"

#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmor::ui {

// A primitive's changed Rect as the canvas reports it: empty stays empty.
QRect changed_qrect(Rect rect);
// Uniting ignores an empty side.
QRect unite_changed(QRect a, QRect b);
// Adds one pixel to a changed rectangle.
void include_changed_pixel(QRect& changed, int x, int y);

// The point of the segment nearest to pixel (x, y); `from` for a segment
// shorter than 2^-52.
QPointF closest_segment_point(QPointF from, QPointF to, int x, int y);

// The on-canvas read-out: drawn four times offset by one pixel in a dark
// halo, then once in light grey.
void draw_canvas_readout(QPainter& painter, QPointF at, QString const& text);

// The pixels of the line from a to b, both ends included, in every octant.
template <typename Visit> void visit_bresenham_line(QPoint a, QPoint b, Visit visit)
{
    int x = a.x();
    int y = a.y();
    int const dx = std::abs(b.x() - x);
    int const dy = -std::abs(b.y() - y);
    int const sx = x < b.x() ? 1 : -1;
    int const sy = y < b.y() ? 1 : -1;
    int error = dx + dy;
    while (true) {
        visit(x, y);
        if (x == b.x() && y == b.y()) {
            return;
        }
        int const e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

} // namespace velmor::ui

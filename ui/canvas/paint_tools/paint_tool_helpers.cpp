/*
 * Small helpers that accumulate changed rectangles, find the nearest point on a segment and draw
 * outlined text.
 */
#include "ui/canvas/paint_tools/paint_tool_helpers.h"

#include "ui/canvas/core/measurement_units.h"

namespace velmor::ui {

QRect changed_qrect(Rect rect)
{
    return rect.empty() ? QRect() : to_qrect(rect);
}

QRect unite_changed(QRect a, QRect b)
{
    // Tested by hand because QRect::united skips only null rectangles; an empty one with a
    // position could still stretch the result.
    if (a.isEmpty()) {
        return b;
    }
    if (b.isEmpty()) {
        return a;
    }
    return a.united(b);
}

void include_changed_pixel(QRect& changed, int x, int y)
{
    changed = unite_changed(changed, QRect(x, y, 1, 1));
}

QPointF closest_segment_point(QPointF from, QPointF to, int x, int y)
{
    QPointF const d = to - from;
    double const length2 = d.x() * d.x() + d.y() * d.y();
    if (std::sqrt(length2) < 2.220446049250313e-16) {
        return from;
    }
    // Clamping keeps the result on the segment: from (0, 0) to (10, 0), pixel (13, 4) gives t =
    // 1.3, cut to 1, so the answer is (10, 0).
    double const t = std::clamp(((x - from.x()) * d.x() + (y - from.y()) * d.y()) / length2, 0.0, 1.0);
    return from + t * d;
}

void draw_canvas_readout(QPainter& painter, QPointF at, QString const& text)
{
    painter.setPen(QColor(20, 23, 28, 220));
    for (QPointF const offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
        painter.drawText(at + offset, text);
    }
    // The light text goes last so that it covers the overlapping dark copies.
    painter.setPen(QColor(245, 248, 252));
    painter.drawText(at, text);
}

} // namespace velmor::ui

/*
 * Draws selection outlines as a solid dark line with light dashes on top, so they show on both
 * bright and dark pixels. The other two functions choose the path and dash length and leave the
 * painting to draw_marching_ants_path. The caller supplies the phase; changing it between repaints
 * makes the dashes crawl.
 */
#include "ui/canvas/selection/marching_ants.h"

#include <QPen>

namespace velmor::ui {

namespace {

QPen ants_pen(QColor colour)
{
    QPen pen(colour);
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

} // namespace

void draw_marching_ants_path(QPainter& painter, QPainterPath const& path, int phase, int dash)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ants_pen(QColor(18, 20, 24)));
    painter.drawPath(path);
    QPen light = ants_pen(QColor(248, 250, 253));
    // Qt counts dash lengths in pen widths, here 1. A dash of 4 repeats after 8, so phases 0 and 8
    // look the same.
    light.setDashPattern({static_cast<qreal>(dash), static_cast<qreal>(dash)});
    light.setDashOffset(phase);
    painter.setPen(light);
    painter.drawPath(path);
    painter.restore();
}

void draw_marching_ants_paths(QPainter& painter, QPainterPath const& long_path, QPainterPath const& short_path, int phase)
{
    if (!long_path.isEmpty()) {
        draw_marching_ants_path(painter, long_path, phase, 4);
    }
    if (!short_path.isEmpty()) {
        draw_marching_ants_path(painter, short_path, phase, 2);
    }
}

void draw_marching_ants_polygon(QPainter& painter, QPolygon const& polygon, int phase)
{
    if (polygon.size() < 2) {
        return;
    }
    QPainterPath path;
    path.moveTo(polygon.first());
    for (int i = 1; i < polygon.size(); ++i) {
        path.lineTo(polygon[i]);
    }
    draw_marching_ants_path(painter, path, phase, 4);
}

} // namespace velmor::ui

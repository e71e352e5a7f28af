#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QRegion>

#include <utility>
#include <vector>

namespace velmor::ui {

// One closed boundary of a pixel region. The points are the corners where the
// boundary turns, first point not repeated; selected cells lie on the right
// (outer loops run clockwise on screen, holes counter-clockwise). The loop
// starts at its topmost, then leftmost, point.
struct OutlineLoop {
    QPolygonF points;
    QRect bounds; // the cells the loop encloses
};

// The outline loops of a region, in document pixels.
std::vector<OutlineLoop> trace_selection_outlines(QRegion const& region);
// The loops of the region drawn at device = document * zoom + offset, in
// device pixels, limited to the neighbourhood of `clip`; a selection thinner
// than half a device pixel still shows as one device-pixel loop.
std::vector<OutlineLoop> trace_device_selection_outlines(
    QRegion const& region, double zoom, QPointF offset, QRectF const& clip);
// The loops mapped to the screen: loops of 8 or more device pixels of
// perimeter in the first path, shorter ones in the second.
std::pair<QPainterPath, QPainterPath> build_selection_outline_screen_paths(
    std::vector<OutlineLoop> const& loops, double zoom, QPointF offset, QRectF const& clip);

} // namespace velmor::ui

#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QRegion>

#include <cstdint>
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
// A device trace kept by its caller for the next one: the loops in device
// pixels and what they were traced for.
struct DeviceOutlineTrace {
    bool valid = false;
    double zoom = 0.0;
    QPointF fraction; // the offset minus its floor
    QRect window;     // the traced cells, relative to the offset's floor
    QPoint origin;    // where that window lay in device pixels
    QRect bounds;     // the cells all loops enclose
    std::vector<OutlineLoop> loops;
    std::uint64_t serial = 0; // changes whenever the loops are traced anew
};
// The loops of trace_device_selection_outlines, left in `trace.loops` and
// shifted by the returned whole-pixel offset. When `trace` holds the same
// region at the same zoom, offset fraction and traced cells (a pan by whole
// pixels with the selection in view), its loops are reused and only the shift
// changes; otherwise the region is traced again. The caller resets `trace`
// when the region changes.
QPoint trace_device_selection_outlines_reusing(
    QRegion const& region, double zoom, QPointF offset, QRectF const& clip, DeviceOutlineTrace& trace);
// The loops mapped to the screen: loops of 8 or more device pixels of
// perimeter in the first path, shorter ones in the second.
std::pair<QPainterPath, QPainterPath> build_selection_outline_screen_paths(
    std::vector<OutlineLoop> const& loops, double zoom, QPointF offset, QRectF const& clip);

} // namespace velmor::ui

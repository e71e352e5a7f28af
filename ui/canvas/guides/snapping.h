#pragma once

#include "ui/canvas/guides/view_aid_settings.h"

#include <QPoint>
#include <QRect>
#include <QRegion>

#include <optional>
#include <vector>

namespace velmor::ui {

// What snapping may pull towards besides the grid, one list per axis, in the
// order they are visited: guides, the document's edges and centre, the
// selection's, then every visible layer's render bounds (groups before their
// children).
struct SnapTargets {
    std::vector<double> xs;
    std::vector<double> ys;
};

// Everything a snapping query reads of the canvas.
struct SnapContext {
    Document const* document = nullptr;
    ViewAidSettings const* settings = nullptr;
    double zoom = 1.0;
    QRegion selection;
};

// 8 widget pixels in document pixels.
double snap_threshold(double zoom);
// Visits one candidate: taken when no farther than the best so far, so among
// equally near candidates the last one visited wins.
void visit_snap_candidate(double value, double candidate, double& best_distance, double& result);
// The grid line nearest `value` along one axis (0 x, 1 y); none when the grid
// does not take part (snapping to it off, or the grid hidden).
std::optional<double> grid_snap_candidate(SnapContext const& context, int axis, double value);

void append_snap_target_candidates(SnapContext const& context, SnapTargets& targets);

QPoint snapped_document_point(SnapContext const& context, QPoint point);
// The pointer position of a marquee drag that brings the edge of `rect` it
// moves (left or top when `current` lies before `anchor`, else right + 1 or
// bottom + 1) onto the nearest target; the grid wins a tie.
QPoint snapped_marquee_point(SnapContext const& context, QRect rect, QPoint anchor, QPoint current);
// The delta that brings an edge or the centre of `rect` moved by `delta` onto
// the nearest target.
QPoint snapped_rect_delta(SnapContext const& context, QRect rect, QPoint delta);
// The delta that brings an edge or centre of any of the rectangles moved by
// `delta` onto the nearest target; one best distance per axis for all.
QPoint snapped_rects_delta(SnapContext const& context, std::vector<QRect> const& rects, QPoint delta);

} // namespace velmor::ui

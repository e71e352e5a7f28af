/*
 * Pulls points, marquee edges and moved rectangles, all in document pixels, onto nearby guides,
 * grid lines and the edges or centres of the document, selection and layers. A query gathers
 * targets through append_snap_target_candidates and treats x and y separately, so one axis can
 * snap while the other stays. The best distance starts at snap_threshold and shrinks as candidates
 * are accepted; since ties go to the later visit, visiting order is priority order.
 */
#include "ui/canvas/guides/snapping.h"

#include "core/model/layer_bounds.h"
#include "ui/canvas/core/view_transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor::ui {

namespace {

bool snapping_applies(SnapContext const& context)
{
    return context.document != nullptr && context.settings != nullptr && context.settings->snap_enabled;
}

// QRect::right() and bottom() are the last pixel inside, so the far edge is one more. Integer
// division keeps the centre on a whole pixel: left 10 and width 5 give the targets 10, 12 and 15.
void append_bounds(QRect const& rect, SnapTargets& targets)
{
    if (rect.isEmpty()) {
        return;
    }
    targets.xs.insert(targets.xs.end(), {double(rect.left()), double((rect.left() + rect.right() + 1) / 2), double(rect.right() + 1)});
    targets.ys.insert(targets.ys.end(), {double(rect.top()), double((rect.top() + rect.bottom() + 1) / 2), double(rect.bottom() + 1)});
}

void append_layer_bounds(std::vector<Layer> const& layers, SnapTargets& targets)
{
    for (Layer const& layer : layers) {
        if (!layer.visible()) {
            // Skipping before the recursion means a hidden group also withholds its children,
            // whatever their own visibility.
            continue;
        }
        append_bounds(to_qrect(layer_render_bounds(layer)), targets);
        if (layer.kind() == LayerKind::group) {
            append_layer_bounds(layer.children(), targets);
        }
    }
}

// The three features of one axis of a rectangle: near edge, centre, far edge.
std::array<double, 3> features(QRect const& rect, int axis)
{
    int const low = axis == 0 ? rect.left() : rect.top();
    int const high = axis == 0 ? rect.right() : rect.bottom();
    return {double(low), double((low + high + 1) / 2), double(high + 1)};
}

} // namespace

double snap_threshold(double zoom)
{
    // Zoom 2 gives about 4 document pixels, zoom 0.5 about 16. The lower bound on zoom prevents a
    // division by zero.
    return 8.0 / std::max(zoom, 0.0001) + 0.0001;
}

void visit_snap_candidate(double value, double candidate, double& best_distance, double& result)
{
    double const distance = std::abs(candidate - value);
    if (best_distance >= distance) {
        best_distance = distance;
        result = candidate;
    }
}

std::optional<double> grid_snap_candidate(SnapContext const& context, int axis, double value)
{
    ViewAidSettings const& settings = *context.settings;
    if (!settings.snap_to_grid || !settings.grid_visible || context.document == nullptr) {
        return std::nullopt;
    }
    GridSettings const& grid = context.document->grid_settings();
    // Subdivision lines attract like major ones: a cycle of 32 with 4 subdivisions gives a step of
    // 8, so the value 21 goes to 24.
    double const cycle = grid_cycle_pixels(axis == 0 ? grid.horizontal_cycle : grid.vertical_cycle)
        / std::max(settings.grid_subdivisions < 2 ? 1 : settings.grid_subdivisions, 1);
    // The negated test also turns away NaN, before the division below.
    if (!(cycle > 0.0)) {
        return std::nullopt;
    }
    return cycle * std::round(value / cycle);
}

void append_snap_target_candidates(SnapContext const& context, SnapTargets& targets)
{
    if (context.document == nullptr || context.settings == nullptr) {
        return;
    }
    Document const& document = *context.document;
    ViewAidSettings const& settings = *context.settings;
    // Guide positions count 1/32 pixels, so 80 means 2.5. A horizontal guide fixes y and therefore
    // goes to ys.
    if (settings.snap_to_guides) {
        for (Guide const& guide : document.guides()) {
            (guide.orientation == GuideOrientation::horizontal ? targets.ys : targets.xs).push_back(guide.position / 32.0);
        }
    }
    if (settings.snap_to_document) {
        targets.xs.insert(targets.xs.end(), {0.0, document.width() / 2.0, double(document.width())});
        targets.ys.insert(targets.ys.end(), {0.0, document.height() / 2.0, double(document.height())});
    }
    if (settings.snap_to_selection && !context.selection.isEmpty()) {
        append_bounds(context.selection.boundingRect(), targets);
    }
    if (settings.snap_to_layers) {
        append_layer_bounds(document.layers(), targets);
    }
}

QPoint snapped_document_point(SnapContext const& context, QPoint point)
{
    if (!snapping_applies(context)) {
        return point;
    }
    // Guides come before the grid, the rest after it.
    SnapTargets guides;
    SnapTargets rest;
    // Two altered copies of the settings split the targets into two lists, so that the grid can be
    // visited between them. The contexts only point at these locals, which must outlive both
    // calls.
    ViewAidSettings only_guides = *context.settings;
    only_guides.snap_to_document = only_guides.snap_to_selection = only_guides.snap_to_layers = false;
    ViewAidSettings without_guides = *context.settings;
    without_guides.snap_to_guides = false;
    SnapContext guide_context = context;
    guide_context.settings = &only_guides;
    append_snap_target_candidates(guide_context, guides);
    SnapContext rest_context = context;
    rest_context.settings = &without_guides;
    append_snap_target_candidates(rest_context, rest);

    double const threshold = snap_threshold(context.zoom);
    double result[2] = {double(point.x()), double(point.y())};
    for (int axis = 0; axis < 2; ++axis) {
        // Distances are measured from the unsnapped coordinate, as result may already have moved.
        // With x at 50, a guide at 47 and a layer edge at 53 are equally near, and the layer edge
        // wins as the later visit.
        double const value = result[axis];
        double best = threshold;
        for (double candidate : axis == 0 ? guides.xs : guides.ys) {
            visit_snap_candidate(value, candidate, best, result[axis]);
        }
        if (std::optional<double> grid = grid_snap_candidate(context, axis, value)) {
            visit_snap_candidate(value, *grid, best, result[axis]);
        }
        for (double candidate : axis == 0 ? rest.xs : rest.ys) {
            visit_snap_candidate(value, candidate, best, result[axis]);
        }
    }
    return {static_cast<int>(std::round(result[0])), static_cast<int>(std::round(result[1]))};
}

QPoint snapped_marquee_point(SnapContext const& context, QRect rect, QPoint anchor, QPoint current)
{
    if (!snapping_applies(context) || !rect.isValid()) {
        return current;
    }
    SnapTargets targets;
    append_snap_target_candidates(context, targets);
    double const threshold = snap_threshold(context.zoom);
    double result[2] = {double(current.x()), double(current.y())};
    for (int axis = 0; axis < 2; ++axis) {
        bool const backwards = axis == 0 ? current.x() < anchor.x() : current.y() < anchor.y();
        std::array<double, 3> const edges = features(rect, axis);
        double const edge = backwards ? edges[0] : edges[2];
        double best = threshold;
        double snapped = edge;
        for (double candidate : axis == 0 ? targets.xs : targets.ys) {
            visit_snap_candidate(edge, candidate, best, snapped);
        }
        if (std::optional<double> grid = grid_snap_candidate(context, axis, edge)) {
            visit_snap_candidate(edge, *grid, best, snapped);
        }
        // The pointer takes the edge's correction, not its position, as the two can differ by a
        // pixel: pointer 96 with far edge 97 and a target at 100 becomes 99.
        result[axis] += snapped - edge;
    }
    return {static_cast<int>(std::round(result[0])), static_cast<int>(std::round(result[1]))};
}

QPoint snapped_rect_delta(SnapContext const& context, QRect rect, QPoint delta)
{
    if (!snapping_applies(context) || !rect.isValid()) {
        return delta;
    }
    return snapped_rects_delta(context, {rect}, delta);
}

QPoint snapped_rects_delta(SnapContext const& context, std::vector<QRect> const& rects, QPoint delta)
{
    if (!snapping_applies(context) || rects.empty()) {
        return delta;
    }
    SnapTargets targets;
    append_snap_target_candidates(context, targets);
    double const threshold = snap_threshold(context.zoom);
    double result[2] = {double(delta.x()), double(delta.y())};
    for (int axis = 0; axis < 2; ++axis) {
        double const d = axis == 0 ? delta.x() : delta.y();
        // Set once per axis, outside the rectangle loop, so all rectangles compete for one shared
        // delta and keep their relative positions.
        double best = threshold;
        for (QRect const& rect : rects) {
            if (!rect.isValid()) {
                continue;
            }
            for (double feature : features(rect, axis)) {
                double const moved = feature + d;
                auto visit = [&](double candidate) {
                    double const distance = std::abs(candidate - moved);
                    if (best >= distance) {
                        best = distance;
                        // This is the whole delta, not a correction. Left 10 and width 20 give the
                        // features 10, 20 and 30; delta 67 takes the far edge to 97, and a target
                        // at 100 makes the delta 100 - 30 = 70.
                        result[axis] = candidate - feature;
                    }
                };
                for (double candidate : axis == 0 ? targets.xs : targets.ys) {
                    visit(candidate);
                }
                if (std::optional<double> grid = grid_snap_candidate(context, axis, moved)) {
                    visit(*grid);
                }
            }
        }
    }
    return {static_cast<int>(std::round(result[0])), static_cast<int>(std::round(result[1]))};
}

} // namespace velmor::ui

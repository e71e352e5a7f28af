/*
 * Clips spans and segments in doubles, so that huge or NaN input is dealt with before it reaches
 * integer code. Spans are intersected directly with the clip rect. Segments go through one
 * parametric clip, which yields both the parameters and the end points; the parameter-only variant
 * just drops the points.
 */
#include "core/paint/paint_clip.h"

#include <algorithm>
#include <cmath>

namespace velmor::detail {

bool all_finite(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

bool segment_finite(double x0, double y0, double x1, double y1)
{
    // Two finite ends can still be too far apart: 1e308 and -1e308 differ by more than a double
    // can hold.
    return all_finite(x0, y0, x1, y1) && std::isfinite(x1 - x0) && std::isfinite(y1 - y0);
}

Rect clipped_pixel_span(double left, double top, double right, double bottom, Rect clip)
{
    if (clip.empty()) {
        return {};
    }
    double const l = std::max(left, double(clip.x));
    double const t = std::max(top, double(clip.y));
    double const r = std::min(right, double(clip.x) + clip.width - 1.0);
    double const b = std::min(bottom, double(clip.y) + clip.height - 1.0);
    // A NaN bound, passed as the first argument, survives std::max and std::min and fails these
    // comparisons, which gives the empty result.
    if (!(l <= r) || !(t <= b)) {
        return {};
    }
    // Both ends count, hence the + 1: left -3 and right 5 in a clip of x 0..3 give l = 0, r = 3
    // and width 4.
    return Rect{int(l), int(t), int(r - l + 1.0), int(b - t + 1.0)};
}

std::optional<SegmentPart> clip_segment_to_box(double x0, double y0, double x1, double y1, double left, double top,
    double right, double bottom)
{
    auto const clipped = clip_segment_points(x0, y0, x1, y1, left, top, right, bottom);
    if (!clipped) {
        return std::nullopt;
    }
    return SegmentPart{clipped->t0, clipped->t1};
}

std::optional<ClippedSegment> clip_segment_points(double x0, double y0, double x1, double y1, double left,
    double top, double right, double bottom)
{
    // Liang-Barsky, remembering which edge bounds each end.
    double const dx = x1 - x0;
    double const dy = y1 - y0;
    // A negative p means the segment enters across that edge, a positive one that it leaves. At
    // zero it runs parallel, and a negative q then puts all of it outside.
    double const p[4] = {-dx, dx, -dy, dy};
    double const q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    double t0 = 0.0;
    double t1 = 1.0;
    int edge0 = -1;
    int edge1 = -1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return std::nullopt;
            }
            continue;
        }
        // For x from -10 to 10 and left = 0, p = -20 and q = -10, so t = 0.5 becomes the new start
        // and edge 0 is remembered.
        double const t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t0) {
                t0 = t;
                edge0 = i;
            }
        } else if (t < t1) {
            t1 = t;
            edge1 = i;
        }
    }
    if (!(t0 <= t1)) {
        return std::nullopt;
    }
    double const edges[4] = {left, right, top, bottom};
    // On a vertical edge x is the edge and y follows the slope from the
    // start; on a horizontal edge the other way round. No large parameter
    // multiplies a large difference, so the point does not lose itself in
    // rounding when an end is very far away.
    auto on_edge = [&](int edge, double& x, double& y) {
        // The slope's divisor is not zero here, because edges parallel to the segment were skipped
        // and so are not remembered.
        if (edge < 2) {
            x = edges[edge];
            y = std::clamp(y0 + (x - x0) * (dy / dx), top, bottom);
        } else {
            y = edges[edge];
            x = std::clamp(x0 + (y - y0) * (dx / dy), left, right);
        }
    };
    ClippedSegment clipped{x0, y0, x1, y1, t0, t1};
    // An edge of -1 means that no edge moved this end, so its original coordinates stay exact.
    if (edge0 >= 0) {
        on_edge(edge0, clipped.x0, clipped.y0);
    }
    if (edge1 >= 0) {
        on_edge(edge1, clipped.x1, clipped.y1);
    }
    return clipped;
}

bool segment_inside_box(double x0, double y0, double x1, double y1, double left, double top, double right,
    double bottom)
{
    auto inside = [&](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
    return inside(x0, y0) && inside(x1, y1);
}

} // namespace velmor::detail

#pragma once

#include "core/pixels/rect.h"

#include <optional>

// Geometry shared by the painting primitives: pointer positions may be far
// outside the canvas or not finite, so every work area is clipped in floating
// point before anything is converted to int.
namespace velmor::detail {

bool all_finite(double a, double b, double c, double d);
// Both ends finite and their difference too, so the segment's length and
// direction are numbers.
bool segment_finite(double x0, double y0, double x1, double y1);

// The pixels left..right by top..bottom (inclusive, integer-valued doubles
// such as floor and ceil give) that lie inside `clip`; empty when none do or a
// bound is NaN.
Rect clipped_pixel_span(double left, double top, double right, double bottom, Rect clip);

// The part of the segment from (x0, y0) to (x1, y1) inside the box, as segment
// parameters 0 <= t0 <= t1 <= 1; nothing when the segment misses the box.
struct SegmentPart {
    double t0 = 0.0;
    double t1 = 1.0;
};
std::optional<SegmentPart> clip_segment_to_box(double x0, double y0, double x1, double y1, double left, double top,
    double right, double bottom);

// The part of the segment inside the box with its end points. Where the
// segment crosses an edge, that coordinate is the edge itself and the other
// one is interpolated from the segment's slope, so the points stay accurate
// even when the far end is many orders of magnitude away.
struct ClippedSegment {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double t0 = 0.0;
    double t1 = 1.0;
};
std::optional<ClippedSegment> clip_segment_points(double x0, double y0, double x1, double y1, double left,
    double top, double right, double bottom);

// Whether both ends lie inside the box, so the segment needs no clipping.
bool segment_inside_box(double x0, double y0, double x1, double y1, double left, double top, double right,
    double bottom);

} // namespace velmor::detail

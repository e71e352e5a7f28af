#pragma once

#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"

#include <cstdint>

namespace velmor {

enum class ShapeKind : std::int32_t {
    rectangle = 0,
    ellipse = 1,
};

// The geometry of a rectangle or ellipse drawn by coverage, in document pixels.
struct ShapeCoverageParams {
    ShapeKind kind = ShapeKind::rectangle;
    bool fill = false;
    double center_x = 0.0;
    double center_y = 0.0;
    double radius_x = 0.5;
    double radius_y = 0.5;
    double corner_radius = 0.0;
    double half_stroke = 0.5;
    // Width of the anti-aliasing ramp, at least 1.
    double feather = 1.0;
};

ShapeCoverageParams make_shape_coverage_params(Rect rect, EditOptions const& options, ShapeKind kind);

// Coverage 0..1 of pixel (x, y), sampled at its centre: a smootherstep of the
// signed distance to the shape's edge (or to the middle of its outline) over
// the feather width, 0.5 on the edge itself.
float shape_pixel_coverage(ShapeCoverageParams const& params, int x, int y);

// Distance from (u, v), u, v >= 0, to the ellipse x^2/a^2 + y^2/b^2 = 1 with
// a >= b > 0.
double distance_to_ellipse(double a, double b, double u, double v);

} // namespace velmor

/*
 * Computes how strongly a rectangle or ellipse covers a pixel, either filled or as a stroke. The
 * parameters are derived once per shape; each pixel then gets a distance to the outline, negative
 * inside, which a soft ramp turns into coverage from 0 to 1. Ellipse strokes use a cheap estimate
 * to reject far pixels and solve for the exact distance near the outline.
 */
#include "core/paint/shape_coverage.h"

#include <algorithm>
#include <cmath>

namespace velmor {

namespace {

double smootherstep(double t)
{
    return t * t * t * (t * (6.0 * t - 15.0) + 10.0);
}

// Measures to a rectangle shrunk by the corner radius, then subtracts that radius, which rounds
// the corners. With radii 10 and 5 and no rounding, (12, 0) gives 2 and the centre gives -5.
double rectangle_signed_distance(ShapeCoverageParams const& params, double ux, double uy)
{
    double const rx = params.radius_x;
    double const ry = params.radius_y;
    double const m = std::clamp(params.corner_radius, 0.0, std::min(rx, ry));
    double const qx = std::abs(ux) + m - rx;
    double const qy = std::abs(uy) + m - ry;
    double const outside_x = std::max(qx, 0.0);
    double const outside_y = std::max(qy, 0.0);
    return std::min(std::max(qx, qy), 0.0) + std::sqrt(outside_x * outside_x + outside_y * outside_y) - m;
}

// The first-order estimate (implicit value over gradient length): cheap, and
// exact enough to tell pixels far from the outline.
double ellipse_estimated_distance(double rx, double ry, double ux, double uy)
{
    double const gx = ux / (rx * rx);
    double const gy = uy / (ry * ry);
    double const g = std::sqrt(gx * gx + gy * gy);
    // At the centre the gradient vanishes and cannot be divided by; the shorter radius is the
    // distance from there to the outline.
    if (2.0 * g <= 1e-12)
        return -std::min(rx, ry);
    double const nx = ux / rx;
    double const ny = uy / ry;
    return (nx * nx + ny * ny - 1.0) / (2.0 * g);
}

} // namespace

ShapeCoverageParams make_shape_coverage_params(Rect rect, EditOptions const& options, ShapeKind kind)
{
    double const width = std::abs(double(rect.width));
    double const height = std::abs(double(rect.height));
    // A rect dragged backwards is turned round: x = 10 with width -4 gives left = 6.
    double const left = rect.width < 0 ? double(rect.x) + double(rect.width) : double(rect.x);
    double const top = rect.height < 0 ? double(rect.y) + double(rect.height) : double(rect.y);

    ShapeCoverageParams params;
    params.kind = kind;
    params.fill = options.fill;
    params.center_x = left + width / 2.0;
    params.center_y = top + height / 2.0;
    // The minimum of 0.5 keeps the ellipse divisions away from zero for an empty rect.
    params.radius_x = std::max(width / 2.0, 0.5);
    params.radius_y = std::max(height / 2.0, 0.5);
    params.corner_radius = kind == ShapeKind::rectangle
                               ? std::clamp(double(options.corner_radius), 0.0,
                                            std::min(params.radius_x, params.radius_y))
                               : 0.0;
    params.half_stroke = double(std::max(options.size, 1)) / 2.0;
    // Size 10 with softness 50 gives a half stroke of 5 and a feather of 2.5. The minimum of 1
    // keeps an edge about a pixel wide even at softness 0.
    params.feather = std::max(params.half_stroke * double(std::clamp(options.softness, 0, 100)) / 100.0, 1.0);
    return params;
}

float shape_pixel_coverage(ShapeCoverageParams const& params, int x, int y)
{
    // Measured from the pixel's centre, hence the half.
    double const ux = double(x) + 0.5 - params.center_x;
    double const uy = double(y) + 0.5 - params.center_y;
    double const rx = params.radius_x;
    double const ry = params.radius_y;

    double d = 0.0;
    if (params.kind == ShapeKind::rectangle) {
        double const s = rectangle_signed_distance(params, ux, uy);
        d = params.fill ? s : std::abs(s) - params.half_stroke;
    } else {
        double const e = ellipse_estimated_distance(rx, ry, ux, uy);
        if (params.fill) {
            d = e;
        } else {
            // Coverage reaches 0 at half the feather beyond the stroke; the 4 extra pixels allow
            // for the estimate's error before the costly solve is skipped.
            if (std::abs(e) - params.half_stroke > params.feather / 2.0 + 4.0)
                return 0.0f;
            // The solver needs the longer radius first and a point in the first quadrant; symmetry
            // allows the swap and the absolute values.
            double const exact = rx >= ry ? distance_to_ellipse(rx, ry, std::abs(ux), std::abs(uy))
                                          : distance_to_ellipse(ry, rx, std::abs(uy), std::abs(ux));
            d = exact - params.half_stroke;
        }
    }
    // The edge itself gets 0.5, and the ramp runs half a feather to each side: with feather 2, d =
    // 1 gives 0 and d = -1 gives 1.
    double const t = std::clamp(0.5 - d / std::max(params.feather, 0.001), 0.0, 1.0);
    return float(smootherstep(t));
}

// Needs a >= b > 0 and u, v >= 0, and returns an unsigned distance. Off the long axis, the nearest
// point is (u * r / (s + r), v / (s + 1)) for an s found by bisection.
double distance_to_ellipse(double a, double b, double u, double v)
{
    if (v > 0.0) {
        if (u <= 0.0)
            return std::abs(v - b);
        double const z0 = u / a;
        double const z1 = v / b;
        double const g = z0 * z0 + z1 * z1 - 1.0;
        if (g == 0.0)
            return 0.0;
        double const r = (a / b) * (a / b);
        double const n = r * z0;
        double s0 = z1 - 1.0;
        double s1 = g < 0.0 ? 0.0 : std::sqrt(n * n + z1 * z1) - 1.0;
        double s = 0.0;
        for (int i = 0; i < 60; ++i) {
            s = (s0 + s1) / 2.0;
            // When the midpoint equals one end, doubles cannot split the interval further.
            if (s == s0 || s == s1)
                break;
            double const ratio0 = n / (s + r);
            double const ratio1 = z1 / (s + 1.0);
            // G falls as s grows, so a positive value moves the lower end up and a negative one
            // moves the upper end down.
            double const G = ratio0 * ratio0 + ratio1 * ratio1 - 1.0;
            if (G > 0.0)
                s0 = s;
            else if (G < 0.0)
                s1 = s;
            else
                break;
        }
        return std::hypot(u * r / (s + r) - u, v / (s + 1.0) - v);
    }
    double const k = a * a - b * b;
    // Near the centre of the long axis the nearest point lies off the axis: a = 5, b = 3, u = 1
    // gives k = 16, x = 0.3125 and a distance of about 2.9, less than the 4 to the tip. For a
    // circle k is 0 and the tip is used.
    if (k > 0.0 && a * u < k) {
        double const x = a * u / k;
        return std::hypot(a * x - u, b * std::sqrt(std::max(1.0 - x * x, 0.0)));
    }
    return std::abs(u - a);
}

} // namespace velmor

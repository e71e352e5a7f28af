/*
 * Builds, applies and inverts 3 x 3 projective maps held as nine row-major doubles. The
 * rectangle-to-quadrilateral solve first finds the map from the unit square, then folds the
 * rectangle's offset and size into it, so the result takes rectangle coordinates directly. Both
 * functions that produce a matrix return an empty optional when the input is degenerate or an
 * entry comes out infinite or NaN.
 */
#include "core/warp/homography.h"

#include <algorithm>
#include <cmath>

namespace velmor {
namespace {

bool all_finite(Homography const& m)
{
    return std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); });
}

// Written as "not at least" so that NaN counts as too small.
bool below(double magnitude, double limit)
{
    return !(std::abs(magnitude) >= limit);
}

} // namespace

std::optional<Homography> homography_from_rect_to_quad(
    double x0, double y0, double x1, double y1, Quadrilateral const& quad)
{
    // Only the magnitude counts, so x1 < x0 is accepted and the negative kx carries the reversal
    // into the map.
    if (below(x1 - x0, 1e-12) || below(y1 - y0, 1e-12)) {
        return std::nullopt;
    }
    double const X0 = quad[0], Y0 = quad[1], X1 = quad[2], Y1 = quad[3];
    double const X2 = quad[4], Y2 = quad[5], X3 = quad[6], Y3 = quad[7];

    double const sx = X0 - X1 + X2 - X3;
    double const sy = Y0 - Y1 + Y2 - Y3;
    double g = 0.0;
    double h = 0.0;
    // Both sums are zero for a parallelogram; g and h then stay 0, the map is affine and nothing
    // is divided by den.
    if (!(std::abs(sx) <= 1e-12 && std::abs(sy) <= 1e-12)) {
        double const dx1 = X1 - X2;
        double const dx2 = X3 - X2;
        double const dy1 = Y1 - Y2;
        double const dy2 = Y3 - Y2;
        double const den = dx1 * dy2 - dy1 * dx2;
        if (below(den, 1e-12)) {
            return std::nullopt;
        }
        g = (sx * dy2 - sy * dx2) / den;
        h = (dx1 * sy - sx * dy1) / den;
    }

    double const a = X1 - X0 + g * X1;
    double const b = X3 - X0 + h * X3;
    double const d = Y1 - Y0 + g * Y1;
    double const e = Y3 - Y0 + h * Y3;
    double const kx = 1.0 / (x1 - x0);
    double const ky = 1.0 / (y1 - y0);

    Homography m{};
    m[0] = a * kx;
    m[1] = b * ky;
    // Undoes the rectangle's offset: for x 10..20 onto an upright box 0..100, m[0] is 10 and m[2]
    // is -100, so x = 10 gives 0 and x = 20 gives 100.
    m[2] = X0 - m[0] * x0 - m[1] * y0;
    m[3] = d * kx;
    m[4] = e * ky;
    m[5] = Y0 - m[3] * x0 - m[4] * y0;
    m[6] = g * kx;
    m[7] = h * ky;
    m[8] = 1.0 - m[6] * x0 - m[7] * y0;
    if (!all_finite(m)) {
        return std::nullopt;
    }
    return m;
}

std::pair<double, double> apply_homography(Homography const& m, double x, double y)
{
    double w = m[8] + (m[6] * x + m[7] * y);
    if (std::abs(w) < 1e-12) {
        w = 1e-12;
    }
    return {(m[2] + (m[0] * x + m[1] * y)) / w, (m[5] + (m[3] * x + m[4] * y)) / w};
}

std::optional<Homography> invert_homography(Homography const& m)
{
    double const det = m[0] * (m[4] * m[8] - m[5] * m[7]) + m[1] * (m[5] * m[6] - m[3] * m[8])
        + m[2] * (m[3] * m[7] - m[4] * m[6]);
    // NaN already fails the first test; the second catches infinity, which passes it.
    if (below(det, 1e-12) || !std::isfinite(det)) {
        return std::nullopt;
    }
    double const k = 1.0 / det;
    Homography inverse{
        (m[4] * m[8] - m[5] * m[7]) * k,
        (m[2] * m[7] - m[1] * m[8]) * k,
        (m[1] * m[5] - m[2] * m[4]) * k,
        (m[5] * m[6] - m[3] * m[8]) * k,
        (m[0] * m[8] - m[2] * m[6]) * k,
        (m[2] * m[3] - m[0] * m[5]) * k,
        (m[3] * m[7] - m[4] * m[6]) * k,
        (m[1] * m[6] - m[0] * m[7]) * k,
        (m[0] * m[4] - m[1] * m[3]) * k,
    };
    if (!all_finite(inverse)) {
        return std::nullopt;
    }
    return inverse;
}

} // namespace velmor

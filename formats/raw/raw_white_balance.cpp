/*
 * Converts between a temperature and tint and the per-channel multipliers that make that light
 * neutral for a camera. Both directions meet in CIE 1960 uv: the temperature picks a point on the
 * locus, and the tint moves it along the locus normal. The forward path turns that point into XYZ
 * with Y = 1 and then through the camera matrix. The inverse solves the matrix for XYZ, searches
 * for the nearest locus point and measures the remaining offset. Both directions must share the
 * same matrix fallback, normal and tint scale, or a round trip would drift.
 */
#include "formats/raw/raw_white_balance.h"

#include <algorithm>
#include <cmath>

namespace velmor::raw {

namespace {

constexpr double min_kelvin = 1667.0;
constexpr double max_kelvin = 25000.0;
constexpr double tint_scale = -1.0 / 3000.0;

struct Uv {
    double u = 0;
    double v = 0;
};

// Maps CIE 1931 xy to 1960 uv; multipliers_for_white_balance holds the algebraic inverse, so the
// two must change together.
Uv uv_of(std::pair<double, double> xy)
{
    double const d = -2.0 * xy.first + 12.0 * xy.second + 3.0;
    return {4.0 * xy.first / d, 6.0 * xy.second / d};
}

Uv locus_uv(double kelvin)
{
    return uv_of(chromaticity_for_temperature(kelvin));
}

// Unit normal from a central difference, taken 0.1 % of the temperature to each side but at least
// 1 K: 5000 K samples 4995 and 5005. At the ends of the range the clamp makes it one-sided.
Uv locus_normal(double kelvin)
{
    double const delta = std::max(kelvin * 0.001, 1.0);
    Uv const plus = locus_uv(std::clamp(kelvin + delta, min_kelvin, max_kelvin));
    Uv const minus = locus_uv(std::clamp(kelvin - delta, min_kelvin, max_kelvin));
    double const du = plus.u - minus.u;
    double const dv = plus.v - minus.v;
    double const length = std::sqrt(du * du + dv * dv);
    if (length <= 1e-12) {
        return {0.0, 1.0};
    }
    return {-dv / length, du / length};
}

double row_magnitude(std::array<double, 3> const& row)
{
    return std::abs(row[0]) + std::abs(row[1]) + std::abs(row[2]);
}

// Checks the three colour rows only, because the fourth may be empty on its own and is then
// handled by the caller. The fallback's zero fourth row takes that same route.
CameraMatrix usable_matrix(CameraMatrix const& cam_xyz)
{
    for (int r = 0; r < 3; ++r) {
        if (row_magnitude(cam_xyz[r]) <= 1e-9) {
            return CameraMatrix{{{3.2404542, -1.5371385, -0.4985314},
                                 {-0.9692660, 1.8760108, 0.0415560},
                                 {0.0556434, -0.2040259, 1.0572252},
                                 {0.0, 0.0, 0.0}}};
        }
    }
    return cam_xyz;
}

double dot(std::array<double, 3> const& row, std::array<double, 3> const& xyz)
{
    return row[0] * xyz[0] + row[1] * xyz[1] + row[2] * xyz[2];
}

double squared_distance(Uv a, Uv b)
{
    return (a.u - b.u) * (a.u - b.u) + (a.v - b.v) * (a.v - b.v);
}

double determinant(std::array<std::array<double, 3>, 3> const& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

} // namespace

std::pair<double, double> chromaticity_for_temperature(double kelvin)
{
    double const t = std::clamp(kelvin, min_kelvin, max_kelvin);
    double const a = 1000.0 / t;
    double x = 0;
    double y = 0;
    if (t < 4000.0) {
        x = -0.2661239 * a * a * a - 0.2343589 * a * a + 0.8776956 * a + 0.179910;
        if (t < 2222.0) {
            y = -1.1063814 * x * x * x - 1.34811020 * x * x + 2.18555832 * x - 0.20219683;
        } else {
            y = -0.9549476 * x * x * x - 1.37418593 * x * x + 2.09137015 * x - 0.16748867;
        }
    } else {
        if (t <= 7000.0) {
            x = -4.6070 * a * a * a + 2.9678 * a * a + 0.09911 * a + 0.244063;
        } else {
            x = -2.0064 * a * a * a + 1.9018 * a * a + 0.24748 * a + 0.237040;
        }
        y = -3.000 * x * x + 2.870 * x - 0.275;
    }
    return {x, y};
}

std::array<double, 4> multipliers_for_white_balance(const WhiteBalance& white_balance, const CameraMatrix& cam_xyz)
{
    CameraMatrix const m = usable_matrix(cam_xyz);
    double const t = std::clamp(white_balance.temperature, min_kelvin, max_kelvin);
    Uv uv = locus_uv(t);
    Uv const n = locus_normal(t);
    uv.u += white_balance.tint * tint_scale * n.u;
    uv.v += white_balance.tint * tint_scale * n.v;
    double const e = 2.0 * uv.u - 8.0 * uv.v + 4.0;
    double const x = 3.0 * uv.u / e;
    double const y = 2.0 * uv.v / e;
    std::array<double, 3> xyz{0.0, 0.0, 0.0};
    if (y > 1e-9) {
        xyz = {x / y, 1.0, (1.0 - x - y) / y};
    }
    // Camera response to the white point. Each multiplier is green divided by the channel, so r =
    // 0.5 with g = 1.0 gives red 2.0; the 1e-6 floors keep the divisions finite and positive.
    double const r = dot(m[0], xyz);
    double const g = dot(m[1], xyz);
    double const b = dot(m[2], xyz);
    double const g2 = row_magnitude(m[3]) <= 1e-9 ? g : dot(m[3], xyz);
    double const gp = std::max(g, 1e-6);
    return {gp / std::max(r, 1e-6), 1.0, gp / std::max(b, 1e-6), gp / std::max(g2, 1e-6)};
}

std::optional<WhiteBalance> white_balance_for_multipliers(const std::array<double, 4>& multipliers,
                                                          const CameraMatrix& cam_xyz)
{
    // The negated comparisons also turn away NaN. The fourth multiplier is never read, since three
    // equations settle XYZ.
    if (!(multipliers[0] > 0) || !(multipliers[1] > 0) || !(multipliers[2] > 0)) {
        return std::nullopt;
    }
    CameraMatrix const m = usable_matrix(cam_xyz);
    std::array<std::array<double, 3>, 3> const a{m[0], m[1], m[2]};
    // A neutral patch has camera values reciprocal to the multipliers. A common scale in them
    // cancels when XYZ is divided by its sum.
    std::array<double, 3> const rhs{1.0 / multipliers[0], 1.0 / multipliers[1], 1.0 / multipliers[2]};
    double const det = determinant(a);
    if (!(std::abs(det) > 1e-12)) {
        return std::nullopt;
    }
    std::array<double, 3> xyz{};
    // Cramer's rule: each XYZ component is the determinant with its column replaced by the
    // right-hand side, over the full one.
    for (int column = 0; column < 3; ++column) {
        auto replaced = a;
        for (int r = 0; r < 3; ++r) {
            replaced[r][column] = rhs[r];
        }
        xyz[column] = determinant(replaced) / det;
    }
    double const sum = xyz[0] + xyz[1] + xyz[2];
    if (!(xyz[1] > 1e-9) || !(sum > 1e-9)) {
        return std::nullopt;
    }
    Uv const target = uv_of({xyz[0] / sum, xyz[1] / sum});
    auto const distance = [&](double kelvin) {
        return squared_distance(locus_uv(std::clamp(kelvin, min_kelvin, max_kelvin)), target);
    };

    double best_kelvin = min_kelvin;
    double best = distance(min_kelvin);
    // A coarse scan in 64 equal ratios brackets the nearest point, so the fine search starts
    // beside the best sample and not at a poorer local minimum.
    double const log_step = std::log(max_kelvin / min_kelvin) / 64.0;
    for (int k = 1; k <= 64; ++k) {
        double const kelvin = std::exp(std::log(min_kelvin) + k * log_step);
        double const d = distance(kelvin);
        if (d < best) {
            best = d;
            best_kelvin = kelvin;
        }
    }
    // The ratio of one scan step, about exp(0.0423), so the bracket reaches one sample to each
    // side. It depends on the kelvin limits and the 64 steps and must change with them.
    constexpr double q = 1.043217992762217;
    double lo = std::max(best_kelvin / q, min_kelvin);
    double hi = std::min(best_kelvin * q, max_kelvin);
    // Each round keeps two thirds of the bracket, so 60 rounds leave about 3e-11 of its width.
    for (int i = 0; i < 60; ++i) {
        double const third = (hi - lo) / 3.0;
        double const m1 = lo + third;
        double const m2 = hi - third;
        if (distance(m1) < distance(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    double const kelvin = (lo + hi) / 2.0;
    Uv const point = locus_uv(kelvin);
    Uv const n = locus_normal(kelvin);
    // Projects the offset onto the normal and undoes tint_scale, mirroring the forward shift. The
    // result is not limited to a range.
    double const tint = ((target.u - point.u) * n.u + (target.v - point.v) * n.v) / tint_scale;
    return WhiteBalance{kelvin, tint};
}

} // namespace velmor::raw

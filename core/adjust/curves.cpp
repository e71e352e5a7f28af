/*
 * Turns lists of control points into byte lookup tables. Editing paths (direct set, legacy
 * outputs, eyedropper samples) and the table builder pass their points through the same
 * normalizing step, so the spline code can rely on two to 19 points with strictly rising inputs. A
 * table for one curve comes from a spline evaluated at the 256 levels; the three-channel table
 * then chains each channel's curve into the composite one. Nothing is kept between calls.
 */
#include "core/adjust/curves.h"

#include <algorithm>
#include <cmath>

namespace velmor {
namespace {

std::uint8_t round_curve_value(double y)
{
    // std::round rounds halves away from zero.
    double const rounded = std::round(y);
    // Written as a negated comparison so that a NaN also lands on 0 and never reaches the cast.
    if (!(rounded > 0.0)) {
        return 0;
    }
    return rounded >= 255.0 ? 255 : std::uint8_t(rounded);
}

} // namespace

CurvePoints normalized_curve_control_points(CurvePoints points)
{
    for (auto& point : points) {
        point.input = std::clamp(point.input, 0, 255);
        point.output = std::clamp(point.output, 0, 255);
    }
    // Stability matters: points with equal inputs stay in list order, which lets the loop below
    // keep the last one given. (10, 5) followed by (10, 9) leaves only (10, 9).
    std::stable_sort(points.begin(), points.end(),
        [](CurveControlPoint const& a, CurveControlPoint const& b) { return a.input < b.input; });

    CurvePoints kept;
    kept.reserve(points.size());
    for (auto const& point : points) {
        if (!kept.empty() && kept.back().input == point.input) {
            kept.back() = point;
        } else {
            kept.push_back(point);
        }
    }

    if (kept.empty()) {
        return CurvePoints{{0, 0}, {255, 255}};
    }
    // A spline needs two points, so a lone one gets an identity end point on whichever side has
    // room: (100, 40) gains (255, 255), while a point at input 255 gains (0, 0).
    if (kept.size() == 1) {
        if (kept.front().input <= 254) {
            kept.push_back({255, 255});
        } else {
            kept.insert(kept.begin(), CurveControlPoint{0, 0});
        }
        return kept;
    }
    if (kept.size() > max_curve_control_points) {
        std::size_t const n = kept.size();
        CurvePoints thinned;
        thinned.reserve(max_curve_control_points);
        thinned.push_back(kept.front());
        // Seventeen inner points at evenly spaced indices, rounded to nearest. With 20 points, j =
        // 8 picks index 8 and j = 9 picks index 10, so only index 9 drops out. As n - 1 exceeds 18
        // here, no index repeats and the inputs keep rising.
        for (std::size_t j = 1; j <= 17; ++j) {
            thinned.push_back(kept[(j * (n - 1) + 9) / 18]);
        }
        thinned.push_back(kept.back());
        return thinned;
    }
    return kept;
}

// The reference points into `adjustment`, so it lasts no longer than that object or its list.
CurvePoints const& curve_points_for_channel(CurvesAdjustment const& adjustment, CurvesChannel channel)
{
    switch (channel) {
    case CurvesChannel::red:
        return adjustment.red;
    case CurvesChannel::green:
        return adjustment.green;
    case CurvesChannel::blue:
        return adjustment.blue;
    default:
        return adjustment.rgb;
    }
}

void set_curve_points_for_channel(CurvesAdjustment& adjustment, CurvesChannel channel, CurvePoints points)
{
    CurvePoints* target = nullptr;
    switch (channel) {
    case CurvesChannel::rgb:
        target = &adjustment.rgb;
        break;
    case CurvesChannel::red:
        target = &adjustment.red;
        break;
    case CurvesChannel::green:
        target = &adjustment.green;
        break;
    case CurvesChannel::blue:
        target = &adjustment.blue;
        break;
    }
    if (target) {
        *target = normalized_curve_control_points(std::move(points));
    }
}

CurvesAdjustment curves_adjustment_from_legacy_outputs(int shadow, int midtone, int highlight)
{
    CurvesAdjustment adjustment;
    adjustment.rgb = normalized_curve_control_points({
        {0, std::clamp(shadow, 0, 255)},
        {128, std::clamp(midtone, 0, 255)},
        {255, std::clamp(highlight, 0, 255)},
    });
    return adjustment;
}

CurvesAdjustment curves_adjustment_from_eyedropper_samples(CurvesEyedropperSamples const& samples)
{
    auto channel_of = [](RgbColor color, int c) -> int {
        return c == 0 ? color.r : c == 1 ? color.g : color.b;
    };

    CurvesAdjustment adjustment;
    CurvePoints* const targets[3] = {&adjustment.red, &adjustment.green, &adjustment.blue};
    for (int c = 0; c < 3; ++c) {
        int b = samples.black_point ? channel_of(*samples.black_point, c) : 0;
        // Leaves at least one level above black for the white point.
        b = std::min(b, 254);
        int w = 255;
        if (samples.white_point) {
            int const s = std::max(channel_of(*samples.white_point, c), 1);
            if (b < s) {
                w = s;
            } else if (samples.black_point) {
                // White sampled at or below black: black wins and white moves just above it. Black
                // 200 with white 150 gives (200, 0), (201, 255).
                w = b + 1;
            } else {
                w = s;
                b = s - 1;
            }
        }
        CurvePoints points{{b, 0}, {w, 255}};
        // Gray needs a level strictly between the ends, which also keeps the clamp's bounds in
        // order. With black 20 and white 220, a gray sample of 10 becomes 21.
        if (samples.gray_point && w - b > 1) {
            int const g = std::clamp(channel_of(*samples.gray_point, c), b + 1, w - 1);
            points.insert(points.begin() + 1, CurveControlPoint{g, 128});
        }
        *targets[c] = normalized_curve_control_points(std::move(points));
    }
    return adjustment;
}

CurveLut build_curve_lut(CurvePoints const& raw_points)
{
    CurvePoints const points = normalized_curve_control_points(raw_points);
    std::size_t const n = points.size();
    std::array<double, max_curve_control_points> x{};
    std::array<double, max_curve_control_points> y{};
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = double(points[i].input);
        y[i] = double(points[i].output);
    }

    // Second derivatives of the natural spline (zero at both ends).
    std::array<double, max_curve_control_points> y2{};
    std::array<double, max_curve_control_points> u{};
    // Forward elimination of the tridiagonal system; until the back substitution, `y2` and `u`
    // hold its coefficients. Distinct inputs keep the divisors nonzero. With two points the loop
    // is skipped and the curve is a straight line.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        double const sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        double const p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        u[i] = (6.0 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]))
                       / (x[i + 1] - x[i - 1])
                   - sig * u[i - 1])
            / p;
    }
    y2[n - 1] = 0.0;
    // Runs from n - 2 down to 0; the test precedes the decrement, so the unsigned index is safe to
    // use in the body.
    for (std::size_t k = n - 1; k-- > 0;) {
        y2[k] = y2[k] * y2[k + 1] + u[k];
    }

    CurveLut lut{};
    // Carried across levels: they rise, so the segment only moves forward. It stays within the
    // points because levels at or past the last input are handled earlier.
    std::size_t hi = 1;
    for (int level = 0; level < 256; ++level) {
        double const v = double(level);
        if (v <= x[0]) {
            lut[level] = std::uint8_t(points.front().output);
            continue;
        }
        if (v >= x[n - 1]) {
            lut[level] = std::uint8_t(points.back().output);
            continue;
        }
        while (x[hi] < v) {
            ++hi;
        }
        std::size_t const lo = hi - 1;
        if (v == x[lo]) {
            lut[level] = std::uint8_t(points[lo].output);
            continue;
        }
        if (v == x[hi]) {
            lut[level] = std::uint8_t(points[hi].output);
            continue;
        }
        double const h = x[hi] - x[lo];
        double const a = (x[hi] - v) / h;
        double const b = (v - x[lo]) / h;
        // Linear blend plus a curvature term. For (0, 0), (128, 192), (255, 255), level 64 blends
        // to 96 and the curvature adds about 12.09, giving 108. The spline can overshoot 0..255
        // between points, hence the clamping in the rounding.
        double const value = a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6.0;
        lut[level] = round_curve_value(value);
    }
    return lut;
}

CurvesLut build_curves_lut(CurvesAdjustment const& adjustment)
{
    CurveLut const composite = build_curve_lut(adjustment.rgb);
    CurvePoints const* const channels[3] = {&adjustment.red, &adjustment.green, &adjustment.blue};
    CurvesLut lut{};
    for (std::size_t c = 0; c < 3; ++c) {
        CurveLut const own = build_curve_lut(*channels[c]);
        for (std::size_t i = 0; i < 256; ++i) {
            // If red maps 100 to 150 and the composite maps 150 to 170, entry 100 is 170. Swapping
            // the order would change the result.
            lut[c * 256 + i] = composite[own[i]];
        }
    }
    return lut;
}

} // namespace velmor

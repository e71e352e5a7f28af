/*
 * Builds normalised Gaussian weights or recursive coefficients for a blur radius, and runs the
 * result over one line of doubles. Radii up to 8 blend two neighbouring rows of a measured table;
 * larger ones get a gain and three feedbacks, except that the high-pass variant has its own table
 * from 8 to 12. Both forms keep a constant line constant, because the weights, or the gain plus
 * feedbacks, add up to 1. The convolve flag set while building decides which branch the line pass
 * takes.
 */
#include "filters/photoshop/gaussian_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace velmor::photoshop_detail {
namespace {

struct Anchor {
    double radius;
    std::vector<double> weights; // whole, odd length, symmetric
};

// Measured kernels, interpolated between for radii up to 8.
std::vector<Anchor> const& gaussian_anchors()
{
    // Rows must stay in ascending radius, since bracket stops at the first one that reaches r.
    // Their totals differ slightly (254 at radius 4, 257 at radius 8), so blended weights still
    // need dividing by their sum.
    static std::vector<Anchor> const anchors = [] {
        std::vector<Anchor> table = {
            {0.1, {255}},
            {0.2, {9, 237, 9}},
            {0.25, {24, 207, 24}},
            {0.3, {36, 183, 36}},
            {0.35, {44, 167, 44}},
            {0.4, {49, 157, 49}},
            {0.45, {52, 151, 52}},
            {0.49, {54, 147, 54}},
            {0.5, {55, 145, 55}},
            {0.51, {1, 55, 143, 55, 1}},
            {0.6, {3, 58, 133, 58, 3}},
            {0.7, {7, 60, 122, 60, 7}},
            {0.8, {11, 60, 114, 60, 11}},
            {0.9, {1, 14, 60, 106, 60, 14, 1}},
            {1.0, {2, 18, 60, 96, 60, 18, 2}},
            {1.1, {3, 21, 59, 90, 59, 21, 3}},
            {1.5, {2, 10, 28, 52, 72, 52, 28, 10, 2}},
            {2.0, {2, 7, 17, 30, 43, 58, 43, 30, 17, 7, 2}},
            {2.5, {1, 5, 11, 20, 31, 39, 42, 39, 31, 20, 11, 5, 1}},
            {3.0, {1, 2, 5, 9, 14, 21, 27, 32, 34, 32, 27, 21, 14, 9, 5, 2, 1}},
            {4.0, {1, 2, 4, 6, 9, 12, 16, 19, 22, 24, 24, 24, 22, 19, 16, 12, 9, 6, 4, 2, 1}},
            {4.5, {0.08, 0.16, 0.4, 1, 2, 3, 5, 7, 9, 12, 16, 19, 21, 22, 22.3, 22, 21, 19, 16, 12, 9, 7, 5, 3,
                      2, 1, 0.4, 0.16, 0.08}},
        };
        std::vector<double> half8 = {1, 1, 1, 2, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12, 12, 13, 13};
        std::vector<double> whole8 = half8;
        // Mirrors the half without repeating its centre: rbegin() + 1 skips the last 13, so 20
        // entries become 39 with the centre at index 19.
        whole8.insert(whole8.end(), half8.rbegin() + 1, half8.rend());
        table.push_back({8.0, whole8});
        return table;
    }();
    return anchors;
}

struct HalfAnchor {
    double radius;
    std::vector<double> half; // first weight up to and including the centre
};

std::vector<HalfAnchor> const& high_pass_anchors()
{
    static std::vector<HalfAnchor> const anchors = {
        {8.0, {1, 1, 1, 2, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12, 12, 13, 13}},
        {10.0, {1, 1, 1, 1, 2, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10, 10}},
        {11.0, {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 9}},
        {12.0, {1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8}},
    };
    return anchors;
}

// hi: the first anchor whose radius reaches r (the last when none does); lo:
// the one before it (hi itself for the first). t interpolates from lo to hi.
template <typename Table>
void bracket(Table const& table, double r, std::size_t& lo, std::size_t& hi, double& t)
{
    // For r = 0.75 in the first table, hi is 0.8, lo is 0.7 and t is 0.5. An r equal to a later
    // anchor gives t = 1, that anchor alone. At or below the first radius, lo equals hi, the span
    // is 0 and t stays 0.
    hi = table.size() - 1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].radius >= r) {
            hi = i;
            break;
        }
    }
    lo = hi == 0 ? 0 : hi - 1;
    double const span = table[hi].radius - table[lo].radius;
    t = span > 0.0 ? (r - table[lo].radius) / span : 0.0;
}

// Weight at signed offset i from the centre, 0 beyond the row's ends, so rows of different lengths
// can be blended. In {9, 237, 9}, i = -1 gives 9 and i = 2 gives 0.
double whole_anchor_at(std::vector<double> const& weights, int i)
{
    int const half = int(weights.size() / 2);
    return std::abs(i) > half ? 0.0 : weights[std::size_t(half + i)];
}

double half_anchor_at(std::vector<double> const& half, int i)
{
    int const centre = int(half.size()) - 1;
    return std::abs(i) > centre ? 0.0 : half[std::size_t(centre - std::abs(i))];
}

// Total of the mirrored row, with the centre counted once: the radius 8 half gives 2 * 122 + 13 =
// 257.
double half_anchor_sum(std::vector<double> const& half)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < half.size(); ++i) {
        sum += half[i];
    }
    return 2.0 * sum + half.back();
}

void throw_invalid_radius()
{
    throw std::invalid_argument("Invalid Gaussian Smart Filter radius");
}

} // namespace

PhotoshopGaussianKernel photoshop_gaussian_kernel(int extent, double radius)
{
    PhotoshopGaussianKernel kernel;
    if (radius <= 8.0) {
        auto const& table = gaussian_anchors();
        std::size_t lo = 0;
        std::size_t hi = 0;
        double t = 0.0;
        bracket(table, radius, lo, hi, t);
        // The caller's extent fixes the length at 2a + 1 taps. Offsets past both anchors become
        // zero taps, and a smaller extent cuts the tails off, which the division by the sum makes
        // up for.
        int const a = std::max(extent, 0);
        kernel.weights.resize(std::size_t(2 * a + 1));
        double sum = 0.0;
        for (int i = -a; i <= a; ++i) {
            // Halfway between 0.7 and 0.8 this gives 9, 60, 118, 60, 9, which sum to 256 before
            // the division.
            double const w = whole_anchor_at(table[lo].weights, i) * (1.0 - t) + t * whole_anchor_at(table[hi].weights, i);
            kernel.weights[std::size_t(i + a)] = w;
            sum += w;
        }
        if (!(sum > 0.0) || !std::isfinite(sum)) {
            throw_invalid_radius();
        }
        for (double& w : kernel.weights) {
            w /= sum;
        }
        return kernel;
    }

    // A NaN radius also lands here, as it fails the <= 8 test, and the finite checks below then
    // throw. The extent plays no part in this form.
    kernel.convolve = false;
    double const q = 0.98711 * radius - 0.9633;
    double const q2 = q * q;
    double const q3 = q2 * q;
    double const b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
    double const b1 = (2.44413 * q + 2.85619 * q2 + 1.26661 * q3) / b0;
    double const b2 = -(1.4281 * q2 + 1.26661 * q3) / b0;
    double const b3 = 0.422205 * q3 / b0;
    // Defined as the remainder so that gain and feedbacks add up to 1, which leaves flat areas at
    // their level in each pass.
    double const gain = 1.0 - b1 - b2 - b3;
    if (!std::isfinite(b1) || !std::isfinite(b2) || !std::isfinite(b3) || !std::isfinite(gain) || !(gain > 0.0)) {
        throw_invalid_radius();
    }
    kernel.gain = gain;
    kernel.feedback = {b1, b2, b3};
    return kernel;
}

PhotoshopGaussianKernel high_pass_kernel(double radius)
{
    // Radii under 8 take three radii of extent a side, so 2.5 gives 8 and 17 taps. Above 12 the
    // recursive form results.
    if (!(radius >= 8.0 && radius <= 12.0)) {
        return photoshop_gaussian_kernel(int(std::ceil(3.0 * radius)), radius);
    }
    auto const& table = high_pass_anchors();
    std::size_t lo = 0;
    std::size_t hi = 0;
    double t = 0.0;
    bracket(table, radius, lo, hi, t);
    auto const& lo_half = table[lo].half;
    auto const& hi_half = table[hi].half;
    double const lo_sum = half_anchor_sum(lo_half);
    double const hi_sum = half_anchor_sum(hi_half);
    int const half = int(std::max(lo_half.size(), hi_half.size())) - 1;
    PhotoshopGaussianKernel kernel;
    kernel.weights.resize(std::size_t(2 * half + 1));
    for (int i = -half; i <= half; ++i) {
        // Each row is divided by its own total before blending, so the weights already sum to 1
        // and need no final division. Radius 9 mixes the 8 and 10 rows equally over 47 taps, the
        // shorter row adding 0 at the outer offsets.
        kernel.weights[std::size_t(i + half)] =
            t * half_anchor_at(hi_half, i) / hi_sum + (1.0 - t) * half_anchor_at(lo_half, i) / lo_sum;
    }
    return kernel;
}

// When convolving, y must not overlap x, because later samples still read inputs around earlier
// positions. The recursive branch reads all of x into scratch before it writes y.
void apply_kernel_to_line(PhotoshopGaussianKernel const& kernel, double const* x, double* y, int n,
    std::vector<double>& scratch)
{
    if (n <= 0) {
        return;
    }
    if (kernel.convolve) {
        int const taps = int(kernel.weights.size());
        int const h = taps / 2;
        double const* w = kernel.weights.data();
        // Interior samples need no clamping; only the first and last h do.
        auto clamped = [&](int n_index) {
            double sum = 0.0;
            for (int k = 0; k < taps; ++k) {
                sum += w[k] * x[std::clamp(n_index - h + k, 0, n - 1)];
            }
            return sum;
        };
        int const interior_begin = std::min(h, n);
        // The max keeps the ranges from overlapping on short lines: with n = 3 and h = 2, samples
        // 0 and 1 go through the first loop, none through the middle and sample 2 through the
        // last.
        int const interior_end = std::max(interior_begin, n - h);
        for (int i = 0; i < interior_begin; ++i) {
            y[i] = clamped(i);
        }
        for (int i = interior_begin; i < interior_end; ++i) {
            double const* src = x + (i - h);
            double sum = 0.0;
            // Taps are added in ascending order from 0.0, as exact_line_sum does in the direct
            // blur; another order could round differently and change a quantised byte.
            for (int k = 0; k < taps; ++k) {
                sum += w[k] * src[k];
            }
            y[i] = sum;
        }
        for (int i = interior_end; i < n; ++i) {
            y[i] = clamped(i);
        }
        return;
    }

    double const B = kernel.gain;
    double const b1 = kernel.feedback[0];
    double const b2 = kernel.feedback[1];
    double const b3 = kernel.feedback[2];
    scratch.resize(std::size_t(n));
    double* w = scratch.data();
    // Starting the history at the first sample acts as if the line had held that value forever, so
    // the edge does not darken towards 0.
    double w1 = x[0];
    double w2 = x[0];
    double w3 = x[0];
    for (int i = 0; i < n; ++i) {
        double const v = B * x[i] + b1 * w1 + b2 * w2 + b3 * w3;
        w[i] = v;
        w3 = w2;
        w2 = w1;
        w1 = v;
    }
    // The backward pass filters the forward result, not x, which cancels the one-sided lag and
    // makes the response symmetric. Its history starts from the last forward value.
    double y1 = w[n - 1];
    double y2 = y1;
    double y3 = y1;
    for (int i = n - 1; i >= 0; --i) {
        double const v = B * w[i] + b1 * y1 + b2 * y2 + b3 * y3;
        y[i] = v;
        y3 = y2;
        y2 = y1;
        y1 = v;
    }
}

} // namespace velmor::photoshop_detail

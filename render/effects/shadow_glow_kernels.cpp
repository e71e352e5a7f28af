/*
 * Spreads, blurs and inverts coverage planes for the shadow and glow effects. Planes are row-major
 * floats of width * height values, nominally 0..1, and most kernels change them in place. Two
 * building blocks carry the work: a distance transform that also brings along the peak of the
 * nearest component, and box blurs on exact integer sums. The effect-level kernels split an
 * effect's size between the two, spreading first and blurring by what remains. Callers that pass
 * only a part of a shape also pass its peaks, since those cannot be found from the part alone.
 */
#include "render/effects/shadow_glow_kernels.h"

#include "core/pixels/blend_mode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace velmor::render_detail {

namespace {

// Cost of a diagonal step, the square root of 2; a straight step costs 1.
constexpr float diagonal_step = 1.4142135f;
// Marks a pixel no shape has reached yet. It exceeds any path across a plane, so the first real
// candidate replaces it.
constexpr float far_distance = 1e20f;
// Equally long paths summed in a different order can differ in the last bits; within this margin
// they count as equal and the peak decides.
constexpr float tie_tolerance = 0.001f;

// Box sums run on fixed-point values so that they are exact: a float running
// sum would carry rounding from wherever the plane starts, and a band of a
// document would then differ from the whole in the last bit.
constexpr double fixed_scale = 1099511627776.0; // 2^40

// Maps 0.5 to 2^39, for instance. A 64-bit sum of such values has room for about 2^23 full samples
// in one window.
std::int64_t to_fixed(float value)
{
    double const scaled = double(value) * fixed_scale;
    // A float scaled by 2^40 keeps its 24 significant bits, so below 2^52
    // adding a half is exact and truncation rounds half away from zero as
    // llround does, without the library call in the blur's inner loop.
    if (std::fabs(scaled) < 4503599627370496.0) {
        return std::int64_t(scaled + (scaled >= 0.0 ? 0.5 : -0.5));
    }
    return std::llround(scaled);
}

// Averages each sample with its neighbours up to `radius` away. The window is cut at the ends of
// the line and divided by the samples it really holds, so a constant line stays constant: with
// radius 1 the values 1, 0, 0 become 1/2, 1/3, 0. The source is read completely into `fixed`
// before the first write.
void box_blur_line(float const* source, std::ptrdiff_t source_step, float* target, std::ptrdiff_t target_step,
    int length, int radius, std::vector<std::int64_t>& fixed)
{
    fixed.resize(std::size_t(length));
    for (int i = 0; i < length; ++i) {
        fixed[std::size_t(i)] = to_fixed(source[std::ptrdiff_t(i) * source_step]);
    }
    std::int64_t sum = 0;
    // The sum starts as the window of sample 0, which is samples 0 to radius, or the whole line if
    // that is shorter.
    int const first_end = std::min(radius, length - 1);
    for (int i = 0; i <= first_end; ++i) {
        sum += fixed[std::size_t(i)];
    }
    for (int i = 0; i < length; ++i) {
        int const low = std::max(i - radius, 0);
        int const high = std::min(i + radius, length - 1);
        int const count = std::max(high - low + 1, 1);
        target[std::ptrdiff_t(i) * target_step] = float(double(sum) / fixed_scale / double(count));
        // Moves the window on to i + 1 after the output is written: one sample enters on the
        // right, one leaves on the left. Because the integers are exact, a sample leaves no
        // residue behind.
        int const entering = i + radius + 1;
        if (entering < length) {
            sum += fixed[std::size_t(entering)];
        }
        int const leaving = i - radius;
        if (leaving >= 0) {
            sum -= fixed[std::size_t(leaving)];
        }
    }
}

// box_blur_line down every column at once, a row at a time: each column
// keeps its own running sum, so the pass reads and writes whole rows instead
// of striding down the plane a column at a time. The sums are the same
// integers in the same order, so the result is the same to the bit.
void box_blur_columns(float const* source, float* target, int width, int height, int radius,
    std::vector<std::int64_t>& sums)
{
    // `source` and `target` must be different planes. Rows leave the sums after their output has
    // been written, so in place the pass would subtract blurred values instead of those it added.
    std::size_t const row = std::size_t(width);
    sums.assign(row, 0);
    auto add_row = [&](int y, int sign) {
        float const* values = source + std::size_t(y) * row;
        for (std::size_t x = 0; x < row; ++x) {
            // Converting again when a row leaves gives the same integer as when it entered, so no
            // fixed-point copy of the plane has to be kept.
            sums[x] += sign * to_fixed(values[x]);
        }
    };
    int const first_end = std::min(radius, height - 1);
    for (int y = 0; y <= first_end; ++y) {
        add_row(y, 1);
    }
    for (int i = 0; i < height; ++i) {
        int const low = std::max(i - radius, 0);
        int const high = std::min(i + radius, height - 1);
        double const count = double(std::max(high - low + 1, 1));
        float* out = target + std::size_t(i) * row;
        for (std::size_t x = 0; x < row; ++x) {
            out[x] = float(double(sums[x]) / fixed_scale / count);
        }
        if (i + radius + 1 < height) {
            add_row(i + radius + 1, 1);
        }
        if (i - radius >= 0) {
            add_row(i - radius, -1);
        }
    }
}

// Offers a pixel the path through one neighbour. The shorter path wins, and on a tie the stronger
// peak: between components of peak 0.4 and 1 at equal distance the pixel carries 1. A covered
// pixel at distance 0 is never replaced, since each step costs at least 1.
void consider(float& distance, float& peak, float neighbour_distance, float neighbour_peak, float weight)
{
    // A neighbour without a peak has not been reached from any shape and has nothing to pass on.
    if (!(neighbour_peak > 0.0f)) {
        return;
    }
    float const candidate = neighbour_distance + weight;
    if (candidate < distance - tie_tolerance
        || (std::fabs(candidate - distance) <= tie_tolerance && neighbour_peak > peak)) {
        distance = candidate;
        peak = neighbour_peak;
    }
}

} // namespace

namespace {

// Rounds half away from zero, taking a value within rounding noise of a half
// as that half. The common light angles (30, 60, 120, 150 degrees) have a
// cosine or sine of exactly one half, and the saving program puts an odd
// distance's shadow on the far side of the half; neither float nor double
// trigonometry returns the half exactly, so plain rounding lands one pixel
// short.
int round_offset_half_away(double value)
{
    double const whole = std::trunc(value);
    double const fraction = std::fabs(value - whole);
    // The tolerance grows with the value, as the rounding error of the trigonometry does once it
    // is multiplied by the distance.
    double const tolerance = 1e-9 * std::max(1.0, std::fabs(value));
    if (std::fabs(fraction - 0.5) <= tolerance) {
        // Steps one whole pixel away from zero: 2.5 becomes 3 and -2.5 becomes -3, also when the
        // computed value fell just short of the half.
        return int(whole + (value < 0.0 ? -1.0 : 1.0));
    }
    return int(std::round(value));
}

} // namespace

int round_half_away(float value)
{
    return int(std::round(value));
}

// The shadow falls away from the light while rows count downwards, hence 180 - angle: light at 90
// degrees gives dx 0 and dy equal to the distance. Angle 120 with distance 5 turns into 60
// degrees, so dx is 2.5, rounded to 3, and dy is 4.33, rounded to 4.
ShadowOffset shadow_offset(float angle, float distance)
{
    // The angle is reduced in degrees first, so that a large or negative
    // angle loses no precision to the radian conversion.
    double const degrees = std::fmod(180.0 - double(angle), 360.0);
    double const t = degrees * 3.14159265358979323846 / 180.0;
    double const d = double(distance);
    return {round_offset_half_away(d * std::cos(t)), round_offset_half_away(d * std::sin(t))};
}

// Gives each covered pixel the highest alpha of its connected component, with diagonal neighbours
// counted as connected. The row 0.3, 0.8, 0, 0.5 becomes 0.8, 0.8, 0, 0.5. This lets the soft edge
// pixels of a shape spread at the strength of its interior.
std::vector<float> component_peak_alpha(std::vector<float> const& plane, int width, int height)
{
    std::size_t const count = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    // Each covered pixel is labelled with its component on the walk; the
    // peaks are written from the labels afterwards.
    std::vector<std::int32_t> labels(count, -1);
    std::vector<float> component_peaks;
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < count; ++start) {
        if (labels[start] >= 0 || !(plane[start] > 0.0f)) {
            continue;
        }
        // The label is the index the component's peak will get when it is pushed after the walk,
        // so the two have to stay in step.
        std::int32_t const label = std::int32_t(component_peaks.size());
        labels[start] = label;
        // An explicit stack instead of recursion, because a component can be as large as the
        // plane.
        stack.assign(1, start);
        float peak = 0.0f;
        while (!stack.empty()) {
            std::size_t const at = stack.back();
            stack.pop_back();
            peak = std::max(peak, clamp_unit(plane[at]));
            int const x = int(at % std::size_t(width));
            int const y = int(at / std::size_t(width));
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
                    std::size_t const next = std::size_t(ny) * std::size_t(width) + std::size_t(nx);
                    if (labels[next] < 0 && plane[next] > 0.0f) {
                        // Labelling on the way in, not when popped, puts each pixel on the stack
                        // at most once.
                        labels[next] = label;
                        stack.push_back(next);
                    }
                }
            }
        }
        component_peaks.push_back(peak);
    }
    std::vector<float> peaks(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        if (labels[i] >= 0) {
            peaks[i] = component_peaks[std::size_t(labels[i])];
        }
    }
    return peaks;
}

// For each pixel, the approximate distance to the nearest covered pixel and the peak that one
// carries, found in two sweeps. Paths consist of straight and diagonal steps: a pixel 2 across and
// 1 down from the shape gets 1 + 1.414 = 2.414, where the straight line would be 2.236.
void chamfer_distance_with_peak(std::vector<float> const& plane, int width, int height,
    std::vector<float>& distances, std::vector<float>& peaks_out, std::vector<float> const* peaks)
{
    std::size_t const count = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    distances.assign(count, far_distance);
    peaks_out.assign(count, 0.0f);
    if (count == 0) {
        return;
    }
    std::vector<float> own_peaks;
    // Peaks found here are right only if the plane holds the whole shape; a caller with a part
    // supplies them.
    if (peaks == nullptr) {
        own_peaks = component_peak_alpha(plane, width, height);
        peaks = &own_peaks;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Any coverage above 0 is a seed at distance 0, however faint; its strength shows only
        // through the peak of its component.
        if (plane[i] > 0.0f) {
            distances[i] = 0.0f;
            peaks_out[i] = clamp_unit((*peaks)[i]);
        }
    }
    auto at = [width](int x, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(x); };
    auto look = [&](std::size_t self, std::size_t other, float weight) {
        consider(distances[self], peaks_out[self], distances[other], peaks_out[other], weight);
    };
    // The first sweep runs from the top left and takes from the left and from the row above, which
    // are already settled for this direction. The first row and the edge columns have fewer
    // neighbours to look at.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::size_t const self = at(x, y);
            if (y == 0) {
                if (x > 0) {
                    look(self, at(x - 1, y), 1.0f);
                }
                continue;
            }
            if (x == 0) {
                look(self, at(x, y - 1), 1.0f);
                if (x + 1 < width) {
                    look(self, at(x + 1, y - 1), diagonal_step);
                }
                continue;
            }
            look(self, at(x - 1, y), 1.0f);
            look(self, at(x, y - 1), 1.0f);
            look(self, at(x - 1, y - 1), diagonal_step);
            if (x + 1 < width) {
                look(self, at(x + 1, y - 1), diagonal_step);
            }
        }
    }
    // The second sweep runs from the bottom right and brings in shapes lying to the right or
    // below. It builds on the results of the first, so neither sweep is enough alone.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            std::size_t const self = at(x, y);
            if (y == height - 1) {
                if (x + 1 < width) {
                    look(self, at(x + 1, y), 1.0f);
                }
                continue;
            }
            if (x + 1 < width) {
                look(self, at(x + 1, y), 1.0f);
            }
            look(self, at(x, y + 1), 1.0f);
            if (x + 1 < width) {
                look(self, at(x + 1, y + 1), diagonal_step);
            }
            if (x > 0) {
                look(self, at(x - 1, y + 1), diagonal_step);
            }
        }
    }
}

// Grows the shape by `distance` pixels at the peak strength of the nearest component. `plane` must
// hold width * height values, as the distances are indexed alongside it. A distance of 0 leaves it
// untouched.
void spread_mask(std::vector<float>& plane, int width, int height, float distance, int scale,
    std::vector<float> const* peaks, SpreadEdge edge)
{
    if (!(distance > 0.0f) || plane.empty() || width <= 0 || height <= 0) {
        return;
    }
    std::vector<float> distances;
    std::vector<float> carried;
    chamfer_distance_with_peak(plane, width, height, distances, carried, peaks);
    // Distances are counted in samples; dividing by `scale` brings them back to pixels on an
    // enlarged plane.
    float const k = float(scale);
    // With distance 3, `within` is full up to 2 pixels and reaches 0 at 3; `beyond` is full up to
    // 3 and reaches 0 at 4.
    float const reach = edge == SpreadEdge::beyond ? distance + 1.0f : distance;
    for (std::size_t i = 0; i < plane.size(); ++i) {
        // The maximum keeps existing coverage from being lowered. Where the reach is at least 1,
        // an edge pixel of 0.3 in a component of peak 1 is itself lifted to 1. Pixels no shape has
        // reached carry a peak of 0 and stay as they were.
        plane[i] = std::max(plane[i], clamp_unit(reach - distances[i] / k) * carried[i]);
    }
}

// Bilinear enlargement that lines up pixel centres and reads 0 outside the plane. At factor 2 the
// first output sample sits at -0.25, so it takes three quarters of pixel 0 and one quarter of the
// empty outside; the second sits at 0.25 and mixes pixels 0 and 1 the same way.
std::vector<float> upsample_mask(std::vector<float> const& plane, int width, int height, int factor)
{
    int const out_width = width * factor;
    int const out_height = height * factor;
    std::vector<float> result(std::size_t(std::max(out_width, 0)) * std::size_t(std::max(out_height, 0)), 0.0f);
    auto sample = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0.0f;
        }
        return plane[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    };
    float const k = float(factor);
    for (int i = 0; i < out_height; ++i) {
        float const sy = (float(i) + 0.5f) / k - 0.5f;
        // Floor rather than truncation, because the first position is negative and has to belong
        // to pixel -1.
        int const y0 = int(std::floor(sy));
        float const fy = sy - float(y0);
        for (int j = 0; j < out_width; ++j) {
            float const sx = (float(j) + 0.5f) / k - 0.5f;
            int const x0 = int(std::floor(sx));
            float const fx = sx - float(x0);
            float const top = sample(x0, y0) * (1.0f - fx) + sample(x0 + 1, y0) * fx;
            float const bottom = sample(x0, y0 + 1) * (1.0f - fx) + sample(x0 + 1, y0 + 1) * fx;
            result[std::size_t(i) * std::size_t(out_width) + std::size_t(j)] = top * (1.0f - fy) + bottom * fy;
        }
    }
    return result;
}

void box_blur_pass(std::vector<float>& plane, std::vector<float>& scratch, int width, int height, int radius)
{
    if (radius < 1 || width <= 0 || height <= 0) {
        return;
    }
    // Rows are blurred into `scratch` and columns back into `plane`, which gives box_blur_columns
    // the separate source it needs.
    scratch.resize(plane.size());
    std::vector<std::int64_t> fixed;
    for (int y = 0; y < height; ++y) {
        std::size_t const row = std::size_t(y) * std::size_t(width);
        box_blur_line(plane.data() + row, 1, scratch.data() + row, 1, width, radius, fixed);
    }
    // `fixed` is reused for the column sums; box_blur_columns resets it.
    box_blur_columns(scratch.data(), plane.data(), width, height, radius, fixed);
}

// Repeated passes turn the flat box into a smooth bell that reaches radius * count pixels. One
// scratch plane serves them all.
void box_blur_passes(std::vector<float>& plane, int width, int height, int radius, int count)
{
    if (radius < 1 || count < 1) {
        return;
    }
    std::vector<float> scratch;
    for (int pass = 0; pass < count; ++pass) {
        box_blur_pass(plane, scratch, width, height, radius);
    }
}

// Blurs in up to three passes whose radii add up to the radius rounded up, so the total reach is
// exactly that many samples. A radius of 7 is split into 3, 2, 2, a radius of 5 into 2, 2, 1, and
// a radius of 2 into 1, 1.
void blur_mask_split_radius(std::vector<float>& plane, int width, int height, float radius)
{
    int const whole = int(std::ceil(std::max(radius, 0.0f)));
    if (whole < 1) {
        return;
    }
    int const passes = std::min(whole, 3);
    int const base = whole / passes;
    int const rest = whole - base * passes;
    std::vector<float> scratch;
    box_blur_pass(plane, scratch, width, height, rest >= 1 ? base + 1 : base);
    if (whole == 1) {
        return;
    }
    box_blur_pass(plane, scratch, width, height, rest >= 2 ? base + 1 : base);
    if (whole == 2) {
        return;
    }
    box_blur_pass(plane, scratch, width, height, base);
}

bool shadow_mask_supersampled(int width, int height, float size)
{
    // The area is computed in long long, since the product of two int sizes can overflow. The
    // result has to come from the whole effect's size, not from a part's.
    return width >= 1 && height >= 1 && size > 0.0f
        && (long long)width * (long long)height <= shadow_supersample_limit;
}

// For a plane that holds the whole effect: the resolution is chosen from its own size and the
// peaks from its own content. A part of an effect needs the other overload.
void spread_and_blur_shadow_mask(std::vector<float>& plane, int width, int height, float size, float spread)
{
    spread_and_blur_shadow_mask(plane, width, height, size, spread, shadow_mask_supersampled(width, height, size),
        nullptr);
}

// The spread takes its share of the size and the blur the rest, so size 10 with spread 50 grows
// the shape by 5 pixels and blurs it by 5. When `supersample` is set, `peaks` has to be on the
// doubled grid.
void spread_and_blur_shadow_mask(std::vector<float>& plane, int width, int height, float size, float spread,
    bool supersample, std::vector<float> const* peaks)
{
    float const fraction = clamp_unit(spread / 100.0f);
    float const length = std::max(size, 0.0f);
    float const spread_distance = length * fraction;
    float const blur = length - spread_distance;
    if (!supersample || width < 1 || height < 1) {
        spread_mask(plane, width, height, spread_distance, 1, peaks, SpreadEdge::within);
        blur_mask_split_radius(plane, width, height, blur);
        return;
    }
    int const wide = width * 2;
    int const high = height * 2;
    std::vector<float> fine = upsample_mask(plane, width, height, 2);
    // The spread distance stays in pixels, with the scale passed alongside, whereas the blur
    // radius below counts samples and has to be doubled.
    spread_mask(fine, wide, high, spread_distance, 2, peaks, SpreadEdge::within);
    blur_mask_split_radius(fine, wide, high, 2.0f * blur);
    for (int y = 0; y < height; ++y) {
        float const* upper = fine.data() + std::size_t(2 * y) * std::size_t(wide);
        float const* lower = upper + wide;
        for (int x = 0; x < width; ++x) {
            // Each pixel is the mean of its 2 by 2 block, so a block of 1, 1, 0, 0 gives 0.5.
            float const sum = upper[2 * x] + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1];
            plane[std::size_t(y) * std::size_t(width) + std::size_t(x)] = clamp_unit(0.25f * sum);
        }
    }
}

// Spreads by the spread's share of the size, then blurs by the rest and applies the range gain. If
// the rest is too small to blur, the spread shape is returned without the gain.
void soft_outer_glow_mask(std::vector<float>& plane, int width, int height, float size, float spread,
    std::vector<float> const* peaks)
{
    float const length = std::max(size, 0.0f);
    float const fraction = clamp_unit(spread / 100.0f);
    spread_mask(plane, width, height, length * fraction, 1, peaks);
    int const radius = glow_blur_radius(length * (1.0f - fraction));
    if (radius < 1) {
        return;
    }
    box_blur_passes(plane, width, height, radius, 3);
    for (float& value : plane) {
        value = clamp_unit(value * glow_range_gain);
    }
}

int glow_blur_radius(float size)
{
    // A glow of a pixel or more blurs by at least one pixel.
    float const length = std::max(size, 0.0f);
    // Size 10 gives radius 4, size 1 would truncate to 0 and is raised to 1, and size 0.5 gives 0.
    // Outer glow callers also derive their clipping margin from this value.
    return length >= 1.0f ? std::max(int(length * 0.42f), 1) : 0;
}

// Blurs the alpha and then inverts it, so the glow is strongest where the blurred shape is
// thinnest. Inversion and gain also run when the radius is 0 and nothing was blurred.
void soft_inner_glow_mask(std::vector<float>& plane, int width, int height, float size)
{
    box_blur_passes(plane, width, height, glow_blur_radius(size), 3);
    for (float& value : plane) {
        value = clamp_unit((1.0f - clamp_unit(value)) * glow_range_gain);
    }
}

// Strength by distance from the shape: full up to `hold`, then a smooth fall to 0 at the size.
// With size 10 and spread 50, `hold` is 5; at distance 7.5, l is 0.5 and half the peak remains.
std::vector<float> glow_falloff_mask(std::vector<float> const& alpha, int width, int height, float size,
    float spread, std::vector<float> const* peaks)
{
    std::vector<float> distances;
    std::vector<float> carried;
    chamfer_distance_with_peak(alpha, width, height, distances, carried, peaks);
    std::vector<float> result(distances.size(), 0.0f);
    float const length = std::max(size, 0.0f);
    // Without a size only the shape itself is covered, at its component's peak.
    if (length <= 0.0f) {
        for (std::size_t i = 0; i < result.size(); ++i) {
            result[i] = distances[i] <= 0.0f ? carried[i] : 0.0f;
        }
        return result;
    }
    float const fraction = clamp_unit(spread / 100.0f);
    float const hold = length * fraction;
    for (std::size_t i = 0; i < result.size(); ++i) {
        float const d = distances[i];
        if (d > length) {
            continue;
        }
        if (fraction >= 0.999f || d <= hold) {
            result[i] = carried[i];
            continue;
        }
        // The lower bound on the divisor matters when the spread is almost full and `hold` nearly
        // meets the size.
        float const l = clamp_unit((d - hold) / std::max(length - hold, 0.001f));
        result[i] = carried[i] * (1.0f - l * l * (3.0f - 2.0f * l));
    }
    return result;
}

// Turns the alpha into a mask that is strong at the shape's edge and weak inside. Without a choke
// the alpha is blurred by half the size and then inverted.
void inner_effect_mask(std::vector<float>& plane, int width, int height, float size, float choke,
    std::vector<float> const* peaks)
{
    float const fraction = clamp_unit(choke / 100.0f);
    if (fraction <= 0.0f) {
        box_blur_passes(plane, width, height, std::max(round_half_away(size * 0.5f), 0), 3);
        for (float& value : plane) {
            value = clamp_unit(1.0f - value);
        }
        return;
    }
    // With a choke the inversion has to come first, because the spread must grow the empty outside
    // into the shape and not the shape outwards. `peaks` therefore belongs to the inverted
    // coverage.
    for (float& value : plane) {
        value = 1.0f - clamp_unit(value);
    }
    spread_mask(plane, width, height, std::max(size, 0.0f) * fraction, 1, peaks);
    // Size 10 with a choke of 50 spreads by 5 pixels, then blurs three times with radius 3, which
    // is 2.5 rounded away from zero.
    box_blur_passes(plane, width, height, std::max(round_half_away(size * (1.0f - fraction) * 0.5f), 0), 3);
    for (float& value : plane) {
        value = clamp_unit(value);
    }
}

} // namespace velmor::render_detail

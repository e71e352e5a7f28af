/*
 * Provides the canvas, the shape and noise functions and the seeded draws that the tip recipes
 * combine, and finally turns a canvas into bytes. The shape functions work out a clipped box,
 * compute a coverage per pixel and pass it to add_coverage, which alone writes to the canvas here
 * and caps the sum at 1. The noise functions depend only on their arguments, while the draws
 * advance an engine that the caller owns, so their order matters.
 */
#include "ui/libraries/brushes/tip_raster.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui::tip_raster {

// The pixel count uses the members width and height, not the arguments, so a negative size gives
// an empty canvas. This relies on both being declared before pixels, since members are initialised
// in order of declaration.
TipCanvas::TipCanvas(std::int32_t w, std::int32_t h)
    : width(std::max(w, 0))
    , height(std::max(h, 0))
    , pixels(std::size_t(width) * std::size_t(height), 0.0f)
{
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

void add_coverage(TipCanvas& canvas, int x, int y, float coverage, float weight)
{
    // Written as a negated comparison so that a NaN coverage is dropped as well.
    if (!(coverage > 0.0f) || !canvas.contains(x, y)) {
        return;
    }
    float& pixel = canvas.at(x, y);
    pixel = std::min(pixel + weight * coverage, 1.0f);
}

void add_soft_disc(TipCanvas& canvas, float cx, float cy, float radius, float weight, float softness)
{
    // Coverage ends one pixel past the radius, and rounding up makes the box hold that even when
    // the centre lies between pixels.
    int const n = int(std::ceil(radius + 1.0f));
    if (n < 0) {
        return;
    }
    int const fx = int(std::floor(cx));
    int const fy = int(std::floor(cy));
    float const inner = radius * (1.0f - softness);
    // With softness 0, inner equals radius and the middle branch below is not reached; the floor
    // keeps the divisor above 0 for a very small softness.
    float const band = std::max(radius - inner, 0.001f);
    for (int y = fy - n; y <= fy + n; ++y) {
        for (int x = fx - n; x <= fx + n; ++x) {
            float const dx = float(x) - cx;
            float const dy = float(y) - cy;
            float const d = std::sqrt(dx * dx + dy * dy);
            float c;
            if (d > radius) {
                c = radius + 1.0f - d;
            } else if (d > inner) {
                float const t = (d - inner) / band;
                c = 1.0f - t * t * (3.0f - 2.0f * t);
            } else {
                c = 1.0f;
            }
            add_coverage(canvas, x, y, c, weight);
        }
    }
}

float tapered_capsule_coverage(float x, float y, float x0, float y0, float x1, float y1, float r0, float r1)
{
    float const bx = x1 - x0;
    float const by = y1 - y0;
    // The floor avoids a division by zero when both ends coincide; h is then 0 and the shape is a
    // disc of radius r0.
    float const length2 = std::max(bx * bx + by * by, 0.0001f);
    float const px = x - x0;
    float const py = y - y0;
    // The position of the nearest point along the segment, 0 at the start and 1 at the end. The
    // clamp is what makes the ends round.
    float const h = std::clamp((px * bx + py * by) / length2, 0.0f, 1.0f);
    float const ex = px - h * bx;
    float const ey = py - h * by;
    float const dist = std::sqrt(ex * ex + ey * ey);
    float const radius = r0 + (r1 - r0) * h;
    // For a segment from (0, 0) to (10, 0) with radii 2 and 4, the point (5, 3) has h = 0.5,
    // radius 3 and distance 3, and so coverage 0.5.
    return std::clamp(radius - dist + 0.5f, 0.0f, 1.0f);
}

void add_tapered_capsule(TipCanvas& canvas, float x0, float y0, float x1, float y1, float r0, float r1, float weight)
{
    // The larger radius is used at both ends, which makes the box somewhat generous at the thin
    // end but never too small.
    float const rmax = std::max(r0, r1);
    int const top = int(std::floor(std::min(y0, y1) - rmax - 1.0f));
    int const bottom = int(std::ceil(std::max(y0, y1) + rmax + 1.0f));
    int const left = int(std::floor(std::min(x0, x1) - rmax - 1.0f));
    int const right = int(std::ceil(std::max(x0, x1) + rmax + 1.0f));
    for (int y = std::max(top, 0); y <= std::min(bottom, canvas.height - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, canvas.width - 1); ++x) {
            add_coverage(canvas, x, y, tapered_capsule_coverage(float(x), float(y), x0, y0, x1, y1, r0, r1), weight);
        }
    }
}

float rounded_rect_distance(float x, float y, float cx, float cy, float a, float b, float r)
{
    float const qx = std::fabs(x - cx) - a;
    float const qy = std::fabs(y - cy) - b;
    float const ox = std::max(qx, 0.0f);
    float const oy = std::max(qy, 0.0f);
    // The first term counts inside the inner box and the second outside it, and r then moves the
    // edge outwards. With a = 32 and r = 14, a point 46 to the side gives 14 - 14 = 0.
    return std::min(std::max(qx, qy), 0.0f) + std::sqrt(ox * ox + oy * oy) - r;
}

float ellipse_distance(float u, float v, float a, float b, float centre_value)
{
    float const ua = u / a;
    float const vb = v / b;
    float const k0 = std::sqrt(ua * ua + vb * vb);
    float const ua2 = u / (a * a);
    float const vb2 = v / (b * b);
    float const k1 = std::sqrt(ua2 * ua2 + vb2 * vb2);
    // Near the centre k0 and k1 both approach 0 and their quotient is useless, so the caller's
    // value is returned.
    if (k1 < 0.000001f) {
        return centre_value;
    }
    // Exact for circles and on an ellipse's axes, an estimate elsewhere: with a = b = 10 and u =
    // 15, k0 is 1.5 and k1 is 0.15, which gives 5.
    return k0 * (k0 - 1.0f) / k1;
}

void add_rounded_box(TipCanvas& canvas, float cx, float cy, float hx, float hy, float radius)
{
    int const top = int(std::floor(cy - hy - 1.0f));
    int const bottom = int(std::ceil(cy + hy + 1.0f));
    int const left = int(std::floor(cx - hx - 1.0f));
    int const right = int(std::ceil(cx + hx + 1.0f));
    for (int y = std::max(top, 0); y <= std::min(bottom, canvas.height - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, canvas.width - 1); ++x) {
            // The radius is taken off the half sizes because rounded_rect_distance adds it again.
            // It should not exceed hx or hy, or the inner box turns negative.
            float const sd = rounded_rect_distance(float(x), float(y), cx, cy, hx - radius, hy - radius, radius);
            add_coverage(canvas, x, y, std::clamp(0.5f - sd, 0.0f, 1.0f));
        }
    }
}

void add_footprint(TipCanvas& canvas, float cx, float cy)
{
    // The sole reaches back to cx - 9 and the heel below forward to cx - 13, which leaves a gap of
    // 4 pixels under the arch.
    float const ex = cx + 8.0f;
    int const top = int(std::floor(cy - 11.0f));
    int const bottom = int(std::ceil(cy + 11.0f));
    int const left = int(std::floor(ex - 18.0f));
    int const right = int(std::ceil(ex + 18.0f));
    for (int y = std::max(top, 0); y <= std::min(bottom, canvas.height - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, canvas.width - 1); ++x) {
            float const u = float(x) - ex;
            float const v = float(y) - cy;
            float const k0 = std::sqrt((u / 17.0f) * (u / 17.0f) + (v / 10.0f) * (v / 10.0f));
            float const k1 = std::sqrt((u / 289.0f) * (u / 289.0f) + (v / 100.0f) * (v / 100.0f));
            // The same estimate as ellipse_distance for semi-axes 17 and 10, whose squares are 289
            // and 100.
            float const sd = k1 < 0.000001f ? -10.0f : k0 * (k0 - 1.0f) / k1;
            add_coverage(canvas, x, y, std::clamp(0.5f - sd, 0.0f, 1.0f));
        }
    }
    add_rounded_box(canvas, cx - 19.0f, cy, 6.0f, 7.5f, 4.0f);
}

float lattice_hash01(std::int32_t ix, std::int32_t iy, std::uint32_t seed)
{
    // Unsigned arithmetic wraps, so large or negative coordinates are well defined. Changing a
    // constant here changes each tip that uses noise or hashes.
    std::uint32_t h = std::uint32_t(ix) * 0x8DA6B343u + std::uint32_t(iy) * 0xD8163841u + seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x7FEB352Du;
    // Only 24 bits are kept, as many as a float holds exactly, so the result cannot round up to 1.
    return float((h ^ (h >> 15)) & 0xFFFFFFu) / 16777216.0f;
}

float value_noise(float x, float y, std::uint32_t seed)
{
    // floor, not a plain cast, so that negative coordinates work: -0.5 belongs to cell -1 with a
    // fraction of 0.5.
    float const flx = std::floor(x);
    float const fly = std::floor(y);
    auto const ix = std::int32_t(flx);
    auto const iy = std::int32_t(fly);
    float const fx = x - flx;
    float const fy = y - fly;
    // The smoothed weights have zero slope at the lattice points, which hides the cell borders.
    float const sx = fx * fx * (3.0f - 2.0f * fx);
    float const sy = fy * fy * (3.0f - 2.0f * fy);
    float const h00 = lattice_hash01(ix, iy, seed);
    float const h10 = lattice_hash01(ix + 1, iy, seed);
    float const h01 = lattice_hash01(ix, iy + 1, seed);
    float const h11 = lattice_hash01(ix + 1, iy + 1, seed);
    float const row0 = h00 * (1.0f - sx) + h10 * sx;
    float const row1 = h01 * (1.0f - sx) + h11 * sx;
    return row0 * (1.0f - sy) + row1 * sy;
}

float fbm_noise(float x, float y, std::uint32_t seed, int octaves)
{
    float sum = 0.0f;
    float scale = 1.0f;
    float amplitude = 0.5f;
    for (int o = 0; o < octaves; ++o) {
        // A new seed for each octave keeps the finer layers from repeating the coarse one's
        // pattern.
        sum += amplitude * value_noise(scale * x, scale * y, seed + std::uint32_t(o));
        scale *= 2.0f;
        amplitude *= 0.5f;
    }
    return sum;
}

float unit_draw(std::mt19937& engine)
{
    // The standard fixes the engine's output but not the algorithms of its distributions, so
    // scaling the raw 32 bits here keeps the result the same across standard libraries.
    return float(engine()) * 0x1p-32f;
}

float uniform_draw(std::mt19937& engine, float low, float high)
{
    return low + (high - low) * unit_draw(engine);
}

float sample_normal(NormalSampler& sampler, std::mt19937& engine, float mean, float deviation)
{
    float draw;
    if (sampler.has_saved) {
        sampler.has_saved = false;
        draw = sampler.saved;
    } else {
        float a;
        float b;
        float q;
        do {
            a = uniform_draw(engine, -1.0f, 1.0f);
            b = uniform_draw(engine, -1.0f, 1.0f);
            // Keeps q above 0 and at most 1: at 0 the logarithm has no finite value, and above 1
            // the square root would get a negative number. Rejected pairs also use up engine
            // draws.
            q = a * a + b * b;
        } while (q > 1.0f || q == 0.0f);
        float const f = std::sqrt(-2.0f * std::log(q) / q);
        // Saved before mean and deviation are applied, so the next call may pass other values for
        // them.
        sampler.saved = b * f;
        sampler.has_saved = true;
        draw = a * f;
    }
    return mean + deviation * draw;
}

std::vector<std::uint8_t> quantize_tip_canvas(TipCanvas const& canvas)
{
    std::vector<std::uint8_t> bytes(canvas.pixels.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Half coverage gives 127.5, which rounds to 128.
        float const v = std::round(canvas.pixels[i] * 255.0f);
        // Limits the value before the cast, because converting a float outside the byte's range is
        // undefined. NaN fails the comparison and becomes 0, as negative values do.
        bytes[i] = v >= 0.0f ? std::uint8_t(std::min(v, 255.0f)) : 0;
    }
    return bytes;
}

} // namespace velmor::ui::tip_raster

#pragma once

// Drawing primitives of the factory brush tips. Every value is computed in
// single precision from its arguments alone, and the random draws come from
// the standard Mersenne Twister, so the factory set is the same bytes on every
// run: the tip library tells an untouched factory tip from an edited one by
// comparing it with a fresh copy.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace velmor::ui::tip_raster {

// Float coverage 0..1, rows top first. The sample point of pixel (x, y) is
// the integer point itself.
struct TipCanvas {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<float> pixels;

    TipCanvas(std::int32_t w, std::int32_t h);
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    float& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    float at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

float clamp01(float v);

inline constexpr float two_pi = 6.2831855f;

// The distance from (x, y) to the centre (cx, cy).
inline float distance(float x, float y, float cx, float cy)
{
    float const dx = x - cx;
    float const dy = y - cy;
    return std::sqrt(dx * dx + dy * dy);
}

// Adds weight x coverage to a pixel inside the canvas, saturating at 1;
// coverage 0 or less and pixels outside change nothing.
void add_coverage(TipCanvas& canvas, int x, int y, float coverage, float weight = 1.0f);

// A disc with a smooth fall-off from radius R (1 - softness) to R and a
// one-pixel outer ramp past R.
void add_soft_disc(TipCanvas& canvas, float cx, float cy, float radius, float weight, float softness);

// The anti-aliased coverage at (x, y) of a segment whose radius runs linearly
// from r0 to r1.
float tapered_capsule_coverage(float x, float y, float x0, float y0, float x1, float y1, float r0, float r1);
void add_tapered_capsule(TipCanvas& canvas, float x0, float y0, float x1, float y1, float r0, float r1, float weight);

// Signed distance of a rounded rectangle with inner half sizes (a, b) and corner radius r.
float rounded_rect_distance(float x, float y, float cx, float cy, float a, float b, float r);

// Approximate signed distance of an ellipse with semi-axes (A, B) at (u, v)
// in its own axes; `centre_value` where the gradient vanishes (the centre).
float ellipse_distance(float u, float v, float a, float b, float centre_value);

// An axis-aligned rounded box covering cx +- hx by cy +- hy (the half sizes
// include the corner radius), weight 1.
void add_rounded_box(TipCanvas& canvas, float cx, float cy, float hx, float hy, float radius);

// One shoe print pointing towards +x: an elliptical sole and a rounded heel.
void add_footprint(TipCanvas& canvas, float cx, float cy);

// A hash of a lattice point into [0, 1); negative coordinates hash by their
// two's-complement value.
float lattice_hash01(std::int32_t ix, std::int32_t iy, std::uint32_t seed);

// Smoothly interpolated lattice noise in [0, 1).
float value_noise(float x, float y, std::uint32_t seed);

// Octave o (from 0) adds 2^-(o+1) x value_noise(2^o x, 2^o y, seed + o); not
// renormalised, so three octaves stay below 0.875.
float fbm_noise(float x, float y, std::uint32_t seed, int octaves);

// One draw of the engine as a float in [0, 1] (it may round up to 1).
float unit_draw(std::mt19937& engine);
float uniform_draw(std::mt19937& engine, float low, float high);

// The polar method, keeping the second value of each pair for the next call.
struct NormalSampler {
    bool has_saved = false;
    float saved = 0.0f;
};
float sample_normal(NormalSampler& sampler, std::mt19937& engine, float mean, float deviation);

// Coverage bytes: round(v x 255) half away from zero, clamped to 0..255.
std::vector<std::uint8_t> quantize_tip_canvas(TipCanvas const& canvas);

} // namespace velmor::ui::tip_raster

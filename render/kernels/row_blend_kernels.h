#pragma once

#include "core/pixels/blend_mode.h"
#include "core/pixels/rect.h"

#include <algorithm>
#include <cstdint>

namespace velmor::render_detail {

// Pixels per piece when a row is worked through buffers on the stack.
inline constexpr int row_chunk = 512;

// The pixels [first, end) of a row of `count` pixels starting at (x, y) that
// lie inside `rect`; first >= end when none does.
struct RowSpan {
    int first = 0;
    int end = 0;
    bool empty() const { return end <= first; }
    int count() const { return end - first; }
};

inline RowSpan row_span_inside(Rect rect, int x, int y, int count)
{
    if (y < rect.y || y >= rect.y + rect.height || count <= 0) {
        return {};
    }
    int const first = x < rect.x ? int(std::min<std::int64_t>(std::int64_t(rect.x) - x, count)) : 0;
    int const end = int(std::min<std::int64_t>(count, std::int64_t(rect.x) + rect.width - x));
    return {first, end};
}

// read() of the pixels x .. x + count - 1 of row y of any target, as three
// colour bytes and an alpha each.
template <class Target>
void read_pixel_row(Target const& target, int x, int y, int count, std::uint8_t* rgb, float* alpha)
{
    for (int i = 0; i < count; ++i) {
        auto const pixel = target.read(x + i, y);
        rgb[i * 3] = pixel.color[0];
        rgb[i * 3 + 1] = pixel.color[1];
        rgb[i * 3 + 2] = pixel.color[2];
        alpha[i] = pixel.alpha;
    }
}

// Row kernels of source-over with a blend mode. Each one gives exactly the
// bytes (and float alphas) that blending the pixels one by one gives: the same
// float operations in the same order, with the branches turned into selects.
// Pixel i takes its red, green and blue from colors + i * color_bytes and its
// alpha from alpha[i]; the alpha is clamped to [0, 1], and a pixel whose alpha
// is not above 0 leaves the destination untouched.
struct RowKernels {
    // Interleaved RGBA8 with straight alpha kept as a byte.
    void (*into_rgba8)(std::uint8_t* pixels, std::uint8_t const* colors, int color_bytes, float const* alpha,
        int count, BlendMode mode);
    // Interleaved RGB8 without alpha: the backdrop counts as opaque.
    void (*into_rgb8)(std::uint8_t* pixels, std::uint8_t const* colors, int color_bytes, float const* alpha,
        int count, BlendMode mode);
    // Three colour bytes per pixel and a float coverage per pixel.
    void (*into_coverage)(std::uint8_t* rgb, float* coverage, std::uint8_t const* colors, int color_bytes,
        float const* alpha, int count, BlendMode mode);
    // The same inside a clipping shape: the backdrop counts as far as the base
    // filled the shape (min(shape, coverage) / shape), nothing is drawn where
    // the shape is 0, and coverage grows only up to the shape.
    void (*into_clipped_coverage)(std::uint8_t* rgb, float* coverage, float const* shape,
        std::uint8_t const* colors, int color_bytes, float const* alpha, int count, BlendMode mode);
    // The alpha a layer's pixel is drawn with: source alpha / 255 (1 without an
    // alpha channel) times mask (1 when `mask` is null) times opacity, times
    // fill opacity when that is not exactly 1.
    void (*layer_alpha)(std::uint8_t const* pixels, int pixel_bytes, float const* mask, float opacity,
        float fill_opacity, int count, float* alpha);
    // The same with the mask given as its bytes, each standing for byte / 255.
    void (*layer_alpha_mask_bytes)(std::uint8_t const* pixels, int pixel_bytes, std::uint8_t const* mask,
        float opacity, float fill_opacity, int count, float* alpha);
    // into_rgba8 and into_rgb8 of a layer's own four-byte pixels with the
    // alphas layer_alpha (float `mask`) or layer_alpha_mask_bytes (`mask_bytes`)
    // gives them, worked out on the way instead of in a pass of their own; at
    // most one mask, none when both are null.
    void (*layer_into_rgba8)(std::uint8_t* pixels, std::uint8_t const* layer_pixels, float const* mask,
        std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode);
    void (*layer_into_rgb8)(std::uint8_t* pixels, std::uint8_t const* layer_pixels, float const* mask,
        std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode);
    // into_coverage of a layer's own four-byte pixels the same way.
    void (*layer_into_coverage)(std::uint8_t* rgb, float* coverage, std::uint8_t const* layer_pixels,
        float const* mask, std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count,
        BlendMode mode);
    // layer_into_rgba8 of each of `layer_count` layers in turn, every one
    // Normal without a mask at opacity and fill 1, in one pass over the
    // pixels for every few layers: layers[k] points at layer k's four-byte
    // pixels for these `count` pixels. The same bytes as the layers one at a
    // time.
    void (*normal_layers_into_rgba8)(std::uint8_t* pixels, std::uint8_t const* const* layers, int layer_count,
        int count);
    // mix_pixels(stored pixel, result, weight) for every pixel whose weight is
    // above 0 (the others stay), the result given as three colour bytes and a
    // float alpha per pixel; the destination stores it by its own rule.
    void (*mix_into_rgba8)(std::uint8_t* pixels, std::uint8_t const* rgb, float const* alpha, float const* weight,
        int count);
    void (*mix_into_rgb8)(std::uint8_t* pixels, std::uint8_t const* rgb, float const* alpha, float const* weight,
        int count);
    void (*mix_into_coverage)(std::uint8_t* pixels, float* coverage, std::uint8_t const* rgb, float const* alpha,
        float const* weight, int count);
    // float(byte) / 255.0f of each byte.
    void (*byte_fractions)(std::uint8_t const* bytes, int count, float* out);
    // The alpha an isolated group's pixel is drawn with: 0 where the group's
    // coverage is not above 0, else coverage times opacity times mask (1 when
    // `mask` is null), times fill opacity when that is not exactly 1.
    void (*group_alpha)(float const* coverage, float const* mask, float opacity, float fill_opacity, int count,
        float* alpha);
    // clamp_byte(coverage * 255) of each coverage.
    void (*coverage_bytes)(float const* coverage, int count, std::uint8_t* out);
    char const* name;
};

// The portable kernels (SSE2 on x86-64, four pixels at a time).
RowKernels const& baseline_row_kernels();
// The same kernels compiled for AVX2 (eight pixels at a time) and for AVX-512
// (sixteen), or null when this processor lacks the instructions.
RowKernels const* avx2_row_kernels();
RowKernels const* avx512_row_kernels();
// The fastest kernels this processor runs; chosen once.
RowKernels const& row_kernels();

// blend_rgb of one channel for every source byte (high byte of the index) and
// backdrop byte (low byte), for the separable modes; built once per mode.
std::uint8_t const* separable_blend_table(BlendMode mode);

// blend_rgb of `count` pixels whose red, green and blue lie in three runs of
// `count` (source, backdrop and result alike).
void blend_rgb_lanes(
    BlendMode mode, int count, std::int32_t const* source, std::int32_t const* backdrop, std::int32_t* out);

} // namespace velmor::render_detail

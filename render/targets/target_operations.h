#pragma once

#include "render/walk/render_context.h"
#include "render/targets/scratch_target.h"

#include <cstddef>
#include <cstdint>

namespace velmor::render_detail {

// Source-over with a blend mode; the target applies its own storage rule.
template <class Target>
void blend_pixel(Target& target, int x, int y, Rgb8 color, BlendMode mode, float alpha)
{
    float const a = clamp_unit(alpha);
    if (!(a > 0.0f) || !rect_contains(target.rect(), x, y)) {
        return;
    }
    target.blend(x, y, color, mode, a);
}

// Targets that blend whole rows with the row kernels.
template <class Target>
concept TargetWithRowKernels
    = requires(Target& target, std::uint8_t const* colors, float const* alpha, BlendMode mode) {
          target.blend_row(0, 0, colors, 3, alpha, 0, mode);
      };

// Targets that read and mix whole rows (a faded pass-through group).
template <class Target>
concept TargetWithRowMix = requires(Target& target, Target const& view, std::uint8_t* rgb, float* alpha,
    std::uint8_t const* colors, float const* weights) {
    view.read_row(0, 0, 0, rgb, alpha);
    target.mix_row(0, 0, colors, weights, weights, 0);
};

// blend_pixel of the pixels x .. x + count - 1 of row y: pixel i has the
// colour at colors + i * color_bytes and the alpha alpha[i].
template <class Target>
void blend_row(Target& target, int x, int y, std::uint8_t const* colors, int color_bytes, float const* alpha,
    int count, BlendMode mode)
{
    if constexpr (TargetWithRowKernels<Target>) {
        target.blend_row(x, y, colors, color_bytes, alpha, count, mode);
    } else {
        for (int i = 0; i < count; ++i) {
            std::uint8_t const* c = colors + std::size_t(i) * std::size_t(color_bytes);
            blend_pixel(target, x + i, y, Rgb8{c[0], c[1], c[2]}, mode, alpha[i]);
        }
    }
}

template <class Target>
BackdropSnapshot take_backdrop_snapshot(Target const& target, Rect rect)
{
    BackdropSnapshot snapshot;
    snapshot.rect = rect.empty() ? Rect{rect.x, rect.y, 0, 0} : rect;
    std::size_t const count = std::size_t(snapshot.rect.width) * std::size_t(snapshot.rect.height);
    snapshot.rgb.resize(count * 3);
    snapshot.alpha.resize(count);
    std::size_t i = 0;
    for (int y = snapshot.rect.y; y < snapshot.rect.y + snapshot.rect.height; ++y) {
        for (int x = snapshot.rect.x; x < snapshot.rect.x + snapshot.rect.width; ++x, ++i) {
            TargetPixel const pixel = target.read(x, y);
            snapshot.rgb[i * 3] = pixel.color[0];
            snapshot.rgb[i * 3 + 1] = pixel.color[1];
            snapshot.rgb[i * 3 + 2] = pixel.color[2];
            snapshot.alpha[i] = pixel.alpha;
        }
    }
    return snapshot;
}

template <class Target>
void composite_scratch(Target& target, ScratchTarget const& scratch, BlendMode mode)
{
    Rect const r = scratch.rect();
    for (int y = r.y; y < r.y + r.height; ++y) {
        std::size_t const i = scratch.index_of(r.x, y);
        blend_row(target, r.x, y, scratch.rgb().data() + i * 3, 3, scratch.alpha().data() + i, r.width, mode);
    }
}

// A pixel of a layer (or of an isolated group) written with its blend mode:
// fill opacity goes through the special-fill composite for the modes that
// need it, and is a plain factor on the alpha otherwise (already in `alpha`).
template <class Target>
void write_layer_pixel(Target& target, int x, int y, Rgb8 color, BlendMode mode, float alpha, float coverage,
    float fill_opacity, float opacity)
{
    if (fill_opacity != 1.0f && blend_mode_has_special_fill(mode)) {
        if (!(coverage > 0.0f) || !(fill_opacity > 0.0f) || !(opacity > 0.0f)) {
            return;
        }
        if (!rect_contains(target.rect(), x, y)) {
            return;
        }
        target.special_fill(x, y, color, mode, coverage, fill_opacity, opacity);
        return;
    }
    blend_pixel(target, x, y, color, mode, alpha);
}

} // namespace velmor::render_detail

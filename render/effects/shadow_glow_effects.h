#pragma once

#include "core/pixels/blend_mode.h"
#include "core/pixels/colors.h"
#include "core/model/layer.h"
#include "core/model/layer_effects.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "render/cache/style_mask_cache.h"
#include "render/targets/target_operations.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmor::render_detail {

// What an effect mask is computed from: the layer, the pixels drawn for it
// (its own or a substitute), where they stand and where its mask stands.
struct EffectMaskSource {
    Layer const& layer;
    PixelBuffer const& pixels;
    Rect layer_rect;
    std::optional<Rect> placement;
};

// A mask and the rect its plane covers: mask[(y - rect.y) * rect.width + (x - rect.x)].
struct AcquiredStyleMask {
    std::shared_ptr<StyleMaskEntry const> entry;
    Rect rect;

    float at(int x, int y) const;
};

// Computes a mask over `mask_rect`, a part of (or all of) the full mask rect.
using StyleMaskCompute = std::function<StyleMaskEntry(Rect mask_rect)>;

// The cache-or-compute step of every effect. With a provider that accepts
// `draw_rect`, the mask over `full_rect` is looked up or computed once and
// stored; otherwise only `clipped_rect` is computed, privately. A failed
// computation still stores an empty entry, so waiting threads go on.
AcquiredStyleMask acquire_style_mask(StyleMaskProvider const* provider, Layer const& layer, Rect layer_rect,
    StyleMaskKind kind, int index, Rect full_rect, Rect draw_rect, std::optional<Rect> const& placement,
    Rect clipped_rect, StyleMaskCompute const& compute);

// The masks of the four effects over `mask_rect` inside `full_rect`. What is
// decided over the whole shape (component peaks, supersampling) is decided
// over `full_rect`, so any part equals the same part of the whole mask.
std::vector<float> compute_drop_shadow_mask(EffectMaskSource const& source, DropShadowEffect const& effect,
    Rect full_rect, Rect mask_rect);
std::vector<float> compute_outer_glow_mask(EffectMaskSource const& source, OuterGlowEffect const& effect,
    Rect full_rect, Rect mask_rect);
std::vector<float> compute_inner_shadow_mask(EffectMaskSource const& source, InnerShadowEffect const& effect,
    Rect full_rect, Rect mask_rect);
std::vector<float> compute_inner_glow_mask(EffectMaskSource const& source, InnerGlowEffect const& effect,
    Rect full_rect, Rect mask_rect);

// How much of an effect's colour each pixel of `rect` receives (0..1, 0
// meaning untouched), opacities and the layer mask already applied.
struct EffectCoverage {
    Rect rect;
    std::vector<float> amount;
};

inline std::size_t plane_area(Rect r)
{
    return r.empty() ? 0 : std::size_t(r.width) * std::size_t(r.height);
}

EffectCoverage drop_shadow_coverage(EffectMaskSource const& source, Rect render_rect,
    DropShadowEffect const& effect, StyleMaskProvider const* provider, int index);
EffectCoverage outer_glow_coverage(EffectMaskSource const& source, Rect render_rect,
    OuterGlowEffect const& effect, StyleMaskProvider const* provider, int index);
EffectCoverage inner_shadow_coverage(EffectMaskSource const& source, Rect render_rect,
    InnerShadowEffect const& effect, StyleMaskProvider const* provider, int index);
EffectCoverage inner_glow_coverage(EffectMaskSource const& source, Rect render_rect,
    InnerGlowEffect const& effect, StyleMaskProvider const* provider, int index);

// Writes one solid colour over the coverage a row at a time through the
// target's row blend (blend_pixel of each pixel, which leaves an amount of 0
// alone): the same bytes as drawing it pixel by pixel, without a call per pixel.
template <class Target>
void draw_effect_coverage(Target& target, EffectCoverage const& coverage, RgbColor color, BlendMode mode)
{
    Rect const r = coverage.rect;
    if (r.empty() || coverage.amount.size() < plane_area(r)) {
        return;
    }
    std::vector<std::uint8_t> colors(std::size_t(r.width) * 3);
    for (std::size_t i = 0; i < colors.size(); i += 3) {
        colors[i] = color.r;
        colors[i + 1] = color.g;
        colors[i + 2] = color.b;
    }
    for (int y = 0; y < r.height; ++y) {
        blend_row(target, r.x, r.y + y, colors.data(), 3, coverage.amount.data() + std::size_t(y) * std::size_t(r.width),
            r.width, mode);
    }
}

template <class Target>
void render_drop_shadow(Target& target, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, DropShadowEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    draw_effect_coverage(target, drop_shadow_coverage(source, render_rect, effect, provider, index), effect.color,
        effect.blend_mode);
}

template <class Target>
void render_outer_glow(Target& target, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, OuterGlowEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    draw_effect_coverage(target, outer_glow_coverage(source, render_rect, effect, provider, index), effect.color,
        effect.blend_mode);
}

template <class Target>
void render_inner_shadow(Target& target, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, InnerShadowEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    draw_effect_coverage(target, inner_shadow_coverage(source, render_rect, effect, provider, index), effect.color,
        effect.blend_mode);
}

template <class Target>
void render_inner_glow(Target& target, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, InnerGlowEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    draw_effect_coverage(target, inner_glow_coverage(source, render_rect, effect, provider, index), effect.color,
        effect.blend_mode);
}

} // namespace velmor::render_detail

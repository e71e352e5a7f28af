#pragma once

#include "core/pixels/blend_mode.h"
#include "core/pixels/colors.h"
#include "core/model/layer.h"
#include "core/model/layer_effects.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "render/cache/style_mask_cache.h"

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

EffectCoverage drop_shadow_coverage(EffectMaskSource const& source, Rect render_rect,
    DropShadowEffect const& effect, StyleMaskProvider const* provider, int index);
EffectCoverage outer_glow_coverage(EffectMaskSource const& source, Rect render_rect,
    OuterGlowEffect const& effect, StyleMaskProvider const* provider, int index);
EffectCoverage inner_shadow_coverage(EffectMaskSource const& source, Rect render_rect,
    InnerShadowEffect const& effect, StyleMaskProvider const* provider, int index);
EffectCoverage inner_glow_coverage(EffectMaskSource const& source, Rect render_rect,
    InnerGlowEffect const& effect, StyleMaskProvider const* provider, int index);

// Writes one solid colour through the target's pixel blend, which takes
// (x, y, colour, blend mode, amount) and does nothing at amount 0.
template <typename Blend>
void draw_effect_coverage(EffectCoverage const& coverage, RgbColor color, BlendMode mode, Blend&& blend)
{
    Rect const r = coverage.rect;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            float const amount = coverage.amount[std::size_t(y) * std::size_t(r.width) + std::size_t(x)];
            if (amount > 0.0f) {
                blend(r.x + x, r.y + y, color, mode, amount);
            }
        }
    }
}

template <typename Blend>
void render_drop_shadow(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, DropShadowEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    draw_effect_coverage(drop_shadow_coverage(source, render_rect, effect, provider, index), effect.color,
        effect.blend_mode, blend);
}

template <typename Blend>
void render_outer_glow(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, OuterGlowEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    draw_effect_coverage(outer_glow_coverage(source, render_rect, effect, provider, index), effect.color,
        effect.blend_mode, blend);
}

template <typename Blend>
void render_inner_shadow(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, InnerShadowEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    draw_effect_coverage(inner_shadow_coverage(source, render_rect, effect, provider, index), effect.color,
        effect.blend_mode, blend);
}

template <typename Blend>
void render_inner_glow(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, InnerGlowEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    draw_effect_coverage(inner_glow_coverage(source, render_rect, effect, provider, index), effect.color,
        effect.blend_mode, blend);
}

} // namespace velmor::render_detail

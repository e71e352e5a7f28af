#pragma once

#include "core/blend_mode.h"
#include "core/colors.h"
#include "core/layer.h"
#include "core/layer_effects.h"
#include "core/pattern_store.h"
#include "core/pixel_buffer.h"
#include "core/rect.h"
#include "render/shadow_glow_effects.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace velmor::render_detail {

// What an overlay paints into each pixel of `rect`: how much (0..1, 0 meaning
// untouched, opacities and the layer's alpha already applied) of which colour.
struct EffectPaint {
    Rect rect;
    std::vector<float> amount;
    std::vector<RgbColor> color;
};

// The overlays recolour the layer inside its own alpha (with its layer mask)
// and never reach outside the layer rect.
EffectCoverage color_overlay_coverage(Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, ColorOverlayEffect const& effect, std::optional<Rect> const& placement);
// The rect a gradient overlay is laid over: the layer rect, or with
// align-with-layer the bounds of the layer's visible pixels when it has any.
Rect gradient_overlay_reference(Layer const& layer, PixelBuffer const& pixels, Rect layer_rect,
    LayerStyleGradient const& gradient);
EffectPaint gradient_overlay_paint(Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, GradientOverlayEffect const& effect, std::optional<Rect> const& placement);
// Nothing without a store, or when the store lacks the effect's pattern.
EffectPaint pattern_overlay_paint(Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, PatternOverlayEffect const& effect, std::optional<Rect> const& placement,
    PatternStore const* patterns);

// Writes per-pixel colours through the target's pixel blend, which takes
// (x, y, colour, blend mode, amount).
template <typename Blend>
void draw_effect_paint(EffectPaint const& paint, BlendMode mode, Blend&& blend)
{
    Rect const r = paint.rect;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            std::size_t const i = std::size_t(y) * std::size_t(r.width) + std::size_t(x);
            if (paint.amount[i] > 0.0f) {
                blend(r.x + x, r.y + y, paint.color[i], mode, paint.amount[i]);
            }
        }
    }
}

template <typename Blend>
void render_color_overlay(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, ColorOverlayEffect const& effect, std::optional<Rect> const& placement)
{
    draw_effect_coverage(color_overlay_coverage(layer, pixels, render_rect, layer_rect, effect, placement),
        effect.color, effect.blend_mode, blend);
}

template <typename Blend>
void render_gradient_overlay(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, GradientOverlayEffect const& effect, std::optional<Rect> const& placement)
{
    draw_effect_paint(gradient_overlay_paint(layer, pixels, render_rect, layer_rect, effect, placement),
        effect.blend_mode, blend);
}

template <typename Blend>
void render_pattern_overlay(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, PatternOverlayEffect const& effect, std::optional<Rect> const& placement,
    PatternStore const* patterns)
{
    draw_effect_paint(pattern_overlay_paint(layer, pixels, render_rect, layer_rect, effect, placement, patterns),
        effect.blend_mode, blend);
}

} // namespace velmor::render_detail

#pragma once

#include "core/pixels/blend_mode.h"
#include "core/pixels/colors.h"
#include "core/model/layer.h"
#include "core/model/layer_effects.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "render/effects/shadow_glow_effects.h"
#include "render/cache/style_mask_cache.h"

#include <optional>
#include <vector>

namespace velmor::render_detail {

// Replaces every value of a width x height plane by its squared Euclidean
// distance to the nearest source (a pixel holding 0; others hold a large
// value such as 1e20). Exact, and linear in the number of pixels.
void squared_distance_transform(std::vector<float>& plane, int width, int height);

// The stroke's coverage over a mask rect in two parts. Each band, the outer
// one t and the inner one u, is full up to its width from the edge of the
// layer's alpha A and falls to nothing over one more pixel. On a pixel the
// layer covers in part, the outer band takes what the layer leaves: that
// share, (1 - A) t (1 - u), is `under`, drawn beneath the layer's pixels, so
// the pixel shows the layer for its coverage and the stroke for the rest, as
// saved pictures do. `over` is drawn over the pixels and the other effects:
// u (A + (1 - A) t) on such pixels, t where the layer has no alpha.
struct StrokeBands {
    std::vector<float> over;
    std::vector<float> under;
};

// With `cut_by_mask`, pixels the layer mask hides completely count as transparent.
StrokeBands compute_stroke_bands(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect, Rect mask_rect,
    StrokePosition position, std::optional<Rect> const& placement, float size, bool cut_by_mask);

// Both parts together: the stroke's whole coverage over `mask_rect`.
std::vector<float> compute_stroke_mask(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect,
    Rect mask_rect, StrokePosition position, std::optional<Rect> const& placement, float size, bool cut_by_mask);

// What one stroke paints: per pixel of `rect`, the amount drawn over the
// layer's pixels and the amount drawn beneath them (0: untouched; empty when
// nothing goes beneath), and the colour, which varies only with a gradient
// fill.
struct StrokePaint {
    Rect rect;
    std::vector<float> amount;
    std::vector<float> under_amount;
    std::vector<RgbColor> colors;
};

// Which part of a stroke one pass draws.
enum class StrokePass { under_pixels, over_pixels };

StrokePaint stroke_paint(EffectMaskSource const& source, Rect render_rect, StrokeEffect const& effect,
    StyleMaskProvider const* provider, int index);

// Draws one part of a worked-out stroke through the target's pixel blend,
// which takes (x, y, colour, blend mode, amount).
template <typename Blend>
void draw_stroke_paint(Blend&& blend, StrokePaint const& paint, BlendMode mode, StrokePass pass)
{
    std::vector<float> const& amount = pass == StrokePass::under_pixels ? paint.under_amount : paint.amount;
    if (amount.empty()) {
        return;
    }
    Rect const r = paint.rect;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            std::size_t const i = std::size_t(y) * std::size_t(r.width) + std::size_t(x);
            if (amount[i] > 0.0f) {
                blend(r.x + x, r.y + y, paint.colors[i], mode, amount[i]);
            }
        }
    }
}

// Works out one stroke and draws one of its parts.
template <typename Blend>
void render_stroke(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect, Rect layer_rect,
    StrokeEffect const& effect, std::optional<Rect> const& placement, StyleMaskProvider const* provider, int index,
    StrokePass pass)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    draw_stroke_paint(blend, stroke_paint(source, render_rect, effect, provider, index), effect.blend_mode, pass);
}

} // namespace velmor::render_detail

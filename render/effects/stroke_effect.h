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

// The stroke's coverage over `mask_rect`: full up to the stroke's width from
// the edge of the layer's alpha, falling to nothing over one more pixel. With
// `cut_by_mask`, pixels the layer mask hides completely count as transparent.
std::vector<float> compute_stroke_mask(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect,
    Rect mask_rect, StrokePosition position, std::optional<Rect> const& placement, float size, bool cut_by_mask);

// What one stroke paints: per pixel of `rect`, the amount (0: untouched) and
// the colour, which varies only with a gradient fill.
struct StrokePaint {
    Rect rect;
    std::vector<float> amount;
    std::vector<RgbColor> colors;
};

StrokePaint stroke_paint(EffectMaskSource const& source, Rect render_rect, StrokeEffect const& effect,
    StyleMaskProvider const* provider, int index);

// Draws one stroke through the target's pixel blend, which takes
// (x, y, colour, blend mode, amount).
template <typename Blend>
void render_stroke(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect, Rect layer_rect,
    StrokeEffect const& effect, std::optional<Rect> const& placement, StyleMaskProvider const* provider, int index)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    StrokePaint const paint = stroke_paint(source, render_rect, effect, provider, index);
    Rect const r = paint.rect;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            std::size_t const i = std::size_t(y) * std::size_t(r.width) + std::size_t(x);
            if (paint.amount[i] > 0.0f) {
                blend(r.x + x, r.y + y, paint.colors[i], effect.blend_mode, paint.amount[i]);
            }
        }
    }
}

} // namespace velmor::render_detail

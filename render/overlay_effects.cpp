/*
 * Works out, pixel by pixel, how strongly a colour, gradient or pattern overlay covers a layer
 * and, for the last two, in which colour. Each of the three paths first rejects an effect that
 * cannot show, then fetches the layer's alpha for the overlap of render rect and layer rect, and
 * finally multiplies that alpha by the opacities. The results are sized to the overlap, not to the
 * render rect, and stored row by row.
 */
#include "render/overlay_effects.h"

#include "core/layer_alpha.h"
#include "core/style_gradient_sampling.h"
#include "core/visible_alpha.h"
#include "render/pattern_sampler.h"

#include <utility>

namespace velmor::render_detail {

namespace {

// Both sides are widened before the product, so 50000 by 50000 gives 2500000000 instead of
// overflowing int. Negative sides would wrap, so callers pass only rects known not to be empty.
std::size_t plane_size(Rect r)
{
    return std::size_t(r.width) * std::size_t(r.height);
}

// The part of the render rect the overlay touches, and the layer's alpha
// there; nothing when they do not meet.
struct OverlayArea {
    Rect rect;
    std::vector<float> alpha;
};

std::optional<OverlayArea> overlay_area(Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, std::optional<Rect> const& placement)
{
    // The mask is requested for this overlap, so index 0 of `alpha` is the top-left pixel of
    // `rect`, not of the layer.
    Rect const work = intersect_rect(render_rect, layer_rect);
    if (work.empty()) {
        return std::nullopt;
    }
    return OverlayArea{work, layer_alpha_mask(pixels, layer, layer_rect, work, 0, 0, placement)};
}

// Amounts start at zero, so pixels the paint loops skip remain untouched and their default colour
// is never drawn.
EffectPaint empty_paint(Rect rect)
{
    return {rect, std::vector<float>(plane_size(rect), 0.0f), std::vector<RgbColor>(plane_size(rect))};
}

} // namespace

EffectCoverage color_overlay_coverage(Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, ColorOverlayEffect const& effect, std::optional<Rect> const& placement)
{
    // Written as a negated comparison so that a NaN opacity is rejected along with zero and
    // negative ones.
    if (!effect.enabled || !(effect.opacity > 0.0f)) {
        return {};
    }
    auto const area = overlay_area(layer, pixels, render_rect, layer_rect, placement);
    if (!area) {
        return {};
    }
    float const layer_opacity = layer.opacity();
    EffectCoverage coverage{area->rect, std::vector<float>(plane_size(area->rect), 0.0f)};
    for (std::size_t i = 0; i < coverage.amount.size(); ++i) {
        float const a = area->alpha[i];
        if (a > 0.0f) {
            // Alpha 0.5 under an effect opacity of 0.8 and a layer opacity of 0.5 gives an amount
            // of 0.2.
            coverage.amount[i] = clamp_unit(a * effect.opacity * layer_opacity);
        }
    }
    return coverage;
}

Rect gradient_overlay_reference(Layer const& layer, PixelBuffer const& pixels, Rect layer_rect,
    LayerStyleGradient const& gradient)
{
    if (gradient.align_with_layer) {
        auto const visible = layer_visible_alpha_bounds(layer, pixels, layer_rect);
        if (visible && !visible->empty()) {
            return *visible;
        }
    }
    return layer_rect;
}

EffectPaint gradient_overlay_paint(Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, GradientOverlayEffect const& effect, std::optional<Rect> const& placement)
{
    if (!effect.enabled || !(effect.opacity > 0.0f)) {
        return {};
    }
    auto const area = overlay_area(layer, pixels, render_rect, layer_rect, placement);
    if (!area) {
        return {};
    }
    LayerStyleGradient const& gradient = effect.gradient;
    // The reference comes from the layer and not from the render rect, so a partial redraw places
    // the gradient exactly where a full one does.
    Rect const reference = gradient_overlay_reference(layer, pixels, layer_rect, gradient);
    float const layer_opacity = layer.opacity();
    Rect const work = area->rect;
    EffectPaint paint = empty_paint(work);
    std::size_t i = 0;
    for (int y = work.y; y < work.y + work.height; ++y) {
        // `i` advances in the loop header together with `x`, so the `continue` below cannot put it
        // out of step with the pixel.
        for (int x = work.x; x < work.x + work.width; ++x, ++i) {
            float const a = area->alpha[i];
            if (!(a > 0.0f)) {
                continue;
            }
            float const t = gradient_position(gradient, reference, x, y);
            paint.color[i] = gradient_color_dithered(gradient, t, x, y);
            // The gradient's own opacity at `t` is one more factor: alpha 1, effect opacity 0.5,
            // layer opacity 1 and stop opacity 0.5 give 0.25.
            paint.amount[i] = clamp_unit(a * effect.opacity * layer_opacity * gradient_stop_opacity(gradient, t));
        }
    }
    return paint;
}

EffectPaint pattern_overlay_paint(Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, PatternOverlayEffect const& effect, std::optional<Rect> const& placement,
    PatternStore const* patterns)
{
    // The store pointer is tested here because the lookup below goes through it.
    if (!effect.enabled || patterns == nullptr || !(effect.opacity > 0.0f)) {
        return {};
    }
    PatternResource const* pattern = patterns->find(effect.pattern_id);
    // A pattern that is not 8-bit RGB cannot be read as colour; skipping it
    // is what a missing pattern does too.
    if (pattern == nullptr || !pattern_is_samplable(pattern->pixels)) {
        return {};
    }
    auto const area = overlay_area(layer, pixels, render_rect, layer_rect, placement);
    if (!area) {
        return {};
    }
    double origin_x = double(effect.phase_x);
    double origin_y = double(effect.phase_y);
    // Linked, a phase of 3 with a reference point at 100 puts the origin at 103, so the pattern
    // travels with the layer. Unlinked, the phase alone sets the origin and a moved layer slides
    // over a fixed pattern.
    if (effect.link_with_layer) {
        auto const [reference_x, reference_y] = layer_effects_reference_point(layer);
        origin_x += reference_x;
        origin_y += reference_y;
    }
    PatternSampler const sampler =
        make_pattern_sampler(pattern->pixels, origin_x, origin_y, effect.scale, effect.angle);
    float const layer_opacity = layer.opacity();
    Rect const work = area->rect;
    EffectPaint paint = empty_paint(work);
    std::size_t i = 0;
    for (int y = work.y; y < work.y + work.height; ++y) {
        for (int x = work.x; x < work.x + work.width; ++x, ++i) {
            float const a = area->alpha[i];
            if (!(a > 0.0f)) {
                continue;
            }
            PatternSample const sample = sample_pattern(sampler, x, y);
            paint.color[i] = sample.color;
            // The sample's alpha scales the amount, so a fully transparent pattern pixel ends at 0
            // and leaves the layer as it was.
            paint.amount[i] = clamp_unit(layer_opacity * (effect.opacity * (a * sample.alpha)));
        }
    }
    return paint;
}

} // namespace velmor::render_detail

/*
 * Prepares colour, gradient and pattern overlays and paints them a row at a time, as a colour and
 * an amount for each pixel. The three factories follow one course: build the object, ask paints
 * whether there is anything to draw, and only then fill in what their kind needs. paint_row relies
 * on that state, so it needs an object for which paints succeeded. Its amounts already carry the
 * layer's alpha and the opacities.
 */
#include "render/effects/overlay_effects.h"

#include "core/pixels/layer_alpha.h"
#include "core/adjust/style_gradient_sampling.h"
#include "core/pixels/visible_alpha.h"

namespace velmor::render_detail {

Rect gradient_overlay_reference(Layer const& layer, PixelBuffer const& pixels, Rect layer_rect,
    LayerStyleGradient const& gradient)
{
    // A layer with no visible pixels has no bounds to align to, so its gradient falls back to the
    // layer rect.
    if (gradient.align_with_layer) {
        auto const visible = layer_visible_alpha_bounds(layer, pixels, layer_rect);
        if (visible && !visible->empty()) {
            return *visible;
        }
    }
    return layer_rect;
}

// Keeps the addresses of the layer and the pixels, so both must outlive the object.
OverlayRows::OverlayRows(Layer const& layer, PixelBuffer const& pixels, Rect layer_rect,
    std::optional<Rect> const& placement, Fill fill)
    : layer_(&layer)
    , pixels_(&pixels)
    , layer_rect_(layer_rect)
    , placement_(placement)
    , fill_(fill)
{
}

OverlayRows OverlayRows::color(Layer const& layer, PixelBuffer const& pixels, Rect render_rect, Rect layer_rect,
    ColorOverlayEffect const& effect, std::optional<Rect> const& placement)
{
    OverlayRows rows(layer, pixels, layer_rect, placement, Fill::color);
    if (rows.paints(render_rect, effect.enabled, effect.blend_mode, effect.opacity)) {
        rows.color_ = effect.color;
    }
    return rows;
}

OverlayRows OverlayRows::gradient(Layer const& layer, PixelBuffer const& pixels, Rect render_rect, Rect layer_rect,
    GradientOverlayEffect const& effect, std::optional<Rect> const& placement)
{
    OverlayRows rows(layer, pixels, layer_rect, placement, Fill::gradient);
    if (rows.paints(render_rect, effect.enabled, effect.blend_mode, effect.opacity)) {
        // Points into the effect, which must stay alive and in place until the last row is
        // painted.
        rows.gradient_ = &effect.gradient;
        rows.reference_ = gradient_overlay_reference(layer, pixels, layer_rect, effect.gradient);
    }
    return rows;
}

OverlayRows OverlayRows::pattern(Layer const& layer, PixelBuffer const& pixels, Rect render_rect, Rect layer_rect,
    PatternOverlayEffect const& effect, std::optional<Rect> const& placement, PatternStore const* patterns)
{
    OverlayRows rows(layer, pixels, layer_rect, placement, Fill::pattern);
    PatternResource const* pattern = patterns != nullptr ? patterns->find(effect.pattern_id) : nullptr;
    // A pattern that is not 8-bit RGB cannot be read as colour; it is
    // skipped like a missing one.
    bool const readable = pattern != nullptr && pattern_is_samplable(pattern->pixels);
    // Passing readable along with enabled makes a missing pattern end here, before its pixels are
    // used below.
    if (!rows.paints(render_rect, effect.enabled && readable, effect.blend_mode, effect.opacity)) {
        return rows;
    }
    double origin_x = double(effect.phase_x);
    double origin_y = double(effect.phase_y);
    if (effect.link_with_layer) {
        auto const [reference_x, reference_y] = layer_effects_reference_point(layer);
        origin_x += reference_x;
        origin_y += reference_y;
    }
    rows.sampler_ = make_pattern_sampler(pattern->pixels, origin_x, origin_y, effect.scale, effect.angle);
    return rows;
}

// Stores the rect, mode and opacity only when there is something to draw. A render rect spanning x
// 0 to 100 over a layer spanning 80 to 200 leaves 80 to 100, so rows are 20 wide. The negated
// comparison turns away a NaN opacity too.
bool OverlayRows::paints(Rect render_rect, bool enabled, BlendMode mode, float opacity)
{
    if (!enabled || !(opacity > 0.0f)) {
        return false;
    }
    Rect const work = intersect_rect(render_rect, layer_rect_);
    if (work.empty()) {
        return false;
    }
    rect_ = work;
    mode_ = mode;
    opacity_ = opacity;
    return true;
}

void OverlayRows::paint_row(int y, std::vector<float>& amount, std::vector<RgbColor>& color) const
{
    Rect const row{rect_.x, y, rect_.width, 1};
    // The layer's alpha becomes the row's amounts in place.
    amount = layer_alpha_mask(*pixels_, *layer_, layer_rect_, row, 0, 0, placement_);
    // Already final for a colour overlay; the other kinds replace it where the alpha is above 0.
    color.assign(std::size_t(rect_.width), color_);
    float const layer_opacity = layer_->opacity();
    for (int i = 0; i < rect_.width; ++i) {
        std::size_t const at = std::size_t(i);
        float const a = amount[at];
        if (!(a > 0.0f)) {
            amount[at] = 0.0f;
            continue;
        }
        int const x = rect_.x + i;
        switch (fill_) {
        case Fill::color:
            amount[at] = clamp_unit(a * opacity_ * layer_opacity);
            break;
        case Fill::gradient: {
            // One position serves both the colour and the stop opacity, so the two stay in step
            // along the gradient.
            float const t = gradient_position(*gradient_, reference_, x, y);
            color[at] = gradient_color_dithered(*gradient_, t, x, y);
            amount[at] = clamp_unit(a * opacity_ * layer_opacity * gradient_stop_opacity(*gradient_, t));
            break;
        }
        case Fill::pattern: {
            PatternSample const sample = sample_pattern(*sampler_, x, y);
            color[at] = sample.color;
            // With alpha, overlay opacity and pattern alpha all 0.5 and a layer opacity of 1, the
            // amount is 0.125.
            amount[at] = clamp_unit(layer_opacity * (opacity_ * (a * sample.alpha)));
            break;
        }
        }
    }
}

} // namespace velmor::render_detail

/*
 * Works out how far layer styles draw past the pixels, and the rectangles that result. The padding
 * of a style is its farthest-reaching effect, and groups and the document take the largest padding
 * found below them, not a sum. Render bounds instead pad each layer by its own amount and unite
 * the results. Layer visibility is not consulted, so hidden layers count too.
 */
#include "core/model/layer_bounds.h"

#include "core/model/document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velmor {
namespace {

// Sizes come from files and dialogs: a NaN or enormous value must not turn
// into an undefined conversion.
int whole_pixels(double value)
{
    // Infinity gives 0 like NaN, not the upper limit.
    if (!std::isfinite(value) || value <= 0.0) {
        return 0;
    }
    return value >= 1.0e6 ? 1000000 : int(value);
}

double ceil_non_negative(double value)
{
    // The order of arguments matters: std::max returns its first one when the second is NaN, so
    // NaN becomes 0.
    return std::ceil(std::max(0.0, value));
}

// Adds both offsets so that one padding covers all four sides. Angle 120, distance 10 and size 5
// give offsets 5 and 9, so 5 + 9 + 5 + 2 = 21.
double drop_shadow_padding(DropShadowEffect const& effect)
{
    double const theta = (180.0 - double(effect.angle)) * std::numbers::pi / 180.0;
    double const distance = double(effect.distance);
    return std::fabs(std::round(std::cos(theta) * distance)) + std::fabs(std::round(std::sin(theta) * distance))
        + ceil_non_negative(double(effect.size)) + 2.0;
}

bool bevel_reaches_outside(BevelStyle style)
{
    return style == BevelStyle::outer_bevel || style == BevelStyle::emboss || style == BevelStyle::pillow_emboss;
}

} // namespace

Rect clipped_mask_bounds(Rect clip, Rect r, int margin)
{
    return intersect_rect(clip, outset_rect(r, std::max(margin, 0)));
}

Rect layer_pixel_bounds(Layer const& layer)
{
    Rect const bounds = layer.bounds();
    if (!bounds.empty()) {
        return bounds;
    }
    return Rect::from_size(layer.pixels().width(), layer.pixels().height());
}

int layer_style_effect_padding(LayerStyle const& style)
{
    if (!style.show_effects || style.empty()) {
        return 0;
    }
    double padding = 0.0;
    // A NaN candidate loses the comparison and leaves the running padding as it was.
    auto consider = [&padding](double candidate) { padding = std::max(padding, candidate); };
    for (DropShadowEffect const& e : style.drop_shadows) {
        // Size is not tested here, unlike for the other effects: a shadow of size 0 still reaches
        // out by its distance.
        if (e.enabled && e.opacity > 0.0f) {
            consider(drop_shadow_padding(e));
        }
    }
    for (OuterGlowEffect const& e : style.outer_glows) {
        if (e.enabled && e.opacity > 0.0f && e.size > 0.0f) {
            consider(std::ceil(double(e.size)) + 2.0);
        }
    }
    for (SatinEffect const& e : style.satins) {
        if (e.enabled && e.opacity > 0.0f && e.size > 0.0f) {
            consider(std::max(std::ceil(double(e.size)), 1.0) + 1.0);
        }
    }
    for (StrokeEffect const& e : style.strokes) {
        if (e.enabled && e.opacity > 0.0f && e.size > 0.0f) {
            consider(std::max(std::ceil(double(e.size)), 1.0) + 1.0);
        }
    }
    for (BevelEffect const& e : style.bevels) {
        if (e.enabled && e.size > 0.0f && (e.highlight_opacity > 0.0f || e.shadow_opacity > 0.0f)
            && bevel_reaches_outside(e.bevel_style)) {
            // A soften below 0 (or not a number, from a damaged file) blurs
            // nothing and must not shrink the reach below the bevel's size.
            consider(ceil_non_negative(double(e.size) + std::max(0.0, double(e.soften))) + 2.0);
        }
    }
    return whole_pixels(padding);
}

int layer_effect_padding(Layer const& layer)
{
    if (layer.kind() != LayerKind::group) {
        return layer_style_effect_padding(layer.layer_style());
    }
    // A group's own style is left out. Children with paddings 4 and 21 give 21.
    int padding = 0;
    for (Layer const& child : layer.children()) {
        padding = std::max(padding, layer_effect_padding(child));
    }
    return padding;
}

int document_effect_padding(Document const& document)
{
    int padding = 0;
    for (Layer const& layer : document.layers()) {
        padding = std::max(padding, layer_effect_padding(layer));
    }
    return padding;
}

Rect layer_bounds_with_effects(Layer const& layer, Rect r)
{
    // Returned before padding could give an empty rectangle an area.
    if (r.empty()) {
        return r;
    }
    int const padding = layer_effect_padding(layer);
    return padding == 0 ? r : outset_rect(r, padding);
}

Rect layer_render_bounds(Layer const& layer)
{
    if (layer.kind() != LayerKind::group) {
        return layer_bounds_with_effects(layer, layer.bounds());
    }
    Rect united;
    for (Layer const& child : layer.children()) {
        united = unite_rect(united, layer_render_bounds(child));
    }
    return united;
}

bool layer_style_preview_is_expensive(Layer const& layer, Rect view)
{
    int const padding = layer_effect_padding(layer);
    if (padding == 0 || view.empty()) {
        return false;
    }
    // Past this padding the answer is yes, however little of the view is covered.
    if (padding > 95) {
        return true;
    }
    std::int64_t const area = std::int64_t(view.width) * view.height;
    Rect const covered = intersect_rect(view, layer_render_bounds(layer));
    // True from a quarter of the view upwards: a 100 by 100 view needs 2500 covered pixels, since
    // 4 * 2500 = 10000. The products are 64-bit so that large sizes do not overflow int.
    return area > 0 && 4 * std::int64_t(covered.width) * covered.height >= area;
}

} // namespace velmor

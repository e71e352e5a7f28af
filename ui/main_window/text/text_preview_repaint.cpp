#include "ui/main_window/text/text_preview_repaint.h"

#include "core/model/layer_bounds.h"
#include "core/pixels/placed_pixels_change.h"
#include "core/pixels/visible_alpha.h"
#include "render/effects/shadow_glow_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmor::ui {

namespace {

template <typename Effects>
bool none_enabled(Effects const& effects)
{
    return std::none_of(effects.begin(), effects.end(), [](auto const& e) { return e.enabled; });
}

bool shadow_draws(DropShadowEffect const& e)
{
    return e.enabled && e.opacity > 0.0f;
}

// Drop shadows without spread are a blur of the layer's alpha: a pixel
// depends on the alpha within the shadow's reach and on where the blurred
// extent ends. A spread shadow's peaks come from the whole shape.
bool only_local_drop_shadows(LayerStyle const& style)
{
    if (!style.show_effects || style.empty()) {
        return true;
    }
    if (!(none_enabled(style.inner_shadows) && none_enabled(style.outer_glows) && none_enabled(style.inner_glows)
            && none_enabled(style.color_overlays) && none_enabled(style.gradient_overlays)
            && none_enabled(style.pattern_overlays) && none_enabled(style.strokes) && none_enabled(style.bevels)
            && none_enabled(style.satins))) {
        return false;
    }
    return std::all_of(style.drop_shadows.begin(), style.drop_shadows.end(), [](DropShadowEffect const& e) {
        return !shadow_draws(e) || !(std::max(e.size, 0.0f) * std::clamp(e.spread / 100.0f, 0.0f, 1.0f) > 0.0f);
    });
}

// The shadow's blurred extent, as the compositor works it out.
Rect shadow_extent(DropShadowEffect const& e, Rect visible)
{
    render_detail::ShadowOffset const offset = render_detail::shadow_offset(e.angle, e.distance);
    visible.x += offset.dx;
    visible.y += offset.dy;
    return outset_rect(visible, int(std::ceil(std::max(e.size, 0.0f))) + 2);
}

// Pixels within `reach` of an edge of the blurred extent depend on where
// that edge lies: a moved edge redraws the band it sweeps, across the whole
// extent.
void add_moved_edges(std::vector<Rect>& areas, Rect before, Rect after, int reach)
{
    Rect const whole = unite_rect(before, after);
    auto band = [&](int a, int b, bool vertical) {
        int const low = std::min(a, b) - reach;
        int const high = std::max(a, b) + reach;
        areas.push_back(vertical ? Rect{low, whole.y, high - low, whole.height}
                                 : Rect{whole.x, low, whole.width, high - low});
    };
    if (before.x != after.x) {
        band(before.x, after.x, true);
    }
    if (before.x + before.width != after.x + after.width) {
        band(before.x + before.width, after.x + after.width, true);
    }
    if (before.y != after.y) {
        band(before.y, after.y, false);
    }
    if (before.y + before.height != after.y + after.height) {
        band(before.y + before.height, after.y + after.height, false);
    }
}

} // namespace

std::optional<std::vector<Rect>> text_preview_changed_area(Layer const& preview, PixelBuffer const& pixels, Rect placement,
    Layer const& edited)
{
    LayerStyle const& style = edited.layer_style();
    if (!(preview.layer_style() == style) || preview.opacity() != edited.opacity()
        || preview.fill_opacity() != edited.fill_opacity() || preview.blend_mode() != edited.blend_mode()
        || !only_local_drop_shadows(style)) {
        return std::nullopt;
    }
    Rect const changed = placed_pixels_change(preview.pixels(), preview.bounds(), pixels, placement);
    if (changed.empty()) {
        return std::vector<Rect>{};
    }
    int const reach = layer_style_effect_padding(style);
    if (reach == 0) {
        return std::vector<Rect>{changed};
    }
    std::vector<Rect> areas{outset_rect(changed, reach)};
    std::optional<Rect> const before = layer_visible_alpha_bounds(preview.pixels(), preview.bounds());
    std::optional<Rect> const after = layer_visible_alpha_bounds(pixels, placement);
    if (before && after) {
        for (DropShadowEffect const& e : style.drop_shadows) {
            if (!shadow_draws(e)) {
                continue;
            }
            Rect const old_extent = shadow_extent(e, *before);
            Rect const new_extent = shadow_extent(e, *after);
            if (render_detail::shadow_mask_supersampled(old_extent.width, old_extent.height, e.size)
                != render_detail::shadow_mask_supersampled(new_extent.width, new_extent.height, e.size)) {
                return std::nullopt;
            }
            add_moved_edges(areas, old_extent, new_extent, reach);
        }
    }
    return areas;
}

} // namespace velmor::ui

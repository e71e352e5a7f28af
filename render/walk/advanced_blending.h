#pragma once

#include "render/targets/scratch_target.h"
#include "render/targets/target_operations.h"

#include "core/model/layer_blending_options.h"
#include "core/pixels/layer_alpha.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velmor::render_detail {

// The colour that a channel left out of the layer's blend keeps: what lay
// beneath, premultiplied by the alpha it had, so over an opaque backdrop it
// is the backdrop's own value and over transparency it adds no ink.
inline std::uint8_t kept_channel_value(std::uint8_t under, float under_alpha, float out_alpha)
{
    if (!(out_alpha > 0.0f)) {
        return under;
    }
    return clamp_byte(float(under) * clamp_unit(under_alpha) / out_alpha);
}

// Draws a layer with `draw()`, then gives every channel the layer does not
// blend into back the value it had beneath, over `rect`, which covers
// everything the layer may draw.
template <class Target, typename Draw>
void composite_with_blend_channels(Target& target, BlendChannels channels, Rect rect, Draw&& draw)
{
    rect = intersect_rect(rect, target.rect());
    if (rect.empty()) {
        draw();
        return;
    }
    BackdropSnapshot const under = take_backdrop_snapshot(target, rect);
    draw();
    std::size_t i = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x, ++i) {
            TargetPixel const drawn = target.read(x, y);
            Rgb8 color = drawn.color;
            for (int c = 0; c < 3; ++c) {
                if (!channels.includes(c)) {
                    color[c] = kept_channel_value(under.rgb[i * 3 + std::size_t(c)], under.alpha[i], drawn.alpha);
                }
            }
            if (color != drawn.color) {
                target.set_color(x, y, color);
            }
        }
    }
}

// A layer that knocks out: inside its shape (pixel alpha, mask and opacity)
// it is drawn over `initial`, what lay beneath its group, instead of over the
// group's layers below it. `draw(scratch)` draws the layer over a copy of the
// initial backdrop, giving S; the result, premultiplied, is
// S + (1 - shape) x (current - initial): the current picture outside the
// shape, S inside it, and effects beyond the shape added to the current one.
template <class Target, typename Draw>
void composite_knockout_layer(Target& target, Layer const& layer, Rect layer_rect,
    std::optional<Rect> const& mask_placement, BackdropSnapshot const& initial, Draw&& draw)
{
    Rect const rect = intersect_rect(initial.rect, target.rect());
    if (rect.empty()) {
        return;
    }
    ScratchTarget scratch(rect, false);
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            scratch.set_pixel(x, y, snapshot_pixel(initial, x, y));
        }
    }
    draw(scratch);
    std::vector<float> const shape
        = layer_alpha_mask(layer, layer_rect, rect, 0, 0, mask_placement);
    float const opacity = layer.opacity();
    std::size_t i = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x, ++i) {
            float const cut = clamp_unit(shape[i] * opacity);
            TargetPixel const drawn = scratch.read(x, y);
            TargetPixel const under = snapshot_pixel(initial, x, y);
            if (!(cut > 0.0f) && drawn.color == under.color && drawn.alpha == under.alpha) {
                continue;
            }
            TargetPixel const current = target.read(x, y);
            float const keep = 1.0f - cut;
            float const alpha = clamp_unit(drawn.alpha + keep * (current.alpha - under.alpha));
            TargetPixel result;
            result.alpha = alpha;
            if (alpha > 0.0f) {
                for (int c = 0; c < 3; ++c) {
                    float const premultiplied = float(drawn.color[c]) * drawn.alpha
                        + keep * (float(current.color[c]) * current.alpha - float(under.color[c]) * under.alpha);
                    result.color[c] = clamp_byte(premultiplied / alpha);
                }
            }
            target.mix_toward(x, y, result, 1.0f);
        }
    }
}

} // namespace velmor::render_detail

#pragma once

#include "core/pixels/blend_mode.h"
#include "core/pixels/colors.h"
#include "core/model/layer.h"
#include "core/model/layer_effects.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "render/effects/shadow_glow_effects.h"
#include "render/cache/style_mask_cache.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace velmor::render_detail {

// One satin prepared for a layer's composite: its record in the layer's
// style and its mask, which may be shared with the style-mask cache and is
// therefore never written.
struct SatinMask {
    SatinEffect const* effect = nullptr;
    std::shared_ptr<StyleMaskEntry const> mask;
    Rect rect; // mask->values[(y - rect.y) * rect.width + (x - rect.x)] is document pixel (x, y)

    float at(int x, int y) const
    {
        if (!mask || x < rect.x || y < rect.y || x - rect.x >= rect.width || y - rect.y >= rect.height) {
            return 0.0f;
        }
        std::size_t const i = std::size_t(y - rect.y) * std::size_t(rect.width) + std::size_t(x - rect.x);
        return i < mask->values.size() ? mask->values[i] : 0.0f;
    }
};

// The satin over `mask_rect`: where the layer's alpha moved by (dx, dy) and
// by (-dx, -dy) disagree, blurred by `size`; inverted on request.
std::vector<float> compute_satin_mask(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect,
    Rect mask_rect, int dx, int dy, float size, bool invert, std::optional<Rect> const& placement);

// One direction of the tent blur of radius r: each output is the sum of
// (r - |p - k|) a(k) over the samples of its line, divided by r * r, so that
// coverage fades towards the ends. Sample k of line n is at
// n * line_step + k * sample_step in both planes.
void tent_blur_lines(int radius, std::vector<float> const& source, std::vector<float>& destination,
    int line_count, int line_length, std::ptrdiff_t line_step, std::ptrdiff_t sample_step);
// Rows, then columns, with radius round(size) but at least 2; nothing when
// size <= 0.
void tent_blur_mask(std::vector<float>& plane, int width, int height, float size);

// The satin's mask through the style-mask cache (kind 6) when the provider
// accepts the draw rect, else computed privately over `clipped_rect`.
AcquiredStyleMask acquire_satin_mask(StyleMaskProvider const* provider, Layer const& layer, PixelBuffer const& pixels,
    Rect layer_rect, SatinEffect const& satin, int index, Rect full_rect, Rect draw_rect,
    std::optional<Rect> const& placement, Rect clipped_rect, int dx, int dy);

// Prepares the satin at `index` of the layer's satin list for a composite of
// `work_rect` and appends it; a disabled satin or one of opacity <= 0 is skipped.
void collect_satin_mask(std::vector<SatinMask>& satins, PixelBuffer const& pixels, Layer const& layer,
    Rect layer_rect, Rect work_rect, SatinEffect const& satin, int index, std::optional<Rect> const& placement,
    StyleMaskProvider const* style_masks);

// The layer's colour at (x, y) tinted by every satin in order, before the
// layer itself is composited.
inline Rgb8 mix_satins_into_color(Rgb8 color, int x, int y, std::vector<SatinMask> const& satins)
{
    for (SatinMask const& satin : satins) {
        float const n = satin.at(x, y) * clamp_unit(satin.effect->opacity);
        if (n > 0.0f) {
            RgbColor const c = satin.effect->color;
            color = composite_blended_rgb(Rgb8{c.r, c.g, c.b}, color, satin.effect->blend_mode, n, 1.0f);
        }
    }
    return color;
}

// Per pixel of row y of `work_rect`: the layer's alpha byte / 255 times its
// layer mask times its opacity; 0 outside its pixels.
void satin_base_row(Layer const& layer, PixelBuffer const& pixels, int y, Rect work_rect, Rect layer_rect,
    std::optional<Rect> const& placement, std::vector<float>& base);

// The satins drawn over the layer's pixels with their own blend modes, inside
// the layer's alpha, mask and opacity; used when they cannot be mixed into
// the layer's own colour.
template <typename Blend>
void composite_satin_masks(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect work_rect,
    Rect layer_rect, std::optional<Rect> const& placement, std::vector<SatinMask> const& satins)
{
    if (work_rect.empty() || satins.empty()) {
        return;
    }
    std::vector<float> base;
    for (int y = work_rect.y; y < work_rect.y + work_rect.height; ++y) {
        satin_base_row(layer, pixels, y, work_rect, layer_rect, placement, base);
        for (int i = 0; i < work_rect.width; ++i) {
            float const b = base[std::size_t(i)];
            if (!(b > 0.0f)) {
                continue;
            }
            int const x = work_rect.x + i;
            for (SatinMask const& satin : satins) {
                float const amount = b * satin.at(x, y) * clamp_unit(satin.effect->opacity);
                if (amount > 0.0f) {
                    blend(x, y, satin.effect->color, satin.effect->blend_mode, clamp_unit(amount));
                }
            }
        }
    }
}

} // namespace velmor::render_detail

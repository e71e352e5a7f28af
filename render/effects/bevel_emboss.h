#pragma once

#include "core/pixels/blend_mode.h"
#include "core/pixels/colors.h"
#include "core/model/layer.h"
#include "core/model/layer_effects.h"
#include "core/model/pattern_store.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "render/effects/bevel_height_map.h"
#include "render/effects/shadow_glow_effects.h"
#include "render/cache/style_mask_cache.h"
#include "render/targets/target_operations.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::render_detail {

// The direction towards a light at `angle` degrees around the layer and
// `altitude` degrees above it (clamped to 0..90), in image coordinates (y
// down): an angle of 120 lights from the upper left.
struct BevelLight {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
BevelLight bevel_light(float angle, float altitude);

// How much highlight and how much shadow each pixel of `rect` receives
// (0..1, opacities and the layer mask applied). A pixel gets one or the
// other: the slope faces the light or turns away from it.
struct BevelShading {
    Rect rect;
    std::vector<float> highlight;
    std::vector<float> shadow;
};

BevelShading bevel_shading(EffectMaskSource const& source, Rect render_rect, BevelEffect const& effect,
    StyleMaskProvider const* provider, int index, PatternStore const* patterns,
    std::vector<StrokeEffect> const* strokes);

// bevel_shading of a layer's own pixels.
inline BevelShading layer_bevel_shading(Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, BevelEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index, PatternStore const* patterns,
    std::vector<StrokeEffect> const* strokes)
{
    EffectMaskSource const source{layer, pixels, layer_rect, placement};
    return bevel_shading(source, render_rect, effect, provider, index, patterns, strokes);
}

// Linear Burn and Linear Dodge shading goes inside the blend: the colour is
// faded toward the mode's neutral colour (white for Linear Burn, black for
// Linear Dodge) by the amount, then blended whole, so a shadow darkens by
// the amount and clips at black where mixing the fully burnt colour by the
// amount would leave it grey. Only the layer's opacity still mixes.
bool bevel_mode_fades_color(BlendMode mode);
RgbColor bevel_color_faded_toward_neutral(RgbColor color, BlendMode mode, float amount);

template <typename Blend>
void paint_bevel_pixel(Blend&& blend, int x, int y, RgbColor color, BlendMode mode, float amount, float layer_opacity)
{
    if (bevel_mode_fades_color(mode) && layer_opacity > 0.0f) {
        blend(x, y, bevel_color_faded_toward_neutral(color, mode, clamp_unit(amount / layer_opacity)), mode,
            layer_opacity);
    } else {
        blend(x, y, color, mode, amount);
    }
}

// Paints one bevel through the target's pixel blend, which takes
// (x, y, colour, blend mode, amount). `strokes` is the layer's stroke list,
// which only a stroke emboss reads; `patterns` feeds the texture.
template <typename Blend>
void render_bevel_emboss(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, BevelEffect const& effect, std::optional<Rect> const& placement,
    StyleMaskProvider const* provider, int index, PatternStore const* patterns,
    std::vector<StrokeEffect> const* strokes)
{
    BevelShading const shading = layer_bevel_shading(
        layer, pixels, render_rect, layer_rect, effect, placement, provider, index, patterns, strokes);
    Rect const r = shading.rect;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            std::size_t const i = std::size_t(y) * std::size_t(r.width) + std::size_t(x);
            if (shading.highlight[i] > 0.0f) {
                paint_bevel_pixel(blend, r.x + x, r.y + y, effect.highlight_color, effect.highlight_blend_mode,
                    shading.highlight[i], layer.opacity());
            } else if (shading.shadow[i] > 0.0f) {
                paint_bevel_pixel(blend, r.x + x, r.y + y, effect.shadow_color, effect.shadow_blend_mode,
                    shading.shadow[i], layer.opacity());
            }
        }
    }
}

// Draws one bevel's shading (of a layer at `layer_opacity`) into the target
// through its row blend, one run of highlight or of shadow at a time; a
// pixel gets one or the other, so the bytes are those render_bevel_emboss
// gives through blend_pixel, without a call per pixel. A shape's flat
// inside, between its lit and shaded edges, reaches no blend at all.
template <class Target>
void draw_bevel_shading_rows(Target& target, BevelShading const& shading, BevelEffect const& effect, float layer_opacity)
{
    Rect const r = shading.rect;
    std::size_t const area = r.empty() ? 0 : std::size_t(r.width) * std::size_t(r.height);
    if (area == 0 || shading.highlight.size() < area || shading.shadow.size() < area) {
        return;
    }
    struct Side {
        RgbColor color;
        BlendMode mode;
        bool fades;
        std::vector<std::uint8_t> colors;
    };
    auto side_of = [&](RgbColor color, BlendMode mode) {
        Side side{color, mode, bevel_mode_fades_color(mode) && layer_opacity > 0.0f,
            std::vector<std::uint8_t>(std::size_t(r.width) * 3)};
        for (std::size_t i = 0; i < side.colors.size(); i += 3) {
            side.colors[i] = color.r;
            side.colors[i + 1] = color.g;
            side.colors[i + 2] = color.b;
        }
        return side;
    };
    Side lit_side = side_of(effect.highlight_color, effect.highlight_blend_mode);
    Side shaded_side = side_of(effect.shadow_color, effect.shadow_blend_mode);
    std::vector<float> amounts(std::size_t(r.width));
    for (int y = 0; y < r.height; ++y) {
        std::size_t const row = std::size_t(y) * std::size_t(r.width);
        float const* lit = shading.highlight.data() + row;
        float const* shaded = shading.shadow.data() + row;
        int x = 0;
        while (x < r.width) {
            bool const is_lit = lit[x] > 0.0f;
            if (!is_lit && !(shaded[x] > 0.0f)) {
                ++x;
                continue;
            }
            Side& side = is_lit ? lit_side : shaded_side;
            float const* plane = is_lit ? lit : shaded;
            int const first = x;
            for (; x < r.width && (is_lit ? lit[x] > 0.0f : !(lit[x] > 0.0f) && shaded[x] > 0.0f); ++x) {
                float amount = plane[x];
                if (side.fades) {
                    RgbColor const faded
                        = bevel_color_faded_toward_neutral(side.color, side.mode, clamp_unit(amount / layer_opacity));
                    std::uint8_t* c = side.colors.data() + std::size_t(x) * 3;
                    c[0] = faded.r;
                    c[1] = faded.g;
                    c[2] = faded.b;
                    amount = layer_opacity;
                }
                amounts[std::size_t(x)] = amount;
            }
            blend_row(target, r.x + first, r.y + y, side.colors.data() + std::size_t(first) * 3, 3,
                amounts.data() + first, x - first, side.mode);
        }
    }
}

} // namespace velmor::render_detail

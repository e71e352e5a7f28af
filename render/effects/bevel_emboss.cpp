#include "render/effects/bevel_emboss.h"

#include "core/adjust/style_contour.h"
#include "core/model/layer_bounds.h"
#include "core/pixels/layer_alpha.h"

#include <algorithm>
#include <cmath>

namespace velmor::render_detail {

namespace {

// Sizes beyond this many pixels are taken as this many, so that reaches
// stay well inside int.
constexpr float largest_reach = 1000000.0f;

// Whole pixels, rounded up; 0 for negative and NaN values.
int ceil_pixels(float value)
{
    if (!(value > 0.0f)) {
        return 0;
    }
    return int(std::ceil(std::min(value, largest_reach)));
}

bool known_style(BevelStyle style)
{
    switch (style) {
    case BevelStyle::inner_bevel:
    case BevelStyle::outer_bevel:
    case BevelStyle::emboss:
    case BevelStyle::pillow_emboss:
    case BevelStyle::stroke_emboss:
        return true;
    }
    return false;
}

// How far the widest usable stroke reaches beyond the layer's edge; nothing
// when no stroke is usable.
std::optional<int> stroke_reach(std::vector<StrokeEffect> const* strokes)
{
    if (strokes == nullptr) {
        return std::nullopt;
    }
    std::optional<int> reach;
    for (StrokeEffect const& stroke : *strokes) {
        if (stroke_draws(stroke)) {
            reach = std::max(reach.value_or(0), ceil_pixels(stroke.size) + 1);
        }
    }
    return reach;
}

// Where the bevel shows: inside the shape, outside it, or both.
float style_coverage(BevelStyle style, float coverage)
{
    switch (style) {
    case BevelStyle::inner_bevel:
    case BevelStyle::stroke_emboss:
        return coverage;
    case BevelStyle::outer_bevel:
        return 1.0f - coverage;
    case BevelStyle::emboss:
    case BevelStyle::pillow_emboss:
        return 1.0f;
    }
    return 0.0f;
}

// One plane of a height-map entry, read with 0 outside it.
struct PlaneView {
    float const* values = nullptr;
    Rect rect;

    PlaneView(std::vector<float> const* plane, Rect plane_rect)
    {
        if (plane != nullptr && !plane_rect.empty()
            && plane->size() == std::size_t(plane_rect.width) * std::size_t(plane_rect.height)) {
            values = plane->data();
            rect = plane_rect;
        }
    }

    float at(int x, int y) const
    {
        unsigned const column = unsigned(x) - unsigned(rect.x);
        unsigned const row = unsigned(y) - unsigned(rect.y);
        if (values == nullptr || column >= unsigned(rect.width) || row >= unsigned(rect.height)) {
            return 0.0f;
        }
        return values[std::size_t(row) * std::size_t(rect.width) + column];
    }
};

} // namespace

BevelLight bevel_light(float angle, float altitude)
{
    constexpr float pi = 3.1415927f;
    float const t = (180.0f - angle) * pi / 180.0f;
    float const e = std::clamp(altitude, 0.0f, 90.0f) * pi / 180.0f;
    return {-std::cos(t) * std::cos(e), -std::sin(t) * std::cos(e), std::sin(e)};
}

BevelShading bevel_shading(EffectMaskSource const& source, Rect render_rect, BevelEffect const& effect,
    StyleMaskProvider const* provider, int index, PatternStore const* patterns,
    std::vector<StrokeEffect> const* strokes)
{
    if (!effect.enabled || !(effect.size > 0.0f)
        || (!(effect.highlight_opacity > 0.0f) && !(effect.shadow_opacity > 0.0f))
        || !known_style(effect.bevel_style)) {
        return {};
    }
    bool const stroke_emboss = effect.bevel_style == BevelStyle::stroke_emboss;
    int reach = 0;
    if (stroke_emboss) {
        std::optional<int> const strokes_reach = stroke_reach(strokes);
        if (!strokes_reach) {
            return {};
        }
        reach = *strokes_reach;
    }
    // A soften that is not above 0 blurs nothing, so it must not shrink the
    // reach below what the size alone gives.
    float const soften = effect.soften > 0.0f ? effect.soften : 0.0f;
    int const margin = ceil_pixels(effect.size + soften) + reach;
    Rect const effect_rect =
        effect.bevel_style == BevelStyle::inner_bevel ? source.layer_rect : outset_rect(source.layer_rect, margin + 2);
    Rect const work = intersect_rect(render_rect, effect_rect);
    if (work.empty()) {
        return {};
    }
    BevelLight const light = bevel_light(effect.angle, effect.altitude);
    Rect const full = outset_rect(source.layer_rect, margin + 3);
    AcquiredStyleMask const mask = acquire_style_mask(provider, source.layer, source.layer_rect,
        style_mask_bevel_height_map, index, full, effect_rect, source.placement,
        clipped_mask_bounds(full, work, margin + 3), [&](Rect r) {
            return compute_bevel_height_map(source.pixels, source.layer, source.layer_rect, r, source.placement,
                effect, patterns, strokes, stroke_emboss);
        });
    PlaneView const height(mask.entry ? &mask.entry->values : nullptr, mask.rect);
    PlaneView const coverage(mask.entry ? &mask.entry->source_coverage : nullptr, mask.rect);

    std::optional<StyleContourLut> gloss;
    if (!style_contour_is_linear(effect.gloss_contour)) {
        gloss = build_style_contour_lut(effect.gloss_contour);
    }
    // The relief stands `depth` times its size high; the slope between the
    // two neighbours spans two pixels.
    float const steepness = std::clamp(effect.depth, 0.01f, 10.0f) * std::max(bevel_relief_size(effect), 1.0f) / 2.0f;
    float const sign = effect.direction_up ? 1.0f : -1.0f;
    bool const hides = layer_mask_hides_effects(source.layer);
    float const layer_opacity = source.layer.opacity();

    std::size_t const count = std::size_t(work.width) * std::size_t(work.height);
    BevelShading shading{work, std::vector<float>(count, 0.0f), std::vector<float>(count, 0.0f)};
    for (int y = work.y; y < work.y + work.height; ++y) {
        for (int x = work.x; x < work.x + work.width; ++x) {
            float q = style_coverage(effect.bevel_style, clamp_unit(coverage.at(x, y)));
            if (!(q > 0.0f)) {
                continue;
            }
            float const l = height.at(x - 1, y);
            float const r = height.at(x + 1, y);
            float const u = height.at(x, y - 1);
            float const d = height.at(x, y + 1);
            // Flat ground faces straight up and is lit exactly as much as no
            // relief at all: nothing is drawn there unless a gloss contour
            // maps that level to a shade.
            if (!gloss && l == r && u == d) {
                continue;
            }
            float const gx = sign * steepness * (l - r);
            float const gy = sign * steepness * (u - d);
            float const z = std::max(std::sqrt(gx * gx + gy * gy + 1.0f), 0.0001f);
            float const nx = gx / z;
            float const ny = gy / z;
            float const nz = 1.0f / z;
            // 0 on flat ground, positive on slopes that face the light; twice
            // the change in lighting, as the saved pictures show (layer_comps.psd
            // at altitude 30 and layer_params.psd at 40 are lit that strongly
            // on both sides).
            float shade = 2.0f * (nx * light.x + ny * light.y + (nz - 1.0f) * light.z);
            if (gloss) {
                shade = 2.0f * sample_style_contour_lut(*gloss, clamp_unit((shade + 1.0f) * 0.5f),
                                   effect.gloss_anti_aliased)
                    - 1.0f;
            }
            if (hides) {
                q *= bevel_layer_mask_alpha(source.layer, x, y, source.placement);
            }
            std::size_t const i = std::size_t(y - work.y) * std::size_t(work.width) + std::size_t(x - work.x);
            if (shade > 0.0f) {
                shading.highlight[i] = clamp_unit(q * clamp_unit(shade) * effect.highlight_opacity * layer_opacity);
            } else if (shade < 0.0f) {
                shading.shadow[i] = clamp_unit(q * clamp_unit(-shade) * effect.shadow_opacity * layer_opacity);
            }
        }
    }
    return shading;
}

bool bevel_mode_fades_color(BlendMode mode)
{
    return mode == BlendMode::linear_burn || mode == BlendMode::linear_dodge;
}

RgbColor bevel_color_faded_toward_neutral(RgbColor color, BlendMode mode, float amount)
{
    float const neutral = mode == BlendMode::linear_burn ? 255.0f : 0.0f;
    auto fade = [&](std::uint8_t value) {
        return std::uint8_t(std::lround(neutral + (float(value) - neutral) * clamp_unit(amount)));
    };
    return RgbColor{fade(color.r), fade(color.g), fade(color.b)};
}

} // namespace velmor::render_detail

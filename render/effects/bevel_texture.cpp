/*
 * Adds a pattern's brightness to a bevel's height map as fine relief. apply_bevel_texture looks up
 * the pattern, sets a sampler over it, turns the samples under the mask rect into a signed,
 * smoothed plane and adds that to the heights, scaled by the depth and a weight per pixel.
 */
#include "render/effects/bevel_texture.h"

#include "core/pixels/blend_mode.h"
#include "render/effects/bevel_height_map.h"
#include "render/effects/pattern_sampler.h"

#include <cmath>
#include <cstddef>

namespace velmor::render_detail {

namespace {

// The pixels stay in the store, so the returned pointer is good only while the store keeps that
// pattern.
PixelBuffer const* texture_pattern(BevelEffect const& effect, PatternStore const* patterns)
{
    if (!effect.use_texture || patterns == nullptr) {
        return nullptr;
    }
    PatternResource const* pattern = patterns->find(effect.texture_pattern_id);
    if (pattern == nullptr || !pattern_is_samplable(pattern->pixels)) {
        return nullptr;
    }
    return &pattern->pixels;
}

// How far the texture lifts each pixel, -0.5..0.5 by the pattern's
// brightness (its alpha does not count), softened by one pixel each way.
std::vector<float> texture_relief(PatternSampler const& sampler, Rect mask_rect, bool invert)
{
    std::vector<float> relief(std::size_t(mask_rect.width) * std::size_t(mask_rect.height));
    for (int y = 0; y < mask_rect.height; ++y) {
        for (int x = 0; x < mask_rect.width; ++x) {
            RgbColor const c = sample_pattern(sampler, mask_rect.x + x, mask_rect.y + y).color;
            // The weights add up to 1000, and 1000 * 255 = 255000, so white gives 1 and black 0.
            // Without invert, white sinks the height by 0.5 and black lifts it by 0.5.
            float const lum = float(299 * int(c.r) + 590 * int(c.g) + 111 * int(c.b)) / 255000.0f;
            relief[std::size_t(y) * std::size_t(mask_rect.width) + std::size_t(x)] =
                invert ? lum - 0.5f : 0.5f - lum;
        }
    }
    smooth_3tap(relief, mask_rect.width, mask_rect.height, PlaneDirection::rows);
    smooth_3tap(relief, mask_rect.width, mask_rect.height, PlaneDirection::columns);
    return relief;
}

} // namespace

void apply_bevel_texture(std::vector<float>& height, std::vector<float> const& coverage, Rect mask_rect,
    Layer const& layer, BevelEffect const& effect, PatternStore const* patterns)
{
    PixelBuffer const* pattern = texture_pattern(effect, patterns);
    if (pattern == nullptr || mask_rect.empty()) {
        return;
    }
    double origin_x = effect.texture_phase_x;
    double origin_y = effect.texture_phase_y;
    if (effect.texture_link_with_layer) {
        auto const [reference_x, reference_y] = layer_effects_reference_point(layer);
        origin_x += reference_x;
        origin_y += reference_y;
    }
    PatternSampler const sampler = make_pattern_sampler(*pattern, origin_x, origin_y, effect.texture_scale, 0.0f);
    std::vector<float> const relief = texture_relief(sampler, mask_rect, effect.texture_invert);
    bool const weighted_by_coverage =
        effect.bevel_style == BevelStyle::inner_bevel || effect.bevel_style == BevelStyle::stroke_emboss;
    for (std::size_t i = 0; i < height.size(); ++i) {
        // The slope weight is 1 at height 0.5 and 0 at heights 0 and 1; a height of 0.25 gets 0.5.
        // It is taken before this pixel's height changes.
        float const weight = weighted_by_coverage ? coverage[i] : 1.0f - std::abs(2.0f * clamp_unit(height[i]) - 1.0f);
        // The sum is not clamped: relief 0.5 at depth 1 and full weight adds 1.5.
        height[i] = height[i] + relief[i] * effect.texture_depth * 3.0f * clamp_unit(weight);
    }
}

} // namespace velmor::render_detail

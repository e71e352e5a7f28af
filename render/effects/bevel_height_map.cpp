/*
 * Turns a layer's coverage into the relief that a bevel is lit from. compute_bevel_height_map
 * picks the coverage, either the layer's alpha or its strokes laid together, has
 * bevel_height_from_coverage shape it into heights of 0..1, and then folds, bends and textures
 * those heights in that order. Height and coverage are row-major planes the size of the mask rect,
 * so one index means the same pixel in both. The chisels measure distances to the edge, while the
 * smooth technique blurs the coverage.
 */
#include "render/effects/bevel_height_map.h"

#include "core/pixels/blend_mode.h"
#include "core/pixels/layer_alpha.h"
#include "core/model/layer_bounds.h"
#include "core/adjust/style_contour.h"
#include "core/adjust/style_gradient_sampling.h"
#include "core/pixels/visible_alpha.h"
#include "render/effects/bevel_texture.h"
#include "render/effects/shadow_glow_kernels.h"
#include "render/effects/stroke_effect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmor::render_detail {

namespace {

// A squared distance, given to pixels that are not sources. Its root, 1e10, still dwarfs a bevel's
// size, so a plane without a single source clamps to the full reach in chisel_height.
constexpr float far_away = 1e20f;

// Distance of every pixel to the nearest pixel on one side of the edge.
std::vector<float> distances_to(std::vector<float> const& coverage, int width, int height, bool to_covered)
{
    std::vector<float> plane(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // Coverage above 0 counts as covered, so a partly covered edge pixel is at distance 0 from
        // the covered side and at least 1 from the empty one.
        bool const source = to_covered ? coverage[i] > 0.0f : coverage[i] <= 0.0f;
        plane[i] = source ? 0.0f : far_away;
    }
    squared_distance_transform(plane, width, height);
    for (float& value : plane) {
        value = std::sqrt(value);
    }
    return plane;
}

std::vector<float> chisel_height(std::vector<float> const& coverage, int width, int height, float size)
{
    std::vector<float> const outside = distances_to(coverage, width, height, true);
    std::vector<float> const inside = distances_to(coverage, width, height, false);
    std::vector<float> result(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        float const a = clamp_unit(coverage[i]);
        // Mixes the outside and the inside slope by the pixel's own coverage, so a soft edge gets
        // a height between the two. With size 10, an empty pixel 5 away gets 0.25 and a full one 5
        // deep gets 0.75; a half-covered pixel right beside an empty one gets 0.5 * 0.5 + 0.5 *
        // 0.55 = 0.525.
        result[i] = (0.5f - 0.5f * clamp_unit(outside[i] / size)) * (1.0f - a)
            + a * (0.5f + 0.5f * clamp_unit(inside[i] / size));
    }
    return result;
}

// The rect a stroke's own gradient is laid over.
Rect stroke_rect(Rect layer_rect, StrokeEffect const& stroke)
{
    if (stroke.position == StrokePosition::inside) {
        return layer_rect;
    }
    // Fractional sizes round up and one more pixel is added, so size 3 grows the rect by 4 on each
    // side and size 0.5 by 2.
    int const pad = int(std::ceil(stroke.size));
    return outset_rect(layer_rect, pad < 2 ? 2 : pad + 1);
}

// The enabled strokes laid over one another, each weighted by its opacity
// (and its gradient's opacity), as the relief a stroke emboss raises.
std::vector<float> stroke_coverage(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect, Rect mask_rect,
    std::optional<Rect> const& placement, std::vector<StrokeEffect> const* strokes)
{
    std::vector<float> coverage(std::size_t(mask_rect.width) * std::size_t(mask_rect.height), 0.0f);
    if (strokes == nullptr) {
        return coverage;
    }
    // The visible bounds are looked up once for all strokes, and only if a gradient that will be
    // drawn aligns to them.
    bool const aligned = std::any_of(strokes->begin(), strokes->end(), [](StrokeEffect const& stroke) {
        return stroke_draws(stroke) && stroke.fill_type == StrokeFillType::gradient
            && stroke.gradient.align_with_layer;
    });
    Rect const align_reference =
        aligned ? layer_visible_alpha_bounds(layer, pixels, layer_rect).value_or(layer_rect) : layer_rect;
    bool const hides = layer_mask_hides_effects(layer);
    bool const cut_by_mask = !layer.layer_style().mask_hides_effects;
    for (StrokeEffect const& stroke : *strokes) {
        if (!stroke_draws(stroke)) {
            continue;
        }
        std::vector<float> const mask = compute_stroke_mask(pixels, layer, layer_rect, mask_rect, stroke.position,
            placement, stroke.size, cut_by_mask);
        bool const gradient = stroke.fill_type == StrokeFillType::gradient;
        Rect const reference = stroke.gradient.align_with_layer ? align_reference : stroke_rect(layer_rect, stroke);
        float const opacity = clamp_unit(stroke.opacity);
        for (int y = 0; y < mask_rect.height; ++y) {
            for (int x = 0; x < mask_rect.width; ++x) {
                std::size_t const i = std::size_t(y) * std::size_t(mask_rect.width) + std::size_t(x);
                float b = mask[i] * opacity;
                int const dx = mask_rect.x + x;
                int const dy = mask_rect.y + y;
                if (gradient && b > 0.0f) {
                    b *= gradient_stop_opacity(stroke.gradient, gradient_position(stroke.gradient, reference, dx, dy));
                }
                if (b > 0.0f && hides) {
                    b *= bevel_layer_mask_alpha(layer, dx, dy, placement);
                }
                // Lays this stroke over the ones before it: two strokes at 0.5 give 0.5 * 0.5 +
                // 0.5 = 0.75. With b in 0..1 the result cannot pass 1, as a plain sum could.
                coverage[i] = coverage[i] * (1.0f - b) + b;
            }
        }
    }
    return coverage;
}

// Bends the heights through the contour curve. The range is the part of the height the curve
// spans: at 0.5 a height of 0.25 reads the curve at 0.5, and heights from 0.5 up all read its end.
// The floor of 0.01 keeps the division away from zero.
void apply_shape_contour(std::vector<float>& height, BevelEffect const& effect)
{
    if (!effect.use_contour || style_contour_is_linear(effect.contour)) {
        return;
    }
    StyleContourLut const table = build_style_contour_lut(effect.contour);
    float const range = std::clamp(effect.contour_range, 0.01f, 1.0f);
    for (float& value : height) {
        value = sample_style_contour_lut(table, clamp_unit(value / range), effect.contour_anti_aliased);
    }
}

} // namespace

bool stroke_draws(StrokeEffect const& stroke)
{
    return stroke.enabled && stroke.opacity > 0.0f && stroke.size > 0.0f;
}

float bevel_layer_mask_alpha(Layer const& layer, int x, int y, std::optional<Rect> const& placement)
{
    return placement ? layer_mask_alpha_at(layer, x, y, *placement) : layer_mask_alpha_at(layer, x, y);
}

void smooth_3tap(std::vector<float>& plane, int width, int height, PlaneDirection direction)
{
    if (width < 1 || height < 1) {
        return;
    }
    bool const along_rows = direction == PlaneDirection::rows;
    int const lines = along_rows ? height : width;
    int const length = along_rows ? width : height;
    // One loop serves both directions: line_step leads from the start of one line to the next,
    // step from one sample to the next within a line. For the columns of a plane 10 wide they are
    // 1 and 10.
    std::ptrdiff_t const line_step = along_rows ? width : 1;
    std::ptrdiff_t const step = along_rows ? 1 : width;
    if (length < 2) {
        return;
    }
    // The pass writes into the plane it reads, so each line is copied first; otherwise a sample
    // would be averaged with a neighbour already smoothed. A line of 0, 3, 6 becomes 1.5, 3, 4.5.
    auto line = std::vector<float>(std::size_t(length));
    for (int l = 0; l < lines; ++l) {
        float* values = plane.data() + std::ptrdiff_t(l) * line_step;
        for (int i = 0; i < length; ++i) {
            line[std::size_t(i)] = values[i * step];
        }
        values[0] = (line[0] + line[1]) / 2.0f;
        for (int i = 1; i + 1 < length; ++i) {
            values[i * step] = (line[std::size_t(i) - 1] + line[std::size_t(i)] + line[std::size_t(i) + 1]) / 3.0f;
        }
        values[std::ptrdiff_t(length - 1) * step] =
            (line[std::size_t(length) - 2] + line[std::size_t(length) - 1]) / 2.0f;
    }
}

float bevel_relief_size(BevelEffect const& effect)
{
    bool const across_the_edge =
        effect.bevel_style == BevelStyle::emboss || effect.bevel_style == BevelStyle::pillow_emboss;
    return across_the_edge ? effect.size / 2.0f : effect.size;
}

std::vector<float> bevel_height_from_coverage(std::vector<float> const& coverage, int width, int height,
    BevelEffect const& effect)
{
    if (width < 1 || height < 1) {
        return {};
    }
    // chisel_height divides by this size, so it must stay above 0 even for an effect of size 0.
    float const size = std::max(bevel_relief_size(effect), 0.01f);
    std::vector<float> result;
    if (effect.technique == BevelTechnique::chisel_hard || effect.technique == BevelTechnique::chisel_soft) {
        result = chisel_height(coverage, width, height, size);
        if (effect.technique == BevelTechnique::chisel_soft) {
            box_blur_passes(result, width, height, 1, 1);
        }
    } else {
        // Two boxes rather than a smoother three-box blur: the rounded
        // slope they give, rising all the way to the middle of a shape
        // narrower than the size, is the one layer_comps.psd's size-100
        // face was saved with.
        result = coverage;
        // The cast rounds down, so a relief size of 21 gives two passes at 10. Below a relief size
        // of 2 the half is 0, and a single pass at 1 takes over.
        int const half = int(size / 2.0f);
        box_blur_passes(result, width, height, std::max(half, 1), half >= 1 ? 2 : 1);
    }
    if (effect.soften > 0.0f) {
        blur_mask_split_radius(result, width, height, effect.soften);
    }
    // The pillow fold counts on heights in 0..1: a height of 1.1 would fold to 1.2.
    for (float& value : result) {
        value = clamp_unit(value);
    }
    return result;
}

StyleMaskEntry compute_bevel_height_map(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect,
    Rect mask_rect, std::optional<Rect> const& placement, BevelEffect const& effect, PatternStore const* patterns,
    std::vector<StrokeEffect> const* strokes, bool stroke_emboss)
{
    StyleMaskEntry entry;
    if (mask_rect.empty()) {
        return entry;
    }
    entry.source_coverage = stroke_emboss
        ? stroke_coverage(pixels, layer, layer_rect, mask_rect, placement, strokes)
        : layer_alpha_mask(pixels, layer, layer_rect, mask_rect, 0, 0, placement);
    // A reference into the entry, so the steps below change the heights that are returned. The
    // source coverage stays as built, since the texture may weigh by it.
    std::vector<float>& height = entry.values;
    height = bevel_height_from_coverage(entry.source_coverage, mask_rect.width, mask_rect.height, effect);
    // Folds the relief at the edge: 0.5 drops to 0 while 0 and 1 both become 1, which leaves a
    // groove between two raised sides. A height of 0.75 becomes 0.5.
    if (effect.bevel_style == BevelStyle::pillow_emboss) {
        for (float& value : height) {
            value = std::abs(2.0f * value - 1.0f);
        }
    }
    // The contour clamps its input to 0..1 and the texture can push heights past either end, so
    // the contour has to run first or it would cut the texture off.
    apply_shape_contour(height, effect);
    apply_bevel_texture(height, entry.source_coverage, mask_rect, layer, effect, patterns);
    return entry;
}

} // namespace velmor::render_detail

/*
 * Builds the mask of a satin effect and the layer alpha it is combined with. Two copies of the
 * layer's alpha, displaced in opposite directions, are subtracted, blurred with a tent filter
 * along rows and then columns, and reduced to how strongly they disagree. Collecting a satin works
 * out the offset and padding and acquires its mask through the optional provider, while the base
 * row supplies unblurred layer coverage one row at a time.
 */
#include "render/effects/satin_effect.h"

#include "core/pixels/layer_alpha.h"
#include "core/model/layer_bounds.h"
#include "core/pixels/pixel_format.h"
#include "render/effects/shadow_glow_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmor::render_detail {

namespace {

// The blur sums run on fixed-point values so that they are exact: a pixel's
// result then never depends on where its plane starts, and a mask computed
// for a band equals the same part of the whole mask.
constexpr double fixed_scale = 1099511627776.0; // 2^40

// Rounds half away from zero; sizes far beyond any allocatable mask saturate
// instead of overflowing the integer.
int round_size(float value)
{
    // The negated test below catches NaN as well as very negative values, before either can reach
    // the integer cast.
    constexpr float limit = 1048576.0f; // 2^20
    if (!(value > -limit)) {
        return value < 0.0f ? -int(limit) : 0; // NaN counts as 0
    }
    return value < limit ? int(std::round(value)) : int(limit);
}

// How far the blur spreads beyond the layer. A tent of radius r has its last non-zero weight at
// distance r - 1, and tent_blur_mask uses a radius of at least 2: size 1 pads by 1, size 5 by 4.
// The two must change together.
int satin_pad(float size)
{
    if (!(size > 0.0f)) {
        return 0;
    }
    int const r = round_size(size);
    return r < 3 ? 1 : r - 1;
}

} // namespace

// Weights each sample by radius minus its distance and divides by radius squared; radius 2 gives
// 1, 2, 1 over 4. Running sums make the cost per sample independent of the radius. Samples beyond
// a line's ends count as 0. The destination must already be sized, and is left untouched when the
// radius is below 1.
void tent_blur_lines(int radius, std::vector<float> const& source, std::vector<float>& destination,
    int line_count, int line_length, std::ptrdiff_t line_step, std::ptrdiff_t sample_step)
{
    if (radius < 1 || line_length <= 0) {
        return;
    }
    __int128 const r = radius;
    double const divisor = double(radius) * double(radius);
    // Q1(j): the sum of a(0) .. a(j - 1); Q2(j): the sum of k a(k) over the same.
    std::vector<__int128> q1(std::size_t(line_length) + 1);
    // 128 bits are needed: on a line of 8192 ones, the sum of k a(k) in fixed point is already
    // about 2^65.
    std::vector<__int128> q2(std::size_t(line_length) + 1);
    for (int n = 0; n < line_count; ++n) {
        std::ptrdiff_t const start = std::ptrdiff_t(n) * line_step;
        q1[0] = 0;
        q2[0] = 0;
        for (int k = 0; k < line_length; ++k) {
            float const a = source[std::size_t(start + std::ptrdiff_t(k) * sample_step)];
            __int128 const fixed = std::llround(double(a) * fixed_scale);
            q1[std::size_t(k) + 1] = q1[std::size_t(k)] + fixed;
            q2[std::size_t(k) + 1] = q2[std::size_t(k)] + fixed * k;
        }
        for (int p = 0; p < line_length; ++p) {
            std::size_t const here = std::size_t(p) + 1;
            // The window is cut at the line's ends; i0 is inclusive and i1 exclusive.
            std::size_t const i0 = std::size_t(std::max(p + 1 - radius, 0));
            std::size_t const i1 = std::size_t(std::min<long long>((long long)p + radius, line_length));
            // The first half covers samples up to p, with weight r - p + k, the second those after
            // p, with weight r + p - k. Splitting off the k terms lets both come from differences
            // of Q1 and Q2.
            __int128 const sum = (r - p) * (q1[here] - q1[i0]) + (q2[here] - q2[i0])
                + (r + p) * (q1[i1] - q1[here]) - (q2[i1] - q2[here]);
            destination[std::size_t(start + std::ptrdiff_t(p) * sample_step)] =
                float(double(sum) / fixed_scale / divisor);
        }
    }
}

void tent_blur_mask(std::vector<float>& plane, int width, int height, float size)
{
    if (plane.empty() || width <= 0 || height <= 0 || !(size > 0.0f)) {
        return;
    }
    int const radius = std::max(round_size(size), 2);
    std::vector<float> scratch(plane.size());
    // Rows first, stepping 1 between samples and width between lines, then columns with the two
    // steps swapped. The second pass writes back into the plane.
    tent_blur_lines(radius, plane, scratch, height, width, width, 1);
    tent_blur_lines(radius, scratch, plane, width, height, 1, width);
}

std::vector<float> compute_satin_mask(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect,
    Rect mask_rect, int dx, int dy, float size, bool invert, std::optional<Rect> const& placement)
{
    if (mask_rect.empty()) {
        return {};
    }
    std::vector<float> plane = layer_alpha_mask(pixels, layer, layer_rect, mask_rect, dx, dy, placement);
    std::vector<float> const behind = layer_alpha_mask(pixels, layer, layer_rect, mask_rect, -dx, -dy, placement);
    for (std::size_t i = 0; i < plane.size(); ++i) {
        // The difference keeps its sign through the blur, so opposite disagreements close together
        // cancel; taking the absolute value earlier would change the result.
        plane[i] = plane[i] - behind[i];
    }
    tent_blur_mask(plane, mask_rect.width, mask_rect.height, size);
    for (float& value : plane) {
        // Unblurred alphas of 0.2 and 0.9 differ by -0.7, giving 0.7, or 0.3 when inverted.
        float const disagreement = clamp_unit(std::abs(value));
        value = invert ? 1.0f - disagreement : disagreement;
    }
    return plane;
}

AcquiredStyleMask acquire_satin_mask(StyleMaskProvider const* provider, Layer const& layer, PixelBuffer const& pixels,
    Rect layer_rect, SatinEffect const& satin, int index, Rect full_rect, Rect draw_rect,
    std::optional<Rect> const& placement, Rect clipped_rect, int dx, int dy)
{
    // The callback fills the rect it is handed, so callers must pair the values with the rect
    // returned rather than with clipped_rect.
    return acquire_style_mask(provider, layer, layer_rect, style_mask_satin, index, full_rect, draw_rect, placement,
        clipped_rect, [&](Rect rect) {
            StyleMaskEntry entry;
            entry.values =
                compute_satin_mask(pixels, layer, layer_rect, rect, dx, dy, satin.size, satin.invert, placement);
            return entry;
        });
}

void collect_satin_mask(std::vector<SatinMask>& satins, PixelBuffer const& pixels, Layer const& layer,
    Rect layer_rect, Rect work_rect, SatinEffect const& satin, int index, std::optional<Rect> const& placement,
    StyleMaskProvider const* style_masks)
{
    // Also skips an opacity of NaN.
    if (!satin.enabled || !(satin.opacity > 0.0f)) {
        return;
    }
    // No distance still displaces by one pixel; NaN counts as none.
    float const distance = satin.distance > 1.0f ? satin.distance : 1.0f;
    ShadowOffset const offset = shadow_offset(satin.angle, distance);
    int const pad = satin_pad(satin.size);
    Rect const full = outset_rect(layer_rect, pad);
    Rect const clipped = clipped_mask_bounds(full, work_rect, pad);
    AcquiredStyleMask acquired = acquire_satin_mask(style_masks, layer, pixels, layer_rect, satin, index, full,
        layer_rect, placement, clipped, offset.dx, offset.dy);
    // Stores a pointer to the effect, which must therefore outlive the collected masks.
    satins.push_back(SatinMask{&satin, std::move(acquired.entry), acquired.rect});
}

void satin_base_row(Layer const& layer, PixelBuffer const& pixels, int y, Rect work_rect, Rect layer_rect,
    std::optional<Rect> const& placement, std::vector<float>& base)
{
    // Everything outside the layer stays 0, so the row has one entry per work pixel even on an
    // early return.
    base.assign(std::size_t(std::max(work_rect.width, 0)), 0.0f);
    if (pixels.empty() || pixels.format().bit_depth != BitDepth::bits_8) {
        return;
    }
    int const py = y - layer_rect.y;
    if (py < 0 || py >= pixels.height()) {
        return;
    }
    int const channels = pixels.format().channels;
    float const layer_opacity = layer.opacity();
    int const first = std::max(work_rect.x, layer_rect.x);
    // Computed in 64 bits so that a far-off position plus a width cannot overflow. With work x =
    // 10 and width 100, and a layer at 30 with 50 pixels, x runs from 30 to 79 and fills entries
    // 20 to 69.
    long long const end =
        std::min((long long)work_rect.x + work_rect.width, (long long)layer_rect.x + pixels.width());
    for (int x = first; x < end; ++x) {
        float const alpha = channels >= 4 ? float(pixels.pixel(x - layer_rect.x, py)[3]) / 255.0f : 1.0f;
        float const mask =
            placement ? layer_mask_alpha_at(layer, x, y, *placement) : layer_mask_alpha_at(layer, x, y);
        base[std::size_t(x - work_rect.x)] = alpha * mask * layer_opacity;
    }
}

} // namespace velmor::render_detail

#include "render/effects/stroke_effect.h"

#include "core/pixels/layer_alpha.h"
#include "core/model/layer_bounds.h"
#include "core/adjust/style_gradient_sampling.h"
#include "core/pixels/visible_alpha.h"

#include <algorithm>
#include <cmath>

namespace velmor::render_detail {

namespace {

constexpr float far_away = 1e20f;

// One line of the lower envelope of parabolas. `v` and `z` are scratch of at
// least n and n + 1 entries, `line` of n. Each output goes through
// emit(q, from, value): sample q's squared distance `value` reaches it from
// sample `from`, whose input `line` still holds.
template <typename Emit>
void distance_line(float const* f, std::ptrdiff_t stride, int n, std::vector<int>& v, std::vector<double>& z,
    std::vector<float>& line, Emit&& emit)
{
    if (n < 1) {
        return;
    }
    for (int q = 0; q < n; ++q) {
        line[std::size_t(q)] = f[q * stride];
    }
    if (n == 1) {
        emit(0, 0, line[0]);
        return;
    }
    auto height_at = [&](int q) { return double(line[std::size_t(q)]) + double(q) * double(q); };
    int k = 0;
    v[0] = 0;
    z[0] = -1e30;
    z[1] = 1e30;
    for (int q = 1; q < n; ++q) {
        double s = (height_at(q) - height_at(v[std::size_t(k)])) / double(2 * q - 2 * v[std::size_t(k)]);
        while (s <= z[std::size_t(k)]) {
            --k;
            s = (height_at(q) - height_at(v[std::size_t(k)])) / double(2 * q - 2 * v[std::size_t(k)]);
        }
        ++k;
        v[std::size_t(k)] = q;
        z[std::size_t(k)] = s;
        z[std::size_t(k) + 1] = 1e30;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[std::size_t(k) + 1] < double(q)) {
            ++k;
        }
        int const from = v[std::size_t(k)];
        double const d = double(q - from);
        emit(q, from, float(d * d + double(line[std::size_t(from)])));
    }
}

// Both passes of the transform: columns, then rows through `emit_row(y, q,
// from, value, line)`.
template <typename EmitRow>
void distance_passes(std::vector<float>& plane, int width, int height, EmitRow&& emit_row)
{
    if (width < 1 || height < 1) {
        return;
    }
    std::size_t const longest = std::size_t(std::max(width, height));
    std::vector<int> v(longest);
    std::vector<double> z(longest + 1);
    std::vector<float> line(longest);
    for (int x = 0; x < width; ++x) {
        float* column = plane.data() + x;
        distance_line(column, width, height, v, z, line,
            [&](int q, int, float value) { column[std::ptrdiff_t(q) * width] = value; });
    }
    for (int y = 0; y < height; ++y) {
        float* row = plane.data() + std::ptrdiff_t(y) * width;
        distance_line(row, 1, width, v, z, line,
            [&](int q, int from, float value) { emit_row(y, q, from, value, line); });
    }
}

float mask_alpha(Layer const& layer, int x, int y, std::optional<Rect> const& placement)
{
    return placement ? layer_mask_alpha_at(layer, x, y, *placement) : layer_mask_alpha_at(layer, x, y);
}

// How much of a canvas pixel the layer's own pixels cover: their alpha, 0
// outside them, times the layer mask.
float shown_alpha(EffectMaskSource const& source, int x, int y)
{
    PixelBuffer const& pixels = source.pixels;
    int const px = x - source.layer_rect.x;
    int const py = y - source.layer_rect.y;
    if (px < 0 || py < 0 || px >= std::min(source.layer_rect.width, pixels.width())
        || py >= std::min(source.layer_rect.height, pixels.height())) {
        return 0.0f;
    }
    PixelFormat const format = pixels.format();
    float const a = format.channels >= 4 ? pixel_alpha(pixels.row(py).data() + std::size_t(px) * bytes_per_pixel(format), format) : 1.0f;
    return a * mask_alpha(source.layer, x, y, source.placement);
}

// The stroke's base alpha: the layer's own, 0 outside its pixels; the layer
// mask only decides, with `cut_by_mask`, where the layer counts as absent.
std::vector<float> stroke_base_alpha(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect,
    Rect mask_rect, std::optional<Rect> const& placement, bool cut_by_mask)
{
    std::vector<float> alpha(std::size_t(mask_rect.width) * std::size_t(mask_rect.height), 0.0f);
    if (pixels.empty()) {
        return alpha;
    }
    Rect const placed{layer_rect.x, layer_rect.y, std::min(layer_rect.width, pixels.width()),
        std::min(layer_rect.height, pixels.height())};
    Rect const overlap = intersect_rect(mask_rect, placed);
    if (overlap.empty()) {
        return alpha;
    }
    PixelFormat const format = pixels.format();
    std::size_t const pixel_bytes = bytes_per_pixel(format);
    for (int y = overlap.y; y < overlap.y + overlap.height; ++y) {
        std::uint8_t const* row = pixels.row(y - placed.y).data();
        float* out = alpha.data() + std::size_t(y - mask_rect.y) * std::size_t(mask_rect.width);
        for (int x = overlap.x; x < overlap.x + overlap.width; ++x) {
            float a = 1.0f;
            if (format.channels >= 4) {
                a = pixel_alpha(row + std::size_t(x - placed.x) * pixel_bytes, format);
            }
            if (cut_by_mask && a > 0.0f && mask_alpha(layer, x, y, placement) <= 0.0f) {
                a = 0.0f;
            }
            out[x - mask_rect.x] = a;
        }
    }
    return alpha;
}

// How far each pixel lies beyond the shape's anti-aliased edge, seen from one
// side: outward, from the pixels holding any of the layer; inward, from the
// pixels not fully opaque. The edge of the nearest such pixel is taken to lie
// as far inside it as it is covered (outward: by its alpha; inward: by its
// transparency), so a faint rim pixel pushes the band out by only that much
// and the band's outer boundary keeps the shape's anti-aliasing instead of
// growing a hard step of one whole pixel. Only distances within one pixel of
// the band's `width` can change the band, so the nearest source is only
// looked up there: the row pass knows its column, and the column pass left
// its vertical distance, one of two rows.
std::vector<float> edge_distances(std::vector<float> const& alpha, int width, int height, bool outward, float band)
{
    auto is_source = [&](std::size_t i) { return outward ? alpha[i] > 0.0f : alpha[i] < 1.0f; };
    std::vector<float> plane(alpha.size());
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        plane[i] = is_source(i) ? 0.0f : far_away;
    }
    float const near = std::max(band - 1.0f, 0.0f);
    float const far = band + 1.0f;
    float const near_squared = near * near;
    float const far_squared = far * far;
    distance_passes(plane, width, height, [&](int y, int q, int from, float value, std::vector<float> const& line) {
        float* out = plane.data() + std::ptrdiff_t(y) * width + q;
        float const d = std::sqrt(value);
        if (!(value > near_squared && value < far_squared)) {
            *out = d;
            return;
        }
        int const dy = int(std::lround(std::sqrt(double(line[std::size_t(from)]))));
        float covered = 0.0f;
        for (int sy : {y - dy, y + dy}) {
            if (sy < 0 || sy >= height) {
                continue;
            }
            std::size_t const i = std::size_t(sy) * std::size_t(width) + std::size_t(from);
            if (is_source(i)) {
                covered = std::max(covered, outward ? alpha[i] : 1.0f - alpha[i]);
            }
        }
        *out = d + 1.0f - covered;
    });
    return plane;
}

// How far a stroke's bands reach outside and inside the layer's edge.
float stroke_outside_width(StrokePosition position, float size)
{
    return position == StrokePosition::inside ? 0.0f : position == StrokePosition::center ? size * 0.5f : size;
}

float stroke_inside_width(StrokePosition position, float size)
{
    return position == StrokePosition::outside ? 0.0f : position == StrokePosition::center ? size * 0.5f : size;
}

// Where a stroke's gradient lies. Saved pictures lay an aligned gradient over
// the layer's bounds grown by the stroke's reach outside them less one pixel,
// and sample it at each pixel's top-left corner rather than its centre
// (effect-stroke-gradient.psd, stroke-effects.psd: an outside stroke of 3
// around a layer 36 rows high spreads its gradient over 40 rows, centred on
// the layer's rows).
struct GradientPlacement {
    Rect reference;
    float sample_offset = 0.5f;

    float position(LayerStyleGradient const& gradient, int x, int y) const
    {
        return gradient_position_at(gradient, reference, float(x) + sample_offset, float(y) + sample_offset);
    }
};

GradientPlacement stroke_gradient_placement(EffectMaskSource const& source, StrokeEffect const& effect, Rect drawn)
{
    if (effect.fill_type != StrokeFillType::gradient) {
        return {drawn};
    }
    if (!effect.gradient.align_with_layer) {
        return {drawn};
    }
    Rect const bounds = layer_visible_alpha_bounds(source.layer, source.pixels, source.layer_rect)
                            .value_or(source.layer_rect);
    float const reach = stroke_outside_width(effect.position, effect.size);
    return {outset_rect(bounds, std::max(int(std::lround(reach)) - 1, 0)), 0.0f};
}

int stroke_pad(float size)
{
    int const pad = int(std::ceil(size));
    return pad < 2 ? 2 : pad + 1;
}

} // namespace

void squared_distance_transform(std::vector<float>& plane, int width, int height)
{
    distance_passes(plane, width, height, [&](int y, int q, int, float value, std::vector<float> const&) {
        plane[std::size_t(y) * std::size_t(width) + std::size_t(q)] = value;
    });
}

namespace {

// The layer's base alpha A and, per pixel, the distances behind the outer
// band (t) and the inner band (u); a band of no width has no plane.
struct BandPlanes {
    std::vector<float> alpha;
    std::vector<float> to_opaque;
    std::vector<float> to_clear;
    float outside = 0.0f;
    float inside = 0.0f;

    // Each band is full up to its width from the edge and falls to nothing
    // over one more pixel.
    float outer(std::size_t i) const { return outside > 0.0f ? clamp_unit(outside + 1.0f - to_opaque[i]) : 0.0f; }
    float inner(std::size_t i) const { return inside > 0.0f ? clamp_unit(inside + 1.0f - to_clear[i]) : 0.0f; }
};

BandPlanes band_planes(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect, Rect mask_rect,
    StrokePosition position, std::optional<Rect> const& placement, float size, bool cut_by_mask)
{
    BandPlanes planes;
    planes.alpha = stroke_base_alpha(pixels, layer, layer_rect, mask_rect, placement, cut_by_mask);
    planes.outside = stroke_outside_width(position, size);
    planes.inside = stroke_inside_width(position, size);
    if (planes.outside > 0.0f) {
        planes.to_opaque = edge_distances(planes.alpha, mask_rect.width, mask_rect.height, true, planes.outside);
    }
    if (planes.inside > 0.0f) {
        planes.to_clear = edge_distances(planes.alpha, mask_rect.width, mask_rect.height, false, planes.inside);
    }
    return planes;
}

} // namespace

StrokeBands compute_stroke_bands(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect, Rect mask_rect,
    StrokePosition position, std::optional<Rect> const& placement, float size, bool cut_by_mask)
{
    if (mask_rect.empty()) {
        return {};
    }
    BandPlanes const planes = band_planes(pixels, layer, layer_rect, mask_rect, position, placement, size, cut_by_mask);
    std::size_t const n = planes.alpha.size();
    StrokeBands bands{std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};
    bool shared_any = false;
    for (std::size_t i = 0; i < n; ++i) {
        float const a = planes.alpha[i];
        float const t = planes.outer(i);
        if (!(a > 0.0f)) {
            bands.over[i] = t;
            continue;
        }
        float const u = planes.inner(i);
        // A pixel the layer covers in part is shared. The outer band takes
        // what the layer leaves, (1 - A) t, and lies beneath the layer's
        // pixels; where the inner band also reaches, both are one coat over
        // the pixels, as much of it as the inner band reaches.
        float const under = clamp_unit((1.0f - a) * t * (1.0f - u));
        bands.under[i] = under;
        shared_any = shared_any || under > 0.0f;
        bands.over[i] = clamp_unit(u * (a + (1.0f - a) * t));
    }
    if (!shared_any) {
        bands.under = {};
    }
    return bands;
}

std::vector<float> compute_stroke_mask(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect,
    Rect mask_rect, StrokePosition position, std::optional<Rect> const& placement, float size, bool cut_by_mask)
{
    if (mask_rect.empty()) {
        return {};
    }
    BandPlanes const planes = band_planes(pixels, layer, layer_rect, mask_rect, position, placement, size, cut_by_mask);
    std::vector<float> coverage(planes.alpha.size(), 0.0f);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        float const a = planes.alpha[i];
        coverage[i] = clamp_unit(a * planes.inner(i) + (1.0f - a) * planes.outer(i));
    }
    return coverage;
}

StrokePaint stroke_paint(EffectMaskSource const& source, Rect render_rect, StrokeEffect const& effect,
    StyleMaskProvider const* provider, int index)
{
    if (!effect.enabled || !(effect.opacity > 0.0f) || !(effect.size > 0.0f)) {
        return {};
    }
    int const pad = stroke_pad(effect.size);
    Rect const effect_rect = outset_rect(source.layer_rect, pad);
    bool const inside = effect.position == StrokePosition::inside;
    Rect const drawn = inside ? source.layer_rect : effect_rect;
    Rect const work = intersect_rect(render_rect, drawn);
    if (work.empty()) {
        return {};
    }
    Layer const& layer = source.layer;
    bool const cut_by_mask = !layer.layer_style().mask_hides_effects;
    AcquiredStyleMask const mask = acquire_style_mask(provider, layer, source.layer_rect, style_mask_stroke, index,
        effect_rect, effect_rect, source.placement, clipped_mask_bounds(effect_rect, work, pad),
        [&](Rect r) {
            StrokeBands bands = compute_stroke_bands(source.pixels, layer, source.layer_rect, r, effect.position,
                source.placement, effect.size, cut_by_mask);
            StyleMaskEntry entry;
            entry.values = std::move(bands.over);
            entry.source_coverage = std::move(bands.under);
            return entry;
        });

    bool const gradient_fill = effect.fill_type == StrokeFillType::gradient;
    GradientPlacement const placement = stroke_gradient_placement(source, effect, drawn);
    bool const hides = layer_mask_hides_effects(layer);
    float const layer_opacity = layer.opacity();
    float const fill_opacity = layer.fill_opacity();
    std::size_t const count = std::size_t(work.width) * std::size_t(work.height);
    StrokePaint paint{work, std::vector<float>(count, 0.0f), {}, std::vector<RgbColor>(count, effect.color)};
    if (!mask.entry) {
        return paint;
    }
    Rect const plane = mask.rect;
    Rect const covered = intersect_rect(work, plane);
    std::vector<float> const& over_plane = mask.entry->values;
    std::vector<float> const& under_plane = mask.entry->source_coverage;
    bool const has_under = !under_plane.empty();
    if (has_under) {
        paint.under_amount.assign(count, 0.0f);
    }
    float const strength = effect.opacity * layer_opacity;
    for (int y = covered.y; y < covered.y + covered.height; ++y) {
        std::ptrdiff_t const row = std::ptrdiff_t(y - plane.y) * plane.width - plane.x;
        std::ptrdiff_t const out_row = std::ptrdiff_t(y - work.y) * work.width - work.x;
        for (int x = covered.x; x < covered.x + covered.width; ++x) {
            std::size_t const at = std::size_t(row + x);
            float over = over_plane[at];
            float under = has_under ? under_plane[at] : 0.0f;
            if (!(over > 0.0f) && !(under > 0.0f)) {
                continue;
            }
            if (hides) {
                float const m = mask_alpha(layer, x, y, source.placement);
                over *= m;
                under *= m;
            }
            std::size_t const i = std::size_t(out_row + x);
            float amount = strength;
            if (gradient_fill) {
                float const t = placement.position(effect.gradient, x, y);
                paint.colors[i] = gradient_color_dithered(effect.gradient, t, x, y);
                amount *= gradient_stop_opacity(effect.gradient, t);
            }
            paint.amount[i] = over * amount;
            // The band outside the shape shares partly covered edge pixels
            // with the layer: the layer's pixels, drawn over it with their
            // coverage p, leave (1 - p) of it, so it is laid down at
            // under / (1 - p) and the pixel ends as the layer's colour for
            // its coverage and the stroke's for the rest.
            if (under > 0.0f) {
                float const p = shown_alpha(source, x, y) * fill_opacity * layer_opacity;
                paint.under_amount[i] = p < 1.0f ? clamp_unit(under * amount / (1.0f - p)) : 0.0f;
            }
        }
    }
    return paint;
}

} // namespace velmor::render_detail

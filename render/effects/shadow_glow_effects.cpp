/*
 * Turns a layer's alpha into the per-pixel strength of its drop shadow, outer glow, inner shadow
 * and inner glow. Each coverage function rejects effects that draw nothing, derives the padded
 * rect of the whole effect and the part of it to render, then asks acquire_style_mask for a mask.
 * That step either finds a cached plane or calls back into the matching compute function, which
 * builds an offset alpha plane and hands it to the blur and spread kernels. The compute functions
 * receive the whole rect as well as the part, because peaks and supersampling have to be settled
 * on the whole. Finally the mask is read row by row and multiplied by the opacities. An acquired
 * mask may be shared through the provider, so it is only read.
 */
#include "render/effects/shadow_glow_effects.h"

#include "core/pixels/layer_alpha.h"
#include "core/model/layer_bounds.h"
#include "core/pixels/visible_alpha.h"
#include "render/effects/shadow_glow_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace velmor::render_detail {

namespace {

// The layer's alpha over `region`, as if the layer had been moved by (dx, dy). The offsets are
// negated because the reading point moves against the picture: for the shape to appear 3 pixels
// further right, pixel x has to read the layer at x - 3.
std::vector<float> alpha_over(EffectMaskSource const& source, Rect region, int dx, int dy)
{
    return layer_alpha_mask(source.pixels, source.layer, source.layer_rect, region, -dx, -dy, source.placement);
}

// The part of a plane over `full` (at `scale` samples per pixel) that lies over `part`.
std::vector<float> crop_plane(std::vector<float> const& plane, Rect full, Rect part, int scale)
{
    // `part` must lie inside `full`, since nothing here checks the copied range. With full.x 10,
    // full.width 20, part.x 14 and scale 2, the source rows are 40 samples long and the copy
    // starts at sample 8 of each.
    int const full_width = full.width * scale;
    int const left = (part.x - full.x) * scale;
    int const top = (part.y - full.y) * scale;
    int const width = part.width * scale;
    int const height = part.height * scale;
    std::vector<float> result(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        auto const from = plane.begin() + std::ptrdiff_t(top + y) * full_width + left;
        std::copy(from, from + width, result.begin() + std::ptrdiff_t(y) * width);
    }
    return result;
}

// Whether every covered value of the plane is full, so that every component
// peaks at 1 wherever it continues.
bool covered_values_all_full(std::vector<float> const& plane)
{
    // Written as !(v > 0) so that a NaN counts as uncovered, as it does in the flood fill of
    // component_peak_alpha.
    return std::all_of(plane.begin(), plane.end(), [](float v) { return !(v > 0.0f) || v >= 1.0f; });
}

// Component peaks of the whole `full` plane, cropped to `part`; nothing when
// the part is the whole, which finds its own.
std::optional<std::vector<float>> whole_extent_peaks(std::vector<float> const& full_plane, Rect full, Rect part,
    int scale)
{
    if (part == full) {
        return std::nullopt;
    }
    // The peaks have to be found before the crop. A component cut by the edge of the part may have
    // its strongest pixel outside: if it shows 0.4 inside the part and reaches 1 elsewhere, the
    // part must still spread it at 1.
    return crop_plane(component_peak_alpha(full_plane, full.width * scale, full.height * scale), full, part, scale);
}

// Null tells the kernels to find the peaks from the plane they are given. Otherwise the pointer
// refers into the caller's optional, which has to outlive the kernel call.
std::vector<float> const* pointer_to(std::optional<std::vector<float>> const& plane)
{
    return plane ? &*plane : nullptr;
}

// Clamping first keeps the result within 0..1 even where the alpha strays outside it.
void invert_coverage(std::vector<float>& plane)
{
    for (float& value : plane) {
        value = 1.0f - clamp_unit(value);
    }
}

// Peaks of the inverted coverage over the whole extent, when a choke spreads
// it. An alpha with nothing between 0 and 1 inverts to full coverage only.
std::optional<std::vector<float>> inner_peaks(EffectMaskSource const& source, Rect full, Rect part,
    std::vector<float> const& part_alpha, float choke, int dx, int dy)
{
    // Without a choke inner_effect_mask only blurs and never looks at peaks, so computing the
    // whole extent would be wasted work.
    if (!(clamp_unit(choke / 100.0f) > 0.0f) || part == full) {
        return std::nullopt;
    }
    // The test reads the alpha before inversion, so `part_alpha` must not have been through
    // inner_effect_mask yet.
    if (covered_values_all_full(part_alpha)) {
        return std::nullopt;
    }
    // The offset is the same as the part's, otherwise the peaks would belong to a shape standing
    // somewhere else.
    std::vector<float> whole = alpha_over(source, full, dx, dy);
    invert_coverage(whole);
    return whole_extent_peaks(whole, full, part, 1);
}

float layer_mask_at(EffectMaskSource const& source, int x, int y)
{
    return source.placement ? layer_mask_alpha_at(source.layer, x, y, *source.placement)
                            : layer_mask_alpha_at(source.layer, x, y);
}

// How far beyond the layer an inner mask has to be computed. Three box passes of radius `blur`
// reach 3 * blur, the offset adds `reach`, and the choke adds its distance plus a margin. Size 10,
// fraction 0.5 and reach 4 give a blur of 3 and a spread of 7, so 9 + 4 + 7 = 20.
int inner_pad(float size, float fraction, int reach)
{
    // This is the radius inner_effect_mask uses; if one formula changes the other has to follow,
    // or clipped masks stop matching whole ones.
    int const blur = std::max(round_half_away(size * (1.0f - fraction) * 0.5f), 0);
    int const spread = fraction > 0.0f ? int(std::ceil(fraction * std::max(size, 0.0f))) + 2 : 1;
    return 3 * blur + reach + spread;
}

// Adapts a function returning a plane to the callback of acquire_style_mask. The lambdas passed in
// below capture locals by reference, which holds because acquire_style_mask runs the callback
// before it returns.
StyleMaskCompute plane_compute(std::function<std::vector<float>(Rect)> compute)
{
    return [compute = std::move(compute)](Rect rect) {
        StyleMaskEntry entry;
        entry.values = compute(rect);
        return entry;
    };
}

} // namespace

// Pixels outside the rect read as 0, and so do those past the end of a short or empty plane, which
// is what a failed computation leaves behind.
float AcquiredStyleMask::at(int x, int y) const
{
    if (!entry || !rect.contains(x, y)) {
        return 0.0f;
    }
    std::size_t const i = std::size_t(y - rect.y) * std::size_t(rect.width) + std::size_t(x - rect.x);
    return i < entry->values.size() ? entry->values[i] : 0.0f;
}

namespace {

// The values of AcquiredStyleMask::at for the pixels x .. x + count - 1 of
// row y: at(x + i, y) is values[i - first] for i in [first, end), 0 elsewhere.
struct MaskRow {
    // Points at the value for pixel x + first, not for pixel x, which is why the index subtracts
    // `first`.
    float const* values = nullptr;
    int first = 0;
    int end = 0;

    float operator[](int i) const { return i >= first && i < end ? values[i - first] : 0.0f; }
};

// Does the clipping of AcquiredStyleMask::at once per row, leaving one range test per pixel. For a
// mask with x 10 and width 5, asking for 10 pixels from x 8 gives first 2 and end 7, so indices 2
// to 6 read the five stored values. The row borrows from the mask's entry, so the mask must stay
// alive while it is read.
MaskRow mask_row(AcquiredStyleMask const& mask, int x, int y, int count)
{
    Rect const r = mask.rect;
    if (!mask.entry || y < r.y || y >= r.y + r.height || r.width <= 0) {
        return {};
    }
    std::vector<float> const& values = mask.entry->values;
    std::size_t const row_start = std::size_t(y - r.y) * std::size_t(r.width);
    if (row_start >= values.size()) {
        return {};
    }
    // A plane shorter than its rect (a failed computation) reads as 0 past its end.
    long long const stored_end = (long long)r.x + (long long)std::min<std::size_t>(values.size() - row_start, r.width);
    // The edges are compared as long long so that x + count and the mask's right edge cannot
    // overflow int.
    long long const first = std::max<long long>(r.x, x);
    long long const end = std::min<long long>(stored_end, (long long)x + count);
    if (first >= end) {
        return {};
    }
    return {values.data() + row_start + std::size_t(first - r.x), int(first - x), int(end - x)};
}

} // namespace

AcquiredStyleMask acquire_style_mask(StyleMaskProvider const* provider, Layer const& layer, Rect layer_rect,
    StyleMaskKind kind, int index, Rect full_rect, Rect draw_rect, std::optional<Rect> const& placement,
    Rect clipped_rect, StyleMaskCompute const& compute)
{
    // The provider is asked about the rect that will be drawn, while the plane it keeps covers
    // `full_rect`, which for the inner effects is larger.
    if (provider != nullptr && provider->can_cache(draw_rect)) {
        // A hit covers the whole `full_rect`, so it is returned with that rect whatever part is
        // being rendered now.
        if (auto hit = provider->lookup(layer, kind, index, full_rect, layer_rect, placement)) {
            return {std::move(hit), full_rect};
        }
        std::shared_ptr<StyleMaskEntry> entry;
        try {
            // The whole extent is computed even if little of it is visible, because the stored
            // entry has to serve later requests for other parts.
            entry = std::make_shared<StyleMaskEntry>(compute(full_rect));
        } catch (...) {
            // After a miss this call owes the provider a store, and both ways out make it; the
            // error itself still goes to the caller.
            provider->store(layer, kind, index, full_rect, layer_rect, placement, nullptr);
            throw;
        }
        // Storing comes before the move in the return, which would leave `entry` null. From here
        // on the plane may be shared and must not be written.
        provider->store(layer, kind, index, full_rect, layer_rect, placement, entry);
        return {std::move(entry), full_rect};
    }
    // `clipped_rect` has to carry enough margin around the drawn part for the blur at its edges to
    // see the same pixels as in the whole mask.
    return {std::make_shared<StyleMaskEntry const>(compute(clipped_rect)), clipped_rect};
}

// Offsets the alpha first and then spreads and blurs it, so the mask is already in the shadow's
// place.
std::vector<float> compute_drop_shadow_mask(EffectMaskSource const& source, DropShadowEffect const& effect,
    Rect full_rect, Rect mask_rect)
{
    ShadowOffset const offset = shadow_offset(effect.angle, effect.distance);
    std::vector<float> plane = alpha_over(source, mask_rect, offset.dx, offset.dy);
    // Decided by the whole effect, never by the part being computed.
    bool const supersample = shadow_mask_supersampled(full_rect.width, full_rect.height, effect.size);
    int const scale = supersample ? 2 : 1;
    std::optional<std::vector<float>> peaks;
    // Peaks matter only when there is a distance to spread over, and only a part needs them from
    // outside; for the whole rect the kernel finds its own.
    if (std::max(effect.size, 0.0f) * clamp_unit(effect.spread / 100.0f) > 0.0f && !(mask_rect == full_rect)) {
        std::vector<float> whole = alpha_over(source, full_rect, offset.dx, offset.dy);
        // The kernel spreads on a plane of twice the resolution in this case, so the peaks must be
        // found on the same doubled grid and cropped with the same scale.
        if (supersample) {
            whole = upsample_mask(whole, full_rect.width, full_rect.height, 2);
        }
        peaks = whole_extent_peaks(whole, full_rect, mask_rect, scale);
    }
    spread_and_blur_shadow_mask(plane, mask_rect.width, mask_rect.height, effect.size, effect.spread, supersample,
        pointer_to(peaks));
    return plane;
}

// Below full spread the saved pictures show the glow as a blur of the
// layer's coverage through the glow's range: about full strength at the
// shape's edge of thin type, fading to nothing near the size
// (layer_effects.psd), rather than a smoothstep of the distance. At full
// spread there is nothing to blur, and the distance fall-off stays.
std::vector<float> compute_outer_glow_mask(EffectMaskSource const& source, OuterGlowEffect const& effect,
    Rect full_rect, Rect mask_rect)
{
    std::vector<float> alpha = alpha_over(source, mask_rect, 0, 0);
    std::optional<std::vector<float>> peaks;
    bool const spreads = std::max(effect.size, 0.0f) * clamp_unit(effect.spread / 100.0f) > 0.0f;
    // The alpha test comes last because it scans the plane. When it finds only full values the
    // kernel's own peaks are already 1, and the whole extent need not be computed.
    if (spreads && !(mask_rect == full_rect) && !covered_values_all_full(alpha)) {
        peaks = whole_extent_peaks(alpha_over(source, full_rect, 0, 0), full_rect, mask_rect, 1);
    }
    // The same threshold as in glow_falloff_mask, so from here that function gives the carried
    // peak at full strength up to the size and 0 beyond it.
    if (clamp_unit(effect.spread / 100.0f) >= 0.999f) {
        return glow_falloff_mask(alpha, mask_rect.width, mask_rect.height, effect.size, effect.spread,
            pointer_to(peaks));
    }
    soft_outer_glow_mask(alpha, mask_rect.width, mask_rect.height, effect.size, effect.spread, pointer_to(peaks));
    return alpha;
}

std::vector<float> compute_inner_shadow_mask(EffectMaskSource const& source, InnerShadowEffect const& effect,
    Rect full_rect, Rect mask_rect)
{
    ShadowOffset const offset = shadow_offset(effect.angle, effect.distance);
    std::vector<float> plane = alpha_over(source, mask_rect, offset.dx, offset.dy);
    // Has to run before inner_effect_mask, which inverts `plane` in place; inner_peaks expects the
    // alpha as it was.
    auto const peaks = inner_peaks(source, full_rect, mask_rect, plane, effect.choke, offset.dx, offset.dy);
    inner_effect_mask(plane, mask_rect.width, mask_rect.height, effect.size, effect.choke, pointer_to(peaks));
    return plane;
}

std::vector<float> compute_inner_glow_mask(EffectMaskSource const& source, InnerGlowEffect const& effect,
    Rect full_rect, Rect mask_rect)
{
    std::vector<float> plane = alpha_over(source, mask_rect, 0, 0);
    float const fraction = clamp_unit(effect.choke / 100.0f);
    // A centre glow without a choke is the blurred alpha itself, strongest deep inside the shape.
    // The fraction is 0 here, so the radius is half the size: 5 for a size of 10.
    if (!effect.source_edge && fraction <= 0.0f) {
        int const radius = std::max(round_half_away((1.0f - fraction) * effect.size * 0.5f), 0);
        box_blur_passes(plane, mask_rect.width, mask_rect.height, radius, 3);
        return plane;
    }
    if (effect.source_edge && fraction <= 0.0f) {
        // Like the outer glow, the saved pictures show the edge glow as the
        // glow blur through the range (layer_effects.psd).
        soft_inner_glow_mask(plane, mask_rect.width, mask_rect.height, effect.size);
        return plane;
    }
    auto const peaks = inner_peaks(source, full_rect, mask_rect, plane, effect.choke, 0, 0);
    inner_effect_mask(plane, mask_rect.width, mask_rect.height, effect.size, effect.choke, pointer_to(peaks));
    // With a choke both kinds start from the edge mask; the centre glow is its complement, strong
    // where the edge glow is weak.
    if (!effect.source_edge) {
        for (float& value : plane) {
            value = clamp_unit(1.0f - value);
        }
    }
    return plane;
}

EffectCoverage drop_shadow_coverage(EffectMaskSource const& source, Rect render_rect,
    DropShadowEffect const& effect, StyleMaskProvider const* provider, int index)
{
    // Size is not tested here, unlike in the other three effects: a shadow of size 0 is still a
    // visible offset copy of the shape.
    if (!effect.enabled || !(effect.opacity > 0.0f)) {
        return {};
    }
    ShadowOffset const offset = shadow_offset(effect.angle, effect.distance);
    auto const bounds = layer_visible_alpha_bounds(source.layer, source.pixels, source.layer_rect);
    if (!bounds) {
        return {};
    }
    // Spread and blur together reach about `size` pixels, and the 2 covers rounding. The bounds
    // are moved by the offset first, so the pad need not include it.
    int const pad = int(std::ceil(std::max(effect.size, 0.0f))) + 2;
    Rect moved = *bounds;
    moved.x += offset.dx;
    moved.y += offset.dy;
    Rect const effect_rect = outset_rect(moved, pad);
    Rect const work = intersect_rect(effect_rect, render_rect);
    if (work.empty()) {
        return {};
    }
    // The callback gets `effect_rect` as the whole even when only a clipped part `r` is computed;
    // passing `r` twice would let the supersampling choice change with the viewport.
    AcquiredStyleMask const mask = acquire_style_mask(provider, source.layer, source.layer_rect,
        style_mask_drop_shadow, index, effect_rect, effect_rect, source.placement,
        clipped_mask_bounds(effect_rect, work, pad),
        plane_compute([&](Rect r) { return compute_drop_shadow_mask(source, effect, effect_rect, r); }));
    // Asked once, since the layer mask is then sampled for each pixel only when it also hides the
    // effects.
    bool const hides = layer_mask_hides_effects(source.layer);
    float const layer_opacity = source.layer.opacity();
    EffectCoverage coverage{work, std::vector<float>(plane_area(work), 0.0f)};
    for (int y = work.y; y < work.y + work.height; ++y) {
        MaskRow const row = mask_row(mask, work.x, y, work.width);
        float* out = coverage.amount.data() + std::size_t(y - work.y) * std::size_t(work.width);
        for (int i = 0; i < work.width; ++i) {
            float amount = row[i] * effect.opacity * layer_opacity;
            if (hides) {
                amount *= layer_mask_at(source, work.x + i, y);
            }
            out[i] = clamp_unit(amount);
        }
    }
    return coverage;
}

EffectCoverage outer_glow_coverage(EffectMaskSource const& source, Rect render_rect,
    OuterGlowEffect const& effect, StyleMaskProvider const* provider, int index)
{
    // A glow without size has nowhere to show outside the shape, so it is dropped before any
    // bounds are searched.
    if (!effect.enabled || !(effect.opacity > 0.0f) || !(effect.size > 0.0f)) {
        return {};
    }
    auto const bounds = layer_visible_alpha_bounds(source.layer, source.pixels, source.layer_rect);
    if (!bounds) {
        return {};
    }
    int const reach = std::max(int(std::ceil(std::max(effect.size, 0.0f))), 0);
    Rect const effect_rect = outset_rect(*bounds, reach + 2);
    Rect const work = intersect_rect(effect_rect, render_rect);
    if (work.empty()) {
        return {};
    }
    // The clipped margin allows for the spread and for three box passes. At size 10 the blur
    // radius is 4, so the margin is 10 + 2 + 12 = 24 pixels.
    AcquiredStyleMask const mask = acquire_style_mask(provider, source.layer, source.layer_rect,
        style_mask_outer_glow, index, effect_rect, effect_rect, source.placement,
        clipped_mask_bounds(effect_rect, work, reach + 2 + 3 * glow_blur_radius(effect.size)),
        plane_compute([&](Rect r) { return compute_outer_glow_mask(source, effect, effect_rect, r); }));
    // The glow is held back where the layer itself covers: at an alpha of 0.25 three quarters of
    // it remain, at 1 nothing does.
    std::vector<float> const knockout = alpha_over(source, work, 0, 0);
    bool const hides = layer_mask_hides_effects(source.layer);
    float const layer_opacity = source.layer.opacity();
    EffectCoverage coverage{work, std::vector<float>(plane_area(work), 0.0f)};
    for (int y = work.y; y < work.y + work.height; ++y) {
        MaskRow const row = mask_row(mask, work.x, y, work.width);
        std::size_t const start = std::size_t(y - work.y) * std::size_t(work.width);
        float const* knocked = knockout.data() + start;
        float* out = coverage.amount.data() + start;
        for (int i = 0; i < work.width; ++i) {
            float amount = (1.0f - knocked[i]) * row[i] * effect.opacity * layer_opacity;
            if (hides) {
                amount *= layer_mask_at(source, work.x + i, y);
            }
            out[i] = clamp_unit(amount);
        }
    }
    return coverage;
}

namespace {

// Shared last step of the two inner effects. Multiplying by the layer's own alpha confines them to
// the shape, and pixels with no alpha keep the initial 0. `mask` may cover more than `work`;
// mask_row finds the overlap.
EffectCoverage inner_coverage(EffectMaskSource const& source, Rect work, AcquiredStyleMask const& mask,
    float opacity)
{
    std::vector<float> const alpha = alpha_over(source, work, 0, 0);
    float const layer_opacity = source.layer.opacity();
    EffectCoverage coverage{work, std::vector<float>(plane_area(work), 0.0f)};
    for (int y = work.y; y < work.y + work.height; ++y) {
        MaskRow const row = mask_row(mask, work.x, y, work.width);
        std::size_t const start = std::size_t(y - work.y) * std::size_t(work.width);
        float const* shape = alpha.data() + start;
        float* out = coverage.amount.data() + start;
        for (int i = 0; i < work.width; ++i) {
            if (shape[i] > 0.0f) {
                out[i] = clamp_unit(shape[i] * row[i] * opacity * layer_opacity);
            }
        }
    }
    return coverage;
}

} // namespace

EffectCoverage inner_shadow_coverage(EffectMaskSource const& source, Rect render_rect,
    InnerShadowEffect const& effect, StyleMaskProvider const* provider, int index)
{
    if (!effect.enabled || !(effect.opacity > 0.0f) || !(effect.size > 0.0f)) {
        return {};
    }
    // Inner effects never leave the layer, so the work area is cut to the layer's rect rather than
    // to a padded one.
    Rect const work = intersect_rect(render_rect, source.layer_rect);
    if (work.empty()) {
        return {};
    }
    ShadowOffset const offset = shadow_offset(effect.angle, effect.distance);
    float const fraction = clamp_unit(effect.choke / 100.0f);
    int const pad = inner_pad(effect.size, fraction, std::max(std::abs(offset.dx), std::abs(offset.dy)));
    // The mask needs the empty surroundings. The box blur averages only samples inside its plane,
    // so an opaque layer filling its rect would blur to 1 everywhere and show no shadow at its
    // edges.
    Rect const full = outset_rect(source.layer_rect, pad);
    AcquiredStyleMask const mask = acquire_style_mask(provider, source.layer, source.layer_rect,
        style_mask_inner_shadow, index, full, source.layer_rect, source.placement,
        clipped_mask_bounds(full, work, pad),
        plane_compute([&](Rect r) { return compute_inner_shadow_mask(source, effect, full, r); }));
    return inner_coverage(source, work, mask, effect.opacity);
}

EffectCoverage inner_glow_coverage(EffectMaskSource const& source, Rect render_rect,
    InnerGlowEffect const& effect, StyleMaskProvider const* provider, int index)
{
    if (!effect.enabled || !(effect.opacity > 0.0f) || !(effect.size > 0.0f)) {
        return {};
    }
    Rect const work = intersect_rect(render_rect, source.layer_rect);
    if (work.empty()) {
        return {};
    }
    float const fraction = clamp_unit(effect.choke / 100.0f);
    // An inner glow has no offset, hence a reach of 0; the rest of the pad is as for the inner
    // shadow.
    int const pad = inner_pad(effect.size, fraction, 0);
    Rect const full = outset_rect(source.layer_rect, pad);
    AcquiredStyleMask const mask = acquire_style_mask(provider, source.layer, source.layer_rect,
        style_mask_inner_glow, index, full, source.layer_rect, source.placement,
        clipped_mask_bounds(full, work, pad),
        plane_compute([&](Rect r) { return compute_inner_glow_mask(source, effect, full, r); }));
    return inner_coverage(source, work, mask, effect.opacity);
}

} // namespace velmor::render_detail

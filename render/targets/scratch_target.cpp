/*
 * Collects several layers into three planes taken from the buffer pool: straight colour bytes,
 * float alpha and a float clipping shape, all indexed by index_of. While clip_to_alpha_ is off,
 * drawing grows alpha_ by plain source-over; the shape is then set by copying alpha_ or raised
 * pixel by pixel. Once it is on, the blend and special-fill paths draw only inside that shape, so
 * the shape must be complete before the switch. The finished planes are read back by
 * composite_scratch, and mix_pixels holds the weighted mix that the single-pixel mix methods
 * share.
 */
#include "render/targets/scratch_target.h"

#include "render/cache/buffer_pool.h"
#include "render/kernels/row_blend_kernels.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace velmor::render_detail {

ScratchTarget::ScratchTarget(Rect rect, bool separate_clip_alpha)
    : rect_(rect.empty() ? Rect{rect.x, rect.y, 0, 0} : rect)
    , separate_clip_alpha_(separate_clip_alpha)
{
    std::size_t const count = std::size_t(rect_.width) * std::size_t(rect_.height);
    rgb_ = take_pooled_bytes(count * 3);
    alpha_ = take_pooled_floats(count);
    clip_alpha_ = take_pooled_floats(count);
}

ScratchTarget::~ScratchTarget()
{
    return_pooled(std::move(rgb_));
    return_pooled(std::move(alpha_));
    return_pooled(std::move(clip_alpha_));
}

void ScratchTarget::raise_clip_alpha(int x, int y, float coverage)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    float& value = clip_alpha_[index_of(x, y)];
    // Taking the maximum makes the order of calls irrelevant: coverages 0.3, 0.6 and 0.4 leave
    // 0.6, where source-over would keep adding.
    value = std::max(value, clamp_unit(coverage));
}

TargetPixel ScratchTarget::read(int x, int y) const
{
    if (!rect_contains(rect_, x, y)) {
        return {};
    }
    std::size_t const i = index_of(x, y);
    return {color_at(i), alpha_[i]};
}

namespace {

// Alpha inside a clipping shape only grows, and never beyond the shape.
float clipped_alpha(float shape, float current, float added)
{
    // Source-over in units of the shape, scaled back afterwards: shape 0.5, current 0.25 and added
    // 0.5 give 0.5 * (0.5 * 0.5 + 0.5) = 0.375. The division needs shape above 0, which callers
    // check first.
    float const grown = shape * ((std::min(shape, current) / shape) * (1.0f - added) + added);
    // An alpha already above the shape is kept: with shape 0.5 and current 0.8, `grown` is at most
    // 0.5 and 0.8 stays.
    return std::max(current, grown);
}

// How much of the clipping shape the base actually filled. It is 1 wherever
// the base drew its whole shape, so a clipped layer mixes with the base as
// with an opaque backdrop; where the base's Blend If dropped pixels that still
// clip, the clipped colour must not mix with the black of an empty pixel.
float backdrop_within_shape(float shape, float current)
{
    return std::min(shape, current) / shape;
}

} // namespace

void ScratchTarget::blend(int x, int y, Rgb8 source, BlendMode mode, float alpha)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::size_t const i = index_of(x, y);
    if (clip_to_alpha_) {
        float const shape = clip_alpha_[i];
        // Nothing is drawn outside the shape, and this return also keeps both helpers below from
        // dividing by zero.
        if (shape <= 0.0f) {
            return;
        }
        // The colour must be stored before alpha_ changes, since the composite needs the
        // backdrop's alpha from before this layer.
        store_color(i, composite_blended_rgb(source, color_at(i), mode, alpha, backdrop_within_shape(shape, alpha_[i])));
        alpha_[i] = clipped_alpha(shape, alpha_[i], alpha);
    } else {
        store_color(i, composite_blended_rgb(source, color_at(i), mode, alpha, alpha_[i]));
        alpha_[i] = alpha_[i] * (1.0f - alpha) + alpha;
    }
}

void ScratchTarget::blend_row(int x, int y, std::uint8_t const* colors, int color_bytes, float const* alpha,
    int count, BlendMode mode)
{
    RowSpan const span = row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    int const first = span.first;
    int const end = span.end;
    std::size_t const i = index_of(x + first, y);
    std::uint8_t const* source = colors + std::size_t(first) * std::size_t(color_bytes);
    if (clip_to_alpha_) {
        row_kernels().into_clipped_coverage(rgb_.data() + i * 3, alpha_.data() + i, clip_alpha_.data() + i, source,
            color_bytes, alpha + first, end - first, mode);
    } else {
        row_kernels().into_coverage(
            rgb_.data() + i * 3, alpha_.data() + i, source, color_bytes, alpha + first, end - first, mode);
    }
}

void ScratchTarget::blend_layer_row(int x, int y, std::uint8_t const* layer_pixels, float const* mask,
    std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode)
{
    RowSpan const span = row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    std::uint8_t const* source = layer_pixels + std::size_t(span.first) * 4;
    float const* mask_from = mask != nullptr ? mask + span.first : nullptr;
    std::uint8_t const* mask_bytes_from = mask_bytes != nullptr ? mask_bytes + span.first : nullptr;
    // One kernel pass is enough only when no one else needs the per-pixel alphas; otherwise the
    // loop below computes them in pieces that fit the stack array.
    if (!clip_to_alpha_ && !separate_clip_alpha_) {
        std::size_t const i = index_of(x + span.first, y);
        row_kernels().layer_into_coverage(rgb_.data() + i * 3, alpha_.data() + i, source, mask_from, mask_bytes_from,
            opacity, fill_opacity, span.count(), mode);
        return;
    }
    // The clipping shape is drawn in, or grows from the alphas: they are
    // worked out on their own first.
    float alpha[row_chunk];
    for (int done = 0; done < span.count(); done += row_chunk) {
        int const n = std::min(row_chunk, span.count() - done);
        std::uint8_t const* piece = source + std::size_t(done) * 4;
        if (mask_bytes_from != nullptr) {
            row_kernels().layer_alpha_mask_bytes(piece, 4, mask_bytes_from + done, opacity, fill_opacity, n, alpha);
        } else {
            row_kernels().layer_alpha(
                piece, 4, mask_from != nullptr ? mask_from + done : nullptr, opacity, fill_opacity, n, alpha);
        }
        int const px = x + span.first + done;
        // The shape grows only while the base is being drawn. Once clipping is on it stays fixed,
        // so clipped layers cannot widen the area they are confined to.
        if (separate_clip_alpha_ && !clip_to_alpha_) {
            for (int k = 0; k < n; ++k) {
                if (alpha[k] > 0.0f) {
                    raise_clip_alpha(px + k, y, alpha[k]);
                }
            }
        }
        // px already includes span.first, so blend_row finds the whole piece inside rect_ and
        // picks the clipped or plain kernel itself.
        blend_row(px, y, piece, 4, alpha, n, mode);
    }
}

void ScratchTarget::read_row(int x, int y, int count, std::uint8_t* rgb, float* alpha) const
{
    read_pixel_row(*this, x, y, count, rgb, alpha);
}

void ScratchTarget::mix_row(int x, int y, std::uint8_t const* rgb, float const* alpha, float const* weight,
    int count)
{
    RowSpan const span = row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    int const first = span.first;
    int const end = span.end;
    std::size_t const i = index_of(x + first, y);
    // Mixing works on colour and alpha alone: neither the clipping shape nor clip_to_alpha_ has a
    // say, just as in mix_toward.
    row_kernels().mix_into_coverage(rgb_.data() + i * 3, alpha_.data() + i, rgb + std::size_t(first) * 3,
        alpha + first, weight + first, end - first);
}

void ScratchTarget::set_row(int x, int y, std::uint8_t const* rgb, float const* alpha, int count)
{
    RowSpan const span = row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    int const first = span.first;
    int const end = span.end;
    std::size_t const i = index_of(x + first, y);
    // Plain overwrite without blending. `end` is exclusive, and colours take three bytes per pixel
    // against one float for alpha.
    std::copy(rgb + std::size_t(first) * 3, rgb + std::size_t(end) * 3, rgb_.begin() + std::ptrdiff_t(i * 3));
    std::copy(alpha + first, alpha + end, alpha_.begin() + std::ptrdiff_t(i));
}

void ScratchTarget::special_fill(int x, int y, Rgb8 source, BlendMode mode, float coverage, float fill_opacity,
    float opacity)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::size_t const i = index_of(x, y);
    if (clip_to_alpha_) {
        float const shape = clip_alpha_[i];
        if (shape <= 0.0f) {
            return;
        }
        // Only the colour is taken from the composite. Its alpha is relative to the backdrop
        // within the shape, so the stored alpha is grown separately through clipped_alpha.
        store_color(i,
            composite_special_fill_rgb(source, color_at(i), mode, coverage, fill_opacity, opacity,
                backdrop_within_shape(shape, alpha_[i]))
                .color);
        // The three factors form the alpha added inside the shape: coverage 0.5, fill 0.5 and
        // opacity 1 add 0.25.
        float const added = clamp_unit(coverage) * clamp_unit(fill_opacity) * clamp_unit(opacity);
        alpha_[i] = clipped_alpha(shape, alpha_[i], added);
    } else {
        SpecialFillResult const result
            = composite_special_fill_rgb(source, color_at(i), mode, coverage, fill_opacity, opacity, alpha_[i]);
        store_color(i, result.color);
        alpha_[i] = result.alpha;
    }
}

void ScratchTarget::set_color(int x, int y, Rgb8 color)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    store_color(index_of(x, y), color);
}

void ScratchTarget::set_color_row(int x, int y, std::uint8_t const* rgb, int count)
{
    for (int i = 0; i < count; ++i, rgb += 3) {
        set_color(x + i, y, Rgb8{rgb[0], rgb[1], rgb[2]});
    }
}

void ScratchTarget::set_pixel(int x, int y, TargetPixel pixel)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::size_t const i = index_of(x, y);
    // Replaces the pixel whatever was there, alpha included and unclamped;
    // composite_knockout_layer uses this to load the initial backdrop before drawing over it.
    store_color(i, pixel.color);
    alpha_[i] = pixel.alpha;
}

void ScratchTarget::mix_toward(int x, int y, TargetPixel result, float weight)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::size_t const i = index_of(x, y);
    TargetPixel const mixed = mix_pixels(read(x, y), result, weight);
    store_color(i, mixed.color);
    alpha_[i] = mixed.alpha;
}

// `weight` is expected in 0..1: 0 keeps the backdrop and 1 gives the result, apart from colour
// under zero alpha, which is not preserved.
TargetPixel mix_pixels(TargetPixel backdrop, TargetPixel result, float weight)
{
    float const keep = 1.0f - weight;
    float const alpha = backdrop.alpha * keep + result.alpha * weight;
    TargetPixel mixed;
    mixed.alpha = alpha;
    // Written as a negation so that a NaN alpha also ends here, before the division by alpha.
    if (!(alpha > 0.0f)) {
        mixed.alpha = 0.0f;
        return mixed;
    }
    for (int c = 0; c < 3; ++c) {
        // Colours are weighted by their alpha, so a faint pixel pulls less: 200 at alpha 1 mixed
        // with 100 at alpha 0.5 by weight 0.5 gives alpha 0.75 and (100 + 25) / 0.75, about 166.7,
        // not 150.
        float const value = (float(backdrop.color[c]) * backdrop.alpha * keep
                                + float(result.color[c]) * result.alpha * weight)
            / alpha;
        mixed.color[c] = clamp_byte(value);
    }
    return mixed;
}

} // namespace velmor::render_detail

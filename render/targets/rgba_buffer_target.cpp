/*
 * Composites straight-alpha colour directly into the bytes of a caller's RGBA8 buffer. The
 * single-pixel methods test the point against rect_, work in floats with the shared composite
 * helpers, and store the result back as bytes, so alpha is quantised after each write. The blend
 * and mix row methods cut the run to rect_ once and pass already advanced pointers to the row
 * kernels. The target keeps a raw pointer into the buffer, so the buffer must outlive it and must
 * not reallocate meanwhile.
 */
#include "render/targets/rgba_buffer_target.h"

#include "render/kernels/row_blend_kernels.h"
#include "render/targets/scratch_target.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace velmor::render_detail {

RgbaBufferTarget::RgbaBufferTarget(PixelBuffer& buffer)
    : rect_(Rect::from_size(buffer.width(), buffer.height()))
{
    if (buffer.format() != PixelFormat::rgba8()) {
        throw std::invalid_argument("An RGBA8 render target needs an RGBA8 pixel buffer.");
    }
    if (!buffer.empty()) {
        bytes_ = buffer.data().data();
        stride_ = buffer.stride_bytes();
    } else {
        // bytes_ stays null here; the bounds tests against this default rect are what keep the
        // drawing methods from using it.
        rect_ = Rect{};
    }
}

TargetPixel RgbaBufferTarget::read(int x, int y) const
{
    if (!rect_contains(rect_, x, y)) {
        return {};
    }
    std::uint8_t const* p = at(x, y);
    return {{p[0], p[1], p[2]}, float(p[3]) / 255.0f};
}

// `alpha` is not clamped here and is expected in 0..1, as blend_pixel passes it.
void RgbaBufferTarget::blend(int x, int y, Rgb8 source, BlendMode mode, float alpha)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::uint8_t* p = at(x, y);
    // Normal over an empty pixel, or opaque Normal, is the source colour: the
    // general formula gives the same bytes, at the cost of three divisions.
    if (mode == BlendMode::normal && (alpha == 1.0f || p[3] == 0)) {
        p[0] = source[0];
        p[1] = source[1];
        p[2] = source[2];
        p[3] = alpha == 1.0f ? 255 : clamp_byte(alpha * 255.0f);
        return;
    }
    float const t = float(p[3]) / 255.0f;
    Rgb8 const color = composite_blended_rgb(source, {p[0], p[1], p[2]}, mode, alpha, t);
    p[0] = color[0];
    p[1] = color[1];
    p[2] = color[2];
    // Source-over coverage: an alpha byte of 51 (0.2) under alpha 0.5 gives 0.2 * 0.5 + 0.5 = 0.6,
    // stored as 153.
    p[3] = clamp_byte((t * (1.0f - alpha) + alpha) * 255.0f);
}

void RgbaBufferTarget::special_fill(int x, int y, Rgb8 source, BlendMode mode, float coverage,
    float fill_opacity, float opacity)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::uint8_t* p = at(x, y);
    float const t = float(p[3]) / 255.0f;
    SpecialFillResult const result
        = composite_special_fill_rgb(source, {p[0], p[1], p[2]}, mode, coverage, fill_opacity, opacity, t);
    p[0] = result.color[0];
    p[1] = result.color[1];
    p[2] = result.color[2];
    p[3] = clamp_byte(result.alpha * 255.0f);
}

// Leaves the alpha byte alone, which composite_with_blend_channels relies on when it puts back
// single channels after a draw.
void RgbaBufferTarget::set_color(int x, int y, Rgb8 color)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::uint8_t* p = at(x, y);
    p[0] = color[0];
    p[1] = color[1];
    p[2] = color[2];
}

void RgbaBufferTarget::set_color_row(int x, int y, std::uint8_t const* rgb, int count)
{
    // Each pixel is tested on its own, and `rgb` advances even for those outside, so colours stay
    // aligned with their pixels.
    for (int i = 0; i < count; ++i, rgb += 3) {
        set_color(x + i, y, Rgb8{rgb[0], rgb[1], rgb[2]});
    }
}

void RgbaBufferTarget::mix_toward(int x, int y, TargetPixel result, float weight)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    TargetPixel const mixed = mix_pixels(read(x, y), result, weight);
    std::uint8_t* p = at(x, y);
    p[0] = mixed.color[0];
    p[1] = mixed.color[1];
    p[2] = mixed.color[2];
    p[3] = clamp_byte(mixed.alpha * 255.0f);
}

void RgbaBufferTarget::blend_row(int x, int y, std::uint8_t const* colors, int color_bytes, float const* alpha,
    int count, BlendMode mode)
{
    RowSpan const span = row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    // The span holds offsets into the run, not canvas positions: with rect_ starting at 0 and x =
    // -3, first is 3, so three colours and alphas are skipped and writing starts at canvas x 0.
    int const first = span.first;
    int const end = span.end;
    row_kernels().into_rgba8(at(x + first, y), colors + std::size_t(first) * std::size_t(color_bytes), color_bytes,
        alpha + first, end - first, mode);
}

void RgbaBufferTarget::blend_layer_row(int x, int y, std::uint8_t const* layer_pixels, float const* mask,
    std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode)
{
    RowSpan const span = row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    int const first = span.first;
    // A null mask is passed on as null; advancing it by `first` would make it look like a real
    // one.
    row_kernels().layer_into_rgba8(at(x + first, y), layer_pixels + std::size_t(first) * 4,
        mask != nullptr ? mask + first : nullptr, mask_bytes != nullptr ? mask_bytes + first : nullptr, opacity,
        fill_opacity, span.count(), mode);
}

void RgbaBufferTarget::read_row(int x, int y, int count, std::uint8_t* rgb, float* alpha) const
{
    read_pixel_row(*this, x, y, count, rgb, alpha);
}

void RgbaBufferTarget::mix_row(int x, int y, std::uint8_t const* rgb, float const* alpha, float const* weight,
    int count)
{
    RowSpan const span = row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    int const first = span.first;
    int const end = span.end;
    row_kernels().mix_into_rgba8(
        at(x + first, y), rgb + std::size_t(first) * 3, alpha + first, weight + first, end - first);
}

} // namespace velmor::render_detail

/*
 * Composites pixels and whole rows directly into the scan lines of an RGBA8888 or RGB888 QImage,
 * addressed in document coordinates. The constructor fixes the format, pixel size, stride and bits
 * pointer, and later calls rely on them, so the image must outlive the target and keep the same
 * pixel storage. Alpha lives in the fourth byte and is requantised whenever a blend or mix stores
 * it; an image without that byte counts as fully opaque. Single-pixel methods compute in place,
 * while the blending and mixing row methods clip to the rect and use kernels matching the format.
 */
#include "render/targets/qimage_render_target.h"

#include "render/kernels/row_blend_kernels.h"
#include "render/targets/scratch_target.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace velmor::ui {

QImageRenderTarget::QImageRenderTarget(QImage* image, int origin_x, int origin_y)
{
    if (image == nullptr || image->isNull()) {
        throw std::invalid_argument("A screen render target needs an image to draw into.");
    }
    if (image->format() == QImage::Format_RGBA8888) {
        has_alpha_ = true;
        pixel_bytes_ = 4;
    } else if (image->format() == QImage::Format_RGB888) {
        has_alpha_ = false;
        pixel_bytes_ = 3;
    } else {
        throw std::invalid_argument("A screen render target draws only into RGBA8888 or RGB888 images.");
    }
    rect_ = Rect{origin_x, origin_y, image->width(), image->height()};
    bits_ = image->bits(); // detaches a shared image once, before any pixel is written
    // QImage may pad its scan lines: by default an RGB888 image 5 pixels wide has 15 colour bytes
    // but a stride of 16. Row addresses therefore need this value, not width times pixel size.
    stride_ = std::size_t(image->bytesPerLine());
}

render_detail::TargetPixel QImageRenderTarget::read(int x, int y) const
{
    if (!render_detail::rect_contains(rect_, x, y)) {
        return {};
    }
    std::uint8_t const* p = at(x, y);
    return {{p[0], p[1], p[2]}, has_alpha_ ? float(p[3]) / 255.0f : 1.0f};
}

// Does no checks of its own: p must point at a pixel inside the image and alpha must already be
// clamped, which blend() sees to before calling.
void QImageRenderTarget::blend_at(std::uint8_t* p, Rgb8 source, BlendMode mode, float alpha)
{
    float const t = has_alpha_ ? float(p[3]) / 255.0f : 1.0f;
    // Normal over an empty pixel, or opaque Normal, is the source colour: the
    // general formula rounds to the same bytes.
    if (mode == BlendMode::normal && (alpha == 1.0f || (has_alpha_ && p[3] == 0))) {
        p[0] = source[0];
        p[1] = source[1];
        p[2] = source[2];
        if (has_alpha_) {
            // Over an empty pixel t is 0, so t x (1 - alpha) + alpha shrinks to alpha itself.
            p[3] = alpha == 1.0f ? 255 : clamp_byte(alpha * 255.0f);
        }
        return;
    }
    Rgb8 const color = composite_blended_rgb(source, {p[0], p[1], p[2]}, mode, alpha, t);
    p[0] = color[0];
    p[1] = color[1];
    p[2] = color[2];
    if (has_alpha_) {
        // For example, a stored 51 gives t = 0.2; with alpha 0.5 the result is 0.2 x 0.5 + 0.5 =
        // 0.6, stored as 153. The next blend starts from that byte, not from the float.
        p[3] = clamp_byte((t * (1.0f - alpha) + alpha) * 255.0f);
    }
}

void QImageRenderTarget::blend(int x, int y, Rgb8 source, BlendMode mode, float alpha)
{
    float const a = clamp_unit(alpha);
    // The negated comparison also turns away a NaN, which a plain a <= 0 test would let through.
    if (!(a > 0.0f) || !render_detail::rect_contains(rect_, x, y)) {
        return;
    }
    blend_at(at(x, y), source, mode, a);
}

void QImageRenderTarget::special_fill(int x, int y, Rgb8 source, BlendMode mode, float coverage,
    float fill_opacity, float opacity)
{
    if (!render_detail::rect_contains(rect_, x, y)) {
        return;
    }
    std::uint8_t* p = at(x, y);
    // Without an alpha byte the backdrop goes in as opaque, and the alpha that comes back is
    // dropped below.
    float const t = has_alpha_ ? float(p[3]) / 255.0f : 1.0f;
    SpecialFillResult const result
        = composite_special_fill_rgb(source, {p[0], p[1], p[2]}, mode, coverage, fill_opacity, opacity, t);
    p[0] = result.color[0];
    p[1] = result.color[1];
    p[2] = result.color[2];
    if (has_alpha_) {
        p[3] = clamp_byte(result.alpha * 255.0f);
    }
}

void QImageRenderTarget::set_color(int x, int y, Rgb8 color)
{
    // Only the three colour bytes are written, so a transparent pixel keeps its alpha and stays
    // transparent.
    if (!render_detail::rect_contains(rect_, x, y)) {
        return;
    }
    std::uint8_t* p = at(x, y);
    p[0] = color[0];
    p[1] = color[1];
    p[2] = color[2];
}

void QImageRenderTarget::set_color_row(int x, int y, std::uint8_t const* rgb, int count)
{
    render_detail::RowSpan const span = render_detail::row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    std::uint8_t* p = at(x + span.first, y);
    // Skips the colours of the columns cut off on the left. From there the source advances 3 bytes
    // per pixel and the image pixel_bytes_, which differ when there is alpha.
    rgb += std::size_t(span.first) * 3;
    for (int i = span.first; i < span.end; ++i, rgb += 3, p += pixel_bytes_) {
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
    }
}

void QImageRenderTarget::mix_toward(int x, int y, render_detail::TargetPixel result, float weight)
{
    if (!render_detail::rect_contains(rect_, x, y)) {
        return;
    }
    // The old pixel is read in full before any byte is overwritten, since the mix needs its colour
    // and alpha together.
    render_detail::TargetPixel const mixed = render_detail::mix_pixels(read(x, y), result, weight);
    std::uint8_t* p = at(x, y);
    p[0] = mixed.color[0];
    p[1] = mixed.color[1];
    p[2] = mixed.color[2];
    if (has_alpha_) {
        p[3] = clamp_byte(mixed.alpha * 255.0f);
    }
}

void QImageRenderTarget::blend_rgba8_row(int x, int y, std::uint8_t const* pixels, int count, int bytes_per_pixel,
    float opacity)
{
    // Only the row is tested against the image here; columns are clipped later by blend_layer_row
    // or blend_row, so x may lie outside. A NaN opacity fails the last test and draws nothing.
    if (y < rect_.y || y >= rect_.y + rect_.height || count <= 0 || !(opacity > 0.0f)) {
        return;
    }
    // An integer source-over cannot match the float blend to the byte for every
    // source, backdrop and opacity, so the row takes the float road's
    // arithmetic in its order (alpha / 255 times mask 1 times opacity), eight
    // pixels at a time.
    if (bytes_per_pixel == 4) {
        blend_layer_row(x, y, pixels, nullptr, nullptr, opacity, 1.0f, count, BlendMode::normal);
        return;
    }
    render_detail::RowKernels const& kernels = render_detail::row_kernels();
    // One fixed buffer serves the whole row, so the row is cut into chunks of at most row_chunk
    // pixels, the last one shorter. Alphas are worked out for a full chunk, even for columns
    // outside the image, and blend_row then skips those entries.
    float alpha[render_detail::row_chunk];
    for (int done = 0; done < count; done += render_detail::row_chunk) {
        int const n = std::min(render_detail::row_chunk, count - done);
        std::uint8_t const* chunk = pixels + std::size_t(done) * std::size_t(bytes_per_pixel);
        kernels.layer_alpha(chunk, bytes_per_pixel, nullptr, opacity, 1.0f, n, alpha);
        blend_row(x + done, y, chunk, bytes_per_pixel, alpha, n, BlendMode::normal);
    }
}

void QImageRenderTarget::blend_layer_row(int x, int y, std::uint8_t const* layer_pixels, float const* mask,
    std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode)
{
    render_detail::RowSpan const span = render_detail::row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    int const first = span.first;
    std::uint8_t const* source = layer_pixels + std::size_t(first) * 4;
    // A null mask has to stay null, because the kernel is told that there is no mask by the null
    // pointer; adding the offset regardless would hide that.
    float const* mask_from = mask != nullptr ? mask + first : nullptr;
    std::uint8_t const* mask_bytes_from = mask_bytes != nullptr ? mask_bytes + first : nullptr;
    std::uint8_t* row = at(x + first, y);
    render_detail::RowKernels const& kernels = render_detail::row_kernels();
    (has_alpha_ ? kernels.layer_into_rgba8 : kernels.layer_into_rgb8)(
        row, source, mask_from, mask_bytes_from, opacity, fill_opacity, span.count(), mode);
}

void QImageRenderTarget::blend_plain_layer_rows(
    int x, int y, std::uint8_t const* const* layers, int layer_count, int count)
{
    render_detail::RowSpan const span = render_detail::row_span_inside(rect_, x, y, count);
    if (span.empty() || layer_count <= 0) {
        return;
    }
    render_detail::RowKernels const& kernels = render_detail::row_kernels();
    std::uint8_t* row = at(x + span.first, y);
    if (!has_alpha_) {
        // Layers are blended from index 0 upward, each over the result of the one before, so the
        // array must run from bottom to top.
        for (int k = 0; k < layer_count; ++k) {
            kernels.layer_into_rgb8(row, layers[k] + std::size_t(span.first) * 4, nullptr, nullptr, 1.0f, 1.0f,
                span.count(), BlendMode::normal);
        }
        return;
    }
    // When nothing is cut off on the left, the caller's pointers already start at the right pixel
    // and the array can be passed on without a copy.
    if (span.first == 0) {
        kernels.normal_layers_into_rgba8(row, layers, layer_count, span.count());
        return;
    }
    // The caller's array is read-only, so a copy is shifted instead: with span.first = 2, each
    // layer pointer moves 8 bytes, two RGBA pixels.
    std::vector<std::uint8_t const*> from(layers, layers + layer_count);
    for (std::uint8_t const*& p : from) {
        p += std::size_t(span.first) * 4;
    }
    kernels.normal_layers_into_rgba8(row, from.data(), layer_count, span.count());
}

void QImageRenderTarget::blend_row(int x, int y, std::uint8_t const* colors, int color_bytes, float const* alpha,
    int count, BlendMode mode)
{
    render_detail::RowSpan const span = render_detail::row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    int const first = span.first;
    int const end = span.end;
    // Source pixels step by color_bytes, whatever the image's own pixel size, so three- and
    // four-byte colours can both be drawn into either format.
    std::uint8_t const* source = colors + std::size_t(first) * std::size_t(color_bytes);
    std::uint8_t* row = at(x + first, y);
    render_detail::RowKernels const& kernels = render_detail::row_kernels();
    if (has_alpha_) {
        kernels.into_rgba8(row, source, color_bytes, alpha + first, end - first, mode);
    } else {
        kernels.into_rgb8(row, source, color_bytes, alpha + first, end - first, mode);
    }
}

void QImageRenderTarget::read_row(int x, int y, int count, std::uint8_t* rgb, float* alpha) const
{
    // Straight from the scan line: the pixels outside the image read as
    // read() gives them, transparent black.
    render_detail::RowSpan const span = render_detail::row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        // The max keeps a negative count from turning into a huge std::size_t; the fills then
        // cover nothing.
        std::fill(rgb, rgb + std::size_t(std::max(count, 0)) * 3, std::uint8_t(0));
        std::fill(alpha, alpha + std::max(count, 0), 0.0f);
        return;
    }
    // Entries on both sides of the span are cleared, so the caller's arrays are filled completely.
    // Reading 10 pixels from x = -2 in an image 5 wide at origin 0 gives first = 2 and end = 7:
    // entries 0 to 1 and 7 to 9 become zero, 2 to 6 come from the image.
    std::fill(rgb, rgb + std::size_t(span.first) * 3, std::uint8_t(0));
    std::fill(alpha, alpha + span.first, 0.0f);
    std::fill(rgb + std::size_t(span.end) * 3, rgb + std::size_t(count) * 3, std::uint8_t(0));
    std::fill(alpha + span.end, alpha + count, 0.0f);
    std::uint8_t const* p = at(x + span.first, y);
    std::uint8_t* out = rgb + std::size_t(span.first) * 3;
    if (has_alpha_) {
        for (int i = span.first; i < span.end; ++i, p += 4, out += 3) {
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            alpha[i] = float(p[3]) / 255.0f;
        }
        return;
    }
    // RGB888 pixels already have the output's layout, so one copy does for the colours. It covers
    // only the span and never touches the padding at the end of the scan line.
    std::memcpy(out, p, std::size_t(span.end - span.first) * 3);
    std::fill(alpha + span.first, alpha + span.end, 1.0f);
}

void QImageRenderTarget::mix_row(int x, int y, std::uint8_t const* rgb, float const* alpha, float const* weight,
    int count)
{
    render_detail::RowSpan const span = render_detail::row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    int const first = span.first;
    int const end = span.end;
    render_detail::RowKernels const& kernels = render_detail::row_kernels();
    // The kernel has to match the image's pixel size: the RGBA one on a three-byte image would
    // step through the row at the wrong pace and run past its pixels.
    if (has_alpha_) {
        kernels.mix_into_rgba8(at(x + first, y), rgb + std::size_t(first) * 3, alpha + first, weight + first, end - first);
    } else {
        kernels.mix_into_rgb8(at(x + first, y), rgb + std::size_t(first) * 3, alpha + first, weight + first, end - first);
    }
}

} // namespace velmor::ui

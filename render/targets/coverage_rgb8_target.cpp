/*
 * Composites straight RGB8 colour into bytes owned elsewhere, while a separate float vector
 * records how covered each pixel is. Both constructors boil down to a byte pointer, a document
 * rect and that vector, and the drawing methods turn document coordinates into one index that
 * addresses colour and coverage together. Points outside the rect are skipped. Single-pixel
 * methods work out the result here, while blend_row and mix_row clip once and leave the arithmetic
 * to the row kernels.
 */
#include "render/targets/coverage_rgb8_target.h"

#include "render/kernels/row_blend_kernels.h"
#include "render/targets/scratch_target.h"

#include <algorithm>
#include <stdexcept>

namespace velmor::render_detail {

// Returning the buffer lets the check sit inside an initialiser list, ahead of the member or base
// class it feeds.
PixelBuffer& require_pixel_format(PixelBuffer& buffer, PixelFormat format, char const* message)
{
    if (buffer.format() != format) {
        throw std::invalid_argument(message);
    }
    return buffer;
}

CoverageRgb8Target::CoverageRgb8Target(PixelBuffer& buffer, int origin_x, int origin_y, float initial_coverage,
    char const* wrong_format_message)
    : pixels_(&require_pixel_format(buffer, PixelFormat::rgb8(), wrong_format_message))
    , rect_{origin_x, origin_y, buffer.width(), buffer.height()}
{
    // The origin is kept but the size drops to zero, so no point counts as inside and the null
    // bytes_ is not reached.
    if (buffer.empty()) {
        rect_.width = 0;
        rect_.height = 0;
        return;
    }
    // Rows follow each other without padding, so pixel i of the buffer is at
    // byte 3 i, the same index the coverage uses.
    bytes_ = buffer.data().data();
    coverage_.assign(std::size_t(rect_.width) * std::size_t(rect_.height), clamp_unit(initial_coverage));
}

CoverageRgb8Target::CoverageRgb8Target(std::uint8_t* rows, Rect rect, float initial_coverage)
    : rect_(rect)
{
    // Null rows are treated as an empty rect, whatever size was passed, so the target accepts
    // calls but draws nothing.
    if (rect.empty() || rows == nullptr) {
        rect_.width = 0;
        rect_.height = 0;
        return;
    }
    bytes_ = rows;
    coverage_.assign(std::size_t(rect_.width) * std::size_t(rect_.height), clamp_unit(initial_coverage));
}

std::vector<std::uint8_t> CoverageRgb8Target::coverage_bytes() const
{
    std::vector<std::uint8_t> bytes(coverage_.size());
    write_coverage_bytes(bytes.data());
    return bytes;
}

void CoverageRgb8Target::write_coverage_bytes(std::uint8_t* out) const
{
    // Pieces of at most 2^30 values: the kernels count in int.
    std::size_t const piece = std::size_t(1) << 30;
    // With 2^30 + 5 values the loop runs twice: a full piece, then 5 values read and written from
    // offset 2^30.
    for (std::size_t first = 0; first < coverage_.size(); first += piece) {
        row_kernels().coverage_bytes(
            coverage_.data() + first, int(std::min(piece, coverage_.size() - first)), out + first);
    }
}

TargetPixel CoverageRgb8Target::read(int x, int y) const
{
    if (!rect_contains(rect_, x, y)) {
        return {};
    }
    std::size_t const i = index_of(x, y);
    std::uint8_t const* p = color_at(i);
    return {{p[0], p[1], p[2]}, coverage_[i]};
}

void CoverageRgb8Target::store(std::size_t i, Rgb8 color, float coverage)
{
    std::uint8_t* p = color_at(i);
    p[0] = color[0];
    p[1] = color[1];
    p[2] = color[2];
    coverage_[i] = coverage;
}

void CoverageRgb8Target::blend(int x, int y, Rgb8 source, BlendMode mode, float alpha)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::size_t const i = index_of(x, y);
    float const t = coverage_[i];
    // Source-over growth: coverage 0.5 under alpha 0.5 becomes 0.5 x 0.5 + 0.5 = 0.75. Nothing
    // clamps it here, so alpha has to arrive within 0 to 1.
    float const coverage = t * (1.0f - alpha) + alpha;
    // Normal over an uncovered pixel, or opaque Normal, is the source colour:
    // the general formula rounds to the same bytes, at the cost of divisions.
    if (mode == BlendMode::normal && (alpha == 1.0f || t == 0.0f)) {
        store(i, source, coverage);
        return;
    }
    std::uint8_t const* p = color_at(i);
    // The formula needs the coverage from before this blend as the backdrop's alpha; the grown
    // value is only stored.
    store(i, composite_blended_rgb(source, {p[0], p[1], p[2]}, mode, alpha, t), coverage);
}

void CoverageRgb8Target::special_fill(int x, int y, Rgb8 source, BlendMode mode, float coverage,
    float fill_opacity, float opacity)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::size_t const i = index_of(x, y);
    std::uint8_t const* p = color_at(i);
    SpecialFillResult const result = composite_special_fill_rgb(
        source, {p[0], p[1], p[2]}, mode, coverage, fill_opacity, opacity, coverage_[i]);
    store(i, result.color, result.alpha);
}

void CoverageRgb8Target::set_color(int x, int y, Rgb8 color)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    std::size_t const i = index_of(x, y);
    // Writing the old coverage back makes this a pure recolouring: an uncovered pixel stays
    // uncovered.
    store(i, color, coverage_[i]);
}

void CoverageRgb8Target::set_color_row(int x, int y, std::uint8_t const* rgb, int count)
{
    // Clipping happens per pixel in set_color, and rgb advances past skipped pixels too, so
    // colours stay in step with their columns.
    for (int i = 0; i < count; ++i, rgb += 3) {
        set_color(x + i, y, Rgb8{rgb[0], rgb[1], rgb[2]});
    }
}

void CoverageRgb8Target::mix_toward(int x, int y, TargetPixel result, float weight)
{
    if (!rect_contains(rect_, x, y)) {
        return;
    }
    TargetPixel const mixed = mix_pixels(read(x, y), result, weight);
    store(index_of(x, y), mixed.color, mixed.alpha);
}

void CoverageRgb8Target::blend_row(int x, int y, std::uint8_t const* colors, int color_bytes, float const* alpha,
    int count, BlendMode mode)
{
    // The span counts from x, not from the rect: a row starting 3 pixels left of the rect has
    // first = 3, so colours and alphas are also taken from entry 3 on.
    RowSpan const span = row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    std::size_t const i = index_of(x + span.first, y);
    // The coverage rule is the scratch's outside clip mode: colour over the
    // stored coverage, coverage grown unclamped.
    row_kernels().into_coverage(color_at(i), coverage_.data() + i,
        colors + std::size_t(span.first) * std::size_t(color_bytes), color_bytes, alpha + span.first, span.count(),
        mode);
}

void CoverageRgb8Target::read_row(int x, int y, int count, std::uint8_t* rgb, float* alpha) const
{
    read_pixel_row(*this, x, y, count, rgb, alpha);
}

void CoverageRgb8Target::mix_row(int x, int y, std::uint8_t const* rgb, float const* alpha, float const* weight,
    int count)
{
    RowSpan const span = row_span_inside(rect_, x, y, count);
    if (span.empty()) {
        return;
    }
    std::size_t const i = index_of(x + span.first, y);
    // All three inputs move by the same span.first, three bytes per pixel for rgb and one float
    // for the others, so each weight still meets its own pixel.
    row_kernels().mix_into_coverage(color_at(i), coverage_.data() + i, rgb + std::size_t(span.first) * 3,
        alpha + span.first, weight + span.first, span.count());
}

} // namespace velmor::render_detail

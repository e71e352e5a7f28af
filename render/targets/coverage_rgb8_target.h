#pragma once

#include "render/walk/render_context.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor::render_detail {

// The buffer itself when its format is `format`; otherwise std::invalid_argument
// with `message`, before a target keeps anything of it.
PixelBuffer& require_pixel_format(PixelBuffer& buffer, PixelFormat format, char const* message);

// An RGB8 buffer whose pixel (0, 0) stands at document point (origin_x,
// origin_y), with a float coverage per pixel in place of an alpha channel.
// Coverage is never quantised while layers are composited, so partial layers
// stacked on each other lose nothing to byte rounding; bytes come only when a
// caller asks for them at the end. Colour is straight. The buffer must outlive
// the target; the coverage belongs to the target.
class CoverageRgb8Target {
public:
    // Throws std::invalid_argument with `wrong_format_message` unless the
    // buffer is RGB8. Every coverage starts at clamp_unit(initial_coverage).
    CoverageRgb8Target(PixelBuffer& buffer, int origin_x, int origin_y, float initial_coverage,
        char const* wrong_format_message);

    // Rows of an RGB8 image `width` pixels wide, packed without padding from
    // `rows` on, covering the document rect `rect` (rect.width == width):
    // what a strip of a larger image draws into. The bytes must outlive the
    // target; pixels() is then null.
    CoverageRgb8Target(std::uint8_t* rows, Rect rect, float initial_coverage);

    PixelBuffer* pixels() const { return pixels_; }
    int origin_x() const { return rect_.x; }
    int origin_y() const { return rect_.y; }
    // Row-major over the buffer, index row x buffer width + column.
    std::vector<float> const& coverage() const { return coverage_; }
    // clamp_byte(coverage x 255) of every pixel, in the same order.
    std::vector<std::uint8_t> coverage_bytes() const;
    // The same bytes written to out[0 .. width x height).
    void write_coverage_bytes(std::uint8_t* out) const;

    Rect rect() const { return rect_; }
    TargetPixel read(int x, int y) const;
    void blend(int x, int y, Rgb8 source, BlendMode mode, float alpha);
    void special_fill(int x, int y, Rgb8 source, BlendMode mode, float coverage, float fill_opacity,
        float opacity);
    void set_color(int x, int y, Rgb8 color);
    // set_color of the pixels x .. x + count - 1 of row y, three bytes each.
    void set_color_row(int x, int y, std::uint8_t const* rgb, int count);
    void mix_toward(int x, int y, TargetPixel result, float weight);

    // The same operations a row at a time, through the vector row kernels:
    // blend() of the pixels x .. x + count - 1 of row y (pixel i coloured by
    // colors + i * color_bytes, with alpha alpha[i]); read() of them; and
    // mix_toward() of those whose weight is above 0.
    void blend_row(int x, int y, std::uint8_t const* colors, int color_bytes, float const* alpha, int count,
        BlendMode mode);
    void read_row(int x, int y, int count, std::uint8_t* rgb, float* alpha) const;
    void mix_row(int x, int y, std::uint8_t const* rgb, float const* alpha, float const* weight, int count);

private:
    std::size_t index_of(int x, int y) const
    {
        return std::size_t(y - rect_.y) * std::size_t(rect_.width) + std::size_t(x - rect_.x);
    }
    std::uint8_t* color_at(std::size_t i) { return bytes_ + i * 3; }
    std::uint8_t const* color_at(std::size_t i) const { return bytes_ + i * 3; }
    void store(std::size_t i, Rgb8 color, float coverage);

    PixelBuffer* pixels_ = nullptr;
    Rect rect_;
    std::uint8_t* bytes_ = nullptr;
    std::vector<float> coverage_;
};

} // namespace velmor::render_detail

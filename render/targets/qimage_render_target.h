#pragma once

#include "render/walk/render_context.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmor::ui {

// The canvas's image (RGBA8888 straight alpha, or RGB888 treated as opaque)
// seen as a render target whose top-left pixel stands at (origin_x, origin_y)
// of the document. The image must outlive the target.
class QImageRenderTarget {
public:
    // Throws std::invalid_argument for a null image or another format.
    QImageRenderTarget(QImage* image, int origin_x, int origin_y);

    bool has_alpha() const { return has_alpha_; }
    int origin_x() const { return rect_.x; }
    int origin_y() const { return rect_.y; }
    // The profile path of the layer being composited; empty unless profiling.
    std::string const& label() const { return label_; }
    void set_label(std::string label) { label_ = std::move(label); }

    Rect rect() const { return rect_; }
    render_detail::TargetPixel read(int x, int y) const;
    void blend(int x, int y, Rgb8 source, BlendMode mode, float alpha);
    void special_fill(int x, int y, Rgb8 source, BlendMode mode, float coverage, float fill_opacity,
        float opacity);
    void set_color(int x, int y, Rgb8 color);
    // set_color of the pixels x .. x + count - 1 of row y, three bytes each.
    void set_color_row(int x, int y, std::uint8_t const* rgb, int count);
    void mix_toward(int x, int y, render_detail::TargetPixel result, float weight);

    // Normal source-over of a row of straight RGBA8 (or RGB8) pixels starting
    // at document point (x, y), each at its alpha times `opacity`. Gives the
    // same bytes as blending the pixels one by one.
    void blend_rgba8_row(int x, int y, std::uint8_t const* pixels, int count, int bytes_per_pixel, float opacity);

    // blend() of the pixels x .. x + count - 1 of document row y: pixel i has
    // the colour at colors + i * color_bytes and the alpha alpha[i]. The same
    // bytes as blending them one by one.
    void blend_row(int x, int y, std::uint8_t const* colors, int color_bytes, float const* alpha, int count,
        BlendMode mode);
    // blend_row of a layer's own four-byte pixels, each drawn at the alpha
    // layer_alpha (float `mask`) or layer_alpha_mask_bytes (`mask_bytes`)
    // gives it, without a pass of its own for the alphas.
    void blend_layer_row(int x, int y, std::uint8_t const* layer_pixels, float const* mask,
        std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode);
    // blend_layer_row of several layers in turn, each Normal without a mask
    // at opacity and fill 1: layers[k] points at layer k's four-byte pixels
    // from document point (x, y) on. An image with alpha takes them in one
    // pass over the row, one without layer by layer.
    void blend_plain_layer_rows(int x, int y, std::uint8_t const* const* layers, int layer_count, int count);
    // read() of the pixels x .. x + count - 1 of row y: three colour bytes
    // and the alpha of each.
    void read_row(int x, int y, int count, std::uint8_t* rgb, float* alpha) const;
    // mix_toward() of those pixels whose weight is above 0, toward the
    // colours `rgb` and alphas `alpha`.
    void mix_row(int x, int y, std::uint8_t const* rgb, float const* alpha, float const* weight, int count);
    // The bytes of pixel (x, y), which must lie inside rect(), for steps that
    // change colours in place: red, green and blue, then the alpha byte when
    // pixel_bytes() is 4 (an image without alpha is opaque).
    std::uint8_t* pixel_bytes_at(int x, int y) { return at(x, y); }
    int pixel_bytes() const { return int(pixel_bytes_); }

private:
    std::uint8_t* at(int x, int y)
    {
        return bits_ + std::size_t(y - rect_.y) * stride_ + std::size_t(x - rect_.x) * pixel_bytes_;
    }
    std::uint8_t const* at(int x, int y) const
    {
        return bits_ + std::size_t(y - rect_.y) * stride_ + std::size_t(x - rect_.x) * pixel_bytes_;
    }
    void blend_at(std::uint8_t* p, Rgb8 source, BlendMode mode, float alpha);

    Rect rect_;
    bool has_alpha_ = false;
    std::uint8_t* bits_ = nullptr;
    std::size_t stride_ = 0;
    std::size_t pixel_bytes_ = 3;
    std::string label_;
};

} // namespace velmor::ui

namespace velmor::render_detail {

inline void blend_rgba8_row(ui::QImageRenderTarget& target, int x, int y, std::uint8_t const* pixels, int count,
    int bytes_per_pixel, float opacity)
{
    target.blend_rgba8_row(x, y, pixels, count, bytes_per_pixel, opacity);
}

} // namespace velmor::render_detail

#pragma once

#include "render/walk/render_context.h"

namespace velmor::render_detail {

// An RGBA8 buffer whose pixel (0, 0) is canvas point (0, 0); straight alpha
// kept as a byte.
class RgbaBufferTarget {
public:
    explicit RgbaBufferTarget(PixelBuffer& buffer);

    Rect rect() const { return rect_; }
    TargetPixel read(int x, int y) const;
    void blend(int x, int y, Rgb8 source, BlendMode mode, float alpha);
    void special_fill(int x, int y, Rgb8 source, BlendMode mode, float coverage, float fill_opacity,
        float opacity);
    void set_color(int x, int y, Rgb8 color);
    // set_color of the pixels x .. x + count - 1 of row y, three bytes each.
    void set_color_row(int x, int y, std::uint8_t const* rgb, int count);
    void mix_toward(int x, int y, TargetPixel result, float weight);
    // blend() of the pixels x .. x + count - 1 of row y, pixel i with the
    // colour at colors + i * color_bytes and alpha alpha[i].
    void blend_row(int x, int y, std::uint8_t const* colors, int color_bytes, float const* alpha, int count,
        BlendMode mode);
    // blend_row of a layer's own four-byte pixels, each drawn at the alpha
    // layer_alpha (float `mask`) or layer_alpha_mask_bytes (`mask_bytes`)
    // gives it, without a pass of its own for the alphas.
    void blend_layer_row(int x, int y, std::uint8_t const* layer_pixels, float const* mask,
        std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode);
    // read() of the pixels x .. x + count - 1 of row y: three colour bytes
    // and the alpha of each.
    void read_row(int x, int y, int count, std::uint8_t* rgb, float* alpha) const;
    // mix_toward() of those pixels whose weight is above 0, toward the
    // colours `rgb` and alphas `alpha`.
    void mix_row(int x, int y, std::uint8_t const* rgb, float const* alpha, float const* weight, int count);
    // The bytes of pixel (x, y), which must lie inside rect(), for steps that
    // change colours in place: red, green, blue and the alpha byte.
    std::uint8_t* pixel_bytes_at(int x, int y) { return at(x, y); }
    int pixel_bytes() const { return 4; }

private:
    std::uint8_t* at(int x, int y) { return bytes_ + std::size_t(y) * stride_ + std::size_t(x) * 4; }
    std::uint8_t const* at(int x, int y) const
    {
        return bytes_ + std::size_t(y) * stride_ + std::size_t(x) * 4;
    }

    Rect rect_;
    std::uint8_t* bytes_ = nullptr;
    std::size_t stride_ = 0;
};

} // namespace velmor::render_detail

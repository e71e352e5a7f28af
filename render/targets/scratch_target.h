#pragma once

#include "render/walk/render_context.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor::render_detail {

// An isolated composite of several layers in canvas coordinates: the base and
// clipped layers of a clipping group, or the children of an isolated group.
// Colour is straight; alpha and the clipping shape are floats.
class ScratchTarget {
public:
    // The planes come from the buffer pool and go back to it on destruction.
    ScratchTarget(Rect rect, bool separate_clip_alpha);
    ~ScratchTarget();
    ScratchTarget(ScratchTarget const&) = default;
    ScratchTarget(ScratchTarget&&) = default;
    ScratchTarget& operator=(ScratchTarget const&) = default;
    ScratchTarget& operator=(ScratchTarget&&) = default;

    Rect rect() const { return rect_; }
    bool separate_clip_alpha() const { return separate_clip_alpha_; }
    bool clip_to_alpha() const { return clip_to_alpha_; }
    void set_clip_to_alpha(bool on) { clip_to_alpha_ = on; }

    std::vector<std::uint8_t> const& rgb() const { return rgb_; }
    std::vector<float> const& alpha() const { return alpha_; }
    std::vector<float> const& clip_alpha() const { return clip_alpha_; }

    // The clipping shape becomes what has been drawn so far.
    void copy_alpha_to_clip_alpha() { clip_alpha_ = alpha_; }
    void raise_clip_alpha(int x, int y, float coverage);

    TargetPixel read(int x, int y) const;
    void blend(int x, int y, Rgb8 source, BlendMode mode, float alpha);
    void special_fill(int x, int y, Rgb8 source, BlendMode mode, float coverage, float fill_opacity,
        float opacity);
    void set_color(int x, int y, Rgb8 color);
    // set_color of the pixels x .. x + count - 1 of row y, three bytes each.
    void set_color_row(int x, int y, std::uint8_t const* rgb, int count);
    void set_pixel(int x, int y, TargetPixel pixel);
    void mix_toward(int x, int y, TargetPixel result, float weight);
    // blend() of the pixels x .. x + count - 1 of row y, pixel i with the
    // colour at colors + i * color_bytes and alpha alpha[i].
    void blend_row(int x, int y, std::uint8_t const* colors, int color_bytes, float const* alpha, int count,
        BlendMode mode);
    // blend_row() of a layer's own four-byte pixels with the alphas the row
    // kernels' layer_alpha gives them (a float `mask`, or `mask_bytes`, or
    // neither), worked out inside the blend kernel where nothing else needs
    // them: without a clipping shape to draw in or to grow.
    void blend_layer_row(int x, int y, std::uint8_t const* layer_pixels, float const* mask,
        std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode);
    // read() of the pixels x .. x + count - 1 of row y: three colour bytes
    // and the alpha of each.
    void read_row(int x, int y, int count, std::uint8_t* rgb, float* alpha) const;
    // mix_toward() of those pixels whose weight is above 0, toward the
    // colours `rgb` and alphas `alpha`.
    void mix_row(int x, int y, std::uint8_t const* rgb, float const* alpha, float const* weight, int count);
    // set_pixel() of the pixels x .. x + count - 1 of row y.
    void set_row(int x, int y, std::uint8_t const* rgb, float const* alpha, int count);

    std::size_t index_of(int x, int y) const
    {
        return std::size_t(y - rect_.y) * std::size_t(rect_.width) + std::size_t(x - rect_.x);
    }

private:
    Rgb8 color_at(std::size_t i) const { return {rgb_[i * 3], rgb_[i * 3 + 1], rgb_[i * 3 + 2]}; }
    void store_color(std::size_t i, Rgb8 color)
    {
        rgb_[i * 3] = color[0];
        rgb_[i * 3 + 1] = color[1];
        rgb_[i * 3 + 2] = color[2];
    }

    Rect rect_;
    bool separate_clip_alpha_ = false;
    bool clip_to_alpha_ = false;
    std::vector<std::uint8_t> rgb_;
    std::vector<float> alpha_;
    std::vector<float> clip_alpha_;
};

// Both alphas are straight coverages; the colours are straight. Shared by every
// target so that a pass-through group mixes the same way everywhere.
TargetPixel mix_pixels(TargetPixel backdrop, TargetPixel result, float weight);

} // namespace velmor::render_detail

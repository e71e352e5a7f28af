#pragma once

#include "render/targets/coverage_rgb8_target.h"
#include "render/targets/rgba_buffer_target.h"

namespace velmor::bmp {

// The 32-bit encoding's target: straight RGBA8 with the alpha requantised to a
// byte after every composite, exactly as the RGBA8 flattening stores it.
// The buffer must outlive the target.
class RgbaRenderTarget : public render_detail::RgbaBufferTarget {
public:
    // Throws std::invalid_argument unless the buffer is RGBA8.
    explicit RgbaRenderTarget(PixelBuffer& buffer);

    PixelBuffer* pixels() const { return pixels_; }

private:
    PixelBuffer* pixels_ = nullptr;
};

// The 24-bit and indexed encodings' target: RGB8 in document coordinates with
// a float coverage per pixel.
class RgbRenderTarget : public render_detail::CoverageRgb8Target {
public:
    // Throws std::invalid_argument unless the buffer is RGB8; every coverage
    // starts at clamp_unit(initial_coverage).
    RgbRenderTarget(PixelBuffer& buffer, float initial_coverage);
};

} // namespace velmor::bmp

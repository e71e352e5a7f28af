/*
 * Binds each BMP target to a caller's pixel buffer; the base classes do the drawing, and a buffer
 * in another pixel format throws during construction.
 */
#include "render/targets/bmp_render_targets.h"

namespace velmor::bmp {

RgbaRenderTarget::RgbaRenderTarget(PixelBuffer& buffer)
    : RgbaBufferTarget(render_detail::require_pixel_format(
        buffer, PixelFormat::rgba8(), "BMP RGBA render target requires RGBA8 pixels"))
    , pixels_(&buffer)
{
}

RgbRenderTarget::RgbRenderTarget(PixelBuffer& buffer, float initial_coverage)
    : CoverageRgb8Target(buffer, 0, 0, initial_coverage, "BMP RGB render target requires RGB8 pixels")
{
}

} // namespace velmor::bmp

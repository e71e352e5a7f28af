/*
 * Copies one layer into a canvas-sized image by walking the overlap of the layer's pixel bounds
 * and the canvas, leaving pixels without effective alpha at zero.
 */
#include "ui/canvas/selection/selection_source.h"

#include "core/model/layer_bounds.h"
#include "core/pixels/blend_mode.h"
#include "core/pixels/layer_alpha.h"

namespace velmor::ui {

// The active layer alone as the wand sees it: straight RGBA with its alpha
// scaled by mask and opacity; blend mode and style play no part.
QImage layer_source_image(Layer const& layer, int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    // An invalid size or failed allocation gives a null image, which is returned before any scan
    // line is touched.
    if (image.isNull()) {
        return image;
    }
    // QImage starts uninitialised; every pixel skipped below relies on this clear.
    image.fill(0);
    PixelBuffer const& pixels = layer.pixels();
    PixelFormat const format = pixels.format();
    if (!layer.visible() || layer.opacity() <= 0.0f || pixels.empty() || format.bit_depth != BitDepth::bits_8
        || format.channels < 3) {
        return image;
    }
    Rect const b = layer.bounds();
    Rect const pb = layer_pixel_bounds(layer);
    QRect const area = QRect(pb.x, pb.y, pb.width, pb.height).intersected(QRect(0, 0, width, height));
    std::size_t const step = bytes_per_pixel(format);
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y) {
        // The area comes from pb but the buffer is indexed from b's origin, so each index is
        // checked against the buffer's size.
        int const ly = y - b.y;
        if (ly < 0 || ly >= pixels.height()) {
            continue;
        }
        std::uint8_t const* row = pixels.row(ly).data();
        uchar* out = image.scanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            int const lx = x - b.x;
            if (lx < 0 || lx >= pixels.width()) {
                continue;
            }
            std::uint8_t const* pixel = row + static_cast<std::size_t>(lx) * step;
            // Without a fourth channel a pixel counts as opaque. Stored alpha 128 with mask 0.5
            // and opacity 0.5 gives about 32.
            float const alpha = (format.channels >= 4 ? pixel[3] / 255.0f : 1.0f) * layer_mask_alpha_at(layer, x, y)
                * layer.opacity();
            if (alpha > 0.0f) {
                // Colour stays unmultiplied; only alpha carries the scaling.
                out[4 * x + 0] = pixel[0];
                out[4 * x + 1] = pixel[1];
                out[4 * x + 2] = pixel[2];
                out[4 * x + 3] = clamp_byte(alpha * 255.0f);
            }
        }
    }
    return image;
}

} // namespace velmor::ui

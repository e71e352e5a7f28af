/*
 * Reads a layer's mask at document points and multiplies it into the layer's alpha.
 * bake_layer_mask_into_alpha asks layer_mask_value_at for the value under each pixel, so mask and
 * layer may differ in origin and size. The caller ensures 8-bit pixels with at least three
 * channels and removes the mask afterwards.
 */
#include "ui/main_window/commands/layers/layer_mask_value.h"

#include "core/model/layer_bounds.h"

#include <cstring>

namespace velmor::ui {

std::uint8_t layer_mask_value_at(Layer const& layer, int x, int y)
{
    std::optional<LayerMask> const& mask = layer.mask();
    if (!mask || mask->disabled) {
        return 255;
    }
    PixelBuffer const& pixels = mask->pixels;
    if (!pixels.empty() && pixels.format() == PixelFormat::gray8() && mask->bounds.contains(x, y)) {
        return pixels.pixel(x - mask->bounds.x, y - mask->bounds.y)[0];
    }
    return mask->default_color;
}

void bake_layer_mask_into_alpha(Layer& layer)
{
    PixelBuffer const& source = layer.pixels();
    Rect const origin = layer_pixel_bounds(layer);
    int const width = source.width();
    int const height = source.height();
    int const channels = source.format().channels;
    if (channels >= 4) {
        PixelBuffer& pixels = layer.pixels();
        for (int i = 0; i < height; ++i) {
            for (int j = 0; j < width; ++j) {
                // Pixel (j, i) lies at the document point origin plus (j, i). With m 128 and alpha
                // 200 the result is 100; the largest product, 255 * 255 * 32897, still fits in 32
                // bits.
                std::uint32_t const m = layer_mask_value_at(layer, origin.x + j, origin.y + i);
                std::uint8_t* pixel = pixels.pixel(j, i);
                std::uint32_t const alpha = pixel[channels - 1];
                // floor(m * alpha / 255) for every pair of bytes.
                pixel[channels - 1] = static_cast<std::uint8_t>((m * alpha * 32897u) >> 23);
            }
        }
        return;
    }
    PixelBuffer rgba(width, height, PixelFormat::rgba8());
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            std::uint8_t const* from = source.pixel(j, i);
            std::uint8_t* to = rgba.pixel(j, i);
            std::memcpy(to, from, 3);
            to[3] = layer_mask_value_at(layer, origin.x + j, origin.y + i);
        }
    }
    // The bounds are set again after the new buffer, so the layer stays where it was.
    layer.set_pixels(std::move(rgba));
    layer.set_bounds(origin);
}

} // namespace velmor::ui

/*
 * Reads, applies and inverts layer masks without touching the canvas or the undo history.
 * apply_mask_to_layer_pixels samples through layer_mask_value_at in document coordinates, so a
 * mask smaller than the layer falls back to its default colour, and a disabled one leaves existing
 * alpha as it is. The mask stays set afterwards, so the caller has to clear it or it would act
 * twice.
 */
#include "ui/main_window/commands/layers/layer_mask_values.h"

namespace velmor::ui {

std::uint8_t layer_mask_value_at(Layer const& layer, int x, int y)
{
    std::optional<LayerMask> const& mask = layer.mask();
    if (!mask || mask->disabled) {
        return 255;
    }
    Rect const& b = mask->bounds;
    // The far edges are exclusive: with x 10 and width 5, columns 10 to 14 read pixels and column
    // 15 gets the default.
    if (!mask->pixels.empty() && mask->pixels.format() == PixelFormat::gray8() && x >= b.x && y >= b.y
        && x < b.x + b.width && y < b.y + b.height) {
        return *mask->pixels.pixel(x - b.x, y - b.y);
    }
    return mask->default_color;
}

bool apply_mask_to_layer_pixels(Layer& layer)
{
    PixelBuffer const& source = layer.pixels();
    PixelFormat const format = source.format();
    if (source.empty() || format.bit_depth != BitDepth::bits_8 || format.channels < 3) {
        return false;
    }
    Rect const bounds = layer.bounds();
    int const width = source.width();
    int const height = source.height();
    if (format.channels >= 4) {
        PixelBuffer& pixels = layer.pixels();
        int const channels = format.channels;
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = pixels.row(y).data();
            for (int x = 0; x < width; ++x) {
                std::uint32_t const m = layer_mask_value_at(layer, bounds.x + x, bounds.y + y);
                std::uint8_t& alpha = row[static_cast<std::size_t>(x) * channels + 3];
                alpha = static_cast<std::uint8_t>((m * alpha * 32897U) >> 23);
            }
        }
        return true;
    }
    // Exactly three channels remain possible here, hence the input stride of 3.
    PixelBuffer rgba(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* in = source.row(y).data();
        std::uint8_t* out = rgba.row(y).data();
        for (int x = 0; x < width; ++x) {
            out[x * 4 + 0] = in[x * 3 + 0];
            out[x * 4 + 1] = in[x * 3 + 1];
            out[x * 4 + 2] = in[x * 3 + 2];
            out[x * 4 + 3] = layer_mask_value_at(layer, bounds.x + x, bounds.y + y);
        }
    }
    // source refers to the buffer replaced here, so the copying must be finished first.
    layer.pixels() = std::move(rgba);
    return true;
}

void invert_layer_mask(LayerMask& mask)
{
    // Inverted before the empty test, since a mask without pixels still has a default colour.
    mask.default_color = static_cast<std::uint8_t>(255 - mask.default_color);
    if (mask.pixels.empty()) {
        return;
    }
    for (std::uint8_t& byte : mask.pixels.data()) {
        byte = static_cast<std::uint8_t>(255 - byte);
    }
}

} // namespace velmor::ui

/*
 * Growing a layer means building a larger buffer, giving it a background, and copying the old
 * pixels to their shifted place. The format is chosen first, because it decides whether the new
 * area can be transparent. The new buffer and its bounds then replace the old ones together.
 */
#include "core/paint/edit_options.h"

#include "core/model/layer.h"

#include <algorithm>
#include <cstring>
#include <utility>

// How a layer's buffer grows under paint or with the canvas, including the
// rule that a layer named "Background" grows with a colour, not transparency.

namespace velmor {

namespace {

bool is_8bit_color(PixelFormat const& format)
{
    return format.bit_depth == BitDepth::bits_8 && format.channels >= 3;
}

bool is_background(Layer const& layer)
{
    return layer.name() == "Background";
}

} // namespace

// An RGB layer gains an alpha channel so that its new area can be transparent. The exception is a
// "Background" layer with an opaque fill, which needs no alpha and stays RGB. Formats other than
// 8-bit colour are kept as they are.
PixelFormat canvas_resized_format_for_layer(Layer const& layer, PixelBuffer const& old_pixels, EditColor fill)
{
    PixelFormat const format = old_pixels.format();
    if (!is_8bit_color(format)) {
        return format;
    }
    if (format.channels >= 4) {
        return PixelFormat::rgba8();
    }
    if (is_background(layer) && fill.a == 255) {
        return format;
    }
    return PixelFormat::rgba8();
}

// Clearing to zero comes first and is the final state for ordinary layers: with an alpha channel,
// that is transparent. The colour loop then runs for a "Background" layer in 8-bit colour.
void fill_resized_layer_background(PixelBuffer& new_pixels, Layer const& layer, EditColor fill)
{
    if (new_pixels.byte_size() > 0) {
        new_pixels.clear(0);
    }
    if (!is_background(layer) || new_pixels.empty() || !is_8bit_color(new_pixels.format())) {
        return;
    }
    int const channels = new_pixels.format().channels;
    for (int y = 0; y < new_pixels.height(); ++y) {
        std::uint8_t* p = new_pixels.row(y).data();
        for (int x = 0; x < new_pixels.width(); ++x, p += channels) {
            p[0] = fill.r;
            p[1] = fill.g;
            p[2] = fill.b;
            if (channels >= 4) {
                p[3] = fill.a;
            }
        }
    }
}

// Copies the channels both formats share. Going from RGB to RGBA, alpha is set to 255, since the
// cleared target would otherwise leave the old pixels transparent. For other formats the smaller
// pixel size limits the copy, so neither buffer is overrun.
void copy_resized_layer_pixel(PixelBuffer const& from, PixelBuffer& to, int from_x, int from_y, int to_x, int to_y)
{
    std::uint8_t const* source = from.pixel(from_x, from_y);
    std::uint8_t* target = to.pixel(to_x, to_y);
    if (is_8bit_color(from.format()) && is_8bit_color(to.format())) {
        int const from_channels = from.format().channels;
        int const to_channels = to.format().channels;
        std::memcpy(target, source, std::size_t(std::min(from_channels, to_channels)));
        if (to_channels >= 4 && from_channels < 4) {
            target[3] = 255;
        }
        return;
    }
    std::memcpy(target, source, std::min(bytes_per_pixel(from.format()), bytes_per_pixel(to.format())));
}

void expand_layer_to_include_rect(Layer& layer, Rect rect)
{
    rect = normalized_rect(rect);
    if (rect.empty()) {
        return;
    }
    // With no pixels to keep, the layer takes exactly this rect as a new RGBA buffer, whatever its
    // name, and its former bounds are not united with it.
    if (std::as_const(layer).pixels().empty()) {
        layer.pixels() = PixelBuffer(rect.width, rect.height, PixelFormat::rgba8());
        layer.set_bounds(rect);
        return;
    }
    Rect const bounds = layer.bounds();
    Rect const grown = unite_rect(bounds, rect);
    // The rect is already covered, so the buffer is neither reallocated nor copied.
    if (grown == bounds) {
        return;
    }
    // The alpha of 255 matters as well as the colour: it lets an RGB "Background" layer keep its
    // format.
    EditColor const white{255, 255, 255, 255};
    PixelBuffer const& old = std::as_const(layer).pixels();
    PixelBuffer fresh(grown.width, grown.height, canvas_resized_format_for_layer(layer, old, white));
    fill_resized_layer_background(fresh, layer, white);
    // Where the old top-left corner lands in the new buffer: with old bounds at x = 10 and grown
    // bounds at x = 4, old column 0 goes to column 6.
    int const dx = bounds.x - grown.x;
    int const dy = bounds.y - grown.y;
    // Limits the copy to what fits after the shift, should the old buffer be larger than its
    // bounds say.
    int const copy_width = std::min(old.width(), grown.width - dx);
    int const copy_height = std::min(old.height(), grown.height - dy);
    if (is_8bit_color(old.format()) && is_8bit_color(fresh.format())) {
        // The same copy as copy_resized_layer_pixel, a row at a time: a layer
        // growing under a stroke is copied whole each time it grows.
        int const from_channels = old.format().channels;
        int const to_channels = fresh.format().channels;
        std::size_t const shared = std::size_t(std::min(from_channels, to_channels));
        bool const make_opaque = to_channels >= 4 && from_channels < 4;
        for (int y = 0; y < copy_height; ++y) {
            std::uint8_t const* from = old.row(y).data();
            std::uint8_t* to = fresh.row(y + dy).data() + std::size_t(dx) * std::size_t(to_channels);
            for (int x = 0; x < copy_width; ++x, from += from_channels, to += to_channels) {
                std::memcpy(to, from, shared);
                if (make_opaque) {
                    to[3] = 255;
                }
            }
        }
    } else {
        for (int y = 0; y < copy_height; ++y) {
            for (int x = 0; x < copy_width; ++x) {
                copy_resized_layer_pixel(old, fresh, x, y, x + dx, y + dy);
            }
        }
    }
    // `old` refers to the layer's own buffer, so this must wait until the copy is done. The bounds
    // follow at once so that they match the new size.
    layer.pixels() = std::move(fresh);
    layer.set_bounds(grown);
}

} // namespace velmor

/*
 * Moves old contents onto a canvas of a new size without scaling them. The anchor and the two
 * sizes give one offset, and that offset moves the layer records, masks, layers, channels and
 * guides alike. Pixel layers and channels are rebuilt as canvas-sized buffers, while other layers
 * with an area only have their bounds moved. The steps that need the old document size run before
 * the copy's canvas is resized.
 */
#include "core/transform/document_transforms.h"

#include "core/transform/document_transform_support.h"
#include "core/paint/edit_options.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace velmor {
namespace {

// Kept in 64 bits so that the difference of two int sizes, and its double, cannot wrap.
struct CanvasOffset {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

// Halves divide toward zero, so a shrink by 5 around the centre moves by -2.
CanvasOffset anchor_offset(CanvasAnchor anchor, int old_width, int old_height, int width, int height)
{
    auto value = static_cast<std::int32_t>(anchor);
    // A value outside the nine anchors counts as the centre, so the offset is defined for whatever
    // integer the enum holds.
    if (value < 0 || value > 8) {
        value = static_cast<std::int32_t>(CanvasAnchor::center);
    }
    std::int64_t const dw = std::int64_t{width} - old_width;
    std::int64_t const dh = std::int64_t{height} - old_height;
    // Anchors are numbered row by row. Anchor 5 has column 2 and row 1, so 100 x 80 grown to 140 x
    // 100 moves by 2 * 40 / 2 = 40 and 1 * 20 / 2 = 10. Multiplying before halving keeps column 2
    // exact for odd differences: 2 * 5 / 2 is 5.
    std::int64_t const column = value % 3;
    std::int64_t const row = value / 3;
    return CanvasOffset{column * dw / 2, row * dh / 2};
}

// The old buffer at its new place (its old origin moved by the offset),
// copied onto the new canvas-sized buffer where the two overlap.
void place_pixels(PixelBuffer const& old, std::int64_t origin_x, std::int64_t origin_y, PixelBuffer& canvas)
{
    Rect const placed = detail::moved_overlap(Rect::from_size(old.width(), old.height()), origin_x, origin_y,
        Rect::from_size(canvas.width(), canvas.height()));
    if (placed.empty() || old.empty()) {
        return;
    }
    // Taking the origin off turns a canvas position back into one of the old buffer: with origin_x
    // -10 and placed.x 0, copying starts at old column 10. The overlap lies inside the moved
    // buffer, so both values fit an int.
    int const from_x = static_cast<int>(placed.x - origin_x);
    int const from_y = static_cast<int>(placed.y - origin_y);
    bool const same_format = old.format() == canvas.format();
    std::size_t const pixel_bytes = bytes_per_pixel(old.format());
    for (int y = 0; y < placed.height; ++y) {
        if (same_format) {
            // Equal formats copy every byte of a pixel: a row is one block.
            std::uint8_t const* in = old.row(from_y + y).data() + std::size_t(from_x) * pixel_bytes;
            std::uint8_t* out = canvas.row(placed.y + y).data() + std::size_t(placed.x) * pixel_bytes;
            std::memcpy(out, in, std::size_t(placed.width) * pixel_bytes);
            continue;
        }
        for (int x = 0; x < placed.width; ++x) {
            copy_resized_layer_pixel(old, canvas, from_x + x, from_y + y, placed.x + x, placed.y + y);
        }
    }
}

void resize_layer_canvas(Layer& layer, CanvasOffset offset, Rect canvas, EditColor color)
{
    if (std::as_const(layer).mask()) {
        detail::move_and_cut_mask(*layer.mask(), offset.dx, offset.dy, canvas);
    }
    if (layer.kind() == LayerKind::pixel) {
        PixelBuffer const& old = std::as_const(layer).pixels();
        PixelBuffer fresh = detail::new_pixel_buffer(canvas.width, canvas.height,
            canvas_resized_format_for_layer(layer, old, color));
        // The background goes in first, since the old pixels are then laid over it.
        fill_resized_layer_background(fresh, layer, color);
        place_pixels(old, layer.bounds().x + offset.dx, layer.bounds().y + offset.dy, fresh);
        layer.set_pixels(std::move(fresh));
    } else if (!layer.bounds().empty()) {
        layer.set_bounds(detail::moved_rect(layer.bounds(), offset.dx, offset.dy));
    }
}

PixelBuffer resized_channel_pixels(DocumentChannel const& channel, CanvasOffset offset, int width, int height)
{
    PixelBuffer fresh = detail::new_pixel_buffer(width, height, PixelFormat::gray8());
    if (fresh.empty()) {
        return fresh;
    }
    // New area of a spot channel carries no ink; of an alpha channel, no selection.
    fresh.clear(channel.kind() == DocumentChannelKind::spot ? 255 : 0);
    // Channel pixels start at the document's origin, so the offset alone is their new origin.
    place_pixels(channel.pixels(), offset.dx, offset.dy, fresh);
    return fresh;
}

} // namespace

void resize_canvas_and_layers(Document& document, int width, int height, CanvasAnchor anchor, EditColor color)
{
    // A size without area is ignored silently: the document stays as it is and the caller gets no
    // signal.
    if (width <= 0 || height <= 0) {
        return;
    }
    detail::change_document_atomically(document, [&](Document& changed) {
        CanvasOffset const offset = anchor_offset(anchor, changed.width(), changed.height(), width, height);
        Rect const canvas = Rect::from_size(width, height);
        // This reads the old size from the document and the old bounds from the layers, so it
        // comes before the layer loop and resize_canvas.
        detail::carry_layer_records(changed, {1, 0, 0, 1, double(offset.dx), double(offset.dy)}, width, height);
        detail::for_each_layer_in_tree(changed.layers(),
            [&](Layer& layer) { resize_layer_canvas(layer, offset, canvas, color); });
        for (DocumentChannel& channel : changed.channels()) {
            channel.set_pixels(resized_channel_pixels(channel, offset, width, height));
        }
        changed.resize_canvas(width, height);
        detail::move_and_cut_guides(changed.guides(), offset.dx, offset.dy, width, height);
    });
}

} // namespace velmor

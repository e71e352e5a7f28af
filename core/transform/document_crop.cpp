/*
 * Cuts a document down to the part of a rectangle that lies on its canvas. The crop's corner
 * becomes the new origin, so layer records, masks, layers and guides move by its negated position
 * and all but the records are cut to the new size. Channels are cut with the crop rectangle
 * itself.
 */
#include "core/transform/document_transforms.h"

#include "core/transform/document_transform_support.h"

#include <cstdint>
#include <utility>

namespace velmor {
namespace {

void crop_layer(Layer& layer, Rect crop)
{
    Rect const result_canvas = Rect::from_size(crop.width, crop.height);
    if (std::as_const(layer).mask()) {
        detail::move_and_cut_mask(*layer.mask(), -std::int64_t{crop.x}, -std::int64_t{crop.y}, result_canvas);
    }
    Rect const bounds = layer.bounds();
    // With a crop 100 wide at x 10, a layer 20 wide at x 4 moves to -6 and keeps columns 0 to 13.
    // The region below then starts at old column 0 + 10 - 4 = 6.
    Rect const kept = detail::moved_overlap(bounds, -std::int64_t{crop.x}, -std::int64_t{crop.y}, result_canvas);
    if (layer.kind() == LayerKind::pixel) {
        PixelBuffer const& old = std::as_const(layer).pixels();
        if (kept.empty()) {
            // Nothing is left of the layer, but its empty buffer keeps the pixel format.
            layer.set_pixels(PixelBuffer(0, 0, old.format()));
            return;
        }
        // The kept part in the old buffer's own coordinates.
        Rect const region{kept.x + crop.x - bounds.x, kept.y + crop.y - bounds.y, kept.width, kept.height};
        layer.set_pixels(detail::cut_pixel_buffer(old, region));
        layer.set_bounds(kept);
    } else if (!bounds.empty()) {
        layer.set_bounds(kept);
    }
}

} // namespace

bool crop_document(Document& document, Rect rect)
{
    // Parts of the request outside the canvas are dropped, so a crop never enlarges the document.
    Rect const crop = intersect_rect(rect, Rect::from_size(document.width(), document.height()));
    if (crop.empty()) {
        return false;
    }
    detail::change_document_atomically(document, [&](Document& changed) {
        detail::carry_layer_records(
            changed, {1, 0, 0, 1, -double(crop.x), -double(crop.y)}, crop.width, crop.height);
        detail::for_each_layer_in_tree(changed.layers(), [&](Layer& layer) { crop_layer(layer, crop); });
        for (DocumentChannel& channel : changed.channels()) {
            channel.set_pixels(detail::cut_pixel_buffer(std::as_const(channel).pixels(), crop));
        }
        detail::move_and_cut_guides(changed.guides(), -std::int64_t{crop.x}, -std::int64_t{crop.y}, crop.width,
            crop.height);
        changed.resize_canvas(crop.width, crop.height);
    });
    return true;
}

} // namespace velmor

/*
 * Slides a linked layer mask along with its layer by adding the layer's displacement to the mask's
 * own position.
 */
#include "render/walk/linked_mask_bounds.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_metadata_flags.h"

namespace velmor::ui {

std::optional<Rect> linked_mask_bounds_for_layer_bounds_override(Document const& document,
    unsigned long long layer_id, Rect bounds)
{
    Layer const* layer = document.find_layer(layer_id);
    if (layer == nullptr || !layer->mask() || !layer_mask_linked(*layer)) {
        return std::nullopt;
    }
    Rect const pixel_bounds = layer_pixel_bounds(*layer);
    Rect const mask = layer->mask()->bounds;
    // With pixels at x 10, the mask at 14 and bounds.x 50, the result is 54; the size of bounds
    // plays no part.
    return Rect{bounds.x - pixel_bounds.x + mask.x, bounds.y - pixel_bounds.y + mask.y, mask.width, mask.height};
}

} // namespace velmor::ui

#pragma once

#include "core/model/document.h"
#include "core/pixels/rect.h"

#include <optional>

namespace velmor::ui {

// Where a linked layer mask stands when its layer is drawn at substitute
// bounds: moved by the same offset as the layer, same size. None for a layer
// that is missing, has no mask, or whose mask is not linked.
std::optional<Rect> linked_mask_bounds_for_layer_bounds_override(Document const& document,
    unsigned long long layer_id, Rect bounds);

} // namespace velmor::ui

#pragma once

#include "core/model/document.h"
#include "core/model/layer.h"

namespace velmor::ui {

class CanvasWidget;

// Whether the mask commands (disable, invert) act on the layer's
// smart-filter mask rather than its layer mask: while the canvas paints that
// mask, or when the layer has no layer mask of its own but a smart-filter
// mask to act on.
bool mask_commands_address_smart_filter_mask(Document const& document, Layer const& layer, CanvasWidget const* canvas);

} // namespace velmor::ui

#pragma once

#include "core/model/document.h"
#include "ui/canvas/core/edit_target.h"

namespace velmor::ui {

class CanvasWidget;

// What Fill and Clear act on, the first that applies in this order.
enum class EditCommandTarget {
    quick_mask,
    smart_filter_mask,
    read_only_channel,  // a colour component preview or a spot channel
    locked_layer,       // a layer mask target whose layer's pixels are locked
    document_channel,
    layer_mask,
    layer_pixels,
};

struct EditTargetState {
    bool quick_mask_active = false;
    bool editing_smart_filter_mask = false;
    LayerEditTarget target = LayerEditTarget::LayerPixels;
    bool channel_editable = false;          // the edited saved channel is an alpha channel
    bool active_layer_pixels_locked = false; // through the tree
};

EditCommandTarget resolve_edit_command_target(EditTargetState const& state);

// The canvas's state for the resolution, with the document's active layer.
EditTargetState edit_target_state_of(CanvasWidget const& canvas, Document const& document);

} // namespace velmor::ui

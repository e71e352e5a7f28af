/*
 * Reduces the canvas's editing modes to the one target of Fill and Clear. The state is gathered
 * first, and the choice then depends on that struct alone, so the order of precedence can be
 * exercised without a canvas.
 */
#include "ui/main_window/commands/edit_command_target.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/pixel_locks.h"

namespace velmor::ui {

EditCommandTarget resolve_edit_command_target(EditTargetState const& state)
{
    if (state.quick_mask_active) {
        return EditCommandTarget::quick_mask;
    }
    // Both modes win over `target`: with this one on and a target of RedComponent, the result is
    // smart_filter_mask and not read_only_channel.
    if (state.editing_smart_filter_mask) {
        return EditCommandTarget::smart_filter_mask;
    }
    switch (state.target) {
    case LayerEditTarget::RedComponent:
    case LayerEditTarget::GreenComponent:
    case LayerEditTarget::BlueComponent:
        return EditCommandTarget::read_only_channel;
    case LayerEditTarget::DocumentChannel:
        return state.channel_editable ? EditCommandTarget::document_channel : EditCommandTarget::read_only_channel;
    case LayerEditTarget::LayerMask:
        return state.active_layer_pixels_locked ? EditCommandTarget::locked_layer : EditCommandTarget::layer_mask;
    default:
        // A pixel lock does not matter here; the plans for Fill and Clear judge the locks of their
        // layers themselves.
        return EditCommandTarget::layer_pixels;
    }
}

EditTargetState edit_target_state_of(CanvasWidget const& canvas, Document const& document)
{
    EditTargetState state;
    state.quick_mask_active = canvas.quick_mask_active();
    state.editing_smart_filter_mask = canvas.editing_smart_filter_mask();
    state.target = canvas.layer_edit_target();
    state.channel_editable = canvas.document_channel_is_editable();
    // Without an active layer the lock flag stays false.
    if (std::optional<unsigned long long> const active = document.active_layer_id()) {
        state.active_layer_pixels_locked = layer_id_locks_image_pixels(document, *active);
    }
    return state;
}

} // namespace velmor::ui

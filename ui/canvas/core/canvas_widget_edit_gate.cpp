/*
 * Decides whether an edit may start on the current target and, if so, announces it through
 * before_edit_callback_ or keeps a copy to go back to. The checks run in a fixed order: quick mask
 * first, then colour components, saved channels and the Smart Filter mask, and after those the
 * locks, visibility and kind of the active layer. A refusal shows a status text and returns false,
 * so the caller must leave the pixels alone.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"

#include <QCoreApplication>

namespace velmor::ui {

bool CanvasWidget::begin_edit(QString const& label)
{
    // Gives true even when no callback is installed, so a canvas without a listener can still be
    // edited.
    auto before_edit = [&] {
        if (before_edit_callback_) {
            before_edit_callback_(label);
        }
        return true;
    };
    // A false result does not refuse the edit; the checks for the other targets follow.
    if (quick_mask_begin_edit(label)) {
        return true;
    }
    if (is_component_target(edit_target_)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Color component channels are read-only"));
        return false;
    }
    if (edit_target_ == LayerEditTarget::DocumentChannel) {
        DocumentChannel const* channel = active_document_channel_const();
        if (channel == nullptr) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select a saved channel to edit"));
            return false;
        }
        if (channel->kind() != DocumentChannelKind::alpha) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Spot channels are read-only"));
            return false;
        }
        return before_edit();
    }
    if (edit_target_ == LayerEditTarget::SmartFilterMask) {
        if (!editing_smart_filter_mask()) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "The Smart Filter mask is no longer available"));
            clear_smart_filter_mask_edit_target();
            return false;
        }
        // The host stores the mask through its commit callback, not an undo
        // snapshot; a second gate inside the same edit keeps the first copy.
        if (!smart_filter_mask_.pending_label) {
            smart_filter_mask_.before_edit = smart_filter_mask_.mask;
            // pending_label marks the edit as open, so it is set together with the copy and an
            // empty dirty region.
            smart_filter_mask_.pending_label = label;
            smart_filter_mask_.dirty = QRegion();
        }
        return true;
    }
    // The lock is tested ahead of the mask branch, so a layer with locked pixels refuses strokes
    // on its mask too.
    if (active_layer_locks_image_pixels()) {
        show_layer_pixels_locked_message();
        return false;
    }
    // Paint on a layer nobody sees would turn up unasked when it is shown.
    if (Layer const* layer = active_layer(); layer != nullptr && !layer_shown_through_tree(document_->layers(), layer->id())) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "The layer is hidden. Show it to edit it."));
        return false;
    }
    if (edit_target_ == LayerEditTarget::LayerMask) {
        if (!editing_layer_mask()) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select a layer mask to edit"));
            return false;
        }
        return before_edit();
    }
    // Text and smart-object layers get their own message whatever kind and
    // depth the model stores them with.
    Layer const* layer = active_layer();
    if (layer != nullptr && layer_is_text(*layer)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select a normal pixel layer before painting on text"));
        return false;
    }
    if (layer != nullptr && layer_is_smart_object(*layer)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Smart object contents can't be painted. Rasterize the layer to edit its pixels."));
        return false;
    }
    // A missing active layer slips through the tests above, which all ask for a non-null layer,
    // and is refused here together with other kinds and bit depths.
    if (layer == nullptr || layer->kind() != LayerKind::pixel || layer->pixels().format().bit_depth != BitDepth::bits_8) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select an editable 8-bit pixel layer first"));
        return false;
    }
    return before_edit();
}

} // namespace velmor::ui

// Clicks on a Layers row's thumbnails: a plain click chooses what the paint
// tools edit, Alt shows a mask alone, Shift switches a mask off or on, and
// Control (Command on macOS) loads the thumbnail as the selection.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/layer_row_styles.h"

#include <QListWidgetItem>

namespace velmor::ui {

namespace {

// Shows the mask alone, or returns to the plain view when it already was.
MaskDisplayMode toggled_mask_alone(CanvasWidget const& canvas)
{
    // Every mode but ChannelOnly leads to ChannelOnly, so from Overlay the first Alt-click shows
    // the mask alone and the second goes to Off, not back to Overlay.
    return canvas.mask_display_mode() == MaskDisplayMode::ChannelOnly ? MaskDisplayMode::Off
                                                                        : MaskDisplayMode::ChannelOnly;
}

} // namespace

// The Shift cases return first. What remains makes the row's layer active and then sets the edit
// target, with the state from before the click deciding whether a mask is entered or left.
void LayerCommands::handle_layer_thumbnail_click(
    QListWidgetItem* item, LayerCtrlClickTarget target, Qt::KeyboardModifiers modifiers)
{
    CanvasWidget* view = canvas();
    if (item == nullptr || view == nullptr || !services_.has_active_document()) {
        return;
    }
    // The row holds only the layer's id, so a row whose layer is no longer in the document ends at
    // the null test below.
    std::uint64_t const id = item->data(layer_id_role).toULongLong();
    Document& doc = services_.document();
    Layer const* layer = std::as_const(doc).find_layer(id);
    if (layer == nullptr) {
        return;
    }
    bool const shift = modifiers.testFlag(Qt::ShiftModifier);
    bool const alt = modifiers.testFlag(Qt::AltModifier);
    // Tested before Alt, so Shift wins when both are held. Shift on the content thumbnail matches
    // neither Shift case and goes on as if Shift were not held.
    if (shift && target == LayerCtrlClickTarget::Mask) {
        doc.set_active_layer(id);
        // The call takes no id and works on the active layer, so the layer is made active first.
        // An enabled mask has disabled == false, which passes true and switches it off.
        set_active_layer_mask_disabled(!layer->mask() || !layer->mask()->disabled);
        return;
    }
    if (shift && target == LayerCtrlClickTarget::SmartFilterMask) {
        // Without a stack the click ends with the active layer unchanged.
        if (SmartFilterStack const* stack = layer->smart_filter_stack()) {
            doc.set_active_layer(id);
            hooks_.set_smart_filter_mask_enabled(id, !stack->mask.enabled);
        }
        return;
    }
    // Read before the switch below. Afterwards this layer is the active one, and a first click on
    // its mask could no longer be told from a second.
    bool const was_active = doc.active_layer_id() == id;
    if (!was_active) {
        doc.set_active_layer(id);
    }
    restyle_layer_rows(layer_list());

    if (target == LayerCtrlClickTarget::SmartFilterMask) {
        // The owner is compared too, because the canvas may be editing the smart filter mask of
        // another layer.
        bool const editing = was_active && view->editing_smart_filter_mask()
            && view->smart_filter_mask_target().owner_id == id;
        // A plain click goes back and forth: from this mask to the layer's pixels, otherwise to
        // the mask shown as an overlay.
        if (!alt) {
            if (editing) {
                hooks_.set_layer_edit_target_ui(LayerEditTarget::LayerPixels, true);
            } else {
                set_smart_filter_mask_edit_target_ui(id, MaskDisplayMode::Overlay, true);
            }
            return;
        }
        MaskDisplayMode mode = MaskDisplayMode::ChannelOnly;
        // When the mask is already being edited only the display changes. Otherwise the target
        // must be set first, and if that is refused the display mode and the status text stay as
        // they were.
        if (editing) {
            mode = toggled_mask_alone(*view);
        } else if (!set_smart_filter_mask_edit_target_ui(id, MaskDisplayMode::ChannelOnly, false)) {
            return;
        }
        view->set_mask_display_mode(mode);
        refresh_layer_controls();
        services_.show_status(mode == MaskDisplayMode::Off
                ? tr("Editing Smart Filter mask")
                : tr("Showing the Smart Filter mask. Alt-click the mask thumbnail to return."));
        return;
    }

    bool const mask_thumbnail = target == LayerCtrlClickTarget::Mask;
    bool const editing_mask = was_active && view->layer_edit_target() == LayerEditTarget::LayerMask;
    if (mask_thumbnail && alt) {
        // Worked out before the edit target is set, so it depends on the mode that was on screen
        // at the click. Coming from another layer or from the pixels, the mask is shown alone
        // whatever that mode was.
        MaskDisplayMode const mode = editing_mask ? toggled_mask_alone(*view) : MaskDisplayMode::ChannelOnly;
        hooks_.set_layer_edit_target_ui(LayerEditTarget::LayerMask, false);
        view->set_mask_display_mode(mode);
        refresh_layer_controls();
        services_.show_status(mode == MaskDisplayMode::Off
                ? tr("Editing layer mask")
                : tr("Showing the layer mask. Alt-click the mask thumbnail to return."));
        return;
    }
    // A second click on the mask the tools already edit goes back to the pixels.
    LayerEditTarget const chosen = mask_thumbnail && !editing_mask ? LayerEditTarget::LayerMask
                                                                   : LayerEditTarget::LayerPixels;
    hooks_.set_layer_edit_target_ui(chosen, true);
}

void LayerCommands::load_layer_thumbnail_as_selection(QListWidgetItem* item, LayerCtrlClickTarget target)
{
    CanvasWidget* view = canvas();
    if (item == nullptr || view == nullptr || !services_.has_active_document()) {
        return;
    }
    std::uint64_t const id = item->data(layer_id_role).toULongLong();
    // A step of its own, as the Select menu's, so Ctrl+Z gives the earlier
    // selection back.
    switch (target) {
    case LayerCtrlClickTarget::Content:
        // The lambda captures the layer's id rather than a pointer, and the canvas looks the layer
        // up itself.
        view->run_selection_command(tr("Selected layer opacity"), [view, id] { view->select_layer_opaque_pixels(id); });
        return;
    case LayerCtrlClickTarget::Mask:
        view->run_selection_command(tr("Selected layer mask"), [view, id] { view->select_layer_mask_pixels(id); });
        return;
    case LayerCtrlClickTarget::SmartFilterMask: {
        Document const& doc = std::as_const(services_.document());
        Layer const* layer = doc.find_layer(id);
        // A missing layer and a layer without smart filters both give null here and end the
        // command with the selection untouched.
        SmartFilterStack const* stack = layer != nullptr ? layer->smart_filter_stack() : nullptr;
        if (stack == nullptr) {
            return;
        }
        // The mask is produced at the document's size, so its pixels line up with the canvas. An
        // empty result leaves the selection as it is.
        std::optional<PixelBuffer> const mask = materialize_smart_filter_mask(stack->mask, doc.width(), doc.height());
        if (!mask) {
            return;
        }
        view->replace_selection_from_grayscale(*mask, tr("Load Smart Filter mask selection"));
        services_.show_status(tr("Loaded the Smart Filter mask as a selection"));
        return;
    }
    }
}

} // namespace velmor::ui

// Layer masks: add, delete, link, disable, invert and apply, and the choice
// of what the canvas paints into (the layer's pixels or its mask).
#include "ui/main_window/main_window.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/layers/layer_mask_values.h"
#include "ui/panels/layers/layer_list_rows.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/helpers/selection_mask.h"

#include <QStatusBar>

namespace velmor::ui {

// Shared gate for delete, disable, invert and apply: returns the active layer if it has a mask and
// its pixels are not locked, otherwise null. A missing document or active layer gives null
// silently; the other refusals leave a status message, so callers add none. Callers keep the
// layer's id and look it up again after their snapshot instead of holding on to this pointer.
Layer* MainWindow::active_layer_with_mask_or_refuse()
{
    if (!has_active_document() || !document().active_layer_id()) {
        return nullptr;
    }
    Layer* layer = document().find_layer(*document().active_layer_id());
    if (layer == nullptr || !layer->mask()) {
        statusBar()->showMessage(tr("Active layer has no mask"));
        return nullptr;
    }
    if (layer_id_effective_lock_flags(layer->id()) & 2U) {
        statusBar()->showMessage(tr("Layer pixels are locked."));
        return nullptr;
    }
    return layer;
}

// Works without a canvas too, in which case the mask is the full white one and no repaint is
// requested. An existing mask is replaced when there is a selection inside the document, and kept
// otherwise.
void MainWindow::add_layer_mask()
{
    if (!has_active_document()) {
        return;
    }
    Document& doc = document();
    Layer* layer = doc.active_layer_id() ? doc.find_layer(*doc.active_layer_id()) : nullptr;
    if (layer == nullptr || (layer->kind() != LayerKind::pixel && layer->kind() != LayerKind::adjustment)) {
        statusBar()->showMessage(tr("Select a pixel or adjustment layer before adding a mask"));
        return;
    }
    if (layer_id_effective_lock_flags(layer->id()) & 2U) {
        statusBar()->showMessage(tr("Layer pixels are locked."));
        return;
    }
    QRect selected_rect;
    bool from_selection = false;
    if (canvas_ != nullptr && !canvas_->selected_document_region().isEmpty()) {
        selected_rect = canvas_->selected_document_region().boundingRect().intersected(QRect(0, 0, doc.width(), doc.height()));
        from_selection = !selected_rect.isEmpty();
    }
    if (!from_selection && layer->mask()) {
        statusBar()->showMessage(tr("Layer already has a mask"));
        return;
    }
    std::uint64_t const id = layer->id();
    push_undo_snapshot(tr("Add layer mask"));
    layer = doc.find_layer(id);
    if (layer == nullptr) {
        return;
    }
    // First half of the repaint area; the render bounds with the new mask are united with it
    // below, since the mask can change how far the layer draws.
    QRect changed = to_qrect(layer_render_bounds(*layer));
    LayerMask mask;
    if (from_selection) {
        mask.bounds = Rect{selected_rect.x(), selected_rect.y(), selected_rect.width(), selected_rect.height()};
        CanvasWidget* canvas = canvas_;
        std::function<std::uint8_t(int, int)> partial;
        if (canvas->selection_has_partial_alpha()) {
            partial = [canvas](int x, int y) {
                // Clamped before narrowing to a byte, where 256 would otherwise wrap to 0.
                return static_cast<std::uint8_t>(std::clamp(canvas->selection_alpha_at(QPoint(x, y)), 0, 255));
            };
        }
        mask.pixels = selection_mask_pixels(canvas->selected_document_region(), partial, selected_rect);
        // Beyond its bounds the mask answers with this colour: 0 hides everything outside the
        // selection's box, while 255 below leaves it visible.
        mask.default_color = 0;
    } else {
        mask.bounds = Rect{0, 0, doc.width(), doc.height()};
        mask.pixels = PixelBuffer(doc.width(), doc.height(), PixelFormat::gray8());
        mask.pixels.clear(255);
        mask.default_color = 255;
    }
    layer->set_mask(std::move(mask));
    changed = changed.united(to_qrect(layer_render_bounds(*layer)));
    if (canvas_ != nullptr) {
        canvas_->invalidate_mask_display();
        canvas_->document_changed(changed);
    }
    refresh_layer_list();
    // Has to follow set_mask: set_layer_edit_target_ui turns LayerMask into LayerPixels for a
    // layer without a mask.
    set_layer_edit_target_ui(LayerEditTarget::LayerMask, false);
    statusBar()->showMessage(from_selection ? tr("Added layer mask from selection")
                                            : tr("Added layer mask. Paint with black to hide and white to reveal."));
}

// Settles which plane is painted and brings the canvas, layer list, controls and channel panel
// into line with it. The requested target is lowered to LayerPixels when the mask it names is not
// available, and the canvas, the list and the message use the settled value.
void MainWindow::set_layer_edit_target_ui(LayerEditTarget target, bool show_message)
{
    if (canvas_ == nullptr) {
        return;
    }
    // Read before the canvas is given the new target, because leaving a channel is judged by the
    // old one.
    LayerEditTarget const current = canvas_->layer_edit_target();
    bool const leaving_channel = current == LayerEditTarget::DocumentChannel || is_component_target(current);
    Layer const* layer = has_active_document() && document().active_layer_id()
        ? std::as_const(document()).find_layer(*document().active_layer_id())
        : nullptr;
    // This target can be kept but not entered from here: the canvas must already be editing a
    // smart-filter mask.
    if (target == LayerEditTarget::SmartFilterMask && !canvas_->editing_smart_filter_mask()) {
        target = LayerEditTarget::LayerPixels;
    }
    bool const kept_mask = target == LayerEditTarget::LayerMask && layer != nullptr && layer->mask();
    if (target == LayerEditTarget::LayerMask && !kept_mask) {
        target = LayerEditTarget::LayerPixels;
    }
    // A channel view does not carry over to the new target, and ChannelOnly must not stay on once
    // the pixels are being painted. Moving from a smart-filter mask to LayerMask keeps the display
    // mode.
    if (leaving_channel
        || (target == LayerEditTarget::LayerPixels && canvas_->mask_display_mode() == MaskDisplayMode::ChannelOnly)) {
        canvas_->set_mask_display_mode(MaskDisplayMode::Off);
    }
    canvas_->set_layer_edit_target(target);
    canvas_->update();
    if (has_active_document()) {
        update_layer_target_styles(layer_list(), document().active_layer_id(), static_cast<int>(target));
    }
    refresh_layer_controls();
    refresh_channel_panel();
    update_document_action_state();
    if (show_message) {
        statusBar()->showMessage(target == LayerEditTarget::LayerMask ? tr("Editing layer mask")
                : target == LayerEditTarget::SmartFilterMask         ? tr("Editing Smart Filter mask")
                                                                     : tr("Editing layer pixels"));
    }
}

void MainWindow::delete_active_layer_mask()
{
    if (!has_active_document() || !document().active_layer_id()) {
        return;
    }
    Layer* layer = active_layer_with_mask_or_refuse();
    if (layer == nullptr) {
        return;
    }
    std::uint64_t const id = layer->id();
    push_undo_snapshot(tr("Delete layer mask"));
    layer = document().find_layer(id);
    // Measured before clear_mask, while the mask still shapes what the layer draws.
    QRect const changed = to_qrect(layer_render_bounds(*layer));
    layer->clear_mask();
    // Erased with the mask so that a mask added later starts without the old link setting.
    layer->metadata().erase(layer_mask_linked_key);
    if (canvas_ != nullptr) {
        canvas_->invalidate_mask_display();
        canvas_->document_changed(changed);
    }
    refresh_layer_list();
    set_layer_edit_target_ui(LayerEditTarget::LayerPixels, false);
    statusBar()->showMessage(tr("Deleted layer mask"));
}

// Does its own checks instead of using active_layer_with_mask_or_refuse: a missing mask is ignored
// silently here, and a lock refreshes the controls so they match the unchanged setting. Asking for
// the state already set adds no undo step.
void MainWindow::set_active_layer_mask_linked(bool linked)
{
    if (!has_active_document() || !document().active_layer_id()) {
        return;
    }
    Layer* layer = document().find_layer(*document().active_layer_id());
    if (layer == nullptr || !layer->mask()) {
        return;
    }
    if (layer_id_effective_lock_flags(layer->id()) & 2U) {
        statusBar()->showMessage(tr("Layer pixels are locked."));
        refresh_layer_controls();
        return;
    }
    if (layer_mask_linked(*layer) == linked) {
        refresh_layer_controls();
        return;
    }
    std::uint64_t const id = layer->id();
    push_undo_snapshot(linked ? tr("Link layer mask") : tr("Unlink layer mask"));
    if ((layer = document().find_layer(id)) != nullptr) {
        set_layer_mask_linked(*layer, linked);
    }
    refresh_layer_list();
    refresh_layer_controls();
    statusBar()->showMessage(linked ? tr("Layer and mask linked") : tr("Layer and mask unlinked"));
}

// Refreshes the controls on every path, refusals included, because the toggle may already show the
// requested state.
void MainWindow::set_active_layer_mask_disabled(bool disabled)
{
    Layer* layer = active_layer_with_mask_or_refuse();
    if (layer == nullptr) {
        refresh_layer_controls();
        return;
    }
    if (layer->mask()->disabled == disabled) {
        refresh_layer_controls();
        return;
    }
    std::uint64_t const id = layer->id();
    push_undo_snapshot(disabled ? tr("Disable layer mask") : tr("Enable layer mask"));
    layer = document().find_layer(id);
    // Taken before the flag changes; disabling a mask can make the layer draw over a larger area,
    // and enabling it over a smaller one.
    QRect const before = to_qrect(layer_render_bounds(*layer));
    layer->mask()->disabled = disabled;
    // Effects follow the masked shape: repaint their whole reach before and
    // after, and the mask's own rectangle.
    QRect const changed = before.united(to_qrect(layer_render_bounds(*layer))).united(to_qrect(layer->mask()->bounds));
    if (canvas_ != nullptr) {
        canvas_->document_changed(changed);
        canvas_->update();
    }
    refresh_layer_list();
    refresh_layer_controls();
    statusBar()->showMessage(disabled ? tr("Layer mask disabled") : tr("Layer mask enabled"));
}

void MainWindow::invert_active_layer_mask()
{
    Layer* layer = active_layer_with_mask_or_refuse();
    if (layer == nullptr) {
        return;
    }
    std::uint64_t const id = layer->id();
    push_undo_snapshot(tr("Invert layer mask"));
    layer = document().find_layer(id);
    // Default colour and pixels flip together: a selection mask with 255 inside and 0 outside then
    // hides the selected part and shows the rest.
    invert_layer_mask(*layer->mask());
    // A mask with empty bounds consists of its default colour alone, so the layer's own bounds are
    // repainted in its place.
    Rect const mask_bounds = layer->mask()->bounds;
    QRect const changed = to_qrect(layer_render_bounds(*layer))
                              .united(to_qrect(mask_bounds.empty() ? layer->bounds() : mask_bounds));
    if (canvas_ != nullptr) {
        canvas_->invalidate_mask_display();
        canvas_->document_changed(changed);
    }
    refresh_layer_list();
    refresh_layer_controls();
    statusBar()->showMessage(tr("Inverted layer mask"));
}

// Moves the mask's effect into the alpha channel. A disabled mask reads as 255 everywhere, so
// existing alpha stays as it is and the mask is merely removed.
void MainWindow::apply_active_layer_mask()
{
    Layer* layer = active_layer_with_mask_or_refuse();
    if (layer == nullptr) {
        return;
    }
    if (layer_is_text(*layer) || layer_is_smart_object(*layer)) {
        statusBar()->showMessage(tr("Rasterize Text and Smart Object layers before editing their pixels"));
        return;
    }
    PixelFormat const format = layer->pixels().format();
    if (layer->kind() != LayerKind::pixel || format.bit_depth != BitDepth::bits_8 || format.channels < 3) {
        statusBar()->showMessage(tr("Apply mask supports editable 8-bit pixel layers"));
        return;
    }
    std::uint64_t const id = layer->id();
    push_undo_snapshot(tr("Apply layer mask"));
    layer = document().find_layer(id);
    // The mask's bounds are included now because clear_mask discards them.
    QRect const before = to_qrect(layer_render_bounds(*layer)).united(to_qrect(layer->mask()->bounds));
    // Needs the mask in place: after clear_mask each point would read as 255 and nothing would be
    // hidden.
    apply_mask_to_layer_pixels(*layer);
    layer->clear_mask();
    layer->metadata().erase(layer_mask_linked_key);
    if (canvas_ != nullptr) {
        // Painting goes back to the pixels, since the mask that may have been the target no longer
        // exists.
        canvas_->set_layer_edit_target(LayerEditTarget::LayerPixels);
        canvas_->invalidate_mask_display();
        // The render bounds, not only the layer's: effects follow the new alpha.
        canvas_->document_changed(before.united(to_qrect(layer_render_bounds(*layer))));
    }
    refresh_layer_list();
    refresh_layer_controls();
    statusBar()->showMessage(tr("Applied layer mask"));
}

} // namespace velmor::ui

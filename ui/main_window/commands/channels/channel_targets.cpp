// The Channels panel filled from the active document and canvas, the
// status bar's edit-target chip, and a picked row made the canvas target.

#include "ui/main_window/commands/channels/channel_commands.h"

#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/channels/channel_command_support.h"
#include "ui/main_window/window_services.h"
#include "ui/panels/channels/channel_rows.h"
#include "ui/shell/localization/window_texts.h"

#include <QToolButton>

namespace velmor::ui {

// The namespace is spelled out because the member function hides the free function of the same
// name. The cache it passes is the one refresh_channel_panel fills and empties.
QPixmap ChannelCommands::cached_channel_thumbnail(DocumentChannel const& channel)
{
    return velmor::ui::cached_channel_thumbnail(channel_thumbnail_cache_, channel);
}

// Rebuilds the rows from the document and the canvas rather than patching them, and only reads the
// canvas's target. That lets the other methods here change the target first and call this
// afterwards to bring the panel and the chip into line.
void ChannelCommands::refresh_channel_panel()
{
    if (channel_panel_ == nullptr) {
        return;
    }
    CanvasWidget* const canvas = services_.active_canvas();
    if (!services_.has_active_document() || canvas == nullptr) {
        // With nothing to show, the stored thumbnails go as well, so they do not outlive the last
        // document. The chip is still refreshed on this path, or it would go on naming a target
        // that no longer exists.
        channel_thumbnail_cache_.clear();
        quick_mask_thumbnail_ = {};
        channel_panel_->set_rows({}, std::nullopt);
        channel_panel_->set_document_available(false);
        refresh_edit_target_chip();
        return;
    }
    Document const& doc = services_.document();
    ChannelTargetState target;
    target.quick_mask_on = canvas->quick_mask_active();
    // The mask's pixels are read only while the quick mask is on; otherwise the thumbnail keeps
    // its default value.
    if (target.quick_mask_on) {
        target.quick_mask_thumbnail = cached_quick_mask_thumbnail(
            quick_mask_thumbnail_, canvas, canvas->quick_mask_revision(), canvas->quick_mask_pixels());
    }
    target.edit_target = canvas->layer_edit_target();
    target.active_channel_id = canvas->active_document_channel_id();
    target.display_mode = canvas->mask_display_mode();
    ChannelPanelContent content = build_channel_panel_content(doc, target, channel_thumbnail_cache_);
    channel_panel_->set_rows(std::move(content.rows), content.selected);
    // While a preview dialog holds the edit lock the rows stay filled, but the panel is told that
    // no document is available.
    bool const locked = services_.preview_dialog_edit_locked();
    channel_panel_->set_document_available(!locked);
    // The same rule as the document action state, so the buttons never
    // depend on which of the two refreshes ran last: no new channels while
    // the quick mask is on.
    channel_panel_->set_channel_creation_available(
        !locked && !target.quick_mask_on && doc.channels().size() < doc.maximum_saved_channel_count(false));
    refresh_edit_target_chip();
}

// Works before the frame has built the chip, and without a document: the state then keeps its
// defaults, and the chip is hidden whenever no text comes back for it.
void ChannelCommands::refresh_edit_target_chip()
{
    QToolButton* const chip_button = hooks_.edit_target_chip();
    if (chip_button == nullptr) {
        return;
    }
    CanvasWidget* const canvas = services_.active_canvas();
    EditTargetChipState state;
    state.has_document = canvas != nullptr && services_.has_active_document();
    if (state.has_document) {
        state.quick_mask_on = canvas->quick_mask_active();
        state.target = canvas->layer_edit_target();
        state.editing_smart_filter_mask = canvas->editing_smart_filter_mask();
        // The channel is looked up by id on each refresh, and the pointer is not kept beyond this
        // call.
        if (std::optional<std::uint64_t> const id = canvas->active_document_channel_id()) {
            state.active_channel = services_.document().find_channel(*id);
        }
    }
    std::optional<EditTargetChipText> const chip = edit_target_chip_text(state);
    if (!chip) {
        chip_button->hide();
        return;
    }
    chip_button->setText(chip->text);
    chip_button->setToolTip(chip->tool_tip);
    chip_button->show();
}

// Resolves the panel's current row to the document's own channel through its id, so a change made
// through the pointer changes the document. The composite, component and quick mask rows give
// null, as does an id the document does not know.
DocumentChannel* ChannelCommands::selected_panel_channel()
{
    if (channel_panel_ == nullptr || !services_.has_active_document()) {
        return nullptr;
    }
    std::optional<ChannelPanel::Row> const row = channel_panel_->selected_row();
    if (!row || !is_saved_channel_row(row->kind)) {
        return nullptr;
    }
    return services_.document().find_channel(row->channel_id);
}

DocumentChannel const* ChannelCommands::selected_panel_channel() const
{
    // The cast only shares the lookup: the other overload changes no member of this object.
    return const_cast<ChannelCommands*>(this)->selected_panel_channel();
}

// The order matters: open edits are committed, the quick mask is left, the new target is set, and
// only then are the controls that display it refreshed. Only the alpha and spot rows use
// channel_id and overlay.
void ChannelCommands::set_channel_edit_target(ChannelPanel::RowKind kind, std::uint64_t channel_id, bool overlay,
    bool show_status)
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr || !services_.has_active_document()) {
        return;
    }
    commit_open_canvas_edits(canvas);
    // Every row but the quick mask's own ends quick mask mode before its target is set.
    if (kind != ChannelPanel::QuickMask && canvas->quick_mask_active()) {
        canvas->set_quick_mask_active(false);
    }
    QString status;
    switch (kind) {
    case ChannelPanel::Composite:
        // The false keeps the inner call quiet; the message is shown once, at the end of this
        // method, if the caller wants one.
        set_layer_edit_target_ui(LayerEditTarget::LayerPixels, false);
        status = channel_target_status_text(kind, {}, false);
        break;
    case ChannelPanel::Red:
        canvas->set_component_channel_preview(LayerEditTarget::RedComponent);
        status = channel_target_status_text(kind, {}, false);
        break;
    case ChannelPanel::Green:
        canvas->set_component_channel_preview(LayerEditTarget::GreenComponent);
        status = channel_target_status_text(kind, {}, false);
        break;
    case ChannelPanel::Blue:
        canvas->set_component_channel_preview(LayerEditTarget::BlueComponent);
        status = channel_target_status_text(kind, {}, false);
        break;
    case ChannelPanel::Alpha:
    case ChannelPanel::Spot:
        // The id can name a channel that the document no longer has. The target then falls back to
        // the layer's pixels and the status stays empty, so no message claims that a channel was
        // picked.
        if (DocumentChannel const* channel = services_.document().find_channel(channel_id)) {
            canvas->set_document_channel_edit_target(
                channel_id, overlay ? MaskDisplayMode::Overlay : MaskDisplayMode::ChannelOnly);
            status = channel_target_status_text(kind, QString::fromStdString(channel->name()), overlay);
        } else {
            set_layer_edit_target_ui(LayerEditTarget::LayerPixels, false);
        }
        break;
    case ChannelPanel::QuickMask:
        // Picking this row while the mask is on leaves it on; unlike toggle_quick_mask_mode, this
        // path does not switch it off.
        if (!canvas->quick_mask_active()) {
            canvas->set_quick_mask_active(true);
        }
        status = channel_target_status_text(kind, {}, false);
        break;
    }
    // The layer pixel path has refreshed some of these already, but the other cases only touch the
    // canvas, so the refreshes are done here for all of them.
    services_.refresh_layer_controls();
    hooks_.refresh_options_bar();
    services_.update_document_action_state();
    refresh_channel_panel();
    refresh_document_info();
    if (show_status && !status.isEmpty()) {
        services_.show_status(status);
    }
}

// Only saved channels and components are put back. For layer pixels or a mask neither branch
// applies, and the canvas keeps the target it has after the reset. The display mode is used for
// saved channels alone.
void ChannelCommands::restore_channel_target_after_document_reset(LayerEditTarget target,
    std::optional<std::uint64_t> channel_id, MaskDisplayMode mode)
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr || !services_.has_active_document()) {
        return;
    }
    if (target == LayerEditTarget::DocumentChannel) {
        // The channel is checked against the new document, so an id that did not survive the
        // transform is not made the target.
        if (channel_id && services_.document().find_channel(*channel_id) != nullptr) {
            canvas->set_document_channel_edit_target(*channel_id, mode);
        }
    } else if (is_component_target(target)) {
        canvas->set_component_channel_preview(target);
    }
    refresh_channel_panel();
    services_.update_document_action_state();
}

// The paint tools' target among the layer's own: pixels, mask or the shared
// smart-filter mask. Leaving a channel or component view turns its grey or
// overlay display off.
void ChannelCommands::set_layer_edit_target_ui(LayerEditTarget target, bool show_status)
{
    CanvasWidget* const active = services_.active_canvas();
    if (active == nullptr || !services_.has_active_document()) {
        return;
    }
    CanvasWidget& canvas = *active;
    LayerEditTarget const current = canvas.layer_edit_target();
    // Taken before the target is set below, which would overwrite the answer.
    bool const leaving_channel = current == LayerEditTarget::DocumentChannel || is_component_target(current);
    // The requested target is only a wish. The smart-filter mask is accepted only while the canvas
    // is editing one, and the layer mask only when the active layer has one; otherwise the layer's
    // pixels become the target.
    LayerEditTarget resolved = target;
    bool kept_mask = false;
    if (target == LayerEditTarget::SmartFilterMask) {
        resolved = canvas.editing_smart_filter_mask() ? target : LayerEditTarget::LayerPixels;
    } else if (target == LayerEditTarget::LayerMask) {
        Layer const* layer = nullptr;
        if (std::optional<unsigned long long> const id = services_.document().active_layer_id()) {
            layer = find_layer_in_tree(services_.document().layers(), *id);
        }
        kept_mask = layer != nullptr && layer->mask().has_value();
        resolved = kept_mask ? target : LayerEditTarget::LayerPixels;
    }
    // Leaving a channel or component always ends its display. Between the layer's own targets only
    // the grey mask view is ended, and only on the way to the pixels: ChannelOnly becomes Off,
    // while Overlay stays, so the mask can still be seen over the layer being painted.
    if (leaving_channel) {
        canvas.set_mask_display_mode(MaskDisplayMode::Off);
    } else if (!kept_mask && resolved == LayerEditTarget::LayerPixels
        && canvas.mask_display_mode() == MaskDisplayMode::ChannelOnly) {
        canvas.set_mask_display_mode(MaskDisplayMode::Off);
    }
    canvas.set_layer_edit_target(resolved);
    canvas.update();
    services_.refresh_layer_controls();
    refresh_channel_panel();
    services_.update_document_action_state();
    if (show_status) {
        // Names the target that was really set: asking for the mask of a layer without one reports
        // "Editing layer pixels".
        services_.show_status(resolved == LayerEditTarget::LayerMask ? WindowTexts::tr("Editing layer mask")
                : resolved == LayerEditTarget::SmartFilterMask         ? WindowTexts::tr("Editing Smart Filter mask")
                                                                        : WindowTexts::tr("Editing layer pixels"));
    }
}

// An open text edit, Free Transform or Warp ends before the target changes.
void ChannelCommands::commit_open_canvas_edits(CanvasWidget* canvas)
{
    // Whether an editor was open makes no difference here, so the result is ignored. The
    // transforms are committed rather than cancelled, so a change of target does not throw away
    // work in progress.
    hooks_.commit_active_text_editor();
    if (canvas->free_transform_active()) {
        canvas->commit_free_transform();
    }
    if (canvas->warp_transform_active()) {
        canvas->commit_warp_transform();
    }
}

} // namespace velmor::ui

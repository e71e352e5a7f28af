// Layer masks: adding, deleting, linking, disabling, inverting and applying
// them, and which plane (pixels, mask, smart-filter mask) the canvas paints.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/paint_tools/paint_tool_helpers.h"
#include "ui/main_window/commands/layers/layer_mask_value.h"
#include "ui/main_window/commands/layers/mask_command_target.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/helpers/selection_mask.h"

#include <QStatusBar>

namespace velmor::ui {

namespace {

// A smart-filter mask the canvas may paint: readable, not empty, a document
// small enough for one plane, and a smart object that is not locked for a
// reason other than being linked to an outside file.
bool smart_filter_mask_editable(Document const& document, Layer const& layer)
{
    SmartFilterStack const* stack = layer.smart_filter_stack();
    if (stack == nullptr || stack->unsupported != 0 || stack->mask.pixels.empty()) {
        return false;
    }
    if (!smart_filter_mask_document_editing_supported(document.width(), document.height())) {
        return false;
    }
    std::string const reason = smart_object_lock_reason(layer);
    return reason.empty() || reason == "external";
}

// Judges from the layer alone, without the document size or lock reason that
// smart_filter_mask_editable also weighs. A true result means there is a mask to show, not that it
// may be painted; set_smart_filter_mask_edit_target_ui makes the full check.
bool smart_filter_mask_looks_editable(Layer const& layer)
{
    SmartFilterStack const* stack = layer.smart_filter_stack();
    return stack != nullptr && stack->unsupported == 0 && !stack->mask.pixels.empty();
}

// Disabling, applying or inverting a mask changes what the layer's effects
// draw around too, and the mask may reach past the layer's pixels.
QRect mask_change_area(Layer const& layer)
{
    Rect area = layer_render_bounds(layer);
    // With mask bounds from x 50 to 300 and render bounds from x 0 to 100, the area spans 0 to
    // 300. Without a mask, or with one whose bounds are empty, the layer's own bounds are added
    // instead, so the same call also works after clear_mask.
    if (layer.mask() && !layer.mask()->bounds.empty()) {
        area = unite_rect(area, layer.mask()->bounds);
    } else {
        area = unite_rect(area, layer.bounds());
    }
    return changed_qrect(area);
}

} // namespace

// Builds the mask from the canvas selection when part of it lies inside the document, otherwise as
// a full white plane of the document's size. Every refusal comes before the snapshot, so a refused
// command leaves no undo step.
void LayerCommands::add_layer_mask()
{
    if (!services_.has_active_document() || canvas() == nullptr) {
        return;
    }
    Document& doc = services_.document();
    std::optional<unsigned long long> const id = doc.active_layer_id();
    Layer* layer = id ? doc.find_layer(*id) : nullptr;
    if (layer == nullptr || (layer->kind() != LayerKind::pixel && layer->kind() != LayerKind::adjustment)) {
        services_.show_status(tr("Select a pixel or adjustment layer before adding a mask"));
        return;
    }
    // A layer was found, so id holds a value and can be dereferenced from here on.
    if ((layer_effective_lock_flags(doc.layers(), *id) & layer_lock_image_pixels) != 0) {
        services_.show_status(tr("Layer pixels are locked."));
        return;
    }
    QRegion const& selected = canvas()->selected_document_region();
    // In an 800 by 600 document, a selection box at 700,500 of 200 by 200 is clipped to 100 by
    // 100. A box wholly outside the document clips to nothing and counts as no selection.
    QRect const clipped = selected.boundingRect().intersected(QRect(0, 0, doc.width(), doc.height()));
    bool const from_selection = !selected.isEmpty() && !clipped.isEmpty();
    // A selection may replace an existing mask; without one the command stops, so a painted mask
    // is not overwritten by a blank one.
    if (!from_selection && layer->mask()) {
        services_.show_status(tr("Layer already has a mask"));
        return;
    }
    LayerMask mask;
    if (from_selection) {
        CanvasWidget const* canvas = services_.active_canvas();
        std::function<std::uint8_t(int, int)> partial;
        if (canvas->selection_has_partial_alpha()) {
            partial = [canvas](int x, int y) {
                return static_cast<std::uint8_t>(canvas->selection_alpha_at(QPoint(x, y)));
            };
        }
        mask.bounds = Rect{clipped.x(), clipped.y(), clipped.width(), clipped.height()};
        mask.pixels = selection_mask_pixels(selected, partial, clipped);
        // Points outside the mask's bounds take the default colour, so 0 hides the layer
        // everywhere beyond the selection's box, while the full white mask below uses 255 to keep
        // points outside the document visible.
        mask.default_color = 0;
    } else {
        mask.bounds = Rect::from_size(doc.width(), doc.height());
        mask.pixels = PixelBuffer(doc.width(), doc.height(), PixelFormat::gray8());
        std::fill(mask.pixels.data().begin(), mask.pixels.data().end(), std::uint8_t{255});
        mask.default_color = 255;
    }
    services_.push_undo_snapshot(tr("Add layer mask"));
    // Looked up again by id, so the pointer taken before the snapshot is not used after it. The
    // other commands here do the same.
    layer = services_.document().find_layer(*id);
    // Render bounds are measured on both sides of set_mask because the mask can change how far the
    // layer draws; the union repaints what vanished as well as what appeared.
    Rect const before = layer_render_bounds(*layer);
    layer->set_mask(std::move(mask));
    Rect const after = layer_render_bounds(*layer);
    canvas()->invalidate_mask_display();
    canvas()->document_changed(changed_qrect(unite_rect(before, after)));
    refresh_layer_list();
    hooks_.set_layer_edit_target_ui(LayerEditTarget::LayerMask, false);
    services_.show_status(from_selection ? tr("Added layer mask from selection")
                                            : tr("Added layer mask. Paint with black to hide and white to reveal."));
}

// Makes a layer's smart-filter mask the canvas's paint target, in the given display mode. Returns
// false silently without a canvas or document, and with a status message when the mask cannot be
// edited, prepared or accepted by the canvas.
bool LayerCommands::set_smart_filter_mask_edit_target_ui(std::uint64_t layer_id, MaskDisplayMode mode, bool show_status)
{
    if (canvas() == nullptr || !services_.has_active_document()) {
        return false;
    }
    Document& doc = services_.document();
    Layer const* layer = doc.find_layer(layer_id);
    if (layer == nullptr || !smart_filter_mask_editable(doc, *layer)) {
        services_.show_status(tr("This Smart Filter mask can only be preserved, not edited"));
        return false;
    }
    // The plane is built before the active layer changes, so a failure here leaves the document's
    // active layer as it was.
    std::optional<PixelBuffer> plane =
        materialize_smart_filter_mask(layer->smart_filter_stack()->mask, doc.width(), doc.height());
    if (!plane || plane->empty()) {
        services_.show_status(tr("Could not prepare this Smart Filter mask"));
        return false;
    }
    doc.set_active_layer(layer_id);
    if (!canvas()->set_smart_filter_mask_edit_target(layer_id, std::move(*plane), mode)) {
        services_.show_status(tr("Could not edit this Smart Filter mask"));
        return false;
    }
    refresh_layer_list();
    refresh_layer_controls();
    services_.refresh_channel_panel();
    services_.update_document_action_state();
    // Governs the success message alone; the refusals above are shown whatever show_status is, so
    // callers that pass false need no message of their own for them.
    if (show_status) {
        services_.show_status(tr("Editing Smart Filter mask"));
    }
    return true;
}

void LayerCommands::delete_active_layer_mask()
{
    if (!services_.has_active_document() || canvas() == nullptr || !services_.document().active_layer_id()) {
        return;
    }
    unsigned long long const id = *services_.document().active_layer_id();
    Layer* layer = services_.document().find_layer(id);
    if (layer == nullptr || !layer->mask()) {
        services_.show_status(tr("Active layer has no mask"));
        return;
    }
    if (layer_effectively_locks_image_pixels(services_.document().layers(), id)) {
        services_.show_status(tr("Layer pixels are locked."));
        return;
    }
    services_.push_undo_snapshot(tr("Delete layer mask"));
    layer = services_.document().find_layer(id);
    // Measured while the mask is still set: mask_change_area reads its bounds, and after
    // clear_mask that part of the area would be lost.
    QRect const changed = mask_change_area(*layer);
    layer->clear_mask();
    // The link setting is kept in the layer's metadata, so it is erased along with the mask; a
    // mask added later then does not inherit it.
    layer->metadata().erase(layer_mask_linked_key);
    canvas()->invalidate_mask_display();
    canvas()->document_changed(changed);
    refresh_layer_list();
    hooks_.set_layer_edit_target_ui(LayerEditTarget::LayerPixels, false);
    services_.show_status(tr("Deleted layer mask"));
}

// Changes the link setting alone, so no canvas is needed and no repaint is requested. A missing
// mask returns silently; a pixel lock or an unchanged setting refreshes the controls, as the one
// that called may already show the requested state.
void LayerCommands::set_active_layer_mask_linked(bool linked)
{
    if (!services_.has_active_document() || !services_.document().active_layer_id()) {
        return;
    }
    unsigned long long const id = *services_.document().active_layer_id();
    Layer* layer = services_.document().find_layer(id);
    if (layer == nullptr || !layer->mask()) {
        return;
    }
    if (layer_effectively_locks_image_pixels(services_.document().layers(), id)) {
        services_.show_status(tr("Layer pixels are locked."));
        refresh_layer_controls();
        return;
    }
    if (layer_mask_linked(*layer) == linked) {
        refresh_layer_controls();
        return;
    }
    services_.push_undo_snapshot(linked ? tr("Link layer mask") : tr("Unlink layer mask"));
    set_layer_mask_linked(*services_.document().find_layer(id), linked);
    refresh_layer_list();
    refresh_layer_controls();
    services_.show_status(linked ? tr("Layer and mask linked") : tr("Layer and mask unlinked"));
}

void LayerCommands::set_active_layer_mask_disabled(bool disabled)
{
    if (!services_.has_active_document() || canvas() == nullptr) {
        return;
    }
    Document& doc = services_.document();
    std::optional<unsigned long long> const id = doc.active_layer_id();
    Layer* layer = id ? doc.find_layer(*id) : nullptr;
    // Tested before the layer mask, because a layer can have a smart-filter mask and no layer mask
    // and would be refused below. The hook takes the enabled state, hence the negation.
    if (layer != nullptr && mask_commands_address_smart_filter_mask(doc, *layer, canvas())) {
        // The smart-filter mask decides what the filters show, so switching
        // it renders the layer again and rewrites its placed-layer data.
        hooks_.set_smart_filter_mask_enabled(*id, !disabled);
        refresh_layer_controls();
        return;
    }
    if (layer == nullptr || !layer->mask()) {
        services_.show_status(tr("Active layer has no mask"));
        refresh_layer_controls();
        return;
    }
    if (layer_effectively_locks_image_pixels(doc.layers(), *id)) {
        services_.show_status(tr("Layer pixels are locked."));
        refresh_layer_controls();
        return;
    }
    if (layer->mask()->disabled == disabled) {
        refresh_layer_controls();
        return;
    }
    services_.push_undo_snapshot(disabled ? tr("Disable layer mask") : tr("Enable layer mask"));
    layer = services_.document().find_layer(*id);
    // The mask keeps its pixels; layer_mask_value_at returns 255 while the flag is set, so
    // enabling the mask again brings back the same picture.
    layer->mask()->disabled = disabled;
    // The mask's edge changes what the effects draw, beyond the pixels.
    canvas()->invalidate_mask_display();
    canvas()->document_changed(mask_change_area(*layer));
    canvas()->update();
    refresh_layer_list();
    refresh_layer_controls();
    services_.show_status(disabled ? tr("Layer mask disabled") : tr("Layer mask enabled"));
}

// Inverts the smart-filter mask when the canvas is editing the one owned by the active layer. If
// the edited one belongs to another layer, control falls through and the active layer's own mask
// is inverted instead.
void LayerCommands::invert_active_layer_mask()
{
    if (!services_.has_active_document() || canvas() == nullptr) {
        return;
    }
    std::optional<unsigned long long> const id = services_.document().active_layer_id();
    if (canvas()->editing_smart_filter_mask()) {
        if (!id) {
            services_.show_status(tr("Active layer has no mask"));
            return;
        }
        if (canvas()->smart_filter_mask_target().owner_id == *id) {
            canvas()->invert_smart_filter_mask(tr("Invert Smart Filter mask"));
            return;
        }
    }
    Layer* layer = id ? services_.document().find_layer(*id) : nullptr;
    if (layer == nullptr || !layer->mask()) {
        services_.show_status(tr("Active layer has no mask"));
        return;
    }
    if (layer_effectively_locks_image_pixels(services_.document().layers(), *id)) {
        services_.show_status(tr("Layer pixels are locked."));
        return;
    }
    services_.push_undo_snapshot(tr("Invert layer mask"));
    layer = services_.document().find_layer(*id);
    LayerMask& mask = *layer->mask();
    // The default colour is inverted too, so the area outside the mask's bounds flips with the
    // pixels. A selection mask with 255 inside and default 0 ends with 0 inside and 255 outside,
    // hiding what was selected. A grey of 200 becomes 55, and a second inversion restores it.
    mask.default_color = static_cast<std::uint8_t>(255 - mask.default_color);
    for (std::uint8_t& byte : mask.pixels.data()) {
        byte = static_cast<std::uint8_t>(255 - byte);
    }
    canvas()->invalidate_mask_display();
    canvas()->document_changed(mask_change_area(*layer));
    refresh_layer_list();
    refresh_layer_controls();
    services_.show_status(tr("Inverted layer mask"));
}

// Writes the mask into the layer's alpha and then removes it. A disabled mask reads as 255
// everywhere, so applying it removes the mask and leaves existing alpha values unchanged.
void LayerCommands::apply_active_layer_mask()
{
    if (!services_.has_active_document() || canvas() == nullptr) {
        return;
    }
    std::optional<unsigned long long> const id = services_.document().active_layer_id();
    Layer* layer = id ? services_.document().find_layer(*id) : nullptr;
    if (layer == nullptr || !layer->mask()) {
        services_.show_status(tr("Active layer has no mask"));
        return;
    }
    if (layer_effectively_locks_image_pixels(services_.document().layers(), *id)) {
        services_.show_status(tr("Layer pixels are locked."));
        return;
    }
    if (layer_is_text(*layer) || layer_is_smart_object(*layer)) {
        services_.show_status(tr("Rasterize Text and Smart Object layers before editing their pixels"));
        return;
    }
    PixelFormat const format = layer->pixels().format();
    // bake_layer_mask_into_alpha makes no format check and copies three bytes per pixel from
    // buffers without alpha, so 8-bit data with at least three channels has to be ensured here.
    if (layer->kind() != LayerKind::pixel || format.bit_depth != BitDepth::bits_8 || format.channels < 3) {
        services_.show_status(tr("Apply mask supports editable 8-bit pixel layers"));
        return;
    }
    services_.push_undo_snapshot(tr("Apply layer mask"));
    layer = services_.document().find_layer(*id);
    // What the mask hid, effects included, is repainted: taken before the
    // mask goes, since the mask's own bounds may reach past the pixels.
    QRect const changed = mask_change_area(*layer);
    // Must run before clear_mask: without a mask layer_mask_value_at returns 255 and the alpha
    // would not change.
    bake_layer_mask_into_alpha(*layer);
    layer->clear_mask();
    layer->metadata().erase(layer_mask_linked_key);
    canvas()->set_layer_edit_target(LayerEditTarget::LayerPixels);
    canvas()->invalidate_mask_display();
    canvas()->document_changed(changed.united(mask_change_area(*layer)));
    refresh_layer_list();
    refresh_layer_controls();
    services_.show_status(tr("Applied layer mask"));
}

// Showing the overlay first moves painting to a mask if neither kind is the target yet, preferring
// the layer mask over the smart-filter mask. Hiding it changes the display mode and leaves the
// paint target alone.
void LayerCommands::set_mask_overlay_shown(bool shown)
{
    if (canvas() == nullptr) {
        return;
    }
    LayerEditTarget const target = canvas()->layer_edit_target();
    if (shown && target != LayerEditTarget::LayerMask && target != LayerEditTarget::SmartFilterMask
        && services_.has_active_document() && services_.document().active_layer_id()) {
        unsigned long long const id = *services_.document().active_layer_id();
        Layer const* layer = services_.document().find_layer(id);
        if (layer != nullptr && layer->mask()) {
            hooks_.set_layer_edit_target_ui(LayerEditTarget::LayerMask, false);
        } else {
            set_smart_filter_mask_edit_target_ui(id, MaskDisplayMode::Overlay, false);
        }
    }
    canvas()->set_mask_display_mode(shown ? MaskDisplayMode::Overlay : MaskDisplayMode::Off);
    refresh_layer_controls();
    services_.show_status(
        shown ? tr("Mask overlay shown. Red marks the areas the mask hides.") : tr("Mask overlay hidden"));
}

// Switches between viewing the mask alone and the normal picture. Turning the view off does not
// change the paint target, which is why the message then still speaks of editing the mask.
void LayerCommands::set_layer_mask_view_shown(bool shown)
{
    if (canvas() == nullptr) {
        return;
    }
    Layer const* layer = nullptr;
    if (services_.has_active_document() && services_.document().active_layer_id()) {
        layer = services_.document().find_layer(*services_.document().active_layer_id());
    }
    if (layer == nullptr || (!layer->mask() && !smart_filter_mask_looks_editable(*layer))) {
        refresh_layer_controls();
        services_.show_status(tr("Active layer has no mask"));
        return;
    }
    if (shown) {
        // A smart-filter mask already being edited stays the target, even if the layer also has a
        // layer mask.
        if (!canvas()->editing_smart_filter_mask()) {
            if (layer->mask()) {
                hooks_.set_layer_edit_target_ui(LayerEditTarget::LayerMask, false);
            } else if (!set_smart_filter_mask_edit_target_ui(layer->id(), MaskDisplayMode::ChannelOnly, false)) {
                return;
            }
        }
        canvas()->set_mask_display_mode(MaskDisplayMode::ChannelOnly);
        services_.show_status(canvas()->editing_smart_filter_mask()
                ? tr("Showing the Smart Filter mask. Alt-click the mask thumbnail to return.")
                : tr("Showing the layer mask. Alt-click the mask thumbnail to return."));
    } else {
        canvas()->set_mask_display_mode(MaskDisplayMode::Off);
        services_.show_status(
            canvas()->editing_smart_filter_mask() ? tr("Editing Smart Filter mask") : tr("Editing layer mask"));
    }
    refresh_layer_controls();
}

} // namespace velmor::ui

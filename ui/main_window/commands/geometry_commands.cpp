// Select > Expand, Contract and Border; Layer > Flip; Image > Crop to
// Selection and the quarter turns.
#include "ui/main_window/commands/document_commands.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/document_change.h"
#include "ui/main_window/commands/document_geometry.h"
#include "ui/main_window/commands/selection_modify_dialogs.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/localization/window_texts.h"

#include "core/transform/document_transforms.h"

#include <QPointer>

namespace velmor::ui {

namespace {

// The command runs on the canvas active when its step is taken; `owner`
// guards the window's services for that later call.
void modify_selection(QObject& owner, WindowServices& window, SelectionModifyKind kind)
{
    CanvasWidget* canvas = window.active_canvas();
    if (canvas == nullptr) {
        return;
    }
    SelectionModifyTexts const texts = selection_modify_texts(kind);
    // Checked before the dialog opens, so nobody is asked for a width that could not be used.
    if (!canvas->has_selection()) {
        window.show_status(texts.refusal);
        return;
    }
    std::optional<int> const width = request_selection_modify_width(window.dialog_parent(), kind);
    // The dialog runs its own event loop: the canvas may have gone meanwhile.
    canvas = window.active_canvas();
    if (!width || canvas == nullptr) {
        return;
    }
    int const n = *width;
    QPointer<QObject> const guard(&owner);
    // A plain pointer, captured by value because this function may have returned when the step
    // runs. It is only followed while guard is still set, so the services have to live at least as
    // long as the owner.
    WindowServices* const services = &window;
    canvas->run_selection_command(texts.title, [guard, services, kind, n] {
        // Looked up again instead of capturing the canvas from above: another one may be active by
        // then, or none, and in that case the step does nothing.
        CanvasWidget* target = guard ? services->active_canvas() : nullptr;
        if (target == nullptr) {
            return;
        }
        switch (kind) {
        case SelectionModifyKind::expand:
            target->expand_selection(n);
            break;
        case SelectionModifyKind::contract:
            target->contract_selection(n);
            break;
        case SelectionModifyKind::border:
            target->border_selection(n);
            break;
        }
    });
}

} // namespace

void DocumentCommands::expand_selection_dialog()
{
    modify_selection(*this, services_, SelectionModifyKind::expand);
}

void DocumentCommands::contract_selection_dialog()
{
    modify_selection(*this, services_, SelectionModifyKind::contract);
}

void DocumentCommands::border_selection_dialog()
{
    modify_selection(*this, services_, SelectionModifyKind::border);
}

void DocumentCommands::flip_active_layer_horizontal()
{
    flip_selected_layers(true);
}

void DocumentCommands::flip_active_layer_vertical()
{
    flip_selected_layers(false);
}

// Both flip commands end up here. The plan picks the layers or a reason to refuse, the flip is
// computed on a working document, and the canvas and layer panel are updated only once that has
// succeeded.
void DocumentCommands::flip_selected_layers(bool horizontal)
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr || !services_.has_active_document()) {
        return;
    }
    LayerEditTarget const target = canvas->layer_edit_target();
    // Flipping applies to layers, so the command ends without a message while a document channel
    // or a component is the edit target.
    if (target == LayerEditTarget::DocumentChannel || is_component_target(target)) {
        return;
    }
    FlipPlan const plan = plan_layer_flip(services_.document(), services_.selected_or_active_layer_ids());
    switch (plan.refusal) {
    case FlipRefusal::no_layers:
        return;
    case FlipRefusal::smart_object:
        services_.show_status(WindowTexts::tr("Use Free Transform or rasterize Smart Objects before flipping"));
        return;
    case FlipRefusal::all_locked:
        services_.show_status(WindowTexts::tr("Layer pixels are locked."));
        return;
    case FlipRefusal::none:
        break;
    }
    FlipDirection const direction = horizontal ? FlipDirection::horizontal : FlipDirection::vertical;
    // The result has two levels: no value means the change did not go through and nothing is
    // refreshed, while an empty rectangle means it went through without an area to repaint.
    std::optional<Rect> const changed = change_document_copy(services_,
        horizontal ? WindowTexts::tr("Flip horizontal") : WindowTexts::tr("Flip vertical"),
        WindowTexts::tr("Not enough memory to flip the layers."), [&](Document& work) {
            FlippedDocument flipped = flipped_document(work, plan.unlocked, direction);
            // Only the document member is moved out; the changed rectangle is a separate member
            // and is still valid for the return below.
            work = std::move(flipped.document);
            return flipped.changed;
        });
    if (!changed) {
        return;
    }
    if (!changed->empty()) {
        canvas->document_changed(to_qrect(*changed));
    }
    services_.refresh_layer_list();
    services_.refresh_layer_controls();
}

// The cropped document is built completely before the open one is touched, so each early return
// leaves document, selection and undo history as they were.
void DocumentCommands::crop_to_selection()
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr || !services_.has_active_document()) {
        return;
    }
    std::optional<QRect> const box = canvas->selected_document_rect();
    // QRect's right and bottom edges are inclusive: a box at left 10 with width 1 has right 10 and
    // passes, while width 0 gives right 9 and is refused.
    if (!box || box->right() < box->left() || box->bottom() < box->top()) {
        services_.show_status(WindowTexts::tr("Make a rectangular selection before cropping"));
        return;
    }
    if (document_contains_smart_objects(services_.document())) {
        services_.show_status(WindowTexts::tr("Rasterize Smart Objects before changing document geometry"));
        return;
    }
    Rect const rect = to_core_rect(*box);
    std::optional<Document> cropped;
    try {
        // Kept in a separate optional because building it can throw; on running out of memory or
        // on an overflow the open document is still whole and only a status message is shown.
        cropped = cropped_document(services_.document(), rect);
    } catch (std::bad_alloc const&) {
        services_.show_status(WindowTexts::tr("Not enough memory to crop the document."));
        return;
    } catch (std::overflow_error const& error) {
        services_.show_status(QString::fromUtf8(error.what()));
        return;
    }
    if (!cropped) {
        return;
    }
    // The snapshot has to come before the assignment below, which overwrites the uncropped
    // contents. It also comes after the last early return, so a crop that fails leaves no undo
    // step behind.
    services_.push_undo_snapshot(WindowTexts::tr("Crop"));
    services_.document() = std::move(*cropped);
    // Comes before centring, so that the view is centred on the canvas after it has been given the
    // cropped document.
    rebind_canvas_after_geometry_change();
    canvas->center_document_in_view();
    services_.refresh_layer_list();
    services_.refresh_layer_controls();
    services_.refresh_document_info();
    services_.show_status(WindowTexts::tr("Cropped to selection"));
}

void DocumentCommands::rotate_canvas_clockwise()
{
    rotate_canvas(true);
}

void DocumentCommands::rotate_canvas_counterclockwise()
{
    rotate_canvas(false);
}

void DocumentCommands::rotate_canvas(bool clockwise)
{
    if (!services_.has_active_document()) {
        return;
    }
    if (document_contains_smart_objects(services_.document())) {
        services_.show_status(WindowTexts::tr("Rasterize Smart Objects before changing document geometry"));
        return;
    }
    // The whole canvas turns, so there is no changed rectangle to report as there is for a flip.
    // The lambda's true only marks completion; the check below asks whether there is a value, not
    // what it is.
    std::optional<bool> const done = change_document_copy(services_, WindowTexts::tr("Rotate canvas"),
        WindowTexts::tr("Not enough memory to rotate the document."), [&](Document& work) {
            if (clockwise) {
                rotate_document_clockwise(work);
            } else {
                rotate_document_counterclockwise(work);
            }
            return true;
        });
    if (!done) {
        return;
    }
    // Crop centres the view after this call; a rotation leaves the view to the rebinding alone.
    rebind_canvas_after_geometry_change();
    services_.refresh_layer_list();
    services_.refresh_layer_controls();
    services_.refresh_document_info();
    services_.show_status(
        clockwise ? WindowTexts::tr("Rotated canvas clockwise") : WindowTexts::tr("Rotated canvas counterclockwise"));
}

// Shared last step of crop and rotation, called once the document already has its new geometry. It
// drops the selection, whose coordinates belonged to the old geometry, and hands the document to
// the canvas again.
void DocumentCommands::rebind_canvas_after_geometry_change()
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr) {
        return;
    }
    canvas->clear_selection();
    // Target, channel and mask display are read before set_document and put back after it, so they
    // do not depend on what that call does to the canvas's editing state.
    LayerEditTarget const target = canvas->layer_edit_target();
    std::optional<std::uint64_t> const channel = canvas->active_document_channel_id();
    MaskDisplayMode const mode = canvas->mask_display_mode();
    canvas->set_document(&services_.document());
    // The channel or mask being edited stays the target when it survived the change.
    if (target == LayerEditTarget::LayerMask) {
        canvas->set_layer_edit_target(target);
        canvas->set_mask_display_mode(mode);
    }
    // Called for every saved target, the layer mask included, so it is the hook that decides which
    // targets need restoring.
    hooks_.restore_channel_target(target, channel, mode);
}

} // namespace velmor::ui

// Select > Expand, Contract and Border; Layer > Flip; Image > Crop to
// Selection and the quarter turns.
#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/command_layer_ids.h"
#include "ui/main_window/commands/document_change.h"
#include "ui/main_window/commands/document_geometry.h"
#include "ui/main_window/commands/selection_modify_dialogs.h"
#include "ui/shell/helpers/layer_predicates.h"

#include "core/transform/document_transforms.h"

#include <QPointer>
#include <QStatusBar>

namespace velmor::ui {

namespace {

void modify_selection(MainWindow& window, SelectionModifyKind kind)
{
    CanvasWidget* canvas = window.active_canvas();
    if (canvas == nullptr) {
        return;
    }
    SelectionModifyTexts const texts = selection_modify_texts(kind);
    if (!canvas->has_selection()) {
        window.statusBar()->showMessage(texts.refusal);
        return;
    }
    std::optional<int> const width = request_selection_modify_width(&window, kind);
    // The dialog runs its own event loop: the canvas may have gone meanwhile.
    canvas = window.active_canvas();
    if (!width || canvas == nullptr) {
        return;
    }
    int const n = *width;
    QPointer<MainWindow> const owner(&window);
    canvas->run_selection_command(texts.title, [owner, kind, n] {
        CanvasWidget* target = owner ? owner->active_canvas() : nullptr;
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

void MainWindow::expand_selection_dialog()
{
    modify_selection(*this, SelectionModifyKind::expand);
}

void MainWindow::contract_selection_dialog()
{
    modify_selection(*this, SelectionModifyKind::contract);
}

void MainWindow::border_selection_dialog()
{
    modify_selection(*this, SelectionModifyKind::border);
}

void MainWindow::flip_active_layer_horizontal()
{
    flip_selected_layers(true);
}

void MainWindow::flip_active_layer_vertical()
{
    flip_selected_layers(false);
}

void MainWindow::flip_selected_layers(bool horizontal)
{
    if (canvas_ == nullptr || !has_active_document()) {
        return;
    }
    LayerEditTarget const target = canvas_->layer_edit_target();
    if (target == LayerEditTarget::DocumentChannel || is_component_target(target)) {
        return;
    }
    FlipPlan const plan = plan_layer_flip(document(), command_layer_ids(document(), canvas_));
    switch (plan.refusal) {
    case FlipRefusal::no_layers:
        return;
    case FlipRefusal::smart_object:
        statusBar()->showMessage(tr("Use Free Transform or rasterize Smart Objects before flipping"));
        return;
    case FlipRefusal::all_locked:
        statusBar()->showMessage(tr("Layer pixels are locked."));
        return;
    case FlipRefusal::none:
        break;
    }
    FlipDirection const direction = horizontal ? FlipDirection::horizontal : FlipDirection::vertical;
    std::optional<Rect> const changed = change_document_copy(*this,
        horizontal ? tr("Flip horizontal") : tr("Flip vertical"), tr("Not enough memory to flip the layers."),
        [&](Document& work) {
            FlippedDocument flipped = flipped_document(work, plan.unlocked, direction);
            work = std::move(flipped.document);
            return flipped.changed;
        });
    if (!changed || canvas_ == nullptr) {
        return;
    }
    if (!changed->empty()) {
        canvas_->document_changed(to_qrect(*changed));
    }
    refresh_layer_list();
    refresh_layer_controls();
}

void MainWindow::crop_to_selection()
{
    if (canvas_ == nullptr || !has_active_document()) {
        return;
    }
    std::optional<QRect> const box = canvas_->selected_document_rect();
    if (!box || box->right() < box->left() || box->bottom() < box->top()) {
        statusBar()->showMessage(tr("Make a rectangular selection before cropping"));
        return;
    }
    if (document_contains_smart_objects(document())) {
        statusBar()->showMessage(tr("Rasterize Smart Objects before changing document geometry"));
        return;
    }
    Rect const rect = to_core_rect(*box);
    std::optional<Document> cropped;
    try {
        cropped = cropped_document(document(), rect);
    } catch (std::bad_alloc const&) {
        statusBar()->showMessage(tr("Not enough memory to crop the document."));
        return;
    } catch (std::overflow_error const& error) {
        statusBar()->showMessage(QString::fromUtf8(error.what()));
        return;
    }
    if (!cropped) {
        return;
    }
    push_undo_snapshot(tr("Crop"));
    document() = std::move(*cropped);
    rebind_canvas_after_geometry_change();
    if (canvas_ != nullptr) {
        canvas_->center_document_in_view();
    }
    refresh_layer_list();
    refresh_layer_controls();
    refresh_document_info();
    statusBar()->showMessage(tr("Cropped to selection"));
}

void MainWindow::rotate_canvas_clockwise()
{
    rotate_canvas(true);
}

void MainWindow::rotate_canvas_counterclockwise()
{
    rotate_canvas(false);
}

void MainWindow::rotate_canvas(bool clockwise)
{
    if (!has_active_document()) {
        return;
    }
    if (document_contains_smart_objects(document())) {
        statusBar()->showMessage(tr("Rasterize Smart Objects before changing document geometry"));
        return;
    }
    std::optional<bool> const done = change_document_copy(*this, tr("Rotate canvas"),
        tr("Not enough memory to rotate the document."), [&](Document& work) {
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
    rebind_canvas_after_geometry_change();
    refresh_layer_list();
    refresh_layer_controls();
    refresh_document_info();
    statusBar()->showMessage(clockwise ? tr("Rotated canvas clockwise") : tr("Rotated canvas counterclockwise"));
}

void MainWindow::rebind_canvas_after_geometry_change()
{
    if (canvas_ == nullptr) {
        return;
    }
    canvas_->clear_selection();
    LayerEditTarget const target = canvas_->layer_edit_target();
    std::optional<std::uint64_t> const channel = canvas_->active_document_channel_id();
    MaskDisplayMode const mode = canvas_->mask_display_mode();
    canvas_->set_document(&document());
    // The channel or mask being edited stays the target when it survived the change.
    if (target == LayerEditTarget::LayerMask) {
        canvas_->set_layer_edit_target(target);
        canvas_->set_mask_display_mode(mode);
    }
    restore_channel_target_after_document_reset(target, channel, mode);
}

} // namespace velmor::ui

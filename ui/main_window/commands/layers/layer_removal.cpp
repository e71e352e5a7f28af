// Deleting layers and moving the selected ones a step up or down.
#include "ui/main_window/main_window.h"

#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_stack_edits.h"

namespace velmor::ui {

void MainWindow::delete_active_layer()
{
    delete_layers(selected_or_active_layer_ids());
}

void MainWindow::delete_layers(std::vector<std::uint64_t> ids)
{
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        refresh_layer_list();
        return;
    }
    if (!has_active_document()) {
        return;
    }
    std::vector<unsigned long long> const wanted(ids.begin(), ids.end());
    std::vector<unsigned long long> const roots = root_drop_layer_ids(std::as_const(document()).layers(), wanted);
    if (roots.empty()) {
        return;
    }
    push_undo_snapshot(tr("Delete layer"));
    for (unsigned long long id : roots) {
        document().remove_layer(id);
    }
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas_ != nullptr) {
        canvas_->document_changed();
    }
}

void MainWindow::move_active_layer(int step)
{
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        refresh_layer_list();
        return;
    }
    if (!has_active_document()) {
        return;
    }
    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
    if (step == 0 || ids.empty()) {
        return;
    }
    std::set<std::uint64_t> const set(ids.begin(), ids.end());
    push_undo_snapshot(tr("Move layer"));
    move_top_level_layers_one_step(document().layers(), set, step);
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas_ != nullptr) {
        canvas_->document_changed();
    }
}

} // namespace velmor::ui

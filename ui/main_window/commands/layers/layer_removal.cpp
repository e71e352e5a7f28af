// Deleting layers and moving the selected ones a step up or down.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_stack_edits.h"

namespace velmor::ui {

void LayerCommands::delete_active_layer()
{
    delete_layers(selected_or_active_layer_ids());
}

// Takes any list of ids, also nested or outdated ones, and makes one undo step for the whole
// deletion.
void LayerCommands::delete_layers(std::vector<std::uint64_t> ids)
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        // The panel is rebuilt even though nothing was deleted, so that it shows the document's
        // actual state.
        refresh_layer_list();
        return;
    }
    if (!services_.has_active_document()) {
        return;
    }
    std::vector<unsigned long long> const wanted(ids.begin(), ids.end());
    // Reduces the list to its topmost layers. With a folder and a layer inside it both listed, the
    // folder alone is removed and takes its child along.
    std::vector<unsigned long long> const roots
        = root_drop_layer_ids(std::as_const(services_.document()).layers(), wanted);
    if (roots.empty()) {
        return;
    }
    services_.push_undo_snapshot(tr("Delete layer"));
    for (unsigned long long id : roots) {
        services_.document().remove_layer(id);
    }
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        // No rectangle is passed, since the areas of the removed layers were not collected.
        canvas()->document_changed();
    }
}

// Passes the selection on as a set, because the move asks for each layer and its neighbour whether
// they are listed.
void LayerCommands::move_active_layer(int step)
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        refresh_layer_list();
        return;
    }
    if (!services_.has_active_document()) {
        return;
    }
    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
    if (step == 0 || ids.empty()) {
        return;
    }
    std::set<std::uint64_t> const set(ids.begin(), ids.end());
    services_.push_undo_snapshot(tr("Move layer"));
    // Just the sign of the step counts here: 3 moves the layers one place up, the same as 1.
    move_top_level_layers_one_step(services_.document().layers(), set, step);
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        canvas()->document_changed();
    }
}

} // namespace velmor::ui

// The History a new session starts with: opens, imports and scans begin
// theirs with one row naming how the document came.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"

#include <QListWidget>

namespace velmor::ui {

void MainWindow::begin_history_of_new_session(QString const& label)
{
    if (canvas_ != nullptr) {
        canvas_->fit_to_view();
    }
    start_session_history(label);
}

void MainWindow::start_session_history(QString const& label)
{
    DocumentSession& created = session();
    created.undo_stack.clear();
    created.redo_stack.clear();
    if (history_list_ != nullptr) {
        history_list_->clear();
    }
    update_history(label);
    refresh_layer_list();
    refresh_layer_controls();
    update_undo_redo_actions();
}

} // namespace velmor::ui

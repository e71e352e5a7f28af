// Quick mask on and off, and everything that shows its state.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/channels/channel_command_support.h"

#include <QAction>
#include <QSignalBlocker>
#include <QStatusBar>

namespace velmor::ui {

void MainWindow::toggle_quick_mask_mode()
{
    if (canvas_ == nullptr || !has_active_document()) {
        return;
    }
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        refresh_quick_mask_ui();
        return;
    }
    CanvasWidget* canvas = canvas_;
    commit_open_canvas_edits(canvas);
    bool const was_on = canvas->quick_mask_active();
    canvas->set_quick_mask_active(!was_on);
    refresh_quick_mask_ui();
    statusBar()->showMessage(was_on ? tr("Exited Quick Mask mode") : tr("Entered Quick Mask mode"));
}

void MainWindow::refresh_quick_mask_ui()
{
    bool const on = canvas_ != nullptr && has_active_document() && canvas_->quick_mask_active();
    if (QAction* action = action_for_command(QStringLiteral("select.quick_mask"))) {
        QSignalBlocker const blocker(action);
        action->setChecked(on);
    }
    refresh_color_buttons();
    refresh_channel_panel();
    update_document_action_state();
    refresh_document_info();
}

} // namespace velmor::ui

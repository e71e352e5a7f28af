// Window members whose families are still being built. Each does the least
// its callers need (nothing, or a refusal); the family that builds a member
// takes its definition out of this file.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"

namespace velmor::ui {

// Tool palette, options bar and tool settings: the gradient stops dialog's
// share (the preview and method controls from the canvas).
void MainWindow::refresh_gradient_controls_from_canvas() {}


// Channel commands, channels and info panels
bool MainWindow::commit_active_text_editor()
{
    return false;
}
void MainWindow::finish_active_text_editor() {}
void MainWindow::add_text_at(QPoint, QRect) {}
void MainWindow::commit_text_editor(QTextEdit*, QPoint, std::optional<std::uint64_t>) {}
void MainWindow::cancel_text_editor(QTextEdit*, std::optional<std::uint64_t>) {}
bool MainWindow::handle_text_editor_transform_overlay_event(QTextEdit*, QEvent*)
{
    return false;
}
QWidget* MainWindow::text_editor_resize_handle_at(QTextEdit*, QPoint)
{
    return nullptr;
}
bool MainWindow::handle_text_editor_resize_event(QWidget*, QTextEdit*, QEvent*)
{
    return false;
}

} // namespace velmor::ui

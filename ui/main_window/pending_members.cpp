// Window members whose families are still being built. Each does the least
// its callers need (nothing, or a refusal); the family that builds a member
// takes its definition out of this file.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"

namespace velmor::ui {

// Tool palette, options bar and tool settings: the gradient stops dialog's
// share (the preview and method controls from the canvas).
void MainWindow::refresh_gradient_controls_from_canvas() {}

// Layer commands and layers panel
void MainWindow::refresh_layer_list() {}
void MainWindow::refresh_layer_controls() {}
void MainWindow::refresh_layer_thumbnails() {}
void MainWindow::finish_pending_layer_opacity_edit() {}
void MainWindow::finish_pending_layer_fill_opacity_edit() {}
void MainWindow::reveal_layer_in_layer_list(std::uint64_t) {}
bool MainWindow::handle_layer_action_button_drag_event(QObject*, QEvent*)
{
    return false;
}

// Channel commands, channels and info panels
void MainWindow::refresh_channel_panel() {}
void MainWindow::refresh_document_info() {}
void MainWindow::update_canvas_info(CanvasInfoState const&) {}
void MainWindow::refresh_quick_mask_ui() {}
void MainWindow::set_channel_panel_availability(bool, bool) {}
void MainWindow::toggle_quick_mask_mode() {}
void MainWindow::set_layer_edit_target_ui(LayerEditTarget, bool) {}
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
void MainWindow::handle_canvas_view_changed(CanvasWidget*) {}
bool MainWindow::commit_smart_filter_mask_edit(CanvasWidget*, std::uint64_t, QString const&, PixelBuffer const&)
{
    return false;
}
bool MainWindow::render_transformed_smart_object_layer(CanvasWidget*, std::uint64_t)
{
    return false;
}
bool MainWindow::render_transformed_text_layer(CanvasWidget*, std::uint64_t)
{
    return false;
}

// Floating windows
bool MainWindow::any_document_floated() const
{
    for (auto const& session : sessions_) {
        if (session->float_window != nullptr) {
            return true;
        }
    }
    return false;
}
void MainWindow::float_document_session(DocumentSession&) {}
void MainWindow::tear_off_document_tab(int, QPoint) {}

} // namespace velmor::ui

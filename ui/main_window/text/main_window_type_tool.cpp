// The window's on-canvas text editing, each member handing over to the
// type tool editor, which holds the family's logic.
#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/text/type_tool_editor.h"
#include "ui/main_window/tools/tool_workbench.h"

#include <QAction>
#include <QStatusBar>

namespace velmor::ui {

TypeToolEditor& window_type_tool_editor(MainWindow& window)
{
    auto* existing = window.findChild<QObject*>(QStringLiteral("typeToolEditor"), Qt::FindDirectChildrenOnly);
    if (existing != nullptr) {
        return *static_cast<TypeToolEditor*>(existing);
    }
    MainWindow* w = &window;
    TypeToolServices services;
    services.canvas = [w] { return w->active_canvas(); };
    services.document = [w]() -> Document* { return w->has_active_document() ? &w->document() : nullptr; };
    services.closing = [w] { return w->closing(); };
    services.show_status = [w](QString const& text) { w->statusBar()->showMessage(text); };
    services.push_undo_snapshot = [w](QString const& label) { w->push_undo_snapshot(label); };
    services.refresh_layers = [w] {
        w->refresh_layer_list();
        w->refresh_layer_controls();
    };
    services.refresh_options_bar = [w] { w->refresh_options_bar(); };
    services.refresh_text_color_button = [w] { w->refresh_text_color_button(); };
    services.refresh_document_info = [w] { w->refresh_document_info(); };
    services.select_type_tool = [w] {
        if (w->current_tool() == CanvasTool::Type) {
            return;
        }
        if (QAction* action = w->tool_workbench().type_tool_action()) {
            action->trigger();
            return;
        }
        w->activate_tool(CanvasTool::Type);
    };
    services.set_swallow_next_canvas_press = [w](bool on) { w->set_swallow_next_canvas_press(on); };
    services.apply_text_warp = [w](Layer& layer, TextWarp const& warp) { return w->apply_text_warp_to_layer(layer, warp); };
    auto* made = new TypeToolEditor(window, std::move(services));
    made->setObjectName(QStringLiteral("typeToolEditor"));
    return *made;
}

bool MainWindow::commit_active_text_editor()
{
    return window_type_tool_editor(*this).commit_active_text_editor();
}

void MainWindow::finish_active_text_editor()
{
    window_type_tool_editor(*this).finish_active_text_editor();
}

void MainWindow::add_text_at(QPoint point, QRect rect)
{
    window_type_tool_editor(*this).add_text_at(point, rect);
}

void MainWindow::commit_text_editor(QTextEdit* editor, QPoint document_origin, std::optional<std::uint64_t> layer_id)
{
    window_type_tool_editor(*this).commit_text_editor(editor, document_origin, layer_id);
}

void MainWindow::cancel_text_editor(QTextEdit* editor, std::optional<std::uint64_t> layer_id)
{
    window_type_tool_editor(*this).cancel_text_editor(editor, layer_id);
}

bool MainWindow::handle_text_editor_transform_overlay_event(QTextEdit* editor, QEvent* event)
{
    return window_type_tool_editor(*this).handle_text_editor_transform_overlay_event(editor, event);
}

QWidget* MainWindow::text_editor_resize_handle_at(QTextEdit*, QPoint canvas_position)
{
    return window_type_tool_editor(*this).text_editor_resize_handle_at(canvas_position);
}

bool MainWindow::handle_text_editor_resize_event(QWidget* handle, QTextEdit* editor, QEvent* event)
{
    return window_type_tool_editor(*this).handle_text_editor_resize_event(handle, editor, event);
}

void MainWindow::handle_canvas_view_changed(CanvasWidget* canvas)
{
    window_type_tool_editor(*this).handle_canvas_view_changed(canvas);
}

} // namespace velmor::ui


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
    services.show_text_color_panel = [w](std::function<void(QColor)> on_change) {
        w->tool_workbench().show_text_color_panel(std::move(on_change));
    };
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

bool MainWindow::cancel_active_text_editor()
{
    return window_type_tool_editor(*this).cancel_active_text_editor();
}

std::optional<std::uint64_t> MainWindow::take_provisional_text_layer(QTextEdit* editor)
{
    return window_type_tool_editor(*this).take_provisional_text_layer(editor);
}

void MainWindow::sync_text_options_from_active_editor()
{
    window_type_tool_editor(*this).sync_text_options_from_active_editor();
}

void MainWindow::sync_text_alignment_buttons_from_editor()
{
    window_type_tool_editor(*this).sync_text_alignment_buttons_from_editor();
}

void MainWindow::relayout_text_editor(QTextEdit* editor, bool allow_grow)
{
    window_type_tool_editor(*this).relayout_text_editor(editor, allow_grow);
}

void MainWindow::update_text_editor_handles(QTextEdit* editor)
{
    window_type_tool_editor(*this).update_text_editor_handles(editor);
}

void MainWindow::remove_text_editor_handles(QTextEdit* editor)
{
    window_type_tool_editor(*this).remove_text_editor_handles(editor);
}

void MainWindow::update_text_editor_transform_overlay(QTextEdit* editor)
{
    window_type_tool_editor(*this).update_text_editor_transform_overlay(editor);
}

void MainWindow::remove_text_editor_transform_overlay(QTextEdit* editor)
{
    window_type_tool_editor(*this).remove_text_editor_transform_overlay(editor);
}

void MainWindow::schedule_text_editor_preview(QTextEdit* editor)
{
    window_type_tool_editor(*this).schedule_text_editor_preview(editor);
}

void MainWindow::update_text_editor_preview(QTextEdit* editor)
{
    window_type_tool_editor(*this).update_text_editor_preview(editor);
}

void MainWindow::remove_text_editor_preview(QTextEdit* editor)
{
    window_type_tool_editor(*this).remove_text_editor_preview(editor);
}

void MainWindow::mark_text_editor_changed(QTextEdit* editor)
{
    window_type_tool_editor(*this).mark_text_editor_changed(editor);
}

void MainWindow::apply_text_alignment_to_active_editor(Qt::Alignment alignment)
{
    window_type_tool_editor(*this).apply_text_alignment_to_active_editor(alignment);
}

void MainWindow::apply_text_family_to_active_editor()
{
    window_type_tool_editor(*this).apply_text_family_to_active_editor();
}

void MainWindow::apply_text_size_to_active_editor()
{
    window_type_tool_editor(*this).apply_text_size_to_active_editor();
}

void MainWindow::apply_text_bold_to_active_editor()
{
    window_type_tool_editor(*this).apply_text_bold_to_active_editor();
}

void MainWindow::apply_text_italic_to_active_editor()
{
    window_type_tool_editor(*this).apply_text_italic_to_active_editor();
}

void MainWindow::apply_text_color_to_active_editor()
{
    window_type_tool_editor(*this).apply_text_color_to_active_editor();
}

void MainWindow::apply_text_smoothing_to_active_editor()
{
    window_type_tool_editor(*this).apply_text_smoothing_to_active_editor();
}

void MainWindow::apply_primary_color_to_active_text_editor(QColor const& color)
{
    window_type_tool_editor(*this).apply_primary_color_to_active_text_editor(color);
}

void MainWindow::choose_text_color()
{
    window_type_tool_editor(*this).choose_text_color();
}

void MainWindow::open_text_character_dialog()
{
    window_type_tool_editor(*this).open_text_character_dialog();
}

void MainWindow::sync_text_character_dialog_from_editor()
{
    window_type_tool_editor(*this).sync_text_character_dialog_from_editor();
}

void MainWindow::apply_text_character_leading_to_active_editor()
{
    window_type_tool_editor(*this).apply_text_character_leading_to_active_editor();
}

void MainWindow::apply_text_character_tracking_to_active_editor()
{
    window_type_tool_editor(*this).apply_text_character_tracking_to_active_editor();
}

void MainWindow::apply_text_character_glyph_scales_to_active_editor()
{
    window_type_tool_editor(*this).apply_text_character_glyph_scales_to_active_editor();
}

void MainWindow::request_warp_text_dialog()
{
    window_type_tool_editor(*this).request_warp_text_dialog();
}

bool MainWindow::is_text_option_widget(QWidget* widget) const
{
    // The editor object is made on first use, which is no change the
    // window's callers can see.
    return window_type_tool_editor(const_cast<MainWindow&>(*this)).is_text_option_widget(widget);
}

} // namespace velmor::ui


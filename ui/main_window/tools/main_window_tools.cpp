// The window's tool palette, options bar and tool settings: the window
// methods of that family, each handing over to the tool workbench, which
// holds the controls and the state that outlives one canvas.
#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/text/type_tool_editor.h"
#include "ui/main_window/tools/tool_workbench.h"

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace velmor::ui {

ToolWorkbench& MainWindow::tool_workbench()
{
    if (tools_ == nullptr) {
        ToolWindowServices services;
        services.canvas = [this] { return canvas_; };
        services.has_active_document = [this] { return has_active_document(); };
        services.edit_lock_depth = [this] { return preview_edit_lock_depth_; };
        services.show_status = [this](QString const& text) { statusBar()->showMessage(text); };
        services.refresh_document_info = [this] { refresh_document_info(); };
        services.register_hotkey = [this](QAction* action, QString const& id, QKeySequence const& key,
                                       QString const& category) { register_hotkey(action, id, key, category); };
        services.register_document_action = [this](QAction* action) { register_document_action(action); };
        services.register_retranslation = [this](std::function<void()> function) {
            function();
            retranslators_.push_back(std::move(function));
        };
        services.finish_active_text_editor = [this] { finish_active_text_editor(); };
        services.refresh_gradient_controls = [this] { refresh_gradient_controls_from_canvas(); };
        services.primary_color_changed = [this](QColor const& color) {
            apply_primary_color_to_active_text_editor(color);
        };
        services.edit_gradient_stops = [this] { edit_gradient_stops(); };
        services.tool_changed = [this](CanvasTool tool) { current_tool_ = tool; };
        services.type.open_character_dialog = [this] { type_tool_editor().open_text_character_dialog(); };
        services.type.apply_family = [this] { type_tool_editor().apply_text_family_to_active_editor(); };
        services.type.apply_size = [this] { type_tool_editor().apply_text_size_to_active_editor(); };
        services.type.apply_bold = [this] { type_tool_editor().apply_text_bold_to_active_editor(); };
        services.type.apply_italic = [this] { type_tool_editor().apply_text_italic_to_active_editor(); };
        services.type.apply_smoothing = [this] { type_tool_editor().apply_text_smoothing_to_active_editor(); };
        services.type.apply_alignment = [this](Qt::Alignment alignment) { type_tool_editor().apply_text_alignment_to_active_editor(alignment); };
        services.type.warp_text = [this] { type_tool_editor().request_warp_text_dialog(); };
        services.type.choose_text_color = [this] { type_tool_editor().choose_text_color(); };
        services.type.commit_text = [this] { type_tool_editor().commit_active_text_editor(); };
        services.type.cancel_text = [this] { type_tool_editor().cancel_active_text_editor(); };
        tools_ = new ToolWorkbench(*this, std::move(services));
    }
    return *tools_;
}

void MainWindow::load_tool_settings()
{
    tool_workbench().load_tool_settings();
}

void MainWindow::save_tool_settings()
{
    tool_workbench().save_tool_settings();
}

void MainWindow::schedule_save_tool_settings()
{
    tool_workbench().schedule_save_tool_settings();
}

void MainWindow::create_tool_palette()
{
    ToolWorkbench& tools = tool_workbench();
    tools.create_tool_palette();
    // The Type menu holds the Type tool itself.
    for (QAction* menu_action : menuBar()->actions()) {
        QMenu* menu = menu_action->menu();
        if (menu != nullptr && (menu->objectName() == QLatin1String("typeMenu") || menu->title() == tr("&Type"))) {
            menu->addAction(tools.type_tool_action());
            break;
        }
    }
}

void MainWindow::create_options_bar()
{
    tool_workbench().create_options_bar();
}

void MainWindow::refresh_options_bar()
{
    if (tools_ != nullptr) {
        tools_->refresh_options_bar();
    }
}

void MainWindow::activate_tool(CanvasTool tool)
{
    tool_workbench().activate_tool(tool);
}

void MainWindow::refresh_color_buttons()
{
    if (tools_ != nullptr) {
        tools_->refresh_color_buttons();
    }
}

void MainWindow::refresh_text_color_button()
{
    if (tools_ != nullptr) {
        tools_->refresh_text_color_button();
    }
}

void MainWindow::update_selection_mode_buttons(SelectionMode mode)
{
    if (tools_ != nullptr) {
        tools_->update_selection_mode_buttons(mode);
    }
}

void MainWindow::refresh_gradient_controls_from_canvas()
{
    if (tools_ != nullptr) {
        tools_->refresh_gradient_controls_from_canvas();
    }
}

void MainWindow::sync_brush_controls_from_canvas()
{
    if (tools_ != nullptr) {
        tools_->sync_brush_controls_from_canvas();
    }
}

void MainWindow::apply_selection_modes_to_canvas(CanvasWidget* canvas)
{
    tool_workbench().apply_selection_modes_to_canvas(canvas);
}

void MainWindow::apply_remembered_tool_options(CanvasWidget* canvas)
{
    // Every canvas that is added or becomes active: the marquee and shape
    // options, feather and anti-alias, and the Move and Clone boxes.
    tool_workbench().apply_window_tool_state(canvas);
}

void MainWindow::apply_active_brush_settings_to_canvas(CanvasWidget* canvas)
{
    tool_workbench().apply_active_brush_settings_to_canvas(canvas);
}

void MainWindow::stash_active_brush_settings(CanvasWidget* canvas)
{
    tool_workbench().stash_active_brush_settings(canvas);
}

void MainWindow::remember_selection_mode_for_current_tool(CanvasWidget&, SelectionMode mode)
{
    tool_workbench().selection_mode_changed(mode);
}

void MainWindow::show_picked_color_in_color_panel(QColor const& color)
{
    if (tools_ != nullptr) {
        tools_->show_picked_color_in_color_panel(color);
    }
}

void MainWindow::choose_primary_color()
{
    tool_workbench().choose_primary_color();
}

void MainWindow::choose_secondary_color()
{
    tool_workbench().choose_secondary_color();
}

void MainWindow::swap_colors()
{
    tool_workbench().swap_colors();
}

void MainWindow::default_colors()
{
    tool_workbench().default_colors();
}

BrushTipLibrary* MainWindow::brush_tip_library()
{
    return tool_workbench().brush_tip_library();
}

void MainWindow::set_active_brush_tip(QString const& id, bool show_message)
{
    tool_workbench().set_active_brush_tip(id, show_message);
}

void MainWindow::import_brush_tips_from_abr()
{
    tool_workbench().import_brush_tips_from_abr();
}

void MainWindow::open_brush_tip_manager()
{
    tool_workbench().open_brush_tip_manager();
}

void MainWindow::define_brush_tip_from_selection()
{
    tool_workbench().define_brush_tip_from_selection();
}

} // namespace velmor::ui

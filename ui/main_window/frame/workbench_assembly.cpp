// The wiring of the window's workbenches: each is made on first use and
// handed what it needs of the window, as the window's services or as hooks
// into the other families. The families themselves never see the window.
#include "ui/main_window/main_window.h"

#include "ui/main_window/tools/tool_workbench.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/file_dialog_folders.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace velmor::ui {

// Made on the first call and kept in smart_objects_, so later calls return the same object. The
// services look up the active document and its canvas when they run, not when they are made, and
// so follow a switch of document. The document service returns a reference, which cannot say that
// no document is open; has_active_document is there to be asked first.
SmartObjectCommands& MainWindow::smart_object_commands()
{
    if (smart_objects_ == nullptr) {
        SmartObjectWindowServices services;
        services.has_active_document = [this] { return has_active_document(); };
        services.document = [this]() -> Document& { return document(); };
        services.document_folder = [this] {
            return session().path.isEmpty() ? QString() : QFileInfo(session().path).absolutePath();
        };
        services.canvas = [this] { return canvas_; };
        services.push_undo_snapshot = [this](QString const& label) { push_undo_snapshot(label); };
        services.show_status = [this](QString const& text) { show_status(text); };
        services.show_critical = [this](QString const& title, QString const& text, QString const& name) {
            show_critical_message(this, title, text, name);
        };
        services.refresh_layers = [this] {
            refresh_layer_list();
            refresh_layer_controls();
        };
        services.choose_embeddable_file = [this](QString const& title, QString const& name) {
            return get_open_file_name(this, title, file_dialog_initial_path(QString(), QString()),
                tr("Embeddable Files (*.psd *.psb *.png *.jpg *.jpeg *.tif *.tiff *.bmp);;All Files (*.*)"), nullptr,
                name);
        };
        services.choose_export_path = [this](QString const& suggested, QString const& name) {
            return get_save_file_name(this, tr("Export Smart Object Contents"),
                file_dialog_initial_path(QString(), suggested), tr("All Files (*.*)"), nullptr, name);
        };
        // True tells the caller to stop, and the user has then already been shown why. The lock is
        // asked again after the message instead of being remembered, so the answer is the state at
        // the moment of return.
        services.refuse_while_preview_locked = [this] {
            if (preview_dialog_edit_locked()) {
                show_preview_dialog_edit_lock_message();
            }
            return preview_dialog_edit_locked();
        };
        services.finish_active_text_editor = [this] { finish_active_text_editor(); };
        services.selected_or_active_layer_ids = [this] { return selected_or_active_layer_ids(); };
        // The caller holds the lock as a pointer to void and need not know its type. The shared
        // pointer still remembers how to destroy the PreviewDialogEditLock it was made with, so
        // the lock object goes with the last copy; a caller that drops the result at once holds
        // nothing.
        services.lock_edits = [this] {
            return std::static_pointer_cast<void>(std::make_shared<PreviewDialogEditLock>(lock_preview_dialog_edits()));
        };
        services.commit_smart_filter_stack = [this](std::uint64_t layer_id, SmartFilterStack stack,
                                                 std::vector<std::optional<std::size_t>> origins,
                                                 QString const& label, QString const& status) {
            return smart_filter_commands().commit_stack_edit(
                layer_id, std::move(stack), std::move(origins), label, status, SmartFilterCacheEdit::Keep);
        };
        smart_objects_ = new SmartObjectCommands(*this, std::move(services));
    }
    return *smart_objects_;
}

// Built anew on each call and returned by value, unlike the workbenches kept behind a pointer.
// Nothing stored in the returned object carries over to the next call, so a caller can use a
// temporary, as the session_renamed hook in the window's constructor does.
SmartObjectContentTabs MainWindow::smart_object_content_tabs()
{
    SmartObjectTabServices services;
    services.session_with_id = [this](std::int64_t id) { return session_with_id(id); };
    services.open_child_sessions = [this](std::int64_t id) { return open_smart_object_child_sessions(id); };
    services.activate_session = [this](DocumentSession& session) { activate_document_session(session); };
    services.add_session = [this](Document document, QString const& title, QString const& path) {
        add_document_session(std::move(document), title, path);
    };
    services.open_document_path = [this](QString const& path) { return open_document_path(path); };
    services.save_document_as = [this] { return save_document_as(); };
    services.set_session_saved = [this](DocumentSession& session) { set_session_saved(session); };
    services.refresh_tab_titles = [this] { refresh_document_tab_titles(); };
    return SmartObjectContentTabs(*this, std::move(services));
}

// Made on the first call, which may come from a text control, since the type hooks of the tool
// workbench call this method. The hooks filled in here call tool_workbench() in turn. Those calls
// sit inside closures, so the wiring itself does not force either object to exist before the
// other.
TypeToolEditor& MainWindow::type_tool_editor()
{
    if (type_tool_ == nullptr) {
        TypeToolServices hooks;
        hooks.closing = [this] { return closing(); };
        hooks.refresh_options_bar = [this] { refresh_options_bar(); };
        hooks.refresh_text_color_button = [this] { refresh_text_color_button(); };
        hooks.refresh_color_buttons = [this] { refresh_color_buttons(); };
        hooks.show_text_color_panel = [this](std::function<void(QColor)> on_change) {
            tool_workbench().show_text_color_panel(std::move(on_change));
        };
        hooks.select_type_tool = [this] {
            // With the Type tool already current nothing is triggered again. Otherwise the tool's
            // own action is preferred, so that everything connected to the action runs as it does
            // when the user picks the tool. While there is no such action, the tool is switched
            // directly.
            if (current_tool() == CanvasTool::Type) {
                return;
            }
            if (QAction* action = tool_workbench().type_tool_action()) {
                action->trigger();
                return;
            }
            activate_tool(CanvasTool::Type);
        };
        hooks.set_swallow_next_canvas_press = [this](bool on) { set_swallow_next_canvas_press(on); };
        // type_tool_ is set only when the constructor has returned. A hook that ran during
        // construction and led back to type_tool_editor() would still find null and make a second
        // editor, so the constructor must not call hooks that come back here.
        type_tool_ = new TypeToolEditor(*this, *this, std::move(hooks));
    }
    return *type_tool_;
}

// The alignment buttons and the Character dialog follow the end of an edit
// and the active layer, not only the editor's cursor.
void MainWindow::refresh_type_controls_from_editor()
{
    // The pointer is tested instead of calling type_tool_editor(), which would create the editor
    // just to refresh its controls. With no editor yet there is nothing to follow.
    if (type_tool_ != nullptr) {
        type_tool_->sync_text_alignment_buttons_from_editor();
        type_tool_->sync_text_character_dialog_from_editor();
    }
}

// Made once, on first use. Some services act on the window and its active canvas; the type hooks
// pass the text controls on to the type tool editor, creating it if need be. Values such as the
// edit lock depth are read at each call, not copied in at creation.
ToolWorkbench& MainWindow::tool_workbench()
{
    if (tools_ == nullptr) {
        ToolWindowServices services;
        services.canvas = [this] { return canvas_; };
        services.has_active_document = [this] { return has_active_document(); };
        services.edit_lock_depth = [this] { return preview_edit_lock_.depth; };
        services.show_status = [this](QString const& text) { show_status(text); };
        services.refresh_document_info = [this] { refresh_document_info(); };
        services.register_hotkey = [this](QAction* action, QString const& id, QKeySequence const& key,
                                       QString const& category) { register_hotkey(action, id, key, category); };
        services.register_document_action = [this](QAction* action) { register_document_action(action); };
        services.register_retranslation = [this](std::function<void()> function) {
            register_retranslation(std::move(function));
        };
        services.finish_active_text_editor = [this] { finish_active_text_editor(); };
        services.refresh_gradient_controls = [this] { refresh_gradient_controls_from_canvas(); };
        services.gradient_library = [this] { return gradient_library(); };
        services.primary_color_changed = [this](QColor const& color) {
            apply_primary_color_to_active_text_editor(color);
        };
        services.colors_shown = [this] {
            if (palette_ != nullptr) {
                palette_->refresh_palette_highlight();
            }
        };
        // Only records the tool; no canvas is told here. current_tool_ is what the
        // apply_tool_state hook of the document sessions later gives to a canvas, and what the
        // channel commands read.
        services.tool_changed = [this](CanvasTool tool) { current_tool_ = tool; };
        TypeHooks& type = services.type;
        type.open_character_dialog = [this] { type_tool_editor().open_text_character_dialog(); };
        type.apply_family = [this] { type_tool_editor().apply_text_family_to_active_editor(); };
        type.apply_size = [this] { type_tool_editor().apply_text_size_to_active_editor(); };
        type.apply_bold = [this] { type_tool_editor().apply_text_bold_to_active_editor(); };
        type.apply_italic = [this] { type_tool_editor().apply_text_italic_to_active_editor(); };
        type.apply_smoothing = [this] { type_tool_editor().apply_text_smoothing_to_active_editor(); };
        type.apply_alignment = [this](Qt::Alignment alignment) {
            type_tool_editor().apply_text_alignment_to_active_editor(alignment);
        };
        type.warp_text = [this] { type_tool_editor().request_warp_text_dialog(); };
        type.choose_text_color = [this] { type_tool_editor().choose_text_color(); };
        type.commit_text = [this] { type_tool_editor().commit_active_text_editor(); };
        type.cancel_text = [this] { type_tool_editor().cancel_active_text_editor(); };
        tools_ = new ToolWorkbench(*this, std::move(services));
    }
    return *tools_;
}

// The menu bar must already hold the Type menu when this runs, as the tool's action is added to it
// here. Without a matching menu the palette is still made and the action is simply not added.
void MainWindow::create_tool_palette()
{
    ToolWorkbench& tools = tool_workbench();
    tools.create_tool_palette();
    for (QAction* menu_action : menuBar()->actions()) {
        QMenu* menu = menu_action->menu();
        // The object name is the same in every language; the translated title catches a menu that
        // does not carry that name. Entries of the menu bar that open no menu are passed over by
        // the null test. The loop stops at the first match, so the action is added to one menu
        // only.
        if (menu != nullptr && (menu->objectName() == QLatin1String("typeMenu") || menu->title() == tr("T&ype"))) {
            menu->addAction(tools.type_tool_action());
            break;
        }
    }
}

// Made on first use. Unlike the smart object services, several of these take a session id, so a
// command that began on one document keeps working on it after the user has moved to another tab.
AdjustmentWorkbench& MainWindow::adjustment_workbench()
{
    if (adjustments_ == nullptr) {
        // A command addresses the session it started on by its id.
        auto const session_of = [this](std::int64_t id) { return session_with_id(id); };
        AdjustmentWindowServices services;
        services.registry = &filters_;
        services.active_session_id = [this] { return has_active_document() ? session().id : std::int64_t{0}; };
        // session_of is captured by copy because the local closure is gone once this method
        // returns, while the services live on. The result is null when no session has that id any
        // more. The pointer holds only while the session is open, so ask again by id after
        // anything that runs an event loop.
        services.session_document = [session_of](std::int64_t id) {
            DocumentSession* found = session_of(id);
            return found != nullptr ? &found->document : nullptr;
        };
        services.session_canvas = [session_of](std::int64_t id) {
            DocumentSession* found = session_of(id);
            return found != nullptr ? found->canvas : nullptr;
        };
        services.push_undo_snapshot = [this, session_of](std::int64_t id, QString const& label) {
            if (DocumentSession* found = session_of(id)) {
                push_undo_snapshot(*found, label);
            }
        };
        services.lock_edits = [this] {
            return std::static_pointer_cast<void>(std::make_shared<PreviewDialogEditLock>(lock_preview_dialog_edits()));
        };
        services.edits_locked = [this] { return preview_dialog_edit_locked(); };
        services.show_edit_lock_message = [this] { show_preview_dialog_edit_lock_message(); };
        services.show_status = [this](QString const& text) { show_status(text); };
        services.refresh_layer_panels = [this] {
            refresh_layer_list();
            refresh_layer_controls();
            refresh_document_info();
        };
        services.refresh_layer_thumbnails = [this] { refresh_layer_thumbnails(); };
        services.add_editable_smart_filter = [this](std::uint64_t layer_id, SmartFilterKind kind) {
            editable_smart_filter_dialog(layer_id, kind, std::nullopt);
        };
        services.render_unfiltered_smart_object = [this, session_of](std::int64_t id, std::uint64_t layer_id) {
            DocumentSession* found = session_of(id);
            return found != nullptr ? smart_filter_commands().render_unfiltered(*found, layer_id)
                                    : std::optional<FilterRenderResult>{};
        };
        // The stack goes to the session the id names and to that session's own canvas, which need
        // not be the active one. With the session gone, the left side of && is false, so the null
        // pointer is not followed and the caller gets false. The stack and its origins are taken
        // by value and moved on, which avoids a second copy.
        services.commit_smart_filter_stack = [this, session_of](std::int64_t id, std::uint64_t layer_id,
                                                 SmartFilterStack stack, std::vector<std::optional<std::size_t>> origins,
                                                 QString const& undo_label, QString const& status_text) {
            DocumentSession* found = session_of(id);
            return found != nullptr
                && smart_filter_commands().commit_stack_edit(*found, found->canvas, layer_id, std::move(stack),
                    std::move(origins), undo_label, status_text, SmartFilterCacheEdit::Keep);
        };
        adjustments_ = new AdjustmentWorkbench(*this, std::move(services));
    }
    return *adjustments_;
}

// Fills a fresh set of closures at each call and keeps nothing in the window. Where a window
// method takes a further argument, the closure fixes it, as with the empty optional and the false
// handed to save_document_to_path(), so the caller has no say in it.
StressWindowServices MainWindow::stress_window_services()
{
    StressWindowServices s;
    s.canvas = [this] { return canvas_; };
    s.document = [this]() -> Document* { return has_active_document() ? &document() : nullptr; };
    s.filter_registry = [this] { return &filters_; };
    s.brush_tip_library = [this] { return brush_tip_library(); };
    s.document_tabs = [this] { return document_tabs(); };
    s.reset_document = [this](int width, int height, QColor const& background, QString const& label,
                           double resolution) { reset_document(width, height, background, label, resolution); };
    s.activate_tool = [this](CanvasTool tool) { activate_tool(tool); };
    s.add_layer = [this] { add_layer(); };
    s.push_undo_snapshot = [this](QString const& label) { push_undo_snapshot(label); };
    s.refresh_layer_list = [this] { refresh_layer_list(); };
    s.refresh_layer_controls = [this] { refresh_layer_controls(); };
    s.refresh_layer_thumbnails = [this] { refresh_layer_thumbnails(); };
    s.add_text_at = [this](QPoint point, QRect rect) { add_text_at(point, rect); };
    s.finish_active_text_editor = [this] { finish_active_text_editor(); };
    s.fill_active_layer_with_color
        = [this](QColor const& color, QString const& label) { fill_active_layer_with_color(color, label); };
    s.set_active_layer_blend = [this](int index) { set_active_layer_blend(index); };
    s.set_active_layer_opacity = [this](int percent) { set_active_layer_opacity(percent); };
    s.finish_pending_layer_opacity_edit = [this] { finish_pending_layer_opacity_edit(); };
    s.set_active_brush_tip = [this](QString const& id) { set_active_brush_tip(id, false); };
    s.merge_down = [this] { merge_down(); };
    s.merge_visible_to_new_layer = [this] { merge_visible_to_new_layer(); };
    s.add_layer_mask = [this] { add_layer_mask(); };
    s.set_layer_edit_target = [this](LayerEditTarget target) { set_layer_edit_target_ui(target, false); };
    s.create_adjustment_layer
        = [this](QString const& name, AdjustmentSettings const& settings) { create_adjustment_layer(name, settings); };
    s.undo = [this] { undo(); };
    s.redo = [this] { redo(); };
    s.save_document_to_path = [this](QString const& path) { return save_document_to_path(path, std::nullopt, false); };
    s.open_document_path = [this](QString const& path) { return files_->open_document_path_in_new_session(path); };
    s.mark_active_session_saved = [this] {
        if (has_active_document()) {
            set_session_saved(session());
        }
    };
    // As a click on the tab: the page shows and its canvas becomes active
    // (activating the canvas alone would leave another page on screen).
    s.activate_document_tab = [this](int index) {
        // Changing the tab widget's index emits currentChanged, which the constructor connects to
        // activate_document_tab(). Setting the index it already has emits nothing, so a request
        // for tab 2 while tab 2 is current has to call the method directly.
        if (document_tabs() != nullptr && document_tabs()->currentIndex() != index) {
            document_tabs()->setCurrentIndex(index);
        } else {
            activate_document_tab(index);
        }
    };
    s.close_document_tab = [this](int index) { close_document_tab(index); };
    s.trim_undo_history = [this](int keep) {
        if (has_active_document()) {
            trim_undo_history(session(), keep);
            update_undo_redo_actions();
        }
    };
    s.show_status = [this](QString const& text) { show_status(text); };
    return s;
}

StressScenarioHooks MainWindow::stress_scenario_hooks()
{
    StressScenarioHooks hooks;
    hooks.drive = [this] { return stress_window_services(); };
    hooks.open_session_count = [this] { return sessions().size(); };
    hooks.close_all_documents = [this] { close_all_document_tabs(); };
    hooks.set_session_saved = [this](DocumentSession& session) { set_session_saved(session); };
    hooks.mark_every_session_saved = [this] {
        for (auto const& open : sessions()) {
            set_session_saved(*open);
        }
    };
    hooks.refresh_tab_titles = [this] { refresh_document_tab_titles(); };
    return hooks;
}

// The pointers lead to the window's own settings, so a change made through them is a change in the
// window, with no copy to hand back; they hold only while the window lives. apply_to_every_canvas
// and save_settings then carry the changed settings to the canvases and to storage.
PreferencesWindowHooks MainWindow::preferences_hooks()
{
    PreferencesWindowHooks hooks;
    hooks.canvas_aids = &canvas_aids_;
    hooks.pen_input = &pen_input_;
    hooks.hotkeys = &hotkeys_;
    hooks.menu_bar = menuBar();
    // Each menu action is paired with the member of ViewAidSettings it stands for, so one loop can
    // treat them all alike. The action pointers are taken as they are at this moment, so the
    // method has to run after the actions have been made.
    hooks.view_toggles = {{view_actions_.rulers, &ViewAidSettings::rulers_visible},
        {view_actions_.grid, &ViewAidSettings::grid_visible}, {view_actions_.guides, &ViewAidSettings::guides_visible},
        {view_actions_.snap, &ViewAidSettings::snap_enabled}, {view_actions_.lock_guides, &ViewAidSettings::guides_locked},
        {view_actions_.snap_to_guides, &ViewAidSettings::snap_to_guides},
        {view_actions_.snap_to_grid, &ViewAidSettings::snap_to_grid},
        {view_actions_.snap_to_document, &ViewAidSettings::snap_to_document},
        {view_actions_.snap_to_layers, &ViewAidSettings::snap_to_layers},
        {view_actions_.snap_to_selection, &ViewAidSettings::snap_to_selection}};
    hooks.language_switched = [this] { refresh_language_actions(); };
    hooks.apply_to_every_canvas = [this] {
        // Goes over all open sessions, since these settings hold for the window and not for one
        // document; applying them to the active canvas alone would leave the other documents with
        // the old ones.
        for (auto const& open : sessions()) {
            apply_canvas_aid_settings(open->canvas);
            apply_pen_input_settings(open->canvas);
        }
    };
    hooks.save_settings = [this] {
        save_pen_input_settings();
        save_view_settings();
    };
    hooks.run_stress_test = [this](StressPreset preset) { run_stress_test_interactive(preset); };
    return hooks;
}

} // namespace velmor::ui

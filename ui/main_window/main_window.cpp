/*
 * Starts, retranslates and closes the window, and connects the families that do its work. The
 * constructor makes several of them and hands each a struct of callbacks that read the window's
 * members when called, so a family can be built before the widgets its callbacks touch. The active
 * canvas and the current tool are shared state: the sessions report the canvas, and tool changes
 * are written back through hooks. Order counts: families first, then the first document, then
 * actions, docks and status bar fields. On closing, the sessions are asked before the window's
 * state is stored.
 */
#include "ui/shell/color/color_picker_palettes.h"
#include "ui/main_window/main_window.h"

#include "filters/engine/builtin_filter.h"
#include "formats/export/ico_png_codec.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/frame/window_style_sheet.h"
#include "ui/shell/dialogs/dialog_screen_fit.h"
#include "ui/shell/dialogs/scrolled_page_wheel.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/helpers/numeric_field_typing.h"
#include "ui/shell/hotkeys/shortcut_gate.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_retranslation.h"
#include "ui/shell/status/zoom_status_bar.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <map>

namespace velmor::ui {
// The constructor calls this before sessions, files and docks exist, so at that point the hooks
// may only be stored; each finds what it needs through the window when it runs. window is a local
// reference, but capturing it by reference binds to the window object itself, so the closures
// outlast this method and hold for the life of the window.
LayerWindowHooks MainWindow::layer_window_hooks()
{
    MainWindow& window = *this;
    LayerWindowHooks hooks;
    hooks.dock_content_container = [&window](QString const& name) { return window.dock_content_container(name); };
    hooks.register_document_widget = [&window](QWidget* widget) { window.register_document_widget(widget); };
    hooks.refresh_convert_for_smart_filters_action_state
        = [&window] { window.refresh_convert_for_smart_filters_action_state(); };
    hooks.session_with_id = [&window](std::int64_t id) { return window.session_with_id(id); };
    hooks.undo = [&window] { window.undo(); };
    hooks.add_document_session = [&window](Document&& document, QString const& title) {
        window.add_document_session(std::move(document), title, QString());
    };
    hooks.clear_history_list = [&window] {
        if (window.history_list() != nullptr) {
            window.history_list()->clear();
        }
    };
    hooks.update_history = [&window](QString const& label) { window.update_history(label); };
    hooks.open_document_paths = [&window](QList<QString> const& paths) { window.open_document_paths(paths); };
    hooks.commit_active_text_editor = [&window] { return window.commit_active_text_editor(); };
    hooks.request_warp_text_dialog = [&window] { window.request_warp_text_dialog(); };
    hooks.set_layer_edit_target_ui
        = [&window](LayerEditTarget target, bool show_status) { window.set_layer_edit_target_ui(target, show_status); };
    hooks.refresh_edit_target_chip = [&window] { window.refresh_edit_target_chip(); };
    hooks.edit_active_adjustment_layer = [&window] { window.edit_active_adjustment_layer(); };
    hooks.populate_new_adjustment_layer_menu
        = [&window](QMenu* menu, QString const& prefix) { window.populate_new_adjustment_layer_menu(menu, prefix); };
    hooks.convert_to_smart_object = [&window] { window.convert_to_smart_object(); };
    hooks.open_smart_object_contents = [&window] { window.open_smart_object_contents(); };
    hooks.replace_smart_object_contents = [&window] { window.replace_smart_object_contents(); };
    hooks.update_smart_object_content = [&window] { window.update_smart_object_content(); };
    hooks.relink_smart_object_contents = [&window] { window.relink_smart_object_contents(); };
    hooks.embed_linked_smart_object = [&window] { window.embed_linked_smart_object(); };
    hooks.export_smart_object_contents = [&window] { window.export_smart_object_contents(); };
    hooks.new_smart_object_via_copy = [&window] { window.new_smart_object_via_copy(); };
    hooks.set_smart_filter_stack_enabled
        = [&window](std::uint64_t id, bool on) { window.set_smart_filter_stack_enabled(id, on); };
    hooks.set_smart_filter_enabled = [&window](std::uint64_t id, std::size_t index, bool on) {
        window.set_smart_filter_enabled(id, index, on);
    };
    hooks.set_smart_filter_mask_enabled
        = [&window](std::uint64_t id, bool on) { window.set_smart_filter_mask_enabled(id, on); };
    hooks.edit_smart_filter = [&window](std::uint64_t id, std::size_t index) { window.edit_smart_filter(id, index); };
    hooks.edit_smart_filter_blending
        = [&window](std::uint64_t id, std::size_t index) { window.edit_smart_filter_blending(id, index); };
    hooks.duplicate_smart_filter
        = [&window](std::uint64_t id, std::size_t index) { window.duplicate_smart_filter(id, index); };
    hooks.move_smart_filter = [&window](std::uint64_t id, std::size_t index, int delta) {
        window.move_smart_filter(id, index, delta);
    };
    hooks.delete_smart_filter
        = [&window](std::uint64_t id, std::size_t index) { window.delete_smart_filter(id, index); };
    return hooks;
}

ChannelWindowHooks MainWindow::channel_window_hooks()
{
    ChannelWindowHooks hooks;
    hooks.dock_content_container = [this](QString const& name) { return dock_content_container(name); };
    hooks.register_hotkey = [this](QAction* action, QString const& id, QKeySequence const& key,
                                QString const& category) { register_hotkey(action, id, key, category); };
    hooks.on_retranslate = [this](std::function<void()> apply) { retranslators_.push_back(std::move(apply)); };
    hooks.action_for_command = [this](QString const& id) { return action_for_command(id); };
    // The chip is created near the end of the constructor, long after these hooks are handed over,
    // so it is read at call time instead of being passed as a pointer.
    hooks.edit_target_chip = [this] { return status_bar_.mask_edit_chip; };
    hooks.commit_active_text_editor = [this] { return commit_active_text_editor(); };
    hooks.refresh_options_bar = [this] { refresh_options_bar(); };
    hooks.refresh_color_buttons = [this] { refresh_color_buttons(); };
    hooks.refresh_zoom_field = [this] { refresh_zoom_field(); };
    hooks.refresh_palette_panel = [this] { refresh_palette_panel(); };
    hooks.schedule_palette_compliance_check = [this] { schedule_palette_compliance_check(); };
    hooks.session_is_modified = [this](DocumentSession const& session) { return session_is_modified(session); };
    hooks.current_tool = [this] { return current_tool_; };
    return hooks;
}

DocumentCommandHooks MainWindow::document_command_hooks()
{
    DocumentCommandHooks hooks;
    hooks.palette_panel = [this] { return palette_panel(); };
    hooks.copy_selected_palette_color = [this] { copy_selected_palette_color(); };
    hooks.paste_clipboard_color_to_palette = [this] { paste_clipboard_color_to_palette(); };
    hooks.update_history = [this](QString const& label) { update_history(label); };
    hooks.action_for_command = [this](QString const& id) { return action_for_command(id); };
    hooks.set_current_tool = [this](CanvasTool tool) { current_tool_ = tool; };
    hooks.delete_layers = [this](std::vector<std::uint64_t> ids) { delete_layers(std::move(ids)); };
    hooks.commit_active_text_editor = [this] { return commit_active_text_editor(); };
    hooks.refresh_options_bar = [this] { refresh_options_bar(); };
    hooks.restore_channel_target = [this](LayerEditTarget target, std::optional<std::uint64_t> channel,
                                       MaskDisplayMode mode) {
        restore_channel_target_after_document_reset(target, channel, mode);
    };
    return hooks;
}

// Later steps depend on the order here. The families come before the first document, because
// making one calls back through their hooks; the actions and docks come after it. The status chips
// and the zoom field come last, so code that reaches for them earlier has to cope with their
// absence, as refresh_zoom_field() does.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("velmorMainWindow"));
    setWindowTitle(QStringLiteral("Velmor"));
    // The manager notes where each looked-up text came from from its first
    // use on; the first History row is made below.
    (void)LocalizationManager::instance();
    keep_every_dialog_title_in_view();
    keep_every_dialog_on_screen(*this);
    let_scrolled_dialog_pages_take_the_wheel(*this);
    layers_ = std::make_unique<LayerCommands>(*this, *this, layer_window_hooks());

    // Before the first document: every refresh of the panels goes through it.
    channels_ = new ChannelCommands(*this, *this, channel_window_hooks());
    documents_ = new DocumentCommands(*this, *this, document_command_hooks());
    SetupSessionHooks setup_hooks;
    setup_hooks.reset_document = [this](int width, int height, QColor const& background, QString const& label,
                                     double resolution) { reset_document(width, height, background, label, resolution); };
    setup_hooks.add_document_session = [this](Document document, QString const& title) {
        add_document_session(std::move(document), title, QString());
    };
    setup_hooks.start_session_history = [this](QString const& label) { start_session_history(label); };
    setup_hooks.session_titles = [this] {
        QStringList titles;
        for (auto const& session : sessions()) {
            titles << session->title;
        }
        return titles;
    };
    setup_ = std::make_unique<SetupCommands>(*this, std::move(setup_hooks));

    status_bar_.bar = new ZoomStatusBar(this);
    setStatusBar(status_bar_.bar);
    status_bar_.bar->setObjectName(QStringLiteral("mainStatusBar"));

    // The adjustment workbench and the stress test services are given the address of this same
    // registry, so it is filled once, here, before they can use it.
    register_builtin_filters(filters_);
    install_ico_png_codec();
    install_numeric_field_typing();

    // Set while the window is still hidden. Qt hides a visible widget when its window flags
    // change, so doing this later would need another show().
    if (use_custom_window_chrome()) {
        setWindowFlag(Qt::FramelessWindowHint, true);
    }

    build_sessions_and_floating_windows();
    setAcceptDrops(true);
    FileWindowHooks file_hooks;
    file_hooks.add_session = [this](Document document, QString const& title, QString const& path,
                                 std::shared_ptr<psd::MergedComposite const> picture) {
        add_document_session(std::move(document), title, path, std::move(picture));
    };
    file_hooks.session_for_file = [this](QString const& path, std::int64_t other_than) {
        return document_sessions_->session_for_file(path, other_than);
    };
    file_hooks.activate_session = [this](DocumentSession& open) { activate_document_session(open); };
    file_hooks.session_is_modified = [this](DocumentSession const& open) { return session_is_modified(open); };
    file_hooks.read_session_again = [this](DocumentSession& open, Document document,
                                        std::shared_ptr<psd::MergedComposite const> picture) {
        document_sessions_->read_session_again(open, std::move(document), std::move(picture));
    };
    file_hooks.close_session = [this](DocumentSession& open) { return document_sessions_->close_document_session(open); };
    file_hooks.refresh_tab_titles = [this] { document_sessions_->refresh_document_tab_titles(); };
    file_hooks.begin_history_of_new_session = [this](QString const& label) { begin_history_of_new_session(label); };
    file_hooks.update_history = [this](QString const& label) { update_history(label); };
    file_hooks.session_with_id = [this](std::int64_t id) { return session_with_id(id); };
    file_hooks.set_session_saved = [this](DocumentSession& saved) { set_session_saved(saved); };
    file_hooks.session_renamed = [this](DocumentSession const& renamed) {
        smart_object_content_tabs().follow_parent_name(renamed);
    };
    file_hooks.opened_picture_while_unchanged = [this](DocumentSession const& opened) {
        return opened_picture_while_unchanged(opened);
    };
    file_hooks.commit_smart_object_child_session = [this](DocumentSession& child) {
        return commit_smart_object_child_session(child);
    };
    file_hooks.refresh_external_smart_object_after_save = [this](DocumentSession& saved) {
        refresh_external_smart_object_after_save(saved);
    };
    file_hooks.show_compatibility_report_after_open = [this](QString const& path) {
        show_compatibility_report_after_open(path);
    };
    file_hooks.refresh_palette_after_open = [this] {
        refresh_palette_panel();
        maybe_offer_indexed_palette_adoption();
    };
    file_hooks.finish_pending_layer_edits = [this] {
        finish_pending_layer_opacity_edit();
        finish_pending_layer_fill_opacity_edit();
    };
    files_ = new FileCommands(*this, *this, std::move(file_hooks));
    set_up_file_commands();
    suppress_native_tab_bar_base(*document_tabs());
    if (QTabBar* bar = document_tabs()->tabBar()) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QTabBar::customContextMenuRequested, this,
            [this](QPoint const& pos) { show_document_tab_context_menu(pos); });
        // A click on the tab already current brings its canvas back after a
        // floating window had the focus.
        connect(bar, &QTabBar::tabBarClicked, this, [this](int index) {
            // A click on another tab is left to currentChanged, which activates that page, so
            // nothing is done twice. Qt reports -1 for a click beside the tabs, and that differs
            // from the current index as long as a tab exists. With no tabs both are -1, and the
            // null page then stops the step.
            if (index != document_tabs()->currentIndex()) {
                return;
            }
            auto* page = qobject_cast<CanvasWidget*>(document_tabs()->widget(index));
            if (page != nullptr && page != canvas_) {
                activate_document_canvas(page);
            }
        });
    }
    setCentralWidget(document_tabs());
    connect(document_tabs(), &QTabWidget::currentChanged, this, [this](int index) { activate_document_tab(index); });
    connect(document_tabs(), &QTabWidget::tabCloseRequested, this, [this](int index) { close_document_tab(index); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        &MainWindow::clear_internal_clipboard_on_external_change);

    load_pen_input_settings();
    reset_document(1024, 768, QColor(Qt::white), tr("New document"), 300.0);
    load_tool_settings();
    create_actions();
    load_view_settings();
    if (canvas_ != nullptr) {
        Document& first = document();
        // The first document was made before the view settings were read, so the stored grid
        // spacing is given to it now. That happens only while it has no guides and both cycles are
        // still the defaults of GridSettings; a document that already carries its own grid keeps
        // it. Both directions take the same value.
        if (first.guides().empty() && first.grid_settings().horizontal_cycle == GridSettings{}.horizontal_cycle
            && first.grid_settings().vertical_cycle == GridSettings{}.vertical_cycle) {
            first.grid_settings().horizontal_cycle = grid_spacing_preference();
            first.grid_settings().vertical_cycle = grid_spacing_preference();
        }
        apply_canvas_aid_settings(canvas_);
    }
    configure_window_chrome();
    load_recent_files();
    rebuild_recent_files_menu();
    load_recent_folders();
    rebuild_recent_folders_menu();
    load_bundled_legacy_plugins();
    create_docks();
    create_palette_dock();
    create_layers_panel_controls();
    create_channel_and_info_panels();
    // Comes after the actions, docks and panels have been made, so that commands registered along
    // the way are included. A command registered later is not reached by this call.
    hotkeys_.apply_to_actions();
    refresh_layer_list();
    refresh_layer_controls();
    update_document_action_state();
    update_undo_redo_actions();
    // One application-wide filter sees every widget's events, the tab
    // widget's, its bar's and the canvases' among them; a second filter on
    // those would route their events twice.
    qApp->installEventFilter(this);
    // An open menu or list, or a dialog in front, keeps the keys the
    // window's shortcuts would take.
    new ShortcutGate(this);

    refresh_document_window_title();
    setWindowIcon(velmor_app_icon());
    if (!restore_window_geometry()) {
        resize(1280, 860);
        clamp_window_to_available_screen();
    }
    build_window_style_sheet();
    ensure_native_resizable_frame();

    status_bar_.mask_edit_chip = new QToolButton(status_bar_.bar);
    status_bar_.mask_edit_chip->setObjectName(QStringLiteral("maskEditModeChip"));
    status_bar_.mask_edit_chip->setCursor(Qt::PointingHandCursor);
    status_bar_.mask_edit_chip->setFocusPolicy(Qt::NoFocus);
    // QT_TR_NOOP marks the text for the translation tools and leaves it in the source language.
    // The binding needs that source text so that a language change can look it up again; tr()
    // would hand it a text already translated.
    bind_widget_text(status_bar_.mask_edit_chip, QT_TR_NOOP("Editing layer mask (click to exit)"));
    bind_tooltip(
        status_bar_.mask_edit_chip, QT_TR_NOOP("Paint tools are editing the layer mask. Click to edit the layer pixels again."));
    connect(status_bar_.mask_edit_chip, &QToolButton::clicked, this, [this] {
        // One chip serves both modes. The quick mask is tested first, and as it is active the
        // toggle can only turn it off. Otherwise the edit target goes back to the layer's pixels.
        if (canvas_ != nullptr && canvas_->quick_mask_active()) {
            toggle_quick_mask_mode();
        } else {
            set_layer_edit_target_ui(LayerEditTarget::LayerPixels, true);
        }
    });
    status_bar_.bar->addPermanentWidget(status_bar_.mask_edit_chip, 0);
    status_bar_.mask_edit_chip->hide();

    status_bar_.palette_mode_chip = new QToolButton(status_bar_.bar);
    status_bar_.palette_mode_chip->setObjectName(QStringLiteral("paletteModeChip"));
    status_bar_.palette_mode_chip->setCursor(Qt::PointingHandCursor);
    status_bar_.palette_mode_chip->setFocusPolicy(Qt::NoFocus);
    connect(status_bar_.palette_mode_chip, &QToolButton::clicked, this, [this] {
        // The dock is looked up by name at each click, and nothing happens if there is none.
        // show() brings back a closed dock and raise() puts it in front of docks tabbed with it;
        // either alone would leave one of the two cases uncovered.
        if (auto* palette = findChild<QDockWidget*>(QStringLiteral("paletteDock"))) {
            palette->show();
            palette->raise();
        }
    });
    status_bar_.bar->addPermanentWidget(status_bar_.palette_mode_chip, 0);
    status_bar_.palette_mode_chip->hide();

    status_bar_.zoom_edit = new ZoomPercentEdit(status_bar_.bar);
    bind_tooltip(status_bar_.zoom_edit, QT_TR_NOOP("Zoom percentage. Type a new value and press Enter."));
    status_bar_.bar->set_left_widget(status_bar_.zoom_edit);
    connect(status_bar_.zoom_edit, &ZoomPercentEdit::zoom_percent_committed, this, [this](double percent) {
        // The field speaks in percent and the canvas in factors: 250 typed becomes 2.5. The field
        // is refreshed even when no canvas took the value, so it shows the zoom in force and not
        // merely what was typed.
        if (canvas_ != nullptr && has_active_document()) {
            canvas_->set_zoom_centered(percent / 100.0);
        }
        refresh_zoom_field();
    });
    connect(status_bar_.zoom_edit, &ZoomPercentEdit::typing_ended, this, [this] {
        if (canvas_ != nullptr) {
            canvas_->setFocus(Qt::OtherFocusReason);
        }
    });
    // Qt runs directly connected slots in the order of connection. activate_document_tab() was
    // connected to this signal earlier in the constructor, so it has already run for the new tab
    // when the zoom is read.
    connect(document_tabs(), &QTabWidget::currentChanged, this, [this] { refresh_zoom_field(); });
    refresh_zoom_field();

    refresh_document_info();
    refresh_palette_panel();
    statusBar()->showMessage(tr("Ready"));
    // Everything above was built in the current language. A translator
    // installed meanwhile (the localization manager's first use installs its
    // source recorder) posted a language change that would otherwise arrive
    // with the first events and redo every text, panel and the status line.
    QCoreApplication::removePostedEvents(this, QEvent::LanguageChange);
}

// Makes the sessions first and the floating windows second, since the latter are given a reference
// to the former. The sessions report the active canvas through set_active_canvas, and that is how
// canvas_ moves from one document to the next.
void MainWindow::build_sessions_and_floating_windows()
{
    SessionWindowHooks hooks;
    hooks.set_active_canvas = [this](CanvasWidget* canvas) { canvas_ = canvas; };
    hooks.configure_canvas = [this](CanvasWidget* canvas) { configure_canvas(canvas); };
    hooks.grid_spacing_preference = [this] { return grid_spacing_preference(); };
    hooks.apply_tool_state = [this](CanvasWidget* canvas) {
        apply_selection_modes_to_canvas(canvas);
        canvas->set_tool(current_tool_);
        apply_remembered_tool_options(canvas);
    };
    hooks.apply_canvas_aid_settings = [this](CanvasWidget* canvas) { apply_canvas_aid_settings(canvas); };
    hooks.stash_brush_settings = [this](CanvasWidget* canvas) { stash_active_brush_settings(canvas); };
    hooks.apply_brush_settings = [this](CanvasWidget* canvas) { apply_active_brush_settings_to_canvas(canvas); };
    hooks.sync_brush_controls = [this] { sync_brush_controls_from_canvas(); };
    hooks.commit_active_text_editor = [this] { return commit_active_text_editor(); };
    // Asked only while an edit is open: the Type tool's family starts on first use.
    hooks.step_text_edit_history = [this](bool back) {
        return !closing_ && unfinished_text_editor() != nullptr && type_tool_editor().step_text_edit_history(back);
    };
    hooks.text_edit_history_state = [this]() -> std::optional<std::pair<bool, bool>> {
        // An empty result says that no text edit is open or that the window is closing. A pair of
        // two false values could not say that, as it would look like the state of an open edit.
        if (closing_ || unfinished_text_editor() == nullptr) {
            return std::nullopt;
        }
        return type_tool_editor().text_edit_history_state();
    };
    hooks.finish_pending_opacity_edits = [this] {
        finish_pending_layer_opacity_edit();
        finish_pending_layer_fill_opacity_edit();
    };
    hooks.refresh_options_bar = [this] { refresh_options_bar(); };
    hooks.refresh_color_buttons = [this] { refresh_color_buttons(); };
    hooks.refresh_palette_panel = [this] { refresh_palette_panel(); };
    hooks.schedule_palette_compliance_check = [this] { schedule_palette_compliance_check(); };
    hooks.refresh_zoom_field = [this] { refresh_zoom_field(); };
    hooks.quick_mask_action = [this] { return action_for_command(QStringLiteral("select.quick_mask")); };
    hooks.preview_lock_canvas = [this] { return preview_edit_lock_.canvas.data(); };
    hooks.save_active_document = [this] { return save_document(); };
    hooks.float_session = [this](DocumentSession& session) { float_document_session(session); };
    hooks.open_new_document_session
        = [this](Document document, QString const& label) { open_new_document_session(std::move(document), label); };
    document_sessions_ = new DocumentSessions(*this, *this, std::move(hooks));

    FloatingWindowHooks floating;
    floating.commit_active_text_editor = [this] { return commit_active_text_editor(); };
    floating.window_actions = [this] {
        std::vector<QAction*> actions;
        for (HotkeyCommand const& command : hotkey_registry().commands()) {
            if (command.action) {
                actions.push_back(command.action);
            }
        }
        return actions;
    };
    floating.window_closing = [this] { return closing_; };
    floating.accept_open_file_drag = [this](QDropEvent* event) { return accept_open_file_drag(event); };
    floating.open_dropped_files = [this](QDropEvent* event) { return open_dropped_files(event); };
    floating_windows_ = new FloatingWindows(*this, *this, *document_sessions_, std::move(floating));
}

// closing_ is set first because hooks given to the families read it, and taking the sessions down
// can still call them. The event filter goes next, so that events sent during the teardown no
// longer enter a window that is half gone. canvas_ is cleared before the sessions are discarded,
// since it would otherwise be left pointing at a canvas that goes with them; code that runs
// meanwhile finds null.
MainWindow::~MainWindow()
{
    closing_ = true;
    qApp->removeEventFilter(this);
    // The colour pickers' palette hook refers to this window.
    set_color_picker_document_palette_editor({});
    set_color_picker_document_palette({}, false);
    // Cursor overrides belong to the application and would outlive the window.
    clear_spacebar_canvas_pan_cursor();
    // An override cursor is one entry on the application's stack. The flag sees to it that the
    // pen's entry is taken off once; restoring without it could remove a cursor that someone else
    // had set.
    if (canvas_events_.pen_cursor_active) {
        QApplication::restoreOverrideCursor();
        canvas_events_.pen_cursor_active = false;
    }
    clear_window_resize_cursor();
    canvas_ = nullptr;
    document_sessions_->discard_every_session();
}

void MainWindow::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LanguageChange:
        retranslate_ui();
        break;
    case QEvent::ActivationChange:
        // Qt sends this event both when the window gains and when it loses activation. Only the
        // gain calls for the tool cursor to be set again, hence the test.
        if (isActiveWindow() && canvas_ != nullptr) {
            canvas_->refresh_tool_cursor();
        }
        break;
    case QEvent::WindowStateChange:
        clear_window_resize_cursor();
        resync_native_frame_geometry();
        break;
    default:
        break;
    }
    QMainWindow::changeEvent(event);
}

// Runs on a language change. Bound texts are redone first, then those set by registered callbacks,
// then the contents that code puts together, such as the recent menus, the history and the panels.
// Rebuilding these is needed because their texts were composed in the old language and do not
// change by themselves.
void MainWindow::retranslate_ui()
{
    retranslate_bound_children();
    for (QAction* action : menuBar()->actions()) {
        apply_bound_translation(action);
    }
    for (std::function<void()> const& retranslate : retranslators_) {
        retranslate();
    }
    refresh_language_actions();
    retranslate_blend_combo();
    retranslate_brush_preset_combo();
    if (auto* text_size = findChild<QDoubleSpinBox*>(QStringLiteral("textSizeSpin"))) {
        text_size->setSuffix(tr(" pt"));
    }
    for (QAction* action : findChildren<QAction*>()) {
        refresh_action_tooltip(action);
    }
    rebuild_recent_files_menu();
    rebuild_recent_folders_menu();
    document_sessions_->retranslate_history();
    refresh_layer_list();
    refresh_layer_controls();
    refresh_channel_panel();
    refresh_document_info();
    // The Info read-out is written as the pointer moves; it is written again
    // for where the pointer is now.
    if (canvas_ != nullptr) {
        canvas_->refresh_info_display();
    }
    refresh_color_buttons();
    refresh_text_color_button();
    update_undo_redo_actions();
    update_document_action_state();
    refresh_document_tab_titles();
    if (statusBar() != nullptr) {
        // The last message was written in the old language and its source text is not at hand
        // here, so it is replaced instead of translated.
        statusBar()->showMessage(tr("Ready"));
    }
}

// Refuses, postpones or carries out the close. The steps that can stop it come first; the window's
// geometry and tool settings are stored, and the floating windows hidden, only after the last
// prompt, so a cancelled close touches none of them.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // Called where the close is refused, by the edit lock or by a prompt. The application then
    // goes on running, and a document whose floating window stayed hidden would have no place on
    // screen.
    auto show_hidden_float_windows = [this] {
        for (std::unique_ptr<DocumentSession> const& session : sessions()) {
            if (session->float_window != nullptr && session->float_window->isHidden()) {
                session->float_window->show();
            }
        }
    };
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        show_hidden_float_windows();
        event->ignore();
        return;
    }
    // A running operation on any canvas puts the close off: the event is ignored and a new close()
    // starts after 50 milliseconds, from the top, until no canvas is busy. The timer is bound to
    // the window, so it does nothing if the window has been destroyed by then. No session has been
    // asked yet, so no prompt is repeated.
    for (std::unique_ptr<DocumentSession> const& session : sessions()) {
        if (session->canvas != nullptr && session->canvas->processing_operation_active()) {
            event->ignore();
            QTimer::singleShot(50, this, [this] { close(); });
            return;
        }
    }
    // Committing the edit may leave events in the queue. They are handled before the sessions are
    // asked, with user input held back so that a click or key cannot start something new in
    // between. Held input is not lost; Qt delivers it later.
    if (commit_active_text_editor()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Children are asked before their parents: saving a child commits into
    // its parent, which must not have been passed already. A session changed
    // while the prompts ran (such a commit) is asked again. Sessions are
    // re-found by id, since a prompt runs an event loop.
    std::map<std::int64_t, std::uint64_t> answered_revisions;
    // A round asks each session whose revision is not the one last answered for, and a round with
    // nothing to ask ends the loop. Say sessions 5 and 3 are asked, and answering for 3 moves
    // session 5 from revision 8 to 9: the second round asks 5 alone, the third nobody. With two
    // sessions open throughout, three rounds are the limit, so a document that changes at each
    // prompt cannot keep the loop going forever.
    for (int round = 0; round <= static_cast<int>(sessions().size()); ++round) {
        bool asked = false;
        for (std::int64_t const id : document_sessions_->close_confirmation_order()) {
            DocumentSession* session = session_with_id(id);
            if (session == nullptr) {
                continue;
            }
            auto const answered = answered_revisions.find(id);
            if (answered != answered_revisions.end() && answered->second == session->revision) {
                continue;
            }
            asked = true;
            if (!confirm_close_session(*session)) {
                show_hidden_float_windows();
                event->ignore();
                return;
            }
            // The revision is noted after the prompt, not before, because saving or committing
            // during it can change the number. The session is looked up again, as it may be gone
            // by now; then nothing is noted.
            if (DocumentSession const* after = session_with_id(id)) {
                answered_revisions[id] = after->revision;
            }
        }
        if (!asked) {
            break;
        }
    }
    // Closed before the window goes, the preview stores its size as its own
    // close does.
    if (QWidget* tile_preview = files_->tile_preview_window()) {
        tile_preview->close();
    }
    save_window_geometry();
    save_tool_settings();
    for (std::unique_ptr<DocumentSession> const& session : sessions()) {
        if (session->float_window != nullptr) {
            session->float_window->hide();
        }
    }
    event->accept();
}

void MainWindow::build_window_style_sheet()
{
    setStyleSheet(main_window_style_sheet());
    // The sheet changes the title bars' heights: collapsed docks take the
    // new height.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        // Emitting toggled with the button's present state runs the handlers connected to it
        // without changing that state; setChecked() with the same value would emit nothing. A
        // button without the property reads as false and is left alone.
        if (button->property("dockCollapseButton").toBool()) {
            Q_EMIT button->toggled(button->isChecked());
        }
    }
}

// Can be called before the field exists, since hooks handed out early in the constructor lead
// here; it then does nothing. Without a canvas the field is emptied and disabled, so no number can
// be typed for a zoom that nothing would take.
void MainWindow::refresh_zoom_field()
{
    if (status_bar_.zoom_edit == nullptr) {
        return;
    }
    if (canvas_ != nullptr) {
        status_bar_.zoom_edit->setEnabled(true);
        status_bar_.zoom_edit->set_display_zoom(canvas_->zoom());
    } else {
        status_bar_.zoom_edit->clear_display();
        status_bar_.zoom_edit->setEnabled(false);
    }
}

} // namespace velmor::ui

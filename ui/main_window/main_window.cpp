#include "ui/shell/color/color_picker_palettes.h"
#include "ui/main_window/main_window.h"

#include "filters/engine/builtin_filter.h"
#include "formats/export/ico_png_codec.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_panel_state.h"
#include "ui/main_window/frame/window_style_sheet.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_retranslation.h"
#include "ui/shell/status/zoom_status_bar.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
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

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("velmorMainWindow"));
    setWindowTitle(QStringLiteral("Velmor"));

    // Before the first document: every refresh of the panels goes through it.
    ChannelWindowHooks channel_hooks;
    channel_hooks.dock_content_container = [this](QString const& name) { return dock_content_container(name); };
    channel_hooks.register_hotkey = [this](QAction* action, QString const& id, QKeySequence const& key,
                                        QString const& category) { register_hotkey(action, id, key, category); };
    channel_hooks.on_retranslate = [this](std::function<void()> apply) { retranslators_.push_back(std::move(apply)); };
    channel_hooks.action_for_command = [this](QString const& id) { return action_for_command(id); };
    channel_hooks.edit_target_chip = [this] { return mask_edit_chip_; };
    channel_hooks.commit_active_text_editor = [this] { return commit_active_text_editor(); };
    channel_hooks.refresh_options_bar = [this] { refresh_options_bar(); };
    channel_hooks.refresh_color_buttons = [this] { refresh_color_buttons(); };
    channel_hooks.refresh_zoom_field = [this] { refresh_zoom_field(); };
    channel_hooks.schedule_palette_compliance_check = [this] { schedule_palette_compliance_check(); };
    channel_hooks.session_is_modified = [this](DocumentSession const& session) { return session_is_modified(session); };
    channel_hooks.current_tool = [this] { return current_tool_; };
    channels_ = new ChannelCommands(*this, *this, std::move(channel_hooks));
    DocumentCommandHooks document_hooks;
    document_hooks.palette_panel = [this] { return palette_panel(); };
    document_hooks.copy_selected_palette_color = [this] { copy_selected_palette_color(); };
    document_hooks.paste_clipboard_color_to_palette = [this] { paste_clipboard_color_to_palette(); };
    document_hooks.update_history = [this](QString const& label) { update_history(label); };
    document_hooks.action_for_command = [this](QString const& id) { return action_for_command(id); };
    document_hooks.set_current_tool = [this](CanvasTool tool) { current_tool_ = tool; };
    document_hooks.delete_layers = [this](std::vector<std::uint64_t> ids) { delete_layers(std::move(ids)); };
    document_hooks.commit_active_text_editor = [this] { return commit_active_text_editor(); };
    document_hooks.refresh_options_bar = [this] { refresh_options_bar(); };
    document_hooks.restore_channel_target = [this](LayerEditTarget target, std::optional<std::uint64_t> channel,
                                                MaskDisplayMode mode) {
        restore_channel_target_after_document_reset(target, channel, mode);
    };
    documents_ = new DocumentCommands(*this, *this, std::move(document_hooks));
    SetupSessionHooks setup_hooks;
    setup_hooks.reset_document = [this](int width, int height, QColor const& background, QString const& label,
                                     double resolution) { reset_document(width, height, background, label, resolution); };
    setup_hooks.add_document_session = [this](Document document, QString const& title) {
        add_document_session(std::move(document), title, QString());
    };
    setup_hooks.start_session_history = [this](QString const& label) { start_session_history(label); };
    setup_hooks.session_count = [this] { return sessions_.size(); };
    setup_ = std::make_unique<SetupCommands>(*this, std::move(setup_hooks));

    zoom_status_bar_ = new ZoomStatusBar(this);
    setStatusBar(zoom_status_bar_);
    zoom_status_bar_->setObjectName(QStringLiteral("mainStatusBar"));
    // Each document keeps its own last message, so switching tabs never
    // shows what another document reported.
    connect(zoom_status_bar_, &QStatusBar::messageChanged, this, [this](QString const& text) {
        if (DocumentSession* active = closing_ ? nullptr : session_for_canvas(canvas_)) {
            active->status_message = text;
        }
    });

    register_builtin_filters(filters_);
    install_ico_png_codec();

    if (use_custom_window_chrome()) {
        setWindowFlag(Qt::FramelessWindowHint, true);
    }

    document_tabs_ = new QTabWidget(this);
    document_tabs_->setObjectName(QStringLiteral("documentTabs"));
    document_tabs_->setDocumentMode(true);
    document_tabs_->setTabsClosable(true);
    document_tabs_->setMovable(true);
    document_tabs_->setAcceptDrops(true);
    setAcceptDrops(true);
    set_up_file_commands();
    suppress_native_tab_bar_base(*document_tabs_);
    if (QTabBar* bar = document_tabs_->tabBar()) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QTabBar::customContextMenuRequested, this,
            [this](QPoint const& pos) { show_document_tab_context_menu(pos); });
        // A click on the tab already current brings its canvas back after a
        // floating window had the focus.
        connect(bar, &QTabBar::tabBarClicked, this, [this](int index) {
            if (index != document_tabs_->currentIndex()) {
                return;
            }
            auto* page = qobject_cast<CanvasWidget*>(document_tabs_->widget(index));
            if (page != nullptr && page != canvas_) {
                activate_document_canvas(page);
            }
        });
    }
    setCentralWidget(document_tabs_);
    connect(document_tabs_, &QTabWidget::currentChanged, this, [this](int index) { activate_document_tab(index); });
    connect(document_tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) { close_document_tab(index); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        &MainWindow::clear_internal_clipboard_on_external_change);

    // The History list exists before the first document writes into it; the
    // History dock takes it in when the docks are built.
    history_list_ = new QListWidget(this);
    history_list_->setObjectName(QStringLiteral("historyList"));
    history_list_->hide();

    load_pen_input_settings();
    reset_document(1024, 768, QColor(Qt::white), tr("New document"), 300.0);
    load_tool_settings();
    create_actions();
    load_view_settings();
    if (canvas_ != nullptr) {
        Document& first = document();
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
    hotkeys_.apply_to_actions();
    refresh_layer_list();
    refresh_layer_controls();
    update_document_action_state();
    update_undo_redo_actions();
    // One application-wide filter sees every widget's events, the tab
    // widget's, its bar's and the canvases' among them; a second filter on
    // those would route their events twice.
    qApp->installEventFilter(this);

    refresh_document_window_title();
    setWindowIcon(velmor_app_icon());
    if (!restore_window_geometry()) {
        resize(1280, 860);
        clamp_window_to_available_screen();
    }
    build_window_style_sheet();
    ensure_native_resizable_frame();

    mask_edit_chip_ = new QToolButton(zoom_status_bar_);
    mask_edit_chip_->setObjectName(QStringLiteral("maskEditModeChip"));
    mask_edit_chip_->setCursor(Qt::PointingHandCursor);
    mask_edit_chip_->setFocusPolicy(Qt::NoFocus);
    bind_widget_text(mask_edit_chip_, QT_TR_NOOP("Editing layer mask (click to exit)"));
    bind_tooltip(
        mask_edit_chip_, QT_TR_NOOP("Paint tools are editing the layer mask. Click to edit the layer pixels again."));
    connect(mask_edit_chip_, &QToolButton::clicked, this, [this] {
        if (canvas_ != nullptr && canvas_->quick_mask_active()) {
            toggle_quick_mask_mode();
        } else {
            set_layer_edit_target_ui(LayerEditTarget::LayerPixels, true);
        }
    });
    zoom_status_bar_->addPermanentWidget(mask_edit_chip_, 0);
    mask_edit_chip_->hide();

    palette_mode_chip_ = new QToolButton(zoom_status_bar_);
    palette_mode_chip_->setObjectName(QStringLiteral("paletteModeChip"));
    palette_mode_chip_->setCursor(Qt::PointingHandCursor);
    palette_mode_chip_->setFocusPolicy(Qt::NoFocus);
    connect(palette_mode_chip_, &QToolButton::clicked, this, [this] {
        if (auto* palette = findChild<QDockWidget*>(QStringLiteral("paletteDock"))) {
            palette->show();
            palette->raise();
        }
    });
    zoom_status_bar_->addPermanentWidget(palette_mode_chip_, 0);
    palette_mode_chip_->hide();

    zoom_edit_ = new ZoomPercentEdit(zoom_status_bar_);
    bind_tooltip(zoom_edit_, QT_TR_NOOP("Zoom percentage. Type a new value and press Enter."));
    zoom_status_bar_->set_left_widget(zoom_edit_);
    connect(zoom_edit_, &ZoomPercentEdit::zoom_percent_committed, this, [this](double percent) {
        if (canvas_ != nullptr && has_active_document()) {
            canvas_->set_zoom_centered(percent / 100.0);
        }
        refresh_zoom_field();
    });
    connect(document_tabs_, &QTabWidget::currentChanged, this, [this] { refresh_zoom_field(); });
    refresh_zoom_field();

    refresh_document_info();
    refresh_palette_panel();
    statusBar()->showMessage(tr("Ready"));
}

MainWindow::~MainWindow()
{
    closing_ = true;
    qApp->removeEventFilter(this);
    // The colour pickers' palette hook refers to this window.
    set_color_picker_document_palette_editor({});
    set_color_picker_document_palette({}, false);
    // The drop buttons die with the base class and still send events on the
    // way; their filter calls back into this window, which by then is no
    // longer one.
    if (layer_panel_) {
        delete layer_panel_->drop_button_filter;
    }
    // Cursor overrides belong to the application and would outlive the window.
    clear_spacebar_canvas_pan_cursor();
    if (pen_cursor_active_) {
        QApplication::restoreOverrideCursor();
        pen_cursor_active_ = false;
    }
    clear_window_resize_cursor();
    // Each canvas points at its session's document and may still have render
    // work in flight: the canvas and its floating window go first (the canvas
    // stops its worker as it dies), then the document and its history.
    QSignalBlocker const block_tabs(document_tabs_);
    canvas_ = nullptr;
    while (!sessions_.empty()) {
        std::unique_ptr<DocumentSession>& session = sessions_.back();
        if (session->canvas != nullptr) {
            int const index = document_tabs_->indexOf(session->canvas);
            if (index >= 0) {
                document_tabs_->removeTab(index);
            }
            delete session->canvas;
            session->canvas = nullptr;
        }
        delete session->float_window;
        session->float_window = nullptr;
        sessions_.pop_back();
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LanguageChange:
        retranslate_ui();
        break;
    case QEvent::ActivationChange:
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
    refresh_layer_list();
    refresh_layer_controls();
    refresh_channel_panel();
    refresh_document_info();
    refresh_color_buttons();
    refresh_text_color_button();
    update_undo_redo_actions();
    update_document_action_state();
    refresh_document_tab_titles();
    if (statusBar() != nullptr) {
        statusBar()->showMessage(tr("Ready"));
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    auto show_hidden_float_windows = [this] {
        for (std::unique_ptr<DocumentSession> const& session : sessions_) {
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
    for (std::unique_ptr<DocumentSession> const& session : sessions_) {
        if (session->canvas != nullptr && session->canvas->processing_operation_active()) {
            event->ignore();
            QTimer::singleShot(50, this, [this] { close(); });
            return;
        }
    }
    if (commit_active_text_editor()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Children are asked before their parents: saving a child commits into
    // its parent, which must not have been passed already. A session changed
    // while the prompts ran (such a commit) is asked again. Sessions are
    // re-found by id, since a prompt runs an event loop.
    std::map<std::int64_t, std::uint64_t> answered_revisions;
    for (int round = 0; round <= static_cast<int>(sessions_.size()); ++round) {
        bool asked = false;
        for (std::int64_t const id : close_confirmation_order()) {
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
            if (DocumentSession const* after = session_with_id(id)) {
                answered_revisions[id] = after->revision;
            }
        }
        if (!asked) {
            break;
        }
    }
    save_window_geometry();
    save_tool_settings();
    for (std::unique_ptr<DocumentSession> const& session : sessions_) {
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
        if (button->property("dockCollapseButton").toBool()) {
            Q_EMIT button->toggled(button->isChecked());
        }
    }
}

void MainWindow::refresh_zoom_field()
{
    if (zoom_edit_ == nullptr) {
        return;
    }
    if (canvas_ != nullptr) {
        zoom_edit_->setEnabled(true);
        zoom_edit_->set_display_zoom(canvas_->zoom());
    } else {
        zoom_edit_->clear_display();
        zoom_edit_->setEnabled(false);
    }
}

} // namespace velmor::ui

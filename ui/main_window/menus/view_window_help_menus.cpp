// View (zoom, rulers, grid, guides, snapping), Window (document windows,
// screen sizes, refresh), Help, and the two language actions.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/menus/menu_rows.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace velmor::ui {

namespace {

using Icon = MenuIcon;

} // namespace

void MainWindow::set_view_aid(bool ViewAidSettings::*field, bool on)
{
    canvas_aids_.view.*field = on;
    apply_canvas_aids_to_every_canvas();
    save_view_settings();
}

void MainWindow::build_view_menu(QMenu* menu)
{
    auto on_canvas = [this](void (*command)(CanvasWidget&)) {
        return [this, command](bool) {
            if (canvas_ != nullptr) {
                command(*canvas_);
            }
        };
    };
    QAction* zoom_in = add_menu_row(*this, menu,
        {QT_TR_NOOP("Zoom &In"), "viewZoomInAction", "view.zoom_in", zoom_in_default_keys(), true, false, false, true,
            Icon::of_code("zoomIn")},
        on_canvas([](CanvasWidget& canvas) { canvas.set_zoom_centered(canvas.zoom() * 1.25); }));
    (void)zoom_in;
    add_menu_row(*this, menu,
        {QT_TR_NOOP("Zoom &Out"), "viewZoomOutAction", "view.zoom_out",
            QKeySequence::keyBindings(QKeySequence::ZoomOut), true, false, false, true, Icon::of_code("zoomOut")},
        on_canvas([](CanvasWidget& canvas) { canvas.set_zoom_centered(canvas.zoom() * 0.8); }));
    add_menu_row(*this, menu,
        {QT_TR_NOOP("&Fit on Screen"), "viewFitOnScreenAction", "view.fit_on_screen", portable_keys({"Ctrl+0"}), true,
            false, false, true, Icon::of_code("fit")},
        on_canvas([](CanvasWidget& canvas) { canvas.fit_to_view(); }));
    add_menu_row(*this, menu,
        {QT_TR_NOOP("&Actual Pixels"), "viewActualPixelsAction", "view.actual_pixels", portable_keys({"Ctrl+1"}), true,
            false, false, true, Icon::of_code("1x")},
        on_canvas([](CanvasWidget& canvas) { canvas.set_zoom_centered(1.0); }));
    add_menu_row(*this, menu,
        {QT_TR_NOOP("Show Selection &Edges"), "viewToggleSelectionEdgesAction", "view.selection_edges",
            portable_keys({"Ctrl+H"}), true, false, false, true, Icon::of_code("SE")},
        on_canvas([](CanvasWidget& canvas) { canvas.toggle_selection_edges_visible(); }));
    menu->addSeparator();

    // The ten toggles start from the window's canvas aids and move every
    // canvas and the settings together.
    ViewAidSettings const& aids = canvas_aids_.view;
    struct Toggle {
        MenuRow row;
        bool ViewAidSettings::*field;
        QAction** keep;
    };
    QMenu* snap_to = nullptr;
    QMenu* guide_operations = nullptr;
    Toggle const toggles[] = {
        {{QT_TR_NOOP("&Rulers"), "viewToggleRulersAction", "view.rulers", portable_keys({"Ctrl+R"}), true, false, true,
             true, Icon::of_code("RU")},
            &ViewAidSettings::rulers_visible, &view_actions_.rulers},
        {{QT_TR_NOOP("&Grid"), "viewToggleGridAction", "view.grid", portable_keys({"Ctrl+'"}), true, false, true, true,
             Icon::of_code("GRD")},
            &ViewAidSettings::grid_visible, &view_actions_.grid},
        {{QT_TR_NOOP("G&uides"), "viewToggleGuidesAction", "view.guides", portable_keys({"Ctrl+;"}), true, false, true,
             true, Icon::of_code("GDE")},
            &ViewAidSettings::guides_visible, &view_actions_.guides},
        {{QT_TR_NOOP("&Snap"), "viewToggleSnapAction", "view.snap", portable_keys({"Ctrl+Shift+;"}), true, false, true,
             true, Icon::of_code("SN")},
            &ViewAidSettings::snap_enabled, &view_actions_.snap},
        {{QT_TR_NOOP("Lock Guides"), "viewLockGuidesAction", "view.lock_guides", portable_keys({"Ctrl+Alt+;"}), true,
             false, true, true, Icon::of_code("LK")},
            &ViewAidSettings::guides_locked, &view_actions_.lock_guides},
    };
    Toggle const snap_targets[] = {
        {{QT_TR_NOOP("Guides"), "viewSnapToGuidesAction", nullptr, {}, true, false, true, true},
            &ViewAidSettings::snap_to_guides, &view_actions_.snap_to_guides},
        {{QT_TR_NOOP("Grid"), "viewSnapToGridAction", nullptr, {}, true, false, true, true},
            &ViewAidSettings::snap_to_grid, &view_actions_.snap_to_grid},
        {{QT_TR_NOOP("Document Bounds and Center"), "viewSnapToDocumentAction", nullptr, {}, true, false, true, true},
            &ViewAidSettings::snap_to_document, &view_actions_.snap_to_document},
        {{QT_TR_NOOP("Layer Bounds and Centers"), "viewSnapToLayersAction", nullptr, {}, true, false, true, true},
            &ViewAidSettings::snap_to_layers, &view_actions_.snap_to_layers},
        {{QT_TR_NOOP("Selection Bounds and Center"), "viewSnapToSelectionAction", nullptr, {}, true, false, true, true},
            &ViewAidSettings::snap_to_selection, &view_actions_.snap_to_selection},
    };
    auto add_toggle = [this, &aids](QMenu* target, Toggle const& toggle) {
        auto field = toggle.field;
        // Checked before the handler is connected, so building changes nothing.
        QAction* action = add_menu_row(*this, target, toggle.row, nullptr);
        action->setChecked(aids.*field);
        connect_guarded_toggle(action, this, [this, field](bool on) { set_view_aid(field, on); },
            status_report(*this));
        *toggle.keep = action;
    };
    for (Toggle const& toggle : toggles) {
        add_toggle(menu, toggle);
    }
    snap_to = add_submenu(*this, menu, QT_TR_NOOP("Snap &To"), "viewSnapToMenu", true, true);
    for (Toggle const& toggle : snap_targets) {
        add_toggle(snap_to, toggle);
    }
    guide_operations = add_submenu(*this, menu, QT_TR_NOOP("Guide Operations"), "viewGuideOperationsMenu", true, true);
    add_menu_row(*this, guide_operations,
        {QT_TR_NOOP("New Guide..."), "viewNewGuideAction", "view.new_guide", {}, true, false, false, true,
            Icon::of_code("NG")},
        [this](bool) { new_guide_dialog(); });
    add_menu_row(*this, guide_operations,
        {QT_TR_NOOP("New Guide Layout..."), "viewNewGuideLayoutAction", "view.new_guide_layout", {}, true, false, false,
            true, Icon::of_code("NGL")},
        [this](bool) { new_guide_layout_dialog(); });
    add_menu_row(*this, guide_operations,
        {QT_TR_NOOP("Clear Selected Guides"), "viewClearSelectedGuidesAction", "view.clear_selected_guides", {}, true,
            false, false, true, Icon::of_code("CSG")},
        [this](bool) { clear_selected_guides(); });
    add_menu_row(*this, guide_operations,
        {QT_TR_NOOP("Clear Guides"), "viewClearGuidesAction", "view.clear_guides", {}, true, false, false, true,
            Icon::of_code("CG")},
        [this](bool) { clear_guides(); });
    menu->addSeparator();
    tile_preview_action_ = add_menu_row(
        *this, menu,
        {QT_TR_NOOP("Seamless Tile &Preview"), "viewTilePreviewAction", "view.tile_preview", {}, false, false, true,
            true},
        [this](bool checked) { set_tile_preview_visible(checked, tile_preview_action_); }, true);
}

void MainWindow::build_window_menu(QMenu* menu)
{
    struct Entry {
        char const* text;
        char const* object_name;
        char const* hotkey_id;
        void (MainWindow::*command)();
        // A separator follows the entry that ends its group.
        bool ends_group = false;
    };
    Entry const arrangement[] = {
        {QT_TR_NOOP("Float in &Window"), "windowFloatDocumentAction", "window.float_document",
            &MainWindow::float_active_document},
        {QT_TR_NOOP("&Dock to Tabs"), "windowDockDocumentAction", "window.dock_document",
            &MainWindow::dock_active_document},
        {QT_TR_NOOP("Float A&ll in Windows"), "windowFloatAllAction", "window.float_all",
            &MainWindow::float_all_documents},
        {QT_TR_NOOP("&Consolidate All to Tabs"), "windowConsolidateTabsAction", "window.consolidate_all_to_tabs",
            &MainWindow::consolidate_all_to_tabs, true},
        {QT_TR_NOOP("&Tile"), "windowTileAction", "window.tile_windows", &MainWindow::tile_float_windows},
        {QT_TR_NOOP("Ca&scade"), "windowCascadeAction", "window.cascade_windows", &MainWindow::cascade_float_windows, true},
    };
    for (Entry const& entry : arrangement) {
        auto command = entry.command;
        add_menu_row(*this, menu, {entry.text, entry.object_name, entry.hotkey_id, {}, true, false, false, true},
            [this, command](bool) { (this->*command)(); });
        if (entry.ends_group) {
            menu->addSeparator();
        }
    }

    QMenu* sizes = add_submenu(*this, menu, QT_TR_NOOP("Set Screen Size"), "windowSetScreenSizeMenu", false, true);
    struct ScreenSize {
        int width;
        int height;
        char const* text;
    };
    static ScreenSize const screen_sizes[] = {{1280, 720, QT_TR_NOOP("1280 x 720 (HD)")},
        {1366, 768, QT_TR_NOOP("1366 x 768")}, {1600, 900, QT_TR_NOOP("1600 x 900")},
        {1920, 1080, QT_TR_NOOP("1920 x 1080 (Full HD)")}, {2560, 1440, QT_TR_NOOP("2560 x 1440 (QHD)")},
        {3840, 2160, QT_TR_NOOP("3840 x 2160 (4K UHD)")}};
    for (ScreenSize const& size : screen_sizes) {
        QAction* action = sizes->addAction(tr(size.text));
        action->setObjectName(QStringLiteral("windowSetScreenSize%1x%2Action").arg(size.width).arg(size.height));
        bind_action_text(action, size.text);
        QSize const wanted(size.width, size.height);
        connect_guarded_trigger(action, this, [this, wanted](bool) { set_window_screen_size(wanted); },
            status_report(*this));
    }
    add_menu_row(*this, menu,
        {QT_TR_NOOP("Force Refresh"), "windowForceRefreshAction", "window.force_refresh", portable_keys({"F5"}), true,
            false, false, true, Icon::of_code("RF")},
        [this](bool) {
            if (canvas_ != nullptr) {
                canvas_->force_refresh();
            }
        });
}

void MainWindow::build_help_menu_and_languages(QMenu* menu)
{
    QAction* about = add_menu_row(*this, menu,
        {QT_TR_NOOP("&About Velmor"), nullptr, nullptr, {}, false, false, false, true}, [this](bool) { show_about(); });
    about->setMenuRole(QAction::AboutRole);

    // The language actions sit in no menu: Preferences holds the language
    // choice; these carry it for shortcuts the user assigns.
    auto* const language_english_action = new QAction(tr("&English"), this);
    language_english_action->setObjectName(QStringLiteral("preferencesLanguageEnglishAction"));
    bind_action_text(language_english_action, QT_TR_NOOP("&English"));
    auto* const language_japanese_action = new QAction(QStringLiteral("日本語"), this);
    language_japanese_action->setObjectName(QStringLiteral("preferencesLanguageJapaneseAction"));
    auto* languages = new QActionGroup(this);
    languages->setExclusive(true);
    for (auto [action, code] : {std::pair{language_english_action, "en"}, std::pair{language_japanese_action, "ja"}}) {
        action->setCheckable(true);
        languages->addAction(action);
        QString const language = QString::fromLatin1(code);
        connect_guarded_trigger(action, this, [this, language](bool) {
            LocalizationManager::instance().set_language(language, true);
            refresh_language_actions();
        }, status_report(*this));
    }
    refresh_language_actions();
}

} // namespace velmor::ui

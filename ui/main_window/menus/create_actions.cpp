// The menu bar: its eleven menus in order, the closing steps that bind every
// text for live retranslation, and the language actions' check marks.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/input/pen_input.h"
#include "ui/main_window/menus/alt_modifier_menu_bar.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/hotkeys/hotkey_registry.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <optional>

namespace velmor::ui {

void MainWindow::create_actions()
{
    setMenuBar(new AltModifierMenuBar(this));
    struct Title {
        char const* source;
        QMenu** keep;
    };
    QMenu* file = nullptr;
    QMenu* edit = nullptr;
    QMenu* image = nullptr;
    QMenu* layer = nullptr;
    QMenu* select = nullptr;
    QMenu* filter = nullptr;
    QMenu* plugins = nullptr;
    QMenu* view = nullptr;
    QMenu* help = nullptr;
    Title const titles[] = {{QT_TR_NOOP("&File"), &file}, {QT_TR_NOOP("&Edit"), &edit}, {QT_TR_NOOP("&Image"), &image},
        {QT_TR_NOOP("&Layer"), &layer}, {QT_TR_NOOP("T&ype"), &type_menu_}, {QT_TR_NOOP("&Select"), &select},
        {QT_TR_NOOP("Fil&ter"), &filter}, {QT_TR_NOOP("&Plugins"), &plugins}, {QT_TR_NOOP("&View"), &view},
        {QT_TR_NOOP("&Window"), &window_menu_}, {QT_TR_NOOP("&Help"), &help}};
    for (Title const& title : titles) {
        *title.keep = menuBar()->addMenu(tr(title.source));
    }
    filter->setObjectName(QStringLiteral("filterMenu"));
    for (Title const& title : titles) {
        bind_action_text((*title.keep)->menuAction(), title.source);
    }

    build_file_menu(file);
    build_edit_and_select_menus(edit, select);
    build_layer_menu(layer);
    build_image_menu(image);
    build_filter_menu(filter);
    build_plugins_menu(plugins);
    build_view_menu(view);
    build_window_menu(window_menu_);
    build_help_menu_and_languages(help);

    // The tool palette (whose Type tool fills the Type menu) and the options
    // bar come before the closing steps, which bind their texts; their tool
    // bars' view toggles close the Window menu.
    create_tool_palette();
    create_options_bar();
    struct ToolBarToggle {
        char const* object_name;
        char const* title;
    };
    for (ToolBarToggle const& bar :
        {ToolBarToggle {"toolPalette", QT_TR_NOOP("Tool Palette")}, ToolBarToggle {"Options", QT_TR_NOOP("Options")}}) {
        if (auto* tool_bar = findChild<QToolBar*>(QString::fromLatin1(bar.object_name))) {
            QAction* toggle = tool_bar->toggleViewAction();
            toggle->setMenuRole(QAction::NoRole);
            window_menu_->addAction(toggle);
            bind_widget_text(tool_bar, bar.title);
        }
    }

    bind_menu_texts();
    retranslate_brush_preset_combo();
    for (QAction* action : menuBar()->actions()) {
        if (QMenu* menu = action->menu()) {
            hide_menu_action_icons(menu);
        }
    }
    refresh_options_bar();
    refresh_color_buttons();
    update_undo_redo_actions();
}

void MainWindow::bind_menu_texts()
{
    // The options bar's controls whose texts follow a language change; the
    // family that builds the options bar names them.
    struct WidgetText {
        char const* object_name;
        char const* text;
    };
    static WidgetText const widget_texts[] = {{"foregroundColorButton", QT_TR_NOOP("FG")},
        {"backgroundColorButton", QT_TR_NOOP("BG")}, {"moveAutoSelectCheck", QT_TR_NOOP("Auto-Select")},
        {"moveShowTransformControlsCheck", QT_TR_NOOP("Show Transform Controls")},
        {"cloneAlignedCheck", QT_TR_NOOP("Aligned")}, {"gradientReverseCheck", QT_TR_NOOP("Reverse")},
        {"gradientEditStopsButton", QT_TR_NOOP("Edit Stops...")}, {"wandContiguousCheck", QT_TR_NOOP("Contiguous")},
        {"wandSampleAllLayersCheck", QT_TR_NOOP("Sample All Layers")},
        {"quickSelectSampleAllLayersCheck", QT_TR_NOOP("Sample All Layers")},
        {"quickSelectEnhanceEdgeCheck", QT_TR_NOOP("Enhance Edge")}, {"shapeFillCheck", QT_TR_NOOP("Fill")},
        {"textBoldButton", QT_TR_NOOP("B")}, {"textItalicButton", QT_TR_NOOP("I")},
        {"textColorButton", QT_TR_NOOP("T")}, {"textAlignLeftButton", QT_TR_NOOP("L")},
        {"textAlignCenterButton", QT_TR_NOOP("C")}, {"textAlignRightButton", QT_TR_NOOP("R")}};
    for (WidgetText const& entry : widget_texts) {
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(entry.object_name))) {
            bind_widget_text(control, entry.text);
        }
    }
    // Bound actions got their source when they were built; their tool tips
    // now carry text and shortcut.
    for (QAction* action : findChildren<QAction*>()) {
        if (!action->property(translation_text_property).toString().isEmpty()) {
            refresh_action_tooltip(action);
        }
    }
}

} // namespace velmor::ui

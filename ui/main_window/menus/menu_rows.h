#pragma once

#include "ui/main_window/menus/menu_action_helpers.h"

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QStyle>

#include <functional>
#include <initializer_list>

class QAction;
class QMenu;

namespace velmor::ui {

class MainWindow;

// An entry's icon: a standard icon of the window's style, a drawn code, or
// none.
struct MenuIcon {
    enum class Kind { none, standard, code };
    Kind kind = Kind::none;
    QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
    char const* code = nullptr;
    QColor color = menu_icon_tint;

    static MenuIcon of_style(QStyle::StandardPixmap pixmap) { return {Kind::standard, pixmap, nullptr, {}}; }
    static MenuIcon of_code(char const* key, QColor tint = menu_icon_tint) { return {Kind::code, {}, key, tint}; }
};

// One menu entry as the menu tables give it.
struct MenuRow {
    char const* text;                  // untranslated, with its mnemonic
    char const* object_name = nullptr; // null: the entry has none
    char const* hotkey_id = nullptr;   // null: no hotkey command
    QList<QKeySequence> keys {};       // defaults, the first primary
    bool document = false;             // usable only with a document open
    bool quick_mask_blocked = false;
    bool checkable = false;
    bool bound = true;                 // follows a language change
    MenuIcon icon {};
};

// Builds the row's action in `menu` (or, with a null menu, as an action of
// the window placed later), names it, gives it its icon, registers its hotkey
// command and document state, and connects `handler` to triggered(bool) (or
// toggled(bool) when `on_toggle`) so that an escaping exception becomes a
// status-bar sentence. A bound row keeps its source text for retranslation.
QAction* add_menu_row(MainWindow& window, QMenu* menu, MenuRow const& row, std::function<void(bool)> handler,
    bool on_toggle = false);

// A submenu titled with the translated source; `document` registers its menu
// action, `bound` keeps the title's source for retranslation.
QMenu* add_submenu(MainWindow& window, QMenu* parent, char const* title, char const* object_name, bool document,
    bool bound);

// Default keys in the toolkit's portable text ("Ctrl+Shift+S"), the first
// primary.
QList<QKeySequence> portable_keys(std::initializer_list<char const*> texts);

// The window's status bar as the report of a failed handler.
std::function<void(QString const&)> status_report(MainWindow& window);

} // namespace velmor::ui

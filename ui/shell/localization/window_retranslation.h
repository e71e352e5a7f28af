#pragma once

class QMenu;
class QMenuBar;
class QWidget;

namespace velmor::ui {

// After a language change: re-applies the bound texts of the window, of every
// object below it and of every menu-bar action (menu titles live there), then
// rebuilds every action's tool tip from its new text and its shortcuts.
void retranslate_window(QWidget* window);

// The Language menu: "English" and "Japanese", checked after the language in
// force. Choosing one switches at once and remembers the choice; when the
// Japanese files are missing English stays, and the check marks say so.
QMenu* add_language_menu(QMenuBar* menu_bar);
// Sets the check marks of a menu made by add_language_menu.
void update_language_menu_checks(QMenu* menu);

} // namespace velmor::ui

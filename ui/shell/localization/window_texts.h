#pragma once

#include <QCoreApplication>

namespace velmor::ui {

// The window's own texts (menus, commands, options bars, panels, status
// messages) share the main window's translation context, also where they are
// made outside the window's class: in free functions, tables and helpers of
// other classes. WindowTexts::tr gives them that context in a form lupdate
// reads, so the catalogue holds them under the context the program asks for.
struct WindowTexts {
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::MainWindow)
};

} // namespace velmor::ui

#pragma once

class QObject;

namespace velmor::ui {

// Over a dialog's page that scrolls, the wheel scrolls the page: a slider, a
// value field or a drop-down list under the pointer takes the wheel only once
// the user has clicked into it (it has the keyboard focus), and the wheel no
// longer gives a field the focus. Elsewhere the controls keep the wheel. For
// every dialog the application shows while `owner` (the main window) lives.
void let_scrolled_dialog_pages_take_the_wheel(QObject& owner);

} // namespace velmor::ui

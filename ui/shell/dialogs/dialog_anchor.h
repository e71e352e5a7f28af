#pragma once

class QDialog;

namespace velmor::ui {

// Keeps a non-modal dialog attached above its parent's window. Only the macOS
// window system needs this (its dialogs otherwise fall behind the main
// window); on every other platform the window manager already keeps
// transient dialogs above their parent, so the function does nothing.
void keep_dialog_above_parent_window(QDialog& dialog);

} // namespace velmor::ui

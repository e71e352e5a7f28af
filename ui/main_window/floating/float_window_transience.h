#pragma once

class QWidget;

namespace velmor::ui {

// Makes the top-level `window` transient for its parent's window, so the
// window manager keeps it above that window: a click on the main window (its
// menu bar, a dock) does not send the floating documents behind it. The
// toolkit records the relation for every child window, but on X11 hands it
// to the window manager only for dialogs and tool windows; there the hint is
// written here. Call it once the window is shown: showing it again clears
// the hint.
void mark_transient_for_parent_window(QWidget& window);

} // namespace velmor::ui

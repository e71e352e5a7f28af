// Window members whose families are still being built. Each does the least
// its callers need (nothing, or a refusal); the family that builds a member
// takes its definition out of this file.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"

namespace velmor::ui {

// Tool palette, options bar and tool settings: the gradient stops dialog's
// share (the preview and method controls from the canvas).
void MainWindow::refresh_gradient_controls_from_canvas() {}

} // namespace velmor::ui

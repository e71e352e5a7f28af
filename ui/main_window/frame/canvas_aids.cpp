// The view aids (grid, guides, rulers, snapping) and pen input settings that
// outlive one canvas and are handed to every canvas.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/shell/settings/app_settings.h"

#include <algorithm>

namespace velmor::ui {

void MainWindow::load_pen_input_settings() {}

void MainWindow::apply_pen_input_settings(CanvasWidget* /*canvas*/) {}

void MainWindow::load_view_settings() {}

void MainWindow::apply_canvas_aid_settings(CanvasWidget* /*canvas*/) {}

void MainWindow::handle_pen_button_action(PenButtonAction /*action*/) {}

void MainWindow::set_ruler_unit_preference(MeasurementUnit /*unit*/) {}

std::int32_t MainWindow::grid_spacing_preference() const
{
    bool ok = false;
    int const stored = app_settings().value(QStringLiteral("view/gridSpacing32"), 576).toInt(&ok);
    return ok ? std::clamp(stored, 1, 320000) : 576;
}

} // namespace velmor::ui

// Menu commands whose families are still being built: each refuses in the
// status bar with "<Command> is not available yet." The family that builds a
// command takes its stand-in out of this file.

#include "ui/main_window/main_window.h"

namespace velmor::ui {

// Menus and actions
void MainWindow::edit_active_adjustment_layer()
{
    refuse_pending_command("Edit Adjustment");
}

void MainWindow::new_levels_adjustment_layer()
{
    refuse_pending_command("New Levels Adjustment Layer");
}

void MainWindow::new_curves_adjustment_layer()
{
    refuse_pending_command("New Curves Adjustment Layer");
}

void MainWindow::new_hue_saturation_adjustment_layer()
{
    refuse_pending_command("New Hue/Saturation Adjustment Layer");
}

void MainWindow::new_color_balance_adjustment_layer()
{
    refuse_pending_command("New Color Balance Adjustment Layer");
}

void MainWindow::levels_dialog()
{
    refuse_pending_command("Levels");
}

void MainWindow::curves_dialog()
{
    refuse_pending_command("Curves");
}

void MainWindow::hue_saturation_dialog()
{
    refuse_pending_command("Hue/Saturation");
}

void MainWindow::color_balance_dialog()
{
    refuse_pending_command("Color Balance");
}

void MainWindow::visual_filter_gallery_dialog()
{
    refuse_pending_command("Visual Filters & Looks");
}

void MainWindow::convert_document_to_rgb()
{
    refuse_pending_command("RGB Color");
}

void MainWindow::convert_document_to_indexed()
{
    refuse_pending_command("Indexed Color");
}

void MainWindow::snap_layers_to_palette(bool)
{
    refuse_pending_command("Snap to Palette");
}

} // namespace velmor::ui

// Menu commands whose families are still being built: each refuses in the
// status bar with "<Command> is not available yet." The family that builds a
// command takes its stand-in out of this file.

#include "ui/main_window/main_window.h"

namespace velmor::ui {

// Menus and actions
void MainWindow::place_embedded_file()
{
    refuse_pending_command("Place Embedded");
}

void MainWindow::convert_to_smart_object()
{
    refuse_pending_command("Convert to Smart Object");
}

void MainWindow::open_smart_object_contents()
{
    refuse_pending_command("Edit Smart Object Contents");
}

void MainWindow::replace_smart_object_contents()
{
    refuse_pending_command("Replace Smart Object Contents");
}

void MainWindow::update_smart_object_content()
{
    refuse_pending_command("Update Smart Object Content");
}

void MainWindow::relink_smart_object_contents()
{
    refuse_pending_command("Relink to File");
}

void MainWindow::embed_linked_smart_object()
{
    refuse_pending_command("Embed Linked Smart Object");
}

void MainWindow::export_smart_object_contents()
{
    refuse_pending_command("Export Smart Object Contents");
}

void MainWindow::new_smart_object_via_copy()
{
    refuse_pending_command("New Smart Object via Copy");
}

void MainWindow::convert_for_smart_filters()
{
    refuse_pending_command("Convert for Smart Filters");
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

// File > Page Setup and File > Print.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/export/print_dialogs.h"

#include <QStatusBar>

namespace velmor::ui {

void MainWindow::page_setup()
{
    run_page_setup_dialog(this, &print_page_layout_);
}

void MainWindow::print_document()
{
    if (!has_active_document()) {
        statusBar()->showMessage(tr("No document"));
        return;
    }
    finish_pending_edits_before_output();
    std::optional<QRect> selection;
    if (canvas_ != nullptr) {
        selection = canvas_->selected_document_rect();
    }
    if (run_print_dialog(this, document(), selection, &print_page_layout_)) {
        statusBar()->showMessage(tr("Print output created"));
    }
}

} // namespace velmor::ui

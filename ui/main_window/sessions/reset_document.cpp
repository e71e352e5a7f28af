// The document a new window starts on and File > New builds.

#include "ui/main_window/main_window.h"

#include "ui/main_window/setup_dialogs/new_document_model.h"

#include <QStatusBar>

namespace velmor::ui {

void MainWindow::reset_document(
    int width, int height, QColor const& background, QString const& label, double resolution)
{
    // Built whole before any session exists, so a failure adds nothing.
    open_new_document_session(make_new_document(width, height, background, resolution), label);
    statusBar()->showMessage(tr("Created %1 x %2 document").arg(width).arg(height));
}

} // namespace velmor::ui

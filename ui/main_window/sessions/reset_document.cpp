// The document a new window starts on and File > New builds.

#include "ui/main_window/sessions/document_sessions.h"

#include "ui/main_window/setup_dialogs/new_document_model.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/helpers/call_if_set.h"

#include <QCoreApplication>

namespace velmor::ui {

void DocumentSessions::reset_document(
    int width, int height, QColor const& background, QString const& label, double resolution)
{
    // Built whole before any session exists, so a failure adds nothing.
    call_if_set(hooks_.open_new_document_session, make_new_document(width, height, background, resolution), label);
    services_.show_status(
        QCoreApplication::translate("velmor::ui::MainWindow", "Created %1 x %2 document").arg(width).arg(height));
}

} // namespace velmor::ui

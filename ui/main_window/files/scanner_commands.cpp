// File > Import > From Scanner: a scanned picture as a new, unsaved document.

#include "ui/main_window/main_window.h"

#include "ui/main_window/files/document_loading.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QFile>
#include <QPointer>
#include <QStatusBar>

#include <exception>

namespace velmor::ui {

void MainWindow::import_from_scanner()
{
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        return;
    }
    if (std::optional<ScannerAcquireResult> const fake = fake_scanner_result()) {
        finish_scanner_import(*fake, false);
        return;
    }
    if (scanner_import_pending_) {
        return;
    }
    scanner_import_pending_ = true;
    QPointer<MainWindow> window(this);
    acquire_image_from_scanner_async(this, [window](ScannerAcquireResult result) {
        if (window.isNull()) {
            if (result.status == Acquired && !result.path.isEmpty()) {
                QFile::remove(result.path);
            }
            return;
        }
        window->scanner_import_pending_ = false;
        window->finish_scanner_import(result, true);
    });
}

void MainWindow::finish_scanner_import(ScannerAcquireResult const& result, bool delete_file)
{
    switch (result.status) {
    case Cancelled:
        break;
    case Failed:
        show_critical_message(
            this, tr("Import from Scanner"), result.error_message, QStringLiteral("scannerFailedMessageBox"));
        break;
    case NoScanner:
        show_information_message(this, tr("Import from Scanner"),
            tr("No scanner was found. Connect a scanner recognized by this system and try again."),
            QStringLiteral("scannerNoDeviceMessageBox"));
        break;
    case Acquired:
        try {
            Document document = load_document_for_open(result.path).document;
            for (double* resolution : {&document.print_settings().horizontal_resolution,
                     &document.print_settings().vertical_resolution}) {
                if (!(*resolution >= 10.0 && *resolution <= 4800.0)) {
                    *resolution = 300.0;
                }
            }
            add_document_session(std::move(document), tr("Scanned Image"), QString());
            begin_history_of_new_session(tr("Import from scanner"));
            mark_session_modified(session());
            statusBar()->showMessage(tr("Imported image from scanner"));
        } catch (std::exception const& error) {
            show_critical_message(
                this, tr("Import failed"), QString::fromUtf8(error.what()), QStringLiteral("openFailedMessageBox"));
        }
        break;
    default:
        break;
    }
    if (delete_file && !result.path.isEmpty()) {
        QFile::remove(result.path);
    }
}

} // namespace velmor::ui

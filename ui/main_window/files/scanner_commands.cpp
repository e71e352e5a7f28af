// File > Import > From Scanner: a scanned picture as a new, unsaved document.

#include "ui/main_window/files/file_commands.h"

#include "ui/main_window/files/document_loading.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/shell/scanner/scanner_import.h"

#include <QFile>
#include <QPointer>

#include <exception>

namespace velmor::ui {

void FileCommands::import_from_scanner()
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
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
    QPointer<FileCommands> commands(this);
    acquire_image_from_scanner_async(services_.dialog_parent(), [commands](ScannerAcquireResult result) {
        if (commands.isNull()) {
            if (result.status == Acquired && !result.path.isEmpty()) {
                QFile::remove(result.path);
            }
            return;
        }
        commands->scanner_import_pending_ = false;
        commands->finish_scanner_import(result, true);
    });
}

void FileCommands::finish_scanner_import(ScannerAcquireResult const& result, bool delete_file)
{
    switch (result.status) {
    case Cancelled:
        break;
    case Failed:
        show_critical_message(services_.dialog_parent(), WindowTexts::tr("Import from Scanner"), result.error_message,
            QStringLiteral("scannerFailedMessageBox"));
        break;
    case NoScanner:
        show_information_message(services_.dialog_parent(), WindowTexts::tr("Import from Scanner"),
            WindowTexts::tr("No scanner was found. Connect a scanner recognized by this system and try again."),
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
            hooks_.add_session(std::move(document), WindowTexts::tr("Scanned Image"), QString(), {});
            hooks_.begin_history_of_new_session(WindowTexts::tr("Import from scanner"));
            services_.mark_session_modified(services_.session());
            services_.show_status(WindowTexts::tr("Imported image from scanner"));
        } catch (std::exception const& error) {
            show_critical_message(services_.dialog_parent(), WindowTexts::tr("Import failed"),
                QString::fromUtf8(error.what()), QStringLiteral("openFailedMessageBox"));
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

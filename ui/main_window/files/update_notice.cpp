// The notice of a newer published version, found by the start-up check.

#include "ui/main_window/files/file_commands.h"

#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/shell/startup/update_check.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

namespace velmor::ui {

void FileCommands::show_update_available(UpdateInfo const& info)
{
    QMessageBox box(QMessageBox::Information, WindowTexts::tr("Update Available"),
        WindowTexts::tr(
            "Velmor %1 is available. You are using version %2.\n\nDownload the new package, quit Velmor, and install "
            "it.")
            .arg(info.version,
                QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("0.20")
                                                                 : QCoreApplication::applicationVersion()),
        QMessageBox::NoButton, services_.dialog_parent());
    box.setObjectName(QStringLiteral("updateAvailableMessageBox"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* download = box.addButton(WindowTexts::tr("Download"), QMessageBox::AcceptRole);
    box.addButton(WindowTexts::tr("Not Now"), QMessageBox::RejectRole);
    box.setDefaultButton(download);
    exec_dialog(box);
    if (box.clickedButton() != download) {
        return;
    }
    // Only a web address is handed on: a manifest that names a local file or
    // another scheme would have the desktop open or run whatever it points at.
    QString const scheme = info.download_url.scheme().toLower();
    bool const web = info.download_url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    if (!web || !QDesktopServices::openUrl(info.download_url)) {
        services_.show_status(WindowTexts::tr("Could not open the download link"));
    }
}

} // namespace velmor::ui

// The notice of a newer published version, found by the start-up check.

#include "ui/main_window/main_window.h"

#include "ui/shell/dialogs/dialog_position.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace velmor::ui {

void MainWindow::show_update_available(UpdateInfo const& info)
{
    QMessageBox box(QMessageBox::Information, tr("Update Available"),
        tr("Velmor %1 is available. You are using version %2.\n\nDownload the new package, quit Velmor, and install "
           "it.")
            .arg(info.version,
                QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("0.20")
                                                                 : QCoreApplication::applicationVersion()),
        QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("updateAvailableMessageBox"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* download = box.addButton(tr("Download"), QMessageBox::AcceptRole);
    box.addButton(tr("Not Now"), QMessageBox::RejectRole);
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
        statusBar()->showMessage(tr("Could not open the download link"));
    }
}

} // namespace velmor::ui

// The first file commands of the window: open, command-line files, second
// instance and the update notice, until the full file commands replace them.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/document_opening.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/settings/app_settings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <exception>

namespace velmor::ui {

void MainWindow::open_document()
{
    QSettings settings = app_settings();
    QString const folder = settings.value(QStringLiteral("lastOpenDirectory")).toString();
    QList<QString> const paths = get_open_file_names(
        this, tr("Open"), folder, open_file_dialog_filter(), nullptr, QStringLiteral("openDocumentDialog"));
    if (!paths.isEmpty()) {
        settings.setValue(QStringLiteral("lastOpenDirectory"), QFileInfo(paths.first()).absolutePath());
        open_command_line_files(paths);
    }
}

bool MainWindow::open_document_path(QString const& path)
{
    try {
        QStringList warnings;
        Document document = read_document_for_opening(path, warnings);
        add_document_session(std::move(document), QFileInfo(path).fileName(), path);
        if (history_list_ != nullptr) {
            history_list_->clear();
        }
        update_history(tr("Open"));
        update_undo_redo_actions();
        statusBar()->showMessage(warnings.isEmpty() ? tr("Opened %1").arg(QFileInfo(path).fileName())
                                                    : warnings.join(QStringLiteral(" ")));
        show_compatibility_report_after_open(path);
    } catch (std::exception const& error) {
        statusBar()->showMessage(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void MainWindow::open_command_line_files(QList<QString> const& paths)
{
    for (QString const& path : paths) {
        if (!path.isEmpty()) {
            open_document_path(path);
        }
    }
}

void MainWindow::activate_for_second_instance(QList<QString> const& paths)
{
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    if (!isVisible()) {
        show();
    }
    raise();
    activateWindow();
    open_command_line_files(paths);
}

void MainWindow::show_update_available(UpdateInfo const& info)
{
    QMessageBox box(QMessageBox::Information, tr("Update Available"),
        tr("Velmor %1 is available. You are using version %2.\n\nDownload it, quit Velmor, and install the new "
           "version.")
            .arg(info.version, QStringLiteral("0.20")),
        QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("updateAvailableMessageBox"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* download = box.addButton(tr("Download"), QMessageBox::AcceptRole);
    box.addButton(tr("Not Now"), QMessageBox::RejectRole);
    box.setDefaultButton(download);
    box.exec();
    if (box.clickedButton() == download && !QDesktopServices::openUrl(info.download_url)) {
        statusBar()->showMessage(tr("Could not open the download link"));
    }
}

bool MainWindow::save_document()
{
    statusBar()->showMessage(tr("Save is not available yet."));
    return false;
}

void MainWindow::load_recent_files() {}

void MainWindow::rebuild_recent_files_menu() {}

void MainWindow::load_recent_folders() {}

void MainWindow::rebuild_recent_folders_menu() {}

void MainWindow::show_recent_file_context_menu(QMenu*, QPoint) {}

bool MainWindow::accept_open_file_drag(QDragMoveEvent*)
{
    return false;
}

bool MainWindow::open_dropped_files(QDropEvent*)
{
    return false;
}

} // namespace velmor::ui

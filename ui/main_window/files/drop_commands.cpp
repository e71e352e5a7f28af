// Files dragged onto the window, and the right-click menu of the recent
// entries: both arrive as events of widgets the window does not subclass, so
// one filter object hands them to the window's file commands.

#include "ui/main_window/main_window.h"

#include "ui/dialogs/export/print_dialogs.h"
#include "ui/main_window/files/dropped_files.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace velmor::ui {

namespace {

class FileEventFilter final : public QObject {
public:
    explicit FileEventFilter(MainWindow* window)
        : QObject(window)
        , window_(window)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            window_->accept_open_file_drag(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::Drop:
            window_->open_dropped_files(static_cast<QDropEvent*>(event));
            return true;
        default:
            break;
        }
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu == nullptr || !menu->property("velmor.recentFilesMenu").toBool()) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            window_->show_recent_file_context_menu(menu, static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            window_->show_recent_file_context_menu(menu, static_cast<QContextMenuEvent*>(event)->pos());
            return true;
        }
        return false;
    }

private:
    MainWindow* window_;
};

} // namespace

QObject* MainWindow::file_event_filter()
{
    if (file_event_filter_ == nullptr) {
        file_event_filter_ = new FileEventFilter(this);
    }
    return file_event_filter_;
}

void MainWindow::set_up_file_commands()
{
    install_file_drop_handling(this);
    install_file_drop_handling(document_tabs_);
    print_page_layout_ = default_print_page_layout();
}

void MainWindow::install_file_drop_handling(QWidget* target)
{
    if (target != nullptr) {
        target->setAcceptDrops(true);
        target->installEventFilter(file_event_filter());
    }
}

std::optional<QStringList> MainWindow::openable_files_of_drag(QDropEvent* event)
{
    if (preview_dialog_edit_locked()) {
        if (event != nullptr) {
            event->ignore();
        }
        show_preview_dialog_edit_lock_message();
        return std::nullopt;
    }
    if (event == nullptr) {
        return std::nullopt;
    }
    QStringList paths = collect_openable_dropped_files(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return paths;
    }
    event->setDropAction(event->possibleActions() & Qt::CopyAction ? Qt::CopyAction : event->proposedAction());
    event->accept();
    return paths;
}

bool MainWindow::accept_open_file_drag(QDropEvent* event)
{
    std::optional<QStringList> const paths = openable_files_of_drag(event);
    return paths && !paths->isEmpty();
}

bool MainWindow::open_dropped_files(QDropEvent* event)
{
    std::optional<QStringList> const paths = openable_files_of_drag(event);
    if (!paths) {
        return false;
    }
    if (paths->isEmpty()) {
        statusBar()->showMessage(tr("Drop a supported image or Photoshop document"));
        return false;
    }
    // Each open runs its own busy dialog and event loop; started from inside
    // the drop handler they would keep the drag source waiting for the end of
    // its drop, so they start right after it, one after another.
    QTimer::singleShot(0, this, [this, files = *paths] {
        for (QString const& path : files) {
            open_document_path(path);
        }
    });
    return true;
}

} // namespace velmor::ui

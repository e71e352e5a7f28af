// Files dragged onto the window or its document tabs; the window's drag and
// drop handlers and its event filter hand the events here.

#include "ui/main_window/files/file_commands.h"

#include "ui/main_window/files/dropped_files.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/localization/window_texts.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTimer>

namespace velmor::ui {

std::optional<QStringList> FileCommands::openable_files_of_drag(QDropEvent* event)
{
    if (services_.preview_dialog_edit_locked()) {
        if (event != nullptr) {
            event->ignore();
        }
        services_.show_preview_dialog_edit_lock_message();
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

bool FileCommands::accept_open_file_drag(QDropEvent* event)
{
    std::optional<QStringList> const paths = openable_files_of_drag(event);
    return paths && !paths->isEmpty();
}

bool FileCommands::open_dropped_files(QDropEvent* event)
{
    std::optional<QStringList> const paths = openable_files_of_drag(event);
    if (!paths) {
        return false;
    }
    if (paths->isEmpty()) {
        services_.show_status(WindowTexts::tr("Drop a supported image or Photoshop document"));
        return false;
    }
    // Each open runs its own busy dialog and event loop; started from inside
    // the drop handler they would keep the drag source waiting for the end of
    // its drop, so they start right after it, one after another.
    QTimer::singleShot(0, this, [this, files = *paths] { open_document_paths(files); });
    return true;
}

} // namespace velmor::ui

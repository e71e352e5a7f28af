// File > Open, command-line files, a second start of the program and the
// Open dialog of a recent folder: every way a file is opened ends in
// open_document_path.

#include "ui/main_window/files/file_commands.h"

#include "ui/main_window/files/camera_raw_open.h"
#include "ui/main_window/files/disk_change_questions.h"
#include "ui/main_window/files/document_loading.h"
#include "ui/main_window/files/file_format_table.h"
#include "ui/main_window/files/open_progress.h"
#include "ui/main_window/sessions/file_stamp.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/shell/settings/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <exception>

namespace velmor::ui {

void FileCommands::open_document()
{
    open_dialog_in_folder(initial_open_directory());
}

// Also serves the recent folders menu, so the folder may have gone since it was listed; the file
// dialog then starts in the initial open directory.
void FileCommands::open_dialog_in_folder(QString const& folder)
{
    // Checked before the dialog appears: open_one_document would refuse the chosen file anyway,
    // and the user would have picked it for nothing.
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return;
    }
    QString const start = QFileInfo(folder).isDir() ? folder : initial_open_directory();
    QString const path = get_open_file_name(services_.dialog_parent(), WindowTexts::tr("Open"), start,
        open_file_dialog_filter(), nullptr, QStringLiteral("openFileDialog"));
    if (!path.isEmpty()) {
        open_document_path(path);
    }
}

bool FileCommands::open_document_path(QString const& path)
{
    return open_one_document(path, false, WhenAlreadyOpen::activate_its_tab);
}

// Skips the search for an open tab, so a file that is already open gets a second session beside
// the first.
bool FileCommands::open_document_path_in_new_session(QString const& path)
{
    return open_one_document(path, false, WhenAlreadyOpen::read_again);
}

// Opens the files one after another. A failure does not stop the rest, as the result is not looked
// at. With one path the failure box shows the bare message; with two or more it names the file it
// is about.
void FileCommands::open_document_paths(QList<QString> const& paths)
{
    for (QString const& path : paths) {
        open_one_document(path, paths.size() > 1, WhenAlreadyOpen::activate_its_tab);
    }
}

// Returns true when the file ends up open, whether read now or found in a tab. A held edit lock, a
// cancelled raw dialog and a failed read return false; only the cancel is silent.
bool FileCommands::open_one_document(QString const& path, bool name_file_in_failure, WhenAlreadyOpen already_open)
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return false;
    }
    QWidget* const parent = services_.dialog_parent();
    CameraRawOpener const camera_raw({ parent });
    // Each develop of a raw file is a session of its own, with its own
    // settings; the file itself is never written.
    bool const develops = camera_raw.develops(path);
    if (already_open == WhenAlreadyOpen::activate_its_tab && !develops) {
        if (DocumentSession* open = hooks_.session_for_file(path, 0)) {
            return bring_open_file_forward(*open, path, name_file_in_failure);
        }
    }
    // Taken before the read: a write during the read shows up as a change.
    std::optional<FileStamp> const stamp = file_stamp_of(path);
    // Declared outside the try block because title and notes are still needed for the status line
    // and the notes box. Only the document and the stored picture are moved out of it.
    OpenDocumentResult result;
    try {
        if (develops) {
            // The dialog develops on its own worker while the user watches
            // the preview; a cancel opens nothing and says nothing.
            std::optional<OpenDocumentResult> developed = camera_raw.develop(path);
            if (!developed) {
                return false;
            }
            result = std::move(*developed);
        } else {
            result = load_behind_busy_dialog(parent, path, &load_document_for_open);
        }
        hooks_.add_session(std::move(result.document), result.title, path, std::move(result.stored_picture));
        // The stamp goes to the active session, so this counts on add_session having made the new
        // session the active one. bring_open_file_forward later compares the file with this stamp.
        if (services_.has_active_document()) {
            services_.session().file_stamp = stamp;
        }
        hooks_.show_compatibility_report_after_open(path);
    } catch (std::exception const& error) {
        // Also reached when adding the session or showing the compatibility report throws, not
        // only when the read does.
        show_open_failed_message(
            parent, QString::fromUtf8(error.what()), name_file_in_failure ? QFileInfo(path).fileName() : QString());
        return false;
    }
    hooks_.begin_history_of_new_session(WindowTexts::tr("Open"));
    // The palette question comes before the open reports itself, so the
    // status bar ends on what was opened and its first note.
    hooks_.refresh_palette_after_open();
    add_recent_file(path);
    QFileInfo const info(path);
    if (info.absoluteDir().exists()) {
        app_settings().setValue(QStringLiteral("lastOpenDirectory"), info.absoluteDir().absolutePath());
    }
    // The folder that holds the file: opening /a/b.psd adds /a.
    add_recent_folder(info.absolutePath());
    services_.show_status(open_status_message(path, result.title, result.notes));
    // The notes box is off unless the setting turns it on; the status line shows the first note
    // either way.
    if (!result.notes.isEmpty() && app_settings().value(QStringLiteral("imports/showPsdWarningsAndInfo"), false).toBool()) {
        QStringList bullets;
        for (QString const& note : result.notes) {
            bullets << QStringLiteral("• ") + note;
        }
        // Both texts go into one arg call, which fills the two places in a single pass, so a "%2"
        // inside a file name is not taken for a place to fill.
        show_information_message(parent, WindowTexts::tr("Import Notes"),
            WindowTexts::tr("%1 opened with notes:\n\n%2").arg(result.title, bullets.join(QLatin1Char('\n'))),
            QStringLiteral("importNoticesMessageBox"));
    }
    return true;
}

// Handles a file that already has a tab: the tab is activated, and the file is read again only if
// it changed on disk since its stamp. Returns true as long as the tab stays usable, even when the
// user keeps their own changes over the newer file; false when the session has gone or the read
// fails.
bool FileCommands::bring_open_file_forward(DocumentSession& open, QString const& path, bool name_file_in_failure)
{
    // The id and title are copied now because the reference may not outlive the steps below; from
    // here on the session is found again by its id.
    std::int64_t const id = open.id;
    QString const title = open.title.isEmpty() ? QFileInfo(path).fileName() : open.title;
    hooks_.activate_session(open);
    add_recent_file(path);
    if (!file_changed_since(path, open.file_stamp)) {
        services_.show_status(WindowTexts::tr("%1 is already open").arg(title));
        return true;
    }
    // Typed text and a running opacity drag count as changes.
    finish_pending_edits_before_output();
    DocumentSession* session = hooks_.session_with_id(id);
    if (session == nullptr) {
        return false;
    }
    QWidget* const parent = services_.dialog_parent();
    // An unmodified session is read again without a question, since nothing of the user's would be
    // lost.
    if (hooks_.session_is_modified(*session) && !answered_reload_changed_file(parent, title)) {
        services_.show_status(WindowTexts::tr("%1 kept its changes; the file on disk is newer").arg(title));
        return true;
    }
    std::optional<FileStamp> const stamp = file_stamp_of(path);
    OpenDocumentResult result;
    try {
        result = load_behind_busy_dialog(parent, path, &load_document_for_open);
    } catch (std::exception const& error) {
        show_open_failed_message(
            parent, QString::fromUtf8(error.what()), name_file_in_failure ? QFileInfo(path).fileName() : QString());
        return false;
    }
    // The busy dialog handles window events while the file loads, so the session is looked up once
    // more before it is written to.
    session = hooks_.session_with_id(id);
    if (session == nullptr) {
        return false;
    }
    hooks_.read_session_again(*session, std::move(result.document), std::move(result.stored_picture));
    // Stored only after a successful read. After a failed one the old stamp stays, so the next
    // open of this file sees the change again and retries.
    session->file_stamp = stamp;
    hooks_.refresh_palette_after_open();
    services_.show_status(WindowTexts::tr("Read %1 again: it had changed on disk").arg(title));
    return true;
}

// Drops empty arguments and makes the others absolute against the working directory of this
// process: with /home/x as that directory, pics/a.png becomes /home/x/pics/a.png.
void FileCommands::open_command_line_files(QList<QString> const& paths)
{
    QList<QString> files;
    for (QString const& path : paths) {
        if (!path.isEmpty()) {
            files << QFileInfo(path).absoluteFilePath();
        }
    }
    open_document_paths(files);
}

// Opens the files given at start and then closes the untouched document the window began with, if
// there was one. Its id is kept rather than a reference, because opening files changes the set of
// sessions; 0 means there is no such document.
void FileCommands::open_files_at_start(QList<QString> const& paths)
{
    std::int64_t first_document = 0;
    if (services_.has_active_document()) {
        DocumentSession const& first = services_.session();
        // Only a document with no file, no smart object parent and no changes may be replaced.
        if (first.path.isEmpty() && !first.smart_object_parent && !hooks_.session_is_modified(first)) {
            first_document = first.id;
        }
    }
    open_command_line_files(paths);
    DocumentSession* const first = first_document != 0 ? hooks_.session_with_id(first_document) : nullptr;
    // Nothing opened: the first document stays, so the window is never empty.
    if (first == nullptr || !services_.has_active_document() || services_.session().id == first_document
        || hooks_.session_is_modified(*first)) {
        return;
    }
    hooks_.close_session(*first);
}

void FileCommands::activate_for_second_instance(QList<QString> const& paths)
{
    // Clears only the minimized flag, so a window that was maximized before comes back maximized.
    if (window_.isMinimized()) {
        window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    }
    if (!window_.isVisible()) {
        window_.show();
    }
    window_.raise();
    window_.activateWindow();
    // With no paths this does nothing, and the second start merely brings the window to the front.
    open_command_line_files(paths);
}

} // namespace velmor::ui

#pragma once

#include "core/model/document.h"
#include "formats/export/image_save_options.h"

#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDropEvent;
class QMenu;
class QPoint;
class QWidget;

namespace velmor::psd {
struct MergedComposite;
}

namespace velmor::ui {

struct DocumentSession;
struct ScannerAcquireResult;
struct UpdateInfo;
class WindowServices;

// What the file commands need of the window's other families. Each hook does
// nothing, giving null or false, until it is set, so a family under test sets
// only the ones its case reaches.
struct FileWindowHooks {
    // A new session for an opened or imported document, made the active one.
    std::function<void(Document, QString const& title, QString const& path,
        std::shared_ptr<psd::MergedComposite const> opened_picture)>
        add_session = [](Document, QString const&, QString const&, std::shared_ptr<psd::MergedComposite const>) {};
    // The session that holds the file at `path` (by any spelling of it),
    // passing over the session of the id given (0: none); null when none.
    std::function<DocumentSession*(QString const&, std::int64_t)> session_for_file
        = [](QString const&, std::int64_t) -> DocumentSession* { return nullptr; };
    std::function<void(DocumentSession&)> activate_session = [](DocumentSession&) {};
    std::function<bool(DocumentSession const&)> session_is_modified = [](DocumentSession const&) { return false; };
    // The session's tab shows the document read again from its file, with
    // nothing unsaved and its History begun at "Open".
    std::function<void(DocumentSession&, Document, std::shared_ptr<psd::MergedComposite const>)>
        read_session_again = [](DocumentSession&, Document, std::shared_ptr<psd::MergedComposite const>) {};
    // Closes a session's tab as its close button does; true when it closed.
    std::function<bool(DocumentSession&)> close_session = [](DocumentSession&) { return false; };
    std::function<void()> refresh_tab_titles = [] {};
    // The new active session's canvas fitted and its History begun with the label.
    std::function<void(QString const&)> begin_history_of_new_session = [](QString const&) {};
    // A History row for the active session (Save and Export leave one).
    std::function<void(QString const&)> update_history = [](QString const&) {};
    std::function<DocumentSession*(std::int64_t)> session_with_id = [](std::int64_t) -> DocumentSession* {
        return nullptr;
    };
    std::function<void(DocumentSession&)> set_session_saved = [](DocumentSession&) {};
    // A session saved under a new name; the tabs named after it follow.
    std::function<void(DocumentSession const&)> session_renamed = [](DocumentSession const&) {};
    // The opened file's own picture while the session is as it was opened.
    std::function<psd::MergedComposite const*(DocumentSession const&)> opened_picture_while_unchanged =
        [](DocumentSession const&) -> psd::MergedComposite const* { return nullptr; };
    // Save of a tab that edits embedded contents writes them into the parent.
    std::function<bool(DocumentSession&)> commit_smart_object_child_session = [](DocumentSession&) { return false; };
    // After a linked file's own tab was saved, its parents show the new file.
    std::function<void(DocumentSession&)> refresh_external_smart_object_after_save = [](DocumentSession&) {};
    std::function<void(QString const&)> show_compatibility_report_after_open = [](QString const&) {};
    // The Palette panel and the offer to adopt an opened image's palette.
    std::function<void()> refresh_palette_after_open = [] {};
    // Opacity and fill edits still waiting on their timers.
    std::function<void()> finish_pending_layer_edits = [] {};
};

// The window's File commands: open, import, save, export, the recent files
// and folders with their menus, drops, Page Setup and Print, sprite sheets,
// the scanner and the update notice. A child object of the window, which it
// raises and whose File menu it fills; the documents it opens become
// sessions through the hooks.
class FileCommands : public QObject {
public:
    FileCommands(QWidget& window, WindowServices& services, FileWindowHooks hooks);

    // Construction: the page layout Print and Page Setup start from.
    void set_up();

    // File > Open: the Open dialog in the last open folder.
    void open_document();
    // The Open dialog in `folder` (a recent folder), or in the last open
    // folder when it is gone.
    void open_dialog_in_folder(QString const& folder);
    // Opens one file as a new session, loading it on a worker thread behind
    // the busy dialog; a failure shows "Open failed". True when it opened.
    // A file already open gets no second tab, so two copies of one file never
    // overwrite each other's work: its tab comes forward, and reads the file
    // again when another program has written it since (asking first when
    // the tab has changes). A camera raw file is developed anew each time.
    bool open_document_path(QString const& path);
    // Reads the file into a new session even when it is open already (the
    // stress run's timed reload of what it has just saved).
    bool open_document_path_in_new_session(QString const& path);
    // Opens the files in order. When there are several, a failure's box names
    // the file before the reader's sentence.
    void open_document_paths(QList<QString> const& paths);
    // Opens each non-empty path, made absolute, in order.
    void open_command_line_files(QList<QString> const& paths);
    // The files a start of the program names: opened as above, and once one
    // of them opened, the window's first document goes while it is still
    // the untouched new document, so only the files are open.
    void open_files_at_start(QList<QString> const& paths);
    // Brings the window to the front (restored, shown, raised, active), then
    // opens the paths.
    void activate_for_second_instance(QList<QString> const& paths);
    // Drag-enter and drag-move: true when the drag carries a file that can be
    // opened. Refused under the preview edit lock.
    bool accept_open_file_drag(QDropEvent* event);
    // A drop: opens every openable file in drag order, right after the drop
    // event; false (with a status message) when there is none.
    bool open_dropped_files(QDropEvent* event);

    // Commits the text editor and any opacity or fill edit still waiting on
    // its timer, so whatever is written or printed holds what the user sees.
    void finish_pending_edits_before_output();
    bool save_document();
    bool save_document_as();
    bool save_document_to_path(QString const& path, std::optional<ImageSaveOptions> options, bool flatten_confirmed);
    bool confirm_flatten_layers_for_save();
    // The question for a save to `path`: a linked file's tab asks about the
    // linked file only when `path` is that file.
    bool confirm_flatten_layers_for_save(QString const& path);
    // Asks before a flat file of the document that would come out opaque
    // where its picture is transparent; true when the save goes on.
    bool confirm_transparency_loss_for_save(
        Document const& document, QString const& extension, ImageSaveOptions const& options);
    ImageSaveOptions image_save_defaults_for_document() const;
    void persist_image_save_defaults(ImageSaveOptions const& options);
    void export_flat_image();

    void import_sprite_sheet();
    void export_sprite_sheet();
    // View > Seamless Tile Preview: shows (or raises) the one preview window,
    // or closes it; closing the window unchecks `action`.
    void set_tile_preview_visible(bool visible, QAction* action);
    QWidget* tile_preview_window() const { return tile_preview_window_; }

    void import_from_scanner();
    void finish_scanner_import(ScannerAcquireResult const& result, bool delete_file);
    void show_update_available(UpdateInfo const& info);

    void add_recent_file(QString const& path);
    void add_recent_folder(QString const& path);
    void load_recent_files();
    void load_recent_folders();
    void save_recent_files();
    void save_recent_folders();
    void rebuild_recent_files_menu();
    void rebuild_recent_folders_menu();
    void configure_recent_files_context_menu(QMenu* menu);
    void show_recent_file_context_menu(QMenu* menu, QPoint const& position);
    void show_recent_file_context_menu(QPoint const& position);
    void reveal_path_in_file_explorer(QString const& path, bool is_file);
    void open_recent_document(QString const& path);
    QStringList const& recent_files() const { return recent_files_; }
    QStringList const& recent_folders() const { return recent_folders_; }
    // "fileOpenRecentMenu" and "fileOpenRecentFolderMenu", when the File menu
    // has them.
    QMenu* recent_files_menu() const;
    QMenu* recent_folders_menu() const;

    void page_setup();
    void print_document();

    // What the window filled in for this family.
    FileWindowHooks const& hooks() const { return hooks_; }

private:
    enum class WhenAlreadyOpen { activate_its_tab, read_again };
    bool open_one_document(QString const& path, bool name_file_in_failure, WhenAlreadyOpen already_open);
    // The tab of a file opened again: forward, and read again when the file
    // changed on disk since the tab read or wrote it.
    bool bring_open_file_forward(DocumentSession& open, QString const& path, bool name_file_in_failure);
    // Before a save to `path`: asks when the file changed on disk since the
    // tab read or wrote it, and when another tab holds it. True to go on.
    bool confirm_save_over_file_on_disk(DocumentSession const& saving, QString const& path);
    // After a save to `path`: the tab that held the file before closes, or,
    // with changes, stays without a file.
    void let_other_tab_give_up_file(std::int64_t saved_id, QString const& path);
    // Refusals shared by drags and drops: nothing under the edit lock or for
    // a null event; else the openable files, the event accepted when there
    // are some.
    std::optional<QStringList> openable_files_of_drag(QDropEvent* event);

    QWidget& window_;
    WindowServices& services_;
    FileWindowHooks hooks_;
    QStringList recent_files_;
    QStringList recent_folders_;
    bool scanner_import_pending_ = false;
    QPageLayout print_page_layout_;
    QPointer<QWidget> tile_preview_window_;
};

} // namespace velmor::ui

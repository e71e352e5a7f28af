// The recent files and folders: the lists, their menus and the context menu
// of an entry.

#include "ui/main_window/files/file_commands.h"

#include "ui/main_window/files/recent_list.h"
#include "ui/main_window/files/recent_menu.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/localization/window_texts.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QUrl>

namespace velmor::ui {

// Looked up by object name on every call; the result is null while the window has no such menu,
// and callers must check for that.
QMenu* FileCommands::recent_files_menu() const
{
    return window_.findChild<QMenu*>(QStringLiteral("fileOpenRecentMenu"));
}

QMenu* FileCommands::recent_folders_menu() const
{
    return window_.findChild<QMenu*>(QStringLiteral("fileOpenRecentFolderMenu"));
}

// The list is saved and its menu rebuilt only if the path was taken; an empty path changes
// nothing.
void FileCommands::add_recent_file(QString const& path)
{
    if (add_recent_entry(recent_files_, path)) {
        save_recent_files();
        rebuild_recent_files_menu();
    }
}

void FileCommands::add_recent_folder(QString const& path)
{
    if (add_recent_entry(recent_folders_, path)) {
        save_recent_folders();
        rebuild_recent_folders_menu();
    }
}

void FileCommands::load_recent_files()
{
    recent_files_ = load_recent_entries(RecentKind::files);
}

void FileCommands::load_recent_folders()
{
    recent_folders_ = load_recent_entries(RecentKind::folders);
}

void FileCommands::save_recent_files()
{
    save_recent_entries(RecentKind::files, recent_files_);
}

void FileCommands::save_recent_folders()
{
    save_recent_entries(RecentKind::folders, recent_folders_);
}

// Refills the menu from recent_files_, so it has to run after every change to that list. Without
// the menu it does nothing, and the list itself is still kept and saved.
void FileCommands::rebuild_recent_files_menu()
{
    QMenu* menu = recent_files_menu();
    if (menu == nullptr) {
        return;
    }
    configure_recent_files_context_menu(menu);
    fill_recent_menu(menu, recent_files_, RecentKind::files,
        {[this](QString const& path) { open_recent_document(path); },
            [this] {
                // Cleared in memory first, as both the save and the rebuild read the list.
                recent_files_.clear();
                // The last callback gives submenus the same context menu as the top menu, as a
                // right-click there arrives at the submenu.
                save_recent_files();
                rebuild_recent_files_menu();
            },
            [this](QMenu* submenu) { configure_recent_files_context_menu(submenu); }});
}

void FileCommands::rebuild_recent_folders_menu()
{
    QMenu* menu = recent_folders_menu();
    if (menu == nullptr) {
        return;
    }
    configure_recent_files_context_menu(menu);
    // Tells show_recent_file_context_menu that the entries are folders, which changes its texts,
    // its action names and what it reveals.
    menu->setProperty("velmor.recentFoldersMenu", true);
    fill_recent_menu(menu, recent_folders_, RecentKind::folders,
        {[this](QString const& folder) { open_dialog_in_folder(folder); },
            [this] {
                recent_folders_.clear();
                save_recent_folders();
                rebuild_recent_folders_menu();
            },
            [this](QMenu* submenu) { configure_recent_files_context_menu(submenu); }});
}

void FileCommands::configure_recent_files_context_menu(QMenu* menu)
{
    // The rebuilds call this again for the same menu. Without the flag each rebuild would add
    // another connection, and after three of them one right-click would bring up the popup three
    // times in a row.
    if (menu == nullptr || menu->property("velmor.recentFilesMenuConfigured").toBool()) {
        return;
    }
    menu->setProperty("velmor.recentFilesMenu", true);
    menu->setProperty("velmor.recentFilesMenuConfigured", true);
    // Under this policy the menu emits customContextMenuRequested, which the connection below
    // relies on.
    menu->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window filters every event of the application already; its filter
    // turns a right-click on an entry into this context menu instead of
    // triggering the entry, so the menu needs no filter of its own.
    connect(menu, &QMenu::customContextMenuRequested, this,
        [this, menu](QPoint const& point) { show_recent_file_context_menu(menu, point); });
}

void FileCommands::show_recent_file_context_menu(QPoint const& position)
{
    show_recent_file_context_menu(recent_files_menu(), position);
}

// Shows the copy and reveal actions for the entry under the position, which is in the menu's own
// coordinates. The recent menus close only after one of the two actions was chosen.
void FileCommands::show_recent_file_context_menu(QMenu* menu, QPoint const& position)
{
    if (menu == nullptr) {
        return;
    }
    QAction* entry = menu->actionAt(position);
    // An entry carries its path as action data; separators and actions without a path get no
    // context menu.
    if (entry == nullptr || entry->isSeparator() || entry->data().toString().isEmpty()) {
        return;
    }
    QString const path = entry->data().toString();
    bool const folder = menu->property("velmor.recentFoldersMenu").toBool();
    QMenu popup(menu);
    popup.setObjectName(QStringLiteral("recentFileContextMenu"));
    QAction* copy = popup.addAction(folder ? WindowTexts::tr("Copy Folder Path") : WindowTexts::tr("Copy File Path"));
    copy->setObjectName(folder ? QStringLiteral("recentFolderCopyPathAction") : QStringLiteral("recentFileCopyPathAction"));
    QAction* reveal = popup.addAction(WindowTexts::tr("Open in File Explorer"));
    reveal->setObjectName(
        folder ? QStringLiteral("recentFolderOpenInExplorerAction") : QStringLiteral("recentFileOpenInExplorerAction"));
    // Captured by reference in both slots. That holds because the popup and its actions live on
    // this stack frame and exec returns only once the popup has closed.
    bool chosen = false;
    connect(copy, &QAction::triggered, this, [this, path, folder, &chosen] {
        chosen = true;
        QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(path));
        services_.show_status(folder ? WindowTexts::tr("Folder path copied") : WindowTexts::tr("File path copied"));
    });
    connect(reveal, &QAction::triggered, this, [this, path, folder, &chosen] {
        chosen = true;
        reveal_path_in_file_explorer(path, !folder);
    });
    popup.exec(menu->mapToGlobal(position));
    if (!chosen) {
        // Dismissed: the recent menus stay open for another choice.
        return;
    }
    // The entry may sit in a submenu, so the two top menus are closed along with it. When menu is
    // itself one of them it is closed twice, which does no harm.
    for (QMenu* open_menu : {menu, recent_files_menu(), recent_folders_menu()}) {
        if (open_menu != nullptr) {
            open_menu->close();
        }
    }
}

void FileCommands::reveal_path_in_file_explorer(QString const& path, bool is_file)
{
    QFileInfo const info(path);
    if (is_file) {
        if (!info.exists()) {
            services_.show_status(WindowTexts::tr("File is missing"));
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
        return;
    }
    // Stricter than a check for existence: a file that now has the folder's name counts as missing
    // too.
    if (!info.isDir()) {
        services_.show_status(WindowTexts::tr("Folder is missing"));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// A file that no longer exists is taken off the list, which is then saved and shown anew, instead
// of going on to an open that would fail.
void FileCommands::open_recent_document(QString const& path)
{
    if (QFileInfo::exists(path)) {
        open_document_path(path);
        return;
    }
    recent_files_.removeAll(path);
    save_recent_files();
    rebuild_recent_files_menu();
    services_.show_status(WindowTexts::tr("Recent file is missing"));
}

} // namespace velmor::ui

// File: open, import, place, save, export, print, close, preferences, quit.

#include "ui/main_window/main_window.h"

#include "ui/main_window/menus/menu_rows.h"

#include <QAction>
#include <QMenu>

namespace velmor::ui {

namespace {

using Icon = MenuIcon;

} // namespace

// Adds the rows in the order the user sees them, then registers their hotkeys in one block at the
// end. The rows that spell out a hotkey id therefore pass nullptr, and each action waits in a
// local until register_hotkey() takes it. A new command needs both halves: a row here and a
// registration at the right place below. The handlers capture the window, so they must not fire
// after it is gone.
void MainWindow::build_file_menu(QMenu* menu)
{
    QAction* create = add_menu_row(*this, menu,
        {QT_TR_NOOP("&New"), "fileNewAction", nullptr, {}, false, false, false, true,
            Icon::of_style(QStyle::SP_FileIcon)},
        [this](bool) { create_new_document(); });
    QAction* open = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Open..."), "fileOpenAction", nullptr, {}, false, false, false, true,
            Icon::of_style(QStyle::SP_DialogOpenButton)},
        [this](bool) { open_document(); });

    // The file commands find both menus by their object names.
    QMenu* const recent_files_menu = add_submenu(*this, menu, QT_TR_NOOP("Open &Recent File"), "fileOpenRecentMenu", false, true);
    // This method adds no rows to either recent menu; it makes them, names them and marks them.
    QMenu* const recent_folders_menu
        = add_submenu(*this, menu, QT_TR_NOOP("Open Recent &Folder"), "fileOpenRecentFolderMenu", false, true);
    // The mark sits on the menu object itself, so code that holds just a QMenu can tell the folder
    // list from the file list.
    recent_folders_menu->setProperty("velmor.recentFoldersMenu", true);
    recent_files_menu->setProperty("velmor.recentFilesMenu", true);

    QMenu* import = add_submenu(*this, menu, QT_TR_NOOP("I&mport"), "fileImportMenu", false, true);
    // The row ends after its object name, so the hotkey id, the flags and the icon keep their
    // defaults.
    QAction* scanner = add_menu_row(*this, import, {QT_TR_NOOP("From &Scanner..."), "fileImportScannerAction"},
        [this](bool) { import_from_scanner(); });
    QAction* sheet
        = add_menu_row(*this, import, {QT_TR_NOOP("Sprite Sheet to &Layers..."), "fileImportSpriteSheetAction"},
            [this](bool) { import_sprite_sheet(); });
    QAction* place
        = add_menu_row(*this, menu, {QT_TR_NOOP("Place &Embedded..."), "filePlaceEmbeddedAction"}, [this](bool) {
              // Without an open document the row does nothing. The two import rows above call
              // their commands without this test.
              if (has_active_document()) {
                  place_embedded_file();
              }
          });

    QAction* save = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Save"), "fileSaveAction", nullptr, {}, true, false, false, true,
            Icon::of_style(QStyle::SP_DialogSaveButton)},
        [this](bool) { save_document(); });
    QAction* save_as = add_menu_row(*this, menu,
        {QT_TR_NOOP("Save &As..."), "fileSaveAsAction", nullptr, {}, true, false, false, true,
            Icon::of_style(QStyle::SP_DialogSaveButton)},
        [this](bool) { save_document_as(); });
    QAction* export_flat = add_menu_row(*this, menu,
        {QT_TR_NOOP("Export Flat &Image..."), "fileExportFlatAction", nullptr, {}, true, false, false, true,
            Icon::of_style(QStyle::SP_DriveHDIcon)},
        [this](bool) { export_flat_image(); });
    QAction* export_sheet = add_menu_row(*this, menu,
        {QT_TR_NOOP("Export Layers as Sprite S&heet..."), "fileExportSpriteSheetAction", nullptr, {}, true},
        [this](bool) { export_sprite_sheet(); });
    QAction* page = add_menu_row(*this, menu,
        {QT_TR_NOOP("Page Set&up..."), "filePageSetupAction", nullptr, {}, true, false, false, true,
            Icon::of_style(QStyle::SP_FileDialogDetailedView)},
        [this](bool) { page_setup(); });
    QAction* print = add_menu_row(*this, menu,
        {QT_TR_NOOP("Prin&t..."), "filePrintAction", nullptr, {}, true, false, false, true,
            Icon::of_style(QStyle::SP_FileDialogContentsView)},
        [this](bool) { print_document(); });
    menu->addSeparator();
    QAction* close = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Close"), "fileCloseAction", nullptr, {}, true, false, false, true,
            Icon::of_style(QStyle::SP_DialogCloseButton)},
        [this](bool) {
            // With no active canvas the trigger ends here and close_active_document() is not
            // called. Close All has no such test and leaves the case of zero tabs to its own
            // command.
            if (active_canvas()) {
                close_active_document();
            }
        });
    QAction* close_all = add_menu_row(*this, menu,
        {QT_TR_NOOP("Close A&ll"), "fileCloseAllAction", nullptr, {}, true, false, false, true,
            Icon::of_style(QStyle::SP_DialogCloseButton)},
        [this](bool) { close_all_document_tabs(); });
    menu->addSeparator();
    QAction* preferences = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Preferences..."), "filePreferencesAction", nullptr, {}, false, false, false, true,
            Icon::of_style(QStyle::SP_FileDialogDetailedView)},
        [this](bool) { show_preferences(); });
    // On macOS Qt moves an action with this role to the application menu. Naming the role spares
    // Qt from guessing it from the text, which would depend on the language of the label.
    preferences->setMenuRole(QAction::PreferencesRole);
    menu->addSeparator();
    // The "this->" is needed: a plain close() in the lambda would find the local QAction* named
    // close above and not compile. Closing the window, rather than ending the application
    // directly, sends a close event, which can still be refused. The row has no object name, so it
    // cannot be looked up by one.
    QAction* quit = add_menu_row(*this, menu, {QT_TR_NOOP("&Quit"), nullptr, nullptr, {}, false, false, false, true},
        [this](bool) { this->close(); });
    quit->setMenuRole(QAction::QuitRole);

    // The commands register in this order, which decides who keeps a key
    // that two commands claim.
    register_hotkey(scanner, QStringLiteral("file.import_scanner"), QList<QKeySequence>{});
    // An empty key list still registers the command under its id, just without a default key.
    register_hotkey(sheet, QStringLiteral("file.import_sprite_sheet"), QList<QKeySequence>{});
    register_hotkey(place, QStringLiteral("file.place_embedded"), QList<QKeySequence>{});
    register_hotkey(export_sheet, QStringLiteral("file.export_sprite_sheet"), QList<QKeySequence>{});
    // From here the commands claim default keys. The order is not the menu's: Quit, the last row,
    // registers before Export Flat Image, Page Setup and Preferences, so moving a row above does
    // not change who wins a key, but moving one of these calls can.
    register_hotkey(create, QStringLiteral("file.new"), portable_keys({"Ctrl+N"}));
    register_hotkey(open, QStringLiteral("file.open"), portable_keys({"Ctrl+O"}));
    register_hotkey(save, QStringLiteral("file.save"), portable_keys({"Ctrl+S"}));
    register_hotkey(save_as, QStringLiteral("file.save_as"), portable_keys({"Ctrl+Shift+S"}));
    register_hotkey(print, QStringLiteral("file.print"), portable_keys({"Ctrl+P"}));
    register_hotkey(close, QStringLiteral("file.close"), portable_keys({"Ctrl+W"}));
    register_hotkey(close_all, QStringLiteral("file.close_all"), portable_keys({"Ctrl+Shift+W"}));
    register_hotkey(quit, QStringLiteral("file.quit"), portable_keys({"Ctrl+Q"}));
    register_hotkey(export_flat, QStringLiteral("file.export_flat"), QList<QKeySequence>{});
    register_hotkey(page, QStringLiteral("file.page_setup"), QList<QKeySequence>{});
    register_hotkey(preferences, QStringLiteral("file.preferences"), portable_keys({"Ctrl+,"}));
}

} // namespace velmor::ui

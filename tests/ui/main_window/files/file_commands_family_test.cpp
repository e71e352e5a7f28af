/*
 * Exercises the file commands without a real main window: opening, saving, the recent lists and
 * the refusals. Family joins the commands to a fake window, and its hooks turn what the commands
 * ask for into sessions, History rows and a list of saved sessions that the tests then compare.
 * Recent files and folders also pass through the settings, so a second Family can read what the
 * first one stored. The fixture clears those settings before each test.
 */
#include "ui/main_window/files/file_commands.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/fake_window_services.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;
// Qualified: the window-level file tests name their fixture FileCommands.
using FamilyCommands = velmor::ui::FileCommands;

// The layers share one colour, so a flattened picture has that colour too, whatever the number of
// layers.
Document solid_document(int width, int height, QColor const& color, int layers = 1)
{
    Document document(width, height, PixelFormat::rgba8());
    for (int i = 0; i < layers; ++i) {
        document.add_pixel_layer(
            "Layer " + std::to_string(i + 1), make_solid_pixels(width, height, color, PixelFormat::rgba8()));
    }
    return document;
}

// Leaves a file of zero bytes, closed when the QFile goes out of scope, and returns its full path.
// That is enough for the recent lists, which are not expected to read it.
QString touched_file(QTemporaryDir const& folder, QString const& name)
{
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return file.fileName();
}

// Gives the paths in menu order. Separators, submenus and entries without data, which name no
// file, are passed over.
QStringList menu_entries(QMenu const& menu)
{
    QStringList paths;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->menu() == nullptr && !action->data().toString().isEmpty()) {
            paths << action->data().toString();
        }
    }
    return paths;
}

// The file commands on a fake window whose sessions the hooks open, find and
// mark saved, recording the History rows they are asked for.
struct Family {
    // The members are built in this order and destroyed in reverse. The commands come last because
    // their hooks reach into the three members above them, which therefore have to exist first and
    // go last.
    FakeWindowServices window;
    QStringList history_rows;
    std::vector<DocumentSession*> saved_sessions;
    FamilyCommands commands{window.parent, window, hooks()};

    // The hooks capture `this`, so a Family has to stay where it was built; a copy or a move would
    // leave them pointing at the old object.
    FileWindowHooks hooks()
    {
        FileWindowHooks made;
        made.add_session = [this](Document document, QString const& title, QString const& path,
                               std::shared_ptr<psd::MergedComposite const>) {
            // The merged picture that comes with an opened file is ignored; the fake session takes
            // just the document, the title and the path.
            window.open(std::move(document), title).path = path;
        };
        // This hook and update_history feed the same list, so a test sees the rows in the order
        // they were asked for, whichever hook was used.
        made.begin_history_of_new_session = [this](QString const& label) { history_rows << label; };
        made.update_history = [this](QString const& label) { history_rows << label; };
        // Null tells the commands that the session has closed.
        made.session_with_id = [this](std::int64_t id) -> DocumentSession* {
            for (auto const& session : window.sessions) {
                if (session->id == id) {
                    return session.get();
                }
            }
            return nullptr;
        };
        made.set_session_saved = [this](DocumentSession& session) { saved_sessions.push_back(&session); };
        return made;
    }
};

class FileCommandsFamily : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::test_application();
        test::clear_test_settings();
    }
};

TEST_F(FileCommandsFamily, RecentFilesKeepNewestFirstOnceAndOutliveTheFamily)
{
    QTemporaryDir folder;
    QString const first = touched_file(folder, "first.png");
    QString const second = touched_file(folder, "second.psd");
    {
        // The block ends the first family before the next one loads, so what `reopened` lists can
        // have come from the settings alone.
        Family family;
        auto* menu = new QMenu(&family.window.parent);
        menu->setObjectName(QStringLiteral("fileOpenRecentMenu"));
        family.commands.add_recent_file(first);
        family.commands.add_recent_file(second);
        // Adding a path again moves it to the front instead of listing it twice: first, second,
        // first gives first, second.
        family.commands.add_recent_file(first);
        EXPECT_EQ(family.commands.recent_files(), (QStringList{first, second}));
        EXPECT_EQ(menu_entries(*menu), (QStringList{first, second}));
        // Folders are a list of their own.
        family.commands.add_recent_folder(folder.path());
        EXPECT_EQ(family.commands.recent_files(), (QStringList{first, second}));
        EXPECT_EQ(family.commands.recent_folders(), QStringList{folder.path()});
    }
    Family reopened;
    reopened.commands.load_recent_files();
    reopened.commands.load_recent_folders();
    EXPECT_EQ(reopened.commands.recent_files(), (QStringList{first, second}));
    EXPECT_EQ(reopened.commands.recent_folders(), QStringList{folder.path()});

    // An entry whose file went is dropped when chosen, in the settings too.
    ASSERT_TRUE(QFile::remove(second));
    reopened.commands.open_recent_document(second);
    EXPECT_EQ(reopened.commands.recent_files(), QStringList{first});
    EXPECT_EQ(reopened.window.statuses.value(0), "Recent file is missing");
    EXPECT_TRUE(reopened.window.sessions.empty());
    // A third family reads the settings afresh, which shows that the removal was stored and not
    // just made in the list of `reopened`.
    Family later;
    later.commands.load_recent_files();
    EXPECT_EQ(later.commands.recent_files(), QStringList{first});
}

TEST_F(FileCommandsFamily, RecentFilesStopAtTheirCapDroppingTheOldest)
{
    Family family;
    // Five more than the cap of 200. The newest, 205, stands first, and 1 to 5 fall off the end,
    // so the last one left is 6.
    for (int i = 1; i <= 205; ++i) {
        family.commands.add_recent_file(QStringLiteral("/pictures/%1.png").arg(i));
    }
    ASSERT_EQ(family.commands.recent_files().size(), 200);
    EXPECT_EQ(family.commands.recent_files().first(), "/pictures/205.png");
    EXPECT_EQ(family.commands.recent_files().last(), "/pictures/6.png");
}

TEST_F(FileCommandsFamily, SaveWritesTheActiveDocumentAndMakesTheFileItsOwn)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("saved.png");
    Family family;
    DocumentSession& session = family.window.open(solid_document(5, 3, QColor(10, 200, 30)));

    ASSERT_TRUE(family.commands.save_document_to_path(path, std::nullopt, false));

    QImage const written(path);
    ASSERT_EQ(written.size(), QSize(5, 3));
    // (4, 2) is the last pixel of a 5 by 3 picture, so the fill is checked at the far corner.
    EXPECT_EQ(written.pixelColor(4, 2), QColor(10, 200, 30));
    EXPECT_EQ(session.path, path);
    EXPECT_EQ(session.title, "saved.png");
    EXPECT_EQ(family.saved_sessions, std::vector<DocumentSession*>{&session});
    EXPECT_EQ(family.history_rows, QStringList{"Save"});
    EXPECT_EQ(family.commands.recent_files(), QStringList{path});
    EXPECT_EQ(family.window.statuses.last(), "Saved " + path);
    // The text being typed is part of what is written; a save is no edit.
    EXPECT_EQ(family.window.text_editor_finishes, 1);
    EXPECT_TRUE(family.window.undo_labels.isEmpty());
}

TEST_F(FileCommandsFamily, AFlattenedCopyLeavesTheLayeredDocumentUnsaved)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("copy.png");
    Family family;
    DocumentSession& session = family.window.open(solid_document(4, 4, QColor(200, 40, 40), 2), "Layered.psd");

    // With `true` and two layers the file is a copy: it is written, but the session keeps its
    // title and empty path and is not marked saved, since the layers exist in the tab alone.
    ASSERT_TRUE(family.commands.save_document_to_path(path, std::nullopt, true));

    EXPECT_EQ(QImage(path).pixelColor(0, 0), QColor(200, 40, 40));
    EXPECT_TRUE(session.path.isEmpty());
    EXPECT_EQ(session.title, "Layered.psd");
    EXPECT_TRUE(family.saved_sessions.empty());
    EXPECT_EQ(family.window.statuses.last(), "Saved flattened copy " + path);
}

TEST_F(FileCommandsFamily, OutputWithoutADocumentWritesNothing)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("never.png");
    std::vector<std::function<void(FamilyCommands&)>> const commands{
        [](FamilyCommands& files) { EXPECT_FALSE(files.save_document()); },
        [](FamilyCommands& files) { EXPECT_FALSE(files.save_document_as()); },
        [&](FamilyCommands& files) { EXPECT_FALSE(files.save_document_to_path(path, std::nullopt, false)); },
        [](FamilyCommands& files) { files.export_flat_image(); },
        [](FamilyCommands& files) { files.export_sprite_sheet(); },
        [](FamilyCommands& files) { files.print_document(); },
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        // A new family for each command, so the one status it has to show cannot come from the
        // command before.
        Family family;
        commands[i](family.commands);
        EXPECT_EQ(family.window.statuses, QStringList{"No document"});
        EXPECT_EQ(family.window.text_editor_finishes, 0);
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    }
}

TEST_F(FileCommandsFamily, ASaveWhoseSessionClosedMeanwhileWritesNothing)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("gone.png");
    Family family;
    DocumentSession& session = family.window.open(solid_document(2, 2, Qt::black));
    FileWindowHooks hooks = family.hooks();
    // The session is still in the fake window, but the commands can no longer find it by its id,
    // which is how a tab closed during the save looks to them.
    hooks.session_with_id = [](std::int64_t) -> DocumentSession* { return nullptr; };
    FamilyCommands commands(family.window.parent, family.window, hooks);

    EXPECT_FALSE(commands.save_document_to_path(path, std::nullopt, false));

    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(session.path.isEmpty());
    EXPECT_TRUE(commands.recent_files().isEmpty());
}

TEST_F(FileCommandsFamily, OpensAndImportsAreRefusedUnderThePreviewEditLock)
{
    QTemporaryDir folder;
    QImage picture(3, 3, QImage::Format_RGBA8888);
    picture.fill(Qt::blue);
    QString const path = folder.filePath("picture.png");
    ASSERT_TRUE(picture.save(path));
    std::vector<std::function<void(FamilyCommands&)>> const commands{
        [&](FamilyCommands& files) { EXPECT_FALSE(files.open_document_path(path)); },
        [&](FamilyCommands& files) {
            files.open_document_paths({ path, path });
        },
        [&](FamilyCommands& files) { files.open_recent_document(path); },
        [&](FamilyCommands& files) { files.open_dialog_in_folder(folder.path()); },
        [](FamilyCommands& files) { files.import_sprite_sheet(); },
        [](FamilyCommands& files) { files.import_from_scanner(); },
        [](FamilyCommands& files) { EXPECT_FALSE(files.accept_open_file_drag(nullptr)); },
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        Family family;
        // The lock is held to the end of the round. It is declared after the family, so it is
        // released before the window it came from is destroyed.
        PreviewDialogEditLock const lock = family.window.lock_preview_dialog_edits();
        commands[i](family.commands);
        // At least one message, since a command that takes several paths may report more than
        // once.
        EXPECT_GE(family.window.lock_messages, 1);
        EXPECT_TRUE(family.window.sessions.empty());
        EXPECT_TRUE(family.history_rows.isEmpty());
        EXPECT_TRUE(family.commands.recent_files().isEmpty());
    }
}

TEST_F(FileCommandsFamily, AnOpenedFileBecomesASessionWithOnlyOpenInItsHistory)
{
    QTemporaryDir folder;
    QImage picture(6, 4, QImage::Format_RGBA8888);
    picture.fill(QColor(20, 30, 240));
    QString const path = folder.filePath("opened.png");
    ASSERT_TRUE(picture.save(path));
    Family family;

    ASSERT_TRUE(family.commands.open_document_path(path));

    ASSERT_EQ(family.window.sessions.size(), 1U);
    DocumentSession const& opened = *family.window.sessions.front();
    EXPECT_EQ(opened.path, path);
    EXPECT_EQ(opened.title, "opened.png");
    EXPECT_EQ(opened.document.width(), 6);
    EXPECT_EQ(family.history_rows, QStringList{"Open"});
    EXPECT_EQ(family.commands.recent_files(), QStringList{path});
    // Opening a file records its folder too, in the list kept apart from the files.
    EXPECT_EQ(family.commands.recent_folders(), QStringList{folder.path()});
    EXPECT_EQ(family.window.statuses.last(), "Opened " + path);
}

} // namespace

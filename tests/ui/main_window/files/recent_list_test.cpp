/*
 * Tests the lists of recently used files and folders and the menu built from them. Paths are held
 * in a plain QStringList, newest first; adding, cleaning, saving and loading work on that list,
 * and fill_recent_menu turns it into numbered entries, submenus for later ranges and a Clear
 * entry. Choosing an entry or Clear reaches the caller through hooks passed to fill_recent_menu.
 * The menu tests feed it made-up paths, so no such files need to exist.
 */
#include "ui/main_window/files/recent_list.h"
#include "ui/main_window/files/recent_menu.h"

#include "tests/support/qt_test_application.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

// Counts from 1, so the number in a path is also its place in the menu: the 51st entry is
// /pictures/51.png.
QStringList numbered_paths(int count)
{
    QStringList paths;
    for (int i = 1; i <= count; ++i) {
        paths << QStringLiteral("/pictures/%1.png").arg(i);
    }
    return paths;
}

// Recognises a path entry by the path kept in its data, which leaves out separators, range
// submenus and the Clear entry. It looks at one menu level, so the entries of a submenu need a
// call of their own.
QList<QAction*> entries_of(QMenu const& menu)
{
    QList<QAction*> entries;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->menu() == nullptr && !action->data().toString().isEmpty()) {
            entries << action;
        }
    }
    return entries;
}

TEST(RecentList, KeepsEachPathOnceNewestFirstUpToTheCap)
{
    QStringList entries;
    EXPECT_FALSE(add_recent_entry(entries, QString()));
    // One path more than the cap of 200: adding number 201 pushes out number 1, leaving 201 down
    // to 2.
    for (QString const& path : numbered_paths(201)) {
        add_recent_entry(entries, path);
    }
    ASSERT_EQ(entries.size(), 200);
    EXPECT_EQ(entries.first(), "/pictures/201.png");
    EXPECT_EQ(entries.last(), "/pictures/2.png");
    // A path already in the list moves to the front instead of being added again, so the size
    // stays at 200.
    add_recent_entry(entries, "/pictures/100.png");
    EXPECT_EQ(entries.size(), 200);
    EXPECT_EQ(entries.first(), "/pictures/100.png");
    EXPECT_EQ(entries.count("/pictures/100.png"), 1);
    // A relative path is stored as an absolute one, resolved against the current directory.
    add_recent_entry(entries, "relative/shot.png");
    EXPECT_EQ(entries.first(), QDir::current().absoluteFilePath("relative/shot.png"));
}

TEST(RecentList, DropsVanishedAndBlankEntriesWhenLoaded)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    QTemporaryDir folder;
    QFile kept(folder.filePath("kept.png"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    QDir(folder.path()).mkdir("sub");
    // One entry of each sort: vanished, blank, a file and a directory. The files list keeps
    // whatever exists, even the directory, while the folders list keeps the directory alone.
    QStringList const stored{folder.filePath("gone.png"), "  ", folder.filePath("kept.png"), folder.filePath("sub")};
    EXPECT_EQ(cleaned_recent_entries(stored, RecentKind::files), (QStringList{folder.filePath("kept.png"), folder.filePath("sub")}));
    EXPECT_EQ(cleaned_recent_entries(stored, RecentKind::folders), QStringList{folder.filePath("sub")});
    // The uncleaned list is saved on purpose: of its four entries two come back. The folders list
    // stays empty, which shows that the two kinds are stored apart.
    save_recent_entries(RecentKind::files, stored);
    EXPECT_EQ(load_recent_entries(RecentKind::files).size(), 2);
    EXPECT_TRUE(load_recent_entries(RecentKind::folders).isEmpty());
}

TEST(RecentList, EscapesAmpersandsInEntryTexts)
{
    // In a menu text a single ampersand marks the shortcut key, here the digit 3, so the one in
    // the path is doubled to be shown as itself.
    EXPECT_EQ(recent_entry_text(3, "/art/Tom & Jerry.psd"), "&3 /art/Tom && Jerry.psd");
    EXPECT_EQ(recent_range_title(RecentKind::folders, 51, 100), "Recent Folders 51-100");
}

TEST(RecentMenu, ShowsFiftyEntriesThenRangeSubmenus)
{
    velmor::test::test_application();
    struct Case {
        int count;
        QStringList submenus;
    };
    // The counts sit on the edges: 50 entries fit without a submenu, 51 need a range holding a
    // single entry, and 200 fill three ranges of 50.
    for (Case const& c : {Case{0, {}}, Case{50, {}}, Case{51, {"Recent Files 51-51"}},
             Case{200, {"Recent Files 51-100", "Recent Files 101-150", "Recent Files 151-200"}}}) {
        QMenu menu;
        int configured = 0;
        // Only the third hook is given; it must run once for each range submenu, which the count
        // below checks.
        fill_recent_menu(&menu, numbered_paths(c.count), RecentKind::files,
            {{}, {}, [&configured](QMenu*) { ++configured; }});
        EXPECT_EQ(menu.isEnabled(), c.count > 0) << c.count;
        EXPECT_EQ(entries_of(menu).size(), std::min(c.count, 50)) << c.count;
        QStringList titles;
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr) {
                titles << action->text();
            }
        }
        EXPECT_EQ(titles, c.submenus) << c.count;
        EXPECT_EQ(configured, c.submenus.size());
        EXPECT_EQ(menu.findChild<QAction*>("fileClearRecentAction") != nullptr, c.count > 0);
        if (c.count == 51) {
            QMenu* range = menu.findChild<QMenu*>("fileOpenRecentRangeMenu51");
            ASSERT_NE(range, nullptr);
            ASSERT_EQ(entries_of(*range).size(), 1);
            EXPECT_EQ(entries_of(*range).first()->text(), "&51 /pictures/51.png");
            EXPECT_EQ(entries_of(*range).first()->data().toString(), "/pictures/51.png");
            QList<QAction*> const actions = menu.actions();
            // With 51 paths, actions 0 to 49 are entries, 50 is a separator, 51 the range submenu,
            // 52 a separator and 53 Clear.
            EXPECT_TRUE(actions[50]->isSeparator());
            EXPECT_TRUE(actions[52]->isSeparator());
            EXPECT_EQ(actions[53]->objectName(), "fileClearRecentAction");
        }
    }
}

TEST(RecentMenu, ARefillLeavesNoOldRangeMenuBehind)
{
    velmor::test::test_application();
    QMenu menu;
    // The first fill makes ranges 51-100 and 101-120, the second only 51-60. No events are handled
    // in between, so submenus merely queued for deletion would still be found as children.
    fill_recent_menu(&menu, numbered_paths(120), RecentKind::files, {});
    fill_recent_menu(&menu, numbered_paths(60), RecentKind::files, {});
    QList<QMenu*> const ranges = menu.findChildren<QMenu*>();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges.first()->title(), "Recent Files 51-60");
}

TEST(RecentMenu, EntriesAndClearReachTheirHooks)
{
    velmor::test::test_application();
    QMenu menu;
    QStringList opened;
    int cleared = 0;
    fill_recent_menu(&menu, {"/a/b.png", "/a/c.png"}, RecentKind::folders,
        {[&opened](QString const& path) { opened << path; }, [&cleared] { ++cleared; }, {}});
    entries_of(menu)[1]->trigger();
    // Events are handled before the check, so a hook that is queued rather than called at once has
    // run by then.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, QStringList{"/a/c.png"});
    // The Clear entry of the folders menu has an object name of its own, different from the one in
    // the files menu.
    QAction* clear = menu.findChild<QAction*>("fileClearRecentFoldersAction");
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(cleared, 1);
}

} // namespace

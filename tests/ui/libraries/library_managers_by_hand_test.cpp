// The library managers and the brush tip picker worked as a person works
// them: clicks, double-clicks, the Delete key and the right button go to the
// window at the control's position.
#include "ui/libraries/brushes/brush_tip_library.h"
#include "ui/libraries/brushes/brush_tip_manager.h"
#include "ui/libraries/brushes/brush_tip_picker.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "ui/libraries/gradients/gradient_manager.h"
#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/patterns/pattern_manager.h"
#include "ui/libraries/styles/style_browser_widget.h"
#include "ui/libraries/styles/style_library.h"
#include "ui/libraries/styles/style_manager.h"

#include "core/presets/builtin_gradient_presets.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Finds a dialog by object name among the visible top-level windows. The result is null when none
// matches or the match is not a QDialog, so callers must check it.
QDialog* shown_dialog(QString const& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible()) {
            return qobject_cast<QDialog*>(widget);
        }
    }
    return nullptr;
}

// Runs `open` (which shows the dialog and waits for it) and hands the shown
// dialog to `body`; a dialog the body leaves open is closed afterwards.
void with_dialog(QString const& name, std::function<void()> const& open, std::function<void(QDialog&)> const& body)
{
    // Stays false if the dialog is not found, because the ASSERT in the timer leaves only the
    // lambda. The check after `open` then fails as well.
    bool ran = false;
    // Must be queued before `open`, which blocks until the dialog closes; the timer fires in the
    // event loop that runs in the meantime.
    QTimer::singleShot(0, [&] {
        QDialog* dialog = shown_dialog(name);
        ASSERT_NE(dialog, nullptr) << name.toStdString();
        body(*dialog);
        ran = true;
        // A failed ASSERT in the body returns to this point, so the dialog is closed in that case
        // too and `open` can come back.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    open();
    EXPECT_TRUE(ran) << name.toStdString();
}

// The next message box is answered with `button`.
void answer_next_box(QMessageBox::StandardButton button)
{
    // Call this right before the action that opens the box. The timer fires on the next turn of an
    // event loop, which has to be the one the box runs; if it fires earlier there is no modal
    // widget and the ASSERT fails.
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(button)->click();
    });
}

// The row's centre in the tree's viewport, where a person points at it.
QPoint row_centre(QTreeWidget& tree, QTreeWidgetItem* item)
{
    // The rectangle is in viewport coordinates, so the point must be used with tree.viewport() and
    // not with the tree. The row must not be hidden in a collapsed folder, or it has no rectangle
    // to point at.
    return tree.visualItemRect(item).center();
}

QTreeWidgetItem* row_named(QTreeWidget& tree, QString const& text)
{
    // Without MatchRecursive only top-level rows would be searched. If several rows carry the
    // text, the first one found is taken.
    QList<QTreeWidgetItem*> const found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Click a row, press Delete, say Yes: the row is gone.
void delete_row_by_hand(QTreeWidget& tree, QString const& text)
{
    QTreeWidgetItem* row = row_named(tree, text);
    ASSERT_NE(row, nullptr) << text.toStdString();
    // The click makes the row current and brings the focus to the tree, so that the Delete key
    // then means this row.
    ASSERT_TRUE(test::click_as_user(tree.viewport(), Qt::LeftButton, {}, row_centre(tree, row)));
    // Queued between the click and the key, so that the box is the next thing to open.
    answer_next_box(QMessageBox::Yes);
    ASSERT_TRUE(test::press_key_as_user(&tree, Qt::Key_Delete));
    // Searches again instead of using `row`, which may point to a deleted item by now.
    EXPECT_EQ(row_named(tree, text), nullptr) << text.toStdString();
}

// Returns false both when the row is missing and when the double-click fails, so the caller can
// put one ASSERT around it. The null check has to come first, as row_centre needs a row.
bool double_click_row(QTreeWidget& tree, QString const& text)
{
    QTreeWidgetItem* row = row_named(tree, text);
    return row != nullptr && test::double_click_as_user(tree.viewport(), Qt::LeftButton, {}, row_centre(tree, row));
}

// In a manager holding "Gone" and "Kept": Delete takes "Gone", and a
// double-click on "Kept" chooses it and closes the manager.
void delete_gone_and_choose_kept(QDialog& dialog, char const* tree_name)
{
    auto* tree = dialog.findChild<QTreeWidget*>(QLatin1String(tree_name));
    ASSERT_NE(tree, nullptr) << tree_name;
    // The deletion comes first because the double-click closes the manager. "Kept" must still be
    // found afterwards, so this also shows that only the one row was removed.
    delete_row_by_hand(*tree, QStringLiteral("Gone"));
    ASSERT_TRUE(double_click_row(*tree, QStringLiteral("Kept")));
    EXPECT_FALSE(dialog.isVisible());
}

// An opaque 4 by 4 image in a single colour. Only red varies, so solid(1) and solid(2) give two
// patterns with different pixels.
PixelBuffer solid(std::uint8_t red)
{
    PixelBuffer pixels(4, 4, PixelFormat::rgba8());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = red;
            p[1] = 20;
            p[2] = 30;
            p[3] = 255;
        }
    }
    return pixels;
}

// The smallest brush tip these tests need: 8 by 8 grey pixels, all at the full value 255.
QImage white_tip()
{
    QImage image(8, 8, QImage::Format_Grayscale8);
    image.fill(255);
    return image;
}

// Holds only the folder. The tests create their libraries as locals or inside a ManagerRun, so
// those are gone before `dir` is removed.
class LibraryByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::test_application();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(LibraryByHand, BrushTipManagerDeletesWithTheKeyAndUsesADoubleClickedTip)
{
    BrushTipLibrary library(dir.filePath("brushes"));
    library.add_tip("Gone", white_tip(), 0.25);
    QString const kept = library.add_tip("Kept", white_tip(), 0.25);
    // This manager reports the chosen tip through a callback, not a return value, so the id is
    // caught here and read after the dialog has closed.
    QString used;
    with_dialog(QStringLiteral("brushTipManagerDialog"),
        [&] { request_brush_tip_manager(nullptr, library, {}, {}, [&](QString const& id) { used = id; }); },
        [](QDialog& dialog) { delete_gone_and_choose_kept(dialog, "brushTipManagerTree"); });
    // The key has to delete from the library and not just from the tree.
    EXPECT_EQ(library.entries().size(), 1u);
    EXPECT_EQ(used, kept);
}

TEST_F(LibraryByHand, PatternManagerDeletesWithTheKeyAndReturnsADoubleClickedPattern)
{
    PatternLibrary library(dir.filePath("patterns"));
    // The two entries differ in their pixels as well as their names.
    library.add_pattern("Gone", solid(1), {});
    QString const kept = library.add_pattern("Kept", solid(2), {});
    QString result;
    with_dialog(QStringLiteral("patternManagerDialog"), [&] { result = request_pattern_manager(nullptr, library, {}, {}); },
        [](QDialog& dialog) { delete_gone_and_choose_kept(dialog, "patternManagerTree"); });
    EXPECT_EQ(library.entries().size(), 1u);
    EXPECT_EQ(result, kept);
}

TEST_F(LibraryByHand, StyleManagerDeletesWithTheKeyAndReturnsADoubleClickedStyle)
{
    StyleLibrary library(dir.filePath("styles"));
    library.add_style("Gone", LayerStyle{}, std::nullopt, {});
    QString const kept = library.add_style("Kept", LayerStyle{}, std::nullopt, {});
    QString result;
    with_dialog(QStringLiteral("styleManagerDialog"), [&] { result = request_style_manager(nullptr, library, {}); },
        [](QDialog& dialog) { delete_gone_and_choose_kept(dialog, "styleManagerTree"); });
    // Checks the library itself after the manager has closed, as the helper looked only at rows.
    EXPECT_EQ(library.entries().size(), 1u);
    EXPECT_EQ(result, kept);
}

TEST_F(LibraryByHand, GradientManagerReturnsADoubleClickedGradient)
{
    GradientLibrary library(dir.filePath("gradients"));
    // A built-in preset supplies a ready gradient, since its stops don't matter to this test.
    QString const id = library.add_gradient("Sunset", builtin_gradient_presets().front().gradient, {}, {});
    QString result;
    with_dialog(QStringLiteral("gradientManagerDialog"),
        [&] { result = request_gradient_manager(nullptr, library, {}, std::nullopt); },
        [&](QDialog& dialog) {
            auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("gradientManagerTree"));
            ASSERT_NE(tree, nullptr);
            // If the double-click did not close the manager, with_dialog would reject it, and
            // `result` would be empty instead of `id`.
            ASSERT_TRUE(double_click_row(*tree, QStringLiteral("Sunset")));
        });
    EXPECT_EQ(result, id);
}

TEST_F(LibraryByHand, StyleBrowserRightClickOffersTheExport)
{
    StyleLibrary library(dir.filePath("styles"));
    library.add_style("Lone", LayerStyle{}, std::nullopt, {});
    StyleBrowserWidget browser(&library, nullptr);
    browser.resize(300, 200);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    browser.reload({});
    QString offered;
    // Queued before the right-click, so the menu gets read and closed even if showing it keeps the
    // click from returning.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            auto* action = menu->findChild<QAction*>(QStringLiteral("styleBrowserExportAction"));
            // "none" marks a menu that lacks the action. If no menu opens at all, `offered` stays
            // empty and the wait below runs out, so the two failures can be told apart.
            offered = action != nullptr ? action->text() : QStringLiteral("none");
            menu->close();
        }
    });
    // The browser is itself the tree widget, so the row helpers work on it directly.
    QTreeWidgetItem* row = row_named(browser, QStringLiteral("Lone"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(test::click_as_user(browser.viewport(), Qt::RightButton, {}, row_centre(browser, row)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !offered.isEmpty(); }, 2000));
    EXPECT_EQ(offered, QStringLiteral("Export to .asl\u2026"));
}

TEST_F(LibraryByHand, BrushTipPickerOpensOnAClickAndTakesTheClickedTip)
{
    BrushTipLibrary library(dir.filePath("brushes"));
    QString const id = library.add_tip("Dab", white_tip(), 0.25);
    // Declared after `library`, so it is destroyed first and takes the picker it owns along while
    // the library still exists.
    QWidget host;
    auto* picker = new BrushTipPicker(library, &host);
    host.resize(300, 60);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QString chosen;
    QObject::connect(picker, &BrushTipPicker::tip_selected, [&](QString const& tip) { chosen = tip; });

    ASSERT_TRUE(test::click_as_user(picker));
    QFrame* popup = nullptr;
    // The predicate assigns `popup`, so it is set for the lines below once the wait succeeds. The
    // popup is created by the click, which is why it is looked up on every try.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        popup = picker->findChild<QFrame*>(QStringLiteral("brushTipPickerPopup"));
        return popup != nullptr && popup->isVisible();
    }));
    auto* list = popup->findChild<QListWidget*>(QStringLiteral("brushTipPickerList"));
    ASSERT_NE(list, nullptr);
    QList<QListWidgetItem*> const rows = list->findItems(QStringLiteral("Dab"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    // As with the trees, item rectangles are relative to the viewport, so the click goes there.
    ASSERT_TRUE(test::click_as_user(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows.front()).center()));
    EXPECT_EQ(chosen, id);
    EXPECT_EQ(picker->current_tip_id(), id);
    // The popup must be destroyed and not merely hidden. That can take another turn of the event
    // loop, hence the wait, and from here on `popup` must not be used.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->findChild<QFrame*>(QStringLiteral("brushTipPickerPopup")) == nullptr; }));
}

// One manager as the table below drives it: its library in `folder` holding
// one entry "Kept", the manager run on it (the id it chose), and the stored
// name of that entry now.
struct ManagerRun {
    QString kept_id;
    // Blocks until the manager closes, so it has to be called through with_dialog.
    std::function<QString()> open;
    // Asks the library, not the dialog, so it shows whether a typed name was really stored.
    std::function<QString()> kept_name;
};

// The strings are the object names by which the test finds the widgets. `make` builds a fresh
// library in the given folder, and nothing of it exists until the test calls it.
struct ManagerCase {
    char const* dialog;
    char const* tree;
    std::vector<char const*> fields; // the name field first
    char const* use_button;
    std::function<ManagerRun(QString const& folder)> make;
};

// This table is built before main runs, when there is no application object yet. It therefore
// holds only names and lambdas; images, patterns and libraries are created inside `make`, once the
// fixture has set up the application.
std::vector<ManagerCase> const manager_cases{
    {"brushTipManagerDialog", "brushTipManagerTree", {"brushTipNameEdit", "brushTipFolderEdit", "brushTipSpacingSpin"},
        "brushTipManagerUseButton",
        [](QString const& folder) {
            // Shared ownership, because both lambdas outlive this call and must see the same
            // library: what is renamed through `open` is read back by `kept_name`.
            auto library = std::make_shared<BrushTipLibrary>(folder);
            QString const id = library->add_tip("Kept", white_tip(), 0.25);
            // Carries the id from the callback to the return value, giving this manager the same
            // form of `open` as the others. It stays empty if no tip is chosen.
            auto used = std::make_shared<QString>();
            return ManagerRun{id,
                [library, used] {
                    request_brush_tip_manager(nullptr, *library, {}, {}, [used](QString const& tip) { *used = tip; });
                    return *used;
                },
                [library, id] { return library->find_entry(id)->name; }};
        }},
    {"patternManagerDialog", "patternManagerTree", {"patternManagerNameEdit", "patternManagerFolderEdit"},
        "patternManagerUseButton",
        [](QString const& folder) {
            auto library = std::make_shared<PatternLibrary>(folder);
            QString const id = library->add_pattern("Kept", solid(2), {});
            // The manager returns the id itself, so no holder is needed as for the brush tips.
            return ManagerRun{id, [library] { return request_pattern_manager(nullptr, *library, {}, {}); },
                [library, id] { return library->find_entry(id)->name; }};
        }},
    {"styleManagerDialog", "styleManagerTree", {"styleManagerNameEdit", "styleManagerFolderEdit"},
        "styleManagerUseButton",
        [](QString const& folder) {
            auto library = std::make_shared<StyleLibrary>(folder);
            QString const id = library->add_style("Kept", LayerStyle{}, std::nullopt, {});
            return ManagerRun{id, [library] { return request_style_manager(nullptr, *library, {}); },
                [library, id] { return library->find_entry(id)->name; }};
        }},
    {"gradientManagerDialog", "gradientManagerTree", {"gradientManagerNameEdit", "gradientManagerFolderEdit"},
        "gradientManagerUseButton",
        [](QString const& folder) {
            auto library = std::make_shared<GradientLibrary>(folder);
            QString const id = library->add_gradient("Kept", builtin_gradient_presets().front().gradient, {}, {});
            return ManagerRun{id, [library] { return request_gradient_manager(nullptr, *library, {}, std::nullopt); },
                [library, id] { return library->find_entry(id)->name; }};
        }},
};

// Return in a manager's field confirms the field (a typed name renames the
// entry) and leaves the manager open; its "Use …" button still chooses the
// entry and closes it.
TEST_F(LibraryByHand, ReturnInAManagersFieldConfirmsItAndLeavesTheManagerOpen)
{
    for (ManagerCase const& manager : manager_cases) {
        // Adds the dialog's name to a failure message, which would otherwise not tell which table
        // row failed.
        SCOPED_TRACE(manager.dialog);
        // Each manager gets its own subfolder, so the libraries don't see each other's files.
        // `run` keeps the library alive until the end of this turn of the loop.
        ManagerRun const run = manager.make(dir.filePath(QString::fromLatin1(manager.dialog)));
        QString chosen;
        with_dialog(QString::fromLatin1(manager.dialog), [&] { chosen = run.open(); }, [&](QDialog& dialog) {
            auto* tree = dialog.findChild<QTreeWidget*>(QLatin1String(manager.tree));
            ASSERT_NE(tree, nullptr);
            QTreeWidgetItem* row = row_named(*tree, QStringLiteral("Kept"));
            ASSERT_NE(row, nullptr);
            // Makes "Kept" the current entry, the one the fields and the use button act on.
            ASSERT_TRUE(test::click_as_user(tree->viewport(), Qt::LeftButton, {}, row_centre(*tree, row)));
            for (char const* name : manager.fields) {
                auto* field = dialog.findChild<QWidget*>(QLatin1String(name));
                ASSERT_NE(field, nullptr) << name;
                // Only the first field, the name, gets new text. In the others Return is pressed
                // on the unchanged value.
                if (field == dialog.findChild<QWidget*>(QLatin1String(manager.fields.front()))) {
                    // Selects the old name so that typing replaces it; otherwise the result could
                    // be "KeptRenamed".
                    ASSERT_TRUE(test::press_key_as_user(field, Qt::Key_A, Qt::ControlModifier));
                    for (char const letter : QByteArrayLiteral("Renamed")) {
                        // The letters go to the window and from there to the widget with the
                        // focus, as on a real keyboard, so they reach the field only while it
                        // holds the focus.
                        QTest::keyClick(dialog.windowHandle(), letter);
                    }
                }
                // Qt dialogs pass an unhandled Return on to their default button, which could
                // close the manager. This is why the dialog is checked after every single field.
                ASSERT_TRUE(test::press_key_as_user(field, Qt::Key_Return)) << name;
                EXPECT_TRUE(dialog.isVisible()) << name;
            }
            EXPECT_EQ(run.kept_name(), QStringLiteral("Renamed"));
            ASSERT_TRUE(test::click_as_user(dialog.findChild<QPushButton*>(QLatin1String(manager.use_button))));
            EXPECT_FALSE(dialog.isVisible());
        });
        // The id must still be the one given at creation, since renaming changes the name only.
        EXPECT_EQ(chosen, run.kept_id);
    }
}

} // namespace

/*
 * Drives StyleBrowserWidget against a real StyleLibrary kept in a temporary directory, so rows,
 * ids and exported files come from stored styles. The fixture adds four styles before a test
 * starts; each test then builds its own widget on the library pointer, calls reload and finds rows
 * by their visible text. Folder rows carry their style count in that text, as in "Text (2)", so
 * adding a style to the fixture changes the labels the tests look up. Library edits made in
 * mid-test reach the widget without a call to reload, and the export test steers blocking dialogs
 * with answers queued beforehand.
 */
#include "ui/libraries/styles/style_browser_widget.h"

#include "ui/libraries/styles/style_library.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/libraries/support/style_samples.h"
#include "tests/ui/libraries/support/modal_answers.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::stroke_style;

namespace {

class StyleBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs an application object before widgets or pixmaps are created, so this precedes
        // the library.
        velmor::test::test_application();
        ASSERT_TRUE(dir.isValid());
        library = std::make_unique<StyleLibrary>(dir.filePath("library"));
        loose = library->add_style("Loose", stroke_style(1), std::nullopt, {});
        a = library->add_style("A", stroke_style(2), std::nullopt, {}, "Text");
        b = library->add_style("B", stroke_style(3), std::nullopt, {}, "Text");
        metal = library->add_style("Metal", stroke_style(4), std::nullopt, {}, "Materials");
    }

    // Searches nested rows as well as top-level ones, since styles inside a folder are children of
    // its row. The text must match exactly one row; when there is none, the count check records
    // the failure and value(0) returns null.
    QTreeWidgetItem* row(StyleBrowserWidget& browser, QString const& text)
    {
        auto const found = browser.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.value(0);
    }

    // Declared before the library so that it is destroyed after it: members go in reverse order,
    // and the directory is deleted once the library is gone.
    QTemporaryDir dir;
    std::unique_ptr<StyleLibrary> library;
    // Storage ids returned by add_style, which the widget's getters and signals are compared with.
    QString loose, a, b, metal;
};

} // namespace

TEST_F(StyleBrowserTest, RowsFollowTheLibraryOrderWithTheirHeights)
{
    StyleBrowserWidget browser(library.get());
    EXPECT_EQ(browser.objectName(), "styleBrowserTree");
    // The extra entry takes index 0 and shifts the library's rows down by one.
    browser.set_show_no_style_entry(true);
    browser.reload({});
    ASSERT_EQ(browser.topLevelItemCount(), 4);
    QTreeWidgetItem* none = browser.topLevelItem(0);
    EXPECT_EQ(none->text(0), "No Style (remove all effects)");
    EXPECT_EQ(none->sizeHint(0).height(), 36);
    // The style without a folder precedes the folders, and Materials precedes Text although Text
    // was filled first.
    EXPECT_EQ(browser.topLevelItem(1)->text(0), "Loose");
    EXPECT_EQ(browser.topLevelItem(1)->sizeHint(0).height(), 54);
    EXPECT_EQ(browser.topLevelItem(2)->text(0), "Materials (1)");
    EXPECT_EQ(browser.topLevelItem(3)->text(0), "Text (2)");
    EXPECT_TRUE(browser.topLevelItem(3)->font(0).bold());
    EXPECT_EQ(browser.currentItem(), nullptr);

    // An extent of 10 is raised to 16. After the reload the No Style row is 26 high, ten more than
    // the icon.
    browser.set_icon_extent(10);
    EXPECT_EQ(browser.iconSize(), QSize(16, 16));
    browser.reload({});
    EXPECT_EQ(browser.topLevelItem(0)->sizeHint(0).height(), 26);

    // With no library the tree stays empty: even the No Style entry is left out, although it was
    // switched on.
    StyleBrowserWidget empty(nullptr);
    empty.set_show_no_style_entry(true);
    empty.reload({});
    EXPECT_EQ(empty.topLevelItemCount(), 0);
}

TEST_F(StyleBrowserTest, ALibraryChangeKeepsTheCurrentStyleAndTheCollapsedFolders)
{
    StyleBrowserWidget browser(library.get());
    browser.reload(b);
    EXPECT_EQ(browser.current_storage_id(), b);
    // Materials does not hold the current style, so keeping b current gives no reason to open it
    // again.
    row(browser, "Materials (1)")->setExpanded(false);
    // The rename alone must refresh the tree. Rows are looked up again afterwards because a
    // rebuild may replace the items.
    ASSERT_TRUE(library->rename_style(a, "Alpha"));
    EXPECT_EQ(browser.current_storage_id(), b);
    EXPECT_FALSE(row(browser, "Materials (1)")->isExpanded());
    EXPECT_TRUE(row(browser, "Text (2)")->isExpanded());
    EXPECT_NE(row(browser, "Alpha"), nullptr);

    // A folder row current: nothing stays selected.
    browser.setCurrentItem(row(browser, "Text (2)"));
    ASSERT_TRUE(library->rename_style(loose, "Looser"));
    EXPECT_EQ(browser.currentItem(), nullptr);
    EXPECT_TRUE(browser.selectedItems().isEmpty());
}

TEST_F(StyleBrowserTest, ClicksSelectionsAndSuggestedNames)
{
    StyleBrowserWidget browser(library.get());
    browser.set_show_no_style_entry(true);
    browser.reload({});
    QSignalSpy clicked(&browser, &StyleBrowserWidget::style_clicked);
    QSignalSpy doubled(&browser, &StyleBrowserWidget::style_double_clicked);
    QSignalSpy none(&browser, &StyleBrowserWidget::no_style_clicked);
    // The tree's own signals are emitted directly, which leaves mouse handling out of the test.
    // Neither a folder click nor a double click on No Style may be passed on as a style signal.
    emit browser.itemClicked(row(browser, "Text (2)"), 0);
    emit browser.itemDoubleClicked(browser.topLevelItem(0), 0);
    EXPECT_EQ(clicked.count() + doubled.count(), 0);
    emit browser.itemClicked(browser.topLevelItem(0), 0);
    emit browser.itemClicked(row(browser, "A"), 0);
    // A count of one also shows that the earlier double click on No Style raised no click signal.
    EXPECT_EQ(none.count(), 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toString(), a);

    struct Case {
        QStringList rows;
        QStringList ids;
        QString suggested;
    };
    // A folder row stands for its styles, so "Text (2)" together with "B" gives a and b, with b
    // listed once. The suggested name is the shared folder, or the style's own name for a lone
    // style without a folder; a mixed or empty selection falls back to "Styles".
    for (Case const& c : std::vector<Case>{
             {{"A"}, {a}, "Text"},
             {{"Loose"}, {loose}, "Loose"},
             {{"Text (2)", "B"}, {a, b}, "Text"},
             {{"Loose", "Metal"}, {loose, metal}, "Styles"},
             {{"No Style (remove all effects)"}, {}, "Styles"},
         }) {
        browser.clearSelection();
        for (QString const& text : c.rows) {
            row(browser, text)->setSelected(true);
        }
        EXPECT_EQ(browser.selected_storage_ids(), c.ids) << c.rows.join(",").toStdString();
        EXPECT_EQ(browser.export_suggested_name(), c.suggested) << c.rows.join(",").toStdString();
    }
}

TEST_F(StyleBrowserTest, TheContextMenuExportsTheClickedRowUnlessItIsSelected)
{
    StyleBrowserWidget browser(library.get());
    // The menu position is taken from a row's rectangle, so the widget gets a size and is shown
    // first.
    browser.resize(300, 400);
    browser.reload({});
    browser.show();
    QString const out = dir.filePath("out.asl");
    QString menu_text;
    velmor::test::ModalAnswers answers;
    // Answers are queued before the menu opens because the call blocks until the export is over.
    // The order matters: file choice, then the overwrite question if the file already exists, then
    // the closing message.
    auto run_menu = [&](QTreeWidgetItem* item) {
        menu_text.clear();
        bool const replacing = QFile::exists(out);
        answers.choose_file(out);
        if (replacing) {
            answers.press(QMessageBox::Yes);
        }
        answers.press(QMessageBox::Ok);
        // The zero timer fires inside the menu's own event loop, the one moment when the popup can
        // be reached.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* action = menu->findChild<QAction*>("styleBrowserExportAction");
            ASSERT_NE(action, nullptr);
            menu_text = action->text();
            // Closing comes before triggering, so the popup is no longer active when the export's
            // dialogs appear.
            menu->close();
            action->trigger();
        });
        browser.show_context_menu(browser.visualItemRect(item).center());
    };
    browser.clearSelection();
    row(browser, "Loose")->setSelected(true);
    row(browser, "Metal")->setSelected(true);
    // A is not among the two selected rows, so it replaces them and is exported alone.
    run_menu(row(browser, "A"));
    EXPECT_EQ(menu_text, "Export to .asl\u2026");
    EXPECT_EQ(browser.selected_storage_ids(), QStringList{a}) << "an unselected row becomes the selection";
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const bytes = file.readAll();
    std::string error;
    auto const read = psd::read_asl(
        psd::ByteSpan(reinterpret_cast<unsigned char const*>(bytes.constData()), std::size_t(bytes.size())), error,
        nullptr);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->styles.size(), 1u);
    EXPECT_EQ(read->styles[0].name, "A");

    run_menu(row(browser, "Text (2)"));
    EXPECT_EQ(menu_text, "Export Folder to .asl\u2026");
    EXPECT_TRUE(answers.done());
    // The first run leaves one text. The second leaves two, the overwrite question and the result,
    // which puts the folder's message at index 2.
    ASSERT_EQ(answers.texts.size(), 3u);
    EXPECT_EQ(answers.texts[0], "Exported 1 style(s) to \"out.asl\".");
    EXPECT_EQ(answers.texts[2], "Exported 2 style(s) to \"out.asl\".");

    // Empty space opens nothing.
    browser.show_context_menu(QPoint(5, browser.viewport()->height() - 2));
}

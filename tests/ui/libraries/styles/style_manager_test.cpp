/*
 * Tests the modal style manager dialog and the line of text that sums up a style's effects. The
 * dialog blocks its caller, so the fixture's run helper schedules the test body on a timer before
 * opening it, and the body then works inside the dialog's event loop. Controls are found by object
 * name, and edits are checked in the library that test and dialog share. Message boxes block as
 * well, so their answers are queued before the click that opens them.
 */
#include "ui/libraries/styles/style_manager.h"

#include "ui/libraries/styles/style_browser_widget.h"
#include "ui/libraries/styles/style_library.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/libraries/support/style_samples.h"
#include "tests/ui/libraries/support/dialog_children.h"
#include "tests/ui/libraries/support/modal_answers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::stroke_style;
using velmor::test::child;
using velmor::test::click;

namespace {

class StyleManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        ASSERT_TRUE(dir.isValid());
        library = std::make_unique<StyleLibrary>(dir.filePath("library"));
    }

    // Opens the manager, runs the body while it is open and returns what the dialog gave back. The
    // optional argument is a style id, whereas the result is a storage id. The lambda may capture
    // locals by reference because this function does not return before the dialog closes.
    QString run(std::function<void(QDialog&)> body, QString const& style_id = {})
    {
        bool ran = false;
        // Must be scheduled before request_style_manager, which does not return until the dialog
        // is closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), "styleManagerDialog");
            body(*dialog);
            ran = true;
            // A body may have closed the dialog itself, for example through the Use button.
            // Otherwise it is rejected here, or the call below would never return.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        QString const result = request_style_manager(nullptr, *library, style_id);
        // Catches a body that was never reached; without this check its expectations would be
        // skipped unnoticed.
        EXPECT_TRUE(ran);
        return result;
    }

    // Declared first so that it outlives the library, as members are destroyed in reverse order.
    QTemporaryDir dir;
    std::unique_ptr<StyleLibrary> library;
};

} // namespace

TEST_F(StyleManagerTest, EffectSummaryCountsEveryInstanceInAFixedOrder)
{
    StyleLibraryEntry entry;
    EXPECT_EQ(style_effect_summary(entry), "No effects");
    entry.style.inner_glows.emplace_back();
    // A disabled effect still counts towards the summary.
    entry.style.inner_glows.back().enabled = false;
    EXPECT_EQ(style_effect_summary(entry), "Inner Glow");
    entry.style.inner_glows.clear();
    entry.style.drop_shadows.emplace_back();
    // Strokes are added after the drop shadow yet listed before it, so the order is fixed and not
    // that of insertion. Two instances give a count, while a single one shows none.
    entry.style.strokes.resize(2);
    // The presence of blend settings is enough to be listed, even with default values.
    entry.blend_settings = psd::AslBlendSettings{};
    EXPECT_EQ(style_effect_summary(entry), "Stroke \u00d72, Drop Shadow, Blending Options");
}

TEST_F(StyleManagerTest, NothingSelectedDisablesTheStyleActions)
{
    // The library is not empty, so the disabled controls come from the lack of a selection. The id
    // passed to run below matches no entry and leaves nothing selected.
    library->add_style("Lone", stroke_style(1), std::nullopt, {});
    run([](QDialog& dialog) {
        for (char const* name : {"styleManagerNameEdit", "styleManagerFolderEdit", "styleManagerDuplicateButton",
                 "styleManagerDeleteButton", "styleManagerExportButton", "styleManagerUseButton"}) {
            EXPECT_FALSE(child<QWidget>(dialog, name)->isEnabled()) << name;
        }
        EXPECT_TRUE(child<QLabel>(dialog, "styleManagerPreview")->pixmap().isNull());
        EXPECT_TRUE(child<QLabel>(dialog, "styleManagerEffectsLabel")->text().isEmpty());
    }, "no such style");
}

TEST_F(StyleManagerTest, FoldersActOnAllTheirStylesAndUseNeedsExactlyOne)
{
    QString const a = library->add_style("A", stroke_style(1), std::nullopt, {}, "Set");
    library->add_style("B", stroke_style(2), std::nullopt, {}, "Set");
    library->add_style("C", stroke_style(3), std::nullopt, {}, "Set");
    QString const lone = library->add_style("Lone", stroke_style(4), std::nullopt, {}, "Single");
    QString const result = run(
        [&](QDialog& dialog) {
            auto* browser = child<StyleBrowserWidget>(dialog, "styleManagerTree");
            EXPECT_EQ(browser->current_storage_id(), a) << "the entry of the given style id";
            EXPECT_EQ(child<QLabel>(dialog, "styleManagerEffectsLabel")->text(), "Stroke");
            EXPECT_FALSE(child<QLabel>(dialog, "styleManagerPreview")->pixmap().isNull());

            browser->clearSelection();
            // Folder rows are top-level items, so the search needs no recursion. Selecting the row
            // stands for its three styles, which is why Use is disabled.
            browser->findItems("Set (3)", Qt::MatchExactly)[0]->setSelected(true);
            EXPECT_EQ(child<QLabel>(dialog, "styleManagerEffectsLabel")->text(), "3 style(s) selected");
            EXPECT_EQ(child<QLineEdit>(dialog, "styleManagerFolderEdit")->text(), "Set");
            EXPECT_FALSE(child<QWidget>(dialog, "styleManagerUseButton")->isEnabled());
            auto* folder = child<QLineEdit>(dialog, "styleManagerFolderEdit");
            // setText does not emit editingFinished, the signal sent when a user leaves the field,
            // so the test emits it by hand.
            folder->setText("Moved");
            emit folder->editingFinished();
            int moved = 0;
            for (auto const& entry : library->entries()) {
                moved += entry.folder == "Moved" ? 1 : 0;
            }
            // Three of the four styles moved; the one in "Single" was not selected and keeps its
            // folder.
            EXPECT_EQ(moved, 3);

            auto* name = child<QLineEdit>(dialog, "styleManagerNameEdit");
            browser->clearSelection();
            // A folder with exactly one style behaves like that style: the name can be edited and
            // Use is enabled.
            browser->findItems("Single (1)", Qt::MatchExactly)[0]->setSelected(true);
            EXPECT_TRUE(name->isEnabled());
            name->setText("   ");
            emit name->editingFinished();
            EXPECT_EQ(library->find_entry(lone)->name, "Lone") << "a blank name does nothing";
            // Use closes the dialog and makes run return the storage id of the style inside the
            // selected folder, not of the folder row or of the style the dialog opened with.
            click(dialog, "styleManagerUseButton");
        },
        library->find_entry(a)->style_id);
    EXPECT_EQ(result, lone);
}

TEST_F(StyleManagerTest, DuplicateSelectsTheCopyAndRestoreReportsWhatItDid)
{
    QString const a = library->add_style("A", stroke_style(1), std::nullopt, {});
    velmor::test::ModalAnswers answers;
    run(
        [&](QDialog& dialog) {
            auto* browser = child<StyleBrowserWidget>(dialog, "styleManagerTree");
            click(dialog, "styleManagerDuplicateButton");
            // The current row must already be the copy, since duplicating moves the selection to
            // it.
            ASSERT_NE(library->find_entry(browser->current_storage_id()), nullptr);
            EXPECT_EQ(library->find_entry(browser->current_storage_id())->name, "A Copy");

            // The answer is queued first because the click does not return until its message box
            // is closed.
            answers.press(QMessageBox::Ok);
            click(dialog, "styleManagerRestoreButton");
            answers.press(QMessageBox::Ok);
            // The second restore finds nothing to add and must give the other message.
            click(dialog, "styleManagerRestoreButton");
            EXPECT_TRUE(answers.done());

            answers.press(QMessageBox::Yes);
            click(dialog, "styleManagerDeleteButton");
            // The original and its copy plus 39 defaults make 41, and deleting the copy leaves 40.
            // The selection has stayed on the copy through both restores, as the question text
            // checked below confirms.
            EXPECT_EQ(library->entries().size(), 40u);
        },
        library->find_entry(a)->style_id);
    ASSERT_EQ(answers.texts.size(), 3u);
    EXPECT_EQ(answers.texts[0], "Restored 39 default style(s).");
    EXPECT_EQ(answers.texts[1], "All default styles are already present with factory settings.");
    EXPECT_EQ(answers.texts[2], "Delete style \"A Copy\"?");
}

/*
 * Runs the pattern manager dialog and its preview widget through real Qt events. The dialog is
 * modal and blocks its caller, so each test hands its checks to the fixture's run(), which carries
 * them out from a timer inside the dialog's own event loop and returns what the dialog returned.
 * Answers to nested message boxes and file choosers are queued before the click that opens them,
 * for the same reason. The library behind the dialog is a real one in a temporary folder, so tests
 * can compare what is shown with what is stored.
 */
#include "ui/libraries/patterns/pattern_manager.h"

#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/patterns/pattern_preview.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/libraries/support/dialog_children.h"
#include "tests/ui/libraries/support/modal_answers.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::child;
using velmor::test::click;

namespace {

PixelBuffer solid(int side, std::uint8_t red)
{
    PixelBuffer pixels(side, side, PixelFormat::rgba8());
    for (int i = 0; i < side * side; ++i) {
        pixels.data()[std::size_t(i) * 4] = red;
        pixels.data()[std::size_t(i) * 4 + 3] = 255;
    }
    return pixels;
}

// A wheel turn over the widget's centre; whether it was accepted.
bool wheel(QWidget& widget, QPoint delta)
{
    QPointF const at(widget.width() / 2.0, widget.height() / 2.0);
    // The turn is passed as the angle delta, in which 120 is one notch of an ordinary wheel; the
    // pixel delta stays empty.
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
        false);
    // A new event may already count as accepted. Clearing the flag means that true afterwards
    // comes from the widget's handling.
    event.setAccepted(false);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

class PatternManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        ASSERT_TRUE(dir.isValid());
        library = std::make_unique<PatternLibrary>(dir.filePath("library"));
    }

    // Opens the manager, runs the body on it and returns the chosen storage id. The timer has to
    // be set before the blocking call; it then fires once the dialog's event loop starts.
    // Capturing locals by reference works because the call returns only after the dialog has
    // closed.
    QString run(std::function<void(QDialog&)> body, QString const& pattern_id = {},
        std::function<void(QString const&, PixelBuffer const&)> open = {})
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), "patternManagerDialog");
            body(*dialog);
            ran = true;
            // The body may have closed the dialog itself, as the Use button does, and that result
            // must stand. Otherwise it is rejected here, also after a failed ASSERT in the body,
            // which leaves only the body; without this the test would hang.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        QString const result = request_pattern_manager(nullptr, *library, pattern_id, std::move(open));
        // Catches a dialog that never opened, in which case none of the body's checks would have
        // run.
        EXPECT_TRUE(ran);
        return result;
    }

    QTemporaryDir dir;
    // Declared after the folder and therefore destroyed before it, so the library is gone by the
    // time its files are deleted.
    std::unique_ptr<PatternLibrary> library;
};

} // namespace

TEST_F(PatternManagerTest, AnEmptyLibraryLeavesImportRestoreAndClose)
{
    run([](QDialog& dialog) {
        EXPECT_EQ(child<QTreeWidget>(dialog, "patternManagerTree")->topLevelItemCount(), 0);
        for (char const* name : {"patternManagerNameEdit", "patternManagerFolderEdit", "patternManagerDuplicateButton",
                 "patternManagerDeleteButton", "patternManagerUseButton"}) {
            EXPECT_FALSE(child<QWidget>(dialog, name)->isEnabled()) << name;
        }
        EXPECT_TRUE(child<QWidget>(dialog, "patternManagerImportButton")->isEnabled());
        EXPECT_TRUE(child<QWidget>(dialog, "patternManagerRestoreButton")->isEnabled());
        EXPECT_TRUE(child<QWidget>(dialog, "patternManagerOpenImageButton")->isHidden()) << "no callback";
    });
}

// Walks one dialog through a preselected pattern, a folder of one, a folder of two, a deletion, a
// folder edit and finally Use.
TEST_F(PatternManagerTest, SelectionDrivesTheDetailsAndDeleteSelectsTheFirstPattern)
{
    QString const lone = library->add_pattern("Lone", solid(4, 1), "Single");
    QString const a = library->add_pattern("A", solid(8, 2), "Pair");
    QString const b = library->add_pattern("B", solid(8, 3), "Pair");
    QString const result = run(
        [&](QDialog& dialog) {
            auto* tree = child<QTreeWidget>(dialog, "patternManagerTree");
            ASSERT_EQ(tree->topLevelItemCount(), 2);
            EXPECT_EQ(tree->topLevelItem(0)->text(0), "Pair (2)");
            EXPECT_EQ(tree->currentItem()->text(0), "B") << "the entry of the given pattern id";
            EXPECT_EQ(child<QLabel>(dialog, "patternManagerSizeLabel")->text(), "8 \u00d7 8 px");
            EXPECT_EQ(child<QLineEdit>(dialog, "patternManagerNameEdit")->text(), "B");

            // A folder of one pattern counts as that pattern.
            tree->clearSelection();
            tree->topLevelItem(1)->setSelected(true);
            EXPECT_TRUE(child<QWidget>(dialog, "patternManagerUseButton")->isEnabled());
            EXPECT_EQ(child<QLineEdit>(dialog, "patternManagerNameEdit")->text(), "Lone");

            tree->clearSelection();
            // With two patterns selected there is no single one to use, so the button is disabled
            // and the size label shows a count. The folder field still holds "Pair", since both
            // share it.
            tree->topLevelItem(0)->setSelected(true);
            EXPECT_FALSE(child<QWidget>(dialog, "patternManagerUseButton")->isEnabled());
            EXPECT_EQ(child<QLabel>(dialog, "patternManagerSizeLabel")->text(), "2 pattern(s) selected");
            EXPECT_EQ(child<QLineEdit>(dialog, "patternManagerFolderEdit")->text(), "Pair");

            velmor::test::ModalAnswers answers;
            // The confirmation box blocks inside the click, so its answer has to be waiting
            // beforehand.
            answers.press(QMessageBox::Yes);
            click(dialog, "patternManagerDeleteButton");
            EXPECT_TRUE(answers.done());
            ASSERT_EQ(answers.texts.size(), 1u);
            EXPECT_EQ(answers.texts[0], "Delete 2 pattern(s)?");
            // Deleting the pair leaves no selection of its own, so the dialog moves to the first
            // remaining pattern without a click.
            EXPECT_EQ(library->entries().size(), 1u);
            EXPECT_EQ(tree->currentItem()->text(0), "Lone");

            auto* folder = child<QLineEdit>(dialog, "patternManagerFolderEdit");
            folder->setText("  ");
            // setText does not emit editingFinished, which a user's Enter or loss of focus would,
            // so the test emits it to commit the blank folder.
            emit folder->editingFinished();
            EXPECT_EQ(tree->topLevelItemCount(), 1);
            EXPECT_EQ(tree->topLevelItem(0)->text(0), "Lone") << "out of every folder";
            click(dialog, "patternManagerUseButton");
        },
        library->find_entry(b)->pattern_id);
    // The dialog takes a pattern id to preselect but returns a storage id, the value add_pattern
    // gave.
    EXPECT_EQ(result, lone);
    (void)a;
}

// The first click disables the button, so the second one in the same dialog must not reach the
// callback. A new dialog enables it again: two visits with two clicks each give 2 calls, not 4.
TEST_F(PatternManagerTest, OpenAsImageOncePerVisit)
{
    library->add_pattern("Tile", solid(4, 9));
    int opened = 0;
    auto open = [&](QString const& name, PixelBuffer const& pixels) {
        ++opened;
        EXPECT_EQ(name, "Tile");
        EXPECT_EQ(pixels.width(), 4);
    };
    for (int visit = 0; visit < 2; ++visit) {
        run([&](QDialog& dialog) {
            auto* button = child<QPushButton>(dialog, "patternManagerOpenImageButton");
            EXPECT_FALSE(button->isHidden());
            EXPECT_TRUE(button->isEnabled());
            click(dialog, "patternManagerOpenImageButton");
            EXPECT_FALSE(button->isEnabled());
            click(dialog, "patternManagerOpenImageButton");
        }, {}, open);
    }
    EXPECT_EQ(opened, 2);
}

TEST_F(PatternManagerTest, ImportSendsEachFileToItsImporterAndListsWhatFailed)
{
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(dir.filePath("leaf.png")));
    QFile broken(dir.filePath("broken.PAT"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a pattern file");
    // Closing writes out the buffered bytes, so the import finds the complete file.
    broken.close();

    velmor::test::ModalAnswers answers;
    run([&](QDialog& dialog) {
        // Quoted names separated by a space stand for a choice of several files, so both go
        // through one import.
        answers.choose_file(QString("\"%1\" \"%2\"").arg(dir.filePath("leaf.png"), dir.filePath("broken.PAT")));
        answers.press(QMessageBox::Ok);
        click(dialog, "patternManagerImportButton");
        // Keeps the event loop turning, for up to five seconds, until the queued answers have been
        // used.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.done(); }, 5000));
        EXPECT_EQ(child<QTreeWidget>(dialog, "patternManagerTree")->currentItem()->text(0), "leaf");
    });
    ASSERT_EQ(answers.texts.size(), 1u);
    // One message covers the whole import and counts only the pattern that arrived; the broken
    // file does not stop the good one.
    EXPECT_EQ(answers.texts[0], "Imported 1 pattern(s).");
    EXPECT_EQ(library->entries().size(), 1u);
}

TEST_F(PatternManagerTest, PreviewZoomsByWheelWithinItsLimitsAndResetsOnDoubleClick)
{
    PatternPreview preview;
    preview.resize(300, 200);
    PatternResource large;
    large.pixels = solid(512, 1);
    preview.set_pattern(&large);
    std::vector<int> percents;
    for (int i = 0; i < 12; ++i) {
        // Each notch multiplies the zoom by 1.25: 1.25, then 1.5625, shown as 156. The ninth gives
        // about 7.45 and the tenth would pass 8, the limit for a 512-pixel tile. Turns at the
        // limit are still accepted, so they do not scroll something behind the preview.
        EXPECT_TRUE(wheel(preview, QPoint(0, 120)));
        percents.push_back(preview.property("previewZoomPercent").toInt());
    }
    EXPECT_EQ(percents[0], 125);
    EXPECT_EQ(percents[1], 156);
    EXPECT_EQ(percents.back(), 800) << "4096 / 512";
    EXPECT_FALSE(wheel(preview, QPoint(120, 0))) << "horizontal wheel alone";

    PatternResource small;
    small.pixels = solid(4, 1);
    preview.set_pattern(&small);
    for (int i = 0; i < 20; ++i) {
        wheel(preview, QPoint(0, 120));
    }
    // 4096 / 4 would allow a zoom of 1024, but a fixed ceiling of 16 applies first.
    EXPECT_EQ(preview.property("previewZoomPercent").toInt(), 1600);

    QTest::mouseDClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(preview.property("previewZoomPercent").toInt(), 100);
    for (int i = 0; i < 20; ++i) {
        wheel(preview, QPoint(0, -120));
    }
    // Zooming out stops at one sixteenth. The test reads zoom() because 6.25 percent does not fit
    // the whole-number property.
    EXPECT_DOUBLE_EQ(preview.zoom(), 0.0625);

    // Any button pans; only the one that began the drag ends it.
    QTest::mouseDClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(&preview, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    // Releases a button that did not start the drag. The move below still has to pan.
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 45), preview.mapToGlobal(QPointF(60, 45)), Qt::NoButton,
        Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &move);
    // The double click put the offset back to zero, so it now equals the pointer's path alone:
    // from (50, 50) to (60, 45).
    EXPECT_EQ(preview.property("previewPanOffset").toPoint(), QPoint(10, -5));
    QTest::mouseRelease(&preview, Qt::RightButton, Qt::NoModifier, QPoint(60, 45));
}

// A name of the form "$$$/path=Text" is shown as the part after the equals sign, in the tree, in
// the tooltip and in the name passed to the callback. Only the display changes; the library keeps
// the full key.
TEST_F(PatternManagerTest, APatternNamedByALocalisationKeyShowsItsText)
{
    library->add_pattern("$$$/Patterns/Defaults/Water=Water", solid(4, 5), "Imported");
    // Called on the spot, so the name the callback received is known once the dialog has closed.
    QString const opened_as = [&] {
        QString name;
        run(
            [&](QDialog& dialog) {
                auto* tree = child<QTreeWidget>(dialog, "patternManagerTree");
                ASSERT_NE(tree->currentItem(), nullptr);
                EXPECT_EQ(tree->currentItem()->text(0), "Water");
                EXPECT_EQ(tree->currentItem()->toolTip(0), "Water (4\u00d74)");
                click(dialog, "patternManagerOpenImageButton");
            },
            library->entries().front().pattern_id, [&](QString const& shown, PixelBuffer const&) { name = shown; });
        return name;
    }();
    EXPECT_EQ(opened_as, "Water");
    EXPECT_EQ(library->entries().front().name, "$$$/Patterns/Defaults/Water=Water") << "the stored name is kept";
}

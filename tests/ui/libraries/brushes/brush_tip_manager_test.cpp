/*
 * Drives the modal brush tip manager from inside its own event loop. Opening the dialog blocks the
 * caller, so what should happen next is queued on a timer beforehand: run() queues the test body
 * and then opens the manager, and a body queues its answer before it clicks a button that opens a
 * further box. Widgets are found by object name. Since the dialog edits the library directly,
 * results are checked in the library as well as in the widgets, in some tests after the dialog has
 * closed.
 */
#include "ui/libraries/brushes/brush_tip_manager.h"

#include "ui/libraries/brushes/brush_dynamics_panel.h"
#include "ui/libraries/brushes/brush_stroke_preview.h"
#include "ui/libraries/brushes/brush_tip_library.h"

#include "tests/support/qt_test_application.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace velmor;
using namespace velmor::ui;

namespace {

// The library is held by pointer so that it can be opened after the folder has been checked, and
// so that a test can replace it to load the folder again.
class BrushTipManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        ASSERT_TRUE(dir.isValid());
        library = std::make_unique<BrushTipLibrary>(dir.path());
    }

    QString add(QString const& name, QString const& folder = {}, QSize size = {10, 6})
    {
        QImage image(size, QImage::Format_Grayscale8);
        // Full coverage leaves nothing to trim, so the stored tip keeps exactly the size asked
        // for.
        image.fill(255);
        return library->add_tip(name, image, 0.25, folder);
    }

    // Runs the manager and calls `body` with it once it is open; the body
    // closes it (or the helper rejects it afterwards).
    void run(std::function<void(QDialog&)> body, QString const& current = {},
        std::function<void(QString const&)> use = {}, std::function<QImage()> define = {})
    {
        bool ran = false;
        // The timer fires once an event loop runs, here the one of the modal dialog, so the step
        // finds the dialog open. The captured locals stay valid because the call below returns
        // only after the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves this lambda only, not the test. `ran` then stays false and
            // the check after the dialog reports it.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), "brushTipManagerDialog");
            body(*dialog);
            ran = true;
            // A body may have closed the dialog itself, as the "use" button does. Otherwise it is
            // closed here, because the call that opened it would not return while it is open.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        request_brush_tip_manager(nullptr, *library, current, std::move(define), std::move(use));
        EXPECT_TRUE(ran);
    }

    // Answers the next modal message box with `button`.
    static void answer_next_box(QMessageBox::StandardButton button, QString* text = nullptr)
    {
        // This has to be queued before the click that opens the box, since that click does not
        // return until the box is closed. `text` is filled in later, from the timer, so the string
        // it points to must still exist then.
        QTimer::singleShot(0, [button, text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (text != nullptr) {
                *text = box->text();
            }
            box->button(button)->click();
        });
    }

    template <typename T>
    static T* child(QDialog& dialog, char const* name)
    {
        T* found = dialog.findChild<T*>(name);
        // A function that returns a value cannot use ASSERT_NE, so a missing widget is reported by
        // name and the null pointer is handed back.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static BrushStrokePreview* preview(QDialog& dialog)
    {
        // The widget is looked up as a plain QWidget and then cast, so the lookup does not depend
        // on BrushStrokePreview having Qt meta-object data of its own. The result is null if the
        // widget is missing or of another type.
        return dynamic_cast<BrushStrokePreview*>(dialog.findChild<QWidget*>("brushTipStrokePreview"));
    }

    QTemporaryDir dir;
    std::unique_ptr<BrushTipLibrary> library;
};

} // namespace

TEST_F(BrushTipManagerTest, AnEmptyLibraryDisablesEveryTipField)
{
    run([](QDialog& dialog) {
        EXPECT_EQ(child<QTreeWidget>(dialog, "brushTipManagerTree")->topLevelItemCount(), 0);
        for (char const* name : {"brushTipNameEdit", "brushTipFolderEdit", "brushTipSpacingSpin",
                 "brushTipManagerDynamicsButton", "brushTipManagerDuplicateButton", "brushTipManagerDeleteButton",
                 "brushTipManagerUseButton"}) {
            EXPECT_FALSE(child<QWidget>(dialog, name)->isEnabled()) << name;
        }
        EXPECT_FALSE(child<QWidget>(dialog, "brushTipManagerDefineButton")->isEnabled()) << "no define source";
        // With no tip selected there is nothing to draw, and the preview holds a null image.
        EXPECT_TRUE(preview(dialog)->stroke_image().isNull());
    });
}

TEST_F(BrushTipManagerTest, SelectionDefaultsToTheFirstTipAndFoldersCountAsTheirTips)
{
    add("Loose a");
    add("Ink one", "Ink");
    add("Ink two", "Ink");
    // Loose tips come first in library order, so the first folder follows them;
    // an unknown id selects the first top-level item.
    run(
        [&](QDialog& dialog) {
            auto* tree = child<QTreeWidget>(dialog, "brushTipManagerTree");
            ASSERT_EQ(tree->topLevelItemCount(), 2);
            EXPECT_EQ(tree->currentItem()->text(0), "Loose a");
            QTreeWidgetItem* folder = tree->topLevelItem(1);
            EXPECT_EQ(folder->text(0), "Ink (2)");
            EXPECT_TRUE(folder->isExpanded());

            tree->clearSelection();
            folder->setSelected(true);
            // The folder stands for both of its tips and this child is one of them, so the label
            // must say 2, not 3.
            folder->child(0)->setSelected(true); // counted once
            EXPECT_EQ(child<QLabel>(dialog, "brushTipSizeLabel")->text(), "2 brush tip(s) selected");
            // A name belongs to a single tip, so its field is off for several, while a folder can
            // be set for all selected tips at once.
            EXPECT_FALSE(child<QWidget>(dialog, "brushTipNameEdit")->isEnabled());
            EXPECT_TRUE(child<QWidget>(dialog, "brushTipFolderEdit")->isEnabled());

            auto* folder_edit = child<QLineEdit>(dialog, "brushTipFolderEdit");
            folder_edit->setText("");
            // setText() does not emit editingFinished, so the signal is sent by hand, as leaving
            // the field would do.
            emit folder_edit->editingFinished();
        },
        "builtin.round");
    EXPECT_TRUE(library->folders().isEmpty()) << "an empty folder text takes the tips out of folders";
}

TEST_F(BrushTipManagerTest, FieldsWriteThroughAndSpacingIsShownInPercent)
{
    QString const id = add("Tip", "Ink");
    ASSERT_TRUE(library->set_tip_spacing(id, 0.333));
    run(
        [&](QDialog& dialog) {
            auto* spin = child<QSpinBox>(dialog, "brushTipSpacingSpin");
            // The spin box holds whole percent, so 0.333 shows as 33.
            EXPECT_EQ(spin->value(), 33);
            EXPECT_EQ(child<QLabel>(dialog, "brushTipSizeLabel")->text(), "10 × 6 px");
            // The spin box writes each new value at once, without waiting for the end of editing.
            // Its values 1 and 1000 match the library's limits of 0.01 and 10.
            spin->setValue(1);
            EXPECT_EQ(library->find_entry(id)->spacing, 0.01);
            spin->setValue(1000);
            EXPECT_EQ(library->find_entry(id)->spacing, 10.0);

            auto* name = child<QLineEdit>(dialog, "brushTipNameEdit");
            // A name of spaces only is refused, and the tip keeps the name it had.
            name->setText("  ");
            emit name->editingFinished();
            EXPECT_EQ(library->find_entry(id)->name, "Tip");
            name->setText("Renamed");
            emit name->editingFinished();
            EXPECT_EQ(library->find_entry(id)->name, "Renamed");

            child<QPushButton>(dialog, "brushTipManagerDuplicateButton")->click();
            auto* tree = child<QTreeWidget>(dialog, "brushTipManagerTree");
            // The copy becomes the current item, so further edits would go to it and not to the
            // original.
            EXPECT_EQ(tree->currentItem()->text(0), "Renamed Copy");
        },
        id);
    ASSERT_EQ(library->entries().size(), 2u);
    // Both tips are in "Ink", so they sort by name and the copy comes second. It also takes over
    // the spacing of 10 set above, not the 0.333 from before the dialog opened.
    EXPECT_EQ(library->entries()[1].name, "Renamed Copy");
    EXPECT_EQ(library->entries()[1].folder, "Ink");
    EXPECT_EQ(library->entries()[1].spacing, 10.0);
}

TEST_F(BrushTipManagerTest, PreviewSizesTheTipToThePreviewAndRepeatsItsJitter)
{
    QString const small = add("Small", {}, {3, 5});
    QString const big = add("Big", {}, {300, 300});
    BrushDynamics jitter;
    // Jitter and scatter bring chance into the stroke. Without them, two equal renders would prove
    // nothing.
    jitter.size_jitter = 0.8;
    jitter.scatter = 1.0;
    ASSERT_TRUE(library->set_tip_dynamics(big, jitter, 0, 100));
    run(
        [&](QDialog& dialog) {
            BrushStrokePreview* p = preview(dialog);
            ASSERT_NE(p, nullptr);
            // A fixed height of 130 makes the stroke sizes below predictable.
            p->resize(400, 130);
            p->set_tip(library->tip(small));
            // The longer side of the small tip is 5 pixels, which is raised to 8. The 300 pixel
            // tip further down is reduced to 65, half the preview height.
            EXPECT_EQ(p->stroke_size(), 8);
            EXPECT_FALSE(p->stroke_image().isNull());

            auto* tree = child<QTreeWidget>(dialog, "brushTipManagerTree");
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                if (tree->topLevelItem(i)->text(0) == "Big") {
                    tree->setCurrentItem(tree->topLevelItem(i));
                }
            }
            p->render_stroke();
            EXPECT_EQ(p->stroke_size(), 65);
            QImage const first = p->stroke_image();
            // Rendering again must repeat the same random choices, otherwise the preview would
            // change with each redraw though no setting had changed.
            p->render_stroke();
            EXPECT_EQ(p->stroke_image(), first);
        },
        small);
}

TEST_F(BrushTipManagerTest, DeletingAsksAndUseBrushReportsTheTip)
{
    QString const a = add("A");
    add("B");
    QString question;
    QString used;
    run(
        [&](QDialog& dialog) {
            // The first answer is No and must leave both tips in place. The second click then
            // deletes for real and records the question.
            answer_next_box(QMessageBox::No);
            child<QPushButton>(dialog, "brushTipManagerDeleteButton")->click();
            EXPECT_EQ(library->entries().size(), 2u);
            answer_next_box(QMessageBox::Yes, &question);
            child<QPushButton>(dialog, "brushTipManagerDeleteButton")->click();
            EXPECT_EQ(library->entries().size(), 1u);
            // Selection moves on to the remaining tip after the deletion, so the "use" button has
            // a tip to report.
            EXPECT_EQ(child<QTreeWidget>(dialog, "brushTipManagerTree")->currentItem()->text(0), "B");
            child<QPushButton>(dialog, "brushTipManagerUseButton")->click();
            // This button closes the dialog itself, so run() has nothing left to reject.
            EXPECT_FALSE(dialog.isVisible());
        },
        a, [&](QString const& id) { used = id; });
    EXPECT_EQ(question, "Delete brush tip \"A\"?");
    EXPECT_EQ(used, library->entries()[0].id);
}

TEST_F(BrushTipManagerTest, DynamicsEditsAreStoredEvenWhenTheEditorClosesAtOnce)
{
    QString const id = add("Tip");
    run(
        [&](QDialog& dialog) {
            // Queued before the click, this runs inside the loop of the dynamics dialog, which is
            // the active modal widget by then.
            QTimer::singleShot(0, [] {
                auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->objectName(), "brushTipManagerDynamicsDialog");
                EXPECT_EQ(editor->windowTitle(), "Brush Dynamics: Tip");
                editor->findChild<QSpinBox*>("dynamicsCountSpin")->setValue(5);
                // The editor is rejected right after the change, with no event loop turn in
                // between. The value must be stored all the same, so reject does not act as a
                // cancel here.
                editor->reject();
            });
            child<QPushButton>(dialog, "brushTipManagerDynamicsButton")->click();
        },
        id);
    EXPECT_EQ(library->find_entry(id)->dynamics.count, 5);
}

TEST_F(BrushTipManagerTest, DefiningAndRestoringReportWhatHappened)
{
    QString info;
    run(
        [&](QDialog& dialog) {
            // The define source passed at the end returns a null image, which must lead to a
            // notice and not to an empty tip.
            answer_next_box(QMessageBox::Ok, &info);
            child<QPushButton>(dialog, "brushTipManagerDefineButton")->click();
            EXPECT_EQ(info, "There is no image content to define a brush from.");

            // The library starts empty, so the first restore brings all 36 tips. The second finds
            // them present and unedited and reports that instead.
            answer_next_box(QMessageBox::Ok, &info);
            child<QPushButton>(dialog, "brushTipManagerRestoreButton")->click();
            EXPECT_EQ(info, "Restored 36 default brush tip(s).");
            answer_next_box(QMessageBox::Ok, &info);
            child<QPushButton>(dialog, "brushTipManagerRestoreButton")->click();
            EXPECT_EQ(info, "All default brush tips are already present with factory settings.");
        },
        {}, {}, [] { return QImage(); });
}

// Restoring brings deleted factory tips back without a word; a factory tip
// the person edited goes back to its factory settings only when they say so.
TEST_F(BrushTipManagerTest, RestoringAsksBeforeItResetsAnEditedFactoryTip)
{
    ASSERT_EQ(library->restore_default_tips(0), 36);
    QString dotted;
    for (BrushTipEntry const& entry : library->entries()) {
        if (entry.name == "Dotted Line") {
            dotted = entry.id;
        }
    }
    ASSERT_FALSE(dotted.isEmpty());
    double const factory = library->find_entry(dotted)->spacing;
    // The later checks compare with exactly twice the factory value, which holds as long as the
    // doubled spacing stays within the library's limit of 10.
    ASSERT_TRUE(library->set_tip_spacing(dotted, factory * 2));
    // Removes some tip other than the edited one: the first entry, or the last if the first is
    // "Dotted Line". The library then has one missing and one changed factory tip.
    ASSERT_TRUE(library->remove_tip(library->entries().front().id == dotted ? library->entries().back().id
                                                                            : library->entries().front().id));
    // Answers the boxes as they come, keeping their texts.
    QStringList texts;
    QList<QMessageBox::StandardButton> answers;
    // One click can open two boxes in a row, the question and then the result. A repeating timer
    // answers each as it appears, where a single queued answer would serve only the first.
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && !answers.isEmpty()) {
            texts << box->text();
            // The answer is taken off the list before the click, so the next box gets the next
            // answer.
            box->button(answers.takeFirst())->click();
        }
    });
    answerer.start();
    auto restore = [&](QList<QMessageBox::StandardButton> const& given) {
        texts.clear();
        answers = given;
        run([](QDialog& dialog) { child<QPushButton>(dialog, "brushTipManagerRestoreButton")->click(); });
        // An answer left over means that an expected box never appeared.
        EXPECT_TRUE(answers.isEmpty());
    };
    QString const question
        = "You changed 1 default brush tip(s): Dotted Line. Reset them to their factory settings as well?";

    restore({QMessageBox::Cancel});
    EXPECT_EQ(texts, QStringList{question});
    EXPECT_EQ(library->entries().size(), 35u) << "Cancel restores nothing";
    EXPECT_EQ(library->find_entry(dotted)->spacing, factory * 2);

    // No declines only the reset: the missing tip still comes back, which makes 36 entries again.
    restore({QMessageBox::No, QMessageBox::Ok});
    EXPECT_EQ(texts, (QStringList{question, "Restored 1 default brush tip(s)."}));
    EXPECT_EQ(library->entries().size(), 36u);
    EXPECT_EQ(library->find_entry(dotted)->spacing, factory * 2) << "the person's spacing is kept";

    // Nothing is missing now, but the edited tip still differs, so the question returns and the
    // result text mentions the kept changes.
    restore({QMessageBox::No, QMessageBox::Ok});
    EXPECT_EQ(texts, (QStringList{question, "All default brush tips are present; your changes to them were kept."}));

    restore({QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_EQ(texts, (QStringList{question, "Reset 1 default brush tip(s) to factory settings."}));
    EXPECT_EQ(library->find_entry(dotted)->spacing, factory);
    answerer.stop();
}

TEST_F(BrushTipManagerTest, FilesThatCouldNotBeReadAreNamedInANotice)
{
    add("Good");
    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    // Closing the file writes out its buffered bytes before the new library reads the folder.
    broken.close();
    // Files are read when a library is opened, so the one from SetUp knows nothing of the broken
    // PNG and has to be replaced.
    library = std::make_unique<BrushTipLibrary>(dir.path());
    run([](QDialog& dialog) {
        auto* notice = dialog.findChild<QLabel*>("brushTipManagerLoadNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->text().contains("broken.png"));
    });
    // The notice only names the file. Showing it must not delete or replace what could not be
    // read.
    EXPECT_TRUE(QFile::exists(dir.filePath("broken.png")));
}

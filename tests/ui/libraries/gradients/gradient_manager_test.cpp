/*
 * Drives the gradient manager dialog through its own widgets and checks what that does to the
 * library, to files and to the id the manager returns. The tests share a fixture with a
 * GradientLibrary in a temporary folder and hand `run` a body that works the dialog while
 * request_gradient_manager is still waiting for it to close. Widgets are found by object name, so
 * renaming one in the dialog breaks these tests. Answers for file choosers and message boxes are
 * queued in ModalAnswers before the click that opens them.
 */
#include "ui/libraries/gradients/gradient_manager.h"

#include "formats/psd/presets/grd_file.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "ui/shell/settings/app_settings.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/libraries/support/dialog_children.h"
#include "tests/ui/libraries/support/modal_answers.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::child;
using velmor::test::click;

namespace {

// Gives a ramp from the given red to blue at full opacity. The red value only serves to make the
// gradients of one test differ from each other.
GradientDefinition manager_two_stop(std::uint8_t red)
{
    GradientDefinition d;
    d.color_stops = {StyleGradientColorStop{}, StyleGradientColorStop{}};
    d.color_stops[0].color = {red, 0, 0};
    d.color_stops[1].color = {0, 0, 255};
    d.color_stops[1].location = 1.0f;
    d.opacity_stops = {GradientAlphaStop{0.0f, 1.0f}, GradientAlphaStop{1.0f, 1.0f}};
    return d;
}

class GradientManagerTest : public ::testing::Test {
protected:
    // The application object comes first because the dialogs need one. A failed ASSERT here makes
    // gtest skip the test body, so the bodies can rely on `library`.
    void SetUp() override
    {
        velmor::test::test_application();
        ASSERT_TRUE(dir.isValid());
        // The library gets a subfolder of its own, so files that tests write straight into `dir`,
        // such as "out.grd", do not land among its files.
        library = std::make_unique<GradientLibrary>(dir.filePath("library"));
    }

    // Runs the manager and calls `body` with it once it shows; the body
    // closes it or the helper rejects it afterwards. Returns the manager's result.
    QString run(std::function<void(QDialog&)> body, std::optional<GradientDefinition> current = std::nullopt,
        QString const& current_id = {})
    {
        // An ASSERT inside the timer's lambda leaves only that lambda. This flag then stays false
        // and the check after the manager returns reports that the body did not finish its turn.
        bool ran = false;
        // Queued before the manager is opened, because request_gradient_manager does not return
        // until the dialog closes. The timer fires in the event loop that runs meanwhile.
        QTimer::singleShot(0, [&] {
            QDialog* dialog = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "gradientManagerDialog" && widget->isVisible()) {
                    dialog = qobject_cast<QDialog*>(widget);
                }
            }
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->isModal()) << "the window stays usable";
            body(*dialog);
            ran = true;
            // A body that pressed the use button has already closed the dialog. Otherwise, also
            // when an ASSERT cut the body short, the reject is what lets request_gradient_manager
            // return.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        QString const result = request_gradient_manager(nullptr, *library, current_id, std::move(current));
        EXPECT_TRUE(ran);
        return result;
    }

    // Declared before `library` so that it is destroyed after it: the folder must outlive the
    // object that works in it.
    QTemporaryDir dir;
    std::unique_ptr<GradientLibrary> library;
};

} // namespace

TEST_F(GradientManagerTest, AnEmptyLibraryLeavesOnlyTheLibraryWideButtons)
{
    for (bool with_current : {false, true}) {
        run(
            [&](QDialog& dialog) {
                EXPECT_EQ(child<QTreeWidget>(dialog, "gradientManagerTree")->topLevelItemCount(), 0);
                EXPECT_TRUE(child<QLabel>(dialog, "gradientManagerPreview")->pixmap().isNull());
                // These controls act on a chosen row, and an empty tree has none.
                for (char const* name : {"gradientManagerNameEdit", "gradientManagerFolderEdit",
                         "gradientManagerExportButton", "gradientManagerDuplicateButton",
                         "gradientManagerDeleteButton", "gradientManagerUseButton"}) {
                    EXPECT_FALSE(child<QWidget>(dialog, name)->isEnabled()) << name;
                }
                EXPECT_TRUE(child<QWidget>(dialog, "gradientManagerImportButton")->isEnabled());
                EXPECT_TRUE(child<QWidget>(dialog, "gradientManagerRestoreButton")->isEnabled());
                // The new button depends on the `current` argument: off in the first pass, which
                // gives nullopt, and on in the second, which gives a gradient.
                EXPECT_EQ(child<QWidget>(dialog, "gradientManagerNewButton")->isEnabled(), with_current);
            },
            with_current ? std::optional(manager_two_stop(1)) : std::nullopt);
    }
}

TEST_F(GradientManagerTest, FoldersNestAndDeletingOneTakesEverythingBelowWithoutAsking)
{
    library->add_gradient("Loose", manager_two_stop(1));
    // The doubled and the trailing slash must not create nameless levels: "Nature//Skies/" has to
    // end up as Skies inside Nature, as the two children checked below show.
    QString const deep = library->add_gradient("Deep", manager_two_stop(2), "Nature//Skies/");
    library->add_gradient("Leaf", manager_two_stop(3), "Nature");
    library->add_gradient("Other", manager_two_stop(4), "Work");
    QString const result = run(
        [&](QDialog& dialog) {
            auto* tree = child<QTreeWidget>(dialog, "gradientManagerTree");
            // Four gradients make three top rows, since Deep and Leaf both lie below Nature,
            // beside Loose and Work.
            ASSERT_EQ(tree->topLevelItemCount(), 3);
            QTreeWidgetItem* nature = tree->topLevelItem(1);
            EXPECT_EQ(nature->text(0), "Nature");
            ASSERT_EQ(nature->childCount(), 2);
            EXPECT_EQ(nature->child(0)->text(0), "Leaf");
            EXPECT_EQ(nature->child(1)->text(0), "Skies");
            EXPECT_TRUE(nature->isExpanded()) << "the direct folder of the gradient made current";
            // The id passed to the manager selects this row on opening, and the folders above it
            // are expanded so that it can be seen.
            EXPECT_EQ(tree->currentItem()->text(0), "Deep");
            EXPECT_TRUE(tree->currentItem()->parent()->isExpanded());
            EXPECT_EQ(child<QLabel>(dialog, "gradientManagerPreview")->pixmap().size(), QSize(320, 72));

            // A folder made current: the gradient fields go, export and delete stay.
            tree->setCurrentItem(nature);
            EXPECT_FALSE(child<QWidget>(dialog, "gradientManagerNameEdit")->isEnabled());
            EXPECT_FALSE(child<QWidget>(dialog, "gradientManagerUseButton")->isEnabled());
            EXPECT_TRUE(child<QWidget>(dialog, "gradientManagerDeleteButton")->isEnabled());
            click(dialog, "gradientManagerDeleteButton");
            // Leaf and Deep go with the folder, so four entries become two. No answer for a
            // message box is queued here, as the delete is expected to ask nothing.
            EXPECT_EQ(library->entries().size(), 2u);
            EXPECT_EQ(tree->topLevelItemCount(), 2);
            // The current row was deleted, so the selection has to move to a row that still
            // exists; the duplicate clicks below act on it.
            EXPECT_EQ(tree->currentItem()->text(0), "Loose");

            // Folders keep the state the user left them in over a refresh.
            auto work = [&] { return tree->findItems("Work", Qt::MatchExactly).value(0); };
            // `work` searches by text on every call instead of keeping a pointer, because a
            // refresh may replace the rows and leave an old pointer dangling. On no match,
            // value(0) gives null.
            ASSERT_NE(work(), nullptr);
            work()->setExpanded(true);
            click(dialog, "gradientManagerDuplicateButton");
            EXPECT_TRUE(work()->isExpanded());
            work()->setExpanded(false);
            click(dialog, "gradientManagerDuplicateButton");
            EXPECT_FALSE(work()->isExpanded());
            // Two entries were left after the delete and each of the two duplicate clicks added
            // one.
            EXPECT_EQ(library->entries().size(), 4u);

            tree->setCurrentItem(tree->topLevelItem(0));
            // The drag is what the last check of this test relies on: once the window has been
            // moved, its settings key must be present after closing.
            velmor::test::drag_window_by(dialog, QPoint(40, 30));
            click(dialog, "gradientManagerUseButton");
        },
        std::nullopt, deep);
    ASSERT_NE(library->find_entry(result), nullptr);
    EXPECT_EQ(library->find_entry(result)->name, "Loose");
    EXPECT_TRUE(app_settings().contains("dialogPositions/gradientManagerDialog/moved"));
}

TEST_F(GradientManagerTest, EditsGoToTheLibraryAndCloseReturnsNothing)
{
    QString const id = library->add_gradient("Dawn", manager_two_stop(1));
    QString const result = run(
        [&](QDialog& dialog) {
            auto* name = child<QLineEdit>(dialog, "gradientManagerNameEdit");
            // setText does not emit editingFinished, so the signal is sent by hand, as leaving the
            // field or pressing Return would do.
            name->setText("Dusk");
            emit name->editingFinished();
            auto* folder = child<QLineEdit>(dialog, "gradientManagerFolderEdit");
            folder->setText("Skies/Evening");
            emit folder->editingFinished();
            // Renaming and moving the gradient to another folder must keep it selected, even
            // though its row now sits below Skies/Evening.
            EXPECT_EQ(child<QTreeWidget>(dialog, "gradientManagerTree")->currentItem()->text(0), "Dusk");
        },
        manager_two_stop(9));
    // The body leaves the dialog open, so `run` rejects it. That yields an empty id, yet the edits
    // remain, since they reached the library when each field was finished.
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(library->find_entry(id)->name, "Dusk");
    EXPECT_EQ(library->find_entry(id)->folder, "Skies/Evening");
}

TEST_F(GradientManagerTest, ExportAppendsTheExtensionAndAsksBeforeReplacingAFile)
{
    library->add_gradient("Dawn", manager_two_stop(1));
    QString const typed = dir.filePath("out");
    QString const appended = typed + ".grd";
    // The file in the way has the name with the extension, not the typed one. The question must
    // therefore be asked after ".grd" is appended, or "out" would look free and "out.grd" be
    // overwritten unasked.
    QFile existing(appended);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // Gives an empty array when the file can't be opened, which fails both comparisons below.
    auto contents = [](QString const& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    velmor::test::ModalAnswers answers;
    run([&](QDialog& dialog) {
        // Queued in the order in which the boxes appear: first the file chooser, then the question
        // about replacing.
        answers.choose_file(typed);
        answers.press(QMessageBox::No);
        click(dialog, "gradientManagerExportButton");
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.done(); }, 5000));
        EXPECT_EQ(contents(appended), "keep me");

        answers.choose_file(typed);
        answers.press(QMessageBox::Yes);
        click(dialog, "gradientManagerExportButton");
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.done(); }, 5000));
        // The new start of the file shows that the export replaced the old "keep me".
        EXPECT_TRUE(contents(appended).startsWith("8BGR"));

        // The extension is recognised in capitals too, so nothing is appended. No button is queued
        // because this file does not exist yet.
        answers.choose_file(dir.filePath("upper.GRD"));
        click(dialog, "gradientManagerExportButton");
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.done(); }, 5000));
        EXPECT_TRUE(QFile::exists(dir.filePath("upper.GRD")));
        EXPECT_FALSE(QFile::exists(dir.filePath("upper.GRD.grd")));
    });
    // Three exports but two questions, as the third one wrote to a free name.
    ASSERT_EQ(answers.texts.size(), 2u);
    EXPECT_EQ(answers.texts[0], "\"out.grd\" already exists. Do you want to replace it?");
}

TEST_F(GradientManagerTest, ImportAndRestoreRefreshTheTree)
{
    // The record's folder is empty, so the folder Skies seen after the import comes from the file
    // name "Skies.grd".
    psd::GrdGradient const record{"Imported", "", manager_two_stop(5)};
    psd::Bytes const bytes = psd::write_grd(std::span(&record, 1));
    QFile grd(dir.filePath("Skies.grd"));
    ASSERT_TRUE(grd.open(QIODevice::WriteOnly));
    grd.write(reinterpret_cast<char const*>(bytes.data()), qsizetype(bytes.size()));
    grd.close();
    // The extension is right and only the content is wrong, so the refusal has to come from
    // reading the file.
    QFile junk(dir.filePath("junk.grd"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    junk.close();

    velmor::test::ModalAnswers answers;
    run([&](QDialog& dialog) {
        auto* tree = child<QTreeWidget>(dialog, "gradientManagerTree");
        answers.choose_file(dir.filePath("Skies.grd"));
        click(dialog, "gradientManagerImportButton");
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.done(); }, 5000));
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_EQ(tree->currentItem()->text(0), "Imported");
        EXPECT_EQ(tree->currentItem()->parent()->text(0), "Skies");

        answers.choose_file(dir.filePath("junk.grd"));
        answers.press(QMessageBox::Ok);
        click(dialog, "gradientManagerImportButton");
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.done(); }, 5000));

        click(dialog, "gradientManagerRestoreButton");
        // One imported gradient plus twenty from the restore; the refused junk file added none.
        EXPECT_EQ(library->entries().size(), 21u);
        EXPECT_EQ(tree->topLevelItemCount(), 5);
    });
    // Only the refused import shows a message; the successful one reports through the tree alone.
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], "Could not import gradients from \"junk.grd\". Not a Photoshop GRD file.");
}

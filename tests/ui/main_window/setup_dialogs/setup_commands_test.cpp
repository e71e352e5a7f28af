/*
 * Runs the New Document, Image Size and Canvas Size commands, and the opening of a PSD, on a real
 * MainWindow and compares the document, the undo stack, the history rows and the status bar
 * afterwards. The window is shared by the suite: SetUp resets the active document before each
 * test, but sessions added by earlier tests stay open, so session counts are compared with one
 * taken at the start. Most tests go through run(), which arms a driver for the named dialog, calls
 * the command and reports whether the dialog appeared. What a test changes outside the active
 * document, such as a lock or a preference, it has to put back itself.
 */
#include "ui/main_window/main_window.h"

#include "core/model/smart_object_metadata.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/address_space_limit.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/settings/app_settings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::test::named_child;
using velmor::test::type_into;
using velmor::test::when_dialog_shown;

// One window for the suite; every test starts on a fresh active document.
class SetupCommands : public ::testing::Test {
protected:
    // The application has to exist before the window, since Qt cannot build a widget without one.
    static void SetUpTestSuite()
    {
        test::test_application();
        window = new MainWindow;
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    // The clipboard is emptied because an image on it adds a choice to the New Document dialog and
    // would shift the preset indexes. The 800 x 600 document at 300 ppi is the base for the sizes
    // and inches expected below, and the tests rely on its undo stack starting empty.
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        window->reset_document(800, 600, Qt::white, "New document", 300);
    }

    // Rows come in list order, and the newest step is at the front, which is why the tests read
    // front() after an edit.
    static QStringList history()
    {
        QStringList rows;
        for (int i = 0; i < window->history_list()->count(); ++i) {
            rows << window->history_list()->item(i)->text();
        }
        return rows;
    }
    static QString status() { return window->statusBar()->currentMessage(); }
    // Finds the tab through the active canvas and not through the tab widget's current index, so
    // it also shows that the canvas has a tab.
    static QString active_tab_text()
    {
        QTabWidget* tabs = window->document_tabs();
        return tabs->tabText(tabs->indexOf(window->active_canvas()));
    }

    // Runs the command while `drive` works its dialog; `finish` presses OK.
    template <typename Command>
    static bool run(Command command, char const* dialog_name, std::function<void(QDialog&)> drive)
    {
        // Stays false when the command returns without showing the dialog, which is how a refusal
        // is told from a dialog that was worked.
        bool driven = false;
        // Armed before the command, which does not return until the dialog closes, and kept in
        // scope until then. The references it captures are locals of this call.
        auto const driver = when_dialog_shown(dialog_name, [&](QDialog& dialog) {
            driven = true;
            drive(dialog);
        });
        command();
        return driven;
    }

    // Static, so the command lambdas in the tests can use it without a capture.
    static inline MainWindow* window = nullptr;
};

TEST_F(SetupCommands, NewDocumentOpensASessionWhoseHistoryIsOnlyItsLabel)
{
    // Taken first because the shared window may already hold sessions from earlier tests.
    std::size_t const sessions = window->sessions().size();
    ASSERT_TRUE(run([] { window->create_new_document(); }, "velmorNewDocumentDialog", [](QDialog& dialog) {
        named_child<QComboBox>(dialog, "newDocumentPresetCombo")->setCurrentIndex(5); // 1080p
        // Index 2 is the transparent background, hence the rgba8 layer expected below.
        named_child<QComboBox>(dialog, "newDocumentBackgroundCombo")->setCurrentIndex(2);
        dialog.accept();
    }));
    ASSERT_EQ(window->sessions().size(), sessions + 1);
    // The number equals the session count only while every open session is a new document, so this
    // test counts on running before the one that adds files.
    EXPECT_EQ(active_tab_text(), QString("Untitled-%1").arg(sessions + 1));
    Document const& document = window->document();
    EXPECT_EQ(document.width(), 1920);
    EXPECT_EQ(document.height(), 1080);
    EXPECT_DOUBLE_EQ(document.print_settings().horizontal_resolution, 72);
    EXPECT_EQ(document.layers()[0].pixels().format(), PixelFormat::rgba8()); // transparent background
    EXPECT_EQ(history(), QStringList{"New document"});
    // The label is the starting state of the History and not a step that could be undone.
    EXPECT_TRUE(window->session().undo_stack.empty());
    EXPECT_EQ(status(), "Created 1920 x 1080 document");

    // Cancel adds nothing.
    ASSERT_TRUE(run([] { window->create_new_document(); }, "velmorNewDocumentDialog",
        [](QDialog& dialog) { dialog.reject(); }));
    EXPECT_EQ(window->sessions().size(), sessions + 1);
}

// The preset names what the fields hold: a size typed by hand is Custom, a
// preset's own size names it again. New documents are numbered among the
// new documents open, whatever files were opened in between.
TEST_F(SetupCommands, ATypedSizeIsCustomAndNewDocumentsCountOnlyNewDocuments)
{
    // The files push the session count ahead of the untitled count. With two untitled documents
    // and three photos open, the next one is Untitled-3 and not Untitled-6.
    for (int file = 0; file < 3; ++file) {
        window->add_document_session(Document(20, 10, PixelFormat::rgba8()), QStringLiteral("photo-%1.png").arg(file),
            QStringLiteral("/tmp/photo-%1.png").arg(file));
    }
    QStringList open_untitled;
    for (auto const& session : window->sessions()) {
        if (session->title.startsWith(QStringLiteral("Untitled-"))) {
            open_untitled << session->title;
        }
    }
    // None was closed in this suite: they are numbered 1, 2, ... without gaps.
    int const expected_number = static_cast<int>(open_untitled.size()) + 1;

    // Gathers what the dialog shows after each change, in order, and is compared as one list once
    // the dialog has closed.
    QStringList shown;
    ASSERT_TRUE(run([] { window->create_new_document(); }, "velmorNewDocumentDialog", [&](QDialog& dialog) {
        auto* preset = named_child<QComboBox>(dialog, "newDocumentPresetCombo");
        shown << preset->currentText();
        // The height must be typed too, but 16 already matches no preset, so the combo turns to
        // Custom.
        type_into(named_child<QDoubleSpinBox>(dialog, "newDocumentWidthSpin"), "16");
        type_into(named_child<QDoubleSpinBox>(dialog, "newDocumentHeightSpin"), "16");
        shown << preset->currentText();
        // Choosing a preset by its text refills the fields: 1920 x 1080 at 72 ppi.
        preset->setCurrentIndex(preset->findText(QStringLiteral("1080p")));
        shown << preset->currentText();
        // The resolution belongs to the preset as well: 96 makes it Custom, and going back to 72
        // names 1080p again.
        type_into(named_child<QDoubleSpinBox>(dialog, "newDocumentResolutionSpin"), "96");
        shown << preset->currentText();
        type_into(named_child<QDoubleSpinBox>(dialog, "newDocumentResolutionSpin"), "72");
        shown << preset->currentText();
        // Picking Custom by hand leaves the fields as they are, so the width still reads 1920.
        preset->setCurrentIndex(preset->findText(QStringLiteral("Custom")));
        shown << QString::number(named_child<QDoubleSpinBox>(dialog, "newDocumentWidthSpin")->value());
        // Only the width is changed after that, so the document comes out as 16 x 1080.
        type_into(named_child<QDoubleSpinBox>(dialog, "newDocumentWidthSpin"), "16");
        dialog.accept();
    }));
    EXPECT_EQ(shown, (QStringList{"1024 x 768", "Custom", "1080p", "Custom", "1080p", "1920"}));
    EXPECT_EQ(window->document().width(), 16);
    EXPECT_EQ(window->document().height(), 1080);
    EXPECT_EQ(active_tab_text(), QStringLiteral("Untitled-%1").arg(expected_number));
}

TEST_F(SetupCommands, NewDocumentWithoutTheMemorySaysSoAndAddsNoSession)
{
    std::size_t const sessions = window->sessions().size();
    // Declared outside the callback so that the limit is still in force when the command allocates
    // the document after the dialog is accepted.
    std::unique_ptr<test::AddressSpaceLimit> limit;
    ASSERT_TRUE(run([] { window->create_new_document(); }, "velmorNewDocumentDialog", [&](QDialog& dialog) {
        // 30000 x 30000 is 900 million pixels, which is 2.7 billion bytes even at three bytes
        // each.
        type_into(named_child<QDoubleSpinBox>(dialog, "newDocumentWidthSpin"), "30000");
        type_into(named_child<QDoubleSpinBox>(dialog, "newDocumentHeightSpin"), "30000");
        // Set once the dialog is up and filled in, so the limit meets the document's allocation
        // and not the building of the dialog. 256 << 20 is 268,435,456 bytes.
        limit = std::make_unique<test::AddressSpaceLimit>(std::size_t(256) << 20);
        dialog.accept();
    }));
    // Read before the reset destroys the limit. The limit goes before the checks, so that they and
    // later tests can allocate freely.
    bool const limited = limit && limit->active();
    limit.reset();
    // Without a limit the large document may well have been created, so the checks below would
    // mean nothing.
    if (!limited) {
        GTEST_SKIP() << "the address-space limit cannot be set here";
    }
    EXPECT_EQ(window->sessions().size(), sessions);
    EXPECT_EQ(status(), "Not enough memory to create a 30000 x 30000 px document.");
}

TEST_F(SetupCommands, ClipboardDocumentIsOneRgba8LayerOrARefusalWhenTheImageWentAway)
{
    QImage image(64, 32, QImage::Format_RGBA8888);
    image.fill(QColor(200, 100, 50, 255));
    // Set before the command runs, because the dialog offers the clipboard as a preset only if it
    // finds an image there.
    QGuiApplication::clipboard()->setImage(image);
    std::size_t const sessions = window->sessions().size();
    ASSERT_TRUE(run([] { window->create_new_document(); }, "velmorNewDocumentDialog", [](QDialog& dialog) {
        // With an image on the clipboard, index 0 is the clipboard preset.
        named_child<QComboBox>(dialog, "newDocumentPresetCombo")->setCurrentIndex(0);
        dialog.accept();
    }));
    ASSERT_EQ(window->sessions().size(), sessions + 1);
    Document const& document = window->document();
    EXPECT_EQ(document.width(), 64);
    EXPECT_EQ(document.height(), 32);
    EXPECT_EQ(document.format(), PixelFormat::rgba8());
    EXPECT_DOUBLE_EQ(document.print_settings().vertical_resolution, 72);
    ASSERT_EQ(document.layers().size(), 1u);
    EXPECT_EQ(document.layers()[0].name(), "Clipboard Image");
    // The last pixel of the 64 x 32 image, to show that the copy reaches the far corner. Channel 0
    // is red, filled with 200.
    EXPECT_EQ(document.layers()[0].pixels().pixel(63, 31)[0], 200);
    EXPECT_EQ(history(), QStringList{"New document"});
    EXPECT_EQ(status(), "Created 64 x 32 document");

    ASSERT_TRUE(run([] { window->create_new_document(); }, "velmorNewDocumentDialog", [](QDialog& dialog) {
        named_child<QComboBox>(dialog, "newDocumentPresetCombo")->setCurrentIndex(0);
        // Cleared after the dialog has offered the preset, so the command has to read the
        // clipboard again on accept and refuse when it is empty.
        QGuiApplication::clipboard()->clear(); // another program took it back
        dialog.accept();
    }));
    EXPECT_EQ(window->sessions().size(), sessions + 1);
    EXPECT_EQ(status(), "Clipboard does not contain an image");
}

TEST_F(SetupCommands, ImageSizeIsOneUndoStepAndAResolutionAloneNone)
{
    ASSERT_TRUE(run([] { window->resize_image_dialog(); }, "velmorImageSizeDialog", [](QDialog& dialog) {
        auto* unit = named_child<QComboBox>(dialog, "imageSizeWidthUnitCombo");
        // Found by the enum value it carries, so the order of the units in the combo does not
        // matter. The unit is set before the number, so that 50 is read as percent: half of 800 is
        // 400.
        unit->setCurrentIndex(unit->findData(static_cast<int>(MeasurementUnit::Percent)));
        type_into(named_child<QDoubleSpinBox>(dialog, "imageSizeWidthSpin"), "50");
        dialog.accept();
    }));
    EXPECT_EQ(window->document().width(), 400);
    // The height was not typed. It follows the width in proportion, from 600 to 300.
    EXPECT_EQ(window->document().height(), 300);
    // The command must leave the canvas on the session's document, with its processing state and
    // overlay ended by the time it returns.
    EXPECT_EQ(window->active_canvas()->document(), &window->document());
    EXPECT_FALSE(window->active_canvas()->processing_operation_active());
    EXPECT_FALSE(window->active_canvas()->processing_overlay_visible());
    EXPECT_EQ(window->session().undo_stack.size(), 1u);
    EXPECT_EQ(history().front(), "Image size");
    // The inches come from the resolution: 400 / 300 is 1.33 and 300 / 300 is 1.00.
    EXPECT_EQ(status(), "Image 400 x 300 px (1.33 x 1.00 in) at 300 ppi");
    window->undo();
    EXPECT_EQ(window->document().width(), 800);
    // The layer's pixels must come back along with the document's size.
    EXPECT_EQ(window->document().layers()[0].pixels().width(), 800);

    // Resample off, nothing changed: the message, and no step.
    std::size_t const steps = window->session().undo_stack.size();
    ASSERT_TRUE(run([] { window->resize_image_dialog(); }, "velmorImageSizeDialog", [](QDialog& dialog) {
        // With resampling off the pixel size stays, and the resolution was left at 300, so nothing
        // is worth a step.
        named_child<QCheckBox>(dialog, "imageSizeResampleCheck")->click();
        dialog.accept();
    }));
    EXPECT_EQ(window->session().undo_stack.size(), steps);
    EXPECT_EQ(status(), "Image size unchanged; print resolution set to 300 ppi");

    // A smart object refuses both sizes before their dialogs open, as Crop
    // and Rotate refuse, and records nothing.
    window->document().layers().back().metadata()[smart_object_key] = "uuid";
    // Pairs each dialog's name with the command that would open it, so one loop can check both
    // refusals.
    struct Command {
        char const* dialog;
        void (MainWindow::*run)();
    };
    Command const commands[] = {{"velmorImageSizeDialog", &MainWindow::resize_image_dialog},
        {"velmorCanvasSizeDialog", &MainWindow::resize_canvas_dialog}};
    for (Command const& command : commands) {
        // Cleared so that the message checked below comes from this command and not from the one
        // before.
        window->statusBar()->clearMessage();
        EXPECT_FALSE(run([&] { (window->*command.run)(); }, command.dialog, [](QDialog& dialog) { dialog.accept(); }))
            << command.dialog;
        EXPECT_EQ(window->document().width(), 800);
        EXPECT_EQ(window->session().undo_stack.size(), steps);
        EXPECT_EQ(status(), "Rasterize Smart Objects before changing document geometry") << command.dialog;
    }
    // The key was written straight into the document and not as an undo step, so it is taken out
    // by hand.
    window->document().layers().back().metadata().erase(smart_object_key);
}

TEST_F(SetupCommands, CanvasSizeIsOneUndoStepAndTheSameSizeNothing)
{
    ASSERT_TRUE(run([] { window->resize_canvas_dialog(); }, "velmorCanvasSizeDialog", [](QDialog& dialog) {
        // Relative is ticked first, so the numbers are added: 800 + 200 = 1000 and 600 + 100 =
        // 700.
        named_child<QCheckBox>(dialog, "canvasSizeRelativeCheck")->click();
        type_into(named_child<QSpinBox>(dialog, "canvasSizeWidthSpin"), "200");
        type_into(named_child<QSpinBox>(dialog, "canvasSizeHeightSpin"), "100");
        named_child<QPushButton>(dialog, "canvasSizeOkButton")->click();
    }));
    EXPECT_EQ(window->document().width(), 1000);
    EXPECT_EQ(window->document().height(), 700);
    EXPECT_EQ(window->session().undo_stack.size(), 1u);
    EXPECT_EQ(history().front(), "Canvas size");
    EXPECT_EQ(status(), "Canvas 1000 x 700");
    window->undo();
    EXPECT_EQ(window->document().width(), 800);

    // A marker text: if it is still there afterwards, the command reported nothing.
    window->statusBar()->showMessage("before");
    ASSERT_TRUE(run([] { window->resize_canvas_dialog(); }, "velmorCanvasSizeDialog", [](QDialog& dialog) {
        // The anchor buttons share one object name, so the first one found is used. A new anchor
        // with the size still 800 x 600 must not count as a change.
        dialog.findChildren<QToolButton*>("canvasSizeAnchorButton")[0]->click();
        named_child<QPushButton>(dialog, "canvasSizeOkButton")->click();
    }));
    // Zero because the undo above took back the only step and this command added none.
    EXPECT_EQ(window->session().undo_stack.size(), 0u);
    EXPECT_EQ(status(), "before");
}

TEST_F(SetupCommands, TheCommandsRefuseWhileAPreviewDialogHoldsTheLock)
{
    std::size_t const sessions = window->sessions().size();
    // Taken while the New Document dialog waits: the window stayed usable.
    std::optional<MainWindow::PreviewDialogEditLock> late;
    // No lock was held when the command started, so its first check passed. The lock is taken
    // inside the open dialog, and the command has to check once more after accept, or it would add
    // a session.
    ASSERT_TRUE(run([] { window->create_new_document(); }, "velmorNewDocumentDialog", [&](QDialog& dialog) {
        late.emplace(window->lock_preview_dialog_edits());
        dialog.accept();
    }));
    EXPECT_EQ(window->sessions().size(), sessions);
    EXPECT_EQ(status(), "Finish the open dialog before editing the document");

    struct Command {
        char const* dialog;
        void (MainWindow::*run)();
    };
    // The lock taken above is still held through this loop, so here each command must refuse
    // before opening its dialog.
    Command const commands[] = {{"velmorNewDocumentDialog", &MainWindow::create_new_document},
        {"velmorImageSizeDialog", &MainWindow::resize_image_dialog},
        {"velmorCanvasSizeDialog", &MainWindow::resize_canvas_dialog}};
    bool opened = false;
    for (Command const& command : commands) {
        // Should a dialog open after all, it is rejected, so the loop goes on and the check after
        // it fails instead of hanging.
        auto const driver = when_dialog_shown(command.dialog, [&](QDialog& dialog) {
            opened = true;
            dialog.reject();
        });
        window->statusBar()->clearMessage();
        (window->*command.run)();
        EXPECT_EQ(status(), "Finish the open dialog before editing the document") << command.dialog;
    }
    EXPECT_FALSE(opened);
    // The window is shared, so the lock has to be released before the next test uses it.
    late.reset();
    EXPECT_EQ(window->sessions().size(), sessions);
}

TEST_F(SetupCommands, OpeningAPsdShowsTheReportOnlyWhenThePreferenceIsOn)
{
    // Each open reads a copy of its own: a file already open is not read again.
    QTemporaryDir const folder;
    int opens = 0;
    // Opens a fresh copy under the given preference and returns whether the report came up.
    auto open_and_see = [&](bool preference) {
        // A numbered folder for each call keeps the file name text.psd, which the report's title
        // shows, while the path is new. QFile::copy also fails if the target exists.
        QDir(folder.path()).mkdir(QString::number(++opens));
        QString const text_psd = folder.filePath(QString("%1/text.psd").arg(opens));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMOR_FIXTURES_DIR "/psd/text.psd"), text_psd));
        // Written before the open, which is when the preference is read.
        app_settings().setValue(QStringLiteral("imports/showPsdWarningsAndInfo"), preference);
        bool shown = false;
        auto const driver = when_dialog_shown("velmorCompatibilityReportDialog", [&](QDialog& dialog) {
            shown = true;
            EXPECT_EQ(dialog.windowTitle(), "Compatibility: text.psd");
            dialog.accept();
        });
        // The report is shown and closed before this call returns, so the flag is final right
        // after it.
        EXPECT_TRUE(window->open_document_path(text_psd));
        return shown;
    };
    EXPECT_FALSE(open_and_see(false));
    EXPECT_TRUE(open_and_see(true));
    // Removed so that the value does not stay in the settings for other tests.
    app_settings().remove(QStringLiteral("imports/showPsdWarningsAndInfo"));
}

} // namespace

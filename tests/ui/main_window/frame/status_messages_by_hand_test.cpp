// The status bar says what the last thing the person did gave, never what an
// earlier step left there: a text edit's undo after more typing, a cancelled
// edit after a new one opened, the Border command's own result, and a tool
// the quick mask cannot take as its key is pressed.
#include "ui/main_window/main_window.h"

#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QAction>
#include <QListWidget>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One window serves the whole suite, so the fixture gives each test a fresh document and clears
// away open edits and the quick mask afterwards. The helpers send input through the native window
// and then process events, so a status read right after them is up to date.
class StatusMessagesByHand : public test::WindowSuite<StatusMessagesByHand> {
protected:
    static void SetUpTestSuite()
    {
        // The base set-up comes first because the next line already uses the shared window.
        test::WindowSuite<StatusMessagesByHand>::SetUpTestSuite();
        test::show_active_window(*window, QSize(1280, 860));
    }
    void SetUp() override
    {
        window->reset_document(400, 300, Qt::white, "Status messages", 72);
        canvas()->set_zoom_centered(1.0);
        window->activateWindow();
        // Key presses sent to the window go to the widget with focus, so the canvas must hold it
        // before a test begins.
        canvas()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        window->cancel_active_text_editor();
        // The mode is a toggle: without this check a test that never entered the quick mask would
        // leave it switched on for the next one.
        if (canvas()->quick_mask_active()) {
            window->toggle_quick_mask_mode();
        }
        QCoreApplication::processEvents();
    }

    // Asked anew on each call, since the active canvas can change when a document is opened or
    // activated.
    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QString status() { return window->statusBar()->currentMessage(); }
    // Null while no text edit is open, which the tests use to tell whether an edit began or ended.
    static QTextEdit* editor() { return canvas()->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")); }
    static void keys(QKeySequence const& sequence)
    {
        // Sent to the window handle instead of a widget, so shortcuts and focus decide where the
        // key lands, as with a real keyboard.
        QTest::keySequence(window->windowHandle(), sequence);
        QCoreApplication::processEvents();
    }
    static void trigger(char const* action)
    {
        window->findChild<QAction*>(QLatin1String(action))->trigger();
        QCoreApplication::processEvents();
    }
    static void click_document(QPoint document_point)
    {
        // Two mappings are needed: document to canvas, which depends on zoom and scroll, then
        // canvas to window, as the click is given in window coordinates.
        QPoint const at = canvas()->widget_position_for_document_point(document_point);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, canvas()->mapTo(window, at));
        QCoreApplication::processEvents();
    }
    // Select > Border with that width typed into its dialog and accepted.
    static void border(int width)
    {
        // Registered before the action is triggered, because the dialog is answered while the
        // trigger is still running.
        auto driver = test::when_dialog_shown(QStringLiteral("velmorBorderSelectionDialog"), [width](QDialog& dialog) {
            dialog.findChild<QSpinBox*>(QStringLiteral("integerInputSpin"))->setValue(width);
            dialog.accept();
        });
        trigger("selectBorderAction");
        // The closed dialog hands the window its activation back.
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
};

TEST_F(StatusMessagesByHand, ATextEditSaysNothingAnEarlierOneOrAnEarlierStepLeft)
{
    trigger("toolTypeAction");
    click_document(QPoint(60, 60));
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("First"));
    keys(QKeySequence(Qt::Key_Escape));
    ASSERT_EQ(editor(), nullptr);
    ASSERT_EQ(status(), "Canceled text edit");

    // The second click opens a new edit, which has to replace the message the cancelled one left.
    click_document(QPoint(200, 150));
    ASSERT_NE(editor(), nullptr) << "a new edit";
    EXPECT_NE(status(), "Canceled text edit");

    QTest::keyClicks(editor(), QStringLiteral("abc"));
    keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_EQ(status(), "Undo");
    QTest::keyClicks(editor(), QStringLiteral("d"));
    EXPECT_NE(status(), "Undo") << "typing on ends what the undo said";
    // Typing "d" dropped what the first undo could have redone, so another undo is needed before a
    // redo has a step to bring back.
    keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    ASSERT_EQ(status(), "Redo");
    QTest::keyClicks(editor(), QStringLiteral("e"));
    EXPECT_NE(status(), "Redo");
}

TEST_F(StatusMessagesByHand, BorderSaysWhatItSelectedOrThatNothingIsLeft)
{
    // A 100 x 80 selection starting at (100, 100) lies well inside the 400 x 300 document, so a 20
    // px border has room along all four edges.
    canvas()->run_selection_command("Rectangular Marquee", [] { canvas()->set_selection_from_region(QRegion(100, 100, 100, 80)); });
    border(20);
    EXPECT_EQ(status(), "Selected 20 px border");
    EXPECT_EQ(window->history_list()->item(0)->text(), "Border Selection") << "the step keeps its name";

    // Selecting everything puts the selection's edges on the document's own edges, the case where
    // no border remains.
    trigger("editSelectAllAction");
    border(20);
    EXPECT_FALSE(canvas()->has_selection());
    EXPECT_EQ(status(),
        "The selection has no edge inside the document, so its border is empty and nothing is selected.");
    keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(canvas()->selection_region(), QRegion(0, 0, 400, 300)) << "and Ctrl+Z gives it back";
}

TEST_F(StatusMessagesByHand, InTheQuickMaskASelectionToolsKeySaysItCannotWork)
{
    trigger("toolBrushAction");
    keys(QKeySequence(Qt::Key_Q));
    ASSERT_TRUE(canvas()->quick_mask_active());
    for (Qt::Key key : {Qt::Key_M, Qt::Key_L, Qt::Key_W}) {
        // Cleared before each key, or the message from the key before would satisfy the check by
        // itself.
        window->statusBar()->clearMessage();
        keys(QKeySequence(key));
        EXPECT_EQ(status(), "This tool is unavailable in Quick Mask mode") << QKeySequence(key).toString().toStdString();
    }
    keys(QKeySequence(Qt::Key_B));
    EXPECT_EQ(status(), "Brush") << "a tool that paints the mask names itself";
}

} // namespace

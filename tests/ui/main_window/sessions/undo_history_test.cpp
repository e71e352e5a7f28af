/*
 * Drives a real MainWindow through edits, undo, redo, saving and closing, and checks the session
 * stacks, the history list, the tab titles and the canvas against each other. The tests share one
 * window, so documents opened by earlier tests stay open as further sessions unless a test closes
 * them. An edit is simulated by pushing a snapshot and then writing the first pixel, in that
 * order, because the snapshot must hold the state before the edit. Modal message boxes are
 * answered by timers queued before the call that opens them.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One window for the suite; every test starts on a fresh active document.
class Sessions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt needs the application object before the first widget is built, so this comes ahead of
        // the MainWindow.
        test::test_application();
        window = new MainWindow;
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    void SetUp() override
    {
        window->reset_document(16, 16, Qt::white, "New document", 72);
    }

    // Looks the session up on each call, so it follows whichever document is active; a reference
    // kept from it stays with the old session after reset_document.
    static MainWindow::DocumentSession& active() { return window->session(); }
    static QString tab_text()
    {
        QTabWidget* tabs = window->document_tabs();
        return tabs->tabText(tabs->indexOf(window->active_canvas()));
    }
    // The newest history step is row 0. There must be at least one row, since item(0) is
    // dereferenced unchecked.
    static QString history_top() { return window->history_list()->item(0)->text(); }
    static QAction* undo_action() { return window->hotkey_registry().find_command("edit.undo")->action.data(); }
    static QAction* redo_action() { return window->hotkey_registry().find_command("edit.redo")->action.data(); }
    // Reads the red byte of the top-left pixel in the bottom layer. On the white document from
    // SetUp it is 255, which the tests use as the mark of the unedited state.
    static std::uint8_t first_red() { return window->document().layers()[0].pixels().pixel(0, 0)[0]; }
    static void paint_first_red(std::uint8_t value)
    {
        window->document().layers()[0].pixels().pixel(0, 0)[0] = value;
    }

    static inline MainWindow* window = nullptr;
};

TEST_F(Sessions, UndoAndRedoMoveBetweenStatesAndTheStar)
{
    QString const title = active().title;
    EXPECT_EQ(tab_text(), title);
    EXPECT_FALSE(undo_action()->isEnabled());
    EXPECT_FALSE(redo_action()->isEnabled());

    window->push_undo_snapshot("Fill");
    paint_first_red(10);
    EXPECT_EQ(tab_text(), title + "*");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(history_top(), "Fill");
    EXPECT_EQ(window->statusBar()->currentMessage(), "Fill");
    EXPECT_TRUE(undo_action()->isEnabled());

    // Undo restores the pixel but does not remove a row from the history list: it adds one of its
    // own, so the top row reads "Undo" rather than the row below "Fill".
    window->undo();
    EXPECT_EQ(first_red(), 255);
    EXPECT_EQ(tab_text(), title);
    EXPECT_EQ(history_top(), "Undo");
    EXPECT_FALSE(undo_action()->isEnabled());
    EXPECT_TRUE(redo_action()->isEnabled());
    EXPECT_EQ(window->active_canvas()->document(), &window->document()) << "the canvas follows the restored document";

    window->redo();
    EXPECT_EQ(first_red(), 10);
    EXPECT_EQ(tab_text(), title + "*");
    EXPECT_EQ(history_top(), "Redo");

    // A new edit after an undo empties redo.
    window->undo();
    window->push_undo_snapshot("Fill");
    EXPECT_FALSE(redo_action()->isEnabled());
    // The second "Fill" was pushed without painting, so this undo uses the only entry and the next
    // one meets an empty stack. The pixel reads 255 throughout.
    window->undo();
    window->undo(); // nothing left: nothing happens
    EXPECT_EQ(first_red(), 255);
}

TEST_F(Sessions, UndoKeepsFortyEntries)
{
    // Each snapshot holds the pixel from before its edit, so the 41 pushes store 255, 1, 2, up to
    // 40. With room for 40 the oldest, 255, is dropped, and undoing everything ends at 1.
    for (int edit = 1; edit <= 41; ++edit) {
        window->push_undo_snapshot("Fill");
        paint_first_red(static_cast<std::uint8_t>(edit));
    }
    EXPECT_EQ(active().undo_stack.size(), 40u);
    // Ends only because each undo takes one entry off the stack and moves it to redo, which is why
    // redo holds 40 afterwards.
    while (!active().undo_stack.empty()) {
        window->undo();
    }
    EXPECT_EQ(first_red(), 1) << "the first edit can no longer be undone";
    EXPECT_EQ(active().redo_stack.size(), 40u);
}

TEST_F(Sessions, SavedStateFollowsUndoRedoAndANewEditAfterUndoIsModified)
{
    window->push_undo_snapshot("Fill");
    window->set_session_saved(active());
    EXPECT_FALSE(window->session_is_modified(active()));
    window->undo();
    EXPECT_TRUE(window->session_is_modified(active())) << "undo after a save shows the star";
    window->redo();
    EXPECT_FALSE(window->session_is_modified(active()));

    // Edit, save, undo, another edit: the document differs from the file and
    // must count as modified, so closing it asks.
    window->undo();
    // The new edit needs a revision that was never used before. A plain step counter would go 0, 1
    // (saved), back to 0 and then to 1 again, and the unsaved brush edit would pass for the saved
    // state.
    window->push_undo_snapshot("Brush");
    EXPECT_TRUE(window->session_is_modified(active()));
    EXPECT_TRUE(tab_text().endsWith('*'));
}

TEST_F(Sessions, MoveSelectionStepsMergeAndLeaveTheDocumentUnmodified)
{
    int const rows = window->history_list()->count();
    SelectionSnapshot before;
    before.region = QRegion(0, 0, 4, 4);
    for (int nudge = 0; nudge < 3; ++nudge) {
        // The last argument lets a step merge into a preceding one of the same label, so three
        // nudges leave one undo entry and one history row.
        window->push_selection_history(active(), "Move Selection", before, true);
        EXPECT_EQ(window->statusBar()->currentMessage(), "Move Selection");
    }
    EXPECT_EQ(active().undo_stack.size(), 1u);
    EXPECT_EQ(window->history_list()->count(), rows + 1);
    EXPECT_FALSE(window->session_is_modified(active()));
    EXPECT_FALSE(tab_text().endsWith('*'));
    // The canvas's own selection was never set here; the 4 x 4 region comes back purely from the
    // snapshot passed in as the state before the step.
    window->undo();
    EXPECT_EQ(window->active_canvas()->capture_selection_snapshot().region, QRegion(0, 0, 4, 4));

    // After an undo the next nudge starts an entry of its own.
    window->push_selection_history(active(), "Move Selection", before, true);
    EXPECT_EQ(active().undo_stack.size(), 1u);
    EXPECT_TRUE(active().redo_stack.empty());
    // A step with another label, pushed without merging, breaks the run. The nudge after it cannot
    // join the first nudge, so the stack goes 1, 2, 3.
    window->push_selection_history(active(), "Rectangular Marquee", before, false);
    window->push_selection_history(active(), "Move Selection", before, true);
    EXPECT_EQ(active().undo_stack.size(), 3u);
}

TEST_F(Sessions, IdsOnlyGrowAndTitlesNumberTheOpenDocuments)
{
    std::int64_t const before = active().id;
    window->reset_document(8, 8, Qt::white, "New document", 72);
    std::int64_t const next = active().id;
    EXPECT_EQ(next, before + 1);
    EXPECT_EQ(active().title, QString("Untitled-%1").arg(window->sessions().size()));
    // The document is unmodified, so it closes without a message box. Closing the one with the
    // highest id is the point: an id computed from the open sessions would hand out the same
    // number again.
    ASSERT_TRUE(window->close_active_document());
    window->reset_document(8, 8, Qt::white, "New document", 72);
    EXPECT_GT(active().id, next) << "ids are never reused";
    EXPECT_EQ(window->history_list()->count(), 1);

    active().title.clear();
    window->refresh_document_tab_titles();
    EXPECT_EQ(tab_text(), "Untitled");
    // windowTitle() returns the raw text, in which "[*]" is Qt's placeholder for the modified
    // mark, so it is there even for an unmodified document.
    EXPECT_EQ(window->windowTitle(), "Untitled[*]");
    EXPECT_EQ(window->session_for_canvas(nullptr), nullptr);
    EXPECT_EQ(window->session_with_id(-5), nullptr);
}

TEST_F(Sessions, ClosingAModifiedDocumentAsksFirst)
{
    auto answer_with = [](QMessageBox::StandardButton button) {
        // The message box runs its own event loop inside the closing call, so the answer has to be
        // queued beforehand; the zero timer then fires while the box is open. The ASSERT leaves
        // only this lambda, not the test.
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), "saveChangesMessageBox");
            box->button(button)->click();
        });
    };
    std::size_t const open = window->sessions().size();
    // No answer is queued here on purpose, so a box that did appear would block the test.
    EXPECT_TRUE(window->confirm_close_session(active())) << "an unmodified document closes without asking";

    window->push_undo_snapshot("Fill");
    answer_with(QMessageBox::Cancel);
    EXPECT_FALSE(window->close_active_document());
    EXPECT_EQ(window->sessions().size(), open);

    // Cancel left the session open and still modified, so the same document asks again, and No
    // closes it without saving.
    answer_with(QMessageBox::No);
    EXPECT_TRUE(window->close_active_document());
    EXPECT_EQ(window->sessions().size(), open - 1);
}

TEST_F(Sessions, ANewDocumentTakesTheToolSettingsOfTheActiveOne)
{
    CanvasWidget* before = window->active_canvas();
    before->set_brush_size(33);
    before->set_wand_tolerance(77);
    before->set_gradient_reverse(true);
    // As the user turns it off: the options bar's box, which every new
    // canvas follows.
    auto* aligned = window->findChild<QCheckBox*>(QStringLiteral("cloneAlignedCheck"));
    ASSERT_NE(aligned, nullptr);
    aligned->setChecked(false);
    EXPECT_FALSE(before->clone_aligned());
    window->reset_document(8, 8, Qt::white, "New document", 72);
    CanvasWidget* after = window->active_canvas();
    ASSERT_NE(after, before);
    EXPECT_EQ(after->brush_size(), 33);
    EXPECT_EQ(after->wand_tolerance(), 77);
    EXPECT_TRUE(after->gradient_reverse());
    EXPECT_FALSE(after->clone_aligned());
    EXPECT_FALSE(after->gradient_stops().has_value()) << "no stops of its own to copy";
    EXPECT_EQ(after->tool(), window->current_tool());
    // The box belongs to the shared window and not to a canvas, so it is set back for the tests
    // that follow.
    aligned->setChecked(true);
}

TEST_F(Sessions, AFailedCommandRollsBackWithoutARedoStep)
{
    window->push_undo_snapshot("Fill");
    paint_first_red(7);
    // Returns true when there was an entry to go back to. The second call below finds the stack
    // empty and returns false.
    EXPECT_TRUE(window->roll_back_undo_snapshot(active()));
    EXPECT_EQ(first_red(), 255);
    EXPECT_TRUE(active().undo_stack.empty());
    EXPECT_TRUE(active().redo_stack.empty()) << "nothing of the failed state to redo";
    EXPECT_FALSE(window->session_is_modified(active()));
    EXPECT_EQ(window->active_canvas()->document(), &window->document());
    EXPECT_FALSE(window->roll_back_undo_snapshot(active()));
}

TEST_F(Sessions, TheSnapshotIsTakenBeforeTheWaitLetsTimersRun)
{
    qputenv("VELMOR_UNDO_SNAPSHOT_TEST_DELAY_MS", "300");
    qputenv("VELMOR_PROCESSING_OVERLAY_DELAY_MS", "0");
    bool overlay_seen = false;
    // At 60 ms this fires inside the 300 ms wait of the push, which keeps processing events. The
    // overlay delay of 0 makes the overlay visible by then.
    QTimer::singleShot(60, window, [&overlay_seen] {
        overlay_seen = window->active_canvas()->processing_overlay_visible();
        paint_first_red(9); // a queued call that edits the document during the wait
    });
    window->push_undo_snapshot("Fill");
    // Both variables apply to the whole process, so they are removed before anything else can push
    // a snapshot with the delay.
    qunsetenv("VELMOR_UNDO_SNAPSHOT_TEST_DELAY_MS");
    qunsetenv("VELMOR_PROCESSING_OVERLAY_DELAY_MS");
    EXPECT_TRUE(overlay_seen) << "the wait shows the Processing overlay";
    EXPECT_FALSE(window->active_canvas()->processing_overlay_visible());
    ASSERT_EQ(active().undo_stack.size(), 1u);
    EXPECT_EQ(active().undo_stack.back().document.layers()[0].pixels().pixel(0, 0)[0], 255)
        << "the snapshot holds the state from before the push";
}

TEST_F(Sessions, TheWindowAsksChildrenBeforeParentsAndAgainAfterAChange)
{
    MainWindow::DocumentSession& parent = active();
    parent.title = "Parent";
    window->push_undo_snapshot("Fill");
    window->reset_document(8, 8, Qt::white, "New document", 72);
    MainWindow::DocumentSession& child = active();
    child.title = "Child";
    child.smart_object_parent = MainWindow::SmartObjectParentLink{parent.id, "uuid", false};
    window->push_undo_snapshot("Fill");
    // The lambda looks the child up by this id each time instead of holding on to the session.
    std::int64_t const child_id = child.id;

    QStringList asked;
    // A std::function rather than auto, because the lambda has to name itself to queue its next
    // run.
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTimer::singleShot(10, answer);
            return;
        }
        asked << box->text();
        // While the parent is asked, its child changes: it must be asked again.
        if (box->text().contains("Parent") && asked.size() == 2) {
            window->mark_session_modified(*window->session_with_id(child_id));
        }
        // Queued before the click that ends this box, so it is ready for the next one. Stopping at
        // three matters: the lambda refers to locals of this test, and a timer left over would run
        // after they are gone.
        if (asked.size() < 3) {
            QTimer::singleShot(0, answer);
        }
        box->button(QMessageBox::No)->click();
    };
    // Only these two are modified; the others close without asking.
    for (auto const& session : window->sessions()) {
        if (session->id != child_id && session->id != parent.id) {
            session->saved_revision = session->revision;
        }
    }
    QTimer::singleShot(0, answer);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked, (QStringList{"Save changes to Child before closing?", "Save changes to Parent before closing?",
                         "Save changes to Child before closing?"}));
}

} // namespace

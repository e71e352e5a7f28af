#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One window for the suite; every test starts on a fresh active document.
class Sessions : public ::testing::Test {
protected:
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
    void SetUp() override
    {
        window->reset_document(16, 16, Qt::white, "New document", 72);
    }

    static MainWindow::DocumentSession& active() { return window->session(); }
    static QString tab_text()
    {
        QTabWidget* tabs = window->document_tabs();
        return tabs->tabText(tabs->indexOf(window->active_canvas()));
    }
    static QString history_top() { return window->history_list()->item(0)->text(); }
    static QAction* undo_action() { return window->hotkey_registry().find_command("edit.undo")->action.data(); }
    static QAction* redo_action() { return window->hotkey_registry().find_command("edit.redo")->action.data(); }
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
    window->undo();
    window->undo(); // nothing left: nothing happens
    EXPECT_EQ(first_red(), 255);
}

TEST_F(Sessions, UndoKeepsFortyEntries)
{
    for (int edit = 1; edit <= 41; ++edit) {
        window->push_undo_snapshot("Fill");
        paint_first_red(static_cast<std::uint8_t>(edit));
    }
    EXPECT_EQ(active().undo_stack.size(), 40u);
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
        window->push_selection_history(active(), "Move Selection", before, true);
        EXPECT_EQ(window->statusBar()->currentMessage(), "Move Selection");
    }
    EXPECT_EQ(active().undo_stack.size(), 1u);
    EXPECT_EQ(window->history_list()->count(), rows + 1);
    EXPECT_FALSE(window->session_is_modified(active()));
    EXPECT_FALSE(tab_text().endsWith('*'));
    window->undo();
    EXPECT_EQ(window->active_canvas()->capture_selection_snapshot().region, QRegion(0, 0, 4, 4));

    // After an undo the next nudge starts an entry of its own.
    window->push_selection_history(active(), "Move Selection", before, true);
    EXPECT_EQ(active().undo_stack.size(), 1u);
    EXPECT_TRUE(active().redo_stack.empty());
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
    ASSERT_TRUE(window->close_active_document());
    window->reset_document(8, 8, Qt::white, "New document", 72);
    EXPECT_GT(active().id, next) << "ids are never reused";
    EXPECT_EQ(window->history_list()->count(), 1);

    active().title.clear();
    window->refresh_document_tab_titles();
    EXPECT_EQ(tab_text(), "Untitled");
    EXPECT_EQ(window->windowTitle(), "Untitled[*]");
    EXPECT_EQ(window->session_for_canvas(nullptr), nullptr);
    EXPECT_EQ(window->session_with_id(-5), nullptr);
}

TEST_F(Sessions, ClosingAModifiedDocumentAsksFirst)
{
    auto answer_with = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), "saveChangesMessageBox");
            box->button(button)->click();
        });
    };
    std::size_t const open = window->sessions().size();
    EXPECT_TRUE(window->confirm_close_session(active())) << "an unmodified document closes without asking";

    window->push_undo_snapshot("Fill");
    answer_with(QMessageBox::Cancel);
    EXPECT_FALSE(window->close_active_document());
    EXPECT_EQ(window->sessions().size(), open);

    answer_with(QMessageBox::No);
    EXPECT_TRUE(window->close_active_document());
    EXPECT_EQ(window->sessions().size(), open - 1);
}

} // namespace

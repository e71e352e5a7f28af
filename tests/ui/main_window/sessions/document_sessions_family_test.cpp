/*
 * Drives DocumentSessions without a real main window: a fake supplies the window services, and
 * hooks record which canvases are stashed or given a brush and stand in for saving. Tests open
 * small documents, push undo snapshots, switch tabs and close, then read the results from the
 * sessions, the tab and history widgets and the fake's recorded statuses and lock messages. A
 * snapshot is pushed before its edit, so undo has the earlier state to return to. Raising the
 * fake's lock depth imitates a preview dialog that holds the edits.
 */
#include "ui/main_window/sessions/document_sessions.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/libraries/support/modal_answers.h"
#include "tests/ui/main_window/support/fake_window_services.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <QAction>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

Document one_layer_document()
{
    Document document(32, 24, PixelFormat::rgba8());
    document.add_pixel_layer("Background", make_solid_pixels(32, 24, QColor(Qt::white), PixelFormat::rgba8()));
    return document;
}

// The sessions built on a fake window: the hooks record the canvases they
// are handed and the active canvas lives in the fake, as it lives in the
// window's frame.
struct SessionsOnFake {
    // The application comes before the fake's widget.
    bool application_ready = (test::test_application(), true);
    FakeWindowServices window;
    DocumentSessions* sessions = nullptr; // a child of the fake's parent widget
    std::vector<CanvasWidget*> stashed;
    std::vector<CanvasWidget*> given_brush;
    int saves = 0;
    bool save_succeeds = true;

    SessionsOnFake()
    {
        // The hooks capture `this`, so a SessionsOnFake must stay where it was built; a copy or
        // move would leave them pointing at the old object.
        SessionWindowHooks hooks;
        hooks.set_active_canvas = [this](CanvasWidget* canvas) { window.canvas = canvas; };
        hooks.stash_brush_settings = [this](CanvasWidget* canvas) { stashed.push_back(canvas); };
        hooks.apply_brush_settings = [this](CanvasWidget* canvas) { given_brush.push_back(canvas); };
        // Counts each attempt, failed ones included. Only a successful save marks the session as
        // saved, and the returned value tells the closing code whether it may go on.
        hooks.save_active_document = [this] {
            ++saves;
            if (save_succeeds) {
                sessions->set_session_saved(sessions->session());
            }
            return save_succeeds;
        };
        sessions = new DocumentSessions(window.parent, window, std::move(hooks));
    }

    // Adding makes the new session the active one, which is why session() can be read right after.
    // The history starts here too, so later entries stack on top of "Open".
    DocumentSession& open(QString const& title)
    {
        sessions->add_document_session(one_layer_document(), title, QString());
        DocumentSession& added = sessions->session();
        sessions->start_session_history(QStringLiteral("Open"));
        return added;
    }

    QString tab_text(int index) const { return sessions->document_tabs()->tabText(index); }
    // The newest entry is row 0. item(0) is null when the list is empty, so call this only once a
    // document has a history.
    QString history_top() const { return sessions->history_list()->item(0)->text(); }
};

TEST(DocumentSessionsFamily, UndoAndRedoBringBackTheDocumentItsRevisionAndTheModifiedMark)
{
    SessionsOnFake fake;
    DocumentSession& session = fake.open("Sketch");
    EXPECT_EQ(fake.tab_text(0), "Sketch");
    EXPECT_FALSE(fake.window.parent.isWindowModified());

    // The snapshot comes before the layer is added: it stores the one-layer state with its
    // revision and moves the session on to a new revision.
    fake.sessions->push_undo_snapshot("Add Layer");
    session.document.add_pixel_layer("Ink", make_solid_pixels(32, 24, QColor(Qt::black), PixelFormat::rgba8()));
    std::uint64_t const edited_revision = session.revision;
    EXPECT_EQ(fake.tab_text(0), "Sketch*");
    // "[*]" is Qt's placeholder for the modified mark. It stays in windowTitle() whether or not
    // the document is modified, so isWindowModified() is checked separately.
    EXPECT_EQ(fake.window.parent.windowTitle(), "Sketch[*]");
    EXPECT_TRUE(fake.window.parent.isWindowModified());
    EXPECT_EQ(fake.history_top(), "Add Layer");
    EXPECT_EQ(fake.window.statuses.back(), "Add Layer");

    int const layer_lists_before = fake.window.layer_list_refreshes;
    fake.sessions->undo();
    EXPECT_EQ(session.document.layers().size(), 1u);
    // Undo brings back the old revision number along with the content. Since that number equals
    // saved_revision, the document counts as unmodified again.
    EXPECT_EQ(session.revision, session.saved_revision);
    EXPECT_FALSE(fake.sessions->session_is_modified(session));
    EXPECT_EQ(fake.tab_text(0), "Sketch");
    EXPECT_FALSE(fake.window.parent.isWindowModified());
    EXPECT_EQ(fake.history_top(), "Undo");
    EXPECT_EQ(fake.window.statuses.back(), "Undo");
    EXPECT_GT(fake.window.layer_list_refreshes, layer_lists_before) << "the panels show the restored document";
    // The session's Document object keeps its address and undo replaces what it holds, so the
    // canvas pointer stays valid.
    EXPECT_EQ(session.canvas->document(), &session.document) << "the canvas shows the restored document";

    fake.sessions->redo();
    EXPECT_EQ(session.document.layers().size(), 2u);
    // Redo returns to the number the edit had and does not draw a fresh one, so the same state has
    // the same revision each time.
    EXPECT_EQ(session.revision, edited_revision);
    EXPECT_EQ(fake.tab_text(0), "Sketch*");
    EXPECT_EQ(fake.history_top(), "Redo");

    // A new edit after an undo never takes the saved state's number back.
    fake.sessions->undo();
    // This edit starts from the saved state, yet has to get a number other than saved_revision, or
    // the document would look saved. It also empties the redo stack, as the undone edit no longer
    // follows from the current state.
    fake.sessions->push_undo_snapshot("Fill");
    EXPECT_TRUE(fake.sessions->session_is_modified(session));
    EXPECT_TRUE(session.redo_stack.empty());
}

TEST(DocumentSessionsFamily, UnderThePreviewEditLockUndoTakesNoStepAndTheActionsAreOff)
{
    SessionsOnFake fake;
    QAction undo_action;
    QAction redo_action;
    fake.sessions->set_undo_redo_actions(&undo_action, &redo_action);
    DocumentSession& session = fake.open("Locked");
    fake.sessions->push_undo_snapshot("Fill");
    EXPECT_TRUE(undo_action.isEnabled());
    EXPECT_FALSE(redo_action.isEnabled());

    fake.window.lock_depth = 1;
    // Changing the fake's lock depth notifies nobody, so the actions have to be refreshed by hand
    // here.
    fake.sessions->update_undo_redo_actions();
    EXPECT_FALSE(undo_action.isEnabled());
    std::uint64_t const revision = session.revision;
    // Called directly, not through the disabled action: undo itself has to refuse, leaving both
    // stacks, the revision and the history list as they were.
    fake.sessions->undo();
    EXPECT_EQ(session.undo_stack.size(), 1u);
    EXPECT_TRUE(session.redo_stack.empty());
    EXPECT_EQ(session.revision, revision);
    EXPECT_EQ(fake.history_top(), "Fill");

    fake.window.lock_depth = 0;
    // With the lock gone the one snapshot moves from the undo stack to the redo stack, and undo
    // refreshes both actions without a separate call.
    fake.sessions->undo();
    EXPECT_TRUE(session.undo_stack.empty());
    EXPECT_FALSE(undo_action.isEnabled());
    EXPECT_TRUE(redo_action.isEnabled());
}

TEST(DocumentSessionsFamily, TheHistoryKeepsOnlyTheNewestEntries)
{
    SessionsOnFake fake;
    DocumentSession& session = fake.open("Long");
    std::vector<std::uint64_t> revisions_before_each_edit;
    // Five pushes more than the limit. The recorded revisions have indices 0 to max_undo_entries +
    // 4, and the stack keeps those from 5 upward, oldest at the front.
    for (std::size_t edit = 0; edit < max_undo_entries + 5; ++edit) {
        revisions_before_each_edit.push_back(session.revision);
        fake.sessions->push_undo_snapshot("Stroke");
    }
    ASSERT_EQ(session.undo_stack.size(), max_undo_entries);
    EXPECT_EQ(session.undo_stack.front().revision, revisions_before_each_edit[5]) << "the oldest five went";
    EXPECT_EQ(session.undo_stack.back().revision, revisions_before_each_edit.back());

    // The last three calls find an empty stack and must change nothing, so the revision rests at
    // index 5 and the redo stack holds exactly max_undo_entries steps.
    for (std::size_t step = 0; step < max_undo_entries + 3; ++step) {
        fake.sessions->undo();
    }
    EXPECT_EQ(session.revision, revisions_before_each_edit[5]);
    EXPECT_EQ(session.redo_stack.size(), max_undo_entries);
    EXPECT_TRUE(fake.sessions->session_is_modified(session)) << "the saved state was among those dropped";
}

TEST(DocumentSessionsFamily, SwitchingDocumentsHandsTheBrushOnAndClearsTheLastTabsMessage)
{
    SessionsOnFake fake;
    DocumentSession& first = fake.open("First");
    CanvasWidget* const first_canvas = first.canvas;
    DocumentSession& second = fake.open("Second");
    CanvasWidget* const second_canvas = second.canvas;
    ASSERT_EQ(fake.window.canvas, second_canvas);
    // Opening documents also runs the brush hooks, so the records are emptied to leave just what
    // the switches below cause.
    fake.stashed.clear();
    fake.given_brush.clear();
    std::size_t const statuses = fake.window.statuses.size();

    fake.sessions->activate_document_tab(0);
    EXPECT_EQ(fake.window.canvas, first_canvas);
    EXPECT_EQ(fake.stashed, std::vector<CanvasWidget*>{second_canvas}) << "the leaving canvas keeps its brush";
    EXPECT_EQ(fake.given_brush, std::vector<CanvasWidget*>{first_canvas});
    EXPECT_EQ(fake.window.parent.windowTitle(), "First[*]");
    fake.sessions->activate_document_tab(1);
    // The tab is already in front, so this second call must add no status; the three activations
    // together add two.
    fake.sessions->activate_document_tab(1);
    // A message of the tab left behind speaks of a document no longer shown;
    // bringing forward the tab already in front changes nothing.
    ASSERT_EQ(fake.window.statuses.size(), statuses + 2);
    EXPECT_EQ(fake.window.statuses.back(), QString());
    EXPECT_EQ(fake.window.statuses[statuses], QString());

    // While a preview dialog holds the edits, another document cannot be
    // brought forward.
    fake.window.lock_depth = 1;
    // Refusal shows in two ways: the active canvas stays the second one and the fake records one
    // lock message.
    fake.sessions->activate_document_canvas(first_canvas);
    EXPECT_EQ(fake.window.canvas, second_canvas);
    EXPECT_EQ(fake.window.lock_messages, 1);
}

TEST(DocumentSessionsFamily, TheCloseOrderAsksEveryChildBeforeItsParentAndEverySessionOnce)
{
    SessionsOnFake fake;
    std::map<QString, std::int64_t> ids;
    for (QString const title : {"Poster", "Logo", "Logo Shadow", "Notes", "Loop A", "Loop B"}) {
        ids[title] = fake.open(title).id;
    }
    // child, parent
    std::vector<std::pair<QString, QString>> const links{{"Logo", "Poster"}, {"Logo Shadow", "Logo"},
        {"Loop A", "Loop B"}, {"Loop B", "Loop A"}};
    for (auto const& [child, parent] : links) {
        fake.sessions->session_with_id(ids[child])->smart_object_parent
            = SmartObjectParentLink{ids[parent], "uuid", false};
    }

    std::vector<std::int64_t> const order = fake.sessions->close_confirmation_order();
    ASSERT_EQ(order.size(), ids.size());
    // Six entries with six distinct ids: nothing is left out or asked twice, even in the loop.
    // Which of the two Loop documents comes first is left open.
    EXPECT_EQ(std::set<std::int64_t>(order.begin(), order.end()).size(), ids.size());
    auto place = [&order](std::int64_t id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    EXPECT_LT(place(ids["Logo Shadow"]), place(ids["Logo"]));
    EXPECT_LT(place(ids["Logo"]), place(ids["Poster"]));
    // Counts direct children only: Logo is one, while Logo Shadow belongs to Logo.
    EXPECT_EQ(fake.sessions->open_smart_object_child_sessions(ids["Poster"]).size(), 1u);
}

TEST(DocumentSessionsFamily, ClosingAModifiedDocumentFollowsTheAnswer)
{
    // One row per answer to the save question: `closes` is the expected result of closing, and
    // `saves` is how often the save hook must have run, counting a failed attempt.
    struct Case {
        char const* name;
        QMessageBox::StandardButton answer;
        bool save_succeeds;
        bool closes;
        int saves;
    };
    for (Case const& each : {Case{"cancel keeps it", QMessageBox::Cancel, true, false, 0},
             Case{"no closes without saving", QMessageBox::No, true, true, 0},
             Case{"yes saves, then closes", QMessageBox::Yes, true, true, 1},
             Case{"yes with a failed save keeps it", QMessageBox::Yes, false, false, 1}}) {
        SCOPED_TRACE(each.name);
        // A new fake for each row, so that neither the save count nor open documents carry over.
        SessionsOnFake fake;
        fake.save_succeeds = each.save_succeeds;
        fake.open("Kept");
        fake.open("Edited");
        fake.sessions->push_undo_snapshot("Fill");
        test::ModalAnswers answers;
        // The answer is queued before closing, because the question appears while
        // close_active_document is still running.
        answers.press(each.answer);

        EXPECT_EQ(fake.sessions->close_active_document(), each.closes);
        // True once the queued answer has been used, which shows that the question was really
        // asked; the names below show that it was the only one.
        EXPECT_TRUE(answers.done());
        EXPECT_EQ(answers.names, std::vector<QString>{"saveChangesMessageBox"});
        EXPECT_EQ(fake.saves, each.saves);
        ASSERT_EQ(fake.sessions->sessions().size(), each.closes ? 1u : 2u);
        EXPECT_EQ(fake.sessions->document_tabs()->count(), each.closes ? 1 : 2);
        EXPECT_EQ(fake.sessions->session().title, each.closes ? "Kept" : "Edited")
            << "the remaining document becomes the active one";
    }
}

TEST(DocumentSessionsFamily, ClosingTheLastDocumentLeavesNoneActiveAndRefusesUnderTheLock)
{
    SessionsOnFake fake;
    fake.open("Only");

    // Refusal under the lock comes before anything is closed: the call returns false, one message
    // is recorded and the session remains.
    fake.window.lock_depth = 1;
    EXPECT_FALSE(fake.sessions->close_active_document());
    EXPECT_EQ(fake.window.lock_messages, 1);
    EXPECT_EQ(fake.sessions->sessions().size(), 1u);

    fake.window.lock_depth = 0;
    // No answer is prepared, because an unmodified document closes without a question.
    EXPECT_TRUE(fake.sessions->close_active_document());
    EXPECT_TRUE(fake.sessions->sessions().empty());
    EXPECT_EQ(fake.window.canvas, nullptr);
    EXPECT_FALSE(fake.sessions->has_active_document());
    // With no document active session() throws instead of returning a reference, so callers have
    // to ask has_active_document() first.
    EXPECT_THROW(fake.sessions->session(), std::logic_error);
    EXPECT_EQ(fake.window.statuses.back(), "No document");
    EXPECT_EQ(fake.window.parent.windowTitle(), "Velmor");
}

} // namespace

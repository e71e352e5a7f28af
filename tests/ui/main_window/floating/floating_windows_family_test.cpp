/*
 * Drives floating and docking of documents on a fake window, so no real main window is needed.
 * Each test builds its own fixture, opens documents as tabs, calls the floating windows directly,
 * then checks both ends of the move: the session's float_window pointer and the tab widget's count
 * and index. Sessions and floating windows share the one fake window, whose canvas, lock depth and
 * lock message count the tests read or set.
 */
#include "ui/main_window/floating/floating_windows.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/fake_window_services.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/floating/document_float_window.h"
#include "ui/main_window/sessions/document_sessions.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The sessions and the floating windows on a fake window, with one window
// action and a record of the files dropped on a floating window.
struct FloatingOnFake {
    // The application comes before the fake's widget.
    bool application_ready = (test::test_application(), true);
    FakeWindowServices window;
    QAction window_action{QStringLiteral("Brush")};
    DocumentSessions* sessions = nullptr;
    FloatingWindows* floating = nullptr;
    int drag_checks = 0;
    int drops = 0;

    FloatingOnFake()
    {
        window.parent.resize(800, 600);
        SessionWindowHooks session_hooks;
        // The hooks capture this, so the fixture must stay at one address while they can run; the
        // tests keep it as a local and never copy it.
        session_hooks.set_active_canvas = [this](CanvasWidget* canvas) { window.canvas = canvas; };
        sessions = new DocumentSessions(window.parent, window, std::move(session_hooks));
        // The drop test depends on this size: with a height of 600, y = 300 is well down the tab
        // area and y = 10 is near its top.
        sessions->document_tabs()->setGeometry(0, 0, 800, 600);
        FloatingWindowHooks hooks;
        hooks.window_actions = [this] { return std::vector<QAction*>{&window_action}; };
        hooks.accept_open_file_drag = [this](QDropEvent* event) {
            ++drag_checks;
            event->acceptProposedAction();
            return true;
        };
        hooks.open_dropped_files = [this](QDropEvent* event) {
            ++drops;
            event->acceptProposedAction();
            return true;
        };
        floating = new FloatingWindows(window.parent, window, *sessions, std::move(hooks));
    }

    // Relies on a new session becoming the active one, which session() then returns. Tests keep
    // the reference while they open more documents, so a session's address must survive later
    // adds.
    DocumentSession& open(QString const& title)
    {
        Document document(32, 24, PixelFormat::rgba8());
        document.add_pixel_layer("Background", make_solid_pixels(32, 24, QColor(Qt::white), PixelFormat::rgba8()));
        sessions->add_document_session(std::move(document), title, QString());
        return sessions->session();
    }

    // Gives null for a docked session, since qobject_cast passes a null pointer through, and also
    // for a float_window of another type.
    static DocumentFloatWindow* float_window_of(DocumentSession const& session)
    {
        return qobject_cast<DocumentFloatWindow*>(session.float_window);
    }
};

TEST(FloatingWindowsFamily, FloatingTakesTheCanvasOutOfItsTabAndDockingPutsItBackInItsPlace)
{
    FloatingOnFake fake;
    // With a neighbour on each side, index 1 after docking proves that the place was remembered:
    // appending would give 2 and prepending 0.
    fake.open("First");
    DocumentSession& middle = fake.open("Middle");
    fake.open("Last");
    QTabWidget* tabs = fake.sessions->document_tabs();

    fake.floating->float_document_session(middle);
    DocumentFloatWindow* window = FloatingOnFake::float_window_of(middle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->canvas(), middle.canvas);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->indexOf(middle.canvas), -1);
    EXPECT_EQ(window->windowTitle(), "Middle");
    EXPECT_TRUE(window->actions().contains(&fake.window_action)) << "the window's shortcuts work in it";
    EXPECT_EQ(fake.window.canvas, middle.canvas) << "the floated document is the active one";
    EXPECT_TRUE(fake.floating->any_document_floated());

    fake.floating->float_document_session(middle);
    EXPECT_EQ(FloatingOnFake::float_window_of(middle), window) << "floating a floating document only raises it";

    fake.floating->dock_document_session(middle);
    EXPECT_EQ(middle.float_window, nullptr);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->indexOf(middle.canvas), 1);
    EXPECT_EQ(tabs->tabText(1), "Middle");
    EXPECT_FALSE(fake.floating->any_document_floated());
}

TEST(FloatingWindowsFamily, UnderThePreviewEditLockNothingMoves)
{
    FloatingOnFake fake;
    DocumentSession& docked = fake.open("Docked");
    DocumentSession& floated = fake.open("Floated");
    fake.floating->float_document_session(floated);
    // Set only after one document floats, because the lock would refuse that setup step as well.
    fake.window.lock_depth = 1;

    fake.floating->float_document_session(docked);
    fake.floating->dock_document_session(floated);
    fake.floating->float_all_documents();
    fake.floating->consolidate_all_to_tabs();
    fake.floating->tile_float_windows();
    fake.floating->cascade_float_windows();
    fake.floating->maybe_dock_float_at(FloatingOnFake::float_window_of(floated), QPoint(10, 10));

    // Seven calls are made above and six messages are expected, so the count allows for one call
    // that stays silent.
    EXPECT_EQ(fake.window.lock_messages, 6) << "each refused move says why";
    EXPECT_EQ(docked.float_window, nullptr);
    EXPECT_NE(floated.float_window, nullptr);
    EXPECT_EQ(fake.sessions->document_tabs()->count(), 1);
}

TEST(FloatingWindowsFamily, AWindowDroppedOnTheTabAreasTopDocksAndOneDroppedLowerStaysOut)
{
    FloatingOnFake fake;
    DocumentSession& session = fake.open("Dragged");
    fake.floating->float_document_session(session);
    DocumentFloatWindow* window = FloatingOnFake::float_window_of(session);
    QTabWidget* tabs = fake.sessions->document_tabs();

    // The miss comes first, as the window must still be floating for the second drop. The points
    // are mapped because maybe_dock_float_at takes global coordinates.
    fake.floating->maybe_dock_float_at(window, tabs->mapToGlobal(QPoint(20, 300)));
    EXPECT_EQ(session.float_window, window);
    fake.floating->maybe_dock_float_at(window, tabs->mapToGlobal(QPoint(20, 10)));
    EXPECT_EQ(session.float_window, nullptr);
    EXPECT_EQ(tabs->indexOf(session.canvas), 0);
}

TEST(FloatingWindowsFamily, AFloatingWindowsDropsAndCloseGoToTheWindowAndTheSessions)
{
    FloatingOnFake fake;
    fake.open("Stays");
    DocumentSession& session = fake.open("Closes");
    // Copied now because the session reference must not be used once the close has removed the
    // session.
    std::int64_t const id = session.id;
    fake.floating->float_document_session(session);
    DocumentFloatWindow* window = FloatingOnFake::float_window_of(session);
    ASSERT_NE(window, nullptr);

    // Has to outlive both events: a drop event holds only a pointer to its mime data.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    // sendEvent() returns after delivery, so the counters are final here. One check for two events
    // means the drop itself does not ask again.
    EXPECT_EQ(fake.drag_checks, 1);
    EXPECT_EQ(fake.drops, 1);

    EXPECT_TRUE(window->close()) << "an unmodified document closes without asking";
    EXPECT_EQ(fake.sessions->session_with_id(id), nullptr);
    ASSERT_EQ(fake.sessions->sessions().size(), 1u);
    EXPECT_EQ(fake.sessions->session().title, "Stays");
}

} // namespace

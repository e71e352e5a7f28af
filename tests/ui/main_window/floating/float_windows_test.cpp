#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/floating/document_float_window.h"
#include "ui/main_window/floating/float_pointer.h"
#include "ui/main_window/floating/float_window_geometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One window for the suite; every test starts with everything docked and
// a fresh active document.
class FloatWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::test_application();
        window = new MainWindow;
        window->resize(1200, 800);
        window->show();
    }
    static void TearDownTestSuite()
    {
        set_float_pointer_source({});
        delete window;
        window = nullptr;
    }
    void SetUp() override
    {
        set_float_pointer_source({});
        window->consolidate_all_to_tabs();
        window->reset_document(64, 48, Qt::white, "New document", 72);
    }

    static MainWindow::DocumentSession& active() { return window->session(); }
    static DocumentFloatWindow* float_window_of(MainWindow::DocumentSession const& session)
    {
        return qobject_cast<DocumentFloatWindow*>(session.float_window);
    }
    static void press_at(QPoint point, bool held)
    {
        set_float_pointer_source([point, held] {
            return FloatPointerState{held ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton), point};
        });
    }
    static QWidget* highlight() { return window->findChild<QWidget*>(QStringLiteral("floatDockHighlight")); }
    // At least `count` documents open, each in a tab.
    static void open_documents(int count)
    {
        while (window->document_tabs()->count() < count) {
            window->reset_document(64, 48, Qt::white, "New document", 72);
        }
    }
    // The tabs' pages from first to last.
    static QList<QWidget*> tab_pages()
    {
        QTabWidget const* tabs = window->document_tabs();
        QList<QWidget*> in_order;
        for (int index = 0; index < tabs->count(); ++index) {
            in_order << tabs->widget(index);
        }
        return in_order;
    }

    static inline MainWindow* window = nullptr;
};

TEST_F(FloatWindows, FloatingMovesTheCanvasIntoItsOwnWindowAndDockingBringsItBack)
{
    QTabWidget* tabs = window->document_tabs();
    int const tabs_before = tabs->count();
    MainWindow::DocumentSession& session = active();
    CanvasWidget* canvas = session.canvas;
    window->float_document_session(session);

    DocumentFloatWindow* floating = float_window_of(session);
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->objectName(), QStringLiteral("documentFloatWindow"));
    EXPECT_EQ(floating->minimumSize(), QSize(200, 150));
    EXPECT_GE(floating->width(), 320);
    EXPECT_GE(floating->height(), 240);
    QRect const screen = window->screen()->availableGeometry();
    EXPECT_LE(floating->width(), std::lround(0.9 * screen.width()));
    EXPECT_EQ(canvas->parentWidget(), floating);
    EXPECT_EQ(tabs->count(), tabs_before - 1);
    EXPECT_EQ(tabs->indexOf(canvas), -1);
    EXPECT_TRUE(window->any_document_floated());
    EXPECT_EQ(window->active_canvas(), canvas);
    EXPECT_EQ(floating->windowTitle(), window->session_display_title(session));

    // The old place was past the tabs that are left: the canvas goes last.
    session.tab_index_before_float = 50;
    window->dock_active_document();
    EXPECT_EQ(session.float_window, nullptr);
    EXPECT_EQ(session.tab_index_before_float, -1);
    EXPECT_EQ(tabs->indexOf(canvas), tabs->count() - 1);
    EXPECT_EQ(tabs->currentWidget(), canvas);
    EXPECT_FALSE(window->any_document_floated());
}

TEST_F(FloatWindows, FloatAllThenConsolidateAllKeepsTheTabsInTheirOrder)
{
    open_documents(3);
    QTabWidget* tabs = window->document_tabs();
    // An order of the user's own, not the order the documents were opened in.
    tabs->tabBar()->moveTab(0, tabs->count() - 1);
    QList<QWidget*> const before = tab_pages();
    window->float_all_documents();
    ASSERT_EQ(tabs->count(), 0);
    window->consolidate_all_to_tabs();
    EXPECT_EQ(tab_pages(), before);
}

// Tabs floated one by one, at different times, then the rest all at once:
// Consolidate All to Tabs brings every tab back to its place.
TEST_F(FloatWindows, ConsolidateAllRestoresTheOrderOfTabsFloatedOneByOne)
{
    open_documents(5);
    QTabWidget* tabs = window->document_tabs();
    QList<QWidget*> const before = tab_pages();
    // The tab at `index` made current (its change reported, so it becomes
    // the active document) and floated.
    auto float_tab = [tabs](int index) {
        tabs->setCurrentIndex((index + 1) % tabs->count());
        tabs->setCurrentIndex(index);
        window->float_active_document();
    };
    // The fourth tab, then the one that took its place, then the first.
    for (int index : {3, 3, 0}) {
        float_tab(index);
    }
    ASSERT_EQ(tabs->count(), 2);
    window->float_all_documents();
    ASSERT_EQ(tabs->count(), 0);
    window->consolidate_all_to_tabs();
    EXPECT_EQ(tab_pages(), before);

    float_tab(3);
    float_tab(3);
    window->consolidate_all_to_tabs();
    EXPECT_EQ(tab_pages(), before) << "two tabs floated from the same place";
}

TEST_F(FloatWindows, EachFurtherFloatSitsOneStepFurtherIn)
{
    // 24 px in, 32 px more per window already floating, as far as its whole
    // frame stays beside the docks and on the screen.
    QRect const screen = window->screen()->availableGeometry();
    for (int floating_before : {0, 1}) {
        QApplication::processEvents();
        QRect const workspace = window->document_workspace_global();
        QRect const room = workspace & screen;
        window->reset_document(64, 48, Qt::white, "New document", 72);
        window->float_document_session(active());
        DocumentFloatWindow const* floating = float_window_of(active());
        QRect const frame = floating->frameGeometry();
        SCOPED_TRACE(floating_before);
        EXPECT_TRUE(room.contains(frame)) << "the frame leaves the room beside the docks";
        QPoint const wanted = workspace.topLeft() + QPoint(1, 1) * (24 + 32 * floating_before);
        EXPECT_TRUE(frame.left() == wanted.x() || frame.right() == room.right()) << frame.left();
        EXPECT_TRUE(frame.top() == wanted.y() || frame.bottom() == room.bottom()) << frame.top();
    }
}

TEST_F(FloatWindows, EveryMoveIsRefusedUnderAPreviewDialog)
{
    MainWindow::PreviewDialogEditLock const lock = window->lock_preview_dialog_edits();
    for (auto const& move : std::vector<std::function<void()>>{[] { window->float_active_document(); },
             [] { window->float_all_documents(); }, [] { window->tile_float_windows(); },
             [] { window->cascade_float_windows(); }}) {
        window->statusBar()->clearMessage();
        move();
        EXPECT_FALSE(window->any_document_floated());
        EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("Finish the open dialog before editing the document"));
    }
}

TEST_F(FloatWindows, TileAndCascadeArrangeEveryDocumentOverTheWorkspace)
{
    window->reset_document(64, 48, Qt::white, "New document", 72);
    window->reset_document(64, 48, Qt::white, "New document", 72);
    window->tile_float_windows();
    std::vector<DocumentFloatWindow*> floating;
    for (auto const& session : window->sessions()) {
        ASSERT_NE(session->float_window, nullptr) << "Tile floats every document first";
        floating.push_back(float_window_of(*session));
    }
    // Frames sit on the cells: ceil(sqrt(n)) columns, the rows they need.
    QRect const workspace = window->document_workspace_global();
    int const count = static_cast<int>(floating.size());
    int const columns = static_cast<int>(std::ceil(std::sqrt(count)));
    int const rows = (count + columns - 1) / columns;
    for (int index = 0; index < count; ++index) {
        QPoint const cell(workspace.left() + (index % columns) * (workspace.width() / columns),
            workspace.top() + (index / columns) * (workspace.height() / rows));
        EXPECT_EQ(floating[static_cast<std::size_t>(index)]->frameGeometry().topLeft(), cell) << index;
        EXPECT_GE(floating[static_cast<std::size_t>(index)]->width(), 120);
    }
    window->cascade_float_windows();
    int step = 0;
    for (DocumentFloatWindow const* each : floating) {
        QPoint const corner = each->frameGeometry().topLeft();
        if (corner == workspace.topLeft()) {
            step = 1;
        } else {
            EXPECT_EQ(corner, workspace.topLeft() + QPoint(36 * step, 36 * step));
            ++step;
        }
        EXPECT_GE(each->width(), 120);
    }
}

// On a small window the tile cells are narrower than a floating window's
// usual least size: the tiled windows shrink with them rather than overlap
// or run under the status bar; where the cells cannot hold a window at all,
// the windows cascade.
TEST_F(FloatWindows, TiledWindowsNeverOverlapAndStayInTheWorkspace)
{
    struct Case {
        QSize window;
        int documents;
        bool tiled;
    };
    // An 800 x 600 window leaves a workspace of about 430 x 450: three
    // columns hold windows, four do not.
    for (Case const c : {Case{{800, 600}, 5, true}, Case{{800, 600}, 9, true}, Case{{800, 600}, 16, false}}) {
        window->resize(c.window);
        QApplication::processEvents();
        while (static_cast<int>(window->sessions().size()) > c.documents) {
            ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
        }
        while (static_cast<int>(window->sessions().size()) < c.documents) {
            window->reset_document(64, 48, Qt::white, "New document", 72);
        }
        window->tile_float_windows();
        QApplication::processEvents();
        QRect const workspace = window->document_workspace_global();
        std::vector<QRect> frames;
        for (auto const& session : window->sessions()) {
            ASSERT_NE(session->float_window, nullptr);
            frames.push_back(session->float_window->frameGeometry());
        }
        std::string const what = std::to_string(frames.size()) + " windows in " + std::to_string(c.window.width())
            + " x " + std::to_string(c.window.height());
        bool overlap = false;
        for (std::size_t a = 0; a < frames.size(); ++a) {
            EXPECT_TRUE(workspace.contains(frames[a])) << what << ": window " << a;
            for (std::size_t b = a + 1; b < frames.size(); ++b) {
                overlap = overlap || frames[a].intersects(frames[b]);
            }
        }
        EXPECT_EQ(!overlap, c.tiled) << what;
        if (!c.tiled) {
            EXPECT_EQ(frames.front().topLeft(), workspace.topLeft()) << what << " cascade from the corner";
            EXPECT_EQ(frames[1].topLeft(), workspace.topLeft() + QPoint(36, 36)) << what;
        }
        window->consolidate_all_to_tabs();
    }
    window->resize(1200, 800);
    QApplication::processEvents();
}

TEST_F(FloatWindows, ReleasingADraggedWindowOverTheTabBarDocksIt)
{
    window->reset_document(64, 48, Qt::white, "New document", 72);
    MainWindow::DocumentSession& session = active();
    std::int64_t const id = session.id;
    window->float_document_session(session);
    DocumentFloatWindow* floating = float_window_of(session);
    ASSERT_NE(floating, nullptr);
    // The tab area lays itself out again once the tab has gone.
    QApplication::processEvents();
    QRect const zone = window->float_dock_zone_global();
    ASSERT_FALSE(zone.isEmpty());

    // Released away from the tab bar: the window stays and the highlight goes.
    QPoint const away = zone.bottomLeft() + QPoint(40, 200);
    press_at(away, true);
    window->handle_float_window_drag_moved(floating);
    EXPECT_TRUE(highlight() == nullptr || !highlight()->isVisible());
    press_at(away, false);
    QTest::qWait(float_dock_poll_ms + 100);
    EXPECT_NE(window->session_with_id(id)->float_window, nullptr);

    QPoint const over_bar = zone.center();
    press_at(over_bar, true);
    window->handle_float_window_drag_moved(floating);
    ASSERT_NE(highlight(), nullptr);
    EXPECT_TRUE(highlight()->isVisible());
    QTest::qWait(float_dock_poll_ms + 50);
    EXPECT_NE(window->session_with_id(id)->float_window, nullptr) << "still held: keeps polling";
    press_at(over_bar, false);
    QTest::qWait(float_dock_poll_ms + 100);
    EXPECT_EQ(window->session_with_id(id)->float_window, nullptr);
    EXPECT_FALSE(highlight()->isVisible());
}

// The window manager drags a floating window by its title bar and moves it
// once, as the drag ends, the program seeing no button at all: a move that
// leaves the pointer on the window's title bar over the tab bar shows the
// highlight and docks the window at the next poll. The framing of a window
// just floated, or a drop with the pointer elsewhere, leaves it floating.
TEST_F(FloatWindows, AWindowDroppedByTheWindowManagerOverTheTabBarDocks)
{
    struct Case {
        char const* what;
        bool settled;
        bool pointer_on_title_bar;
        bool docks;
    };
    for (Case const c : {Case{"dropped on the tab bar", true, true, true},
             Case{"framed as it was floated", false, true, false},
             Case{"the pointer not on the window", true, false, false}}) {
        SCOPED_TRACE(c.what);
        window->reset_document(64, 48, Qt::white, "New document", 72);
        std::int64_t const id = active().id;
        window->float_document_session(active());
        DocumentFloatWindow* floating = float_window_of(active());
        ASSERT_NE(floating, nullptr);
        QApplication::processEvents();
        if (c.settled) {
            QTest::qWait(float_window_settle_ms + 50);
        }
        QRect const zone = window->float_dock_zone_global();
        QPoint const grip = zone.center();
        int const title_bar = floating->geometry().top() - floating->frameGeometry().top();
        ASSERT_GT(title_bar, 0);
        press_at(c.pointer_on_title_bar ? grip : grip + QPoint(0, 3), false);
        // Moved so that its title bar lies under the pointer.
        floating->move(grip.x() - 20, grip.y() - title_bar / 2 - (c.pointer_on_title_bar ? 0 : title_bar + 3));
        ASSERT_TRUE(zone.contains(current_float_pointer_state().global_position));
        EXPECT_EQ(highlight() != nullptr && highlight()->isVisible(), c.docks) << "the highlight comes first";
        QTest::qWait(float_dock_poll_ms + 100);
        EXPECT_EQ(window->session_with_id(id)->float_window == nullptr, c.docks);
        window->consolidate_all_to_tabs();
    }
}

TEST_F(FloatWindows, ATabDraggedWellBelowTheTabBarTearsOff)
{
    window->reset_document(64, 48, Qt::white, "New document", 72);
    std::int64_t const id = active().id;
    QTabBar* bar = window->document_tabs()->tabBar();
    int const index = window->document_tabs()->indexOf(active().canvas);
    QPoint const start = bar->tabRect(index).center();
    auto send = [bar](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(local), QPointF(bar->mapToGlobal(local)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int const below = bar->height() - 1 - start.y();
    send(QEvent::MouseMove, start + QPoint(0, below + 24), Qt::LeftButton);
    EXPECT_EQ(window->session_with_id(id)->float_window, nullptr) << "24 px below the bar only reorders";
    send(QEvent::MouseMove, start + QPoint(0, below + 30), Qt::LeftButton);
    DocumentFloatWindow* floating = float_window_of(*window->session_with_id(id));
    ASSERT_NE(floating, nullptr);
    QPoint const cursor = bar->mapToGlobal(start + QPoint(0, below + 30));
    // A quarter of its width right of the pointer and its title under it,
    // unless that would take part of its frame off the screen.
    QPoint const under_pointer(cursor.x() - floating->width() / 4, cursor.y() - 12);
    QRect const area = floating->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(floating->frameGeometry()));
    EXPECT_TRUE(floating->frameGeometry().contains(cursor));
    if (area.contains(QRect(under_pointer, floating->frameGeometry().size()))) {
        EXPECT_EQ(floating->pos(), under_pointer);
    } else {
        EXPECT_NE(floating->pos(), under_pointer);
    }
}

TEST_F(FloatWindows, AFileDroppedOnAFloatingWindowOpens)
{
    QTemporaryDir folder;
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("dropped.png"))));
    window->float_document_session(active());
    DocumentFloatWindow* floating = float_window_of(active());
    ASSERT_NE(floating, nullptr);
    std::size_t const before = window->sessions().size();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder.filePath(QStringLiteral("dropped.png")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(floating, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(floating, &drop);
    EXPECT_TRUE(QTest::qWaitFor([before] { return window->sessions().size() == before + 1; }, 5000));
    EXPECT_EQ(window->document().width(), 6);
}

TEST_F(FloatWindows, ClosingAModifiedFloatingDocumentAsksAndCancelKeepsIt)
{
    window->reset_document(64, 48, Qt::white, "New document", 72);
    window->push_undo_snapshot(QStringLiteral("Fill"));
    window->mark_session_modified(active());
    std::int64_t const id = active().id;
    window->float_document_session(active());
    DocumentFloatWindow* floating = float_window_of(active());
    ASSERT_NE(floating, nullptr);
    auto answer_with = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), QStringLiteral("saveChangesMessageBox"));
            box->button(button)->click();
        });
    };
    answer_with(QMessageBox::Cancel);
    EXPECT_FALSE(floating->close());
    ASSERT_NE(window->session_with_id(id), nullptr);
    EXPECT_EQ(window->session_with_id(id)->float_window, floating);
    EXPECT_TRUE(floating->isVisible());

    answer_with(QMessageBox::No);
    EXPECT_TRUE(floating->close());
    EXPECT_EQ(window->session_with_id(id), nullptr);
    QApplication::processEvents();
}

} // namespace

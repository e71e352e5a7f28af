// Floating document windows under a real window manager, which frames a new
// window in its own time and moves a window dragged by its title bar without
// the program seeing the button: the first Tile from docked tabs keeps every
// frame inside the tab area, its title bars off the options bar above, and
// a window dragged by its title bar onto the tab bar docks when released.
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/virtual_x_server.h"
#include "ui/main_window/floating/document_float_window.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;

char const framing_child_marker[] = "VELMOR_FLOAT_FRAMING_CHILD";

bool has_frame(QWidget const& window)
{
    return window.frameGeometry() != window.geometry();
}

TEST(FloatWindowFramingUnderAWindowManager, TheFirstTileKeepsTheFramesInTheTabArea)
{
    if (!test::inside_virtual_x_server(framing_child_marker)) {
        GTEST_SKIP() << "runs inside FloatWindowFraming.UnderOpenbox";
    }
    test::test_application();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QProcess manager;
    manager.start(QStandardPaths::findExecutable("openbox"), {});
    ASSERT_TRUE(manager.waitForStarted(5000));
    ui::MainWindow window;
    window.setGeometry(40, 60, 1200, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return has_frame(window); }, 5000)) << "the window manager frames the window";
    for (int index = 0; index < 3; ++index) {
        window.reset_document(64, 48, Qt::white, "Document", 72);
    }
    QTest::qWait(200);
    QRect const workspace = window.document_workspace_global();
    window.tile_float_windows();
    std::vector<ui::DocumentFloatWindow*> floating;
    for (auto const& session : window.sessions()) {
        auto* shown = qobject_cast<ui::DocumentFloatWindow*>(session->float_window);
        ASSERT_NE(shown, nullptr);
        floating.push_back(shown);
    }
    ASSERT_GE(floating.size(), 4u);
    for (ui::DocumentFloatWindow* shown : floating) {
        EXPECT_TRUE(QTest::qWaitFor([shown] { return has_frame(*shown); }, 5000));
    }
    QTest::qWait(300);
    for (ui::DocumentFloatWindow const* shown : floating) {
        QRect const frame = shown->frameGeometry();
        EXPECT_GE(frame.top(), workspace.top()) << shown->windowTitle().toStdString();
        EXPECT_GE(frame.left(), workspace.left()) << shown->windowTitle().toStdString();
    }
    manager.terminate();
    manager.waitForFinished(3000);
}

// The pointer driven through the X server, as a person's mouse.
void xdotool(QStringList const& arguments)
{
    QProcess tool;
    tool.start(QStandardPaths::findExecutable("xdotool"), arguments);
    ASSERT_TRUE(tool.waitForFinished(5000));
}

TEST(FloatWindowFramingUnderAWindowManager, AWindowDraggedByItsTitleBarOntoTheTabBarDocks)
{
    if (!test::inside_virtual_x_server(framing_child_marker)) {
        GTEST_SKIP() << "runs inside FloatWindowFraming.UnderOpenbox";
    }
    test::test_application();
    QProcess manager;
    manager.start(QStandardPaths::findExecutable("openbox"), {});
    ASSERT_TRUE(manager.waitForStarted(5000));
    ui::MainWindow window;
    window.setGeometry(40, 60, 1200, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return has_frame(window); }, 5000));
    window.reset_document(64, 48, Qt::white, "Stays", 72);
    window.reset_document(64, 48, Qt::white, "Floats", 72);
    std::int64_t const id = window.session().id;
    window.float_document_session(window.session());
    auto* shown = qobject_cast<ui::DocumentFloatWindow*>(window.session_with_id(id)->float_window);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([shown] { return has_frame(*shown); }, 5000));
    QTest::qWait(700);
    QRect const zone = window.float_dock_zone_global();
    QPoint const grip(shown->frameGeometry().center().x(), (shown->frameGeometry().top() + shown->geometry().top()) / 2);
    QPoint const over_bar = zone.center() + QPoint(200, 0);
    xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1"});
    for (int step = 1; step <= 8; ++step) {
        QPoint const at = grip + (over_bar - grip) * step / 8;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(40);
    }
    QTest::qWait(300);
    EXPECT_NE(window.session_with_id(id)->float_window, nullptr) << "held over the bar: not docked yet";
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.session_with_id(id)->float_window == nullptr; }, 2000))
        << "released over the tab bar";
    manager.terminate();
    manager.waitForFinished(3000);
}

TEST(FloatWindowFraming, UnderOpenbox)
{
    test::test_application();
    if (QStandardPaths::findExecutable("openbox").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty()) {
        GTEST_SKIP() << "openbox or xdotool is not installed";
    }
    for (char const* name : {"FloatWindowFramingUnderAWindowManager.TheFirstTileKeepsTheFramesInTheTabArea",
             "FloatWindowFramingUnderAWindowManager.AWindowDraggedByItsTitleBarOntoTheTabBarDocks"}) {
        SCOPED_TRACE(name);
        test::run_on_virtual_x_server(framing_child_marker, name, "1280x860x24");
    }
}

} // namespace

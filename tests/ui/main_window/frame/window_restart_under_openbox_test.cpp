// The window closed maximized, under a real window manager: each start
// opens it maximized again, and leaving the maximized state puts it back
// where it was left, start after start, not a title bar lower each time.
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/virtual_x_server.h"
#include "ui/shell/settings/app_settings.h"

#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;

char const restart_child_marker[] = "VELMOR_WINDOW_RESTART_CHILD";

// openbox on the virtual X server while the object lives.
class WindowManager {
public:
    WindowManager()
    {
        process_.start(QStandardPaths::findExecutable("openbox"), {});
        started_ = process_.waitForStarted(5000);
        QTest::qWait(500);
    }
    ~WindowManager()
    {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    WindowManager(WindowManager const&) = delete;
    WindowManager& operator=(WindowManager const&) = delete;
    bool started() const { return started_; }

private:
    QProcess process_;
    bool started_ = false;
};

TEST(WindowRestartUnderAWindowManager, AWindowClosedMaximizedComesBackWhereItWas)
{
    if (!test::inside_virtual_x_server(restart_child_marker)) {
        GTEST_SKIP() << "runs inside WindowRestart.UnderOpenbox";
    }
    test::test_application();
    WindowManager const manager;
    ASSERT_TRUE(manager.started());
    // Left one pixel from the screen's left edge, as wide as the screen.
    ui::app_settings().setValue("window/normalGeometry", QRect(1, 25, 1280, 720));
    ui::app_settings().setValue("window/maximized", true);
    std::vector<QRect> restored;
    for (int start = 0; start < 3; ++start) {
        ui::MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized() && window.frameGeometry() != window.geometry(); }, 5000));
        window.showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isMaximized() && window.height() < 780; }, 5000));
        QTest::qWait(300);
        restored.push_back(window.geometry());
        EXPECT_GE(window.frameGeometry().top(), 0) << start;
        window.showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 5000));
        QTest::qWait(300);
        window.save_window_geometry();
    }
    EXPECT_EQ(restored[0].top(), 25);
    EXPECT_EQ(restored[1], restored[0]);
    EXPECT_EQ(restored[2], restored[0]);
    ui::app_settings().remove("window");
}

// Left on a larger screen: the window manager frames it where its corner
// was put, without moving the window's position; its whole frame still
// ends on the screen.
TEST(WindowRestartUnderAWindowManager, AWindowLeftOnALargerScreenStartsFramedInsideThisOne)
{
    if (!test::inside_virtual_x_server(restart_child_marker)) {
        GTEST_SKIP() << "runs inside WindowRestart.UnderOpenbox";
    }
    test::test_application();
    WindowManager const manager;
    ASSERT_TRUE(manager.started());
    ui::app_settings().setValue("window/normalGeometry", QRect(100, 80, 1366, 1000));
    ui::app_settings().setValue("window/maximized", false);
    ui::MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QRect const area = window.screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(window.frameGeometry()); }, 5000))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << " x " << window.frameGeometry().height();
    EXPECT_NE(window.frameGeometry(), window.geometry()) << "framed";
    ui::app_settings().remove("window");
}

TEST(WindowRestart, UnderOpenbox)
{
    test::test_application();
    if (QStandardPaths::findExecutable("openbox").isEmpty()) {
        GTEST_SKIP() << "openbox is not installed";
    }
    test::run_on_virtual_x_server(restart_child_marker,
        "WindowRestartUnderAWindowManager.AWindowClosedMaximizedComesBackWhereItWas", "1280x860x24");
    test::run_on_virtual_x_server(restart_child_marker,
        "WindowRestartUnderAWindowManager.AWindowLeftOnALargerScreenStartsFramedInsideThisOne", "1280x860x24");
}

} // namespace

// A floating document window stays with the main window on X11: the window
// manager is told whose window it is, so a click on the main window's menu
// bar does not send the documents behind it.
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/virtual_x_server.h"
#include "ui/main_window/floating/document_float_window.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;

char const child_marker[] = "VELMOR_FLOAT_TRANSIENCE_CHILD";

// The window a top-level X11 window is transient for, as the window manager
// reads it; 0 when it is marked for none.
unsigned long long transient_for(WId window)
{
    QProcess xprop;
    xprop.start(QStandardPaths::findExecutable("xprop"),
        {"-id", QString::number(window), "WM_TRANSIENT_FOR"});
    if (!xprop.waitForFinished(5000)) {
        return 0;
    }
    QString const answer = QString::fromLatin1(xprop.readAllStandardOutput());
    QRegularExpressionMatch const id = QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)")).match(answer);
    return id.hasMatch() ? id.captured(1).toULongLong(nullptr, 16) : 0;
}

TEST(FloatWindowTransienceOnX11, EachFloatingWindowIsTransientForTheMainWindow)
{
    if (!test::inside_virtual_x_server(child_marker)) {
        GTEST_SKIP() << "runs inside FloatWindowTransience.UnderAVirtualXServer";
    }
    test::test_application();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ui::MainWindow window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.reset_document(64, 48, Qt::white, "First", 72);
    window.reset_document(64, 48, Qt::white, "Second", 72);
    window.float_all_documents();
    int floating = 0;
    for (auto const& session : window.sessions()) {
        auto* shown = qobject_cast<ui::DocumentFloatWindow*>(session->float_window);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        EXPECT_TRUE(QTest::qWaitFor([&] { return transient_for(shown->winId()) == window.winId(); }, 3000))
            << shown->windowTitle().toStdString();
        ++floating;
    }
    EXPECT_GE(floating, 2);
}

TEST(FloatWindowTransience, UnderAVirtualXServer)
{
    test::test_application();
    if (QStandardPaths::findExecutable("xprop").isEmpty()) {
        GTEST_SKIP() << "xprop is not installed";
    }
    test::run_on_virtual_x_server(
        child_marker, "FloatWindowTransienceOnX11.EachFloatingWindowIsTransientForTheMainWindow", "1280x860x24");
}

} // namespace

#include "tests/support/qt_test_application.h"
#include "ui/shell/color/color_picker.h"
#include "ui/shell/color/color_picker_private.h"

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

char const child_marker[] = "VELMOR_SCREEN_PICK_CHILD";

// Runs in a child process on a virtual X server: the only platform here on
// which the screen can really be read.
TEST(ScreenColorPickOnX11, LeftClickPicksTheColourOfTheWindowUnderIt)
{
    if (qEnvironmentVariableIsEmpty(child_marker)) {
        GTEST_SKIP() << "runs inside ScreenColorPick.UnderAVirtualXServer";
    }
    velmor::test::test_application();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QWidget target(nullptr, Qt::FramelessWindowHint);
    target.setAutoFillBackground(true);
    QPalette palette = target.palette();
    palette.setColor(QPalette::Window, QColor(0x33, 0x99, 0xcc));
    target.setPalette(palette);
    target.setGeometry(40, 40, 160, 160);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

    velmor::ui::VelmorColorPicker picker(QColor(0, 0, 0));
    picker.move(240, 40);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::qWait(200); // let the server finish drawing both windows

    QTest::mouseClick(picker.findChild<QPushButton*>("velmorPickScreenColorButton"), Qt::LeftButton);
    QWidget* overlay = picker.private_state().screen_overlay;
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->mapFromGlobal(QPoint(120, 120)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker.currentColor() != QColor(0, 0, 0); }, 3000));
    EXPECT_EQ(picker.currentColor(), QColor(0x33, 0x99, 0xcc));
}

TEST(ScreenColorPick, UnderAVirtualXServer)
{
    velmor::test::test_application();
    QString const server = QStandardPaths::findExecutable("Xvfb");
    if (server.isEmpty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    QProcess xvfb;
    xvfb.start(server, {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    QByteArray display;
    while (!display.contains('\n') && xvfb.waitForReadyRead(5000)) {
        display += xvfb.readAllStandardOutput();
    }
    display = display.trimmed();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb named no display";

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", ":" + QString::fromLatin1(display));
    environment.insert(child_marker, "1");
    // A sharded run of this program would otherwise give the child a shard
    // that holds none of the one test it is asked for.
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        {"--gtest_filter=ScreenColorPickOnX11.LeftClickPicksTheColourOfTheWindowUnderIt"});
    bool const finished = child.waitForFinished(30000);
    QByteArray const output = child.readAll();
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace

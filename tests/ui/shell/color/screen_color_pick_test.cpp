#include "tests/support/qt_test_application.h"
#include "tests/support/virtual_x_server.h"
#include "ui/shell/color/color_picker.h"
#include "ui/shell/color/color_picker_private.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

char const child_marker[] = "VELMOR_SCREEN_PICK_CHILD";

// Runs in a child process on a virtual X server: the only platform here on
// which the screen can really be read.
TEST(ScreenColorPickOnX11, LeftClickPicksTheColourOfTheWindowUnderIt)
{
    if (!velmor::test::inside_virtual_x_server(child_marker)) {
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
    velmor::test::run_on_virtual_x_server(
        child_marker, "ScreenColorPickOnX11.LeftClickPicksTheColourOfTheWindowUnderIt");
}

} // namespace

#include "ui/shell/startup/startup_splash.h"

#include "tests/support/qt_test_application.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(StartupSplash, ShowsOverTheParentAndReportsItsEnd)
{
    velmor::test::test_application();
    QWidget parent;
    parent.setGeometry(50, 50, 800, 600);
    parent.show();
    int closed = 0;
    velmor::ui::show_startup_splash(&parent, {}, [&closed] { ++closed; });
    QPointer<QDialog> splash = parent.findChild<QDialog*>("velmorSplashScreen");
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->isModal());
    EXPECT_EQ(splash->size(), QSize(590, 330));
    EXPECT_EQ(splash->findChild<QLabel*>("splashStatus")->text(), "Starting workspace...");
    EXPECT_EQ(splash->frameGeometry().center(), parent.frameGeometry().center());

    // A click anywhere closes it; it deletes itself and says so once.
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 1000));
    EXPECT_EQ(closed, 1);
}

} // namespace

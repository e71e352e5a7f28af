// The Layers panel's New Adjustment Layer button after its menu opened a
// dialog, with a real pointer on X11: the window system reports no leave for
// the button while its menu holds the pointer, so only real clicks (xdotool)
// on a real server show whether the hover look goes once the pointer is
// elsewhere.
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/virtual_x_server.h"
#include "tests/ui/main_window/support/dialog_driver.h"

#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace velmor;

char const child_marker[] = "VELMOR_ADJUSTMENT_HOVER_CHILD";

// The pointer goes there on the server, as a person's hand takes it; with
// `click`, it clicks there.
void move_pointer(QPoint global, bool click = false)
{
    QStringList arguments{"mousemove", QString::number(global.x()), QString::number(global.y())};
    if (click) {
        arguments << "click" << "1";
    }
    QProcess::execute(QStandardPaths::findExecutable("xdotool"), arguments);
}

TEST(AdjustmentButtonHoverOnX11, TheButtonLooksPlainOnceThePointerLeftAfterItsMenuOpenedADialog)
{
    if (!test::inside_virtual_x_server(child_marker)) {
        GTEST_SKIP() << "runs inside AdjustmentButtonHover.UnderAVirtualXServer";
    }
    test::test_application();
    ui::MainWindow window;
    window.resize(1200, 800);
    window.move(0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.reset_document(200, 100, Qt::white, "Hover", 72);
    QTest::qWait(200);
    auto* button = window.findChild<QToolButton*>("layerNewAdjustmentButton");
    ASSERT_NE(button, nullptr);
    QImage const plain = button->grab().toImage();

    // Levels... is clicked in the menu the button's click opened, and the
    // dialog it opens is cancelled.
    QMenu* menu = button->menu();
    QTimer::singleShot(200, menu, [menu] {
        ASSERT_TRUE(menu->isVisible());
        move_pointer(menu->mapToGlobal(menu->actionGeometry(menu->actions().at(0)).center()), true);
    });
    bool cancelled = false;
    auto cancel = test::when_dialog_shown("velmorLevelsDialog", [&cancelled](QDialog& dialog) {
        cancelled = true;
        dialog.reject();
    });
    move_pointer(button->mapToGlobal(button->rect().center()), true);
    ASSERT_TRUE(QTest::qWaitFor([&cancelled] { return cancelled; }, 5000));

    move_pointer(window.mapToGlobal(QPoint(400, 300)));
    QTest::qWait(200);
    EXPECT_FALSE(button->underMouse());
    EXPECT_EQ(button->grab().toImage(), plain) << "the hover look is gone";

    // Hover shows again when the pointer comes back.
    move_pointer(button->mapToGlobal(button->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->underMouse(); }, 2000));
}

TEST(AdjustmentButtonHover, UnderAVirtualXServer)
{
    test::test_application();
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    test::run_on_virtual_x_server(child_marker,
        "AdjustmentButtonHoverOnX11.TheButtonLooksPlainOnceThePointerLeftAfterItsMenuOpenedADialog", "1280x860x24");
}

} // namespace

// Dialog places under a real window manager, which frames a dialog (moving
// its frame's corner) as it shows and moves it only when its title bar is
// dragged: a dialog nobody moved opens centred again, one dragged opens
// where it was left.
#include "ui/shell/dialogs/dialog_position.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/virtual_x_server.h"
#include "ui/shell/settings/app_settings.h"

#include <QDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

char const dialog_child_marker[] = "VELMOR_DIALOG_POSITION_CHILD";

void xdotool(QStringList const& arguments)
{
    QProcess tool;
    tool.start(QStandardPaths::findExecutable("xdotool"), arguments);
    ASSERT_TRUE(tool.waitForFinished(5000));
}

// Shows the dialog once, framed by the window manager, dragged by `drag`
// (when not null) by its title bar, and hides it; answers where it opened.
QRect show_once(QPoint drag)
{
    QDialog dialog;
    dialog.resize(300, 160);
    set_dialog_position_memory_id(dialog, "bmpSaveOptionsDialog");
    remember_dialog_position(dialog);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry() != dialog.geometry(); }, 5000));
    QTest::qWait(300);
    QRect const opened = dialog.geometry();
    if (!drag.isNull()) {
        QPoint const grip(dialog.frameGeometry().center().x(), (dialog.frameGeometry().top() + dialog.geometry().top()) / 2);
        xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1"});
        for (int step = 1; step <= 5; ++step) {
            QPoint const at = grip + drag * step / 5;
            xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
            QTest::qWait(40);
        }
        xdotool({"mouseup", "1"});
        QTest::qWait(400);
    }
    dialog.hide();
    return opened;
}

TEST(DialogPositionUnderAWindowManager, OnlyADraggedDialogKeepsItsPlace)
{
    if (!velmor::test::inside_virtual_x_server(dialog_child_marker)) {
        GTEST_SKIP() << "runs inside DialogPositionUnderOpenbox.Runs";
    }
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    QProcess manager;
    manager.start(QStandardPaths::findExecutable("openbox"), {});
    ASSERT_TRUE(manager.waitForStarted(5000));
    QTest::qWait(500);
    QRect const first = show_once({});
    EXPECT_FALSE(app_settings().value("dialogPositions/bmpSaveOptionsDialog/moved", false).toBool());
    QRect const second = show_once(QPoint(-120, -60));
    EXPECT_EQ(second, first) << "opened centred again";
    EXPECT_TRUE(app_settings().value("dialogPositions/bmpSaveOptionsDialog/moved", false).toBool());
    QRect const third = show_once({});
    EXPECT_EQ(third.topLeft(), first.topLeft() + QPoint(-120, -60)) << "opened where it was dragged";
    manager.terminate();
    manager.waitForFinished(3000);
}

TEST(DialogPositionUnderOpenbox, Runs)
{
    velmor::test::test_application();
    if (QStandardPaths::findExecutable("openbox").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty()) {
        GTEST_SKIP() << "openbox or xdotool is not installed";
    }
    velmor::test::run_on_virtual_x_server(
        dialog_child_marker, "DialogPositionUnderAWindowManager.OnlyADraggedDialogKeepsItsPlace", "1280x860x24");
}

} // namespace

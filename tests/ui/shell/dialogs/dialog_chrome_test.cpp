#include "ui/shell/dialogs/dialog_chrome.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/settings/app_settings.h"

#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

TEST(DialogChrome, BuildsTheTitleBarOverTheContent)
{
    velmor::test::test_application();
    QDialog dialog;
    dialog.setStyleSheet("QLabel#own { color: red; }");
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content = install_dark_dialog_chrome(dialog, outer, "Levels");
    ASSERT_NE(content, nullptr);

    EXPECT_EQ(dialog.windowTitle(), "Levels");
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.styleSheet().startsWith("QLabel#own { color: red; }")); // the dialog's own rules stay first

    auto* bar = dialog.findChild<QWidget*>("dialogChromeTitleBar");
    auto* badge = dialog.findChild<QLabel*>("dialogChromeVelmorBadge");
    auto* title = dialog.findChild<QLabel*>("dialogChromeTitleLabel");
    auto* close = dialog.findChild<QToolButton*>("dialogChromeCloseButton");
    auto* area = dialog.findChild<QWidget*>("dialogChromeContent");
    ASSERT_TRUE(bar && badge && title && close && area);
    EXPECT_EQ(bar->minimumHeight(), 34);
    EXPECT_EQ(bar->maximumHeight(), 34);
    EXPECT_EQ(badge->size(), QSize(18, 18));
    EXPECT_EQ(title->text(), "Levels");
    EXPECT_EQ(close->minimumSize(), QSize(46, 34));
    EXPECT_EQ(close->maximumSize(), QSize(46, 34));
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(content->parentWidget(), area);
    EXPECT_EQ(outer->count(), 2);
    EXPECT_EQ(outer->itemAt(0)->widget(), bar);
    EXPECT_EQ(outer->itemAt(1)->widget(), area);
}

TEST(DialogChrome, CloseButtonRejectsOrAccepts)
{
    velmor::test::test_application();
    struct Case {
        DialogChromeCloseMode mode;
        char const* tip;
        int result;
    };
    Case const cases[] = {
        {DialogChromeCloseMode::Close, "Close", QDialog::Rejected},
        {DialogChromeCloseMode::ApplyAndClose, "Apply and Close", QDialog::Accepted},
        {static_cast<DialogChromeCloseMode>(7), "Close", QDialog::Rejected},
    };
    for (Case const& c : cases) {
        QDialog dialog;
        install_dark_dialog_chrome(dialog, new QVBoxLayout(&dialog), "Test", c.mode);
        dialog.setResult(-1);
        dialog.show();
        auto* close = dialog.findChild<QToolButton*>("dialogChromeCloseButton");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->toolTip(), c.tip);
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), c.result) << c.tip;
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The dialog goes with the drag, and the place it was dragged to is the
// person's, kept for its next opening.
TEST(DialogChrome, DraggingTheTitleBarMovesTheDialogAndItsPlaceIsKept)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    QCursor::setPos(5, 5); // where the window system's pointer rests: the drag is the chrome's
    QDialog dialog;
    install_dark_dialog_chrome(dialog, new QVBoxLayout(&dialog), "Drag");
    dialog.resize(300, 200);
    set_dialog_position_memory_id(dialog, "chromeDrag");
    remember_dialog_position(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* bar = dialog.findChild<QWidget*>("dialogChromeTitleBar");
    QPoint const start = dialog.pos();
    // The offscreen platform has no system move, so the drag is followed by hand.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(50, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 30), bar->mapToGlobal(QPointF(90, 30)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(90, 30));
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 20));
    dialog.hide();
    EXPECT_EQ(app_settings().value("dialogPositions/chromeDrag/pos").toPoint(), start + QPoint(40, 20));
}

} // namespace

/*
 * Drives the zoom field in the status bar of a shown window with simulated clicks and keys, and
 * checks what it shows and emits. The fixture puts the field into the bar at 100%, and type() is
 * one whole edit: click in, empty, type, end with a key. A commit only emits the percentage; the
 * shown text changes when set_display_zoom() is called. The last test leaves input aside and
 * checks, in pixels, the room left for messages.
 */
#include "ui/shell/status/zoom_status_bar.h"

#include "tests/support/qt_test_application.h"

#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using velmor::ui::ZoomPercentEdit;
using velmor::ui::ZoomStatusBar;

TEST(ZoomPercentEdit, FormatsZoomsAsPercentages)
{
    struct Case {
        double zoom;
        char const* text;
    };
    // Two decimals at most, with trailing zeros dropped: 0.125 is 12.50 and shows as 12.5%,
    // 0.99999 is 99.999 and rounds up to 100%.
    for (Case const& c : std::initializer_list<Case>{{1.0, "100%"}, {0.125, "12.5%"}, {1.0 / 3.0, "33.33%"},
             {16.0, "1600%"}, {0.05, "5%"}, {2.0 / 3.0, "66.67%"}, {0.12345, "12.35%"}, {0.99999, "100%"},
             {128.0, "12800%"}}) {
        EXPECT_EQ(ZoomPercentEdit::format_zoom_text(c.zoom), c.text) << c.zoom;
    }
}

class ZoomField : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setStatusBar(bar);
        bar->set_left_widget(edit);
        window.resize(500, 300);
        window.show();
        // Clicks and focus need a window that is on screen; a failed ASSERT in SetUp() keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit->set_display_zoom(1.0);
    }

    // Clicks into the field, replaces its text by typing and ends with `key`.
    void type(QString const& text, Qt::Key key = Qt::Key_Return)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        // With the old text gone first, a refused first character leaves the field empty and not
        // with the former percentage.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
    }

    QApplication& application = velmor::test::test_application(); // before any widget
    QMainWindow window;
    // The window deletes bar and field as its children. The spy below is declared after them, so
    // it is destroyed before the field it watches.
    ZoomStatusBar* bar = new ZoomStatusBar(&window);
    ZoomPercentEdit* edit = new ZoomPercentEdit(&window);
    QSignalSpy committed{edit, &ZoomPercentEdit::zoom_percent_committed};
};

TEST_F(ZoomField, EnterCommitsATypedPercentage)
{
    EXPECT_EQ(edit->objectName(), "statusZoomEdit");
    EXPECT_EQ(edit->size(), QSize(64, 18));
    EXPECT_EQ(edit->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(edit->text(), "100%");
    struct Case {
        char const* typed;
        double emitted; // 0: nothing
    };
    // Comma and point both count as the decimal sign, and spaces and the percent sign are ignored:
    // "33,5 %" gives 33.5. A zero emits nothing.
    for (Case const& c : std::initializer_list<Case>{
             {"250", 250.0}, {"33,5 %", 33.5}, {"12.25", 12.25}, {" 7%", 7.0}, {"0", 0.0}, {"0.00", 0.0}}) {
        committed.clear();
        type(c.typed);
        if (c.emitted > 0.0) {
            ASSERT_EQ(committed.size(), 1) << c.typed;
            EXPECT_DOUBLE_EQ(committed.first().first().toDouble(), c.emitted) << c.typed;
        } else {
            EXPECT_TRUE(committed.isEmpty()) << c.typed;
        }
        // The field shows the zoom in force until the canvas reports a new one.
        EXPECT_EQ(edit->text(), "100%") << c.typed;
        EXPECT_FALSE(edit->hasFocus()) << c.typed;
    }
}

TEST_F(ZoomField, TheValidatorRefusesWhatCouldNeverBeAZoom)
{
    for (char const* refused : {"1234567", "1.234", "abc", "%50", "1.2.3", "-5"}) {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, refused);
        // Only the string as a whole has to fail; characters before the refused one may stay in
        // the field.
        EXPECT_NE(edit->text(), QString(refused)) << refused;
        QTest::keyClick(edit, Qt::Key_Escape);
    }
}

TEST_F(ZoomField, EscapeAndLeavingRestoreTheShownZoom)
{
    bool window_saw_escape = false;
    struct Escapes : QObject {
        bool* seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                *seen = true;
            }
            return false;
        }
    } filter;
    filter.seen = &window_saw_escape;
    // The filter sits on the window, so it sees an Escape only if the field passes it on. It
    // returns false and so swallows nothing.
    window.installEventFilter(&filter);

    type("400", Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "100%");
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_FALSE(window_saw_escape);

    // An empty entry left by clicking elsewhere goes back without a commit.
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    edit->clearFocus();
    EXPECT_EQ(edit->text(), "100%");
    EXPECT_TRUE(committed.isEmpty());
}

TEST_F(ZoomField, TypingIsKeptWhileTheZoomChanges)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, "3");
    // The field is being edited, so the new zoom goes to display_text() alone; Escape then shows
    // 50%, not the 100% from before the edit.
    edit->set_display_zoom(0.5);
    EXPECT_EQ(edit->text(), "3");
    EXPECT_EQ(edit->display_text(), "50%");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "50%");
    edit->set_display_zoom(2.0);
    EXPECT_EQ(edit->text(), "200%");
    edit->clear_display();
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(edit->display_text(), "");
}

TEST_F(ZoomField, FocusByClickSelectsEverything)
{
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, 9));
    QTest::qWait(0);
    EXPECT_EQ(edit->selectedText(), "100%");
}

TEST_F(ZoomField, TheMessageStaysBetweenTheFieldAndThePermanentWidgets)
{
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(30);
    QTest::qWait(0);
    // The 18 pixel high field is centred in the 30 pixel bar: (30 - 18) / 2 = 6.
    EXPECT_EQ(edit->pos(), QPoint(6, 6));
    EXPECT_GE(bar->minimumSizeHint().height(), 22);

    EXPECT_TRUE(bar->message_rect().isEmpty()); // no message, nothing drawn
    bar->showMessage("Opened a file");
    QRect const free = bar->message_rect();
    // QRect::right() is the last column inside, so + 9 leaves 8 free columns after the field, and
    // the - 1 below turns the 12 pixel margin into a last column.
    EXPECT_EQ(free.left(), edit->geometry().right() + 9);
    EXPECT_EQ(free.right(), bar->width() - 12 - 1);

    auto* permanent = new QLabel("1024 x 768", bar);
    bar->addPermanentWidget(permanent);
    QTest::qWait(0);
    ASSERT_TRUE(permanent->isVisible());
    EXPECT_EQ(bar->message_rect().right(), permanent->x() - 2 - 1);

    // A widget right after the field leaves no room: nothing is drawn.
    auto* blocker = new QWidget(bar);
    blocker->setGeometry(edit->geometry().right() + 10, 0, 10, 10);
    blocker->show();
    EXPECT_TRUE(bar->message_rect().isEmpty());
    QImage picture(bar->size(), QImage::Format_ARGB32);
    bar->render(&picture); // paints without the message, and without crashing
}

} // namespace

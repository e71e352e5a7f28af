#include "ui/shell/dialogs/dialog_position.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "ui/shell/settings/app_settings.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace velmor::ui;

class DialogPosition : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        velmor::test::clear_test_settings();
    }

    static QRect screen_area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Shows a dialog with the id, moves it by `offset` as a user would, and
    // closes it.
    static void open_move_close(QPoint offset)
    {
        QDialog dialog;
        dialog.resize(200, 100);
        set_dialog_position_memory_id(dialog, "levels");
        remember_dialog_position(dialog);
        dialog.show();
        velmor::test::drag_window_by(dialog, offset);
        dialog.hide();
    }
};

TEST_F(DialogPosition, AMoveOfThreePixelsIsRememberedTwoAreNot)
{
    open_move_close(QPoint(1, 1));
    EXPECT_FALSE(app_settings().contains("dialogPositions/levels/moved"));
    EXPECT_FALSE(app_settings().contains("dialogPositions/levels/pos"));

    open_move_close(QPoint(2, 1));
    QSettings settings = app_settings();
    EXPECT_TRUE(settings.value("dialogPositions/levels/moved").toBool());
    EXPECT_TRUE(settings.value("dialogPositions/levels/pos").canConvert<QPoint>());
}

TEST_F(DialogPosition, ReopeningRestoresAndASecondCallDoesNotMove)
{
    {
        QDialog dialog;
        dialog.resize(200, 100);
        set_dialog_position_memory_id(dialog, "curves");
        remember_dialog_position(dialog);
        dialog.show();
        velmor::test::drag_window_by(dialog, QPoint(40, 60) - dialog.pos());
        dialog.close();
    }
    EXPECT_EQ(app_settings().value("dialogPositions/curves/pos").toPoint(), QPoint(40, 60));

    QDialog again;
    again.resize(200, 100);
    again.setObjectName("curves"); // the object name serves as id when none is set
    remember_dialog_position(again);
    EXPECT_EQ(again.pos(), QPoint(40, 60));
    again.move(300, 300);
    remember_dialog_position(again);
    EXPECT_EQ(again.pos(), QPoint(300, 300));

    // Reopened without moving: the stored place stays.
    again.show();
    again.hide();
    EXPECT_EQ(app_settings().value("dialogPositions/curves/pos").toPoint(), QPoint(40, 60));
}

// What the window system does to a dialog nobody moves (it frames the
// dialog, moving the frame's corner, puts it at the screen's corner for a
// moment as it reparents it, or places it somewhere of its own) is not a
// place to remember: the next use opens centred again. Only a drag, which
// takes the pointer along, counts, also after such a moment.
TEST_F(DialogPosition, OnlyTheUsersDragIsRemembered)
{
    QRect const area = screen_area();
    QPoint const centred = QPoint((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2) - QPoint(100, 50);
    struct Case {
        char const* what;
        bool to_the_corner;
        std::optional<QPoint> placed_by_the_system;
        std::optional<QPoint> user_drag;
    };
    for (Case const c : {Case{"framed only", false, std::nullopt, std::nullopt},
             Case{"at the screen's corner for a moment", true, std::nullopt, std::nullopt},
             Case{"left at the screen's corner", false, QPoint(0, 0), std::nullopt},
             Case{"placed elsewhere by the window manager", false, QPoint(30, 40), std::nullopt},
             Case{"dragged by the user after that", true, QPoint(30, 40), QPoint(60, 70)}}) {
        velmor::test::clear_test_settings();
        QCursor::setPos(area.bottomRight() - QPoint(5, 5));
        {
            QDialog dialog;
            dialog.resize(200, 100);
            set_dialog_position_memory_id(dialog, "bmpOptions");
            remember_dialog_position(dialog);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            if (c.placed_by_the_system) {
                dialog.move(*c.placed_by_the_system);
            }
            if (c.user_drag) {
                velmor::test::drag_window_by(dialog, *c.user_drag - dialog.pos());
            }
            if (c.to_the_corner) {
                QRect const placed = dialog.geometry();
                dialog.setGeometry(QRect(QPoint(0, 0), placed.size()));
                dialog.setGeometry(placed);
            }
            dialog.hide();
        }
        EXPECT_EQ(app_settings().value("dialogPositions/bmpOptions/moved", false).toBool(), c.user_drag.has_value())
            << c.what;
        QDialog again;
        again.resize(200, 100);
        set_dialog_position_memory_id(again, "bmpOptions");
        remember_dialog_position(again);
        EXPECT_EQ(again.pos(), c.user_drag.value_or(centred)) << c.what;
    }
}

// A dialog about something on the screen (Layer Style and the layer it
// previews) first opens beside it, whole on the screen; where no side has
// room it opens centred, and a place the person dragged it to wins.
TEST_F(DialogPosition, OpensBesideWhatItPreviewsWhereTheScreenHasRoom)
{
    QRect const area = screen_area();
    struct Case {
        char const* what;
        QRect previewed;
        bool centred; // else beside it
    };
    Case const cases[] = {
        {"a layer on the left", QRect(area.left() + 20, area.top() + 100, 300, 200), false},
        {"a layer on the right", QRect(area.right() - 320, area.top() + 100, 300, 200), false},
        {"a layer filling the screen", area.adjusted(10, 10, -10, -10), true},
        {"nothing shown", QRect(), true},
    };
    for (Case const& c : cases) {
        velmor::test::clear_test_settings();
        QDialog dialog;
        dialog.resize(200, 100);
        set_dialog_position_memory_id(dialog, "layerStyle");
        set_dialog_keep_clear_of(dialog, c.previewed);
        remember_dialog_position(dialog);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QRect const frame = dialog.frameGeometry();
        if (c.centred) {
            EXPECT_LE((frame.center() - area.center()).manhattanLength(), 4) << c.what;
        } else {
            EXPECT_FALSE(frame.intersects(c.previewed)) << c.what;
            EXPECT_TRUE(area.contains(frame)) << c.what;
        }
        dialog.hide();
    }

    velmor::test::clear_test_settings();
    QSettings settings = app_settings();
    settings.setValue("dialogPositions/layerStyle/pos", QPoint(40, 30));
    settings.setValue("dialogPositions/layerStyle/moved", true);
    QDialog dragged;
    dragged.resize(200, 100);
    set_dialog_position_memory_id(dragged, "layerStyle");
    set_dialog_keep_clear_of(dragged, QRect(area.left(), area.top(), 300, 200));
    remember_dialog_position(dragged);
    EXPECT_EQ(dragged.pos(), QPoint(40, 30));
}

TEST_F(DialogPosition, StoredPositionsAreKeptOnTheScreen)
{
    QRect const area = screen_area();
    struct Case {
        QPoint stored;
        QSize size;
        QPoint expected;
    };
    Case const cases[] = {
        {area.bottomRight() - QPoint(50, 50), {200, 100}, {area.right() + 1 - 200, area.bottom() + 1 - 100}},
        {area.topLeft() - QPoint(80, 30), {200, 100}, area.topLeft()},
        {QPoint(100, 100), area.size() + QSize(50, 50), area.topLeft()}, // larger than the screen
    };
    for (Case const& c : cases) {
        QSettings settings = app_settings();
        settings.setValue("dialogPositions/far/pos", c.stored);
        settings.setValue("dialogPositions/far/moved", true);
        QDialog dialog;
        dialog.resize(c.size);
        set_dialog_position_memory_id(dialog, "far");
        remember_dialog_position(dialog);
        EXPECT_EQ(dialog.pos(), c.expected);
    }
}

// A dialog that takes its size only after its place was chosen (its pages
// built meanwhile) still shows whole: the stored place gives way as far as
// the frame needs.
TEST_F(DialogPosition, AStoredPlaceGivesWayToTheSizeTheDialogShowsWith)
{
    QRect const area = screen_area();
    QSettings settings = app_settings();
    settings.setValue("dialogPositions/grows/pos", QPoint(40, area.bottom() - 150));
    settings.setValue("dialogPositions/grows/moved", true);
    QDialog dialog;
    dialog.resize(200, 100);
    set_dialog_position_memory_id(dialog, "grows");
    remember_dialog_position(dialog);
    dialog.resize(300, 400);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    EXPECT_EQ(dialog.frameGeometry().left(), 40) << "it gives way only downwards";
}

TEST_F(DialogPosition, CentresWithoutARememberedPlaceAndForgetsStaleData)
{
    QSettings settings = app_settings();
    settings.setValue("dialogPositions/stale/pos", QPoint(5, 5));
    settings.setValue("dialogPositions/stale/moved", false);

    QDialog dialog;
    dialog.resize(200, 100);
    set_dialog_position_memory_id(dialog, "stale");
    remember_dialog_position(dialog);
    QRect const area = screen_area();
    QPoint const centre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
    EXPECT_EQ(dialog.pos(), centre - QPoint(100, 50));
    dialog.show();
    dialog.hide();
    EXPECT_FALSE(app_settings().contains("dialogPositions/stale/pos"));

    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QDialog child(&parent);
    child.resize(100, 50);
    remember_dialog_position(child); // no id: centred, nothing stored
    QRect const anchor = parent.frameGeometry();
    QPoint const middle((anchor.left() + anchor.right()) / 2, (anchor.top() + anchor.bottom()) / 2);
    // Centred with the frame its parent has, which the child will get too:
    // its own rectangle's centre is the parent's, to the pixel the halving
    // of odd sizes takes.
    QPoint const centre_of_child = child.geometry().center();
    EXPECT_LE((centre_of_child - middle).manhattanLength(), 2)
        << centre_of_child.x() << "," << centre_of_child.y() << " against " << middle.x() << "," << middle.y();
    EXPECT_EQ(dialog_position_group_key(QString()), QString());
}

// Earlier versions stored the screen's corner where the window manager had
// parked a dialog; a stored corner no drag made is ignored and forgotten.
TEST_F(DialogPosition, AStoredCornerNoDragMadeIsIgnoredAndForgotten)
{
    QRect const area = screen_area();
    QPoint const centre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
    struct Case {
        bool frameless;
        QPoint stored;
        bool dragged;
        QPoint expected;
    };
    Case const cases[] = {{true, QPoint(0, 0), false, centre - QPoint(100, 50)},
        {false, QPoint(0, 0), false, centre - QPoint(100, 50)}, {false, QPoint(0, 0), true, QPoint(0, 0)},
        {true, QPoint(40, 30), false, QPoint(40, 30)}};
    for (Case const& c : cases) {
        velmor::test::clear_test_settings();
        QSettings settings = app_settings();
        settings.setValue("dialogPositions/jpegOptions/pos", c.stored);
        settings.setValue("dialogPositions/jpegOptions/moved", true);
        if (c.dragged) {
            settings.setValue("dialogPositions/jpegOptions/dragged", true);
        }
        QDialog dialog;
        dialog.setWindowFlag(Qt::FramelessWindowHint, c.frameless);
        dialog.resize(200, 100);
        set_dialog_position_memory_id(dialog, "jpegOptions");
        remember_dialog_position(dialog);
        EXPECT_EQ(dialog.pos(), c.expected) << c.stored.x() << " dragged " << c.dragged;
        dialog.show();
        dialog.hide();
        EXPECT_EQ(app_settings().contains("dialogPositions/jpegOptions/pos"), c.expected == c.stored);
    }
}

TEST_F(DialogPosition, NonModalRunWaitsForTheAnswer)
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isModal());
        dialog.accept();
    });
    EXPECT_EQ(run_non_modal_dialog(dialog), QDialog::Accepted);
}

TEST_F(DialogPosition, NonModalRunEndsWhenTheDialogIsDestroyed)
{
    auto* owner = new QWidget;
    QPointer<QDialog> dialog = new QDialog(owner);
    QTimer::singleShot(0, [owner] { delete owner; }); // the parent window closes with its dialog
    EXPECT_EQ(run_non_modal_dialog(*dialog), QDialog::Rejected);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(DialogPosition, ClosingTheOuterDialogRejectsTheInnerOne)
{
    QDialog outer;
    outer.show();
    QDialog inner(&outer);
    QTimer::singleShot(0, &outer, [&outer] { outer.accept(); });
    EXPECT_EQ(run_non_modal_dialog(inner), QDialog::Rejected);
}

} // namespace

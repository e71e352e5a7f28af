/*
 * Drives the gradient stops bar with synthetic mouse events and checks what it reports through its
 * callbacks. The fixture shows a bar with evenly spaced stops and turns the callbacks into texts
 * in one list, so a test compares both content and order. Presses and releases come from QTest,
 * moves from the fixture. Stop positions are asked of the bar; the geometry test pins fixed x
 * values.
 */
#include "ui/dialogs/layer_style/gradient_stops_editor_widget.h"

#include "tests/support/qt_test_application.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The calls the bar made, in order, as short texts.
struct StopsBarFixture {
    explicit StopsBarFixture(bool opacity_track, int stop_count = 3)
    {
        bar.set_opacity_track_enabled(opacity_track);
        bar.resize(420, opacity_track ? 96 : 66);
        std::vector<GradientStop> stops;
        // Three stops land at 0.0, 0.5 and 1.0 with red 0, 100 and 200. A fourth would have red
        // 300, which wraps to 44 in the cast.
        for (int i = 0; i < stop_count; ++i) {
            float const location = stop_count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(stop_count - 1);
            stops.push_back({location, {static_cast<std::uint8_t>(100 * i), 0, 0, 255}});
        }
        bar.set_stops(stops);
        bar.set_opacity_stops({{0.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.5f}});
        bar.show();
        auto note = [this](char const* what) {
            return [this, what](int row) { calls.push_back(std::string(what) + " " + std::to_string(row)); };
        };
        bar.stop_selected = note("selected");
        bar.current_stop_clicked = note("clicked");
        bar.stop_remove_requested = note("remove");
        bar.stop_location_changed = [this](int row, int percent) {
            calls.push_back("location " + std::to_string(row) + " " + std::to_string(percent));
        };
        bar.stop_midpoint_changed = [this](int row, int percent) {
            calls.push_back("midpoint " + std::to_string(row) + " " + std::to_string(percent));
        };
    }
    // Members are built in declaration order, and a QWidget needs a QApplication, so this has to
    // stay above the bar.
    QApplication& application = test::test_application();
    GradientStopsEditorWidget bar;
    std::vector<std::string> calls;

    QPoint stop_point(int row) const
    {
        return {bar.x_from_position(bar.stops()[static_cast<std::size_t>(row)].location), bar.bar_rect().bottom() + 14};
    }
    void move_to(QPoint point)
    {
        // No button causes a move, but the left one is listed as held so that it reads as a drag.
        // sendEvent returns once the event is handled.
        QMouseEvent move(QEvent::MouseMove, QPointF(point), bar.mapToGlobal(QPointF(point)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
    }
};

TEST(GradientStopsEditor, GeometryAndSizes)
{
    StopsBarFixture f(false);
    EXPECT_EQ(f.bar.minimumSize(), QSize(320, 66));
    // The minimum width of 320 would hold back the resize to 300.
    f.bar.setMinimumWidth(0);
    f.bar.resize(300, 66);
    EXPECT_EQ(f.bar.x_from_position(0.0), 10);
    EXPECT_EQ(f.bar.x_from_position(1.0), 288);
    // Both ends clamp: 4 lies left of the track's start at 10, 295 right of its end at 288.
    EXPECT_EQ(f.bar.position_from_x(4), 0.0);
    EXPECT_EQ(f.bar.position_from_x(295), 1.0);
    f.bar.set_opacity_track_enabled(true);
    EXPECT_EQ(f.bar.minimumSize(), QSize(320, 96));
}

TEST(GradientStopsEditor, AStopLeavesOnlyWhenThreeOrMoreAreLeftAndItIsReleasedInTheDeleteZone)
{
    for (int count : {2, 3}) {
        StopsBarFixture f(false, count);
        QPoint const start = f.stop_point(1);
        QTest::mousePress(&f.bar, Qt::LeftButton, Qt::NoModifier, start);
        // 20 pixels under the widget counts as the delete zone. With three stops the drag then
        // reports no location, just the removal on release; with two it reports a location and the
        // release adds nothing.
        QPoint const off(start.x() + 20, f.bar.height() + 20);
        f.move_to(off);
        QTest::mouseRelease(&f.bar, Qt::LeftButton, Qt::NoModifier, off);
        if (count == 3) {
            EXPECT_EQ(f.calls, (std::vector<std::string>{"selected 1", "remove 1"}));
        } else {
            ASSERT_EQ(f.calls.size(), 2u);
            EXPECT_EQ(f.calls[1].rfind("location 1 ", 0), 0u) << "with two stops the drag keeps moving";
        }
    }
}

TEST(GradientStopsEditor, ClicksJitterAndAddedStops)
{
    StopsBarFixture f(false);
    // Row 1 is already current, so clicking it also reports "clicked 1"; row 2 is not, and reports
    // its selection alone.
    f.bar.set_current_row(1);
    QTest::mouseClick(&f.bar, Qt::LeftButton, Qt::NoModifier, f.stop_point(1));
    QTest::mouseClick(&f.bar, Qt::LeftButton, Qt::NoModifier, f.stop_point(2));
    EXPECT_EQ(f.calls, (std::vector<std::string>{"selected 1", "clicked 1", "selected 2"}));

    // A jitter below the start distance moves nothing.
    f.calls.clear();
    QPoint const start = f.stop_point(0);
    QTest::mousePress(&f.bar, Qt::LeftButton, Qt::NoModifier, start);
    f.move_to(start + QPoint(1, 0));
    QTest::mouseRelease(&f.bar, Qt::LeftButton, Qt::NoModifier, start + QPoint(1, 0));
    EXPECT_EQ(f.calls, (std::vector<std::string>{"selected 0"}));

    // An added stop follows the pointer from the first move.
    f.calls.clear();
    // The handler returns the row of the new stop, and the drag goes on with that row: a move of
    // one pixel already reports it.
    f.bar.stop_add_requested = [](GradientStop) { return 3; };
    QPoint const empty(f.bar.x_from_position(0.25), f.bar.bar_rect().bottom() + 14);
    QTest::mousePress(&f.bar, Qt::LeftButton, Qt::NoModifier, empty);
    f.move_to(empty + QPoint(1, 0));
    QTest::mouseRelease(&f.bar, Qt::LeftButton, Qt::NoModifier, empty + QPoint(1, 0));
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(f.calls[0].rfind("location 3 ", 0), 0u);

    // A refused add selects nothing and starts no drag.
    StopsBarFixture refused(true);
    refused.bar.stop_add_requested = [](GradientStop) { return -1; };
    // Selecting an opacity stop sets the colour row to -1, so the check below would notice a
    // colour stop being selected.
    refused.bar.set_current_opacity_row(0);
    QPoint const below(refused.bar.x_from_position(0.25), refused.bar.bar_rect().bottom() + 14);
    QTest::mousePress(&refused.bar, Qt::LeftButton, Qt::NoModifier, below);
    refused.move_to(below + QPoint(30, 0));
    QTest::mouseRelease(&refused.bar, Qt::LeftButton, Qt::NoModifier, below + QPoint(30, 0));
    EXPECT_EQ(refused.bar.current_row(), -1);
    EXPECT_TRUE(refused.calls.empty());
}

TEST(GradientStopsEditor, MidpointsReportFiveToNinetyFiveAndResetWithANewStopCount)
{
    StopsBarFixture f(true);
    f.bar.set_color_midpoints({0.5f, 0.5f, 0.5f});
    // Midpoint 1 belongs to the gap that ends at stop 1, here 0.0 to 0.5. Dragging 5 pixels past
    // either end gives 5 and 95 percent.
    QPoint const diamond = f.bar.color_midpoint_path(1).boundingRect().center().toPoint();
    QTest::mousePress(&f.bar, Qt::LeftButton, Qt::NoModifier, diamond);
    f.move_to({f.bar.x_from_position(0.0) - 5, diamond.y()});
    f.move_to({f.bar.x_from_position(0.5) + 5, diamond.y()});
    QTest::mouseRelease(&f.bar, Qt::LeftButton, Qt::NoModifier, diamond);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"selected 1", "midpoint 1 5", "midpoint 1 95"}));

    f.bar.set_color_midpoints({0.5f, 0.2f, 0.7f});
    f.bar.set_stops(f.bar.stops());
    EXPECT_EQ(f.bar.color_midpoints(), (std::vector<float>{0.5f, 0.2f, 0.7f})) << "same count keeps them";
    // A different count drops the old values and gives one 0.5 per stop.
    f.bar.set_stops({{0.0f, {}}, {1.0f, {}}});
    EXPECT_EQ(f.bar.color_midpoints(), (std::vector<float>{0.5f, 0.5f}));
}

TEST(GradientStopsEditor, SelectionRulesDependOnTheOpacityTrack)
{
    // Without the opacity track a colour stop stays selected, so -1 turns into 0. With it, -1 is
    // kept, as the selection may lie on the other track.
    StopsBarFixture plain(false);
    plain.bar.set_current_row(-1);
    EXPECT_EQ(plain.bar.current_row(), 0);
    StopsBarFixture tracked(true);
    tracked.bar.set_current_row(2);
    tracked.bar.set_current_opacity_row(1);
    EXPECT_EQ(tracked.bar.current_row(), -1) << "one track's selection clears the other's";
    tracked.bar.set_current_row(-1);
    EXPECT_EQ(tracked.bar.current_row(), -1);
}

} // namespace

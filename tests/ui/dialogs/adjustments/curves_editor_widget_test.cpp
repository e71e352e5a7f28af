/*
 * Tests the curves editor and its graph without the dialog around them. EditorFixture shows an
 * editor and stores every change it reports together with a final flag, which is false while a
 * change is still going on and true once it is complete. The tests act through mouse, keyboard and
 * direct calls, then compare the points, the selection and the reports. Changes that are refused
 * must leave no report.
 */
#include "ui/dialogs/adjustments/curves_editor_widget.h"

#include "tests/support/qt_test_application.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A move with the left button held, sent straight to the widget (a moved
// cursor reaches no widget on the offscreen platform).
void editor_drag_to(QWidget* widget, QPoint position)
{
    // A move is not caused by a button, so the first button argument is NoButton and the held left
    // button goes into the second.
    QMouseEvent move(QEvent::MouseMove, QPointF(position), widget->mapToGlobal(QPointF(position)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

struct EditorReport {
    CurvesAdjustment curves;
    bool final;
};

struct EditorFixture {
    EditorFixture()
    {
        // A fixed size keeps the graph's pixel positions the same from test to test.
        editor.resize(410, 445);
        editor.show();
        editor.on_adjustment_changed = [this](CurvesAdjustment const& c, bool final) { reports.push_back({c, final}); };
    }
    // Must stay above the editor: members are initialized in declaration order, and a widget
    // cannot be created before the QApplication.
    QApplication& application = test::test_application();
    CurvesEditorWidget editor;
    std::vector<EditorReport> reports;

    // Turns curve values into a position in the graph, rounded to whole pixels as mouse events
    // need.
    QPoint graph_point(int input, int output) const
    {
        return editor.graph()->point_position(input, output).toPoint();
    }
};

// Points are 12 apart, so 19 of them end at 18 * 12 = 216 and leave input 250 free for an attempt
// to add one more.
CurvePoints editor_many_points(int count)
{
    CurvePoints points;
    for (int i = 0; i < count; ++i) {
        points.push_back({i * 12, i * 12});
    }
    return points;
}

TEST(CurvesEditor, AddingStopsAtNineteenPoints)
{
    EditorFixture f;
    EXPECT_EQ(f.editor.add_point(0, 90), 0); // an input that has a point selects it
    EXPECT_TRUE(f.reports.empty());
    EXPECT_EQ(f.editor.adjustment(), CurvesAdjustment{});

    QTest::mouseClick(f.editor.graph(), Qt::LeftButton, {}, f.graph_point(64, 200));
    ASSERT_EQ(f.reports.size(), 2u); // added while pressed, final at release
    EXPECT_FALSE(f.reports[0].final);
    EXPECT_TRUE(f.reports[1].final);
    EXPECT_EQ(f.editor.adjustment().rgb.size(), 3u);
    EXPECT_EQ(f.editor.selected_point(), 1);

    CurvesAdjustment full;
    full.rgb = editor_many_points(19);
    f.editor.set_adjustment(full);
    f.reports.clear();
    QTest::mouseClick(f.editor.graph(), Qt::LeftButton, {}, f.graph_point(250, 20));
    EXPECT_EQ(f.editor.add_point(250, 20), -1);
    // Sampling at 250 would need a twentieth point, so it is refused and must not leave a marker
    // behind.
    EXPECT_FALSE(f.editor.begin_tonal_sample(250));
    EXPECT_FALSE(f.editor.graph()->tonal_marker());
    EXPECT_EQ(f.editor.adjustment().rgb.size(), 19u);
    EXPECT_TRUE(f.reports.empty());
}

TEST(CurvesEditor, DeletingAndDraggingKeepTheOrder)
{
    EditorFixture f;
    CurvesAdjustment curves;
    curves.rgb = {{0, 0}, {60, 80}, {120, 130}, {255, 255}};
    f.editor.set_adjustment(curves);
    // The first and last points cannot be deleted. The empty report list also shows that
    // set_adjustment() itself reports nothing.
    f.editor.delete_point(0);
    f.editor.delete_point(3);
    EXPECT_TRUE(f.reports.empty());
    f.editor.set_selected_point(2);
    QTest::keyClick(f.editor.graph(), Qt::Key_Delete);
    EXPECT_EQ(f.editor.adjustment().rgb, (CurvePoints{{0, 0}, {60, 80}, {255, 255}}));
    // The selection moves to the point before the deleted one, not to the one that slides into its
    // index.
    EXPECT_EQ(f.editor.selected_point(), 1);
    ASSERT_EQ(f.reports.size(), 1u);
    EXPECT_TRUE(f.reports[0].final);

    f.reports.clear();
    QWidget* graph = f.editor.graph();
    QTest::mousePress(graph, Qt::LeftButton, {}, f.graph_point(60, 80));
    editor_drag_to(graph, f.graph_point(255, 100) + QPoint(30, 0)); // past the last point
    // Inputs must keep rising, so the dragged point stops one below its neighbour at 255.
    EXPECT_EQ(f.editor.adjustment().rgb[1].input, 254);
    QTest::mouseRelease(graph, Qt::LeftButton, {}, f.graph_point(255, 100) + QPoint(30, 0));
    ASSERT_GE(f.reports.size(), 2u);
    EXPECT_FALSE(f.reports.front().final);
    EXPECT_TRUE(f.reports.back().final);
    f.editor.change_point(2, 0, 255, true); // the last point moves inward, not past its neighbour
    EXPECT_EQ(f.editor.adjustment().rgb[2].input, 255);
    // The middle point is at 254 since the drag, so the first point is held at 253 although 255
    // was asked for.
    f.editor.change_point(0, 255, 0, true);
    EXPECT_EQ(f.editor.adjustment().rgb[0].input, 253);
}

TEST(CurvesEditor, TypedNumbersAreFinalWhenEditingEnds)
{
    EditorFixture f;
    auto* output = f.editor.findChild<QSpinBox*>("curvesOutputSpin");
    // In the identity curve, point 1 is the last one, at (255, 255).
    f.editor.set_selected_point(1);
    output->setFocus();
    output->selectAll();
    QTest::keyClicks(output, "200");
    ASSERT_FALSE(f.reports.empty());
    // Unfinished numbers such as 2 or 20 may reach the curve while typing, so none of these
    // reports may be final.
    for (EditorReport const& report : f.reports) {
        EXPECT_FALSE(report.final);
    }
    // Return ends the editing, and that is what turns the value into a final one.
    QTest::keyClick(output, Qt::Key_Return);
    EXPECT_TRUE(f.reports.back().final);
    EXPECT_EQ(f.editor.adjustment().rgb[1], (CurveControlPoint{255, 200}));
    // The left neighbour is at input 0, so this point may go no lower than 1.
    EXPECT_EQ(f.editor.findChild<QSpinBox*>("curvesInputSpin")->minimum(), 1);
}

TEST(CurvesEditor, AutoClipsAThousandthOfTheHistogram)
{
    struct Case {
        char const* what;
        std::vector<std::pair<int, std::uint32_t>> bins;
        CurvePoints points;
    };
    // The clip is the total divided by 1,000 and rounded down. With 2,500 it is 2, so the 2 counts
    // in bins 0 and 255 are skipped and the ends move to 50 and 200. With 1,500 it is 1, so the
    // same 2 counts are enough to keep the ends at 0 and 255.
    for (Case const& c : {Case{"total 2,500: clip 2", {{0, 2}, {50, 1248}, {200, 1248}, {255, 2}}, {{50, 0}, {200, 255}}},
             Case{"total 1,500: clip 1", {{0, 2}, {50, 748}, {200, 748}, {255, 2}}, {{0, 0}, {255, 255}}},
             Case{"one bin: unchanged", {{100, 5000}}, {{10, 20}, {255, 255}}}}) {
        EditorFixture f;
        CurvesAdjustment start;
        // Not the identity, so the second case, which ends at the identity, can be told from a
        // curve left unchanged.
        start.rgb = {{10, 20}, {255, 255}};
        f.editor.set_adjustment(start);
        CurvesHistograms histograms;
        for (auto const& [bin, count] : c.bins) {
            histograms.composite[std::size_t(bin)] = count;
        }
        f.editor.set_histograms(histograms);
        auto* button = f.editor.findChild<QPushButton*>("curvesAutoButton");
        EXPECT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(f.editor.adjustment().rgb, c.points) << c.what;
    }
    EditorFixture f;
    f.editor.set_histograms(CurvesHistograms{});
    EXPECT_FALSE(f.editor.findChild<QPushButton*>("curvesAutoButton")->isEnabled());
    // Called directly because the disabled button cannot be clicked; an empty histogram must
    // change and report nothing.
    f.editor.auto_curve();
    EXPECT_TRUE(f.reports.empty());
}

TEST(CurvesEditor, ChannelsAndPointCycling)
{
    EditorFixture f;
    CurvesAdjustment curves;
    curves.red = {{0, 0}, {128, 140}, {255, 255}};
    curves.green = {{0, 0}, {120, 110}, {136, 150}, {255, 255}};
    f.editor.set_adjustment(curves);
    std::vector<CurvesChannel> told;
    f.editor.on_active_channel_changed = [&](CurvesChannel c) { told.push_back(c); };
    f.editor.set_active_channel(CurvesChannel::red);
    f.editor.set_selected_point(1);
    f.editor.findChild<QTabBar*>("curvesChannelTabs")->setCurrentIndex(2);
    EXPECT_EQ(f.editor.active_channel(), CurvesChannel::green);
    // Red's selected point has input 128. Green's point 1 at 120 becomes selected, although the
    // one at 136 is just as near.
    EXPECT_EQ(f.editor.selected_point(), 1);
    // Choosing red through set_active_channel() was not announced; the switch made on the tabs
    // was.
    EXPECT_EQ(told, (std::vector<CurvesChannel>{CurvesChannel::green}));
    EXPECT_TRUE(f.reports.empty());

    f.editor.set_selected_point(3);
    // Cycling wraps around at both ends, from the last point to the first and back.
    QTest::keyClick(f.editor.graph(), Qt::Key_PageDown);
    EXPECT_EQ(f.editor.selected_point(), 0);
    QTest::keyClick(f.editor.graph(), Qt::Key_PageUp);
    EXPECT_EQ(f.editor.selected_point(), 3);
    f.editor.set_selected_point(1);
    // With Shift held, an arrow key moves the output by 10, here from 110 to 120.
    QTest::keyClick(f.editor.graph(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(f.editor.adjustment().green[1], (CurveControlPoint{120, 120}));
}

TEST(CurvesEditor, TonalSampleMovesOnePointAndCancelRestores)
{
    EditorFixture f;
    // Input 100 has no point yet, so the sample adds one on the curve, at (100, 100) on the
    // identity.
    ASSERT_TRUE(f.editor.begin_tonal_sample(100));
    EXPECT_EQ(f.editor.graph()->tonal_marker(), 100);
    EXPECT_EQ(f.editor.adjustment().rgb, (CurvePoints{{0, 0}, {100, 100}, {255, 255}}));
    // The first number is an offset and not an output: 100 + 25 gives 125.
    f.editor.update_tonal_sample(25, false);
    EXPECT_EQ(f.editor.adjustment().rgb[1], (CurveControlPoint{100, 125}));
    f.editor.cancel_tonal_sample();
    // Cancelling also removes the point that beginning the sample had added, and it reports the
    // restored curve as final.
    EXPECT_EQ(f.editor.adjustment(), CurvesAdjustment{});
    EXPECT_TRUE(f.reports.back().final);
    ASSERT_TRUE(f.editor.begin_tonal_sample(100));
    // A final update ends the sample: the output becomes 100 - 30 = 70, and the marker disappears.
    f.editor.update_tonal_sample(-30, true);
    EXPECT_EQ(f.editor.adjustment().rgb[1], (CurveControlPoint{100, 70}));
    EXPECT_FALSE(f.editor.graph()->tonal_marker());
    f.editor.update_tonal_sample(50, true); // no sample any more
    EXPECT_EQ(f.editor.adjustment().rgb[1], (CurveControlPoint{100, 70}));
}

TEST(CurvesGraph, TinyPlotsStillMapTheFullRange)
{
    test::test_application();
    CurvesGraphWidget graph;
    // Lowers the minimum size so that the resize below is not held to a larger one.
    graph.setMinimumSize(1, 1);
    graph.resize(42, 40);
    EXPECT_EQ(graph.plot_rect().width(), 1);
    // Positions far outside the plot are held to its corners. Widget y grows downward, so the
    // lower left gives (0, 0) and the upper right (255, 255).
    EXPECT_EQ(graph.curve_value_at(QPointF(-50, 500)), (std::pair{0, 0}));
    EXPECT_EQ(graph.curve_value_at(QPointF(500, -50)), (std::pair{255, 255}));
    // Grabbing renders the widget, so painting is exercised at this size too.
    EXPECT_FALSE(graph.grab().isNull());
}

} // namespace

// Expand, Contract and Border of a feathered selection: measured from its
// 50 % edge, and still feathered afterwards.
#include "ui/canvas/selection/soft_selection_bands.h"

#include "core/model/document.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/selection/selection_geometry.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Where along a line the coverage first and last reaches a level.
struct Span {
    // -1 marks a level that was never reached; first and last leave it together, so testing first
    // alone is enough.
    int first = -1;
    int last = -1;
    // Both ends count, so 10 to 12 is 3 long, and an empty span is 0.
    int length() const { return first < 0 ? 0 : last - first + 1; }
};

Span span_at_least(std::function<int(int)> const& coverage, int count, int level)
{
    Span span;
    for (int i = 0; i < count; ++i) {
        if (coverage(i) >= level) {
            // The first hit sticks while last keeps moving, so a gap inside the span is measured
            // as part of it.
            span.first = span.first < 0 ? i : span.first;
            span.last = i;
        }
    }
    return span;
}

TEST(SoftSelectionBands, AFeatheredEllipseGrowsAndShrinksFromItsHalfwayEdgeAndStaysSoft)
{
    // Qt needs its application object before a widget is constructed.
    test::test_application();
    Document document(400, 300, PixelFormat::rgba8());
    document.set_active_layer(document.add_pixel_layer("Layer", test::filled_rgba8(400, 300, 255, 255, 255, 255)).id());
    CanvasWidget canvas;
    canvas.resize(500, 400);
    canvas.set_document(&document);
    canvas.set_snap_enabled(false);
    canvas.set_zoom_centered(1.0);
    canvas.set_tool(CanvasTool::EllipticalMarquee);
    canvas.set_selection_feather_radius(30);
    canvas.show();
    test::drag_with(canvas, Qt::LeftButton, canvas.widget_position(QPoint(100, 75)),
        canvas.widget_position(QPoint(300, 225)));
    ASSERT_TRUE(canvas.selection_has_partial_alpha());
    // Row and column cross at the ellipse's centre, (200, 150), and read the live selection, so
    // the same lambdas measure again after a command.
    auto row = [&](int x) { return canvas.selection_alpha_at(QPoint(x, 150)); };
    auto column = [&](int y) { return canvas.selection_alpha_at(QPoint(200, y)); };
    // The feather's width: from 10 % to 90 % coverage along the middle row.
    auto feather = [&] { return span_at_least(row, 400, 26).length() - span_at_least(row, 400, 230).length(); };
    // The baselines are measured rather than taken from the 200 x 150 drag, since feathering may
    // shift the halfway edge.
    int const width = span_at_least(row, 400, 128).length();
    int const height = span_at_least(column, 300, 128).length();
    // Subtracting the 90 % span from the 10 % span adds up the feather on the left and the right
    // side.
    int const soft = feather();
    CanvasWidget::SelectionSnapshot const start = canvas.capture_selection_snapshot();

    struct Case {
        char const* name;
        std::function<void()> command;
        int grows_by; // on each side of the 50 % edge
    };
    for (Case const& c : {Case{"expand 4", [&] { canvas.expand_selection(4); }, 4},
             Case{"contract 4", [&] { canvas.contract_selection(4); }, -4}}) {
        // Starting again from the snapshot keeps the contraction from acting on the already
        // expanded selection.
        canvas.apply_selection_snapshot(start);
        c.command();
        EXPECT_TRUE(canvas.selection_has_partial_alpha()) << c.name;
        // Both ends of the span move, so contracting by 4 must shorten it by 8.
        EXPECT_NEAR(span_at_least(row, 400, 128).length(), width + 2 * c.grows_by, 1) << c.name;
        EXPECT_NEAR(span_at_least(column, 300, 128).length(), height + 2 * c.grows_by, 1) << c.name;
        EXPECT_NEAR(feather(), soft, 2) << c.name << ": the feather keeps its width";
    }

    // Border 4: a band 4 px to each side of the 50 % edge, soft on both sides.
    canvas.apply_selection_snapshot(start);
    // The edge has to be read before the border command replaces the selection.
    Span const edge = span_at_least(row, 400, 128);
    canvas.border_selection(4);
    EXPECT_TRUE(canvas.selection_has_partial_alpha());
    // The border crosses the row twice. Without the cut at the centre, one span would run from the
    // left band to the right one.
    auto left_band = [&](int x) { return x < 200 ? row(x) : 0; };
    Span const band = span_at_least(left_band, 400, 128);
    EXPECT_NEAR(band.first, edge.first - 4, 1);
    EXPECT_NEAR(band.last, edge.first + 4, 1);
    EXPECT_LT(row(200), 128) << "the middle is out of the band";
}

// A hard-edged mask gives what the hard commands give, document edge included.
TEST(SoftSelectionBands, AHardMaskFollowsTheHardRulesAtTheBoundsEdge)
{
    QRect const bounds(0, 0, 200, 100);
    auto hard = [](QRect rect) {
        QImage image(rect.size(), QImage::Format_Grayscale8);
        image.fill(255);
        return CoverageMask{image, rect};
    };
    // Threshold 1 takes in the faintest coverage, so a soft fringe left on a hard mask would
    // enlarge the region.
    auto region = [](CoverageMask const& mask) { return region_from_mask_threshold(mask.image, mask.rect, 1); };
    EXPECT_EQ(region(contracted_coverage(hard(QRect(0, 0, 50, 50)), 5, bounds)), QRegion(5, 5, 40, 40))
        << "the bounds' edge is an edge to contract from";
    // The top and left sides lie on the bounds and stay bare; the right and bottom edges at 50 get
    // a band from 45 to 55.
    EXPECT_EQ(region(border_coverage(hard(QRect(0, 0, 50, 50)), 5, bounds)), QRegion(0, 0, 55, 55) - QRegion(0, 0, 45, 45))
        << "but gets no band";
    EXPECT_EQ(region(expanded_coverage(hard(QRect(20, 20, 10, 10)), 3, bounds)), QRegion(17, 17, 16, 16));
    // 190 - 30 and 90 - 30 give the corner (160, 60); the far sides stop at 200 and 100.
    EXPECT_EQ(region(expanded_coverage(hard(QRect(190, 90, 10, 10)), 30, bounds)), QRegion(160, 60, 40, 40))
        << "clipped to the bounds";
    EXPECT_TRUE(region(contracted_coverage(hard(QRect(0, 0, 200, 100)), 300, bounds)).isEmpty())
        << "a radius beyond the limit is the limit";
}

} // namespace

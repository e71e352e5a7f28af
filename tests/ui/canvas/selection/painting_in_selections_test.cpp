// Painting through the selection's coverage, and painting the quick mask.
#include "tests/ui/canvas/paint_tools/paint_canvas_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(PaintingInSelections, ABrushStrokeFollowsTheSoftCoverage)
{
    test::PaintCanvas f(test::filled_rgba8(100, 80, 255, 255, 255, 255));
    QImage mask(40, 10, QImage::Format_Grayscale8);
    mask.fill(255);
    for (int y = 0; y < 10; ++y) {
        std::fill_n(mask.scanLine(y) + 20, 20, std::uint8_t{128});
    }
    f.canvas.set_selection_from_mask(QRegion(10, 30, 40, 10), QRect(10, 30, 40, 10), mask);
    f.canvas.set_tool(CanvasTool::Brush);
    f.canvas.set_primary_color(QColor(0, 0, 0));
    f.canvas.set_brush_size(8);
    f.canvas.set_brush_softness(0);
    // Single dabs: one where coverage is full, one where it is 128.
    f.stroke({{15, 35}});
    f.stroke({{40, 35}});
    EXPECT_EQ(f.labels, (QStringList{"Brush stroke", "Brush stroke"}));
    EXPECT_EQ(f.pixel(15, 35)[0], 0);   // full coverage: painted
    EXPECT_EQ(f.pixel(15, 20)[0], 255); // outside the selection: untouched
    int const half = f.pixel(40, 35)[0]; // coverage 128: about half way
    EXPECT_GT(half, 100);
    EXPECT_LT(half, 155);
    f.stroke({{5, 35}, {90, 35}});
    EXPECT_EQ(f.pixel(75, 35)[0], 255); // the stroke stops at the selection's edge
}

TEST(PaintingInSelections, OneStrokeOnTheQuickMaskIsOneSelectionStep)
{
    test::PaintCanvas f(test::filled_rgba8(100, 80, 255, 255, 255, 255));
    std::vector<QString> steps;
    f.canvas.set_selection_history_callback(
        [&](QString label, CanvasWidget::SelectionSnapshot, bool) { steps.push_back(label); });
    f.canvas.select_all();
    f.canvas.set_quick_mask_active(true);
    f.canvas.set_tool(CanvasTool::Brush);
    f.canvas.set_brush_size(10);
    f.canvas.set_brush_softness(0);
    f.stroke({{20, 20}, {40, 20}, {60, 20}});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], "Brush stroke");
    EXPECT_TRUE(f.labels.isEmpty()); // no document undo snapshot for the quick mask
    EXPECT_EQ(f.pixel(40, 20)[0], 255); // the layer is untouched
    EXPECT_EQ(f.canvas.quick_mask_pixels().row(20)[40], 0); // black paints out of the selection
    f.canvas.set_quick_mask_active(false);
    EXPECT_FALSE(f.canvas.selection_contains(QPoint(40, 20)));
    EXPECT_TRUE(f.canvas.selection_contains(QPoint(40, 60)));
}

} // namespace

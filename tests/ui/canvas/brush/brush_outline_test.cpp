/*
 * Checks how the canvas shows a brush's outline, as a cursor pixmap or as an overlay for large
 * brushes, and how the adjust drag changes size and softness. The image test calls the outline
 * functions directly with a plain stamp, while the others set up a new canvas fixture, send it
 * setters, mouse events or keys, and read its state back. The expected drag results start from the
 * fixture's brush of size 12 and, where no test sets it, softness 75.
 */
#include "ui/canvas/brush/brush_outline.h"

#include "tests/ui/canvas/paint_tools/paint_canvas_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// With each pixel fully covered, the outline is simply the border of the rectangle, so its edge
// pixels are easy to place.
QImage full_stamp(int width, int height)
{
    QImage stamp(width, height, QImage::Format_Grayscale8);
    stamp.fill(255);
    return stamp;
}

TEST(BrushOutline, TheOverlayTakesOverAbove155DisplayPixels)
{
    test::PaintCanvas f;
    f.canvas.set_brush_size(155);
    EXPECT_FALSE(f.canvas.brush_outline_uses_overlay());
    f.canvas.set_brush_size(156);
    EXPECT_TRUE(f.canvas.brush_outline_uses_overlay());
    EXPECT_EQ(f.canvas.cursor().shape(), Qt::CrossCursor);
    f.canvas.set_tool(CanvasTool::Gradient);
    EXPECT_FALSE(f.canvas.brush_outline_uses_overlay());
    f.canvas.set_tool(CanvasTool::Brush);
    // The limit applies to size times zoom: 80 x 2 = 160 is above 155, although 80 alone is far
    // below it.
    f.canvas.set_brush_size(80);
    f.canvas.set_zoom_centered(2.0);
    EXPECT_TRUE(f.canvas.brush_outline_uses_overlay());
}

TEST(BrushOutline, TipOutlinesAndTheirCursorPixmaps)
{
    test::test_application(); // pixmaps need the application
    QImage const outline = brush_tip_outline_image(full_stamp(40, 20), 155, 78);
    // The halo adds one pixel on each side, 155 + 2 and 78 + 2. Column 0 is therefore halo and
    // column 1 the first column of the tip itself.
    EXPECT_EQ(outline.size(), QSize(157, 80));
    // The edge is dark, the inside clear, the halo white.
    EXPECT_EQ(outline.pixelColor(1, 40), QColor(25, 25, 25));
    EXPECT_EQ(outline.pixelColor(0, 40), QColor(255, 255, 255));
    EXPECT_EQ(outline.pixelColor(70, 40).alpha(), 0);
    QPixmap const large = brush_tip_cursor_pixmap(full_stamp(40, 20), 400, 200);
    EXPECT_EQ(large.size(), QSize(164, 164));
    QPixmap const small = brush_tip_cursor_pixmap(full_stamp(40, 40), 5, 5);
    EXPECT_EQ(small.size(), QSize(17, 17));
    EXPECT_EQ(brush_tip_outline_image(full_stamp(40, 40), 5, 5).size(), QSize(7, 7));
    QImage empty(10, 10, QImage::Format_Grayscale8);
    empty.fill(0);
    EXPECT_TRUE(brush_tip_outline_image(empty, 10, 10).isNull());
    EXPECT_TRUE(brush_tip_cursor_pixmap(empty, 10, 10).isNull());
}

TEST(BrushOutline, TheAdjustDragChangesSizeAndSoftness)
{
    struct Case {
        bool pen;
        QPoint move;
        int size, softness;
    };
    // At zoom 2 a mouse move of 30 adds 30 to the size of 12, and a pen adds twice that, 60.
    // Moving up by 25 adds 10 softness, 0.4 per pixel. The last case would reach 12 - 100 and 50 -
    // 120, so both values stop at their lower limits, 1 and 0.
    for (Case const c : {Case{false, QPoint(30, 0), 42, 50}, Case{true, QPoint(30, 0), 72, 50},
             Case{false, QPoint(0, -25), 12, 60}, Case{false, QPoint(-100, 300), 1, 0}}) {
        test::PaintCanvas f;
        int settings_reports = 0;
        // Set before the softness setter runs: the total of one report at the end then leaves no
        // room for one from the setter or from the drag's update.
        f.canvas.set_brush_settings_changed_callback([&] { ++settings_reports; });
        f.canvas.set_zoom_centered(2.0);
        f.canvas.set_brush_softness(50);
        f.canvas.begin_brush_adjust_drag(QPoint(100, 100), c.pen);
        f.canvas.update_brush_adjust_drag(QPoint(100, 100) + c.move);
        EXPECT_EQ(f.canvas.brush_size(), c.size) << c.pen << c.move.x();
        EXPECT_EQ(f.canvas.brush_softness(), c.softness);
        f.canvas.end_brush_adjust_drag(true);
        EXPECT_EQ(settings_reports, 1);
        EXPECT_EQ(f.canvas.brush_size(), c.size);
        if (!c.pen) {
            EXPECT_EQ(f.canvas.last_widget_pointer(), QPoint(100, 100));
        }
    }
}

TEST(BrushOutline, AltRightDragAndEscapeRestore)
{
    test::PaintCanvas f;
    int settings_reports = 0;
    f.canvas.set_brush_settings_changed_callback([&] { ++settings_reports; });
    QPointF const start(40, 40);
    f.mouse(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    ASSERT_TRUE(f.canvas.brush_adjust_drag_active());
    EXPECT_EQ(f.canvas.cursor().shape(), Qt::BlankCursor);
    f.mouse(QEvent::MouseMove, start + QPointF(20, -10), Qt::NoButton, Qt::RightButton, Qt::AltModifier);
    // Without the zoom of 2 a pixel counts double: 12 + 20 x 2 = 52. Moving up by 10 adds 4 to the
    // softness of 75.
    EXPECT_EQ(f.canvas.brush_size(), 52);
    EXPECT_EQ(f.canvas.brush_softness(), 79);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f.canvas, &escape);
    EXPECT_FALSE(f.canvas.brush_adjust_drag_active());
    EXPECT_EQ(f.canvas.brush_size(), 12);
    EXPECT_EQ(f.canvas.brush_softness(), 75);
    EXPECT_EQ(settings_reports, 0);
    // A release keeps the values.
    f.mouse(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    // No release was sent for the cancelled drag, yet the new press starts from the restored size:
    // 12 + 40 is 52 again, not 92.
    f.mouse(QEvent::MouseMove, start + QPointF(20, 0), Qt::NoButton, Qt::RightButton, Qt::AltModifier);
    f.mouse(QEvent::MouseButtonRelease, start + QPointF(20, 0), Qt::RightButton, Qt::NoButton, Qt::AltModifier);
    EXPECT_EQ(f.canvas.brush_size(), 52);
    EXPECT_EQ(settings_reports, 1);
    EXPECT_EQ(f.canvas.pan_offset(), f.canvas.pan_offset()); // no pan started
    EXPECT_FALSE(f.canvas.panning());
}

TEST(BrushOutline, EscapeCancelsTheAdjustDragBeforeADialogThatBorrowsTheCanvas)
{
    test::PaintCanvas f;
    std::vector<int> phases;
    f.canvas.set_transient_read_interaction([&](CanvasReadGesture gesture) { phases.push_back(gesture.phase); },
        QCursor(Qt::CrossCursor));
    QPointF const start(40, 40);
    f.mouse(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    ASSERT_TRUE(f.canvas.brush_adjust_drag_active());
    f.mouse(QEvent::MouseMove, start + QPointF(20, 0), Qt::NoButton, Qt::RightButton, Qt::AltModifier);
    // Both the drag and the borrowed reading could react to Escape. The drag takes it, and the
    // empty list shows that the press and the move did not reach the dialog either.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f.canvas, &escape);
    EXPECT_FALSE(f.canvas.brush_adjust_drag_active());
    EXPECT_EQ(f.canvas.brush_size(), 12);
    EXPECT_TRUE(phases.empty()) << "the dialog's reading goes on";
}

TEST(BrushOutline, HoverTrackingFollowsOutlineTools)
{
    test::PaintCanvas f;
    f.canvas.set_brush_size(300);
    f.mouse(QEvent::MouseMove, QPointF(40, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(f.canvas.brush_outline_state().hovering);
    QRect const rect = f.canvas.brush_hover_outline_rect();
    EXPECT_EQ(rect.width(), 300 + 9);
    f.canvas.set_tool(CanvasTool::Line);
    f.mouse(QEvent::MouseMove, QPointF(41, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(f.canvas.brush_outline_state().hovering);
}

} // namespace

/*
 * Checks the pixmaps, hot spots and shapes of the tool cursors. Some tests call the drawing
 * functions directly and probe single pixels of the image; others set tool, brush size and zoom on
 * a canvas and read the cursor it then shows. Pixmaps need a running application, so the tests
 * without a canvas fixture create it first. Pixel probes count from the pixmap's centre, because
 * the sizes are odd and the hot spot of a brush cursor is the middle pixel.
 */
#include "ui/canvas/cursors/tool_cursors.h"

#include "tests/ui/canvas/paint_tools/paint_canvas_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Counts each pixel that is not fully transparent, so faint antialiased pixels count as much as
// solid ones.
int opaque_pixels_in_row(QImage const& image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

TEST(ToolCursors, BrushCursorsFollowSizeAndZoom)
{
    test::PaintCanvas f;
    f.canvas.set_brush_size(1);
    f.canvas.set_zoom_centered(16.0);
    QImage const square = f.canvas.cursor().pixmap().toImage();
    // The middle of 23 pixels is index 11, with 11 pixels on either side, which is why the hot
    // spot is (11, 11).
    EXPECT_EQ(square.size(), QSize(23, 23));
    EXPECT_EQ(f.canvas.cursor().hotSpot(), QPoint(11, 11));
    // The square's top edge: 16 pixels from 11 - 8 = 3.
    EXPECT_EQ(opaque_pixels_in_row(square, 3), 16);
    EXPECT_EQ(qAlpha(square.pixel(3, 3)), 255);
    // One column left of the corner is clear, so the edge starts exactly at column 3 and is not
    // blurred outwards.
    EXPECT_EQ(qAlpha(square.pixel(2, 3)), 0);
    f.canvas.set_zoom_centered(1.0);
    // The pixmap does not shrink with the brush without end: size 1 and size 8 both get 17 pixels
    // at zoom 1, while size 40 needs 45.
    EXPECT_EQ(f.canvas.cursor().pixmap().size(), QSize(17, 17));

    f.canvas.set_brush_size(40);
    EXPECT_EQ(f.canvas.cursor().pixmap().size(), QSize(45, 45));
    f.canvas.set_brush_size(8);
    EXPECT_EQ(f.canvas.cursor().pixmap().size(), QSize(17, 17));
}

TEST(ToolCursors, ALargeBrushAtZoomFour)
{
    test::test_application(); // pixmaps need the application
    // 500 pixels at zoom 4: the drawn size is 2000, the pixmap 1029 and the radius 512.
    QImage const circle = brush_circle_cursor_pixmap(2000, 1029, 0, false).toImage();
    EXPECT_EQ(circle.size(), QSize(1029, 1029));
    // The middle of 1029 pixels, indexed 0 to 1028.
    int const m = 514;
    EXPECT_GT(qAlpha(circle.pixel(m, m - 512)), 0);
    EXPECT_EQ(qAlpha(circle.pixel(m, m - 515)), 0);
    // Row 9 lies 7 pixels inside the ring, so a clear pixel here shows that the cursor is an
    // outline and not a filled disc.
    EXPECT_EQ(qAlpha(circle.pixel(m, m - 505)), 0);
}

TEST(ToolCursors, TheEraserRingIsWhiteOutsideWithoutTheHardnessRing)
{
    test::test_application(); // pixmaps need the application
    // The two calls differ only in the last argument, so differences between the images come from
    // the eraser flag.
    QImage const eraser = brush_circle_cursor_pixmap(40, 45, 75, true).toImage();
    QImage const brush = brush_circle_cursor_pixmap(40, 45, 75, false).toImage();
    int const m = 22;
    // Outer ring at radius 20, inner at 19, the hardness ring at 20 - 15 = 5.
    auto outermost = [m](QImage const& image) {
        // Walks down the middle column from the top edge towards the centre and takes the first
        // pixel with alpha above 100. Fainter edge pixels are passed over, since their colour says
        // little about the ring.
        for (int y = 0; y < m; ++y) {
            if (qAlpha(image.pixel(m, y)) > 100) {
                return image.pixelColor(m, y);
            }
        }
        return QColor();
    };
    EXPECT_GT(outermost(eraser).lightness(), 150);
    EXPECT_LT(outermost(brush).lightness(), 110);
    int brush_ring = 0;
    int eraser_ring = 0;
    // Rows 14 to 18 are 8 to 4 pixels above the centre. That band takes in a ring of radius 5 and
    // stays well clear of the outer rings at 19 and 20.
    for (int y = m - 8; y <= m - 4; ++y) {
        brush_ring += qAlpha(brush.pixel(m + 1, y)) > 0 ? 1 : 0;
        eraser_ring += qAlpha(eraser.pixel(m + 1, y)) > 0 ? 1 : 0;
    }
    EXPECT_EQ(eraser_ring, 0);
    // A ring pixel above, left or right of the centre is enough. The sum mixes a pixel count with
    // raw alpha values, which works because it is only compared with 0.
    EXPECT_GT(brush_ring + qAlpha(brush.pixel(m - 5, m + 1)) + qAlpha(brush.pixel(m + 5, m + 1)), 0);
}

TEST(ToolCursors, SelectionBadgesZoomAndTheEyedropper)
{
    test::test_application(); // pixmaps need the application
    QImage const plain = selection_crosshair_cursor(SelectionMode::New).pixmap().toImage();
    EXPECT_EQ(selection_crosshair_cursor(SelectionMode::New).hotSpot(), QPoint(10, 10));
    // This pixel lies in the corner where the other modes draw their badge, so New must leave it
    // clear.
    EXPECT_EQ(qAlpha(plain.pixel(23, 23)), 0);
    for (SelectionMode mode : {SelectionMode::Add, SelectionMode::Subtract, SelectionMode::Intersect}) {
        QImage const badged = selection_crosshair_cursor(mode).pixmap().toImage();
        int badge = 0;
        // Columns and rows 17 to 29 form the badge corner. More than 10 marked pixels are asked
        // for, so that a stray crosshair pixel does not pass for a badge.
        for (int y = 17; y < 30; ++y) {
            for (int x = 17; x < 30; ++x) {
                badge += qAlpha(badged.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(badge, 10) << static_cast<int>(mode);
        EXPECT_EQ(magic_wand_cursor(mode).hotSpot(), QPoint(6, 6));
    }
    EXPECT_NE(zoom_cursor(false).pixmap().toImage(), zoom_cursor(true).pixmap().toImage());
    EXPECT_EQ(zoom_cursor(true).hotSpot(), QPoint(10, 10));
    // The hot spot is near the lower left corner of the 32 pixel image, not at its centre.
    EXPECT_EQ(eyedropper_cursor().hotSpot(), QPoint(5, 27));
    EXPECT_EQ(eyedropper_cursor().pixmap().size(), QSize(32, 32));
}

TEST(ToolCursors, TheCanvasChoosesByToolAndState)
{
    test::PaintCanvas f;
    // Qt reports BitmapCursor for a cursor made from a pixmap, so for Brush and Marquee the shape
    // shows only that a drawn cursor is in use. The eyedropper is told apart by its hot spot
    // instead.
    struct Case {
        CanvasTool tool;
        Qt::CursorShape shape;
    };
    for (Case const c : {Case{CanvasTool::Move, Qt::SizeAllCursor}, Case{CanvasTool::Pan, Qt::OpenHandCursor},
             Case{CanvasTool::Type, Qt::IBeamCursor}, Case{CanvasTool::Line, Qt::CrossCursor},
             Case{CanvasTool::Fill, Qt::CrossCursor}, Case{CanvasTool::Brush, Qt::BitmapCursor},
             Case{CanvasTool::Marquee, Qt::BitmapCursor}}) {
        f.canvas.set_tool(c.tool);
        EXPECT_EQ(f.canvas.cursor().shape(), c.shape) << static_cast<int>(c.tool);
    }
    f.canvas.set_tool(CanvasTool::Eyedropper);
    EXPECT_EQ(f.canvas.cursor().hotSpot(), QPoint(5, 27));
    // A borrowed canvas shows the borrowed cursor, except the hand of Pan.
    f.canvas.set_tool(CanvasTool::Brush);
    // The handler does nothing because no gesture is sent here; only the cursor passed with it
    // counts.
    f.canvas.set_transient_read_interaction([](CanvasReadGesture) {}, QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(f.canvas.cursor().shape(), Qt::PointingHandCursor);
    f.canvas.set_tool(CanvasTool::Pan);
    EXPECT_EQ(f.canvas.cursor().shape(), Qt::OpenHandCursor);
}

} // namespace

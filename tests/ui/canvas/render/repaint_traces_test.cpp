#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/canvas/frame_difference.h"
#include "ui/canvas/render/canvas_painting.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

namespace {

using namespace velmor;
using namespace velmor::ui;

using test::mean_difference;

// What the window holds, painted in parts as the canvas asked for them.
QImage shown_frame(CanvasWidget& canvas)
{
    QCoreApplication::processEvents();
    return canvas.screen()->grabWindow(canvas.winId()).toImage();
}

// A warp of a layer as large as the document, opened from Free Transform
// and committed by Return after a grid corner was dragged in or out, zoomed
// out and in: the window then holds what a fresh drawing of the canvas
// holds, no piece of the grid's handles at its old corners (they reach out
// of the document).
TEST(RepaintTraces, ACommittedWarpLeavesNoHandlesBehind)
{
    test::test_application();
    struct Case {
        double zoom;
        QPoint drag;
    };
    for (Case const c : {Case{0.5, QPoint(-24, -20)}, Case{0.5, QPoint(40, 30)}, Case{1.0 / 3.0, QPoint(-24, -20)},
             Case{1.0 / 3.0, QPoint(40, 30)}, Case{0.6367, QPoint(-60, -40)}, Case{0.6367, QPoint(40, 30)},
             Case{2.0, QPoint(-60, -40)}}) {
        SCOPED_TRACE(c.zoom);
        SCOPED_TRACE(c.drag.x());
        Document document(300, 200, PixelFormat::rgba8());
        document.add_pixel_layer("Background", test::filled_rgba8(300, 200, 255, 255, 255, 255));
        Layer& top = document.add_pixel_layer("Top", test::filled_rgba8(300, 200, 0, 0, 0, 0));
        top.pixels() = test::filled_rgba8(300, 200, 30, 90, 200, 255);
        document.set_active_layer(top.id());
        CanvasWidget canvas;
        canvas.resize(500, 400);
        canvas.set_document(&document);
        canvas.set_tool(CanvasTool::Move);
        canvas.set_snap_enabled(false);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        canvas.set_zoom_centered(c.zoom);
        canvas.ensure_render_cache();
        ASSERT_TRUE(canvas.begin_free_transform());
        shown_frame(canvas);
        ASSERT_TRUE(canvas.begin_warp_transform());
        shown_frame(canvas);
        QWindow* window = canvas.windowHandle();
        QPoint const corner = canvas.widget_position_f(canvas.warp_handle_document_position(15)).toPoint();
        ASSERT_EQ(canvas.warp_handle_at(corner), 15);
        QTest::mouseMove(window, corner);
        QTest::mousePress(window, Qt::LeftButton, {}, corner);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window, corner + c.drag * step / 4);
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, corner + c.drag);
        shown_frame(canvas);
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_FALSE(canvas.warp_transform_active());
        QTest::mouseMove(window, QPoint(480, 380));
        QImage const shown = shown_frame(canvas);
        QImage const drawn = canvas.grab().toImage();
        ASSERT_EQ(shown.size(), drawn.size());
        EXPECT_LE(mean_difference(shown, drawn, canvas.rect()), 0.0);
    }
}

// A gradient dragged over a layer as large as the document, at a zoom that
// smooths the view and at one that magnifies it: the document's frame line
// shows where the release shows it, all through the drag.
TEST(RepaintTraces, TheFrameLineStaysThroughAGradientDrag)
{
    test::test_application();
    for (double const zoom : {0.7, 2.0}) {
        SCOPED_TRACE(zoom);
        Document document(300, 200, PixelFormat::rgba8());
        Layer& layer = document.add_pixel_layer("Background", test::filled_rgba8(300, 200, 255, 255, 255, 255));
        document.set_active_layer(layer.id());
        CanvasWidget canvas;
        canvas.resize(500, 400);
        canvas.set_document(&document);
        canvas.set_tool(CanvasTool::Gradient);
        canvas.set_snap_enabled(false);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        canvas.set_zoom_centered(zoom);
        canvas.ensure_render_cache();
        QImage const before = canvas.grab().toImage();
        QWindow* window = canvas.windowHandle();
        QPoint const from = canvas.widget_position(QPoint(20, 100));
        QPoint const to = canvas.widget_position(QPoint(280, 100));
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window, from + (to - from) * step / 4);
        }
        QImage const during = shown_frame(canvas);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        int line = 0;
        int kept = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixelColor(x, y) == document_border_color) {
                    ++line;
                    kept += during.pixelColor(x, y) == document_border_color ? 1 : 0;
                }
            }
        }
        EXPECT_GT(line, 500);
        EXPECT_EQ(kept, line);
    }
}

// A layer of about 180 x 90 moved with Auto-Select on past the document's
// right edge, the button held: the window holds what a fresh drawing holds,
// the layer's outline out there too and no piece of its earlier outlines.
TEST(RepaintTraces, AMoveDragLeavesNoOutlineBehind)
{
    test::test_application();
    for (double const zoom : {0.6367, 0.5, 1.0 / 3.0, 1.0}) {
        SCOPED_TRACE(zoom);
        Document document(1024, 768, PixelFormat::rgba8());
        document.add_pixel_layer("Background", test::filled_rgba8(1024, 768, 140, 150, 160, 255));
        Layer& moving = document.add_pixel_layer("Box", test::filled_rgba8(1024, 768, 0, 0, 0, 0));
        moving.pixels() = test::filled_rgba8(180, 90, 200, 40, 20, 255);
        moving.set_bounds(Rect{300, 200, 180, 90});
        document.set_active_layer(moving.id());
        CanvasWidget canvas;
        canvas.resize(900, 600);
        canvas.set_document(&document);
        canvas.set_tool(CanvasTool::Move);
        canvas.set_auto_select_layer(true);
        canvas.set_selected_layer_ids({moving.id()});
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        canvas.set_zoom_centered(zoom);
        canvas.ensure_render_cache();
        QWindow* window = canvas.windowHandle();
        QPoint const press = canvas.widget_position(QPoint(390, 245));
        QTest::mouseMove(window, press);
        QTest::mousePress(window, Qt::LeftButton, {}, press);
        for (int step = 1; step <= 30; ++step) {
            QTest::mouseMove(window, press + QPoint(7 * step, 3 * step - (step * step) / 20));
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(canvas.move_state().dragging);
        QImage const shown = shown_frame(canvas);
        QImage const drawn = canvas.grab().toImage();
        EXPECT_LE(mean_difference(shown, drawn, canvas.rect()), 0.0);
        QTest::mouseRelease(window, Qt::LeftButton, {}, press + QPoint(210, 45));
    }
}

} // namespace

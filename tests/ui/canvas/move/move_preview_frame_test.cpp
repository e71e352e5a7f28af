#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/canvas/frame_difference.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include <algorithm>
#include <random>

namespace {

using namespace velmor;
using namespace velmor::ui;

using test::mean_difference;

// A layer of translucent noise dragged through the window over nothing or
// over a half-transparent flat layer: the frame during the drag shows what
// the frame after the release shows, at the layer's old place (nothing of
// the layer is left there) and at its new one (nothing shows twice).
TEST(MovePreviewFrame, ADragShowsWhatTheReleaseShows)
{
    test::test_application();
    struct Case {
        char const* name;
        bool translucent_underlay;
        double zoom;
        int unit; // document pixels per unit of the drawing below
    };
    // Zoomed out, the halved patches line up with the halved copies around
    // them, where a painter's sampling of the whole patch would not; zoomed
    // in, the patches' pixels fall where the document's own do.
    for (Case const& c : {Case{"over nothing at 100 %", false, 1.0, 8},
             Case{"over a translucent layer at 100 %", true, 1.0, 8},
             Case{"over nothing at 25 %", false, 0.25, 8},
             Case{"over a translucent layer at 25 %", true, 0.25, 8},
             Case{"over a translucent layer at 30 %", true, 0.3, 8},
             Case{"over a translucent layer at 250 %", true, 2.5, 1},
             Case{"over a translucent layer at 900 %", true, 9.0, 1}}) {
        SCOPED_TRACE(c.name);
        int const u = c.unit;
        QSize const size(60 * u, 40 * u);
        // Odd corners, so that zoomed out the patches widen to whole blocks.
        QRect const start(7 * u + 5, 8 * u + 3, 12 * u, 8 * u);
        QPoint const delta(20 * u, 12 * u);
        Document document(size.width(), size.height(), PixelFormat::rgba8());
        if (c.translucent_underlay) {
            document.add_pixel_layer("Tint", test::filled_rgba8(size.width(), size.height(), 40, 120, 200, 110));
        }
        std::mt19937 random(11);
        PixelBuffer noise(start.width(), start.height(), PixelFormat::rgba8());
        for (std::uint8_t& byte : noise.data()) {
            byte = static_cast<std::uint8_t>(random() & 255);
        }
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x) {
                noise.pixel(x, y)[3] |= 128;
            }
        }
        Layer& moving = document.add_pixel_layer("Noise", test::filled_rgba8(size.width(), size.height(), 0, 0, 0, 0));
        moving.pixels() = noise;
        moving.set_bounds(Rect{start.x(), start.y(), start.width(), start.height()});
        CanvasWidget canvas;
        // Zoomed out about its centre, the view sits at part-pixel offsets.
        canvas.resize(std::max(563, int(size.width() * c.zoom) + 50), std::max(397, int(size.height() * c.zoom) + 50));
        canvas.set_document(&document);
        canvas.set_tool(CanvasTool::Move);
        canvas.set_show_transform_controls(false);
        canvas.set_snap_enabled(false);
        canvas.set_selected_layer_ids({moving.id()});
        if (c.zoom > 1.0) {
            // Zoomed in about the document's corner, so all of it shows.
            canvas.zoom_at_widget_point(canvas.pan_offset(), c.zoom);
        } else {
            canvas.set_zoom_centered(c.zoom);
        }
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        ASSERT_TRUE(canvas.rect().contains(canvas.widget_position(QPoint(size.width(), size.height()))));
        canvas.ensure_render_cache();
        QWindow* window = canvas.windowHandle();
        QPoint const press = start.center();
        QTest::mousePress(window, Qt::LeftButton, {}, canvas.widget_position(press));
        for (int step = 1; step <= 3; ++step) {
            QTest::mouseMove(window, canvas.widget_position(press + delta * step / 3));
        }
        ASSERT_TRUE(canvas.move_state().dragging);
        QImage const during = canvas.grab().toImage();
        QPoint const moved = canvas.move_state().delta;
        QTest::mouseRelease(window, Qt::LeftButton, {}, canvas.widget_position(press + delta));
        ASSERT_EQ(moving.bounds(), (Rect{start.x() + moved.x(), start.y() + moved.y(), start.width(), start.height()}));
        ASSERT_FALSE(start.intersects(start.translated(moved)));
        QImage const after = canvas.grab().toImage();
        // Inside the outlines, which the drag and the hover draw alike.
        for (QRect const place : {start, start.translated(moved)}) {
            QRect const area = canvas.widget_rect_for_document_rect(QRectF(place)).toAlignedRect().adjusted(2, 2, -2, -2);
            EXPECT_LE(mean_difference(during, after, area), 0.0) << "at " << place.x() << ", " << place.y();
        }
    }
}

// In a palette document the canvas shows only the palette's colours; a layer
// dragged through the window, half-transparent over white, shows them too
// while the drag runs, and what the release shows.
TEST(MovePreviewFrame, APaletteDocumentDragShowsPaletteColours)
{
    test::test_application();
    for (double const zoom : {1.0, 0.5}) {
        SCOPED_TRACE(zoom);
        Document document(120, 80, PixelFormat::rgba8());
        document.add_pixel_layer("Background", test::filled_rgba8(120, 80, 255, 255, 255, 255));
        Layer& moving = document.add_pixel_layer("Shade", test::filled_rgba8(120, 80, 0, 0, 0, 0));
        moving.pixels() = test::filled_rgba8(24, 16, 20, 40, 220, 150);
        moving.set_bounds(Rect{10, 10, 24, 16});
        PaletteEditing palette;
        palette.colors = {RgbColor{0, 0, 0}, RgbColor{255, 255, 255}, RgbColor{0, 0, 255}};
        palette.revision = 1;
        document.palette_editing() = palette;
        CanvasWidget canvas;
        canvas.resize(300, 220);
        canvas.set_document(&document);
        canvas.set_tool(CanvasTool::Move);
        canvas.set_show_transform_controls(false);
        canvas.set_snap_enabled(false);
        canvas.set_selected_layer_ids({moving.id()});
        canvas.set_zoom_centered(zoom);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        canvas.ensure_render_cache();
        QWindow* window = canvas.windowHandle();
        QPoint const press(22, 18);
        QPoint const delta(60, 40);
        QTest::mousePress(window, Qt::LeftButton, {}, canvas.widget_position(press));
        for (int step = 1; step <= 3; ++step) {
            QTest::mouseMove(window, canvas.widget_position(press + delta * step / 3));
        }
        ASSERT_TRUE(canvas.move_state().dragging);
        QImage const during = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTest::mouseRelease(window, Qt::LeftButton, {}, canvas.widget_position(press + delta));
        QImage const after = canvas.grab().toImage();
        QRect const place = canvas.widget_rect_for_document_rect(QRectF(70, 50, 24, 16)).toAlignedRect().adjusted(2, 2, -2, -2);
        EXPECT_LE(mean_difference(during, after, place), 0.0);
        if (zoom == 1.0) {
            // The blend of blue over white lies between the palette's colours.
            int off_palette = 0;
            for (int y = place.top(); y <= place.bottom(); ++y) {
                for (int x = place.left(); x <= place.right(); ++x) {
                    QRgb const p = during.pixel(x, y);
                    bool const listed = p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255) || p == qRgb(0, 0, 255);
                    off_palette += listed ? 0 : 1;
                }
            }
            EXPECT_EQ(off_palette, 0);
        }
    }
}

// The Move tool's transform controls frame the layer until a drag moves it;
// where their handles reach past the layer, the window shows the canvas
// without them once the drag runs, as a fresh draw of the frame does.
TEST(MovePreviewFrame, TheTransformControlsLeaveNothingBehindWhenADragStarts)
{
    test::test_application();
    Document document(300, 200, PixelFormat::rgba8());
    Layer& moving = document.add_pixel_layer("Shade", test::filled_rgba8(300, 200, 0, 0, 0, 0));
    moving.pixels() = test::filled_rgba8(120, 80, 200, 40, 20, 200);
    moving.set_bounds(Rect{60, 50, 120, 80});
    document.set_active_layer(moving.id());
    CanvasWidget canvas;
    canvas.resize(300, 220);
    canvas.set_document(&document);
    canvas.set_tool(CanvasTool::Move);
    canvas.set_snap_enabled(false);
    canvas.set_selected_layer_ids({moving.id()});
    canvas.set_show_transform_controls(true);
    canvas.set_zoom_centered(0.5);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    QWindow* window = canvas.windowHandle();
    QPoint const press = canvas.widget_position(QPoint(120, 90));
    ASSERT_TRUE(canvas.move_transform_controls_rect().has_value());
    QTest::mouseMove(window, press);
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    for (int step = 1; step <= 3; ++step) {
        QTest::mouseMove(window, press + QPoint(10, 8) * step);
    }
    ASSERT_TRUE(canvas.move_state().dragging);
    QCoreApplication::processEvents();
    // What the window holds, painted in parts as the canvas asked for them.
    QImage const shown = canvas.screen()->grabWindow(canvas.winId()).toImage();
    QImage const drawn = canvas.grab().toImage();
    ASSERT_EQ(shown.size(), drawn.size());
    EXPECT_LE(mean_difference(shown, drawn, canvas.rect()), 0.0);
    QTest::mouseRelease(window, Qt::LeftButton, {}, press + QPoint(30, 24));
}

} // namespace

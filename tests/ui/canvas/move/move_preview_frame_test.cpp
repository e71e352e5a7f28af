#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <random>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Mean difference of two frames' colour channels inside a widget rectangle.
double mean_difference(QImage const& a, QImage const& b, QRect area)
{
    QImage const x = a.convertToFormat(QImage::Format_RGB32);
    QImage const y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    qint64 count = 0;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        for (int column = area.left(); column <= area.right(); ++column) {
            QRgb const p = x.pixel(column, row);
            QRgb const q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            count += 3;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

// A layer of translucent noise dragged through the window over nothing or
// over a half-transparent flat layer: the frame during the drag shows what
// the frame after the release shows, at the layer's old place (nothing of
// the layer is left there) and at its new one (nothing shows twice). Zoomed
// out, the moved pixels are the display's halved copies, not a sampling.
TEST(MovePreviewFrame, ADragShowsWhatTheReleaseShows)
{
    test::test_application();
    struct Case {
        char const* name;
        bool translucent_underlay;
        double zoom;
        double tolerance;
    };
    // Zoomed out, the halved patches line up with the halved copies around
    // them; a painter's sampling of the whole patch differs by about 13.
    for (Case const& c : {Case{"over nothing at 100 %", false, 1.0, 0.0},
             Case{"over a translucent layer at 100 %", true, 1.0, 0.0}, Case{"over nothing at 25 %", false, 0.25, 0.5},
             Case{"over a translucent layer at 25 %", true, 0.25, 0.5}, Case{"over a translucent layer at 30 %", true, 0.3, 0.5}}) {
        SCOPED_TRACE(c.name);
        Document document(480, 320, PixelFormat::rgba8());
        if (c.translucent_underlay) {
            document.add_pixel_layer("Tint", test::filled_rgba8(480, 320, 40, 120, 200, 110));
        }
        std::mt19937 random(11);
        PixelBuffer noise(96, 64, PixelFormat::rgba8());
        for (std::uint8_t& byte : noise.data()) {
            byte = static_cast<std::uint8_t>(random() & 255);
        }
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x) {
                noise.pixel(x, y)[3] = static_cast<std::uint8_t>(128 + (noise.pixel(x, y)[3] & 127));
            }
        }
        Layer& moving = document.add_pixel_layer("Noise", test::filled_rgba8(480, 320, 0, 0, 0, 0));
        moving.pixels() = noise;
        moving.set_bounds(Rect{61, 67, 96, 64});
        CanvasWidget canvas;
        canvas.resize(523, 357); // the zoomed-out views sit at part-pixel offsets
        canvas.set_document(&document);
        canvas.set_tool(CanvasTool::Move);
        canvas.set_show_transform_controls(false);
        canvas.set_snap_enabled(false);
        canvas.set_selected_layer_ids({moving.id()});
        canvas.set_zoom_centered(c.zoom);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        canvas.ensure_render_cache();
        QWindow* window = canvas.windowHandle();
        auto at = [&](int x, int y) { return canvas.widget_position(QPoint(x, y)); };
        QTest::mousePress(window, Qt::LeftButton, {}, at(100, 90));
        for (QPoint const point : {QPoint(140, 110), QPoint(200, 150), QPoint(260, 186)}) {
            QTest::mouseMove(window, at(point.x(), point.y()));
        }
        ASSERT_TRUE(canvas.move_state().dragging);
        ASSERT_EQ(canvas.move_state().delta, QPoint(160, 96));
        QImage const during = canvas.grab().toImage();
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(260, 186));
        ASSERT_EQ(moving.bounds(), (Rect{221, 163, 96, 64}));
        QImage const after = canvas.grab().toImage();
        // Inside the outlines, which the drag and the hover draw alike.
        for (QRect const place : {QRect(61, 67, 96, 64), QRect(221, 163, 96, 64)}) {
            QRect const area = canvas.widget_rect_for_document_rect(QRectF(place)).toAlignedRect().adjusted(2, 2, -2, -2);
            EXPECT_LE(mean_difference(during, after, area), c.tolerance) << "at " << place.x() << ", " << place.y();
        }
    }
}

} // namespace

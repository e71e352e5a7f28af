#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "ui/canvas/render/display_mips.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Single clipped highlights scattered over mid grey, one in a block of 4 x 4
// at a place that changes from block to block. At 25 % the canvas draws the
// clipping display halved twice, so every block with a clipped pixel stays
// lit instead of the few a painter's sampling happens to hit.
TEST(CurvesClippingDisplay, IsolatedClippedPixelsStayLitWhenZoomedOut)
{
    test::test_application();
    int const side = 256;
    Document document(side, side, PixelFormat::rgba8());
    PixelBuffer pixels = test::filled_rgba8(side, side, 128, 128, 128, 255);
    int const blocks = side / 4;
    int interior_clipped_blocks = 0; // the document's border line covers the outer ones
    for (int by = 0; by < blocks; ++by) {
        for (int bx = 0; bx < blocks; ++bx) {
            if ((bx * 7 + by * 3) % 5 == 0) {
                int const inside = (bx * 5 + by * 11) % 16;
                std::uint8_t* p = pixels.pixel(4 * bx + inside % 4, 4 * by + inside / 4);
                p[0] = p[1] = p[2] = 255;
                bool const interior = bx > 0 && by > 0 && bx < blocks - 1 && by < blocks - 1;
                interior_clipped_blocks += interior ? 1 : 0;
            }
        }
    }
    document.add_pixel_layer("Specks", pixels);
    CanvasWidget canvas;
    canvas.resize(400, 400);
    canvas.set_document(&document);
    canvas.set_zoom_centered(0.25);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    canvas.set_curves_clipping_preview(CurvesClippingMode::Highlights, std::nullopt);
    QPointF const pan = canvas.pan_offset();
    ASSERT_EQ(pan, QPointF(std::round(pan.x()), std::round(pan.y()))) << "the halved copy lands on whole pixels";

    QImage const halved = halved_display_image_times(
        render_curves_clipping_preview(canvas.render_cache_image(), CurvesClippingMode::Highlights, std::nullopt), 2)
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(halved.size(), QSize(side / 4, side / 4));
    QImage const frame = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPoint const origin = canvas.widget_position(QPoint(0, 0));
    int lit = 0;
    int differing = 0;
    for (int y = 1; y < halved.height() - 1; ++y) {
        for (int x = 1; x < halved.width() - 1; ++x) {
            QRgb const shown = frame.pixel(origin + QPoint(x, y));
            lit += qRed(shown) > 0 ? 1 : 0;
            differing += shown != halved.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(lit, interior_clipped_blocks);
}

} // namespace

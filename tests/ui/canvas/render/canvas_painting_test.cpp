/*
 * Paints the canvas background and checkerboard twice into equal images, once by plain fills and
 * once by the functions under test, and demands exactly equal pixels. Each pair of target and
 * exposed rectangle runs on each device setup through board, whose flag picks the painter calls.
 * Both runs share the prefilled image, pixel ratio and translation, so only the drawing itself can
 * make them differ.
 */
#include "ui/canvas/render/canvas_painting.h"

#include "tests/support/qt_test_application.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

// The checkerboard as one fill per square over the whole target, clipped to
// its exposed part: the drawing the canvas's tiled fill must match.
void reference_checkerboard(QPainter& painter, QRectF const& target, QRect exposed)
{
    // The smallest whole-pixel rectangle around the target anchors the pattern: a corner at (37.4,
    // 21.6) starts its squares at (37, 21).
    QRect const aligned = target.toAlignedRect();
    QRect const visible = aligned & exposed;
    // The negated comparisons also turn away a NaN size, which a plain test for <= 0 would let
    // through.
    if (!(target.width() > 0.0) || !(target.height() > 0.0) || visible.isEmpty()) {
        return;
    }
    painter.save();
    // The squares below are filled whole and may run past the target or the exposed part; this
    // clip, which keeps the target's fractional edges, cuts them off.
    painter.setClipRect(QRectF(visible) & target);
    // Squares wholly before the visible part are skipped, whole squares at a time.
    int const skipped_x = (visible.left() - aligned.left()) / checkerboard_square * checkerboard_square;
    // Dividing before multiplying rounds down to a whole square, so the colours keep their phase.
    // In the deep zoom case the visible part begins 15000011 rows below the aligned top, far too
    // many to walk from the corner.
    int const skipped_y = (visible.top() - aligned.top()) / checkerboard_square * checkerboard_square;
    for (int y = skipped_y; y <= visible.bottom() - aligned.top(); y += checkerboard_square) {
        for (int x = skipped_x; x <= visible.right() - aligned.left(); x += checkerboard_square) {
            // Both offsets are multiples of the square size, so the quotient is column plus row
            // and its parity flips between neighbours.
            bool const even = ((x + y) / checkerboard_square) % 2 == 0;
            painter.fillRect(QRect(aligned.topLeft() + QPoint(x, y), QSize(checkerboard_square, checkerboard_square)),
                even ? checkerboard_even_color : checkerboard_odd_color);
        }
    }
    painter.restore();
}

struct Device {
    char const* name;
    QImage::Format format;
    double pixel_ratio;
    QPointF translation; // of the painter, as a redirected widget painter has
};

QImage board(Device const& device, QRectF const& target, QRect exposed, bool reference)
{
    // The size is in device pixels: a ratio of 1.5 gives 390 x 285, while the painter still works
    // in the 260 x 190 units of the cases.
    QImage image(QSize(260, 190) * device.pixel_ratio, device.format);
    image.setDevicePixelRatio(device.pixel_ratio);
    image.fill(QColor(90, 30, 160)); // what lies outside the exposed area must stay
    QPainter painter(&image);
    painter.translate(device.translation);
    if (reference) {
        painter.fillRect(exposed, canvas_background_color);
        reference_checkerboard(painter, target, exposed);
    } else {
        fill_canvas_background(painter, target, exposed);
        draw_checkerboard(painter, target, exposed);
    }
    painter.end();
    return image;
}

TEST(CanvasPainting, TheBackgroundAndTiledCheckerboardSetThePixelsOfAFullFillAndOneFillPerSquare)
{
    QApplication& application = velmor::test::test_application();
    (void)application;
    struct Case {
        char const* name;
        QRectF target;
        QRect exposed;
    };
    Case const cases[] = {
        {"whole widget covered", QRectF(-300.0, -200.0, 900.0, 700.0), QRect(0, 0, 260, 190)},
        {"fitted with margins", QRectF(40.0, 40.0, 180.0, 110.0), QRect(0, 0, 260, 190)},
        {"fractional corner at fit", QRectF(37.4, 21.6, 171.3, 128.55), QRect(0, 0, 260, 190)},
        {"corner past a half pixel", QRectF(37.7, 21.8, 171.6, 128.9), QRect(0, 0, 260, 190)},
        {"corner at a half pixel", QRectF(37.5, 21.5, 171.0, 128.0), QRect(0, 0, 260, 190)},
        {"negative fractional corner", QRectF(-17.5, -5.25, 211.75, 160.5), QRect(0, 0, 260, 190)},
        {"exposed strip", QRectF(10.0, 12.0, 230.0, 170.0), QRect(101, 33, 7, 140)},
        {"exposed corner off the target", QRectF(50.3, 60.7, 100.0, 80.0), QRect(0, 0, 61, 69)},
        {"smaller than a square", QRectF(130.2, 90.9, 5.3, 7.1), QRect(0, 0, 260, 190)},
        {"outside the exposed area", QRectF(10.0, 10.0, 30.0, 30.0), QRect(200, 100, 40, 40)},
        {"empty target", QRectF(10.0, 10.0, 0.0, 30.0), QRect(0, 0, 260, 190)},
        {"far beyond the widget at deep zoom", QRectF(-2.0e7 - 0.25, -1.5e7 - 0.5, 4.0e7, 3.0e7), QRect(20, 10, 200, 150)},
        {"thinner than a pixel", QRectF(60.2, 20.4, 0.5, 100.0), QRect(0, 0, 260, 190)},
    };
    // The translation changes which corners are fractional: (37.5, 21.5) lands on (38, 24) under
    // the half-pixel one.
    Device const devices[] = {
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, 1.0, QPointF()},
        {"opaque, redirected", QImage::Format_RGB32, 1.0, QPointF(13.0, -7.0)},
        {"half-pixel translation", QImage::Format_ARGB32_Premultiplied, 1.0, QPointF(0.5, 2.5)},
        {"device pixel ratio 2", QImage::Format_ARGB32_Premultiplied, 2.0, QPointF()},
        {"device pixel ratio 1.5", QImage::Format_RGB32, 1.5, QPointF(3.0, 1.0)},
    };
    for (Device const& device : devices) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ", " + c.name);
            QImage const expected = board(device, c.target, c.exposed, true);
            EXPECT_EQ(board(device, c.target, c.exposed, false), expected);
        }
    }
}

} // namespace

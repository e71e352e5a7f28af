/*
 * Sends synthetic tablet events to a canvas and reads the painted pixels back, to check that pen
 * pressure sets the stroke's width and that a device of pointer type Eraser clears alpha. Width is
 * measured as the painted rows in one pixel column. The canvas's label list must hold one entry
 * for a whole press, move and release.
 */
#include "tests/ui/canvas/paint_tools/paint_canvas_fixture.h"

#include <QPointingDevice>
#include <QTabletEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

std::unique_ptr<QPointingDevice> pen_device(QPointingDevice::PointerType type, qint64 id)
{
    QInputDevice::Capabilities const capabilities = QInputDevice::Capability::Position | QInputDevice::Capability::Pressure
        | QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt;
    return std::make_unique<QPointingDevice>(QStringLiteral("test pen"), id, QInputDevice::DeviceType::Stylus, type,
        capabilities, 1, 3, QString(), QPointingDeviceUniqueId::fromNumericId(id));
}

void send_tablet(test::PaintCanvas& f, QPointingDevice const& device, QEvent::Type type, QPointF document, double pressure,
    Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Mapping through the widget lets callers give document coordinates, whatever the pan and zoom
    // are.
    QPointF const widget = f.canvas.widget_position_f(document);
    QTabletEvent event(type, &device, widget, QPointF(f.canvas.mapToGlobal(widget)), pressure, 0.0f, 0.0f, 0.0f, 0.0,
        0.0f, Qt::NoModifier, button, buttons);
    QApplication::sendEvent(&f.canvas, &event);
}

// The painted width of row 40 between x 20 and 80.
int painted_rows_at(test::PaintCanvas& f, int x)
{
    // Counts the rows from 0 to 79 whose pixel in column x has some alpha. For a horizontal stroke
    // on an empty canvas that is its thickness.
    int rows = 0;
    for (int y = 0; y < 80; ++y) {
        rows += f.pixel(x, y)[3] > 0 ? 1 : 0;
    }
    return rows;
}

TEST(PenStroke, PressureNarrowsTheStrokeAndTheEraserEndErases)
{
    auto pen = pen_device(QPointingDevice::PointerType::Pen, 91);
    int widths[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // A new canvas for each pressure, so the thin stroke isn't measured on top of the wide
        // one.
        test::PaintCanvas f;
        f.canvas.set_brush_size(20);
        f.canvas.set_brush_softness(0);
        double const pressure = i == 0 ? 1.0 : 0.25;
        send_tablet(f, *pen, QEvent::TabletPress, QPointF(20, 40), pressure, Qt::LeftButton, Qt::LeftButton);
        // A move changes no button, so the button is NoButton while the held set still contains
        // the left one.
        send_tablet(f, *pen, QEvent::TabletMove, QPointF(50, 40), pressure, Qt::NoButton, Qt::LeftButton);
        send_tablet(f, *pen, QEvent::TabletRelease, QPointF(80, 40), pressure, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(f.labels, QStringList{"Brush stroke"});
        widths[i] = painted_rows_at(f, 50);
    }
    EXPECT_NEAR(widths[0], 20, 1);
    // 0.25 x 80 % + 20 % = 40 % of 20: 8 pixels.
    EXPECT_NEAR(widths[1], 8, 1);

    test::PaintCanvas e(test::filled_rgba8(100, 80, 10, 10, 10, 255));
    auto eraser = pen_device(QPointingDevice::PointerType::Eraser, 92);
    e.canvas.set_brush_softness(0);
    send_tablet(e, *eraser, QEvent::TabletPress, QPointF(20, 40), 1.0, Qt::LeftButton, Qt::LeftButton);
    send_tablet(e, *eraser, QEvent::TabletMove, QPointF(50, 40), 1.0, Qt::NoButton, Qt::LeftButton);
    send_tablet(e, *eraser, QEvent::TabletRelease, QPointF(60, 40), 1.0, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(e.labels, QStringList{"Erase"});
    EXPECT_EQ(e.pixel(40, 40)[3], 0);
    // Row 60 lies 20 rows below the stroke and must stay opaque.
    EXPECT_EQ(e.pixel(40, 60)[3], 255);
}

} // namespace

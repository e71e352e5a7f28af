/*
 * Drives a canvas widget with synthetic mouse, wheel, key and gesture events and checks the view
 * state it reports and the pixels of frames grabbed from it. The fixture shows the widget with a
 * document bound and counts view changes, while the free functions build events and send them
 * straight to the widget. Many expected numbers rest on the starting view: zoom 1 with the
 * document's corner at widget point (40, 40). Documents are bound by pointer, so the tests declare
 * them before the fixture that uses them.
 */
#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

QColor pixel_at(QWidget& widget, int x, int y)
{
    return widget.grab().toImage().pixelColor(x, y);
}

void send_mouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(position), QPointF(widget.mapToGlobal(position)), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

void drag(QWidget& widget, Qt::MouseButton button, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send_mouse(widget, QEvent::MouseButtonPress, from, button, button, modifiers);
    send_mouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, modifiers);
    send_mouse(widget, QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    send_mouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
}

void send_wheel(QWidget& widget, QPoint position, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The delta goes in as the vertical angle delta and the pixel delta stays null. Angle deltas
    // count eighths of a degree, so 120 is one 15 degree notch of a common wheel.
    QWheelEvent event(QPointF(position), QPointF(widget.mapToGlobal(position)), QPoint(), QPoint(0, delta), Qt::NoButton,
        modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

struct CanvasFixture {
    explicit CanvasFixture(Document* document, QSize size = QSize(400, 300))
    {
        canvas.resize(size);
        canvas.set_document(document);
        canvas.show();
        // Registered last, so the resizing, binding and showing above aren't counted and
        // view_changes starts at 0 for the test's own actions.
        canvas.set_view_changed_callback([this] { ++view_changes; });
    }
    // Declared before the canvas because members are built in this order and a QWidget needs a
    // QApplication to exist first.
    QApplication& application = test::test_application();
    CanvasWidget canvas;
    int view_changes = 0;
};

TEST(CanvasWidget, StartsWithTheBrushAtFullSizeAndShowsNoDocument)
{
    CanvasFixture fixture(nullptr, QSize(300, 200));
    CanvasWidget& canvas = fixture.canvas;
    EXPECT_EQ(canvas.objectName(), "canvasWidget");
    EXPECT_EQ(canvas.tool(), CanvasTool::Brush);
    EXPECT_EQ(canvas.zoom(), 1.0);
    EXPECT_EQ(canvas.pan_offset(), QPointF(40, 40));
    EXPECT_EQ(canvas.primary_color(), QColor(Qt::black));
    EXPECT_EQ(canvas.secondary_color(), QColor(Qt::white));
    EXPECT_TRUE(canvas.wheel_zooms());
    EXPECT_EQ(pixel_at(canvas, 2, 2), QColor(36, 38, 41));
    QImage const frame = canvas.grab().toImage();
    // Glyph shapes depend on the font, so the scan looks for any pixel off the background colour
    // along row 100, the middle of the 200 pixel high widget.
    bool text_drawn = false;
    for (int x = 100; x < 200 && !text_drawn; ++x) {
        text_drawn = frame.pixelColor(x, 100) != QColor(36, 38, 41);
    }
    EXPECT_TRUE(text_drawn) << "the \"No document\" text is drawn in the middle";
    EXPECT_EQ(tool_name(CanvasTool::QuickSelect), "Quick Select");
    EXPECT_EQ(tool_name(static_cast<CanvasTool>(20)), "Tool");
}

TEST(CanvasWidget, TransparencyIsAFixedTwelvePixelCheckerboard)
{
    Document document(100, 100, PixelFormat::rgba8());
    document.add_pixel_layer("Clear", test::filled_rgba8(100, 100, 0, 0, 0, 0));
    for (QPointF pan : {QPointF(40, 40), QPointF(17, 23)}) {
        CanvasFixture fixture(&document);
        // For (17, 23) the drag is by (-23, -17), ending at (177, 183). Neither pan is a multiple
        // of 12, so squares laid out from the widget's corner would fail the checks below.
        if (pan != QPointF(40, 40)) {
            // pan by a drag, so the squares must follow the document corner
            drag(fixture.canvas, Qt::RightButton, QPoint(200, 200), QPoint(200, 200) + (pan - QPointF(40, 40)).toPoint());
        }
        ASSERT_EQ(fixture.canvas.pan_offset(), pan);
        int const ox = static_cast<int>(pan.x());
        int const oy = static_cast<int>(pan.y());
        QImage const frame = fixture.canvas.grab().toImage();
        // Offsets 0 to 11 lie in the first square and 12 starts the next. A step along one axis
        // changes the grey, and a step along both, as at (12, 12), brings the first grey back.
        EXPECT_EQ(frame.pixelColor(ox + 1, oy + 1), QColor(188, 188, 188));
        EXPECT_EQ(frame.pixelColor(ox + 11, oy + 11), QColor(188, 188, 188));
        EXPECT_EQ(frame.pixelColor(ox + 12, oy + 1), QColor(236, 236, 236));
        EXPECT_EQ(frame.pixelColor(ox + 1, oy + 12), QColor(236, 236, 236));
        EXPECT_EQ(frame.pixelColor(ox + 12, oy + 12), QColor(188, 188, 188));
        EXPECT_EQ(frame.pixelColor(ox - 3, oy + 5), QColor(36, 38, 41));
    }
}

TEST(CanvasWidget, EachPixelIsExactlyZoomPixelsWideAtAnyDrawingPath)
{
    Document document(6, 6, PixelFormat::rgba8());
    PixelBuffer pixels = test::filled_rgba8(6, 6, 0, 0, 0, 0);
    // One opaque red pixel in a clear field makes its edges visible: an offset or smoothing in the
    // drawing shows up in the neighbours.
    std::uint8_t* red = pixels.pixel(2, 3);
    red[0] = 255;
    red[3] = 255;
    document.add_pixel_layer("Dot", pixels);
    for (double zoom : {2.0, 8.0, 16.0}) {
        CanvasFixture fixture(&document);
        fixture.canvas.set_zoom_centered(zoom);
        fixture.canvas.center_document_in_view();
        QPoint const corner = fixture.canvas.widget_position(QPoint(2, 3));
        int const side = static_cast<int>(zoom);
        QImage const frame = fixture.canvas.grab().toImage();
        // At zoom 8 the pixel must cover offsets 0 to 7 from its corner. The diagonal is red
        // there, while offset -1 on the left and offset 8 to the right and below are not.
        for (int d = 0; d < side; ++d) {
            EXPECT_EQ(frame.pixelColor(corner.x() + d, corner.y() + d), QColor(255, 0, 0)) << zoom;
        }
        EXPECT_NE(frame.pixelColor(corner.x() - 1, corner.y() + 1), QColor(255, 0, 0)) << zoom;
        EXPECT_NE(frame.pixelColor(corner.x() + side, corner.y() + 1), QColor(255, 0, 0)) << zoom;
        EXPECT_NE(frame.pixelColor(corner.x() + 1, corner.y() + side), QColor(255, 0, 0)) << zoom;
        // the transparent neighbour shows the checkerboard
        QColor const beside = frame.pixelColor(corner.x() + side + 1, corner.y() + 1);
        // Which grey shows depends on where the pattern falls at this zoom, so either is accepted.
        EXPECT_TRUE(beside == QColor(188, 188, 188) || beside == QColor(236, 236, 236)) << zoom;
    }
}

TEST(CanvasWidget, BelowFullSizeItDrawsFromHalvedCopies)
{
    Document document(400, 200, PixelFormat::rgba8());
    document.add_pixel_layer("Blue", test::filled_rgba8(400, 200, 0, 0, 255, 255));
    CanvasFixture fixture(&document);
    fixture.canvas.set_zoom_centered(0.25);
    fixture.canvas.center_document_in_view();
    QImage const frame = fixture.canvas.grab().toImage();
    QPoint const middle = fixture.canvas.widget_position(QPoint(200, 100));
    EXPECT_EQ(frame.pixelColor(middle), QColor(0, 0, 255));
    fixture.canvas.fit_to_view();
    // Fitting leaves 40 pixels free on each side, so 320 x 220 of the 400 x 300 widget remain. The
    // width allows 0.8 and the height 1.1, and the smaller wins.
    EXPECT_NEAR(fixture.canvas.zoom(), 320.0 / 400.0, 1e-12);
    EXPECT_EQ(fixture.canvas.grab().toImage().pixelColor(fixture.canvas.widget_position(QPoint(10, 10))), QColor(0, 0, 255));
}

TEST(CanvasWidget, RightMiddleSpaceAndPanToolDragsPanWithAnyTool)
{
    Document document(300, 300, PixelFormat::rgba8());
    document.add_pixel_layer("White", test::filled_rgba8(300, 300, 255, 255, 255, 255));
    struct Case {
        char const* name;
        CanvasTool tool;
        Qt::MouseButton button;
        bool space;
        bool pans;
    };
    Case const cases[] = {
        {"right with the brush", CanvasTool::Brush, Qt::RightButton, false, true},
        {"middle with the move tool", CanvasTool::Move, Qt::MiddleButton, false, true},
        {"left with space held", CanvasTool::Eraser, Qt::LeftButton, true, true},
        {"left with the pan tool", CanvasTool::Pan, Qt::LeftButton, false, true},
        {"left with the brush", CanvasTool::Brush, Qt::LeftButton, false, false},
    };
    for (Case const& c : cases) {
        CanvasFixture fixture(&document);
        fixture.canvas.set_tool(c.tool);
        if (c.space) {
            QTest::keyPress(&fixture.canvas, Qt::Key_Space);
        }
        drag(fixture.canvas, c.button, QPoint(100, 100), QPoint(130, 90));
        if (c.space) {
            QTest::keyRelease(&fixture.canvas, Qt::Key_Space);
        }
        // The drag moves by (30, -10), which takes the starting pan of (40, 40) to (70, 30).
        QPointF const expected = c.pans ? QPointF(70, 30) : QPointF(40, 40);
        EXPECT_EQ(fixture.canvas.pan_offset(), expected) << c.name;
        EXPECT_EQ(fixture.view_changes > 0, c.pans) << c.name;
        EXPECT_FALSE(fixture.canvas.panning()) << c.name;
    }
}

TEST(CanvasWidget, ReleasingSpaceMidDragKeepsPanningAndFocusLossEndsIt)
{
    Document document(300, 300, PixelFormat::rgba8());
    document.add_pixel_layer("White", test::filled_rgba8(300, 300, 255, 255, 255, 255));
    CanvasFixture fixture(&document);
    // Space matters at the button press: it turns this left press into a pan, and after the key is
    // released the next move of 10 pixels still takes the pan from 40 to 50.
    QTest::keyPress(&fixture.canvas, Qt::Key_Space);
    send_mouse(fixture.canvas, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    QTest::keyRelease(&fixture.canvas, Qt::Key_Space);
    send_mouse(fixture.canvas, QEvent::MouseMove, QPoint(60, 50), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(fixture.canvas.pan_offset(), QPointF(50, 40));
    int const before = fixture.view_changes;
    send_mouse(fixture.canvas, QEvent::MouseMove, QPoint(60, 50), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(fixture.view_changes, before) << "a move of 0 pixels is no view change";
    // No button release is sent before this, so the loss of focus alone must end the pan.
    QFocusEvent focus_out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&fixture.canvas, &focus_out);
    EXPECT_FALSE(fixture.canvas.panning());
}

TEST(CanvasWidget, WheelZoomsAboutThePointerOrPansByHalfTheDelta)
{
    Document document(300, 300, PixelFormat::rgba8());
    document.add_pixel_layer("White", test::filled_rgba8(300, 300, 255, 255, 255, 255));
    {
        CanvasFixture fixture(&document);
        QPointF const under = fixture.canvas.document_position_f(QPointF(120, 80));
        send_wheel(fixture.canvas, QPoint(120, 80), 120);
        EXPECT_NEAR(fixture.canvas.zoom(), 1.1, 1e-12);
        EXPECT_NEAR(fixture.canvas.document_position_f(QPointF(120, 80)).x(), under.x(), 1e-9);
        send_wheel(fixture.canvas, QPoint(120, 80), -120);
        // A notch down multiplies by 0.9, not by 1 / 1.1, so up and down again gives 1.1 x 0.9 =
        // 0.99 and not 1.
        EXPECT_NEAR(fixture.canvas.zoom(), 0.99, 1e-12);
        send_wheel(fixture.canvas, QPoint(120, 80), 20, Qt::ShiftModifier);
        EXPECT_NEAR(fixture.canvas.zoom(), 0.99, 1e-12);
    }
    struct Case {
        Qt::KeyboardModifiers modifiers;
        QPointF pan;
    };
    // Half of 20 is 10 pixels. Plain and Shift wheels move the pan in x, Control moves it in y,
    // and the zoom stays 1 in all three cases.
    Case const panning[] = {
        {Qt::NoModifier, QPointF(50, 40)},
        {Qt::ShiftModifier, QPointF(50, 40)},
        {Qt::ControlModifier, QPointF(40, 50)},
    };
    for (Case const& c : panning) {
        CanvasFixture fixture(&document);
        fixture.canvas.set_wheel_zooms(false);
        send_wheel(fixture.canvas, QPoint(120, 80), 20, c.modifiers);
        EXPECT_EQ(fixture.canvas.pan_offset(), c.pan);
        EXPECT_EQ(fixture.canvas.zoom(), 1.0);
    }
    // Alt zooms even with wheel zooming switched off, by the same 1.1 for a notch.
    CanvasFixture alt(&document);
    alt.canvas.set_wheel_zooms(false);
    send_wheel(alt.canvas, QPoint(120, 80), 120, Qt::AltModifier);
    EXPECT_NEAR(alt.canvas.zoom(), 1.1, 1e-12);
}

TEST(CanvasWidget, ZoomToolClicksZoomByTwoAndBoxesZoomToTheirRectangle)
{
    Document document(200, 200, PixelFormat::rgba8());
    document.add_pixel_layer("White", test::filled_rgba8(200, 200, 255, 255, 255, 255));
    {
        CanvasFixture fixture(&document);
        fixture.canvas.set_tool(CanvasTool::Zoom);
        // A drag this short, 2 pixels by 1, counts as a click and doubles the zoom. The Alt click
        // after it halves the zoom back to 1.
        drag(fixture.canvas, Qt::LeftButton, QPoint(90, 90), QPoint(92, 91));
        EXPECT_EQ(fixture.canvas.zoom(), 2.0);
        drag(fixture.canvas, Qt::LeftButton, QPoint(90, 90), QPoint(90, 90), Qt::AltModifier);
        EXPECT_EQ(fixture.canvas.zoom(), 1.0);
    }
    CanvasFixture fixture(&document);
    fixture.canvas.set_tool(CanvasTool::Zoom);
    // Both end pixels belong to the box, so x 10 to 59 is 50 pixels and y 10 to 29 is 20. The
    // width allows 320 / 50 = 6.4 and the height 220 / 20 = 11, and the smaller is taken.
    drag(fixture.canvas, Qt::LeftButton, fixture.canvas.widget_position(QPoint(10, 10)), fixture.canvas.widget_position(QPoint(59, 29)));
    EXPECT_NEAR(fixture.canvas.zoom(), 320.0 / 50.0, 1e-9); // 50 x 20 pixels into 320 x 220
    // The box's middle, (10 + 25, 10 + 10), must land in the middle of the 400 x 300 widget.
    QPointF const centre = fixture.canvas.widget_position_f(QPointF(35, 20));
    EXPECT_NEAR(centre.x(), 200.0, 1e-9);
    EXPECT_NEAR(centre.y(), 150.0, 1e-9);
}

TEST(CanvasWidget, PinchGesturesZoomAboutTheirPosition)
{
    Document document(200, 200, PixelFormat::rgba8());
    document.add_pixel_layer("White", test::filled_rgba8(200, 200, 255, 255, 255, 255));
    CanvasFixture fixture(&document);
    QPointF const position(150, 120);
    QPointF const under = fixture.canvas.document_position_f(position);
    // The gesture's value is a relative change: 0.5 multiplies the zoom by 1 + 0.5, here from 1 to
    // 1.5.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, position, position,
        fixture.canvas.mapToGlobal(position), 0.5, QPointF());
    QApplication::sendEvent(&fixture.canvas, &pinch);
    EXPECT_NEAR(fixture.canvas.zoom(), 1.5, 1e-12);
    EXPECT_NEAR(fixture.canvas.document_position_f(position).y(), under.y(), 1e-9);
}

TEST(CanvasWidget, BindingANewDocumentDropsTheCacheAndKeepsTheView)
{
    Document first(50, 50, PixelFormat::rgba8());
    first.add_pixel_layer("Red", test::filled_rgba8(50, 50, 255, 0, 0, 255));
    Document second(50, 50, PixelFormat::rgba8());
    second.add_pixel_layer("Green", test::filled_rgba8(50, 50, 0, 255, 0, 255));
    CanvasFixture fixture(&first);
    fixture.canvas.set_zoom_centered(2.0);
    fixture.canvas.center_document_in_view();
    fixture.canvas.ensure_render_cache();
    // The flag decides without a pixel comparison: the cache was built from the red document, yet
    // it stays valid for the green one when the host passes true. Passing false marks it stale, so
    // true is meant for a document with equal pixels.
    fixture.canvas.set_document_for_history_restore(&second, true);
    EXPECT_FALSE(fixture.canvas.render_cache_stale()) << "the host said the pixels are the same";
    fixture.canvas.set_document_for_history_restore(&second, false);
    EXPECT_TRUE(fixture.canvas.render_cache_stale());
    fixture.canvas.set_document(&second);
    EXPECT_EQ(fixture.canvas.zoom(), 2.0);
    // Binding doesn't rebuild the cache by itself: no full refresh is counted yet, and the grab
    // that follows shows the new document's green.
    EXPECT_EQ(fixture.canvas.render_cache_diagnostics().full_refreshes, 0);
    EXPECT_EQ(pixel_at(fixture.canvas, fixture.canvas.widget_position(QPoint(25, 25)).x(),
                  fixture.canvas.widget_position(QPoint(25, 25)).y()),
        QColor(0, 255, 0));
}

TEST(CanvasWidget, InfoReadOutReportsThePixelUnderThePointer)
{
    Document document(20, 20, PixelFormat::rgba8());
    document.add_pixel_layer("Grey", test::filled_rgba8(20, 20, 90, 90, 90, 255));
    CanvasFixture fixture(&document);
    std::vector<CanvasInfoState> states;
    fixture.canvas.set_info_callback([&](CanvasInfoState const& state) { states.push_back(state); });
    // With the pan at (40, 40) and zoom 1, widget point (45, 43) is document pixel (5, 3). The
    // point (10, 10) falls outside, at (-30, -30), and is still reported, with a fully transparent
    // colour.
    fixture.canvas.emit_info_for_widget_position(QPoint(45, 43));
    fixture.canvas.emit_info_for_widget_position(QPoint(10, 10));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].inside_document);
    EXPECT_EQ(states[0].document_point, QPoint(5, 3));
    EXPECT_EQ(states[0].color, QColor(90, 90, 90));
    EXPECT_FALSE(states[1].inside_document);
    EXPECT_EQ(states[1].color.alpha(), 0);
}

} // namespace

/*
 * Drives a CanvasWidget with hand-built tablet events and checks how it answers. A fixture owns
 * the document and the canvas, turns the canvas's callbacks into lists, and sends events straight
 * to the widget, so a press, move or release is handled before the next check reads the lists or
 * the widget's state. The device behind an event carries the pointer type and says whether
 * pressure is reported at all. The cases cover pen strokes, the eraser end, the barrel buttons,
 * brush sizing with Alt, and a canvas with pen input switched off.
 */
#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <QPointingDevice>
#include <QTabletEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The events hold only a plain pointer to the device, so the caller must keep the returned object
// alive while it sends them. The id serves as both system id and unique id; a test can therefore
// expect the number it passed back in the sample.
std::unique_ptr<QPointingDevice> tablet_device(QPointingDevice::PointerType type, bool pressure, qint64 id)
{
    QInputDevice::Capabilities capabilities = QInputDevice::Capability::Position;
    if (pressure) {
        // Tilt comes and goes with pressure, so a device built without pressure reports its
        // position only.
        capabilities |= QInputDevice::Capability::Pressure | QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt;
    }
    // One point and three buttons: the tip arrives as left, the two barrel buttons as right and
    // middle.
    return std::make_unique<QPointingDevice>(QStringLiteral("test pen"), id, QInputDevice::DeviceType::Stylus, type,
        capabilities, 1, 3, QString(), QPointingDeviceUniqueId::fromNumericId(id));
}

struct TabletFixture {
    TabletFixture()
    {
        // One flat opaque colour, which the colour pick below expects back exactly as (40, 120,
        // 200).
        document.add_pixel_layer("Background", test::filled_rgba8(200, 150, 40, 120, 200, 255));
        canvas.resize(400, 300);
        canvas.set_document(&document);
        // The callbacks capture this, so the fixture has to stay at the address where it was
        // built.
        canvas.set_status_callback([this](QString text) { statuses << text; });
        canvas.set_before_edit_callback([this](QString label) { labels << label; });
        canvas.set_document_changed_callback([this](CanvasWidget::DocumentChangeReason reason) { reasons.push_back(reason); });
        canvas.show();
    }
    // As in Qt's own events, button is the one that changed and buttons are those still held
    // afterwards: a move passes NoButton first, a release passes NoButton second. The position is
    // in widget pixels.
    void send(QPointingDevice const& device, QEvent::Type type, QPoint at, double pressure, Qt::MouseButton button,
        Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The tilt is fixed at 10 and -5 degrees for every event; the first test reads the 10 back
        // from the sample.
        QTabletEvent event(type, &device, QPointF(at), QPointF(canvas.mapToGlobal(at)), pressure, 10.0f, -5.0f, 0.0f,
            0.0, 0.0f, modifiers, button, buttons);
        QApplication::sendEvent(&canvas, &event);
    }
    // Declared first, since a QWidget can't be built before the application exists.
    QApplication& application = test::test_application();
    // Stands before the canvas, which is given a pointer to it, so that it is destroyed after the
    // canvas.
    Document document{200, 150, PixelFormat::rgba8()};
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
    std::vector<CanvasWidget::DocumentChangeReason> reasons;
};

TEST(CanvasTablet, PenStrokesCarryPressureAndHoveringPaintsNothing)
{
    TabletFixture f;
    auto pen = tablet_device(QPointingDevice::PointerType::Pen, true, 71);
    QPoint const at = f.canvas.widget_position(QPoint(30, 30));
    // Hovering is a move with no button held and no pressure; it must neither announce an edit nor
    // start a stroke.
    f.send(*pen, QEvent::TabletMove, at, 0.0, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(f.labels.isEmpty());
    EXPECT_FALSE(f.canvas.stroke_in_progress());
    f.send(*pen, QEvent::TabletPress, at, 0.6, Qt::LeftButton, Qt::LeftButton);
    // The edit is announced at the press, before the pen has moved.
    EXPECT_EQ(f.labels, QStringList{"Brush stroke"});
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(f.canvas.current_pen_input_sample().has_value());
    EXPECT_FLOAT_EQ(f.canvas.current_pen_input_sample()->pressure, 0.6f);
    EXPECT_EQ(f.canvas.current_pen_input_sample()->pointer_kind, 1);
    EXPECT_EQ(f.canvas.current_pen_input_sample()->device_id, 71);
    EXPECT_FLOAT_EQ(f.canvas.current_pen_input_sample()->tilt_x, 10.0f);
    f.send(*pen, QEvent::TabletMove, at + QPoint(5, 0), 0.8, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(f.canvas.stroke_in_progress());
    f.send(*pen, QEvent::TabletRelease, at + QPoint(5, 0), 0.0, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(f.canvas.stroke_in_progress());
    EXPECT_FALSE(f.canvas.current_pen_input_sample().has_value()); // a release ends pen input
    // The last sample outlives the release, unlike the current one.
    ASSERT_TRUE(f.canvas.last_pen_input_sample().has_value());
    ASSERT_FALSE(f.reasons.empty());
    EXPECT_EQ(f.reasons.back(), CanvasWidget::DocumentChangeReason::StrokeFinished);

    // A device without pressure paints at full pressure.
    auto plain = tablet_device(QPointingDevice::PointerType::Pen, false, 72);
    // The event says 0.2, but the device lacks the pressure capability, so the sample must read
    // 1.0.
    f.send(*plain, QEvent::TabletPress, at, 0.2, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FLOAT_EQ(f.canvas.current_pen_input_sample()->pressure, 1.0f);
    f.send(*plain, QEvent::TabletRelease, at, 0.0, Qt::LeftButton, Qt::NoButton);
}

TEST(CanvasTablet, TheEraserEndErasesOnlyWithBrushCloneAndSmudge)
{
    TabletFixture f;
    auto eraser = tablet_device(QPointingDevice::PointerType::Eraser, true, 73);
    QPoint const at = f.canvas.widget_position(QPoint(30, 30));
    f.send(*eraser, QEvent::TabletPress, at, 0.5, Qt::LeftButton, Qt::LeftButton);
    f.send(*eraser, QEvent::TabletRelease, at, 0.0, Qt::LeftButton, Qt::NoButton);
    // The same eraser device now presses with a tool that doesn't erase, and the tool's own edit
    // must run instead.
    f.canvas.set_tool(CanvasTool::Fill);
    f.send(*eraser, QEvent::TabletPress, at, 0.5, Qt::LeftButton, Qt::LeftButton);
    f.send(*eraser, QEvent::TabletRelease, at, 0.0, Qt::LeftButton, Qt::NoButton);
    // The whole list is compared, so it also shows that each press and release pair announces one
    // edit.
    EXPECT_EQ(f.labels, (QStringList{"Erase", "Fill"}));
    // With the eraser tip setting off the eraser end paints as the pen.
    CanvasWidget::PenInputSettings settings;
    settings.use_eraser_tip = false;
    f.canvas.set_pen_input_settings(settings);
    // Fill is still selected from above and would hide the effect of the setting.
    f.canvas.set_tool(CanvasTool::Brush);
    f.send(*eraser, QEvent::TabletPress, at, 0.5, Qt::LeftButton, Qt::LeftButton);
    f.send(*eraser, QEvent::TabletRelease, at, 0.0, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.labels.last(), "Brush stroke");
}

TEST(CanvasTablet, BarrelButtonsPanPickAndReportActions)
{
    TabletFixture f;
    auto pen = tablet_device(QPointingDevice::PointerType::Pen, true, 74);
    QPoint const at = f.canvas.widget_position(QPoint(30, 30));
    // The primary barrel button arrives as the right button and pans.
    QPointF const before = f.canvas.pan_offset();
    f.send(*pen, QEvent::TabletPress, at, 0.3, Qt::RightButton, Qt::RightButton);
    // The offset is counted in widget pixels, so it grows by just the pen's travel of (20, 15).
    f.send(*pen, QEvent::TabletMove, at + QPoint(20, 15), 0.3, Qt::NoButton, Qt::RightButton);
    f.send(*pen, QEvent::TabletRelease, at + QPoint(20, 15), 0.0, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(f.canvas.pan_offset(), before + QPointF(20, 15));
    EXPECT_FALSE(f.canvas.panning());

    // The secondary one picks the colour under the pen.
    QList<QColor> picked;
    f.canvas.set_color_picked_callback([&](QColor colour) { picked << colour; });
    f.send(*pen, QEvent::TabletPress, at, 0.3, Qt::MiddleButton, Qt::MiddleButton);
    f.send(*pen, QEvent::TabletRelease, at, 0.0, Qt::MiddleButton, Qt::NoButton);
    // One entry: the press and release together pick once.
    EXPECT_EQ(picked, QList<QColor>{QColor(40, 120, 200)});

    CanvasWidget::PenInputSettings settings;
    settings.primary_button = PenButtonAction::Undo;
    settings.secondary_button = PenButtonAction::SetCloneSource;
    settings.pressure_size_min_percent = 0;
    f.canvas.set_pen_input_settings(settings);
    // The canvas corrects the settings it is given: a minimum of 0 percent comes back as 1.
    EXPECT_EQ(f.canvas.pen_input_settings().pressure_size_min_percent, 1);
    std::vector<PenButtonAction> actions;
    f.canvas.set_pen_button_action_callback([&](PenButtonAction action) { actions.push_back(action); });
    f.send(*pen, QEvent::TabletPress, at, 0.3, Qt::RightButton, Qt::RightButton);
    f.send(*pen, QEvent::TabletRelease, at, 0.0, Qt::RightButton, Qt::NoButton);
    f.send(*pen, QEvent::TabletPress, at, 0.3, Qt::MiddleButton, Qt::MiddleButton);
    f.send(*pen, QEvent::TabletRelease, at, 0.0, Qt::MiddleButton, Qt::NoButton);
    // Only Undo reaches the callback. Setting a clone source without the Clone tool ends in a
    // status message instead.
    EXPECT_EQ(actions, std::vector<PenButtonAction>{PenButtonAction::Undo});
    EXPECT_EQ(f.statuses.last(), "Select the Clone tool to set a clone source");
    // Nothing in this test, from panning to the refused action, may announce an edit.
    EXPECT_TRUE(f.labels.isEmpty());
}

TEST(CanvasTablet, AltWithThePrimaryBarrelButtonSizesTheBrushWhateverTheButtonDoes)
{
    TabletFixture f;
    auto pen = tablet_device(QPointingDevice::PointerType::Pen, true, 75);
    CanvasWidget::PenInputSettings settings;
    // Zoom is a drag action too, so the unchanged zoom at the end proves that Alt took precedence
    // over it.
    settings.primary_button = PenButtonAction::Zoom;
    f.canvas.set_pen_input_settings(settings);
    QPoint const at = f.canvas.widget_position(QPoint(30, 30));
    int const size = f.canvas.brush_size();
    double const zoom = f.canvas.zoom();
    f.send(*pen, QEvent::TabletPress, at, 0.3, Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    EXPECT_TRUE(f.canvas.brush_adjust_drag_active());
    f.send(*pen, QEvent::TabletMove, at + QPoint(10, 0), 0.3, Qt::NoButton, Qt::RightButton, Qt::AltModifier);
    EXPECT_GT(f.canvas.brush_size(), size);
    f.send(*pen, QEvent::TabletRelease, at + QPoint(10, 0), 0.0, Qt::RightButton, Qt::NoButton, Qt::AltModifier);
    EXPECT_FALSE(f.canvas.brush_adjust_drag_active());
    EXPECT_GT(f.canvas.brush_size(), size); // kept
    EXPECT_EQ(f.canvas.zoom(), zoom);       // and no zoom drag meanwhile
    EXPECT_TRUE(f.labels.isEmpty());
}

TEST(CanvasTablet, ActionTokensRoundTripAndDisabledPensReachTheMouseHandlers)
{
    // Covers the values 0 to 10; an action with a higher value needs a larger bound here to be
    // tested.
    for (int i = 0; i <= 10; ++i) {
        auto const action = static_cast<PenButtonAction>(i);
        EXPECT_EQ(pen_button_action_from_token(pen_button_action_token(action)), action);
    }
    // A string that matches no token gives None.
    EXPECT_EQ(pen_button_action_from_token("pickcolor"), PenButtonAction::None);
    TabletFixture f;
    CanvasWidget::PenInputSettings settings;
    settings.enabled = false;
    f.canvas.set_pen_input_settings(settings);
    auto pen = tablet_device(QPointingDevice::PointerType::Pen, true, 75);
    QPoint const at = f.canvas.widget_position(QPoint(30, 30));
    // Built here rather than through send(), whose event is gone on return, because the test has
    // to read the accepted flag afterwards.
    QTabletEvent event(QEvent::TabletPress, pen.get(), QPointF(at), QPointF(f.canvas.mapToGlobal(at)), 0.5, 0, 0, 0, 0, 0,
        Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(&f.canvas, &event);
    EXPECT_FALSE(event.isAccepted()); // left to the toolkit's mouse synthesis
    EXPECT_FALSE(f.canvas.current_pen_input_sample().has_value());
}

} // namespace

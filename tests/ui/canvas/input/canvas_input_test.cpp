/*
 * Sends mouse, key and focus events to a shown canvas and checks how it routes them: panning,
 * opacity digits, strokes, the edit lock, colour picking and borrowed read gestures. Callbacks
 * collect status texts, edit labels and change reasons, and the tests compare these lists with the
 * gestures sent. An empty label list is the usual proof that an input did not edit the document.
 * Some results depend on earlier input or on elapsed time, so the order of events within a test
 * matters.
 */
#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using test::send_key;
using test::send_mouse;

// The application is the first member because the widget needs it, and the document precedes the
// canvas so that it is destroyed after it.
struct InputFixture {
    InputFixture()
    {
        // An opaque grey layer covers the whole document, so a press inside it has something to
        // paint on and a known colour to pick.
        document.add_pixel_layer("Background", test::filled_rgba8(200, 150, 90, 90, 90, 255));
        canvas.resize(400, 300);
        canvas.set_document(&document);
        // The callbacks are set after the document, so the lists start empty and hold only what a
        // test causes.
        canvas.set_status_callback([this](QString text) { statuses << text; });
        canvas.set_before_edit_callback([this](QString label) { labels << label; });
        canvas.set_document_changed_callback([this](CanvasWidget::DocumentChangeReason reason) { reasons.push_back(reason); });
        canvas.show();
    }
    QApplication& application = test::test_application();
    Document document{200, 150, PixelFormat::rgba8()};
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
    std::vector<CanvasWidget::DocumentChangeReason> reasons;
};

TEST(CanvasInput, RightAndMiddleDragsPanWithEveryTool)
{
    for (CanvasTool tool : {CanvasTool::Move, CanvasTool::Brush, CanvasTool::Zoom, CanvasTool::Type}) {
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            // A new canvas for each pair of tool and button, so no pan or tool state carries over.
            InputFixture f;
            f.canvas.set_tool(tool);
            QPointF const before = f.canvas.pan_offset();
            test::drag_with(f.canvas, button, QPoint(100, 100), QPoint(130, 90));
            // The pan follows the pointer one to one: from (100, 100) to (130, 90) is (30, -10).
            EXPECT_EQ(f.canvas.pan_offset(), before + QPointF(30, -10)) << static_cast<int>(tool);
            EXPECT_FALSE(f.canvas.panning());
            EXPECT_TRUE(f.labels.isEmpty());
        }
    }
}

TEST(CanvasInput, DigitsSetTheOpacityOfPaintingTools)
{
    InputFixture f;
    struct Step {
        int key;
        int opacity;
    };
    // A second digit within 800 ms completes a two-digit entry; the next
    // digit starts a new one.
    for (Step const step : {Step{Qt::Key_5, 50}, Step{Qt::Key_5, 55}, Step{Qt::Key_0, 100}, Step{Qt::Key_5, 5},
             Step{Qt::Key_3, 30}, Step{Qt::Key_4, 34}}) {
        send_key(f.canvas, step.key);
        EXPECT_EQ(f.canvas.brush_opacity(), step.opacity) << step.key;
    }
    EXPECT_EQ(f.statuses.last(), "Brush opacity: 34%");
    send_key(f.canvas, Qt::Key_3);
    // Longer than the 800 ms window, so the 4 starts its own entry and gives 40 instead of
    // completing 34.
    QTest::qWait(850);
    send_key(f.canvas, Qt::Key_4);
    EXPECT_EQ(f.canvas.brush_opacity(), 40);
    // Modifiers, auto-repeat and tools without opacity take no digits.
    send_key(f.canvas, Qt::Key_7, Qt::ControlModifier);
    // The last argument marks the key as auto-repeated. None of these three keys uses up the
    // pending 4, which the gradient tool still completes below.
    send_key(f.canvas, Qt::Key_7, Qt::NoModifier, true);
    f.canvas.set_tool(CanvasTool::Move);
    send_key(f.canvas, Qt::Key_7);
    EXPECT_EQ(f.canvas.brush_opacity(), 40);
    f.canvas.set_tool(CanvasTool::Gradient);
    send_key(f.canvas, Qt::Key_1); // completes the pending 4 into 41 % of the gradient
    send_key(f.canvas, Qt::Key_0);
    // The two zeros form one entry: the first gives 100, the second completes 00, which is raised
    // to the minimum of 1 %.
    send_key(f.canvas, Qt::Key_0);
    EXPECT_EQ(f.canvas.gradient_opacity(), 1);
    EXPECT_EQ(f.statuses.last(), "Gradient opacity: 1%");
}

TEST(CanvasInput, FocusLossEndsAStrokeAsAReleaseWould)
{
    InputFixture f;
    QPoint const inside = f.canvas.widget_position(QPoint(20, 20));
    send_mouse(f.canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    // The label arrives with the press, before any movement, so the edit is announced ahead of the
    // first change.
    EXPECT_EQ(f.labels, QStringList{"Brush stroke"});
    EXPECT_TRUE(f.canvas.stroke_in_progress());
    QFocusEvent focus_out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&f.canvas, &focus_out);
    EXPECT_FALSE(f.canvas.stroke_in_progress());
    ASSERT_FALSE(f.reasons.empty());
    EXPECT_EQ(f.reasons.back(), CanvasWidget::DocumentChangeReason::StrokeFinished);
    // The release that follows elsewhere changes nothing more.
    std::size_t const reported = f.reasons.size();
    send_mouse(f.canvas, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    // The stroke was already closed by the focus loss, so a late release must not report it as
    // finished a second time.
    EXPECT_EQ(f.reasons.size(), reported);
}

TEST(CanvasInput, PressesMeetTheEditLockAndChannelViews)
{
    InputFixture f;
    QPoint const inside = f.canvas.widget_position(QPoint(20, 20));
    f.canvas.set_edit_locked(true);
    send_mouse(f.canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    send_key(f.canvas, Qt::Key_B);
    // Two messages for three events: the press and the key are each refused with a message, and
    // the release stays silent.
    EXPECT_EQ(f.statuses, QStringList(2, "Finish the open dialog before editing the document"));
    f.canvas.set_edit_locked(false);
    // The lock is lifted first, so the refusal that follows comes from the channel view alone.
    f.canvas.set_component_channel_preview(LayerEditTarget::BlueComponent);
    f.canvas.set_tool(CanvasTool::Smudge);
    send_mouse(f.canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.statuses.last(), "This tool is unavailable while viewing a document channel");
    EXPECT_TRUE(f.labels.isEmpty());
}

TEST(CanvasInput, EyedropperAndAltClickPickTheColourOnScreen)
{
    InputFixture f;
    QList<QColor> picked;
    f.canvas.set_color_picked_callback([&](QColor colour) { picked << colour; });
    f.canvas.set_tool(CanvasTool::Brush);
    QPoint const inside = f.canvas.widget_position(QPoint(20, 20));
    // The Alt modifier turns the press into a colour pick although the Brush is active. The colour
    // goes both to the callback and into the primary colour.
    send_mouse(f.canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(picked.front(), QColor(90, 90, 90));
    EXPECT_EQ(f.canvas.primary_color(), QColor(90, 90, 90));
    EXPECT_TRUE(f.labels.isEmpty()); // no stroke
}

TEST(CanvasInput, TransientReadInteractionsGetEveryPhase)
{
    InputFixture f;
    std::vector<int> phases;
    f.canvas.set_transient_read_interaction([&](CanvasReadGesture gesture) { phases.push_back(gesture.phase); }, QCursor(Qt::CrossCursor));
    QPoint const inside = f.canvas.widget_position(QPoint(20, 20));
    test::drag_with(f.canvas, Qt::LeftButton, inside, inside + QPoint(5, 5));
    // Phase 0 is the press, 1 a move and 2 the release.
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_TRUE(f.labels.isEmpty());
    send_key(f.canvas, Qt::Key_Escape);
    // The drag had already ended, so Escape reaches the handler even with no gesture running, as
    // phase 4 and not as the cancel phase 3.
    EXPECT_EQ(phases.back(), 4);
    send_mouse(f.canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    // Starts as true so that the final check can pass only if the second handler ran and saw the
    // interaction already gone.
    bool installed_during_cancel = true;
    f.canvas.set_transient_read_interaction(
        [&](CanvasReadGesture gesture) {
            phases.push_back(gesture.phase);
            // Overwritten on each call, so the value left at the end is the one from the last
            // call, the cancel sent by clearing.
            installed_during_cancel = f.canvas.has_transient_read_interaction();
        },
        QCursor(Qt::CrossCursor));
    // Replacing the interaction cancelled the running gesture of the first.
    EXPECT_EQ(phases.back(), 3);
    // Starts a gesture of the second handler, so that clearing has something to cancel and the
    // last phase is a new 3.
    send_mouse(f.canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    f.canvas.clear_transient_read_interaction();
    EXPECT_EQ(phases.back(), 3);
    EXPECT_FALSE(installed_during_cancel);
}

} // namespace

// The toolkit joins pointer moves that queue up behind slow work; a held
// stroke takes every sample, and hovering and panning get the joining back.
TEST(CanvasInput, AHeldStrokeTakesEveryPointerSample)
{
    // The X11 platform joins them from its start; the offscreen one does not.
    test::test_application();
    // The attribute belongs to the whole process, so its value is kept here and put back at the
    // end for the tests that run later.
    bool const joined_before = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
    // Switched on by hand, since otherwise there would be no joining for a stroke to suspend and
    // restore.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, true);
    for (CanvasTool tool : {CanvasTool::Brush, CanvasTool::Eraser, CanvasTool::Smudge}) {
        InputFixture f;
        f.canvas.set_tool(tool);
        send_mouse(f.canvas, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
        send_mouse(f.canvas, QEvent::MouseMove, QPoint(120, 104), Qt::NoButton, Qt::LeftButton);
        // Checked while the button is still down: the joining is off only for the length of the
        // stroke.
        EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents)) << int(tool);
        send_mouse(f.canvas, QEvent::MouseButtonRelease, QPoint(130, 104), Qt::LeftButton, Qt::NoButton);
        EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents)) << int(tool);
    }
    // A stroke cut short by losing the focus gives the joining back too.
    InputFixture f;
    f.canvas.set_tool(CanvasTool::Brush);
    send_mouse(f.canvas, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&f.canvas, &out);
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents));
    // The checks above are EXPECT, which carry on after a failure, so a failed one does not skip
    // this line.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, joined_before);
}

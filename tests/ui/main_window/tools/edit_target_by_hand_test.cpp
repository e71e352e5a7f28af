// Where an edit lands, tried as a person tries it: strokes dragged over the
// shown window, Ctrl+Z and Ctrl+Shift+Z typed, the Layers panel's eye
// clicked. The next edit goes where the person aimed, or is refused aloud.
#include "ui/main_window/main_window.h"

#include "core/model/layer_tree.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/panels/layers/layer_list_widget.h"

#include <QAction>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The tests share one window, taken from the base suite, and each starts on a document that SetUp
// builds anew. The static helpers read that window together with paint_id, so they are of use only
// once SetUp has run.
class EditTargetByHand : public test::WindowSuite<EditTargetByHand> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<EditTargetByHand>::SetUpTestSuite();
        // The helpers send their events to the window's native handle, which is null until Qt has
        // created it, so the window has to be up before a test drags or types.
        test::show_active_window(*window, QSize(1280, 860));
    }
    // A white 300 x 200 document with an empty "Paint" layer above its
    // background, active, at 100 %.
    void SetUp() override
    {
        window->reset_document(300, 200, Qt::white, "Edit targets", 72);
        PixelBuffer clear(300, 200, PixelFormat::rgba8());
        // Just the id is kept. paint() looks the layer up at each call, so no reference has to
        // outlive an undo or another change to the tree.
        paint_id = window->document().add_pixel_layer("Paint", clear).id();
        window->document().set_active_layer(paint_id);
        // The layer went straight into the document, so the panel is refreshed by hand; the
        // hidden-layer test needs a row for this id to click in.
        window->refresh_layer_list();
        window->refresh_layer_controls();
        window->activate_tool(CanvasTool::Brush);
        window->activateWindow();
        canvas()->set_zoom_centered(1.0);
        canvas()->set_primary_color(Qt::black);
        canvas()->set_brush_size(20);
        canvas()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // With both revisions equal the session counts as saved, whatever strokes the test left
        // behind.
        window->session().saved_revision = window->session().revision;
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QWindow* handle() { return window->windowHandle(); }
    static Layer const& paint() { return *find_layer_in_tree(window->document().layers(), paint_id); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static QPoint in_window(QPoint document_point)
    {
        // Two steps, from document to canvas coordinates and then to the window's, because the
        // events go to the window and not to the canvas.
        return canvas()->mapTo(window, canvas()->widget_position(document_point));
    }
    static void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(from));
        // A stop halfway makes the drag more than one jump: (40, 50) to (200, 50) passes through
        // (120, 50).
        QTest::mouseMove(handle(), in_window((from + to) / 2));
        QTest::mouseMove(handle(), in_window(to));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(to));
        QCoreApplication::processEvents();
    }
    static void keys(QKeySequence const& sequence)
    {
        QTest::keySequence(handle(), sequence);
        QCoreApplication::processEvents();
    }
    static void trigger(char const* action)
    {
        window->findChild<QAction*>(QLatin1String(action))->trigger();
        QCoreApplication::processEvents();
    }
    static std::vector<std::uint8_t> bytes(PixelBuffer const& pixels)
    {
        // Returned as a copy: a span would follow the buffer, and a snapshot taken before a stroke
        // would change with it.
        std::span<std::uint8_t const> const data = pixels.data();
        return {data.begin(), data.end()};
    }
    static bool editing_mask_shown()
    {
        // The canvas's target and the chip must agree. A missing chip counts as not shown, as the
        // null test stands before the calls on it.
        auto* chip = window->findChild<QToolButton*>(QStringLiteral("maskEditModeChip"));
        return canvas()->layer_edit_target() == LayerEditTarget::LayerMask && chip != nullptr && chip->isVisible()
            && chip->text() == QStringLiteral("Editing layer mask (click to exit)");
    }

    static inline std::uint64_t paint_id = 0;
};

TEST_F(EditTargetByHand, UndoAndRedoKeepTheMaskAsTheTarget)
{
    trigger("layerAddMaskAction");
    ASSERT_TRUE(editing_mask_shown());
    std::vector<std::uint8_t> const pixels = bytes(paint().pixels());
    std::vector<std::uint8_t> const white_mask = bytes(paint().mask()->pixels);

    drag(QPoint(40, 50), QPoint(200, 50));
    ASSERT_NE(bytes(paint().mask()->pixels), white_mask) << "the first stroke paints the mask";
    keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_EQ(bytes(paint().mask()->pixels), white_mask) << "undone";
    EXPECT_TRUE(editing_mask_shown()) << "the mask stays the target through the undo";

    drag(QPoint(40, 120), QPoint(200, 120));
    EXPECT_EQ(bytes(paint().pixels()), pixels) << "the second stroke leaves the layer's pixels";
    EXPECT_NE(bytes(paint().mask()->pixels), white_mask) << "and paints the mask";

    // Redo too; only an undo that takes the mask away leaves it.
    keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_TRUE(editing_mask_shown()) << "after a redo";
    // Two steps are left to undo. The first Ctrl+Z takes the redone second stroke off again, the
    // next one the mask itself; the first stroke was undone before the second was drawn, so it has
    // no step here.
    keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_FALSE(paint().mask().has_value()) << "Add Layer Mask undone";
    EXPECT_EQ(canvas()->layer_edit_target(), LayerEditTarget::LayerPixels);
    keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    ASSERT_TRUE(paint().mask().has_value());
    EXPECT_EQ(canvas()->layer_edit_target(), LayerEditTarget::LayerPixels)
        << "a mask that came back is not chosen for the person";
}

TEST_F(EditTargetByHand, AHiddenLayerTakesNoPaintAndSaysWhy)
{
    QWidget* row = window->layer_list()->itemWidget(window->layer_list()->item_for_layer_id(paint_id));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(test::click_as_user(row->findChild<QWidget*>(QStringLiteral("layerVisibilityCheck"))));
    QCoreApplication::processEvents();
    ASSERT_FALSE(paint().visible());
    std::vector<std::uint8_t> const pixels = bytes(paint().pixels());
    // Counted after the click on the eye, so that a step the hiding itself may add is not taken
    // for one from a refused edit.
    std::size_t const steps = window->session().undo_stack.size();

    QString const refusal = QStringLiteral("The layer is hidden. Show it to edit it.");
    struct Case {
        CanvasTool tool;
        char const* name;
    };
    for (Case const c : {Case{CanvasTool::Brush, "brush"}, Case{CanvasTool::Eraser, "eraser"},
             Case{CanvasTool::Gradient, "gradient"}, Case{CanvasTool::Fill, "fill"}}) {
        window->activate_tool(c.tool);
        // Cleared before each stroke; otherwise the refusal shown for the previous tool would
        // still stand there and pass for this one.
        window->statusBar()->clearMessage();
        drag(QPoint(40, 50), QPoint(200, 120));
        EXPECT_EQ(status(), refusal) << c.name;
    }
    window->statusBar()->clearMessage();
    trigger("layerFillForegroundAction");
    EXPECT_EQ(status(), refusal) << "Fill Layer";
    window->statusBar()->clearMessage();
    // No script waits here to answer a dialog, so the filter has to refuse before it opens one.
    window->apply_filter(QStringLiteral("velmor.filters.gaussian_blur"));
    EXPECT_EQ(status(), refusal) << "a filter, before its dialog";
    EXPECT_EQ(bytes(paint().pixels()), pixels);
    EXPECT_EQ(window->session().undo_stack.size(), steps) << "no step for a refused edit";

    // Its mask is refused the same way; shown again, the layer takes paint.
    trigger("layerAddMaskAction");
    std::vector<std::uint8_t> const mask = bytes(paint().mask()->pixels);
    window->activate_tool(CanvasTool::Brush);
    drag(QPoint(40, 50), QPoint(200, 50));
    EXPECT_EQ(status(), refusal) << "the hidden layer's mask";
    EXPECT_EQ(bytes(paint().mask()->pixels), mask);
    // The action toggles: triggered while the mask is the target, it goes back to the layer's
    // pixels, which the last stroke has to reach.
    trigger("layerEditMaskAction");
    ASSERT_EQ(canvas()->layer_edit_target(), LayerEditTarget::LayerPixels);
    // Looked up again, as the list may have built new row widgets since the first click.
    row = window->layer_list()->itemWidget(window->layer_list()->item_for_layer_id(paint_id));
    ASSERT_TRUE(test::click_as_user(row->findChild<QWidget*>(QStringLiteral("layerVisibilityCheck"))));
    QCoreApplication::processEvents();
    drag(QPoint(40, 50), QPoint(200, 50));
    EXPECT_NE(bytes(paint().pixels()), pixels);
}

} // namespace

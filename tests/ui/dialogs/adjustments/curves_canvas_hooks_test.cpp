/*
 * Checks that curves_canvas_hooks turns a canvas and a color sampler into the three functions the
 * curves dialog calls. begin_sampling takes over the canvas mouse and turns its events into
 * samples with a phase number, end_sampling gives the mouse back, and show_clipping sets the
 * canvas's clipping preview. Real mouse events are sent to a shown canvas, and its state is read
 * back after each step.
 */
#include "ui/dialogs/adjustments/curves_canvas_hooks.h"

#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(CurvesCanvasHooks, LendTheCanvasMouseAndShowClipping)
{
    test::test_application();
    Document document{200, 150, PixelFormat::rgba8()};
    // The layer is gray 90 while the sampler answers (1, 2, 3), so a sample with that color must
    // come from the sampler and not from the canvas pixels.
    document.add_pixel_layer("Background", test::filled_rgba8(200, 150, 90, 90, 90, 255));
    CanvasWidget canvas;
    canvas.resize(400, 300);
    canvas.set_document(&document);
    canvas.show();
    std::vector<QPoint> asked;
    CurvesDialogHooks const hooks = curves_canvas_hooks(&canvas, [&](QPoint point) {
        asked.push_back(point);
        return QColor(1, 2, 3);
    });
    std::vector<CurvesCanvasSample> samples;
    hooks.begin_sampling(CurvesCanvasMode::black_point, [&](CurvesCanvasSample const& s) { samples.push_back(s); });
    // Starts from a document point, so the document_point check below covers the mapping from
    // widget back to document.
    QPoint const inside = canvas.widget_position(QPoint(20, 20));
    test::send_mouse(canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    test::send_mouse(canvas, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].phase, 0);
    EXPECT_EQ(samples[0].color, QColor(1, 2, 3));
    EXPECT_EQ(samples[0].document_point, QPoint(20, 20));
    // A release is phase 2 and carries no color; the sampler was asked once, for the press.
    EXPECT_EQ(samples[1].phase, 2);
    EXPECT_FALSE(samples[1].color.isValid());
    EXPECT_EQ(asked.size(), 1u);

    test::send_mouse(canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    // Sampling is switched off while the button is still down. The old handler must be told with
    // phase 3, and the new one must not be called because the mode none lends nothing.
    hooks.begin_sampling(CurvesCanvasMode::none, [&](CurvesCanvasSample const&) { ADD_FAILURE() << "lent again"; });
    EXPECT_EQ(samples.back().phase, 3);
    EXPECT_FALSE(canvas.has_transient_read_interaction());

    hooks.begin_sampling(CurvesCanvasMode::targeted_adjustment, [&](CurvesCanvasSample const& s) { samples.push_back(s); });
    EXPECT_TRUE(canvas.has_transient_read_interaction());
    hooks.end_sampling();
    EXPECT_FALSE(canvas.has_transient_read_interaction());

    hooks.show_clipping(CurvesClippingMode::Highlights, CurvesChannel::red);
    EXPECT_EQ(canvas.curves_clipping_preview_mode(), CurvesClippingMode::Highlights);
    // An empty mode switches the clipping preview off again.
    hooks.show_clipping(std::nullopt, CurvesChannel::red);
    EXPECT_FALSE(canvas.curves_clipping_preview_mode());
}

// Without a canvas, or without a way to sample it, the dialog gets no hooks
// at all and leaves its canvas tools off rather than reaching for nothing.
TEST(CurvesCanvasHooks, AreEmptyWithoutACanvasOrASampler)
{
    test::test_application();
    CanvasWidget canvas;
    struct Case {
        char const* name;
        CanvasWidget* canvas;
        std::function<QColor(QPoint)> sampler;
    };
    // One of the two arguments is missing in each case, and either gap alone must leave all three
    // functions empty.
    for (Case const& c : {Case{"no canvas", nullptr, [](QPoint) { return QColor(1, 2, 3); }},
             Case{"no sampler", &canvas, {}}}) {
        CurvesDialogHooks const hooks = curves_canvas_hooks(c.canvas, c.sampler);
        EXPECT_FALSE(hooks.begin_sampling) << c.name;
        EXPECT_FALSE(hooks.end_sampling) << c.name;
        EXPECT_FALSE(hooks.show_clipping) << c.name;
    }
}

} // namespace

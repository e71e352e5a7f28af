/*
 * Checks how a canvas handles slow work: when the busy overlay appears, how operations nest, and
 * what happens to input and painting while a render is awaited. Environment variables set the
 * overlay's delay, its pixel threshold and an artificial render time, so tiny documents can stand
 * in for large ones. ScopedEnvironment therefore has to be created before the canvas calls that
 * depend on those values. The canvas's diagnostics counter shows whether an overlay appeared, even
 * after it has gone again.
 */
#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Sets environment variables for one test and removes them afterwards.
struct ScopedEnvironment {
    // Only the name pointers are kept for the destructor, so the names must outlive this object;
    // string literals do.
    explicit ScopedEnvironment(std::initializer_list<std::pair<char const*, char const*>> values)
    {
        for (auto const& [name, value] : values) {
            names.push_back(name);
            qputenv(name, value);
        }
    }
    ~ScopedEnvironment()
    {
        for (char const* name : names) {
            qunsetenv(name);
        }
    }
    std::vector<char const*> names;
};

TEST(ProcessingOperation, DelayEnvironmentDecidesWhenTheOverlayShows)
{
    test::test_application();
    {
        // An empty list sets nothing, so the built-in defaults are read, provided the process
        // wasn't started with these variables set.
        ScopedEnvironment const unset({});
        EXPECT_EQ(processing_overlay_delay_ms(), 250);
        EXPECT_EQ(processing_overlay_min_pixels(), 8'000'000);
    }
    struct Case {
        char const* delay;
        bool shown;
    };
    // A negative delay shows the overlay at once, just like 0. Text that isn't a number doesn't
    // count as 0, so the overlay stays hidden at the immediate tick.
    for (Case const c : {Case{"0", true}, Case{"-40", true}, Case{"100000", false}, Case{"soon", false}}) {
        ScopedEnvironment const environment({{"VELMOR_PROCESSING_OVERLAY_DELAY_MS", c.delay}});
        CanvasWidget canvas;
        canvas.begin_processing_operation(QString());
        EXPECT_EQ(canvas.processing_label(), "Processing...");
        // Ticks by hand so that the check doesn't depend on a timer firing.
        canvas.tick_processing_operation();
        EXPECT_EQ(canvas.processing_overlay_visible(), c.shown) << c.delay;
        // The counter belongs to the canvas, and every case has a new one, so it is exactly 1 or 0
        // here.
        EXPECT_EQ(canvas.render_cache_diagnostics().processing_overlays_shown, c.shown ? 1 : 0) << c.delay;
        canvas.end_processing_operation();
        EXPECT_FALSE(canvas.processing_overlay_visible());
        EXPECT_FALSE(canvas.processing_operation_active());
    }
}

TEST(ProcessingOperation, NestsKeepsTheOuterLabelAndIgnoresExtraEnds)
{
    test::test_application();
    CanvasWidget canvas;
    // An end without a begin must not push the nesting depth below zero, or the next begin would
    // not make the operation active.
    canvas.end_processing_operation();
    EXPECT_FALSE(canvas.processing_operation_active());
    canvas.begin_processing_operation("Rotating");
    canvas.begin_processing_operation("Inner");
    EXPECT_EQ(canvas.processing_label(), "Rotating");
    // Closes the inner operation alone, so the outer one is still active afterwards.
    canvas.end_processing_operation();
    EXPECT_TRUE(canvas.processing_operation_active());
    // Inside an open operation the wait opens nothing and reports so.
    EXPECT_FALSE(canvas.wait_for_processing_operation([] { return true; }, true));
    EXPECT_TRUE(canvas.processing_operation_active());
    canvas.end_processing_operation();
    EXPECT_FALSE(canvas.processing_operation_active());
    // The same call succeeds once nothing is open, and it closes the operation it opened before it
    // returns.
    EXPECT_TRUE(canvas.wait_for_processing_operation([] { return true; }, true));
    EXPECT_FALSE(canvas.processing_operation_active());
}

TEST(ProcessingOperation, InputPostedDuringAWaitedRenderIsHandledOnlyAfterIt)
{
    // With no delay and a threshold of one pixel, this 60 by 40 document counts as large. The 150
    // ms render leaves time for a wait that pumps events to come across the posted click.
    ScopedEnvironment const environment({{"VELMOR_PROCESSING_OVERLAY_DELAY_MS", "0"},
        {"VELMOR_PROCESSING_OVERLAY_MIN_PIXELS", "1"}, {"VELMOR_PROCESSING_RENDER_TEST_DELAY_MS", "150"}});
    test::test_application();
    Document document(60, 40, PixelFormat::rgba8());
    document.add_pixel_layer("Background", test::filled_rgba8(60, 40, 10, 200, 30, 255));
    CanvasWidget canvas;
    canvas.resize(200, 150);
    canvas.set_document(&document);
    QStringList labels;
    canvas.set_before_edit_callback([&](QString label) { labels << label; });
    canvas.show();

    QPoint const inside = canvas.widget_position(QPoint(10, 10));
    // postEvent takes ownership of the event and only queues it, so it is still pending when the
    // render starts.
    QCoreApplication::postEvent(&canvas, new QMouseEvent(QEvent::MouseButtonPress, QPointF(inside),
        QPointF(canvas.mapToGlobal(inside)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // Returns once the render is finished, so the cache can be read straight afterwards.
    canvas.ensure_render_cache();
    EXPECT_TRUE(labels.isEmpty()); // not handled inside the wait
    EXPECT_FALSE(canvas.render_cache_stale());
    EXPECT_EQ(canvas.render_cache_image().pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_GE(canvas.render_cache_diagnostics().processing_overlays_shown, 1);
    EXPECT_FALSE(canvas.processing_overlay_visible());
    // Running the event loop now delivers the press and starts a stroke, which shows that the
    // input was held back and not dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(labels, QStringList{"Brush stroke"});
}

} // namespace

namespace {

// A small red document on a shown canvas.
struct ShownRedDocument {
    ShownRedDocument()
    {
        document.add_pixel_layer("Background", test::filled_rgba8(30, 20, 250, 10, 10, 255));
        canvas.resize(120, 90);
        canvas.set_document(&document);
        canvas.show();
    }
    // The application comes before the canvas.
    QApplication& application = test::test_application();
    Document document{30, 20, PixelFormat::rgba8()};
    CanvasWidget canvas;
};

TEST(ProcessingOperation, LargeRendersRunAfterThePaintEventThatNeedsThem)
{
    ScopedEnvironment const environment({{"VELMOR_PROCESSING_OVERLAY_DELAY_MS", "0"},
        {"VELMOR_PROCESSING_OVERLAY_MIN_PIXELS", "1"}});
    ShownRedDocument shown;
    CanvasWidget& canvas = shown.canvas;
    canvas.grab(); // paints the checkerboard and asks for the render
    // The cache is still stale after the grab, so the paint didn't wait for the render it needed.
    EXPECT_TRUE(canvas.render_cache_stale());
    // Runs the render that the paint left for later; the second grab then finds the document's
    // red.
    QCoreApplication::processEvents();
    EXPECT_FALSE(canvas.render_cache_stale());
    QPoint const inside = canvas.widget_position(QPoint(5, 5));
    EXPECT_EQ(canvas.grab().toImage().pixelColor(inside), QColor(250, 10, 10));
}

} // namespace

namespace {

// Force Refresh renders a large document again like any other full render:
// on a worker, behind the busy overlay once the delay has passed.
TEST(ProcessingOperation, AForcedRefreshOfALargeDocumentShowsTheOverlay)
{
    ScopedEnvironment const environment({{"VELMOR_PROCESSING_OVERLAY_DELAY_MS", "0"},
        {"VELMOR_PROCESSING_OVERLAY_MIN_PIXELS", "1"}, {"VELMOR_PROCESSING_RENDER_TEST_DELAY_MS", "60"}});
    ShownRedDocument shown;
    CanvasWidget& canvas = shown.canvas;
    canvas.ensure_render_cache();
    // The first render may have shown an overlay already, so the refresh is measured against this
    // count and not against zero.
    int const before = canvas.render_cache_diagnostics().processing_overlays_shown;
    canvas.force_refresh();
    // The checks follow with no event processing in between, so force_refresh has to return with
    // the render complete and the overlay gone again.
    EXPECT_EQ(canvas.render_cache_diagnostics().processing_overlays_shown, before + 1);
    EXPECT_FALSE(canvas.processing_overlay_visible());
    EXPECT_FALSE(canvas.render_cache_stale());
}

} // namespace

namespace {

// On a document large enough to render behind the overlay, a change is
// re-rendered behind it only when the change itself is that large: a few
// changed pixels render at once.
TEST(ProcessingOperation, OnlyALargeChangedRegionWaitsBehindTheOverlay)
{
    // The threshold of 100 lies below the document's 30 * 20 = 600 pixels, so the document itself
    // counts as large and the size of the change has to decide.
    ScopedEnvironment const environment({{"VELMOR_PROCESSING_OVERLAY_DELAY_MS", "0"},
        {"VELMOR_PROCESSING_OVERLAY_MIN_PIXELS", "100"}, {"VELMOR_PROCESSING_RENDER_TEST_DELAY_MS", "30"}});
    ShownRedDocument shown;
    CanvasWidget& canvas = shown.canvas;
    canvas.ensure_render_cache();
    int const before = canvas.render_cache_diagnostics().processing_overlays_shown;
    // 5 * 5 = 25 pixels stay under the threshold, so no overlay is added.
    canvas.document_changed(QRect(2, 2, 5, 5));
    EXPECT_EQ(canvas.render_cache_diagnostics().processing_overlays_shown, before);
    // 12 * 10 = 120 pixels exceed the threshold, and the rectangle lies wholly inside the
    // document, so clipping doesn't reduce it.
    canvas.document_changed(QRect(2, 2, 12, 10));
    EXPECT_EQ(canvas.render_cache_diagnostics().processing_overlays_shown, before + 1);
}

} // namespace

/*
 * Checks that repainting only the regions a canvas asks for gives the same picture as drawing it
 * whole. An event filter gathers those regions, each round edits a random block of the document,
 * and the frame taken before the edit is patched with the gathered regions alone.
 */
#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <QCoreApplication>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The regions the canvas is asked to paint, as the window system hands them.
class PaintRegions : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Regions add up over several paint events until the test clears them; returning false
        // lets the canvas still handle the event.
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

QImage whole_frame(CanvasWidget& canvas)
{
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(90, 30, 160));
    canvas.render(&frame);
    return frame;
}

} // namespace

// Below 100 % a change repaints only part of the canvas; the frame it leaves
// must be the frame a whole repaint draws, byte for byte, at every zoom the
// smooth scaling and the halved copies serve.
TEST(ScaledViewRepaint, AChangeRepaintedInPartLeavesTheFrameAWholeRepaintDraws)
{
    QApplication& application = test::test_application();
    (void)application;
    std::mt19937 random(53);
    Document document = test::translucent_noise_document(1301, 977, random);
    CanvasWidget canvas;
    canvas.resize(400, 300);
    canvas.set_document(&document);
    canvas.show();
    canvas.ensure_render_cache();
    PaintRegions regions;
    canvas.installEventFilter(&regions);

    // The views run in this order and build on one another: zoom_at_widget_point takes a factor,
    // so 0.61 from the view before times 0.61 gives about 0.37.
    std::vector<std::pair<char const*, std::function<void()>>> const views = {
        {"fit", [&] { canvas.fit_to_view(); }},
        {"zoom 0.8 about a point", [&] { canvas.set_zoom_centered(0.8); canvas.zoom_at_widget_point(QPointF(101.3, 77.9), 1.013); }},
        {"zoom 0.61", [&] { canvas.set_zoom_centered(0.61); }},
        {"zoom 0.37 about a point", [&] { canvas.zoom_at_widget_point(QPointF(211.7, 140.2), 0.61); }},
        {"zoom 0.13", [&] { canvas.set_zoom_centered(0.13); }},
    };
    std::uniform_int_distribution<int> x_of(-10, 1300), y_of(-10, 976), side(1, 120);
    for (auto const& [name, apply] : views) {
        SCOPED_TRACE(name);
        apply();
        ASSERT_LT(canvas.zoom(), 1.0);
        int repaints = 0;
        for (int round = 0; round < 12; ++round) {
            // Drains paints still due from the view change or the last round, so that the regions
            // gathered later belong to this edit.
            QCoreApplication::processEvents();
            QImage frame = whole_frame(canvas);
            regions.painted = QRegion();
            QRect const rect(x_of(random), y_of(random), side(random), side(random));
            // A rectangle that misses the document gives a null QRect, whose bottom of -1 lies
            // above its top of 0, so the loops write nothing.
            QRect const inside = rect & QRect(0, 0, 1301, 977);
            std::uint8_t const value = static_cast<std::uint8_t>(random() & 255);
            PixelBuffer& pixels = document.layers()[0].pixels();
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    std::uint8_t* pixel = pixels.pixel(x, y);
                    pixel[1] = value;
                    pixel[3] = static_cast<std::uint8_t>((3 * x + y) & 255);
                }
            }
            canvas.document_changed(rect);
            QCoreApplication::processEvents();
            // A copy: rendering the frame is itself a paint the filter sees.
            QRegion const asked = regions.painted;
            if (asked.isEmpty()) {
                continue;
            }
            ++repaints;
            // The offset is where the region's bounding corner lands in the frame, so a region
            // starting at (40, 25) is drawn at (40, 25).
            canvas.render(&frame, asked.boundingRect().topLeft(), asked);
            QImage const whole = whole_frame(canvas);
            ASSERT_EQ(frame, whole) << "round " << round;
        }
        // Fails if every round was skipped, which would leave nothing compared.
        EXPECT_GT(repaints, 0);
    }
}

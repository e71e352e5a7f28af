/*
 * Drives two canvases with equal documents and the same selection through a list of zooms, pans
 * and dash phases, and demands equal frames after each step. One canvas may reuse a kept image of
 * the selection outline; the other has that switched off and serves as the reference. The steps
 * share one pair of canvases, so each starts from the view and the kept state that the step before
 * it left.
 */
#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Builds 750 separate cells that stay within the 1200 by 900 document: the last starts at (1165,
// 869) and is 21 by 15 pixels.
QRegion cell_grid()
{
    QList<QRect> cells;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 30; ++column) {
            // The height depends on the row alone, because setRects needs rectangles with the same
            // top to share one height, sorted by row and then column without touching.
            cells.append(QRect(column * 40 + 5, row * 36 + 5, 20 + (column % 4), 15 + (row % 3)));
        }
    }
    QRegion region;
    region.setRects(cells.constData(), static_cast<int>(cells.size()));
    return region;
}

// One canvas that keeps its ants image and one that strokes the ants anew
// on every frame, driven alike.
struct AntsPair {
    explicit AntsPair(QRegion const& selection)
    {
        std::mt19937 random(11);
        document = test::two_layer_document(1200, 900, random);
        // Assigned rather than generated, since random has moved on and a second call could give
        // other pixels.
        reference_document = document;
        for (auto [canvas, doc] : {std::pair{&cached, &document}, std::pair{&reference, &reference_document}}) {
            canvas->resize(300, 200);
            canvas->set_document(doc);
            canvas->show();
            canvas->ensure_render_cache();
            canvas->set_selection_from_region(selection);
            canvas->set_selection_dash_offset_for_testing(0);
        }
        reference.set_ants_overlay_enabled_for_testing(false);
    }
    void both(std::function<void(CanvasWidget&)> const& step)
    {
        step(cached);
        step(reference);
    }
    // Members are built in this order and destroyed in reverse: the application must exist before
    // the widgets, and the documents must outlive the canvases that point to them.
    QApplication& application = test::test_application();
    Document document{1, 1, PixelFormat::rgba8()};
    Document reference_document{1, 1, PixelFormat::rgba8()};
    CanvasWidget cached;
    CanvasWidget reference;
};

void pan_by(CanvasWidget& canvas, QPoint by)
{
    // Both points go through the canvas's own mapToGlobal, so the drag has the same length on
    // either canvas wherever its window stands.
    canvas.begin_pan_at_global_position(canvas.mapToGlobal(QPoint(150, 100)));
    canvas.pan_to_global_position(canvas.mapToGlobal(QPoint(150, 100) + by));
    canvas.end_pan();
}

QImage frame_of(CanvasWidget& canvas, QImage::Format format, QSize size, QPoint at)
{
    QImage frame(size, format);
    frame.fill(QColor(90, 30, 160));
    canvas.render(&frame, at);
    return frame;
}

TEST(MarchingAnts, AKeptAntsImageGivesThePixelsOfStrokingTheAntsEveryFrame)
{
    struct Step {
        char const* name;
        std::function<void(CanvasWidget&)> apply;
    };
    std::vector<Step> const steps = {
        {"fit", [](CanvasWidget& c) { c.fit_to_view(); }},
        {"pan 7 at fit", [](CanvasWidget& c) { pan_by(c, {7, 0}); }},
        {"pan back at fit", [](CanvasWidget& c) { pan_by(c, {-7, 3}); }},
        {"phase 5", [](CanvasWidget& c) { c.set_selection_dash_offset_for_testing(5); }},
        {"pan at fit again", [](CanvasWidget& c) { pan_by(c, {-7, 0}); }},
        {"pan against the edge", [](CanvasWidget& c) { pan_by(c, {-120, -40}); }},
        {"zoom 0.45", [](CanvasWidget& c) { c.set_zoom_centered(0.45); }},
        {"pan 7 at 0.45", [](CanvasWidget& c) { pan_by(c, {7, -7}); }},
        {"zoom about a point", [](CanvasWidget& c) { c.zoom_at_widget_point(QPointF(101.3, 77.9), 0.83); }},
        {"pan after it", [](CanvasWidget& c) { pan_by(c, {5, 2}); }},
        {"zoom 1", [](CanvasWidget& c) { c.set_zoom_centered(1.0); }},
        {"pan 7 at 1", [](CanvasWidget& c) { pan_by(c, {7, 0}); }},
        {"phase 3", [](CanvasWidget& c) { c.set_selection_dash_offset_for_testing(3); }},
        {"zoom 2.5", [](CanvasWidget& c) { c.set_zoom_centered(2.5); }},
        {"pan at 2.5", [](CanvasWidget& c) { pan_by(c, {-9, 4}); }},
        {"fit once more", [](CanvasWidget& c) { c.fit_to_view(); }},
        {"pan at fit last", [](CanvasWidget& c) { pan_by(c, {7, 0}); }},
    };
    struct Selection {
        char const* name;
        QRegion region;
    };
    QRegion const ring = QRegion(QRect(40, 30, 900, 700)) - QRegion(QRect(200, 150, 500, 400));
    // The last two share no pixel but touch: the 3 by 2 block ends at row 401 and the single pixel
    // sits under it at row 402.
    QRegion const specks = QRegion(100, 100, 1, 1) + QRegion(600, 400, 3, 2) + QRegion(601, 402, 1, 1);
    struct Target {
        QImage::Format format;
        QSize size;
        QPoint at; // a redirected painter when not (0, 0)
    };
    // The second target leaves a margin: the 300 by 200 canvas drawn at (13, 7) covers x 13 to 312
    // and y 7 to 206, so paint that strays past it on one canvas alone shows as a difference.
    for (Target const target : {Target{QImage::Format_ARGB32_Premultiplied, QSize(300, 200), QPoint()},
             Target{QImage::Format_RGB32, QSize(340, 230), QPoint(13, 7)}}) {
        for (Selection const& selection : {Selection{"cell grid", cell_grid()}, Selection{"ring", ring},
                 Selection{"specks", specks}, Selection{"all", QRegion(0, 0, 1200, 900)}}) {
            SCOPED_TRACE(selection.name);
            AntsPair pair(selection.region);
            int moved_frames = 0;
            for (Step const& step : steps) {
                SCOPED_TRACE(step.name);
                // Taken before the step, to tell afterwards whether the outline paths were rebuilt
                // or merely moved.
                std::uint64_t const generation = pair.cached.selection_tool_state().paths_generation;
                QPoint const shift = pair.cached.selection_tool_state().paths_shift;
                pair.both(step.apply);
                // The first frame strokes, the second fills the kept image,
                // the third composites it.
                for (int frame_index = 0; frame_index < 3; ++frame_index) {
                    QImage const expected = frame_of(pair.reference, target.format, target.size, target.at);
                    QImage const frame = frame_of(pair.cached, target.format, target.size, target.at);
                    ASSERT_EQ(frame, expected) << "frame " << frame_index << " at " << target.at.x();
                }
                SelectionToolState const& s = pair.cached.selection_tool_state();
                // Counts a step whose paths kept their generation but changed their shift; a step
                // with a new generation adds nothing.
                moved_frames += s.paths_generation == generation && s.paths_shift != shift ? 1 : 0;
                // Without this the frames could match merely because the canvas never kept an
                // image.
                EXPECT_TRUE(s.ants_overlay.valid);
            }
            // Compared as a string, since name is a bare pointer and == on two pointers would
            // compare addresses.
            if (selection.name == std::string("cell grid")) {
                EXPECT_GE(moved_frames, 3); // the pans at fit moved the kept paths
                EXPECT_GT(pair.cached.selection_tool_state().ants_overlay.moved_composites, 0u); // and the kept image
            }
        }
    }
}

} // namespace

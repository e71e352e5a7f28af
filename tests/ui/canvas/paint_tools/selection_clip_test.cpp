// The canvas tests its selection by searching the region's bands; every tool
// that clips to the selection must leave the same bytes as testing each pixel
// with QRegion::contains did.
#include "core/paint/gradient_fill.h"
#include "ui/canvas/selection/selection_geometry.h"

#include "tests/ui/canvas/paint_tools/paint_canvas_fixture.h"

#include <QPolygon>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Pairs a way of selecting with a name for the failure messages. The function is applied to a
// fresh canvas each time, so shapes never combine.
struct SelectionShape {
    std::string name;
    std::function<void(CanvasWidget&)> select;
};

QImage soft_mask(QSize size)
{
    QImage mask(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The value peaks at 255 in (30, 25) and drops by 4 per column and 3 per row. At (40,
            // 35) it is 255 - 40 - 30 = 185. For the 60 x 50 size used below the lowest value is
            // 60, at (0, 0), so only the peak is fully selected and no pixel reaches 0.
            mask.scanLine(y)[x] = static_cast<uchar>(std::clamp(255 - 4 * std::abs(x - 30) - 3 * std::abs(y - 25), 0, 255));
        }
    }
    return mask;
}

std::vector<SelectionShape> selection_shapes()
{
    QPolygon lasso;
    // The outline crosses itself twice, so which edge bounds a row on the left changes on the way
    // down.
    lasso << QPoint(3, 4) << QPoint(95, 10) << QPoint(20, 30) << QPoint(90, 75) << QPoint(8, 60) << QPoint(60, 40);
    // Rows through the hole have two separate spans, so a search that stops at the first span of a
    // band would go wrong here.
    QRegion holed = QRegion(QRect(5, 5, 90, 70), QRegion::Ellipse).subtracted(QRegion(QRect(30, 25, 30, 20), QRegion::Ellipse));
    // The plain ellipse runs from x = -20 to 109, past both sides of the 100-pixel document. The
    // empty region stands for no selection at all, which lets edits through everywhere.
    return {
        {"rectangle", [](CanvasWidget& c) { c.set_selection_from_region(QRegion(QRect(10, 8, 60, 50))); }},
        {"ellipse", [](CanvasWidget& c) { c.set_selection_from_region(QRegion(QRect(-20, 5, 130, 70), QRegion::Ellipse)); }},
        {"holed ellipse", [holed](CanvasWidget& c) { c.set_selection_from_region(holed); }},
        {"lasso", [lasso](CanvasWidget& c) { c.set_selection_from_region(QRegion(lasso, Qt::OddEvenFill)); }},
        {"empty", [](CanvasWidget& c) { c.set_selection_from_region(QRegion()); }},
        {"soft", [](CanvasWidget& c) {
             // The mask is placed at the rect's corner, so its peak falls on document pixel (40,
             // 35).
             QRect const rect(10, 10, 60, 50);
             c.set_selection_from_mask(QRegion(rect), rect, soft_mask(rect.size()));
         }},
    };
}

// What the canvas tested before: every pixel against the region itself.
bool region_walk_allows(CanvasWidget const& canvas, int x, int y)
{
    // An empty region means nothing is selected, and this must be asked first because contains()
    // would reject every pixel.
    if (canvas.selection_region().isEmpty()) {
        return true;
    }
    // A region only knows inside and outside. With partial alpha the mask decides instead, and any
    // value above 0 counts as allowed.
    if (canvas.selection_has_partial_alpha()) {
        return mask_value_at(canvas.selection_mask(), canvas.selection_mask_rect(), QPoint(x, y)) > 0;
    }
    return canvas.selection_region().contains(QPoint(x, y));
}

void prepare(test::PaintCanvas& f)
{
    // The two colours differ in every channel, so a gradient between them shows up in the bytes.
    // Canvases that are compared must both go through here, or their settings would differ.
    f.canvas.set_primary_color(QColor(20, 200, 90));
    f.canvas.set_secondary_color(QColor(250, 10, 160));
    f.canvas.set_fill_shapes(true);
    f.canvas.set_brush_size(9);
    f.canvas.set_brush_softness(40);
}

TEST(SelectionClip, AGradientThroughEachSelectionLeavesTheRegionWalksBytes)
{
    for (SelectionShape const& shape : selection_shapes()) {
        test::PaintCanvas f(test::filled_rgba8(100, 80, 40, 60, 80, 200));
        prepare(f);
        shape.select(f.canvas);
        // The copy has to be taken before the canvas draws, so both gradients start from the same
        // pixels.
        Document expected = f.document;
        EditOptions reference = edit_options(f.canvas.primary_color(), f.canvas.secondary_color(), f.canvas.brush_size(),
            f.canvas.brush_opacity(), f.canvas.brush_softness(), f.canvas.fill_shapes(), false, f.canvas, 100, 0.0);
        // For a hard selection the canvas's own lookup is replaced by QRegion::contains, which
        // makes the reference independent of the band search. Empty and soft selections keep the
        // options as built from the canvas.
        if (f.canvas.has_selection() && !f.canvas.selection_has_partial_alpha()) {
            QRegion const region = f.canvas.selection_region();
            // The region is captured by value, so the reference does not follow later changes to
            // the canvas's selection.
            reference.selection_contains = [region](int x, int y) { return region.contains(QPoint(x, y)); };
            reference.selection_coverage = [region](int x, int y) { return region.contains(QPoint(x, y)) ? 1.0f : 0.0f; };
        }
        velmor::draw_gradient(expected, expected.layers().back().id(), 5, 7, 93, 70, reference,
            f.canvas.current_gradient_options());
        f.canvas.draw_gradient(QPoint(5, 7), QPoint(93, 70));
        auto const bytes = [](Layer const& layer) {
            auto const data = layer.pixels().data();
            return std::vector<std::uint8_t>(data.begin(), data.end());
        };
        EXPECT_EQ(bytes(f.layer()), bytes(expected.layers().back())) << shape.name;
        // Two documents left untouched would be equal as well, so the result is also compared with
        // a freshly filled layer.
        EXPECT_NE(bytes(f.layer()), bytes(test::PaintCanvas(test::filled_rgba8(100, 80, 40, 60, 80, 200)).layer()))
            << shape.name << " painted nothing";
    }
}

// The mask tools clip by the selection's pixels: where it allows fully, a
// clipped edit writes what the unclipped one does, where it does not the mask
// keeps its value, and a feathered edge goes part of the way.
TEST(SelectionClip, MaskToolsThroughEachSelectionChangeWhatTheRegionWalkAllows)
{
    std::vector<std::pair<std::string, std::function<void(CanvasWidget&)>>> const tools = {
        {"gradient", [](CanvasWidget& c) { c.draw_mask_gradient(QPoint(0, 3), QPoint(99, 60)); }},
        {"ellipse", [](CanvasWidget& c) { c.draw_mask_ellipse(QPoint(4, 2), QPoint(96, 78), false); }},
        {"brush", [](CanvasWidget& c) {
             // The segment is drawn directly, with no mouse press to start a stroke, so the
             // tracking is reset by hand first.
             c.clear_brush_stroke_tracking();
             c.draw_mask_brush_segment(QPointF(2, 40), QPointF(98, 30), false);
         }},
    };
    for (auto const& [tool, draw] : tools) {
        auto with_mask = [](test::PaintCanvas& f) {
            PixelBuffer mask(100, 80, PixelFormat::gray8());
            // 17 marks a mask pixel as untouched; the counts below take every other value as
            // painted.
            mask.clear(17);
            f.layer().set_mask(LayerMask{Rect::from_size(100, 80), mask});
            f.canvas.set_layer_edit_target(CanvasWidget::LayerEditTarget::LayerMask);
            prepare(f);
        };
        // The same drawing without a selection gives the value a fully allowed pixel must reach.
        test::PaintCanvas unclipped;
        with_mask(unclipped);
        draw(unclipped.canvas);
        for (SelectionShape const& shape : selection_shapes()) {
            test::PaintCanvas f;
            with_mask(f);
            shape.select(f.canvas);
            draw(f.canvas);
            QRegion const region = f.canvas.selection_region();
            int mismatches = 0;
            int changed = 0;
            int faded = 0;
            for (int y = 0; y < 80; ++y) {
                for (int x = 0; x < 100; ++x) {
                    bool const allowed
                        = region_walk_allows(f.canvas, x, y) && (region.isEmpty() || region.contains(QPoint(x, y)));
                    // With no selection there is no alpha to read, so each pixel counts as fully
                    // allowed.
                    int const alpha = region.isEmpty() ? 255 : f.canvas.selection_alpha_at(QPoint(x, y));
                    int const full = *unclipped.layer().mask()->pixels.pixel(x, y);
                    int const got = *f.layer().mask()->pixels.pixel(x, y);
                    if (!allowed || alpha == 0) {
                        mismatches += got != 17 ? 1 : 0;
                    } else if (alpha == 255) {
                        mismatches += got != full ? 1 : 0;
                    } else {
                        // A partly selected pixel may end anywhere from the old value to the
                        // unclipped one. If the unclipped edit writes 200, anything from 17 to 200
                        // passes; min and max cover edits that darken.
                        mismatches += got < std::min(17, full) || got > std::max(17, full) ? 1 : 0;
                        // Only values strictly between the two ends count as faded, since a clip
                        // that was merely on or off would also pass the range check above.
                        faded += got != 17 && got != full ? 1 : 0;
                    }
                    changed += *f.layer().mask()->pixels.pixel(x, y) != 17 ? 1 : 0;
                }
            }
            // Mismatches are tallied over all 8000 pixels, so a broken clip gives one message per
            // tool and shape instead of thousands.
            EXPECT_EQ(mismatches, 0) << tool << " through " << shape.name;
            EXPECT_GT(changed, 0) << tool << " through " << shape.name << " painted nothing";
            if (f.canvas.selection_has_partial_alpha()) {
                EXPECT_GT(faded, 0) << tool << " through " << shape.name << " has no feathered edge";
            }
        }
    }
}

} // namespace

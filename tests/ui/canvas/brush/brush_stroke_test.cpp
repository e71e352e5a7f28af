/*
 * Checks what brush and eraser strokes leave in the layer's pixels, and the state a stroke carries
 * from one pointer sample to the next. Some tests send whole strokes or mouse events through the
 * canvas fixture and then read alpha and colour. Others call the steps of a stroke directly,
 * smoothing, axis lock and dab walk, and read the tracking fields after each call. Those steps
 * depend on their order: tracking is cleared or begun first, and each later call continues from
 * the point the last one stored.
 */
#include "core/model/layer_locks.h"
#include "core/paint/brush_paint.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"

#include "tests/ui/canvas/paint_tools/paint_canvas_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Returns 0 for a layer with no pixels or no paint, so a stroke that drew nothing fails the lower
// bounds of the tests below.
int max_alpha(Layer const& layer)
{
    int best = 0;
    PixelBuffer const& pixels = layer.pixels();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            best = std::max<int>(best, pixels.pixel(x, y)[3]);
        }
    }
    return best;
}

// A loop that crosses itself several times.
std::vector<QPointF> crossing_stroke()
{
    return {{20.3, 20.2}, {60.1, 60.4}, {60.2, 20.1}, {20.4, 60.3}, {20.1, 20.4}, {61.3, 40.2}, {19.6, 40.7}};
}

TEST(BrushStroke, OneStrokeNeverExceedsItsOpacityWhereItCrossesItself)
{
    struct Case {
        int size;
        int softness;
    };
    // Soft brushes take the dab walk, hard ones the segment primitives.
    for (Case const c : {Case{12, 60}, Case{9, 0}, Case{1, 0}}) {
        test::PaintCanvas f;
        f.canvas.set_brush_size(c.size);
        f.canvas.set_brush_softness(c.softness);
        f.canvas.set_brush_opacity(50);
        f.stroke(crossing_stroke());
        // Each crossing is covered at least twice. If passes added up, the second would cover half
        // of what was left, 127.5 + 63.75, and the maximum would be near 191 instead of 128.
        int const alpha = max_alpha(f.layer());
        EXPECT_GE(alpha, 120) << c.size;
        EXPECT_LE(alpha, 128) << c.size; // 50 % of 255 and the 5e-4 slack
        EXPECT_EQ(f.labels, QStringList{"Brush stroke"});
        ASSERT_FALSE(f.reasons.empty());
        EXPECT_EQ(f.reasons.back(), CanvasWidget::DocumentChangeReason::StrokeFinished);
        EXPECT_EQ(f.reasons.front(), CanvasWidget::DocumentChangeReason::StrokeInProgress);
    }
}

TEST(BrushStroke, BuildUpKeepsDarkeningAndASecondStrokeAddsToTheFirst)
{
    test::PaintCanvas f;
    f.canvas.set_brush_opacity(50);
    f.canvas.set_brush_softness(0);
    f.canvas.set_brush_build_up(true);
    f.stroke(crossing_stroke());
    // One pass at 50 % gives at most 128, so a value above 150 can come only from passes of the
    // same stroke adding up.
    EXPECT_GT(max_alpha(f.layer()), 150);

    test::PaintCanvas g;
    g.canvas.set_brush_opacity(50);
    g.canvas.set_brush_softness(0);
    g.stroke({{30, 30}, {50, 30}});
    int const once = g.pixel(40, 30)[3];
    g.stroke({{30, 30}, {50, 30}});
    // Build-up is off here, so the opacity limit holds for one stroke and not for the layer: the
    // second stroke raises about 128 to about 191.
    EXPECT_GT(g.pixel(40, 30)[3], once + 50);
}

TEST(BrushStroke, PreserveTransparencyAndTheBackgroundRule)
{
    // Half the layer opaque grey, half transparent.
    PixelBuffer pixels = test::filled_rgba8(100, 80, 0, 0, 0, 0);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 50; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = p[1] = p[2] = 128;
            p[3] = 255;
        }
    }
    for (bool const erase : {false, true}) {
        test::PaintCanvas f(pixels);
        set_layer_locks_transparent_pixels(f.layer(), true);
        f.canvas.set_primary_color(QColor(255, 0, 0));
        f.canvas.set_tool(erase ? CanvasTool::Eraser : CanvasTool::Brush);
        // The stroke starts on the opaque half and ends on the transparent one, so one stroke
        // tests both sides of the lock.
        f.stroke({{30, 40}, {70, 40}});
        EXPECT_EQ(f.pixel(70, 40)[3], 0) << erase;
        if (erase) {
            // With transparency locked the Eraser may not lower the alpha, and it leaves the grey
            // as it was instead of painting a colour over it.
            EXPECT_EQ(f.pixel(30, 40)[3], 255);
            EXPECT_EQ(f.pixel(30, 40)[0], 128);
        } else {
            EXPECT_EQ(f.pixel(30, 40)[0], 255);
            EXPECT_EQ(f.pixel(30, 40)[3], 255);
        }
    }
    // A "Background" layer smaller than the document blends over white
    // outside its old bounds.
    test::PaintCanvas b(test::filled_rgba8(100, 80, 0, 0, 255, 255), "Background");
    b.layer().set_pixels(test::filled_rgba8(20, 20, 0, 0, 255, 255));
    // The layer's pixels were replaced behind the canvas's back, so it has to be told before the
    // next stroke.
    b.canvas.document_changed();
    b.canvas.set_brush_opacity(50);
    b.canvas.set_brush_softness(0);
    b.canvas.set_brush_size(5);
    b.stroke({{60, 40}, {64, 40}});
    std::uint8_t const* p = b.pixel(62, 40);
    // The stroke lies outside the 20 x 20 pixels the layer now has. Half-opaque black over white
    // gives 255 x 0.5, about 128, with full alpha; over transparency the alpha would be about 128
    // instead.
    EXPECT_EQ(p[3], 255);
    EXPECT_NEAR(p[0], 128, 1);
    EXPECT_NEAR(p[2], 128, 1);
}

TEST(BrushStroke, PaletteStrokesAreHardAndUseOnlyPaletteColours)
{
    test::PaintCanvas f;
    PaletteEditing palette;
    palette.colors = {RgbColor{0, 0, 0}, RgbColor{255, 255, 255}, RgbColor{200, 30, 30}};
    palette.revision = 7;
    f.document.palette_editing() = palette;
    // This colour is not in the palette. Painted pixels must take the nearest entry, 200, 30, 30,
    // not the colour as chosen.
    f.canvas.set_primary_color(QColor(210, 40, 20));
    f.canvas.set_brush_size(20);
    f.canvas.set_brush_softness(100);
    f.stroke({{30.5, 40.5}, {60.5, 40.5}});
    int painted = 0;
    // The searched area leaves some room around the stroke, which with its radius of 10 reaches
    // from about 20 to 71 across and from 30 to 51 down.
    for (int y = 25; y < 56; ++y) {
        for (int x = 15; x < 76; ++x) {
            std::uint8_t const* p = f.pixel(x, y);
            ASSERT_TRUE(p[3] == 0 || p[3] == 255) << x << "," << y;
            if (p[3] == 255) {
                ++painted;
                EXPECT_EQ(QColor(p[0], p[1], p[2]), QColor(200, 30, 30));
            }
        }
    }
    EXPECT_GT(painted, 100);
    // The soft rim below 0.5 coverage is left alone.
    EXPECT_EQ(f.pixel(45, 50)[3], 0);
    EXPECT_EQ(f.pixel(45, 40)[3], 255);
}

TEST(BrushStroke, SmoothingIgnoresTinyMovesAndDrawsSharpTurnsStraight)
{
    test::PaintCanvas f;
    f.canvas.clear_brush_stroke_tracking();
    f.canvas.begin_brush_smoothing(QPointF(10, 10));
    // A move of 0.005 each way draws nothing and is not stored as the last input, so the next
    // distance is still measured from 10, 10.
    EXPECT_TRUE(f.canvas.advance_smoothed_brush_stroke(QPointF(10.005, 10.005), false).isEmpty());
    EXPECT_EQ(f.canvas.stroke_tracking().smoothing_last_input, QPointF(10, 10));
    EXPECT_FALSE(f.canvas.stroke_tracking().smoothing_drew);
    // A straight run draws a curve to the midpoint of the last two samples.
    EXPECT_FALSE(f.canvas.advance_smoothed_brush_stroke(QPointF(30, 10), false).isEmpty());
    // The curve stops halfway between the samples, (10 + 30) / 2 = 20, and the next one continues
    // from there to (30 + 50) / 2 = 40. The drawn stroke therefore trails the pointer by half a
    // step.
    EXPECT_EQ(f.canvas.stroke_tracking().smoothing_curve_end, QPointF(20, 10));
    EXPECT_FALSE(f.canvas.advance_smoothed_brush_stroke(QPointF(50, 10), false).isEmpty());
    EXPECT_EQ(f.canvas.stroke_tracking().smoothing_curve_end, QPointF(40, 10));
    // A turn back (cosine below 0.35) ends at the sample itself: two straight segments.
    f.canvas.advance_smoothed_brush_stroke(QPointF(45, 30), false);
    // The direction changes from (20, 0) to (-5, 20), whose cosine is -5 / 20.6, about -0.24. The
    // stroke goes right up to the sample, so the corner is not rounded off.
    EXPECT_EQ(f.canvas.stroke_tracking().smoothing_curve_end, QPointF(45, 30));
    EXPECT_EQ(f.canvas.stroke_tracking().smoothing_last_input, QPointF(45, 30));
}

TEST(BrushStroke, AClickPaintsExactlyOneDab)
{
    test::PaintCanvas f;
    f.canvas.set_brush_size(20);
    f.canvas.set_brush_softness(50);
    f.canvas.set_brush_opacity(70);
    f.mouse(QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton, Qt::LeftButton);
    PixelBuffer const pressed = f.layer().pixels();
    // The vector owns its bytes, so the comparison after the release is with the state at the
    // press, whatever the stroke does to the layer's buffer later.
    std::vector<std::uint8_t> const after_press(pressed.data().begin(), pressed.data().end());
    f.mouse(QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(std::equal(after_press.begin(), after_press.end(), f.layer().pixels().data().begin()));
    // One dab of radius 10 at the press point, 70 % at its centre.
    EXPECT_NEAR(f.pixel(40, 40)[3], 178, 1);
    int painted = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (f.pixel(x, y)[3] > 0) {
                ++painted;
                // Half a pixel is allowed beyond the radius of 10, for pixels the rim only partly
                // covers.
                EXPECT_LE(std::hypot(x - 40, y - 40), 10.5) << x << "," << y;
            }
        }
    }
    // A full disc of radius 10 has about 314 pixels; the soft rim may lose some of them to an
    // alpha of 0.
    EXPECT_GT(painted, 200);
}

TEST(BrushStroke, ShiftLocksTheAxisWithTiesHorizontal)
{
    test::PaintCanvas f;
    f.canvas.begin_axis_constrained_stroke(QPointF(10, 10));
    // The first move with Shift picks the axis, 10 across against 4 down. The next point is mostly
    // vertical, yet the stroke stays on its row, because the choice holds until a new stroke
    // begins.
    EXPECT_EQ(f.canvas.axis_constrained_stroke_point(QPointF(20, 14), Qt::ShiftModifier), QPointF(20, 10));
    EXPECT_EQ(f.canvas.axis_constrained_stroke_point(QPointF(12, 40), Qt::ShiftModifier), QPointF(12, 10));
    EXPECT_EQ(f.canvas.axis_constrained_stroke_point(QPointF(12, 40), Qt::NoModifier), QPointF(12, 40));
    f.canvas.begin_axis_constrained_stroke(QPointF(10, 10));
    // A new start is needed for each new choice of axis. Here 5 across equals 5 down, and the tie
    // goes to the horizontal.
    EXPECT_EQ(f.canvas.axis_constrained_stroke_point(QPoint(15, 15), Qt::ShiftModifier), QPoint(15, 10));
    f.canvas.begin_axis_constrained_stroke(QPointF(10, 10));
    EXPECT_EQ(f.canvas.axis_constrained_stroke_point(QPointF(11, 18), Qt::ShiftModifier), QPointF(10, 18));

    // Through the canvas: a Shift stroke stays on its row.
    test::PaintCanvas g;
    g.canvas.set_brush_size(1);
    // This canvas has no earlier stroke, so Shift at the press has no previous end to draw a line
    // from and only locks the axis.
    g.stroke({{20, 40}, {30, 44}, {50, 47}}, Qt::ShiftModifier);
    EXPECT_GT(g.pixel(50, 40)[3], 0);
    EXPECT_EQ(g.pixel(50, 47)[3], 0);
}

TEST(BrushStroke, TheDabWalkCarriesItsSpacingAcrossSegments)
{
    test::PaintCanvas f;
    f.canvas.set_brush_size(16);
    f.canvas.set_brush_softness(50);
    f.canvas.clear_brush_stroke_tracking();
    f.canvas.draw_brush_at(QPoint(20, 40), false);
    EXPECT_EQ(f.canvas.stroke_tracking().last_dab, QPointF(20, 40));
    f.canvas.draw_brush_segment(QPointF(20, 40), QPointF(25, 40), false, false);
    // Size 16 gives a spacing of 2, so the dabs after 20 fall on 22 and 24. The last pixel up to
    // 25 is carried over as a distance of 1.
    EXPECT_EQ(f.canvas.stroke_tracking().last_dab, QPointF(24, 40));
    EXPECT_DOUBLE_EQ(f.canvas.stroke_tracking().carried_distance, 1.0);
    // The next segment's first dab lies one spacing after the last.
    f.canvas.draw_brush_segment(QPointF(25, 40), QPointF(26.5, 40), false, false);
    // The carried 1 needs just 1 more, which puts the dab at 26 and leaves 0.5. Starting afresh at
    // 25 would put the next dab at 27, beyond this segment.
    EXPECT_EQ(f.canvas.stroke_tracking().last_dab, QPointF(26, 40));
    EXPECT_DOUBLE_EQ(f.canvas.stroke_tracking().carried_distance, 0.5);
}

TEST(BrushStroke, ShiftClickDrawsALineFromThePreviousStrokeEnd)
{
    test::PaintCanvas f;
    f.canvas.set_brush_size(3);
    f.canvas.set_brush_softness(0);
    f.stroke({{10, 10}, {10, 10}});
    // Two equal points make a click. A brush of size 3 cannot reach 25 or 40 from either click, so
    // paint there comes from the joining line.
    f.stroke({{60, 10}, {60, 10}}, Qt::ShiftModifier);
    for (int x : {10, 25, 40, 60}) {
        EXPECT_GT(f.pixel(x, 10)[3], 200) << x;
    }
}

} // namespace

// The runs of painted pixels along one row (or column) of the layer.
std::vector<std::pair<int, int>> painted_runs(test::PaintCanvas& f, int fixed, bool row, int length)
{
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < length; ++i) {
        bool const painted = (row ? f.pixel(i, fixed) : f.pixel(fixed, i))[3] != 0;
        // Both ends of a run are included. A pixel right after the last run extends it and any
        // other starts a new one: painted pixels 3, 4 and 7 give the runs 3 to 4 and 7 to 7. Any
        // alpha above 0 counts as painted.
        if (painted && (runs.empty() || runs.back().second != i - 1)) {
            runs.push_back({i, i});
        } else if (painted) {
            runs.back().second = i;
        }
    }
    return runs;
}

// A hard round brush drawn straight across, on a pixel row or between rows:
// its edges are straight (each row one run at least as long as the stroke,
// from the first painted row on) and its caps carry no lone pixel (each row
// and column one run of three pixels or more).
TEST(BrushStroke, AHardRoundStrokeHasStraightEdgesAndRoundCaps)
{
    for (int const size : {18, 25}) {
        // Even and odd sizes are each tried on a pixel row, halfway between rows and on either
        // side of halfway, as rounding of the edges can differ between them.
        for (double const y : {40.0, 40.3, 40.5, 40.7}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " at y " << y);
            test::PaintCanvas f;
            f.canvas.set_brush_size(size);
            f.canvas.set_brush_softness(0);
            std::vector<QPointF> points;
            // The steps of 3 end exactly on 68, the column each painted row has to reach below.
            for (double x = 20; x <= 68; x += 3) {
                points.push_back({x, y});
            }
            f.stroke(points);
            int rows = 0;
            for (int py = 0; py < 80; ++py) {
                std::vector<std::pair<int, int>> const runs = painted_runs(f, py, true, 100);
                if (runs.empty()) {
                    continue;
                }
                ++rows;
                ASSERT_EQ(runs.size(), 1u) << "row " << py;
                EXPECT_LE(runs[0].first, 20) << "row " << py << " reaches back to the stroke's start";
                EXPECT_GE(runs[0].second, 68) << "row " << py << " reaches on to its end";
            }
            // Rows without paint are skipped above, so this count makes sure that the stroke has
            // nearly its full height and that the row checks really ran.
            EXPECT_GE(rows, size - 2);
            for (int px = 0; px < 100; ++px) {
                std::vector<std::pair<int, int>> const runs = painted_runs(f, px, false, 80);
                if (!runs.empty()) {
                    ASSERT_EQ(runs.size(), 1u) << "column " << px;
                    EXPECT_GE(runs[0].second - runs[0].first + 1, 3) << "column " << px << " is no lone nub";
                }
            }
        }
    }
}

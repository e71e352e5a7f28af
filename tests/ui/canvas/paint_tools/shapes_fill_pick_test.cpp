/*
 * Checks the path from a drag to pixels: which rectangle a drag yields, what the preview shows
 * while the button is down and what is written at the release. Fills and colour picks are covered
 * too. Geometry and grey flood fill run as plain functions, while the rest goes through
 * PaintCanvas, either with mouse events or by calling the canvas's drawing methods directly. Tests
 * that look at a drag in progress send press, move and release one by one and grab the widget
 * before the release. Direct line and rectangle calls clear the brush stroke tracking first.
 */
#include "ui/canvas/paint_tools/mask_flood_fill.h"
#include "ui/canvas/paint_tools/shape_geometry.h"

#include "tests/ui/canvas/paint_tools/paint_canvas_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(ShapeDrag, RectanglesFromTheDragRules)
{
    // QRect built from two points includes both, so a drag from (10, 10) to (40, 20) is 31 x 11
    // pixels, not 30 x 10.
    struct Case {
        QPoint start, current;
        bool square, from_centre;
        MarqueeStyle style;
        QSize fixed;
        QRect expected;
    };
    // Passed along with the Normal style, where the fixed size must leave no trace in the result.
    QSize const no_size(1024, 768);
    // Square takes the shorter side: spans of 30 and 10 give 11 x 11. From the centre, the start
    // is the middle and the spans count both ways, so 30 and 10 give 60 x 20 from (-20, 0). A
    // fixed size ignores the pointer, and from the centre it starts at 10 - 50 = -40 and 10 - 25 =
    // -15. A 2:1 ratio over a width of 31 gives a height of 15.5, rounded to 16, and keeps the
    // start as the right edge when dragging left.
    for (Case const& c : {
             Case{{10, 10}, {40, 20}, false, false, MarqueeStyle::Normal, no_size, QRect(QPoint(10, 10), QPoint(40, 20))},
             Case{{10, 10}, {40, 20}, true, false, MarqueeStyle::Normal, no_size, QRect(10, 10, 11, 11)},
             Case{{10, 10}, {-20, 40}, true, false, MarqueeStyle::Normal, no_size, QRect(QPoint(-20, 10), QPoint(10, 40))},
             Case{{10, 10}, {40, 20}, false, true, MarqueeStyle::Normal, no_size, QRect(QPoint(-20, 0), QPoint(39, 19))},
             Case{{10, 10}, {40, 20}, false, false, MarqueeStyle::FixedSize, QSize(100, 50), QRect(10, 10, 100, 50)},
             Case{{10, 10}, {-90, 0}, false, false, MarqueeStyle::FixedSize, QSize(100, 50), QRect(10, 10, 100, 50)},
             Case{{10, 10}, {40, 20}, false, true, MarqueeStyle::FixedSize, QSize(100, 50), QRect(-40, -15, 100, 50)},
             Case{{10, 10}, {40, 50}, false, false, MarqueeStyle::FixedRatio, QSize(2, 1), QRect(10, 10, 31, 16)},
             Case{{10, 10}, {-20, 50}, false, false, MarqueeStyle::FixedRatio, QSize(2, 1), QRect(QPoint(-20, 10), QPoint(10, 25))},
         }) {
        ShapeDragRules rules;
        rules.square = c.square;
        rules.from_centre = c.from_centre;
        rules.style = c.style;
        rules.fixed_size = c.fixed;
        EXPECT_EQ(shape_drag_rect(c.start, c.current, rules), c.expected) << c.current.x() << "," << c.current.y();
    }
    // For a tool that is not a box, square does not shrink the rectangle: it stays 31 x 11. The
    // drag runs up and to the left, so the corners must also be put in order.
    ShapeDragRules line;
    line.box_tool = false;
    line.square = true;
    EXPECT_EQ(shape_drag_rect(QPoint(40, 20), QPoint(10, 10), line), QRect(QPoint(10, 10), QPoint(40, 20)));
}

TEST(Shapes, AHalfOpacityLineCrossingItselfBlendsOnce)
{
    test::PaintCanvas f;
    f.canvas.set_brush_opacity(50);
    f.canvas.set_brush_size(5);
    f.canvas.set_brush_softness(0);
    // Cleared once for both lines, so they count as one stroke. Clearing again between them would
    // let the second line blend over the first.
    f.canvas.clear_brush_stroke_tracking();
    f.canvas.draw_line(QPoint(10, 40), QPoint(90, 40), false);
    f.canvas.draw_line(QPoint(50, 10), QPoint(50, 70), false);
    // Half of 255 is about 128. Blending twice at the crossing would give 255 * 0.75, about 191.
    EXPECT_NEAR(f.pixel(50, 40)[3], 128, 1);
    EXPECT_NEAR(f.pixel(20, 40)[3], 128, 1);
    // Through the tool: one drag is one shape, with its undo label.
    test::PaintCanvas g;
    g.canvas.set_tool(CanvasTool::Rectangle);
    g.canvas.set_brush_size(1);
    // The extra point on the way checks that only the release draws: a shape per move would add
    // more labels.
    g.stroke({{10, 10}, {30, 20}, {40, 20}});
    EXPECT_EQ(g.labels, QStringList{"Shape"});
    EXPECT_EQ(g.pixel(25, 10)[3], 255);
    // (25, 15) is inside the outline and stays transparent, because this canvas was not told to
    // fill shapes.
    EXPECT_EQ(g.pixel(25, 15)[3], 0);
    EXPECT_FALSE(g.reasons.empty());
}

TEST(Shapes, TheDragShowsALivePreviewAndNothingIsDrawnBeforeTheRelease)
{
    test::PaintCanvas f;
    f.canvas.set_tool(CanvasTool::Line);
    f.canvas.set_primary_color(QColor(255, 0, 0));
    f.canvas.set_brush_size(4);
    f.mouse(QEvent::MouseButtonPress, QPointF(10, 40), Qt::LeftButton, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, QPointF(90, 40), Qt::NoButton, Qt::LeftButton);
    // grab() renders the widget as it is now, in the middle of the drag, so the preview is part of
    // the image.
    QImage const frame = f.canvas.grab().toImage();
    QPoint const middle = f.canvas.widget_position(QPoint(50, 40));
    EXPECT_EQ(frame.pixelColor(middle), QColor(255, 0, 0));
    // The line is visible on screen, yet the layer's pixel still has alpha 0; the document changes
    // at the release only.
    EXPECT_EQ(f.pixel(50, 40)[3], 0);
    f.mouse(QEvent::MouseButtonRelease, QPointF(90, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.pixel(50, 40)[0], 255);
    EXPECT_EQ(f.pixel(50, 40)[3], 255);
}

TEST(Shapes, BoxAndMarqueeDragsShowTheirSizeBesideThePointer)
{
    // The read-out sits right of and below the pointer; its light glyphs
    // stand out on an opaque red layer. Every box drag of the same two
    // points shows the same "31 x 21 px".
    auto readout_area = [](CanvasTool tool) {
        // The 300 x 200 document fits in the 400 x 300 widget at zoom 1, and the red layer gives
        // the read-out a plain background.
        test::PaintCanvas f(test::filled_rgba8(300, 200, 255, 0, 0, 255), "Layer 1", 300, 200);
        f.canvas.set_tool(tool);
        f.mouse(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton);
        f.mouse(QEvent::MouseMove, QPointF(40, 30), Qt::NoButton, Qt::LeftButton);
        QPoint const pointer = f.canvas.widget_position(QPoint(40, 30));
        // The area is copied before the release, while the drag is still running. It hangs from
        // the pointer, so each tool is sampled at the same spot.
        QImage const area = f.canvas.grab().toImage().copy(QRect(pointer + QPoint(12, 20), QSize(110, 40)));
        f.mouse(QEvent::MouseButtonRelease, QPointF(40, 30), Qt::LeftButton, Qt::NoButton);
        // A common format without alpha lets the images be compared by colour alone.
        return area.convertToFormat(QImage::Format_RGB32);
    };
    auto light_pixels = [](QImage const& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                QColor const c = image.pixelColor(x, y);
                // All three channels must be high. The red layer has green and blue at 0, so it
                // never counts as light.
                count += c.red() > 200 && c.green() > 200 && c.blue() > 200 ? 1 : 0;
            }
        }
        return count;
    };
    QImage const rectangle = readout_area(CanvasTool::Rectangle);
    // The other tools are compared with this image, so it must really contain text; otherwise two
    // blank areas would match and prove nothing. ASSERT stops the test here for that reason.
    ASSERT_GT(light_pixels(rectangle), 10) << "the Rectangle drag shows its size";
    struct Case {
        CanvasTool tool;
        bool shows;
    };
    // The lasso has no box to measure, so its area must hold no light pixel at all.
    for (Case const c : {Case{CanvasTool::Ellipse, true}, Case{CanvasTool::Marquee, true},
             Case{CanvasTool::EllipticalMarquee, true}, Case{CanvasTool::Lasso, false}}) {
        QImage const area = readout_area(c.tool);
        if (c.shows) {
            EXPECT_TRUE(area == rectangle) << "tool " << static_cast<int>(c.tool);
        } else {
            EXPECT_EQ(light_pixels(area), 0) << "tool " << static_cast<int>(c.tool);
        }
    }
}

TEST(Shapes, ThePreviewShowsWhatTheTargetWillShowAfterTheRelease)
{
    // A filled rectangle at full opacity dragged over an opaque blue layer;
    // the middle of the live preview is sampled. A layer mask previews in
    // the painting colour; the quick mask and a channel overlay preview the
    // tint the written grey will get; a channel shown alone previews grey.
    auto grey_buffer = [](int width, int height, std::uint8_t value) {
        PixelBuffer pixels(width, height, PixelFormat::gray8());
        pixels.clear(value);
        return pixels;
    };
    // target selects what the drag would write to, primary is the painting colour, and shown is
    // the expected screen colour in the middle of the rectangle.
    struct Case {
        char const* name;
        std::function<void(test::PaintCanvas&)> target;
        QColor primary;
        QColor shown;
    };
    // Returns a function for the table. mode and grey_buffer are captured by value, because the
    // outer call has returned by the time the function runs.
    auto alpha_channel = [grey_buffer](MaskDisplayMode mode) {
        return [grey_buffer, mode](test::PaintCanvas& f) {
            std::uint64_t const id = f.document.allocate_channel_id();
            DocumentChannel channel(id, "Alpha 1", DocumentChannelKind::alpha, grey_buffer(100, 80, 0));
            channel.set_display_info(DocumentChannelDisplayInfo{RgbColor{0, 255, 0}, 0.5f, 0});
            f.document.add_channel(std::move(channel));
            // The channel must be in the document before its id can become the edit target.
            f.canvas.set_document_channel_edit_target(id, mode);
        };
    };
    // Red at about 71 % over blue gives (180, 0, 75), for the layer and its mask alike. White on
    // the quick mask adds no tint, so the blue stays; black adds half red, (128, 0, 128). The
    // channel's display colour is green at 0.5, so black there gives (0, 128, 128).
    Case const cases[] = {
        {"layer", [](test::PaintCanvas&) {}, QColor(255, 0, 0), QColor(180, 0, 75)},
        {"layer mask",
            [grey_buffer](test::PaintCanvas& f) {
                f.layer().set_mask(LayerMask{Rect{0, 0, 100, 80}, grey_buffer(100, 80, 255), 255, false});
                f.canvas.set_layer_edit_target(LayerEditTarget::LayerMask);
            },
            QColor(255, 0, 0), QColor(180, 0, 75)},
        {"quick mask, white", [](test::PaintCanvas& f) { f.canvas.set_quick_mask_active(true); }, QColor(255, 255, 255),
            QColor(0, 0, 255)},
        {"quick mask, black", [](test::PaintCanvas& f) { f.canvas.set_quick_mask_active(true); }, QColor(0, 0, 0),
            QColor(128, 0, 128)},
        {"channel alone", alpha_channel(MaskDisplayMode::ChannelOnly), QColor(255, 255, 255), QColor(255, 255, 255)},
        {"channel overlay", alpha_channel(MaskDisplayMode::Overlay), QColor(0, 0, 0), QColor(0, 128, 128)},
    };
    for (Case const& c : cases) {
        test::PaintCanvas f(test::filled_rgba8(100, 80, 0, 0, 255, 255));
        c.target(f);
        f.canvas.set_tool(CanvasTool::Rectangle);
        f.canvas.set_fill_shapes(true);
        f.canvas.set_brush_opacity(100);
        f.canvas.set_primary_color(c.primary);
        f.mouse(QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton, Qt::LeftButton);
        f.mouse(QEvent::MouseMove, QPointF(60, 50), Qt::NoButton, Qt::LeftButton);
        // (40, 35) is the middle of the drag from (20, 20) to (60, 50), well away from its edges.
        // It must be read before the release, or the finished edit would be sampled instead of the
        // preview.
        QColor const shown = f.canvas.grab().toImage().pixelColor(f.canvas.widget_position(QPoint(40, 35)));
        f.mouse(QEvent::MouseButtonRelease, QPointF(60, 50), Qt::LeftButton, Qt::NoButton);
        // A tolerance of 2 leaves room for rounding when colours are blended for the screen.
        EXPECT_NEAR(shown.red(), c.shown.red(), 2) << c.name;
        EXPECT_NEAR(shown.green(), c.shown.green(), 2) << c.name;
        EXPECT_NEAR(shown.blue(), c.shown.blue(), 2) << c.name;
    }
}

TEST(Shapes, OnePixelWritesOnlyWhereTheLayerAndSelectionAllow)
{
    // The layer sits at (10, 5), so document (12, 7) is its pixel (2, 2).
    struct Case {
        char const* name;
        PixelFormat format;
        QPoint at;
        bool erase;
        bool selected;
        std::vector<std::uint8_t> expected; // the layer's pixel (2, 2) afterwards
    };
    // Painting replaces the bytes, alpha included: 40 is stored as it is, not blended with the old
    // 9. Erasing RGBA sets only the alpha to 0 and keeps the colour. RGB has no alpha to clear, so
    // erasing writes the secondary colour.
    std::vector<Case> const cases = {
        {"paint rgba", PixelFormat::rgba8(), QPoint(12, 7), false, true, {10, 20, 30, 40}},
        {"erase rgba", PixelFormat::rgba8(), QPoint(12, 7), true, true, {9, 9, 9, 0}},
        {"paint rgb", PixelFormat::rgb8(), QPoint(12, 7), false, true, {10, 20, 30}},
        {"erase rgb writes the background colour", PixelFormat::rgb8(), QPoint(12, 7), true, true, {200, 150, 100}},
        {"outside the selection", PixelFormat::rgba8(), QPoint(12, 7), false, false, {9, 9, 9, 9}},
        {"another pixel", PixelFormat::rgba8(), QPoint(13, 7), false, true, {9, 9, 9, 9}},
        {"outside the document", PixelFormat::rgba8(), QPoint(-1, 7), false, true, {9, 9, 9, 9}},
    };
    for (Case const& c : cases) {
        test::PaintCanvas f;
        PixelBuffer pixels(4, 4, c.format);
        pixels.clear(9);
        Layer& layer = f.layer();
        layer.pixels() = std::move(pixels);
        // The bounds must match the new 4 x 4 buffer, since document points are turned into buffer
        // positions through them.
        layer.set_bounds(Rect{10, 5, 4, 4});
        f.canvas.set_secondary_color(QColor(200, 150, 100));
        if (!c.selected) {
            // This selection covers (0, 0) to (4, 4) only and so leaves out document (12, 7).
            f.canvas.set_selection_from_region(QRegion(0, 0, 5, 5));
        }
        f.canvas.draw_pixel(layer, c.at, QColor(10, 20, 30, 40), c.erase);
        std::uint8_t const* pixel = layer.pixels().pixel(2, 2);
        // Compares as many bytes as the format has channels; a fourth byte in RGB would belong to
        // the next pixel.
        EXPECT_EQ(std::vector<std::uint8_t>(pixel, pixel + c.format.channels), c.expected) << c.name;
    }
    // Outside the layer's buffer nothing is written.
    test::PaintCanvas f;
    // x = 100 is one past the last column of the 100-pixel layer.
    f.canvas.draw_pixel(f.layer(), QPoint(100, 40), QColor(1, 2, 3), false);
    EXPECT_EQ(f.pixel(50, 40)[3], 0);
}

TEST(Shapes, OnAMaskAOnePixelRectangleIsFourEdges)
{
    test::PaintCanvas f;
    PixelBuffer mask(100, 80, PixelFormat::gray8());
    mask.clear(0);
    f.layer().set_mask(LayerMask{Rect::from_size(100, 80), mask});
    f.canvas.set_layer_edit_target(CanvasWidget::LayerEditTarget::LayerMask);
    f.canvas.set_primary_color(QColor(255, 255, 255));
    f.canvas.set_brush_size(1);
    f.canvas.clear_brush_stroke_tracking();
    // The returned rectangle includes both corner points, 21 x 11 pixels, and covers what was
    // written.
    QRect const changed = f.canvas.draw_rectangle(QPoint(10, 10), QPoint(30, 20), false);
    EXPECT_EQ(changed, QRect(QPoint(10, 10), QPoint(30, 20)));
    PixelBuffer const& m = f.layer().mask()->pixels;
    int edge = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Each pixel is checked, so a doubled edge, a missing corner or a filled inside would
            // all show.
            bool const on_edge = QRect(QPoint(10, 10), QPoint(30, 20)).contains(x, y)
                && (x == 10 || x == 30 || y == 10 || y == 20);
            EXPECT_EQ(*m.pixel(x, y), on_edge ? 255 : 0) << x << "," << y;
            edge += on_edge ? 1 : 0;
        }
    }
    // Two rows of 21 pixels and two columns of 11 less their shared corners, so 9 each: 60 in
    // total.
    EXPECT_EQ(edge, 2 * 21 + 2 * 9);
}

TEST(Shapes, MaskGradientRunsAlongTheDrag)
{
    test::PaintCanvas f;
    PixelBuffer mask(100, 80, PixelFormat::gray8());
    mask.clear(0);
    f.layer().set_mask(LayerMask{Rect::from_size(100, 80), mask});
    f.canvas.set_layer_edit_target(CanvasWidget::LayerEditTarget::LayerMask);
    f.canvas.set_primary_color(QColor(0, 0, 0));
    f.canvas.set_secondary_color(QColor(255, 255, 255));
    // The drag is horizontal along the top row, so the value depends on x alone and row 5 can be
    // read.
    f.canvas.draw_mask_gradient(QPoint(0, 0), QPoint(99, 0));
    // A reference, not a copy, so the second gradient below is seen through it as well.
    PixelBuffer const& m = f.layer().mask()->pixels;
    EXPECT_EQ(*m.pixel(0, 5), 0);
    EXPECT_EQ(*m.pixel(99, 5), 255);
    // 50 / 99 of the way from 0 to 255 is 128.8, so about 129.
    EXPECT_NEAR(*m.pixel(50, 5), 129, 2);
    // A radial gradient whose ends meet is t = 0 everywhere.
    f.canvas.set_gradient_method(GradientMethod::radial);
    f.canvas.draw_mask_gradient(QPoint(50, 40), QPoint(50, 40));
    // This pixel held 255 after the linear gradient. Reading 0, the primary's grey, shows that a
    // zero-length drag still writes the mask.
    EXPECT_EQ(*m.pixel(99, 5), 0);
}

TEST(Fill, TheMaskFillIsExactAndFourConnected)
{
    PixelBuffer mask(8, 6, PixelFormat::gray8());
    mask.clear(10);
    // A wall of 11 (one off the seed) in column 4, and a diagonal-only neighbour.
    for (int y = 0; y < 6; ++y) {
        *mask.pixel(4, y) = 11;
    }
    *mask.pixel(5, 0) = 11;
    int ticks = 0;
    QRect const filled = flood_fill_gray(mask, QPoint(1, 1), 200, {}, [&] { ++ticks; });
    // The result is the bounding box of the filled pixels: columns 0 to 3 over all six rows. The
    // wall differs from the seed by just 1 and still stops the fill.
    EXPECT_EQ(filled, QRect(0, 0, 4, 6));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(*mask.pixel(x, y), x < 4 ? 200 : (x == 4 || (x == 5 && y == 0) ? 11 : 10)) << x << "," << y;
        }
    }
    EXPECT_TRUE(flood_fill_gray(mask, QPoint(0, 0), 200, {}, {}).isEmpty()); // already the fill value
    // Column 8 is just outside the 8-pixel width; such a seed fills nothing and returns an empty
    // rectangle.
    EXPECT_TRUE(flood_fill_gray(mask, QPoint(8, 0), 1, {}, {}).isEmpty());
    // The predicate closes column 7, although its pixels match the seed. The box still starts at
    // row 0 because (6, 0) is filled, even though (5, 0) is 11 and is not.
    QRect const limited = flood_fill_gray(mask, QPoint(6, 3), 50, [](int x, int) { return x < 7; }, {});
    EXPECT_EQ(limited, QRect(QPoint(5, 0), QPoint(6, 5)));
    EXPECT_EQ(*mask.pixel(7, 3), 10);
}

TEST(Fill, RunFillsMatchAPixelByPixelSearchOnNoise)
{
    // A fixed seed makes the noise the same on every run, so a failing round can be repeated.
    std::mt19937 random(26);
    for (int round = 0; round < 20; ++round) {
        // Sizes run from 40 x 30 to 59 x 39, so widths and heights vary between odd and even.
        int const width = 40 + round;
        int const height = 30 + round / 2;
        PixelBuffer mask(width, height, PixelFormat::gray8());
        for (std::uint8_t& byte : mask.data()) {
            byte = (random() % 100) < 58 ? 7 : 9; // near the percolation threshold: winding regions
        }
        QPoint const seed(static_cast<int>(random() % width), static_cast<int>(random() % height));
        // Copied before either fill runs, so both searches start from the same noise.
        PixelBuffer expected = mask;
        std::uint8_t const target = *mask.pixel(seed.x(), seed.y());
        std::vector<QPoint> stack{seed};
        // Blocks one pixel in eleven along each row, but only from width / 3 onwards. At width 40,
        // (22, 0) is blocked since 154 is a multiple of 11, while (11, 0) is left of column 13 and
        // allowed.
        auto allowed = [width](int x, int y) { return (x * 7 + y * 3) % 11 != 0 || x < width / 3; };
        if (allowed(seed.x(), seed.y())) {
            while (!stack.empty()) {
                QPoint const p = stack.back();
                stack.pop_back();
                // The bounds come first, so the pixel is not read for a point outside. Filled
                // pixels hold 200, which is never the target of 7 or 9, so they are not visited
                // twice and no separate record is needed.
                if (p.x() < 0 || p.y() < 0 || p.x() >= width || p.y() >= height || *expected.pixel(p.x(), p.y()) != target
                    || !allowed(p.x(), p.y())) {
                    continue;
                }
                *expected.pixel(p.x(), p.y()) = 200;
                // A point can be pushed more than once; the check after popping drops the repeats.
                stack.insert(stack.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
            }
        }
        // A blocked seed leaves the reference unfilled, so the run fill is skipped too and both
        // buffers keep their noise.
        if (allowed(seed.x(), seed.y())) {
            flood_fill_gray(mask, seed, 200, allowed, {});
        }
        EXPECT_TRUE(std::equal(mask.data().begin(), mask.data().end(), expected.data().begin())) << round;
    }
}

TEST(Fill, TheFillToolFloodsTheLayerAndTheMask)
{
    test::PaintCanvas f;
    f.canvas.set_tool(CanvasTool::Fill);
    f.canvas.set_primary_color(QColor(0, 128, 255));
    f.stroke({{20, 20}, {20, 20}});
    EXPECT_EQ(f.labels, QStringList{"Fill"});
    // The layer starts uniformly transparent, so a click at (20, 20) must reach the far corner
    // too.
    EXPECT_EQ(QColor(f.pixel(90, 70)[0], f.pixel(90, 70)[1], f.pixel(90, 70)[2]), QColor(0, 128, 255));
    PixelBuffer mask(100, 80, PixelFormat::gray8());
    mask.clear(0);
    f.layer().set_mask(LayerMask{Rect::from_size(100, 80), mask});
    f.canvas.set_layer_edit_target(CanvasWidget::LayerEditTarget::LayerMask);
    f.canvas.set_primary_color(QColor(255, 0, 0));
    EXPECT_EQ(f.canvas.flood_fill(QPoint(3, 3)), QRect(0, 0, 100, 80));
    // The mask stores the primary's grey: red gives 0.299 * 255, about 76.
    EXPECT_EQ(*f.layer().mask()->pixels.pixel(50, 50), 76);
    // The whole mask already holds 76, so a second fill has nothing to change and reports an empty
    // rectangle.
    EXPECT_TRUE(f.canvas.flood_fill(QPoint(3, 3)).isEmpty());
}

TEST(ColorPick, PicksAreOpaqueAndAltPicksOnlyWithToolsThatPick)
{
    PixelBuffer pixels = test::filled_rgba8(100, 80, 0, 0, 0, 0);
    std::uint8_t* p = pixels.pixel(30, 30);
    p[0] = 200;
    p[1] = 100;
    p[2] = 50;
    p[3] = 255;
    test::PaintCanvas f(pixels);
    QColor picked;
    f.canvas.set_color_picked_callback([&](QColor colour) { picked = colour; });
    f.canvas.set_tool(CanvasTool::Eyedropper);
    f.stroke({{30, 30}, {30, 30}});
    EXPECT_EQ(picked, QColor(200, 100, 50));
    // The click's release ends the pick, so no picking state is left over for the next tool.
    EXPECT_FALSE(f.canvas.color_pick_active());
    f.canvas.pick_color(QPoint(60, 60)); // transparent composite
    // Picking where nothing is painted must still give an opaque colour, or later strokes would
    // paint with a transparent primary.
    EXPECT_EQ(f.canvas.primary_color().alpha(), 255);

    // Reset to a colour found nowhere in the picture, so the pick below cannot pass on a leftover
    // value.
    f.canvas.set_primary_color(QColor(1, 2, 3));
    f.canvas.set_tool(CanvasTool::Brush);
    f.stroke({{30, 30}, {30, 30}}, Qt::AltModifier);
    EXPECT_EQ(f.canvas.primary_color(), QColor(200, 100, 50));
    // Alt with the brush picks instead of painting, so no edit has been announced up to here.
    EXPECT_TRUE(f.labels.isEmpty());
    f.canvas.set_primary_color(QColor(1, 2, 3));
    f.canvas.set_tool(CanvasTool::Rectangle);
    f.stroke({{30, 30}, {40, 40}}, Qt::AltModifier);
    // The rectangle tool does not pick on Alt: the primary stays as set and the drag draws a
    // shape, which gives the first and only undo label.
    EXPECT_EQ(f.canvas.primary_color(), QColor(1, 2, 3));
    EXPECT_EQ(f.labels, QStringList{"Shape"});
}

} // namespace

#include "core/paint/shape_drawing.h"

#include "tests/core/pixel_art.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

namespace velmor {
namespace {

using testing::art_from_pixels;
using testing::document_with_layer;
using testing::layer_one;
using testing::pixel_at;

using testing::black;
using testing::clear;
using testing::white;

testing::Legend const legend = {{'.', clear}, {'#', black}, {'w', white}};

EditOptions pen(int size, bool fill = false)
{
    EditOptions options;
    options.size = size;
    options.fill = fill;
    return options;
}

Document blank(int width, int height)
{
    return document_with_layer(width, height, PixelBuffer(width, height, PixelFormat::rgba8()));
}

TEST(ShapeDrawing, ThinOutlinesTraceTheEdgePixels)
{
    Document rectangle = blank(7, 5);
    EXPECT_EQ(draw_rectangle(rectangle, 1, Rect{5, 3, -5, -3}, pen(1), false), (Rect{0, 0, 5, 3}));
    EXPECT_EQ(art_from_pixels(layer_one(rectangle).pixels(), legend),
              (testing::PixelArt{"#####..", "#...#..", "#####..", ".......", "......."}));

    // Points of cx + rx cos, cy + ry sin for centre (5, 3), radii 5 and 3: the
    // outline starts and ends at (10, 3), one column right of the Rect.
    Document ellipse = blank(12, 8);
    EXPECT_EQ(draw_ellipse(ellipse, 1, Rect{0, 0, 10, 6}, pen(1), false), (Rect{0, 0, 11, 7}));
    PixelBuffer const& pixels = layer_one(ellipse).pixels();
    for (PointI32 p : {PointI32{10, 3}, PointI32{0, 3}, PointI32{5, 0}, PointI32{5, 6}})
        EXPECT_EQ(pixel_at(pixels, p.x, p.y), black) << p.x << "," << p.y;
    for (PointI32 p : {PointI32{5, 3}, PointI32{0, 0}, PointI32{10, 0}, PointI32{11, 3}})
        EXPECT_EQ(pixel_at(pixels, p.x, p.y), clear) << p.x << "," << p.y;

    Document empty = blank(4, 4);
    EXPECT_EQ(draw_rectangle(empty, 1, Rect{1, 1, 0, 3}, pen(1), false), Rect{});
    EXPECT_EQ(draw_ellipse(empty, 1, Rect{1, 1, 3, 0}, pen(1), false), Rect{});
}

TEST(ShapeDrawing, AOnceOnlyFilterKeepsThinCornersEven)
{
    // The canvas's filter at low opacity: each pixel is admitted the first time.
    Document document = blank(6, 4);
    EditOptions options = pen(1);
    options.color.a = 128;
    auto seen = std::make_shared<std::set<std::pair<int, int>>>();
    options.pixel_filter = [seen](int x, int y) { return seen->insert({x, y}).second; };
    EXPECT_EQ(draw_rectangle(document, 1, Rect{0, 0, 5, 3}, options, false), (Rect{0, 0, 5, 3}));
    EXPECT_EQ(seen->size(), 12u);
    PixelBuffer const& pixels = layer_one(document).pixels();
    for (auto const& [x, y] : *seen)
        EXPECT_EQ(pixel_at(pixels, x, y), (EditColor{0, 0, 0, 128})) << x << "," << y;
}

TEST(ShapeDrawing, CoverageShapesPaintTheirPixelsAndReturnTheArea)
{
    // Hard filled rectangle: exactly its 100 pixels; the area is widened by
    // ceil(1 / 2 + 1) = 2.
    Document filled = blank(20, 20);
    EXPECT_EQ(draw_rectangle(filled, 1, Rect{5, 5, 10, 10}, pen(1, true), false), (Rect{3, 3, 14, 14}));
    int painted = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            bool const inside = x >= 5 && x < 15 && y >= 5 && y < 15;
            EXPECT_EQ(pixel_at(layer_one(filled).pixels(), x, y), inside ? black : clear) << x << "," << y;
            painted += inside;
        }
    EXPECT_EQ(painted, 100);
    EXPECT_EQ(draw_rectangle(filled, 1, Rect{5, 5, 10, 10}, pen(1, true), false), Rect{})
        << "nothing changed the second time";

    // Size 1 with a corner radius takes the anti-aliased path.
    Document rounded = blank(12, 12);
    EditOptions options = pen(1);
    options.corner_radius = 2;
    EXPECT_FALSE(draw_rectangle(rounded, 1, Rect{1, 1, 10, 10}, options, false).empty());
    int partial = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            std::uint8_t const alpha = layer_one(rounded).pixels().pixel(x, y)[3];
            partial += alpha > 0 && alpha < 255;
        }
    EXPECT_GT(partial, 0);

    Document dot = blank(5, 5);
    EXPECT_FALSE(draw_ellipse(dot, 1, Rect{2, 2, 1, 1}, pen(1, true), false).empty());
    EXPECT_EQ(pixel_at(layer_one(dot).pixels(), 2, 2), black);
}

TEST(ShapeDrawing, CoverageShapesGrowEraseAndHonourLocksAndSelection)
{
    // Paint outside the layer grows it, clipped to the canvas.
    Document grown = document_with_layer(20, 20, PixelBuffer(2, 2, PixelFormat::rgba8()), {8, 8});
    EXPECT_EQ(draw_ellipse(grown, 1, Rect{-5, -5, 10, 10}, pen(1, true), false), (Rect{0, 0, 7, 7}));
    EXPECT_EQ(layer_one(grown).bounds(), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(pixel_at(layer_one(grown).pixels(), 0, 0), black);

    // Under the transparency lock the layer keeps its bounds and its alpha.
    EditOptions locked = pen(1, true);
    locked.lock_transparent = true;
    locked.color = EditColor{255, 255, 255, 255};
    Document kept = document_with_layer(20, 20, testing::pixels_from_art({"#.", "##"}, legend, PixelFormat::rgba8()), {8, 8});
    EXPECT_EQ(draw_rectangle(kept, 1, Rect{0, 0, 20, 20}, locked, false), (Rect{8, 8, 2, 2}));
    EXPECT_EQ(layer_one(kept).bounds(), (Rect{8, 8, 2, 2}));
    EXPECT_EQ(art_from_pixels(layer_one(kept).pixels(), legend), (testing::PixelArt{"w.", "ww"}));

    // Erasing an RGB layer gives it alpha and never grows it.
    PixelBuffer rgb(6, 6, PixelFormat::rgb8());
    rgb.clear(255);
    Document erased = document_with_layer(10, 10, rgb, {2, 2});
    EXPECT_EQ(draw_rectangle(erased, 1, Rect{0, 0, 4, 4}, pen(1, true), true), (Rect{2, 2, 4, 4}));
    EXPECT_EQ(layer_one(erased).pixels().format(), PixelFormat::rgba8());
    EXPECT_EQ(layer_one(erased).bounds(), (Rect{2, 2, 6, 6}));
    EXPECT_EQ(pixel_at(layer_one(erased).pixels(), 1, 1), (EditColor{255, 255, 255, 0}));
    EXPECT_EQ(pixel_at(layer_one(erased).pixels(), 2, 2), white);
    Document missed = document_with_layer(10, 10, rgb, {2, 2});
    EditOptions beside = pen(1, true);
    beside.selection_bounds = Rect{0, 0, 2, 2}; // selected, but not on the layer
    EXPECT_EQ(draw_ellipse(missed, 1, Rect{0, 0, 4, 4}, beside, true), Rect{});
    EXPECT_EQ(layer_one(missed).pixels().format(), PixelFormat::rgb8()) << "an erase that misses keeps RGB";

    // The selection bounds clip the area; the callbacks weigh each pixel.
    EditOptions selected = pen(1, true);
    selected.selection_bounds = Rect{0, 0, 3, 10};
    selected.selection_coverage = [](int, int y) { return y == 0 ? 0.0f : 1.0f; };
    Document clipped = blank(10, 10);
    EXPECT_EQ(draw_rectangle(clipped, 1, Rect{1, 0, 5, 2}, selected, false), (Rect{0, 0, 3, 4}));
    EXPECT_EQ(art_from_pixels(layer_one(clipped).pixels(), legend)[0], "..........");
    EXPECT_EQ(art_from_pixels(layer_one(clipped).pixels(), legend)[1], ".##.......");
}

TEST(ShapeDrawing, FarOffGeometryIsClippedBeforeAnyWork)
{
    // A one-pixel line across the whole int range paints only the canvas row.
    Document line = blank(8, 4);
    EXPECT_EQ(draw_line(line, 1, INT_MIN, 2, INT_MAX, 2, pen(1), false), (Rect{0, 2, 8, 1}));
    EXPECT_EQ(art_from_pixels(layer_one(line).pixels(), legend)[2], "########");

    // A huge outline width and Rect: the area is the canvas, nothing wraps.
    Document wide = blank(8, 4);
    EXPECT_EQ(draw_rectangle(wide, 1, Rect{-2000000000, -2000000000, 2100000000, 2100000000}, pen(INT_MAX), false),
              (Rect{0, 0, 8, 4}));
    EXPECT_EQ(layer_one(wide).bounds(), (Rect{0, 0, 8, 4}));
    EXPECT_EQ(pixel_at(layer_one(wide).pixels(), 3, 3), black);

    Document ring = blank(8, 4);
    EXPECT_EQ(draw_ellipse(ring, 1, Rect{INT_MAX - 10, INT_MAX - 10, 10, 10}, pen(1), false), Rect{});
    EXPECT_EQ(draw_ellipse(ring, 1, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, pen(1), false).empty(), true);
}

} // namespace
} // namespace velmor

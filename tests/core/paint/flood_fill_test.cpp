/*
 * Checks flood_fill on small layers drawn as text, where one character stands for one pixel. A
 * test builds a document whose layer has id 1, calls flood_fill with a seed in document
 * coordinates, then compares the returned Rect and the layer's pixels. The Rect bounds the filled
 * pixels, and an empty Rect means that nothing was filled. The options start from blue_fill() with
 * at most one setting altered, so a failure points at that setting.
 */
#include "core/paint/flood_fill.h"

#include "tests/core/pixel_art.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using testing::art_from_pixels;
using testing::document_with_layer;
using testing::layer_one;
using testing::pixel_at;
using testing::pixels_from_art;

using testing::white;
using testing::black;
using testing::blue;
using testing::clear;

// Used in both directions, to turn art into pixels and pixels back into art, so a colour listed
// under two characters would make the result ambiguous.
testing::Legend const flood_legend = {{'.', white}, {'#', black}, {'o', clear}, {'B', blue}};

EditOptions blue_fill()
{
    EditOptions options;
    options.color = blue;
    return options;
}

TEST(FloodFill, FillsTheFourConnectedAreaOfTheSeedColour)
{
    // The size of the art sets the size of the layer, which may be smaller than the 6 x 4
    // document.
    struct Case {
        char const* name;
        testing::PixelArt before;
        PointI32 seed;
        EditOptions options;
        testing::PixelArt after;
        Rect result;
    };
    EditOptions left_columns = blue_fill();
    left_columns.selection_contains = [](int x, int) { return x < 3; };
    EditOptions faint = blue_fill();
    // Coverage decides only whether a pixel belongs to the area: at 0.2 the pixel still becomes
    // plain blue, at 0 it stops the fill.
    faint.selection_coverage = [](int x, int) { return x < 4 ? 0.2f : 0.0f; };
    // In "around a wall" the fill runs left along row 0 to column 3, down to row 2, left to column
    // 0 and up again, so it spans 6 columns and 3 rows. In "diagonals do not connect" the seed (1,
    // 1) is black and its four neighbours are white, so one pixel is filled.
    Case const cases[] = {
        {"walled area",
         {"..#...", "..#...", "###...", "......"}, {0, 0}, blue_fill(),
         {"BB#...", "BB#...", "###...", "......"}, {0, 0, 2, 2}},
        {"around a wall",
         {"..#...", "..#.#.", "....#.", "######"}, {5, 0}, blue_fill(),
         {"BB#BBB", "BB#B#B", "BBBB#B", "######"}, {0, 0, 6, 3}},
        {"diagonals do not connect",
         {"#.#.", ".#.#", "#.#."}, {1, 1}, blue_fill(),
         {"#.#.", ".B.#", "#.#."}, {1, 1, 1, 1}},
        {"selection clips the area",
         {"......", "......"}, {1, 1}, left_columns,
         {"BBB...", "BBB..."}, {0, 0, 3, 2}},
        {"a faint selection fills at full strength",
         {"......", "......"}, {0, 0}, faint,
         {"BBBB..", "BBBB.."}, {0, 0, 4, 2}},
    };
    for (auto const& c : cases) {
        Document document = document_with_layer(6, 4, pixels_from_art(c.before, flood_legend, PixelFormat::rgba8()));
        EXPECT_EQ(flood_fill(document, 1, c.seed.x, c.seed.y, c.options), c.result) << c.name;
        EXPECT_EQ(art_from_pixels(layer_one(document).pixels(), flood_legend), c.after) << c.name;
    }
}

TEST(FloodFill, ReplacesWithTheOpacityAsAlphaAndHonoursTheTransparencyLock)
{
    // Opacity 50 % is alpha 128: matched pixels become exactly that, not a blend.
    Document half = document_with_layer(3, 1, pixels_from_art({"..#"}, flood_legend, PixelFormat::rgba8()));
    EditOptions options = blue_fill();
    options.color.a = 128;
    EXPECT_EQ(flood_fill(half, 1, 0, 0, options), (Rect{0, 0, 2, 1}));
    // A blend over opaque white would have kept alpha 255 and lightened the blue.
    EXPECT_EQ(pixel_at(layer_one(half).pixels(), 1, 0), (EditColor{0, 0, 255, 128}));
    EXPECT_EQ(pixel_at(layer_one(half).pixels(), 2, 0), black);

    // A transparent target is filled too, with alpha at least 1.
    Document empty = document_with_layer(2, 1, pixels_from_art({"oo"}, flood_legend, PixelFormat::rgba8()));
    options.color.a = 0;
    // The seed is the right pixel, so the fill also has to spread to the left.
    EXPECT_EQ(flood_fill(empty, 1, 1, 0, options), (Rect{0, 0, 2, 1}));
    EXPECT_EQ(pixel_at(layer_one(empty).pixels(), 0, 0), (EditColor{0, 0, 255, 1}));

    EditOptions locked = blue_fill();
    locked.lock_transparent = true;
    Document mixed = document_with_layer(4, 1, pixels_from_art({"oo.."}, flood_legend, PixelFormat::rgba8()));
    // The two white pixels are half transparent.
    mixed.find_layer(1)->pixels().pixel(2, 0)[3] = 90;
    mixed.find_layer(1)->pixels().pixel(3, 0)[3] = 90;
    auto const before = layer_one(mixed).pixels().const_bytes();
    // With the lock on, a seed on a transparent pixel fills nothing.
    EXPECT_EQ(flood_fill(mixed, 1, 0, 0, locked), Rect{});
    EXPECT_EQ(layer_one(mixed).pixels().const_bytes(), before);
    // The same lock lets visible pixels take the new colour but keeps their own alpha, here 90 and
    // not the 255 of an opaque fill.
    EXPECT_EQ(flood_fill(mixed, 1, 2, 0, locked), (Rect{2, 0, 2, 1}));
    EXPECT_EQ(pixel_at(layer_one(mixed).pixels(), 3, 0), (EditColor{0, 0, 255, 90}));
}

TEST(FloodFill, WorksInDocumentCoordinatesOnAnOffsetRgbLayer)
{
    // The layer covers document columns 3..6 and rows 2..3.
    Document document = document_with_layer(10, 10, pixels_from_art({"..#.", "..#."}, flood_legend, PixelFormat::rgb8()),
                                            PointI32{3, 2});
    EXPECT_EQ(flood_fill(document, 1, 1, 1, blue_fill()), Rect{}) << "seed outside the layer";
    // Document (6, 3) is layer pixel (3, 1). The black column at document column 5 keeps the fill
    // away from the white pixels on its left.
    EXPECT_EQ(flood_fill(document, 1, 6, 3, blue_fill()), (Rect{6, 2, 1, 2}));
    EXPECT_EQ(art_from_pixels(layer_one(document).pixels(), flood_legend), (testing::PixelArt{"..#B", "..#B"}));
    EXPECT_EQ(layer_one(document).pixels().format(), PixelFormat::rgb8());
    EXPECT_EQ(layer_one(document).bounds(), (Rect{3, 2, 4, 2})) << "a fill never grows the layer";
}

TEST(FloodFill, RefusedSeedsChangeNothing)
{
    struct Case {
        char const* name;
        PointI32 seed;
        EditOptions options;
    };
    EditOptions same = blue_fill();
    same.color = white;
    EditOptions unselected = blue_fill();
    // Only columns 2 and 3 are selected. The white area reaches them from the seed, yet a seed
    // outside the selection refuses the whole fill.
    unselected.selection_bounds = Rect{2, 0, 2, 2};
    Case const cases[] = {
        {"colour equals the seed", {0, 0}, same},
        {"seed left of the document", {-1, 0}, blue_fill()},
        {"seed below the document", {0, 2}, blue_fill()},
        {"seed not selected", {0, 0}, unselected},
    };
    for (auto const& c : cases) {
        Document document = document_with_layer(4, 2, pixels_from_art({"....", "...."}, flood_legend, PixelFormat::rgba8()));
        auto const before = layer_one(document).pixels().const_bytes();
        // The revision is compared as well as the bytes, so a refused fill that still marked the
        // layer as changed would fail here.
        auto const revision = layer_one(document).pixel_revision();
        EXPECT_EQ(flood_fill(document, 1, c.seed.x, c.seed.y, c.options), Rect{}) << c.name;
        EXPECT_EQ(layer_one(document).pixels().const_bytes(), before) << c.name;
        EXPECT_EQ(layer_one(document).pixel_revision(), revision) << c.name;
    }
}

TEST(FloodFill, TicksOnceEvery4096PositionsTaken)
{
    // A uniform 64 x 64 layer: every one of its 4096 pixels is filled and
    // queues four neighbours, so 1 + 4 * 4096 positions are taken.
    Document document = document_with_layer(64, 64, PixelBuffer(64, 64, PixelFormat::rgba8()));
    EditOptions options = blue_fill();
    int ticks = 0;
    options.progress_tick = [&] { ++ticks; };
    EXPECT_EQ(flood_fill(document, 1, 10, 20, options), (Rect{0, 0, 64, 64}));
    // Integer division gives 16385 / 4096 = 4 ticks, with one position left over.
    EXPECT_EQ(ticks, (1 + 4 * 4096) / 4096);
}

} // namespace
} // namespace velmor

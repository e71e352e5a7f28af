/*
 * Runs the sharpen, unsharp mask, edge detect, emboss and glowing edges filters through the
 * built-in registry on tiny images whose results can be worked out by hand. Flat images show the
 * resting value of each filter, and single steps or dips show its sign, reach and rounding. The
 * last test follows the progress of filters that can blur first and then do their own pass.
 */
#include "filters/sharpen/sharpen_filters.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using test::builtin_registry;
using test::bytes;
using test::get_pixel;
using test::invocation;

using Rgba = std::array<int, 4>;

TEST(SharpenFilters, FlatImagesAndZeroAmounts)
{
    PixelBuffer const flat = test::solid(5, 4, {90, 140, 30, 200});
    PixelBuffer const busy = test::pattern(6, 5);
    // Keeps only a reference to the source, so the two images must outlive the list of cases.
    struct Case {
        FilterInvocation inv;
        PixelBuffer const& source;
        Rgba expected;
    };
    // Where nothing changes between neighbours, sharpening returns the colour, edge filters give
    // black and emboss gives mid gray. Emboss at amount 0 gives that gray on a busy image too, and
    // alpha is kept throughout.
    std::vector<Case> cases{
        {invocation("sharpen", {{"amount", std::int64_t{300}}}), flat, {90, 140, 30, 200}},
        {invocation("unsharp_mask", {{"threshold", std::int64_t{0}}}), flat, {90, 140, 30, 200}},
        {invocation("edge_detect"), flat, {0, 0, 0, 200}},
        {invocation("emboss"), flat, {128, 128, 128, 200}},
        {invocation("emboss", {{"amount", std::int64_t{0}}}), busy, {128, 128, 128, get_pixel(busy, 2, 2)[3]}},
        {invocation("glowing_edges"), flat, {0, 0, 0, 200}},
    };
    for (Case const& c : cases) {
        // Filters work in place, so each case gets its own copy of the shared source.
        PixelBuffer pixels = c.source;
        builtin_registry().apply(c.inv, pixels, nullptr);
        EXPECT_EQ(get_pixel(pixels, 2, 2), c.expected) << c.inv.filter_id;
    }
    PixelBuffer pixels = busy;
    builtin_registry().apply(invocation("sharpen", {{"amount", std::int64_t{0}}}), pixels, nullptr);
    EXPECT_EQ(bytes(pixels), bytes(busy));
}

TEST(SharpenFilters, SharpenAtTheCornerRepeatsTheEdge)
{
    PixelBuffer pixels = test::solid(2, 2, {100, 100, 100, 255}, 3);
    test::set_pixel(pixels, 0, 1, {60, 60, 60, 255});
    test::set_pixel(pixels, 1, 0, {100, 100, 100, 255});
    // 4 x 100 - 100 (north is itself) - 100 (west is itself) - 60 - 100 = 40.
    builtin_registry().apply(invocation("sharpen"), pixels, nullptr);
    // The default amount adds the whole difference: 100 + 40 = 140. Applying the filter by id
    // alone, below, must agree.
    EXPECT_EQ(get_pixel(pixels, 0, 0)[0], 140);
    PixelBuffer plain = test::solid(2, 2, {100, 100, 100, 255}, 3);
    test::set_pixel(plain, 0, 1, {60, 60, 60, 255});
    builtin_registry().apply("velmor.filters.sharpen", plain);
    EXPECT_EQ(get_pixel(plain, 0, 0)[0], 140);
}

TEST(SharpenFilters, UnsharpMaskThreshold)
{
    // One row 106, 100, 106: the tent of radius 1 blurs the middle to 103, d = -3.
    auto middle = [](std::int64_t threshold) {
        PixelBuffer pixels = test::solid(3, 1, {106, 106, 106, 255}, 3);
        test::set_pixel(pixels, 1, 0, {100, 100, 100, 255});
        builtin_registry().apply(
            invocation("unsharp_mask", {{"radius", std::int64_t{1}}, {"threshold", threshold}}), pixels, nullptr);
        return get_pixel(pixels, 1, 0)[0];
    };
    // Truncation goes towards zero: -4.5 becomes -4 and gives 96, where flooring would give 95.
    EXPECT_EQ(middle(0), 96); // 150 x -3 / 100 truncates to -4
    // A difference equal to the threshold is still sharpened: |d| = 3 passes 3 but not 4.
    EXPECT_EQ(middle(3), 96);
    EXPECT_EQ(middle(4), 100);
    EXPECT_EQ(middle(255), 100);
}

TEST(SharpenFilters, EdgeDetectOfAStepIsWhiteOnBothSides)
{
    PixelBuffer pixels = test::solid(6, 3, {0, 0, 0, 255});
    for (int y = 0; y < 3; ++y) {
        for (int x = 3; x < 6; ++x) {
            test::set_pixel(pixels, x, y, {255, 255, 255, 255});
        }
    }
    // Copied before the edge filter overwrites the step image.
    PixelBuffer glowing = pixels;
    builtin_registry().apply(invocation("edge_detect"), pixels, nullptr);
    // Columns 2 and 3 touch the step from either side and both see its full height; column 0 has
    // only black neighbours.
    EXPECT_EQ(get_pixel(pixels, 2, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(get_pixel(pixels, 3, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(get_pixel(pixels, 0, 1), (Rgba{0, 0, 0, 255}));
    // Smoothness 0 leaves out the blur, so the step stays sharp and the values below are exact.
    builtin_registry().apply(invocation("glowing_edges", {{"smoothness", std::int64_t{0}}}), glowing, nullptr);
    EXPECT_EQ(get_pixel(glowing, 3, 1)[0], 255);
    EXPECT_EQ(get_pixel(glowing, 2, 1)[0], 89); // 0.35 x 255 on the dark side
    EXPECT_EQ(get_pixel(glowing, 0, 1)[0], 0);
}

TEST(SharpenFilters, EmbossShadesEdgesByTheirDirection)
{
    // At 135 degrees the output is the luminance towards the bottom right minus
    // the one towards the top left: a step down to the right goes dark, a step
    // up goes light.
    auto step = [](bool bright_left) {
        PixelBuffer pixels = test::solid(8, 8, {0, 0, 0, 255});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Lights the left half when bright_left is true and the right half otherwise, so
                // one condition builds both steps.
                if ((x < 4) == bright_left) {
                    test::set_pixel(pixels, x, y, {200, 200, 200, 255});
                }
            }
        }
        builtin_registry().apply(invocation("emboss"), pixels, nullptr);
        return pixels;
    };
    PixelBuffer const down = step(true);
    PixelBuffer const up = step(false);
    // Column 4 is the first one right of the step. The difference of 200 either way carries the
    // gray base of 128 past the byte range, so the results stop at 0 and 255, while column 0 sees
    // no step and stays at 128.
    EXPECT_EQ(get_pixel(down, 4, 4)[0], 0);
    EXPECT_EQ(get_pixel(up, 4, 4)[0], 255);
    EXPECT_EQ(get_pixel(down, 0, 4)[0], 128);
}

TEST(SharpenFilters, TwoStepFiltersReportAroundTheirBlur)
{
    // A single thread makes the reports come in one fixed order, which the exact lists below need.
    test::ScopedThreadCount threads(1);
    std::vector<test::ProgressRecord> seen;
    FilterProgress progress = [&](int d, int total, FilterProgressStage stage) {
        seen.push_back({d, total, stage});
        return true;
    };
    PixelBuffer pixels = test::pattern(3, 2);
    builtin_registry().apply(invocation("unsharp_mask"), pixels, &progress);
    auto const b = FilterProgressStage::blurring;
    auto const s = FilterProgressStage::sharpening;
    // The blur and the sharpening of two rows share a total of 4. The blur jumps from 0 to 2, and
    // sharpening takes over at 2 and then counts row by row, so the 2 appears once under each
    // stage.
    EXPECT_EQ(seen, (std::vector<test::ProgressRecord>{{0, 4, b}, {2, 4, b}, {2, 4, s}, {3, 4, s}, {4, 4, s}}));
    // Both runs append to the same list through the callback.
    seen.clear();
    builtin_registry().apply(invocation("glowing_edges", {{"smoothness", std::int64_t{0}}}), pixels, &progress);
    auto const e = FilterProgressStage::detecting_edges;
    // Without a blur its share drops out of the total, which leaves just the two rows of edge
    // detection.
    EXPECT_EQ(seen, (std::vector<test::ProgressRecord>{{0, 2, e}, {1, 2, e}, {2, 2, e}}));
}

} // namespace
} // namespace velmor

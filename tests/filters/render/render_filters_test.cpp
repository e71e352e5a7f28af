/*
 * Runs the clouds, grain, mosaic, halftone and vignette filters through the built-in registry and
 * checks their pixels. A filter can be applied by its id alone or by an invocation with
 * parameters, and several tests compare the two ways. The expected values are partly fixed
 * numbers, which pin the noise patterns, and partly rules such as block means, kept alpha or an
 * unchanged image at zero strength.
 */
#include "filters/render/render_filters.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmor {
namespace {

using test::builtin_registry;
using test::bytes;
using test::get_pixel;
using test::invocation;

using IntRgba = std::array<int, 4>;

TEST(RenderFilters, CloudsAreASeededPatternBetweenTheTwoColours)
{
    PixelBuffer plain = test::solid(4, 4, {1, 2, 3, 40});
    builtin_registry().apply("velmor.filters.clouds", plain);
    // Neither the input colour nor its alpha of 40 survives: clouds replace the image and make it
    // opaque.
    EXPECT_EQ(get_pixel(plain, 0, 0), (IntRgba{111, 111, 111, 255}));

    // Starts from transparent black each time, so only the seed and the two colours can make
    // results differ.
    auto clouds = [](std::int64_t seed, RgbColor fg, RgbColor bg) {
        PixelBuffer pixels = test::solid(32, 24, {0, 0, 0, 0});
        FilterInvocation inv = invocation("clouds", {{"seed", seed}, {"scale", std::int64_t{12}}});
        inv.foreground = fg;
        inv.background = bg;
        builtin_registry().apply(inv, pixels, nullptr);
        return pixels;
    };
    PixelBuffer const one = clouds(1, {0, 0, 0}, {255, 255, 255});
    EXPECT_EQ(bytes(one), bytes(clouds(1, {0, 0, 0}, {255, 255, 255})));
    EXPECT_NE(bytes(one), bytes(clouds(2, {0, 0, 0}, {255, 255, 255})));
    // Default colours are the reverse of the plain body's: 255 - plain, up to rounding.
    EXPECT_NEAR(get_pixel(one, 0, 0)[0], 255 - 111, 1);
    // With equal foreground and background the mix must give that colour everywhere, whatever the
    // noise says.
    PixelBuffer const flat = clouds(5, {9, 99, 199}, {9, 99, 199});
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(get_pixel(flat, x, y), (IntRgba{9, 99, 199, 255}));
        }
    }
}

TEST(RenderFilters, GrainIsAPureFunctionOfThePosition)
{
    PixelBuffer pixels = test::solid(3, 3, {100, 100, 100, 7});
    builtin_registry().apply(invocation("film_grain"), pixels, nullptr);
    // Equal inputs of 100 become 90, 88 and 88, so the noise isn't the same in every channel.
    // Alpha stays 7.
    EXPECT_EQ(get_pixel(pixels, 0, 0), (IntRgba{90, 88, 88, 7}));

    PixelBuffer const source = test::pattern(5, 5);
    PixelBuffer faint = source;
    builtin_registry().apply(invocation("film_grain", {{"amount", std::int64_t{1}}}), faint, nullptr);
    // At amount 1 the shifts are too small to survive the return to whole bytes.
    EXPECT_EQ(bytes(faint), bytes(source));

    // Three channels, so bytes() holds no alpha; a 255 from there would spoil the maximum.
    PixelBuffer strong = test::solid(64, 64, {128, 128, 128, 255}, 3);
    builtin_registry().apply(invocation("film_grain", {{"amount", std::int64_t{100}}}), strong, nullptr);
    int low = 255;
    int high = 0;
    for (std::uint8_t v : bytes(strong)) {
        low = std::min<int>(low, v);
        high = std::max<int>(high, v);
    }
    // At full amount the noise reaches 30 levels to either side of 128.
    EXPECT_EQ(low, 98);
    EXPECT_EQ(high, 158);

    PixelBuffer gray(1, 1, PixelFormat::gray8());
    gray.pixel(0, 0)[0] = 100;
    builtin_registry().apply("velmor.filters.film_grain", gray);
    // The single gray channel gets the same value as red does at this position above.
    EXPECT_EQ(gray.pixel(0, 0)[0], 90);
}

TEST(RenderFilters, MosaicBlocksAreCutAtTheEdges)
{
    PixelBuffer const source = test::pattern(40, 40, false);
    PixelBuffer pixels = source;
    builtin_registry().apply(invocation("pixelate", {{"block_size", std::int64_t{32}}}), pixels, nullptr);
    struct Block {
        int x, y, w, h;
    };
    // 40 pixels split into 32 and 8, which gives one full block, two cut strips and an 8 x 8
    // corner.
    for (Block b : {Block{0, 0, 32, 32}, Block{32, 0, 8, 32}, Block{0, 32, 32, 8}, Block{32, 32, 8, 8}}) {
        std::int64_t sum = 0;
        for (int y = b.y; y < b.y + b.h; ++y) {
            for (int x = b.x; x < b.x + b.w; ++x) {
                sum += get_pixel(source, x, y)[0];
                ASSERT_EQ(get_pixel(pixels, x, y), get_pixel(pixels, b.x, b.y));
            }
        }
        // Divides by the size of the cut block: the corner averages its own 64 pixels, not 32 x
        // 32.
        double const mean = double(sum) / (b.w * b.h);
        EXPECT_EQ(get_pixel(pixels, b.x, b.y)[0], int(std::round(mean)));
    }
}

TEST(RenderFilters, HalftoneIntensityMixesTheDotScreen)
{
    PixelBuffer const source = test::pattern(20, 20);
    PixelBuffer none = source;
    builtin_registry().apply(invocation("color_halftone", {{"intensity", std::int64_t{0}}}), none, nullptr);
    EXPECT_EQ(bytes(none), bytes(source));

    // Black gives dots that cover the cell; white no dot at all, apart from the soft centre.
    PixelBuffer black = test::solid(20, 20, {0, 0, 0, 255});
    builtin_registry().apply(invocation("color_halftone", {{"intensity", std::int64_t{100}}}), black, nullptr);
    PixelBuffer white = test::solid(20, 20, {255, 255, 255, 255});
    builtin_registry().apply(invocation("color_halftone", {{"intensity", std::int64_t{100}}}), white, nullptr);
    int dark = 0;
    int light = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Each comparison adds 1 or 0, so these count pixels out of 400. The bounds leave room
            // for soft dot edges: at most 9 pixels of the white image may be dark.
            dark += get_pixel(black, x, y)[0] < 128;
            light += get_pixel(white, x, y)[0] >= 128;
        }
    }
    EXPECT_GT(dark, 250);
    EXPECT_GT(light, 390);
}

TEST(RenderFilters, VignetteDarkensTowardsTheFarthestCorner)
{
    PixelBuffer const source = test::solid(11, 11, {200, 100, 50, 33});
    PixelBuffer off = source;
    builtin_registry().apply(invocation("vignette", {{"strength", std::int64_t{0}}}), off, nullptr);
    EXPECT_EQ(bytes(off), bytes(source));
    PixelBuffer full = source;
    builtin_registry().apply(invocation("vignette", {{"strength", std::int64_t{100}}}), full, nullptr);
    // (5,5) is the exact centre of 11 x 11 and keeps its colour, while opposite corners are
    // equally far away and both go black. Alpha is untouched.
    EXPECT_EQ(get_pixel(full, 5, 5), (IntRgba{200, 100, 50, 33}));
    EXPECT_EQ(get_pixel(full, 10, 10), (IntRgba{0, 0, 0, 33}));
    EXPECT_EQ(get_pixel(full, 0, 0), (IntRgba{0, 0, 0, 33}));

    int reports = 0;
    // The answer is always true, so the callback counts without cancelling.
    FilterProgress count = [&](int, int, FilterProgressStage) { return ++reports > 0; };
    PixelBuffer single = test::solid(1, 1, {200, 100, 50, 33});
    builtin_registry().apply(invocation("vignette"), single, &count);
    EXPECT_EQ(get_pixel(single, 0, 0), (IntRgba{200, 100, 50, 33}));
    // In a 1 x 1 image the centre is also the farthest corner; the pixel comes back unchanged and
    // without a single report.
    EXPECT_EQ(reports, 0);

    PixelBuffer plain = test::pattern(9, 7);
    PixelBuffer parameterized = plain;
    builtin_registry().apply("velmor.filters.vignette", plain);
    builtin_registry().apply(invocation("vignette"), parameterized, nullptr);
    auto a = bytes(plain);
    auto b = bytes(parameterized);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1); // single against double precision
    }
}

} // namespace
} // namespace velmor

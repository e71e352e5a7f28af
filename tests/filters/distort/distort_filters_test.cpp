/*
 * Runs twirl, pinch_bloat and wave through the built-in registry on small images and compares the
 * result with the source or with positions worked out by hand. Each run gets its own buffer, since
 * apply changes the pixels in place. The checks go from no change at zero strength, through which
 * pixels and colours may appear, to the direction and size of the movement.
 */
#include "filters/distort/distort_filters.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace velmor {
namespace {

using test::builtin_registry;
using test::bytes;
using test::get_pixel;
using test::invocation;

// The comparison is byte for byte, so even a rounding error of one level in a resampled channel
// fails.
TEST(DistortFilters, ZeroStrengthIsTheIdentity)
{
    PixelBuffer const source = test::pattern(13, 9, false);
    std::vector<FilterInvocation> cases{invocation("twirl", {{"angle", std::int64_t{0}}}),
        invocation("pinch_bloat", {{"amount", std::int64_t{0}}}), invocation("wave", {{"amplitude", std::int64_t{0}}})};
    for (FilterInvocation const& inv : cases) {
        PixelBuffer pixels = source;
        builtin_registry().apply(inv, pixels, nullptr);
        EXPECT_EQ(bytes(pixels), bytes(source)) << inv.filter_id;
    }
}

TEST(DistortFilters, TwirlMovesWholePixelsAndKeepsTheirColours)
{
    PixelBuffer const source = test::pattern(15, 11);
    PixelBuffer pixels = source;
    builtin_registry().apply(invocation("twirl", {{"angle", std::int64_t{300}}}), pixels, nullptr);
    // Holds the colours of the source. A twirl that blended neighbours would create colours
    // outside this set, so membership shows that pixels are copied and not interpolated.
    std::set<std::array<int, 4>> originals;
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 15; ++x) {
            originals.insert(get_pixel(source, x, y));
        }
    }
    int moved = 0;
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 15; ++x) {
            EXPECT_TRUE(originals.count(get_pixel(pixels, x, y))) << x << "," << y;
            moved += get_pixel(pixels, x, y) != get_pixel(source, x, y);
        }
    }
    // A twirl that did nothing would pass the colour check above. The floor of 30 out of 165
    // pixels rules that out.
    EXPECT_GT(moved, 30);
}

TEST(DistortFilters, OnlyTheCircleChanges)
{
    // Radius 1 % of half the shorter side of 100 x 60 is below a pixel, so one pixel.
    PixelBuffer const source = test::pattern(100, 60);
    for (char const* name : {"twirl", "pinch_bloat"}) {
        PixelBuffer pixels = source;
        builtin_registry().apply(invocation(name, {{"radius", std::int64_t{1}}, {"center_x", 20.0}}), pixels, nullptr);
        // Percent positions run from 0 to the last pixel index: 20 % of width 100 is 0.2 x 99 =
        // 19.8, and the middle of height 60 is 29.5.
        double const cx = 0.2 * 99;
        double const cy = 0.5 * 59;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (std::hypot(x - cx, y - cy) > 1.0) {
                    ASSERT_EQ(get_pixel(pixels, x, y), get_pixel(source, x, y)) << name << " " << x << "," << y;
                }
            }
        }
    }
}

TEST(DistortFilters, PinchEnlargesTheCentreAndBloatShrinksIt)
{
    auto dot_area = [](std::int64_t amount) {
        PixelBuffer pixels = test::solid(41, 41, {0, 0, 0, 255}, 3);
        // The white square covers 17 to 23 on both axes, 7 x 7 = 49 pixels around the centre pixel
        // (20, 20).
        for (int y = 17; y <= 23; ++y) {
            for (int x = 17; x <= 23; ++x) {
                test::set_pixel(pixels, x, y, {255, 255, 255, 255});
            }
        }
        builtin_registry().apply(invocation("pinch_bloat", {{"amount", amount}}), pixels, nullptr);
        EXPECT_EQ(get_pixel(pixels, 20, 20)[0], 255) << amount; // the centre keeps its value
        int area = 0;
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 41; ++x) {
                // Counting from half brightness upwards keeps the area a whole number even if edge
                // pixels come out grey.
                area += get_pixel(pixels, x, y)[0] >= 128;
            }
        }
        return area;
    };
    int const plain = dot_area(0);
    EXPECT_EQ(plain, 49);
    EXPECT_GT(dot_area(80), plain);
    EXPECT_LT(dot_area(-80), plain);
}

TEST(DistortFilters, WaveShiftsRowsByTheAmplitude)
{
    // A vertical stripe: rows move sideways by sin(y f) x amplitude.
    PixelBuffer pixels = test::solid(40, 8, {0, 0, 0, 255}, 3);
    for (int y = 0; y < 8; ++y) {
        test::set_pixel(pixels, 20, y, {255, 255, 255, 255});
    }
    builtin_registry().apply(
        invocation("wave", {{"amplitude", std::int64_t{5}}, {"wavelength", std::int64_t{8}}}), pixels, nullptr);
    // Row 2: sin(2 x 2 pi / 8) = 1, so the output takes x + 5: the stripe appears at x = 15.
    EXPECT_EQ(get_pixel(pixels, 15, 2)[0], 255);
    // x = 20 now reads x = 25, which is black, so the stripe has moved and was not just widened.
    EXPECT_EQ(get_pixel(pixels, 20, 2)[0], 0);
    // Row 0: no sideways shift.
    EXPECT_EQ(get_pixel(pixels, 20, 0)[0], 255);
}

} // namespace
} // namespace velmor

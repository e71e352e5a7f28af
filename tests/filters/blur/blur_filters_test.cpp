/*
 * Runs the blur filters on small images and compares the bytes with hand-worked values, with an
 * exact window average or with the unchanged source. Most tests go through the registry, whose
 * apply call overwrites the buffer it is given, so a test that needs the source afterwards works
 * on a copy. The separable blur is also called directly and held against both the integer average
 * and the sampling accumulator. The last tests cover progress reports and the rendering of a
 * region, which must match the same cut from a full run.
 */
#include "filters/blur/blur_filters.h"

#include "filters/blur/color_accumulator.h"
#include "filters/blur/separable_blur.h"
#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using test::builtin_registry;
using test::bytes;
using test::get_pixel;
using test::invocation;

using Rgba = std::array<int, 4>;

// The dot is at size / 2, which is the exact centre only for odd sizes: (3, 3) for 7 and (4, 4)
// for 9.
PixelBuffer white_dot_on_black(int size, int channels)
{
    PixelBuffer pixels = test::solid(size, size, {0, 0, 0, 255}, channels);
    test::set_pixel(pixels, size / 2, size / 2, {255, 255, 255, 255});
    return pixels;
}

TEST(BlurFilters, ImpulseResponses)
{
    PixelBuffer box = white_dot_on_black(7, 3);
    builtin_registry().apply(invocation("box_blur"), box, nullptr);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            bool const near = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
            EXPECT_EQ(get_pixel(box, x, y)[0], near ? 28 : 0) << x << "," << y; // 255 / 9
        }
    }
    PixelBuffer tent = white_dot_on_black(9, 4);
    builtin_registry().apply(invocation("gaussian_blur"), tent, nullptr);
    // The tent weights are 1 2 3 2 1 each way, with a sum of 9. The centre gets 3 x 3 of 81, and a
    // pixel two steps off on both axes gets 1 x 1.
    EXPECT_EQ(get_pixel(tent, 4, 4), (Rgba{28, 28, 28, 255})); // 255 x 9 / 81
    EXPECT_EQ(get_pixel(tent, 2, 2)[0], 3);                      // 255 x 1 / 81
    // Column 1 is three steps from the dot, just outside the tent.
    EXPECT_EQ(get_pixel(tent, 1, 4)[0], 0);
    PixelBuffer binomial = white_dot_on_black(9, 4);
    // Called by bare id, the filter uses another kernel than the invocation above: 36 / 256 is the
    // centre of 1 4 6 4 1 taken both ways, where the sum is 16 x 16. 255 x 36 / 256 = 35.9 rounds
    // to 36.
    builtin_registry().apply("velmor.filters.gaussian_blur", binomial);
    EXPECT_EQ(get_pixel(binomial, 4, 4)[0], 36); // 255 x 36 / 256
}

// The direct (2r + 1)^2 window in exact integers, halves rounded up: the
// double accumulator of the samplers can land either side of an exact half.
std::array<int, 4> exact_window_average(PixelBuffer const& source, int x, int y, int r, bool tent)
{
    ConstPixelRows const in = readable_rows(source);
    // For a tent of radius 40 the weights add up to 41^4 = 2825761. Times 255 x 255 this is about
    // 1.8e11, far more than 32 bits hold.
    std::int64_t sums[4] = {};
    std::int64_t weights = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            // The tent weight is the product of two ramps that fall to 1 at distance r. For r = 1
            // they are 1 2 1, so the centre weighs 4 of 16.
            std::int64_t const w = tent ? std::int64_t(r + 1 - std::abs(dy)) * (r + 1 - std::abs(dx)) : 1;
            // Positions outside the image read the nearest edge pixel, so the total weight is the
            // same for a corner pixel as for a central one.
            std::uint8_t const* p = in.clamped(x + dx, y + dy);
            for (int c = 0; c < 3; ++c) {
                // Colour is weighted by its alpha. The alpha is read from p[3], so the source must
                // have four channels.
                sums[c] += w * p[3] * p[c];
            }
            sums[3] += w * p[3];
            weights += w;
        }
    }
    std::array<int, 4> result{};
    for (int c = 0; c < 3; ++c) {
        // Adding the divisor to twice the sum before dividing by twice the divisor rounds to
        // nearest: 5 / 2 becomes 12 / 4 = 3. Colour is divided by the alpha sum, and a window
        // without alpha gives 0 instead of a division by zero.
        result[std::size_t(c)] = sums[3] == 0 ? 0 : int((2 * sums[c] + sums[3]) / (2 * sums[3]));
    }
    // Alpha is divided by the full weight, so transparent pixels do lower it.
    result[3] = int((2 * sums[3] + weights) / (2 * weights));
    return result;
}

TEST(BlurFilters, SeparableRunningSumsEqualTheWindowAverage)
{
    PixelBuffer const source = test::pattern(23, 17);
    ConstPixelRows const in = readable_rows(source);
    for (bool tent : {false, true}) {
        // Radius 40 is more than both sides of the 23 x 17 image, so each window runs past all
        // four borders and the running sums must count repeated edge pixels many times.
        for (int r : {1, 3, 9, 40}) {
            PixelBuffer blurred = source;
            separable_blur_rows(blurred, source, r, tent, {});
            for (int y = 0; y < source.height(); ++y) {
                for (int x = 0; x < source.width(); ++x) {
                    // This comparison is exact. An ASSERT ends the test at the first wrong pixel
                    // instead of reporting hundreds.
                    ASSERT_EQ(get_pixel(blurred, x, y), exact_window_average(source, x, y, r, tent))
                        << "tent " << tent << " r " << r << " at " << x << "," << y;
                    // The sampler's double accumulator agrees within one level.
                    ColorAccumulator sum;
                    accumulate_window(sum, in, x, y, r, tent);
                    std::uint8_t sampled[4];
                    sum.store_average(sampled, 4);
                    for (int c = 0; c < 4; ++c) {
                        ASSERT_NEAR(blurred.pixel(x, y)[c], sampled[c], 1);
                    }
                }
            }
        }
    }
}

TEST(BlurFilters, TransparentPixelsAddNoColour)
{
    // Opaque blue beside transparent black: the alpha falls at the edge, the blue stays blue.
    PixelBuffer pixels = test::solid(8, 4, {0, 0, 0, 0});
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x) {
            test::set_pixel(pixels, x, y, {0, 0, 255, 255});
        }
    }
    for (char const* name : {"box_blur", "gaussian_blur", "motion_blur"}) {
        PixelBuffer blurred = pixels;
        builtin_registry().apply(invocation(name), blurred, nullptr);
        // Column 4 is the first opaque one. Its window also takes in transparent pixels from
        // column 3, which lower the alpha but must not darken the blue.
        Rgba const edge = get_pixel(blurred, 4, 1);
        EXPECT_EQ(edge[2], 255) << name;
        EXPECT_LT(edge[3], 255) << name;
        EXPECT_GT(edge[3], 0) << name;
        EXPECT_EQ(get_pixel(blurred, 3, 1)[2], 255) << name; // the first transparent pixel picks up blue only
        EXPECT_EQ(get_pixel(blurred, 3, 1)[0], 0) << name;
    }
    // With no alpha anywhere the colour sums have nothing to be divided by, and the result must
    // still be zeros.
    PixelBuffer clear = test::solid(5, 5, {0, 0, 0, 0});
    builtin_registry().apply(invocation("gaussian_blur"), clear, nullptr);
    EXPECT_EQ(get_pixel(clear, 2, 2), (Rgba{0, 0, 0, 0}));
}

TEST(BlurFilters, EdgesRepeatAndFlatImagesStayFlat)
{
    PixelBuffer const flat = test::solid(6, 5, {10, 120, 240, 200});
    for (char const* name : {"box_blur", "gaussian_blur", "motion_blur", "radial_blur"}) {
        PixelBuffer pixels = flat;
        builtin_registry().apply(invocation(name), pixels, nullptr);
        // The average of equal samples must round back to the same byte. If samples past the
        // border counted as black or transparent, the outer pixels would change here.
        EXPECT_EQ(bytes(pixels), bytes(flat)) << name;
        PixelBuffer single = test::pattern(1, 1);
        PixelBuffer before = single;
        builtin_registry().apply(invocation(name), single, nullptr);
        EXPECT_EQ(bytes(single), bytes(before)) << name << " on 1 x 1";
    }
}

TEST(BlurFilters, MotionAndRadialSampling)
{
    PixelBuffer row = test::solid(3, 1, {0, 0, 0, 255}, 3);
    test::set_pixel(row, 1, 0, {90, 90, 90, 255});
    test::set_pixel(row, 2, 0, {180, 180, 180, 255});
    builtin_registry().apply(invocation("motion_blur", {{"distance", std::int64_t{1}}}), row, nullptr);
    // Each result is the mean of three samples, with the edge repeated: (0 + 0 + 90) / 3 = 30 on
    // the left and (90 + 180 + 180) / 3 = 150 on the right.
    EXPECT_EQ(get_pixel(row, 0, 0)[0], 30);
    EXPECT_EQ(get_pixel(row, 1, 0)[0], 90);
    EXPECT_EQ(get_pixel(row, 2, 0)[0], 150);

    PixelBuffer column = test::solid(1, 3, {0, 0, 0, 255}, 3);
    test::set_pixel(column, 0, 2, {90, 90, 90, 255});
    // The column is one pixel wide, so a horizontal line would leave the middle at 0. The 30 = (0
    // + 0 + 90) / 3 shows that angle 90 samples vertically.
    builtin_registry().apply(invocation("motion_blur", {{"distance", std::int64_t{1}}, {"angle", std::int64_t{90}}}), column, nullptr);
    EXPECT_EQ(get_pixel(column, 0, 1)[0], 30);

    PixelBuffer const source = test::pattern(9, 9, false); // a transparent pixel's colour would average to 0
    PixelBuffer still = source;
    // Without an arc the samples stay on the pixel itself, so the bytes must come back unchanged.
    builtin_registry().apply(invocation("radial_blur", {{"amount", std::int64_t{0}}}), still, nullptr);
    EXPECT_EQ(bytes(still), bytes(source));
    // A spin about the centre keeps a centrally symmetric image symmetric.
    PixelBuffer symmetric = test::solid(9, 9, {0, 0, 0, 255});
    // The dots at (2, 4) and (6, 4) change places when (x, y) becomes (8 - x, 8 - y), the half
    // turn about the centre (4, 4).
    test::set_pixel(symmetric, 2, 4, {255, 255, 255, 255});
    test::set_pixel(symmetric, 6, 4, {255, 255, 255, 255});
    builtin_registry().apply(invocation("radial_blur", {{"amount", std::int64_t{60}}}), symmetric, nullptr);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(get_pixel(symmetric, x, y), get_pixel(symmetric, 8 - x, 8 - y)) << x << "," << y;
        }
    }
}

TEST(BlurFilters, BlursReportRowsAtTheBlurringStage)
{
    // The expected reports are in strict row order, so the rows are worked through on a single
    // thread.
    test::ScopedThreadCount threads(1);
    for (char const* name : {"box_blur", "gaussian_blur", "motion_blur", "radial_blur"}) {
        std::vector<int> done;
        FilterProgress progress = [&](int d, int total, FilterProgressStage stage) {
            EXPECT_EQ(total, 4);
            EXPECT_EQ(stage, FilterProgressStage::blurring);
            done.push_back(d);
            return true;
        };
        PixelBuffer pixels = test::pattern(5, 4);
        builtin_registry().apply(invocation(name), pixels, &progress);
        // The count starts with 0 before a row is finished and ends with the total, which is the
        // height 4 and not the width 5.
        EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4})) << name;
    }
}

// Rendering a rectangle with the margins the filter asks for gives the
// pixels of a whole-image run cut to that rectangle.
TEST(FilterRegionRender, MatchesTheWholeImageCutOut)
{
    std::vector<FilterInvocation> cases{invocation("box_blur", {{"radius", std::int64_t{4}}}),
        invocation("gaussian_blur", {{"radius", std::int64_t{5}}}),
        invocation("motion_blur", {{"angle", std::int64_t{30}}, {"distance", std::int64_t{6}}}),
        invocation("radial_blur", {{"center_x", 30.0}}), invocation("twirl"), invocation("wave"),
        invocation("pinch_bloat", {{"amount", std::int64_t{-60}}}), invocation("unsharp_mask"), invocation("sharpen"),
        invocation("edge_detect")};
    PixelBuffer const source = test::pattern(40, 31);
    // The image's origin is at (-7, 12), and regions use the same coordinates. An offset that is
    // not zero shows up any mix of image and placed positions.
    Rect const placed{-7, 12, 40, 31};
    // The first region starts at image pixel (10, 8) and is wholly inside. The second is a strip
    // along the left edge over the full height. The third runs past the right and bottom edges at
    // 33 and 43, so 13 x 13 pixels of it remain.
    for (Rect region : {Rect{3, 20, 12, 9}, Rect{-7, 12, 8, 31}, Rect{20, 30, 50, 50}}) {
        for (FilterInvocation const& inv : cases) {
            PixelBuffer whole = source;
            builtin_registry().apply(inv, whole, nullptr);
            FilterRenderResult part = builtin_registry().render_region(inv, source, placed, region, nullptr);
            Rect const expected_bounds = intersect_rect(region, placed);
            ASSERT_EQ(part.bounds, expected_bounds) << inv.filter_id;
            for (int y = 0; y < part.bounds.height; ++y) {
                for (int x = 0; x < part.bounds.width; ++x) {
                    // Adding the bounds and subtracting the placement turns a pixel of the part
                    // into one of the whole image: (0, 0) of the first region is (10, 8).
                    ASSERT_EQ(get_pixel(part.pixels, x, y),
                        get_pixel(whole, part.bounds.x + x - placed.x, part.bounds.y + y - placed.y))
                        << inv.filter_id << " at " << x << "," << y;
                }
            }
        }
    }
    // The region shares no pixel with the image, so the result is an empty buffer.
    FilterRenderResult outside = builtin_registry().render_region(cases[0], source, placed, Rect{500, 0, 3, 3}, nullptr);
    EXPECT_TRUE(outside.pixels.empty());
}

} // namespace
} // namespace velmor

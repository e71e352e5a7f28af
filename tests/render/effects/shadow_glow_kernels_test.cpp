/*
 * Runs the mask kernels on small row-major float planes whose results can be worked out by hand.
 * Most planes hold a single lit pixel, so the output shows directly how far and how strongly a
 * kernel spreads it. The blur and spread kernels rewrite the plane they are given, the distance
 * kernel fills two vectors passed in empty, and the others return a new mask or a plain value.
 * Exact comparison is used where values should only be copied or clamped, and a tolerance where
 * sums and divisions round.
 */
#include "render/effects/shadow_glow_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmor {
namespace {

using namespace render_detail;

// The offset is (-distance x cos, distance x sin) with y pointing down, then rounded: 30 degrees
// at 5 pixels gives (-4.33, 2.5), hence (-4, 3). The angles 480 and -240 are 120 degrees a full
// turn away and must round to the same pixel despite different float error.
TEST(ShadowOffset, MovesAwayFromTheLight)
{
    struct Case {
        float angle;
        float distance;
        int dx;
        int dy;
    };
    // cos 60 = 0.5 and sin 60 = 0.866 give (5, 8.66) for 120 degrees. An exact
    // half rounds away from zero, though no trigonometry returns it exactly:
    // 5 x cos 60 is 2.5, so the default 120 degree, 5 pixel shadow sits at (3, 4).
    Case const cases[] = {{120, 10, 5, 9}, {90, 10, 0, 10}, {0, 5, -5, 0}, {180, 3, 3, 0}, {37, 0, 0, 0},
        {-90, 4, 0, -4}, {120, 5, 3, 4}, {120, 3, 2, 3}, {30, 5, -4, 3}, {-60, 5, -3, -4}, {-150, 5, 4, -3},
        {480, 5, 3, 4}, {-240, 5, 3, 4}};
    for (Case const& c : cases) {
        ShadowOffset const offset = shadow_offset(c.angle, c.distance);
        EXPECT_EQ(offset.dx, c.dx) << c.angle;
        EXPECT_EQ(offset.dy, c.dy) << c.angle;
    }
}

TEST(ComponentPeak, EachEightConnectedComponentTakesItsBrightestValue)
{
    // Two diagonal neighbours form one component; the lone pixel at the right
    // is its own; values above 1 count as 1.
    std::vector<float> const plane = {
        0.2f, 0.0f, 0.0f, 0.0f, 0.0f,
        0.0f, 0.5f, 0.0f, 0.0f, 0.3f,
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 0.0f, 0.1f, 1.5f,
    };
    std::vector<float> const expected = {
        0.5f, 0.0f, 0.0f, 0.0f, 0.0f,
        0.0f, 0.5f, 0.0f, 0.0f, 0.3f,
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
    };
    // The 0.1 pixel rises to 1 from its clamped neighbour 1.5, while 0.3 keeps its value because
    // the empty row below it separates the two components.
    EXPECT_EQ(component_peak_alpha(plane, 5, 4), expected);
}

TEST(ChamferDistance, CountsStraightAndDiagonalSteps)
{
    std::vector<float> plane(25, 0.0f);
    plane[2 * 5 + 2] = 0.6f;
    std::vector<float> distances;
    std::vector<float> peaks;
    // The 0.6 pixel is a full source at distance 0; its partial alpha shows up only in the peaks.
    chamfer_distance_with_peak(plane, 5, 5, distances, peaks);
    float const diagonal = 1.4142135f;
    EXPECT_FLOAT_EQ(distances[2 * 5 + 2], 0.0f);
    EXPECT_FLOAT_EQ(distances[2 * 5 + 0], 2.0f);
    // Two columns and one row away costs one diagonal plus one straight step, 2.414, not the
    // Euclidean 2.236.
    EXPECT_FLOAT_EQ(distances[1 * 5 + 0], 1.0f + diagonal);
    EXPECT_FLOAT_EQ(distances[0], 2.0f * diagonal);
    EXPECT_FLOAT_EQ(distances[4 * 5 + 4], 2.0f * diagonal);
    for (float peak : peaks) {
        EXPECT_FLOAT_EQ(peak, 0.6f);
    }
}

TEST(ChamferDistance, EqualDistancesGoToTheBrighterSource)
{
    // The brighter source is on the right, so a left-to-right sweep meets 0.3 first; an equal
    // distance with a higher peak must still replace it.
    std::vector<float> const plane = {0.3f, 0.0f, 0.8f};
    std::vector<float> distances;
    std::vector<float> peaks;
    chamfer_distance_with_peak(plane, 3, 1, distances, peaks);
    EXPECT_FLOAT_EQ(distances[1], 1.0f);
    EXPECT_FLOAT_EQ(peaks[1], 0.8f);
}

TEST(BoxBlur, AveragesOnlySamplesInsideThePlane)
{
    std::vector<float> row = {0, 0, 1, 0, 0};
    std::vector<float> scratch;
    box_blur_pass(row, scratch, 5, 1, 1);
    std::vector<float> const expected = {0, 1.0f / 3, 1.0f / 3, 1.0f / 3, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(row[i], expected[i]) << i;
    }

    // At the left border the window of three holds two samples, so the result is 1 / 2. The
    // scratch vector still has the longer row's contents, which must not leak into this one.
    std::vector<float> edge = {1, 0, 0};
    box_blur_pass(edge, scratch, 3, 1, 1);
    EXPECT_FLOAT_EQ(edge[0], 0.5f);
    EXPECT_FLOAT_EQ(edge[1], 1.0f / 3);
    EXPECT_FLOAT_EQ(edge[2], 0.0f);

    // A uniform plane keeps its value right up to the border, whatever the radius.
    for (int radius : {1, 3, 9}) {
        // Radius 9 overhangs the 7 x 5 plane on both sides at once. Dividing by the full window of
        // 19 would darken a row to 0.7 x 7 / 19 = 0.26.
        std::vector<float> flat(7 * 5, 0.7f);
        box_blur_passes(flat, 7, 5, radius, 3);
        for (float value : flat) {
            EXPECT_NEAR(value, 0.7f, 1e-6f) << radius;
        }
    }
}

TEST(BoxBlur, SplitRadiusAddsUpToTheRadius)
{
    struct Case {
        float radius;
        std::vector<float> kernel; // the impulse response, centre in the middle
    };
    // Radius 2: two passes of radius 1, [1 1 1] * [1 1 1] = [1 2 3 2 1] / 9.
    // Radius 4: passes 2, 1, 1: [1 1 1 1 1] * [1 2 3 2 1] / 45.
    Case const cases[] = {
        {0.0f, {1}},
        {0.4f, {1, 1, 1}},
        {2.0f, {1, 2, 3, 2, 1}},
        {4.0f, {1, 3, 6, 8, 9, 8, 6, 3, 1}},
    };
    for (Case const& c : cases) {
        // With the impulse at 10 of 21, even the radius 4 response ends at 6 and 14, clear of the
        // border where clipped windows would change the weights.
        int const width = 21;
        std::vector<float> plane(width, 0.0f);
        plane[10] = 1.0f;
        blur_mask_split_radius(plane, width, 1, c.radius);
        float total = 0.0f;
        for (float tap : c.kernel) {
            total += tap;
        }
        int const half = int(c.kernel.size() / 2);
        for (int x = 0; x < width; ++x) {
            // Lines the kernel's middle up with the impulse: for radius 2, x = 9 reads tap 1 and
            // expects 2 / 9; x = 7 falls before the kernel and expects 0.
            int const tap = x - 10 + half;
            float const expected = tap >= 0 && tap < int(c.kernel.size()) ? c.kernel[std::size_t(tap)] / total : 0.0f;
            EXPECT_NEAR(plane[std::size_t(x)], expected, 1e-6f) << c.radius << " at " << x;
        }
    }
}

TEST(Upsample, SamplesBilinearlyWithZeroOutside)
{
    // Every output pixel of a single source pixel sits a quarter pixel off its
    // centre in both directions: 0.75 x 0.75.
    std::vector<float> const up = upsample_mask({1.0f}, 1, 1, 2);
    ASSERT_EQ(up.size(), 4u);
    for (float value : up) {
        EXPECT_FLOAT_EQ(value, 0.5625f);
    }
    std::vector<float> const row = upsample_mask({0.0f, 1.0f}, 2, 1, 2);
    // Horizontal samples at -0.25, 0.25, 0.75, 1.25; vertical weight 0.75.
    std::vector<float> const expected = {0.0f, 0.25f * 0.75f, 0.75f * 0.75f, 0.75f * 0.75f};
    // The result has two rows of four; only the first is compared.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(row[std::size_t(i)], expected[std::size_t(i)]) << i;
    }
}

TEST(SpreadMask, GrowsAtThePeakWithAOnePixelEdge)
{
    std::vector<float> plane(9, 0.0f);
    plane[4] = 0.5f;
    spread_mask(plane, 9, 1, 1.5f, 1);
    // Distances 0, 1, 2, 3 give clamp(2.5 - d) x 0.5.
    std::vector<float> const expected = {0, 0, 0.25f, 0.5f, 0.5f, 0.5f, 0.25f, 0, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(plane[std::size_t(i)], expected[std::size_t(i)]) << i;
    }
    std::vector<float> untouched = {0, 0.5f, 0};
    // Radius 0 must return the plane unchanged, without a soft edge around the lit pixel.
    spread_mask(untouched, 3, 1, 0.0f, 1);
    EXPECT_EQ(untouched, (std::vector<float>{0, 0.5f, 0}));
}

TEST(GlowFalloff, HoldsToTheSpreadThenSmoothsToTheSize)
{
    std::vector<float> alpha(11, 0.0f);
    alpha[5] = 1.0f;
    struct Case {
        float spread;
        std::vector<float> by_distance; // distances 0 to 5
    };
    // Size 4, spread 50: full to 2, then l = (d - 2) / 2 through the smoothstep.
    Case const cases[] = {
        {50.0f, {1, 1, 1, 0.5f, 0, 0}},
        {100.0f, {1, 1, 1, 1, 1, 0}},
        {0.0f, {1, 1 - (0.0625f * 2.5f), 0.5f, 1 - (0.5625f * 1.5f), 0, 0}},
    };
    for (Case const& c : cases) {
        // Spread is a percentage of the size. At 0 the ramp is l = d / 4, so distance 1 gives 1 -
        // 0.25² x (3 - 0.5) = 0.84375. At 100 the ramp has no width and l would divide by zero, so
        // a hard edge is expected: 1 at distance 4, 0 at 5.
        std::vector<float> const glow = glow_falloff_mask(alpha, 11, 1, 4.0f, c.spread);
        for (int d = 0; d <= 5; ++d) {
            EXPECT_NEAR(glow[std::size_t(5 + d)], c.by_distance[std::size_t(d)], 1e-6f) << c.spread << " at " << d;
            EXPECT_NEAR(glow[std::size_t(5 - d)], c.by_distance[std::size_t(d)], 1e-6f) << c.spread << " at " << -d;
        }
    }
}

TEST(ShadowSupersampling, StopsAboveTwoMillionPixels)
{
    struct Case {
        int width;
        int height;
        float size;
        bool supersampled;
    };
    // Exactly 2,000,000 pixels still qualifies and one more does not. A zero size or an empty
    // plane is refused however small the area.
    Case const cases[] = {{2000, 1000, 1.0f, true}, {2000001, 1, 1.0f, false}, {1000, 2001, 3.0f, false},
        {10, 10, 0.0f, false}, {0, 10, 4.0f, false}};
    for (Case const& c : cases) {
        EXPECT_EQ(shadow_mask_supersampled(c.width, c.height, c.size), c.supersampled) << c.width << "x" << c.height;
    }
}

TEST(ShadowMask, SizeZeroLeavesTheAlphaAlone)
{
    std::vector<float> plane = {0, 0.25f, 1, 0.5f, 0, 0};
    std::vector<float> const before = plane;
    // Size 0 overrides the nonzero spread, and the exact comparison rejects even a rounding change
    // to the partial alphas.
    spread_and_blur_shadow_mask(plane, 3, 2, 0.0f, 50.0f);
    EXPECT_EQ(plane, before);
}

} // namespace
} // namespace velmor

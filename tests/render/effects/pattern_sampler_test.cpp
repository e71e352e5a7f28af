/*
 * Checks how a repeating pattern is read at document pixels: make_pattern_sampler turns a pattern,
 * phase, scale and angle into a sampler, and sample_pattern reads one colour and alpha from it.
 * The sampler's flags tell which path a case took: direct texel lookup at scale 1, footprint
 * averaging with or without an area table when shrinking, or interpolation when enlarging or
 * rotating. Small patterns with hand-computed sums give the expected bytes, and small scales are
 * also compared with a slow texel-by-texel average.
 */
#include "render/effects/pattern_sampler.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmor {
namespace {

using namespace render_detail;

using Texel = std::array<int, 4>;

// Texels are listed row by row, so (x, y) is entry y * width + x: in a 3 x 2 pattern (2, 1) is
// entry 5. The list must hold at least width * height entries, since the index is not checked, and
// values must lie in 0 to 255 because the byte cast drops the higher bits.
PixelBuffer pattern_of(int width, int height, std::vector<Texel> const& texels)
{
    PixelBuffer pattern(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Texel const& t = texels[std::size_t(y * width + x)];
            std::uint8_t* p = pattern.pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                p[c] = std::uint8_t(t[std::size_t(c)]);
            }
        }
    }
    return pattern;
}

// Texel (x, y) of a 3 x 2 pattern has red 10 x + 1, green 10 y + 2, blue 7.
PixelBuffer numbered_pattern()
{
    std::vector<Texel> texels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            texels.push_back({10 * x + 1, 10 * y + 2, 7, 255});
        }
    }
    return pattern_of(3, 2, texels);
}

void expect_texel(PatternSample const& sample, int column, int row, char const* what)
{
    // Repeats the formula of numbered_pattern, so the two must change together. Red names the
    // column and green the row: texel (2, 1) is (21, 12, 7).
    EXPECT_EQ(sample.color, (RgbColor{std::uint8_t(10 * column + 1), std::uint8_t(10 * row + 2), 7})) << what;
    EXPECT_FLOAT_EQ(sample.alpha, 1.0f) << what;
}

TEST(PatternSampler, UnitScaleRepeatsWithTexelZeroAtThePhasePoint)
{
    PatternSampler const sampler = make_pattern_sampler(numbered_pattern(), 5.0, 7.0, 1.0f, 0.0f);
    EXPECT_TRUE(sampler.unit_scale);
    EXPECT_FALSE(sampler.rotated);
    EXPECT_FALSE(sampler.area_average);
    struct Case {
        int x;
        int y;
        int column;
        int row;
    };
    // The expected texel is (x - 5) mod 3 and (y - 7) mod 2 with a remainder that is never
    // negative. Pixel (-2, -2) gives -7 and -9, hence column 2 and row 1, where the plain % of C++
    // would give -1 for both.
    for (Case c : {Case{5, 7, 0, 0}, Case{6, 7, 1, 0}, Case{7, 8, 2, 1}, Case{8, 7, 0, 0}, Case{11, 9, 0, 0},
             Case{4, 7, 2, 0}, Case{3, 7, 1, 0}, Case{2, 7, 0, 0}, Case{5, 6, 0, 1}, Case{-1, -1, 0, 0},
             Case{-2, -2, 2, 1}}) {
        expect_texel(sample_pattern(sampler, c.x, c.y), c.column, c.row, "phase (5, 7)");
    }
}

TEST(PatternSampler, NegativeAndFractionalPhasesWrap)
{
    // Column floor(x + 0.5 + 4) mod 3 and row floor(y + 0.5 + 1) mod 2.
    PatternSampler const negative = make_pattern_sampler(numbered_pattern(), -4.0, -1.0, 1.0f, 0.0f);
    expect_texel(sample_pattern(negative, 0, 0), 1, 1, "negative phase at 0, 0");
    expect_texel(sample_pattern(negative, -4, -1), 0, 0, "negative phase at its own point");
    expect_texel(sample_pattern(negative, -5, 0), 2, 1, "left of a negative phase");
    // Column floor(x - 0.1): pixel 0 takes the last column, pixel 1 the first.
    PatternSampler const fractional = make_pattern_sampler(numbered_pattern(), 0.6, 0.4, 1.0f, 0.0f);
    // The row is floor(0.5 - 0.4) = 0, while the column is floor(0.5 - 0.6) = -1 and wraps to 2.
    expect_texel(sample_pattern(fractional, 0, 0), 2, 0, "fractional phase at 0, 0");
    expect_texel(sample_pattern(fractional, 1, 0), 0, 0, "fractional phase at 1, 0");
}

TEST(PatternSampler, AlphaIsTheFourthChannelOrOpaque)
{
    // A 1 x 1 pattern repeats its one texel under whatever pixel is asked for, so the coordinates
    // do not matter here. Alpha is 51 / 255 = 0.2.
    PixelBuffer const rgba = pattern_of(1, 1, {{9, 8, 7, 51}});
    EXPECT_FLOAT_EQ(sample_pattern(make_pattern_sampler(rgba, 0, 0, 1.0f, 0.0f), 3, 4).alpha, 0.2f);
    PixelBuffer rgb(1, 1, PixelFormat::rgb8());
    // Only red is written; the zeros expected for green and blue come from the buffer's initial
    // contents.
    rgb.pixel(0, 0)[0] = 40;
    PatternSample const opaque = sample_pattern(make_pattern_sampler(rgb, 0, 0, 1.0f, 0.0f), -3, 2);
    EXPECT_EQ(opaque.color, (RgbColor{40, 0, 0}));
    EXPECT_FLOAT_EQ(opaque.alpha, 1.0f);
}

TEST(PatternSampler, HalfScaleAveragesTwoByTwoTexels)
{
    // Pixel 0 covers columns 0-1, pixel 1 columns 2-3; both rows.
    PixelBuffer const pattern = pattern_of(4, 2,
        {{10, 0, 0, 255}, {30, 0, 0, 51}, {100, 4, 0, 255}, {100, 4, 0, 255},
         {50, 0, 0, 255}, {71, 0, 0, 255}, {100, 5, 0, 255}, {100, 5, 0, 0}});
    // At scale 0.5 a pixel's footprint is 2 texels a side, which is averaged directly because it
    // does not exceed the area table's threshold.
    PatternSampler const sampler = make_pattern_sampler(pattern, 0, 0, 0.5f, 0.0f);
    EXPECT_TRUE(sampler.area_average);
    EXPECT_FALSE(sampler.area_table);
    PatternSample const left = sample_pattern(sampler, 0, 0);
    // Colour is not weighted by alpha: the red 30 of the texel with alpha 51 counts as much as the
    // others in (10 + 30 + 50 + 71) / 4.
    EXPECT_EQ(left.color, (RgbColor{40, 0, 0})); // 161 / 4 = 40.25
    EXPECT_FLOAT_EQ(left.alpha, 0.8f);            // (255 + 51 + 255 + 255) / 4 / 255
    PatternSample const right = sample_pattern(sampler, 1, 0);
    EXPECT_EQ(right.color, (RgbColor{100, 5, 0})); // green 18 / 4 = 4.5 rounds up
    EXPECT_FLOAT_EQ(right.alpha, 0.75f);
    // Two pixels on the pattern repeats.
    PatternSample const repeated = sample_pattern(sampler, -2, 1);
    // Pixel (-2, 1) covers columns -4 to -3 and rows 2 to 3, which wrap to columns 0-1 and rows
    // 0-1, the footprint of pixel (0, 0).
    EXPECT_EQ(repeated.color, left.color);
}

TEST(PatternSampler, ATinyRotationKeepsTheUnrotatedPaths)
{
    PatternSampler const unit = make_pattern_sampler(numbered_pattern(), 5.0, 7.0, 1.0f, 1e-10f);
    EXPECT_FALSE(unit.rotated);
    EXPECT_TRUE(unit.unit_scale);
    expect_texel(sample_pattern(unit, 6, 8), 1, 1, "angle 1e-10");
    PatternSampler const half = make_pattern_sampler(numbered_pattern(), 0, 0, 0.5f, 1e-10f);
    EXPECT_TRUE(half.area_average);
    // An angle of 0.001 already counts as a rotation, and a rotated sampler leaves the direct
    // lookup even though its scale is 1.
    PatternSampler const turned = make_pattern_sampler(numbered_pattern(), 0, 0, 1.0f, 0.001f);
    EXPECT_TRUE(turned.rotated);
    EXPECT_FALSE(turned.unit_scale);
    EXPECT_FALSE(turned.area_average);
}

TEST(PatternSampler, EnlargementAndRotationInterpolateWithoutAHalfPixelShift)
{
    PixelBuffer const pattern = pattern_of(2, 1, {{10, 0, 0, 255}, {21, 0, 0, 0}});
    PatternSampler const doubled = make_pattern_sampler(pattern, 0, 0, 2.0f, 0.0f);
    EXPECT_FALSE(doubled.area_average);
    PatternSample const at_zero = sample_pattern(doubled, 0, 0);
    // Pixel x reads u = x / 2, so pixel 0 hits texel 0 exactly. Measuring from pixel and texel
    // centres would mix in a quarter of the neighbour: 10 + 11 / 4 = 12.75, stored as 13.
    EXPECT_EQ(at_zero.color.r, 10);
    EXPECT_FLOAT_EQ(at_zero.alpha, 1.0f);
    PatternSample const halfway = sample_pattern(doubled, 1, 0); // u = 0.5
    EXPECT_EQ(halfway.color.r, 16);                               // 15.5 rounds up
    EXPECT_FLOAT_EQ(halfway.alpha, 0.5f);
    PatternSample const wrapped = sample_pattern(doubled, 3, 0); // u = 1.5: texel 1 and texel 0
    EXPECT_EQ(wrapped.color.r, 16);

    // A half turn maps pixel x to texel -x: pixel 1 lands on texel 1.
    PatternSampler const half_turn = make_pattern_sampler(pattern, 0, 0, 1.0f, 180.0f);
    EXPECT_TRUE(half_turn.rotated);
    // Pixel 1 maps to texel -1, which wraps to 1, and pixel 2 to texel -2, which wraps to 0.
    EXPECT_EQ(sample_pattern(half_turn, 1, 0).color.r, 21);
    EXPECT_EQ(sample_pattern(half_turn, 2, 0).color.r, 10);
}

// 4 x 4 texels: red 100 but one 105, green 7 but one 200, blue 255 in four
// and 0 elsewhere, alpha 0 in two texels.
PixelBuffer uneven_pattern()
{
    // The odd texels make the averages fractional: 100.3125, 19.0625 and 63.75. Blue becomes 64
    // only if the average is rounded rather than cut off.
    std::vector<Texel> texels(16, Texel{100, 7, 0, 255});
    texels[5][0] = 105;
    texels[9][1] = 200;
    for (int i : {0, 3, 6, 13}) {
        texels[std::size_t(i)][2] = 255;
    }
    texels[2][3] = 0;
    texels[14][3] = 0;
    return pattern_of(4, 4, texels);
}

TEST(PatternSampler, ATinyScaleGivesThePatternsAverageColour)
{
    // At 1 % a pixel covers 100 x 100 texels: 25 x 25 whole repeats.
    PatternSampler const sampler = make_pattern_sampler(uneven_pattern(), 0, 0, 0.01f, 0.0f);
    EXPECT_TRUE(sampler.area_average);
    ASSERT_TRUE(sampler.area_table);
    // A footprint of whole repeats holds the same texels wherever it starts, so pixels on either
    // side of the origin must agree.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{3, -2}, std::pair{-7, 11}}) {
        PatternSample const sample = sample_pattern(sampler, x, y);
        // 1605 / 16, 305 / 16, 1020 / 16 and 14 / 16.
        EXPECT_EQ(sample.color, (RgbColor{100, 19, 64})) << x << "," << y;
        EXPECT_FLOAT_EQ(sample.alpha, 0.875f) << x << "," << y;
    }
}

TEST(PatternSampler, SamplersOfTheSameBytesShareOneAreaTable)
{
    PixelBuffer pattern = uneven_pattern();
    PatternSampler const first = make_pattern_sampler(pattern, 0, 0, 0.01f, 0.0f);
    // Phase and scale differ on purpose: the shared table depends on the pattern's bytes, not on
    // how a sampler places them.
    PatternSampler const second = make_pattern_sampler(pattern, 3, 1, 0.05f, 0.0f);
    ASSERT_TRUE(first.area_table);
    EXPECT_EQ(first.area_table, second.area_table);
    // A written pattern is summed afresh: red (1605 - 100) / 16 rounds to 94.
    pattern.pixel(0, 0)[0] = 0;
    PatternSampler const written = make_pattern_sampler(pattern, 0, 0, 0.01f, 0.0f);
    EXPECT_NE(written.area_table, first.area_table);
    EXPECT_EQ(sample_pattern(written, 0, 0).color.r, 94);
    // The older sampler keeps the table summed before the write, so it still averages 1605 / 16.
    EXPECT_EQ(sample_pattern(first, 0, 0).color.r, 100);
}

// The footprint average worked out texel by texel in long double, apart
// from the sampler's own arithmetic.
PatternSample brute_force_average(PixelBuffer const& pattern, double origin_x, double origin_y, double scale, int x,
    int y)
{
    long double const inverse = 1.0L / (long double)scale;
    long double const u0 = ((long double)x - origin_x) * inverse;
    long double const u1 = ((long double)x + 1 - origin_x) * inverse;
    long double const w0 = ((long double)y - origin_y) * inverse;
    long double const w1 = ((long double)y + 1 - origin_y) * inverse;
    std::array<long double, 4> sum{};
    long double total = 0;
    // The range may take in texels that the footprint misses; their overlap is clamped to zero
    // below, so they add nothing.
    for (long long i = (long long)std::floor(w0) - 1; i <= (long long)std::ceil(w1); ++i) {
        // The weight is the length shared by texel [i, i + 1] and the footprint. Along x, at scale
        // 0.3 and phase 0.37, pixel 0 spans about -1.23 to 2.1: texel -2 weighs 0.23, texels -1 to
        // 1 weigh 1 and texel 2 weighs 0.1.
        long double const wy = std::max(0.0L, std::min<long double>(i + 1, w1) - std::max<long double>(i, w0));
        for (long long j = (long long)std::floor(u0) - 1; j <= (long long)std::ceil(u1); ++j) {
            long double const wx = std::max(0.0L, std::min<long double>(j + 1, u1) - std::max<long double>(j, u0));
            // The second % is needed because the first keeps the sign of j: with width 7, j = -2
            // gives -2, then 5.
            int const column = int(((j % pattern.width()) + pattern.width()) % pattern.width());
            int const row = int(((i % pattern.height()) + pattern.height()) % pattern.height());
            std::uint8_t const* p = pattern.pixel(column, row);
            for (int c = 0; c < 4; ++c) {
                sum[std::size_t(c)] += wy * wx * p[c];
            }
            total += wy * wx;
        }
    }
    auto const byte = [&](int c) { return std::uint8_t(std::lround(double(sum[std::size_t(c)] / total))); };
    return {RgbColor{byte(0), byte(1), byte(2)}, float(sum[3] / total / 255)};
}

PixelBuffer scrambled_pattern(int width, int height)
{
    std::vector<Texel> texels;
    // A fixed seed gives the same texels on each run, and unsigned arithmetic wraps on overflow by
    // definition.
    std::uint32_t state = 12345;
    auto const next = [&] {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) & 0xff);
    };
    for (int i = 0; i < width * height; ++i) {
        // A braced list evaluates its items left to right, so the channels take the generator's
        // values in a fixed order.
        texels.push_back({next(), next(), next(), next()});
    }
    return pattern_of(width, height, texels);
}

TEST(PatternSampler, SmallScalesAverageEveryFootprintExactly)
{
    // Footprints that start and end inside texels, at scales on both sides of
    // the area table's threshold.
    PixelBuffer const pattern = scrambled_pattern(7, 5);
    // The footprints are about 3.3, 5, 33 and 91 texels a side.
    for (float scale : {0.3f, 0.2f, 0.03f, 0.011f}) {
        PatternSampler const sampler = make_pattern_sampler(pattern, 0.37, -2.9, scale, 0.0f);
        // The scale is widened to double before dividing, so the test compares the footprint of
        // the float actually passed. A footprint equal to the threshold gets no table.
        EXPECT_EQ(bool(sampler.area_table), 1.0 / double(scale) > pattern_area_table_min_footprint) << scale;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{-3, 4}, std::pair{17, -9}}) {
            PatternSample const expected = brute_force_average(pattern, 0.37, -2.9, double(scale), x, y);
            PatternSample const sample = sample_pattern(sampler, x, y);
            EXPECT_EQ(sample.color, expected.color) << scale << " at " << x << "," << y;
            EXPECT_NEAR(sample.alpha, expected.alpha, 1e-6) << scale << " at " << x << "," << y;
        }
    }
}

TEST(PatternSampler, UnreadablePatternsAndBadNumbersAreSafe)
{
    PixelBuffer const gray(2, 2, PixelFormat::gray8());
    EXPECT_FALSE(pattern_is_samplable(gray));
    PatternSample const none = sample_pattern(make_pattern_sampler(gray, 0, 0, 1.0f, 0.0f), 1, 1);
    EXPECT_EQ(none.color, (RgbColor{0, 0, 0}));
    EXPECT_EQ(none.alpha, 0.0f);
    EXPECT_EQ(sample_pattern(make_pattern_sampler(PixelBuffer(0, 0, PixelFormat::rgba8()), 0, 0, 1.0f, 0.0f), 0, 0)
                  .alpha,
        0.0f);

    float const nan = std::numeric_limits<float>::quiet_NaN();
    // A phase or angle that is not a number acts as 0 and such a scale as 1, which leaves plain
    // lookup: pixel (1, 1) reads texel (1, 1).
    PatternSampler const repaired = make_pattern_sampler(numbered_pattern(), std::nan(""), 0, nan, nan);
    EXPECT_TRUE(repaired.unit_scale);
    expect_texel(sample_pattern(repaired, 1, 1), 1, 1, "non-finite numbers");
    // A phase far beyond any texel index still lands on a texel.
    for (float scale : {1.0f, 0.5f, 0.01f, 3.0f}) {
        // The scales take the four paths in turn: lookup, direct average, area table and
        // interpolation. 1e30 exceeds a 64-bit integer, and neighbouring doubles there lie far
        // more than a texel apart, so which texel is hit is not predicted.
        PatternSampler const sampler = make_pattern_sampler(numbered_pattern(), 1e30, -1e30, scale, 0.0f);
        PatternSample const far = sample_pattern(sampler, 2, 3);
        // A NaN alpha would fail this comparison too.
        EXPECT_GE(far.alpha, 0.0f);
        EXPECT_LE(far.alpha, 1.0f);
    }
}

} // namespace
} // namespace velmor

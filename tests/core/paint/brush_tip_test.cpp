#include "core/paint/brush_tip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmor {
namespace {

BrushTip filled_tip(int width, int height, std::uint8_t value, double spacing = 0.25)
{
    BrushTip tip;
    tip.width = width;
    tip.height = height;
    tip.coverage.assign(std::size_t(width) * std::size_t(height), value);
    tip.spacing = spacing;
    return tip;
}

std::vector<std::pair<int, int>> level_sizes(BrushTipMipChain const& chain)
{
    std::vector<std::pair<int, int>> sizes;
    for (auto const& level : chain.levels) {
        sizes.emplace_back(level.width, level.height);
    }
    return sizes;
}

TEST(BrushTipMips, HalvesWithSidesRoundedUpUntilTheLargerSideIsOneOrTwo)
{
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> levels;
    };
    Case const cases[] = {
        {1, 1, {{1, 1}}},
        {2, 2, {{2, 2}}},
        {3, 1, {{3, 1}, {2, 1}}},
        {5, 5, {{5, 5}, {3, 3}, {2, 2}}},
        {1, 7, {{1, 7}, {1, 4}, {1, 2}}},
        {100, 50, {{100, 50}, {50, 25}, {25, 13}, {13, 7}, {7, 4}, {4, 2}, {2, 1}}},
    };
    for (auto const& c : cases) {
        BrushTipMipChain const chain = build_brush_tip_mips(filled_tip(c.width, c.height, 200, 0.4));
        EXPECT_EQ(level_sizes(chain), c.levels) << c.width << " x " << c.height;
        for (auto const& level : chain.levels) {
            EXPECT_EQ(level.spacing, 0.4);
            EXPECT_TRUE(level.usable());
            // A flat tip stays flat at every level.
            EXPECT_TRUE(std::all_of(level.coverage.begin(), level.coverage.end(), [](auto v) { return v == 200; }));
        }
    }
}

TEST(BrushTipMips, AveragesBlocksRoundingAndRepeatingTheLastRowAndColumn)
{
    BrushTip tip;
    tip.width = 3;
    tip.height = 3;
    tip.coverage = {
        6, 0, 255, //
        0, 0, 255, //
        9, 9, 9,   //
    };
    BrushTipMipChain const chain = build_brush_tip_mips(tip);
    ASSERT_EQ(chain.levels.size(), 2u);
    EXPECT_EQ(chain.levels[0], tip);
    // (6 + 0 + 0 + 0 + 2) >> 2 = 2; the right column and bottom row are read twice.
    EXPECT_EQ(chain.levels[1].coverage, (std::vector<std::uint8_t>{2, 255, 9, 9}));

    BrushTip strip;
    strip.width = 3;
    strip.height = 1;
    strip.coverage = {10, 20, 255};
    BrushTipMipChain const strip_chain = build_brush_tip_mips(strip);
    ASSERT_EQ(strip_chain.levels.size(), 2u);
    // (10 + 10 + 20 + 20 + 2) >> 2 = 15.
    EXPECT_EQ(strip_chain.levels[1].coverage, (std::vector<std::uint8_t>{15, 255}));
}

TEST(BrushTipMips, UnusableTipsGiveAnEmptyChainAndNoScaledTip)
{
    BrushTip short_coverage = filled_tip(4, 4, 255);
    short_coverage.coverage.pop_back();
    BrushTip long_coverage = filled_tip(4, 4, 255);
    long_coverage.coverage.push_back(1);
    BrushTip no_width = filled_tip(0, 4, 255);
    BrushTip negative;
    negative.width = -2;
    negative.height = -2;
    negative.coverage.assign(4, 255);

    for (BrushTip const& tip : {short_coverage, long_coverage, no_width, negative, BrushTip{}}) {
        BrushTipMipChain const chain = build_brush_tip_mips(tip);
        EXPECT_TRUE(chain.empty()) << tip.width << " x " << tip.height << ", " << tip.coverage.size();
        EXPECT_EQ(make_scaled_brush_tip(chain, 10), ScaledBrushTip{});
    }

    // A chain assembled by hand with a broken level 0 is no tip either.
    BrushTipMipChain broken;
    broken.levels.push_back(short_coverage);
    EXPECT_EQ(make_scaled_brush_tip(broken, 10), ScaledBrushTip{});
}

// Each level of the 100 x 50 chain is filled with its own value, so the
// scaled tip's (flat) value names the level it was resampled from.
TEST(ScaledBrushTip, PicksTheSmallestLevelStillAsLargeAsTheBrush)
{
    BrushTipMipChain chain = build_brush_tip_mips(filled_tip(100, 50, 0));
    ASSERT_EQ(chain.levels.size(), 7u);
    for (std::size_t i = 0; i < chain.levels.size(); ++i) {
        std::fill(chain.levels[i].coverage.begin(), chain.levels[i].coverage.end(), std::uint8_t(10 + 10 * i));
    }
    struct Case {
        int size;
        int width, height;
        int level;
    };
    Case const cases[] = {
        {200, 200, 100, 0}, // larger than the tip: upsampled from the tip itself
        {100, 100, 50, 0},
        {60, 60, 30, 0},
        {50, 50, 25, 1},
        {26, 26, 13, 1},
        {25, 25, 13, 2}, // 12.5 rounds up
        {10, 10, 5, 3},  // from the 13 x 7 level
        {7, 7, 4, 4},
        {3, 3, 2, 5},
        {2, 2, 1, 6},
        {1, 1, 1, 6},
        {0, 1, 1, 6},   // a size below 1 counts as 1
        {-5, 1, 1, 6},
    };
    for (auto const& c : cases) {
        ScaledBrushTip const tip = make_scaled_brush_tip(chain, c.size);
        EXPECT_EQ(tip.width, c.width) << c.size;
        EXPECT_EQ(tip.height, c.height) << c.size;
        EXPECT_EQ(tip.center_x, c.width / 2.0) << c.size;
        EXPECT_EQ(tip.center_y, c.height / 2.0) << c.size;
        ASSERT_EQ(tip.coverage.size(), std::size_t(c.width) * std::size_t(c.height)) << c.size;
        EXPECT_EQ(int(tip.coverage.front()), 10 + 10 * c.level) << c.size;
        EXPECT_EQ(int(tip.coverage.back()), 10 + 10 * c.level) << c.size;
    }
}

TEST(ScaledBrushTip, ResamplesBilinearlyBetweenPixelCentres)
{
    BrushTip ramp;
    ramp.width = 2;
    ramp.height = 1;
    ramp.coverage = {0, 255};
    ScaledBrushTip const tip = make_scaled_brush_tip(build_brush_tip_mips(ramp), 4);
    ASSERT_EQ(tip.width, 4);
    ASSERT_EQ(tip.height, 2);
    // Output centres fall at source x = -0.25, 0.25, 0.75 and 1.25: the outer
    // two clamp to the edge pixels, the inner two are 63.75 and 191.25.
    std::vector<std::uint8_t> const row = {0, 64, 191, 255};
    std::vector<std::uint8_t> expected = row;
    expected.insert(expected.end(), row.begin(), row.end());
    EXPECT_EQ(tip.coverage, expected);

    // At its own size a tip comes back unchanged.
    BrushTip odd;
    odd.width = 5;
    odd.height = 3;
    odd.coverage = {0, 17, 34, 200, 255, 3, 9, 81, 128, 1, 255, 254, 0, 77, 140};
    ScaledBrushTip const same = make_scaled_brush_tip(build_brush_tip_mips(odd), 5);
    EXPECT_EQ(same.width, 5);
    EXPECT_EQ(same.height, 3);
    EXPECT_EQ(same.coverage, odd.coverage);
}

// A plain reference: every pass sums its 2r + 1 neighbours directly.
std::vector<std::uint8_t> reference_soften(std::vector<std::uint8_t> const& grown, int width, int height, int r)
{
    std::vector<std::uint8_t> image = grown;
    auto pass = [&](bool horizontal) {
        std::vector<std::uint8_t> out(image.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int sum = 0;
                for (int k = -r; k <= r; ++k) {
                    int const sx = horizontal ? std::clamp(x + k, 0, width - 1) : x;
                    int const sy = horizontal ? y : std::clamp(y + k, 0, height - 1);
                    sum += image[std::size_t(sy * width + sx)];
                }
                out[std::size_t(y * width + x)] = std::uint8_t((sum + r) / (2 * r + 1));
            }
        }
        image = out;
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    return image;
}

TEST(SoftenBrushTip, GrowsByTheMarginMovesTheCentreAndBlurs)
{
    // A single full pixel with a margin of 1: the first horizontal pass gives
    // 256 / 3 = 85 across the middle row, the first vertical pass
    // 86 / 3 = 28 everywhere, and 28 is stable under the remaining passes.
    ScaledBrushTip dot;
    dot.width = 1;
    dot.height = 1;
    dot.center_x = 0.5;
    dot.center_y = 0.5;
    dot.coverage = {255};
    soften_scaled_brush_tip(dot, 1);
    EXPECT_EQ(dot.width, 3);
    EXPECT_EQ(dot.height, 3);
    EXPECT_EQ(dot.center_x, 1.5);
    EXPECT_EQ(dot.center_y, 1.5);
    EXPECT_EQ(dot.coverage, std::vector<std::uint8_t>(9, 28));

    ScaledBrushTip square = make_scaled_brush_tip(build_brush_tip_mips(filled_tip(10, 10, 255)), 10);
    ASSERT_EQ(square.center_x, 5.0);
    soften_scaled_brush_tip(square, 2);
    EXPECT_EQ(square.width, 14);
    EXPECT_EQ(square.height, 14);
    EXPECT_EQ(square.center_x, 7.0);
    EXPECT_EQ(square.center_y, 7.0);
    std::vector<std::uint8_t> grown(14 * 14, 0);
    for (int y = 2; y < 12; ++y) {
        for (int x = 2; x < 12; ++x) {
            grown[std::size_t(y * 14 + x)] = 255;
        }
    }
    EXPECT_EQ(square.coverage, reference_soften(grown, 14, 14, 1));
    EXPECT_EQ(square.coverage[7 * 14 + 7], 255); // the middle stays solid
    EXPECT_LT(square.coverage[0], 255 / 4);     // the corner fades

    // An irregular tip with margin 7 blurs with radius 7 / 3 = 2.
    ScaledBrushTip irregular;
    irregular.width = 4;
    irregular.height = 3;
    irregular.coverage = {255, 0, 90, 13, 7, 255, 255, 0, 128, 64, 32, 250};
    std::vector<std::uint8_t> irregular_grown(18 * 17, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            irregular_grown[std::size_t((y + 7) * 18 + x + 7)] = irregular.coverage[std::size_t(y * 4 + x)];
        }
    }
    soften_scaled_brush_tip(irregular, 7);
    EXPECT_EQ(irregular.width, 18);
    EXPECT_EQ(irregular.height, 17);
    EXPECT_EQ(irregular.coverage, reference_soften(irregular_grown, 18, 17, 2));
}

TEST(SoftenBrushTip, LeavesTheTipAloneWithoutAMarginOrCoverage)
{
    ScaledBrushTip const tip = make_scaled_brush_tip(build_brush_tip_mips(filled_tip(6, 4, 180)), 6);
    for (int margin : {0, -3}) {
        ScaledBrushTip copy = tip;
        soften_scaled_brush_tip(copy, margin);
        EXPECT_EQ(copy, tip) << margin;
    }
    ScaledBrushTip empty;
    empty.width = 4;
    empty.height = 4;
    soften_scaled_brush_tip(empty, 3);
    EXPECT_EQ(empty.width, 4);
    EXPECT_TRUE(empty.coverage.empty());
}

} // namespace
} // namespace velmor

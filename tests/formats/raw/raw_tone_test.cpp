#include "formats/raw/raw_tone.h"
#include "formats/raw/raw_white_balance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmor {
namespace {

TEST(RawTone, CurveCases)
{
    auto const identity = raw::build_tone_lut({});
    for (int i : {0, 1, 16384, 32768, 65534, 65535}) {
        EXPECT_EQ(identity[i], i);
    }
    auto const contrast = raw::build_tone_lut({100, 0, 0});
    EXPECT_LT(contrast[16384], 16384);
    EXPECT_GT(contrast[49152], 49152);
    EXPECT_EQ(contrast[0], 0);
    EXPECT_EQ(contrast[65535], 65535);
    auto const flat = raw::build_tone_lut({-100, 0, 0});
    EXPECT_GT(flat[16384], 16384);
    EXPECT_LT(flat[49152], 49152);

    // Shadows 100 lift 0.05 by 0.3 x smoothstep(1/3); 0.05 is below the
    // second ramp, so nothing takes it back.
    auto const shadows = raw::build_tone_lut({0, 0, 100});
    int const at = 3277; // 0.05 of 65535, rounded
    double const v = at / 65535.0;
    double const t = v / 0.15;
    double const lifted = v + 0.3 * t * t * (3 - 2 * t);
    EXPECT_EQ(shadows[at], std::lround(lifted * 65535));
    auto const highlights = raw::build_tone_lut({0, -100, 0});
    EXPECT_LT(highlights[60000], 60000);
    EXPECT_EQ(highlights[10000], 10000);
}

TEST(RawTone, ColourAdjustment)
{
    std::vector<std::uint16_t> rgb{65535, 0, 0, 1000, 30000, 50000, 7, 7};
    raw::apply_color(rgb, -100, 0);
    EXPECT_EQ(rgb[0], rgb[1]);
    EXPECT_EQ(rgb[1], rgb[2]);
    EXPECT_EQ(rgb[0], std::lround(0.2126 * 65535));
    EXPECT_EQ(rgb[3], rgb[5]);
    EXPECT_EQ(rgb[6], 7); // the incomplete triple is left alone
    std::vector<std::uint16_t> two{5, 6};
    raw::apply_color(two, 50, 50);
    EXPECT_EQ(two, (std::vector<std::uint16_t>{5, 6}));
    std::vector<std::uint16_t> unchanged{100, 200, 300};
    raw::apply_color(unchanged, 0, 0);
    EXPECT_EQ(unchanged, (std::vector<std::uint16_t>{100, 200, 300}));
    // Vibrance moves a dull colour more than a saturated one.
    std::vector<std::uint16_t> vivid{60000, 1000, 1000, 40000, 30000, 30000};
    raw::apply_color(vivid, 0, 100);
    EXPECT_NEAR(vivid[0] - vivid[1], 59000, 59000 * 0.2); // saturated: nearly unchanged spread
    EXPECT_GT(vivid[3] - vivid[4], 10000 * 1.5);              // dull: spread grows by more than half
}

TEST(RawWhiteBalance, MultipliersAndBack)
{
    raw::CameraMatrix const zero{};
    auto const d65 = raw::multipliers_for_white_balance({6504, 0}, zero);
    for (double m : d65) {
        EXPECT_NEAR(m, 1.0, 0.02);
    }
    raw::CameraMatrix const camera{{{0.8, -0.2, -0.1}, {-0.4, 1.2, 0.15}, {-0.05, 0.15, 0.6}, {0, 0, 0}}};
    // The two loci do not meet at 4000 K, so a strongly tinted balance right
    // beside the seam can find its nearest locus point across it; the round
    // trip holds away from the seam and untinted at it.
    struct Case {
        double kelvin;
        std::vector<double> tints;
    };
    for (Case const& c : {Case{1700, {-40, 0, 25}}, Case{2500, {-40, 0, 25}}, Case{3500, {-40, 0, 25}},
                          Case{3900, {0}}, Case{4100, {0}}, Case{4600, {-40, 0, 25}}, Case{5500, {-40, 0, 25}},
                          Case{6900, {-40, 0, 25}}, Case{7100, {-40, 0, 25}}, Case{12000, {-40, 0, 25}},
                          Case{24000, {-40, 0, 25}}}) {
        double const kelvin = c.kelvin;
        for (double tint : c.tints) {
            auto const m = raw::multipliers_for_white_balance({kelvin, tint}, camera);
            EXPECT_DOUBLE_EQ(m[1], 1.0);
            auto const back = raw::white_balance_for_multipliers(m, camera);
            ASSERT_TRUE(back) << kelvin;
            EXPECT_NEAR(back->temperature, kelvin, kelvin * 0.002) << kelvin << " " << tint;
            EXPECT_NEAR(back->tint, tint, 0.5) << kelvin << " " << tint;
        }
    }
    EXPECT_FALSE(raw::white_balance_for_multipliers({0, 1, 1, 1}, camera));
    // Out-of-range temperatures act as the limits.
    EXPECT_EQ(raw::multipliers_for_white_balance({1000, 0}, camera), raw::multipliers_for_white_balance({1667, 0}, camera));
    EXPECT_EQ(raw::multipliers_for_white_balance({40000, 0}, camera), raw::multipliers_for_white_balance({25000, 0}, camera));
    EXPECT_EQ(raw::chromaticity_for_temperature(100), raw::chromaticity_for_temperature(1667));
    auto const [x, y] = raw::chromaticity_for_temperature(6504);
    EXPECT_NEAR(x, 0.3127, 0.001);
    EXPECT_NEAR(y, 0.3290, 0.001);
}

} // namespace
} // namespace velmor

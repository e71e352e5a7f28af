#include "core/adjust/levels.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(LevelsRecord, ClampsEachFieldInOrder)
{
    struct Case {
        LevelsRecord given;
        LevelsRecord expected;
    };
    Case const cases[] = {
        {{300, 100, 5, 300, 100}, {254, 255, 10, 255, 255}},
        {{-5, -10, 2000, -3, -9}, {0, 1, 999, 0, 0}},
        {{10, 10, 100, 20, 300}, {10, 11, 100, 20, 255}},
        {{254, 400, 50, 255, 0}, {254, 255, 50, 255, 255}},
        {{0, 255, 100, 0, 255}, {0, 255, 100, 0, 255}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(clamp_levels_record(c.given), c.expected)
            << c.given.black_input << " " << c.given.white_input << " " << c.given.gamma_percent << " "
            << c.given.black_output << " " << c.given.white_output;
    }
}

TEST(LevelsRecord, IdentityMapsEveryValueToItself)
{
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(map_levels_value(LevelsRecord{}, std::uint8_t(v)), v);
    }
}

// Expected values worked out with t = clamp((x - bi) / (wi - bi)),
// y = bo + t^(100 / gamma) (wo - bo), narrowed to float and rounded.
TEST(LevelsRecord, MapsValuesToTheByte)
{
    struct Case {
        LevelsRecord record;
        int x;
        int expected;
    };
    Case const cases[] = {
        {{100, 255, 100, 0, 255}, 0, 0},
        {{100, 255, 100, 0, 255}, 100, 0},
        {{100, 255, 100, 0, 255}, 255, 255},
        {{0, 255, 200, 0, 255}, 128, 181},   // sqrt(128 / 255) * 255 = 180.67
        {{0, 255, 10, 0, 255}, 128, 0},      // (128 / 255)^10 * 255 = 0.26
        {{0, 255, 10, 0, 255}, 250, 209},
        {{0, 255, 999, 0, 255}, 1, 146},
        {{0, 255, 100, 50, 100}, 128, 75},
        {{20, 200, 150, 30, 220}, 90, 131},
        {{0, 254, 100, 0, 1}, 127, 1},       // exactly 0.5 rounds away from zero
        {{0, 254, 100, 0, 1}, 126, 0},
        {{254, 255, 100, 0, 255}, 254, 0},
        {{254, 255, 100, 0, 255}, 255, 255},
        {{0, 255, 100, 200, 50}, 0, 200},     // white output below black output: constant
        {{0, 255, 100, 200, 50}, 255, 200},
        {{300, 100, 5, 300, 100}, 17, 255},   // an unclamped record is clamped first
    };
    for (auto const& c : cases) {
        EXPECT_EQ(map_levels_value(c.record, std::uint8_t(c.x)), c.expected) << "x = " << c.x;
    }
}

TEST(LevelsAdjustment, ChannelAccessorsClampAndIgnoreUnknownChannels)
{
    LevelsAdjustment adjustment;
    LevelsRecord const wild{300, 100, 5, 300, 100};
    LevelsRecord const clamped{254, 255, 10, 255, 255};

    set_levels_record_for_channel(adjustment, LevelsChannel::green, wild);
    EXPECT_EQ(adjustment.green, clamped);
    EXPECT_EQ(levels_record_for_channel(adjustment, LevelsChannel::green), clamped);
    EXPECT_EQ(adjustment.master, LevelsRecord{});

    set_levels_master_record(adjustment, wild);
    EXPECT_EQ(adjustment.master, clamped);
    EXPECT_EQ(levels_record_for_channel(adjustment, LevelsChannel::rgb), clamped);

    adjustment.blue = wild; // written past the setter: the getters still clamp
    EXPECT_EQ(levels_record_for_channel(adjustment, LevelsChannel::blue), clamped);
    adjustment.master = wild;
    EXPECT_EQ(levels_master_record(adjustment), clamped);

    LevelsAdjustment const before = adjustment;
    set_levels_record_for_channel(adjustment, LevelsChannel(7), LevelsRecord{1, 2, 3, 4, 5});
    EXPECT_EQ(adjustment, before);
    EXPECT_EQ(levels_record_for_channel(adjustment, LevelsChannel(-1)), LevelsRecord{});
}

// Each channel's own record first, then the master one, as saved pictures
// show (adjustments/levels_rgb.psd matches the stored picture only so).
TEST(LevelsAdjustment, TheChannelRecordFirstThenTheMaster)
{
    LevelsAdjustment adjustment;
    adjustment.master = {0, 255, 100, 0, 127};      // halves everything: 200 -> 100
    adjustment.red = {100, 255, 100, 0, 255};       // 100..255 spread over 0..255
    adjustment.blue = {0, 100, 100, 0, 255};        // 100.. -> 255
    adjustment.channel = LevelsChannel::red;        // selection only

    // Red 200 -> 164.5 -> 165 -> 82; green 200 -> 100; blue 200 -> 255 -> 127.
    EXPECT_EQ(apply_levels(adjustment, RgbColor{200, 200, 200}), (RgbColor{82, 100, 127}));
    // The master first would give red 200 -> 100 -> 0 and blue 255.
    EXPECT_EQ(apply_levels(LevelsAdjustment{}, RgbColor{3, 128, 250}), (RgbColor{3, 128, 250}));
}

} // namespace
} // namespace velmor

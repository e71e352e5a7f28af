#include "core/adjust/apply_adjustment.h"

#include "core/adjust/hue_saturation_pairs.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace velmor {
namespace {

AdjustmentSettings hue_saturation(HueSaturationAdjustment hs)
{
    AdjustmentSettings s;
    s.kind = AdjustmentKind::hue_saturation;
    s.hue_saturation = hs;
    return s;
}

TEST(AdjustmentKind, KeysNamesAndLookup)
{
    EXPECT_STREQ(adjustment_kind_key(AdjustmentKind::color_balance), "color_balance");
    EXPECT_STREQ(adjustment_kind_key(static_cast<AdjustmentKind>(9)), "levels");
    EXPECT_STREQ(adjustment_display_name(AdjustmentKind::hue_saturation), "Hue/Saturation");
    EXPECT_STREQ(adjustment_display_name(static_cast<AdjustmentKind>(-1)), "Adjustment");
    EXPECT_EQ(adjustment_kind_from_key("color_balance"), AdjustmentKind::color_balance);
    EXPECT_EQ(adjustment_kind_from_key("curves"), AdjustmentKind::curves);
    EXPECT_EQ(adjustment_kind_from_key(""), std::nullopt);
    EXPECT_EQ(adjustment_kind_from_key("curves "), std::nullopt);
    EXPECT_EQ(adjustment_kind_from_key("Levels"), std::nullopt);
}

TEST(AdjustmentEffect, WhichSettingsChangeNothing)
{
    AdjustmentSettings levels;
    EXPECT_FALSE(adjustment_has_effect(levels));
    auto const identity = build_adjustment_lut(levels);
    ASSERT_TRUE(identity.has_value());
    for (int i = 0; i < 768; ++i) {
        ASSERT_EQ((*identity)[i], i % 256);
    }
    levels.levels.master.black_input = -5; // clamps back to the identity
    EXPECT_FALSE(adjustment_has_effect(levels));
    levels.levels.blue.gamma_percent = 101;
    EXPECT_TRUE(adjustment_has_effect(levels));

    AdjustmentSettings curves;
    curves.kind = AdjustmentKind::curves;
    EXPECT_FALSE(adjustment_has_effect(curves));
    curves.curves.green = {{0, 0}, {128, 129}, {255, 255}};
    EXPECT_TRUE(adjustment_has_effect(curves));

    EXPECT_FALSE(adjustment_has_effect(hue_saturation({})));
    HueSaturationAdjustment colorize;
    colorize.colorize = true;
    colorize.colorize_saturation = 0;
    EXPECT_TRUE(adjustment_has_effect(hue_saturation(colorize)));

    AdjustmentSettings balance;
    balance.kind = AdjustmentKind::color_balance;
    EXPECT_FALSE(adjustment_has_effect(balance));
    balance.yellow_blue = -1;
    EXPECT_TRUE(adjustment_has_effect(balance));

    AdjustmentSettings unknown;
    unknown.kind = static_cast<AdjustmentKind>(7);
    unknown.cyan_red = 50;
    EXPECT_FALSE(adjustment_has_effect(unknown));
    EXPECT_EQ(apply_adjustment_to_color({1, 2, 3}, unknown), (RgbColor{1, 2, 3}));
}

TEST(HueSaturation, ShiftsAndDesaturates)
{
    HueSaturationAdjustment half_turn;
    half_turn.hue_shift = 180;
    EXPECT_EQ(apply_adjustment_to_color({255, 0, 0}, hue_saturation(half_turn)), (RgbColor{0, 255, 255}));
    HueSaturationAdjustment third;
    third.hue_shift = 120;
    EXPECT_EQ(apply_adjustment_to_color({255, 0, 0}, hue_saturation(third)), (RgbColor{0, 255, 0}));
    // Out-of-range shifts are clamped: 400 acts as 180.
    third.hue_shift = 400;
    EXPECT_EQ(apply_adjustment_to_color({255, 0, 0}, hue_saturation(third)), (RgbColor{0, 255, 255}));

    HueSaturationAdjustment gray;
    gray.saturation_delta = -100;
    // HSL lightness of (200, 100, 50) is (200 + 50) / 2 = 125.
    EXPECT_EQ(apply_adjustment_to_color({200, 100, 50}, hue_saturation(gray)), (RgbColor{125, 125, 125}));

    HueSaturationAdjustment lighter;
    lighter.lightness_delta = 100;
    EXPECT_EQ(apply_adjustment_to_color({10, 200, 30}, hue_saturation(lighter)), (RgbColor{255, 255, 255}));

    // Hue/saturation has no table: it mixes channels.
    EXPECT_FALSE(build_adjustment_lut(hue_saturation(half_turn)).has_value());
}

// Lightness moves each channel byte towards white, c + (255 - c)·L, or
// towards black, c·(1 + L), rounded to the nearest byte, and only then do
// hue and saturation see the colour.
TEST(HueSaturation, LightnessMovesEachChannelBeforeHueAndSaturation)
{
    struct LightnessCase {
        int hue;
        int saturation;
        int lightness;
        RgbColor in;
        RgbColor out;
    };
    LightnessCase const cases[] = {
        // 10 + 245·0.5 = 132.5 rounds up; 200 + 27.5 and 30 + 112.5 likewise.
        {0, 0, 50, {10, 200, 30}, {133, 228, 143}},
        // 201·0.5 = 100.5 rounds up to 101, 51·0.5 = 25.5 to 26.
        {0, 0, -50, {201, 100, 51}, {101, 50, 26}},
        {0, 0, -100, {201, 100, 51}, {0, 0, 0}},
        {0, 0, 100, {0, 77, 255}, {255, 255, 255}},
        // Darkened first to (145, 126, 113), a colour just above half
        // lightness, which full saturation brings back to a red of 255; an
        // HSL lightness change would have left it at 221.
        {0, 100, -37, {230, 200, 180}, {255, 105, 3}},
        // The grey of the lightened colour's HSL lightness: (133 + 143) / 2.
        {0, -100, 50, {10, 200, 30}, {181, 181, 181}},
        // Lightened to (128, 255, 128), then turned a third of the way round.
        {120, 0, 50, {0, 255, 0}, {128, 128, 255}},
    };
    for (LightnessCase const& c : cases) {
        HueSaturationAdjustment hs;
        hs.hue_shift = c.hue;
        hs.saturation_delta = c.saturation;
        hs.lightness_delta = c.lightness;
        EXPECT_EQ(apply_adjustment_to_color(c.in, hue_saturation(hs)), c.out)
            << c.hue << " " << c.saturation << " " << c.lightness << " on " << int(c.in.r) << "," << int(c.in.g) << ","
            << int(c.in.b);
    }
}

TEST(HueSaturation, Colorize)
{
    HueSaturationAdjustment c;
    c.colorize = true;
    c.colorize_hue = 0;
    c.colorize_saturation = 25;
    // u = 128, d = 0.249015748 * 127 = 31.6: hi = 160, lo = 97, mid = 97.
    EXPECT_EQ(apply_adjustment_to_color({128, 128, 128}, hue_saturation(c)), (RgbColor{160, 97, 97}));
    // Hue 120 is sector 2: red lo, green hi, blue mid (table entry 0 puts mid at lo).
    c.colorize_hue = 120;
    EXPECT_EQ(apply_adjustment_to_color({128, 128, 128}, hue_saturation(c)), (RgbColor{97, 160, 97}));
    // Negative hues wrap: -240 is 120.
    c.colorize_hue = -240;
    EXPECT_EQ(apply_adjustment_to_color({128, 128, 128}, hue_saturation(c)), (RgbColor{97, 160, 97}));

    c.colorize_saturation = 0;
    EXPECT_EQ(apply_adjustment_to_color({200, 30, 90}, hue_saturation(c)), (RgbColor{115, 115, 115}));
    c.colorize_saturation = 60;
    c.colorize_lightness = 100;
    EXPECT_EQ(apply_adjustment_to_color({200, 30, 90}, hue_saturation(c)), (RgbColor{255, 255, 255}));
    c.colorize_lightness = -100;
    EXPECT_EQ(apply_adjustment_to_color({200, 30, 90}, hue_saturation(c)), (RgbColor{0, 0, 0}));
    // Lightening by 50 %: u = floor(140 * 0.5 + 115 + 0.5) = 185.
    c.colorize_saturation = 0;
    c.colorize_lightness = 50;
    EXPECT_EQ(apply_adjustment_to_color({200, 30, 90}, hue_saturation(c)), (RgbColor{185, 185, 185}));
}

TEST(ColorBalance, OffsetsRoundAwayFromZeroAndClamp)
{
    AdjustmentSettings s;
    s.kind = AdjustmentKind::color_balance;
    s.cyan_red = 50;
    s.magenta_green = -50;
    s.yellow_blue = 300; // clamped to 100
    EXPECT_EQ(apply_adjustment_to_color({100, 200, 10}, s), (RgbColor{228, 72, 255}));
    EXPECT_EQ(apply_adjustment_to_color({200, 100, 0}, s), (RgbColor{255, 0, 255}));
    auto const lut = build_adjustment_lut(s);
    ASSERT_TRUE(lut.has_value());
    EXPECT_EQ((*lut)[100], 228);
    EXPECT_EQ((*lut)[256 + 200], 72);
}

TEST(Levels, MasterThenChannelThroughTheTable)
{
    AdjustmentSettings s;
    s.levels.master.white_input = 128;
    s.levels.red.black_output = 255; // red ends all white
    RgbColor const out = apply_adjustment_to_color({64, 64, 200}, s);
    EXPECT_EQ(out, (RgbColor{255, 128, 255}));
    auto const lut = build_adjustment_lut(s);
    ASSERT_TRUE(lut.has_value());
    EXPECT_EQ((*lut)[256 + 64], 128);
}

TEST(ApplyToPixels, FormatsAndAlpha)
{
    AdjustmentSettings s;
    s.kind = AdjustmentKind::color_balance;
    s.cyan_red = 100;

    PixelBuffer rgba(2, 1, PixelFormat::rgba8());
    rgba.clear(10);
    apply_adjustment_to_pixels(rgba, s);
    EXPECT_EQ(rgba.const_bytes(), (PixelBuffer::Bytes{255, 10, 10, 10, 255, 10, 10, 10}));

    PixelBuffer gray(2, 2, PixelFormat::gray8());
    gray.clear(10);
    apply_adjustment_to_pixels(gray, s);
    EXPECT_EQ(gray.const_bytes(), PixelBuffer::Bytes(4, 10));

    PixelBuffer deep(1, 1, PixelFormat{ColorModel::rgb, BitDepth::bits_16, 4});
    deep.clear(10);
    apply_adjustment_to_pixels(deep, s);
    EXPECT_EQ(deep.const_bytes(), PixelBuffer::Bytes(8, 10));

    // Hue/saturation goes through the per-colour path.
    PixelBuffer rgb(1, 1, PixelFormat::rgb8());
    rgb.pixel(0, 0)[0] = 255;
    HueSaturationAdjustment turn;
    turn.hue_shift = 180;
    apply_adjustment_to_pixels(rgb, hue_saturation(turn));
    EXPECT_EQ(rgb.const_bytes(), (PixelBuffer::Bytes{0, 255, 255}));
}

TEST(Curves, PerThreadCacheNeverMixesCurves)
{
    AdjustmentSettings bright;
    bright.kind = AdjustmentKind::curves;
    bright.curves.rgb = {{0, 0}, {128, 200}, {255, 255}};
    AdjustmentSettings dark = bright;
    dark.curves.rgb = {{0, 0}, {128, 60}, {255, 255}};
    CurvesLut const bright_lut = build_curves_lut(bright.curves);
    CurvesLut const dark_lut = build_curves_lut(dark.curves);

    auto check = [&](int rounds) {
        int failures = 0;
        for (int i = 0; i < rounds; ++i) {
            auto const v = std::uint8_t(i % 256);
            AdjustmentSettings const& s = (i % 2) ? bright : dark;
            CurvesLut const& lut = (i % 2) ? bright_lut : dark_lut;
            RgbColor const out = apply_adjustment_to_color({v, v, v}, s);
            failures += out != RgbColor{lut[v], lut[256 + v], lut[512 + v]};
        }
        return failures;
    };
    EXPECT_EQ(check(1024), 0);
    int results[4] = {};
    std::thread threads[4];
    for (int t = 0; t < 4; ++t) {
        threads[t] = std::thread([&, t] { results[t] = check(4096 + t); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int r : results) {
        EXPECT_EQ(r, 0);
    }
}

} // namespace
} // namespace velmor

namespace velmor {
namespace {

// The buffer path works out lightness and saturation once per pair of
// extreme bytes (colorize once per sum of them), runs tables for the other
// kinds and splits big buffers over threads; it must give the bytes of the
// per-colour function for every colour of a 16-step lattice and random
// colours, in RGB8 and RGBA8 buffers. Alpha is kept.
TEST(AdjustmentBuffer, MatchesThePerColourFunction)
{
    std::vector<RgbColor> colors;
    for (int r = 0; r < 256; r += 17) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 17) {
                colors.push_back(RgbColor{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)});
            }
        }
    }
    std::uint32_t seed = 11;
    while (colors.size() < std::size_t(1100 * 1000)) {
        seed = seed * 1664525u + 1013904223u;
        colors.push_back(RgbColor{std::uint8_t(seed >> 24), std::uint8_t(seed >> 16), std::uint8_t(seed >> 8)});
    }
    struct Case {
        std::string name;
        AdjustmentSettings settings;
        // Every colour, in a buffer split over threads, on the vector and the
        // scalar lanes; the other kinds share the banding.
        bool whole;
    };
    auto hs = [](int hue, int saturation, int lightness) {
        HueSaturationAdjustment h;
        h.hue_shift = hue;
        h.saturation_delta = saturation;
        h.lightness_delta = lightness;
        return hue_saturation(h);
    };
    auto colorize = [](int hue, int saturation, int lightness) {
        HueSaturationAdjustment h;
        h.colorize = true;
        h.colorize_hue = hue;
        h.colorize_saturation = saturation;
        h.colorize_lightness = lightness;
        return hue_saturation(h);
    };
    AdjustmentSettings curves;
    curves.kind = AdjustmentKind::curves;
    curves.curves.rgb = {{0, 0}, {64, 90}, {192, 200}, {255, 255}};
    curves.curves.red = {{0, 10}, {255, 240}};
    AdjustmentSettings balance;
    balance.kind = AdjustmentKind::color_balance;
    balance.cyan_red = 30;
    balance.magenta_green = -55;
    balance.yellow_blue = 100;
    std::vector<Case> const cases{
        {"hue 40 saturation 20", hs(40, 20, 0), true},
        {"hue -180", hs(-180, 0, 0), false},
        {"hue 180 grey", hs(180, -100, 0), false},
        {"saturation 100", hs(0, 100, 0), false},
        {"all three", hs(-73, -35, 42), true},
        {"darker", hs(13, 64, -88), true},
        {"white", hs(0, 0, 100), false},
        {"clamped", hs(250, 300, -300), false},
        {"colorize", colorize(200, 60, 0), false},
        {"colorize lighter", colorize(-30, 100, 45), false},
        {"colorize darker", colorize(719, 5, -70), false},
        {"curves", curves, false},
        {"colour balance", balance, false},
    };
    struct AllowLanes {
        ~AllowLanes() { detail::limit_hue_saturation_lanes(detail::HueSaturationLanes::avx512); }
    } restore;
    using Lanes = detail::HueSaturationLanes;
    for (Case const& c : cases) {
        // Only plain hue/saturation has vector lanes to narrow.
        bool const lanes = c.settings.kind == AdjustmentKind::hue_saturation && !c.settings.hue_saturation.colorize;
        for (Lanes widest : lanes ? std::vector<Lanes>{Lanes::avx512, Lanes::avx2, Lanes::scalar} : std::vector<Lanes>{Lanes::avx512}) {
        detail::limit_hue_saturation_lanes(widest);
        char const* const wide = widest == Lanes::avx512 ? " avx512" : widest == Lanes::avx2 ? " avx2" : " scalar";
        for (PixelFormat format : {PixelFormat::rgba8(), PixelFormat::rgb8()}) {
            int const width = 1000;
            // Every colour once per case, in RGBA8; RGB8 sees the lattice.
            int const height = c.whole && format.channels == 4 ? int(colors.size() / width) : 64;
            PixelBuffer pixels(width, height, format);
            auto bytes = pixels.data();
            std::size_t const step = format.channels;
            for (std::size_t n = 0; n < std::size_t(width) * std::size_t(height); ++n) {
                bytes[n * step] = colors[n].r;
                bytes[n * step + 1] = colors[n].g;
                bytes[n * step + 2] = colors[n].b;
                if (step == 4) {
                    bytes[n * step + 3] = std::uint8_t(n);
                }
            }
            apply_adjustment_to_pixels(pixels, c.settings);
            auto const out = pixels.const_bytes();
            int mismatches = 0;
            for (std::size_t n = 0; n < std::size_t(width) * std::size_t(height) && mismatches < 5; ++n) {
                RgbColor const expected = apply_adjustment_to_color(colors[n], c.settings);
                RgbColor const actual{out[n * step], out[n * step + 1], out[n * step + 2]};
                if (!(actual == expected) || (step == 4 && out[n * step + 3] != std::uint8_t(n))) {
                    ADD_FAILURE() << c.name << wide << " colour " << int(colors[n].r) << "," << int(colors[n].g) << ","
                                  << int(colors[n].b);
                    ++mismatches;
                }
            }
        }
        }
    }
}

// The vector lanes take colours eight or four at a time from packed rows of
// three and four bytes and leave the tail to the per-colour code: every
// length up to a few vectors maps every colour as the per-colour function
// does, and no byte past the last colour, nor any fourth byte, is written.
TEST(AdjustmentRowMap, EveryRowLengthAndStrideOnEveryLane)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::hue_saturation;
    settings.hue_saturation.hue_shift = -67;
    settings.hue_saturation.saturation_delta = 35;
    settings.hue_saturation.lightness_delta = -12;
    struct RestoreLanes {
        ~RestoreLanes() { detail::limit_hue_saturation_lanes(detail::HueSaturationLanes::avx512); }
    } restore;
    using Lanes = detail::HueSaturationLanes;
    std::uint32_t seed = 3;
    auto next_byte = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return std::uint8_t(seed >> 24);
    };
    for (Lanes widest : {Lanes::avx512, Lanes::avx2, Lanes::scalar}) {
        detail::limit_hue_saturation_lanes(widest);
        AdjustmentRowMap const map(settings);
        for (std::size_t count = 0; count <= 35; ++count) {
            // Three-byte rows through the row map, and four-byte buffers
            // through the buffer path, each followed by guard bytes.
            std::vector<std::uint8_t> row(count * 3 + 16);
            for (std::uint8_t& byte : row) {
                byte = next_byte();
            }
            std::vector<std::uint8_t> const before = row;
            map.map_rgb(row.data(), count);
            PixelBuffer rgba(int(count == 0 ? 1 : count), 1, PixelFormat::rgba8());
            for (std::uint8_t& byte : rgba.data()) {
                byte = next_byte();
            }
            PixelBuffer const rgba_before = rgba;
            apply_adjustment_to_pixels(rgba, settings, 1);
            for (std::size_t i = 0; i < count; ++i) {
                RgbColor const want = apply_adjustment_to_color(
                    RgbColor{before[i * 3], before[i * 3 + 1], before[i * 3 + 2]}, settings);
                EXPECT_EQ((RgbColor{row[i * 3], row[i * 3 + 1], row[i * 3 + 2]}), want)
                    << int(widest) << " length " << count << " colour " << i;
                std::uint8_t const* in = rgba_before.pixel(int(i), 0);
                std::uint8_t const* out = rgba.pixel(int(i), 0);
                RgbColor const want_rgba = apply_adjustment_to_color(RgbColor{in[0], in[1], in[2]}, settings);
                EXPECT_EQ((RgbColor{out[0], out[1], out[2]}), want_rgba) << int(widest) << " length " << count;
                EXPECT_EQ(out[3], in[3]);
            }
            EXPECT_TRUE(std::equal(row.begin() + std::ptrdiff_t(count * 3), row.end(),
                before.begin() + std::ptrdiff_t(count * 3)))
                << int(widest) << " length " << count;
        }
    }
}

} // namespace
} // namespace velmor

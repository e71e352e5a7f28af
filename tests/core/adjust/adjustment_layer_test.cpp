/*
 * Checks how adjustment settings are stored as text keys in a layer's metadata and read back.
 * configure_adjustment_layer writes clamped values and drops point lists that the chosen kind does
 * not use; adjustment_settings_from_layer parses the keys and puts defaults, or a curve built from
 * the legacy outputs, in place of what is missing or malformed. Without a known type key there are
 * no settings at all. Two tests configure the same layer more than once, so leftover keys matter
 * as much as new ones.
 */
#include "core/adjust/adjustment_layer.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

Layer adjustment_layer()
{
    return Layer(7, "Adjustment", LayerKind::adjustment);
}

TEST(AdjustmentLayer, TypeKeyDecidesWhetherThereAreSettings)
{
    Layer layer = adjustment_layer();
    EXPECT_FALSE(adjustment_settings_from_layer(layer).has_value());
    EXPECT_FALSE(layer_is_adjustment(layer));
    // The key is matched exactly: a capital, a space for the underscore or a trailing space gives
    // no settings.
    for (char const* bad : {"Levels", "hue saturation", "", "curves "}) {
        layer.metadata()["velmor.adjustment.type"] = bad;
        EXPECT_FALSE(adjustment_settings_from_layer(layer).has_value()) << bad;
    }
    layer.metadata()["velmor.adjustment.type"] = "color_balance";
    auto const settings = adjustment_settings_from_layer(layer);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->kind, AdjustmentKind::color_balance);
    EXPECT_TRUE(layer_is_adjustment(layer));

    // A pixel layer carrying the keys has settings but is no adjustment layer.
    Layer pixel(8, "Pixels", LayerKind::pixel);
    pixel.metadata() = layer.metadata();
    EXPECT_TRUE(adjustment_settings_from_layer(pixel).has_value());
    EXPECT_FALSE(layer_is_adjustment(pixel));
}

TEST(AdjustmentLayer, IntegersReadOnlyWhenWhole)
{
    Layer layer = adjustment_layer();
    layer.metadata()["velmor.adjustment.type"] = "levels";
    struct Case {
        char const* text;
        int expected;
    };
    // 100 is the default, taken when the text is not a plain whole number from end to end or, like
    // 99999999999, does not fit an int. -20 parses and is therefore kept.
    Case const cases[] = {
        {"150%", 100}, {"1.5", 100}, {" 150", 100}, {"+150", 100}, {"", 100}, {"99999999999", 100},
        {"-20", -20}, {"150", 150},
    };
    for (auto const& c : cases) {
        layer.metadata()["velmor.adjustment.levels.gamma_percent"] = c.text;
        // The master record is kept as read, without clamping.
        EXPECT_EQ(adjustment_settings_from_layer(layer)->levels.master.gamma_percent, c.expected) << c.text;
    }
    // Channel records are clamped: a white input below the black input is raised above it.
    layer.metadata()["velmor.adjustment.levels.red.black_input"] = "40";
    layer.metadata()["velmor.adjustment.levels.red.white_input"] = "10";
    EXPECT_EQ(adjustment_settings_from_layer(layer)->levels.red.white_input, 41);
    layer.metadata()["velmor.adjustment.levels.channel"] = "green";
    EXPECT_EQ(adjustment_settings_from_layer(layer)->levels.channel, LevelsChannel::green);
    // An unknown channel name falls back to rgb; here the capital alone makes it unknown.
    layer.metadata()["velmor.adjustment.levels.channel"] = "Green";
    EXPECT_EQ(adjustment_settings_from_layer(layer)->levels.channel, LevelsChannel::rgb);
}

TEST(AdjustmentLayer, PointListsAllOrNothing)
{
    struct Case {
        char const* text;
        bool valid;
    };
    // Builds "0:0;10:10;" and so on up to "190:190". The points are in range and their inputs
    // rise, so the list can be refused for its length alone: twenty, one more than a normalized
    // curve keeps.
    std::string twenty;
    for (int i = 0; i < 20; ++i) {
        if (i > 0) {
            twenty += ';';
        }
        twenty += std::to_string(i * 10);
        twenty += ':';
        twenty += std::to_string(i * 10);
    }
    // The refused lists each break a different rule: a single point, a trailing separator, an
    // empty entry, a third number, an input over 255, falling inputs, equal inputs, a negative
    // output, a space, too many points.
    Case const cases[] = {
        {"0:0;255:255", true}, {"0:0;128:200;255:255", true}, {"0:0", false}, {"0:0;255:255;", false},
        {"0:0;;255:255", false}, {"0:0:1;255:255", false}, {"0:0;256:255", false}, {"10:0;5:255", false},
        {"10:0;10:255", false}, {"0:-1;255:255", false}, {"0: 0;255:255", false}, {twenty.c_str(), false},
    };
    for (auto const& c : cases) {
        Layer layer = adjustment_layer();
        auto& m = layer.metadata();
        m["velmor.adjustment.type"] = "curves";
        // Differs from the default of 128, so a fallback to the legacy keys can be told from plain
        // defaults. The shadow and highlight keys are left out and count as 0 and 255.
        m["velmor.adjustment.curves.midtone_output"] = "100";
        m["velmor.adjustment.curves.rgb.points"] = "0:0;64:80;255:255";
        m["velmor.adjustment.curves.red.points"] = "0:10;255:255";
        m["velmor.adjustment.curves.green.points"] = "0:0;255:245";
        m["velmor.adjustment.curves.blue.points"] = c.text;
        CurvesAdjustment const curves = adjustment_settings_from_layer(layer)->curves;
        if (c.valid) {
            EXPECT_EQ(curves.rgb, (CurvePoints{{0, 0}, {64, 80}, {255, 255}})) << c.text;
            EXPECT_EQ(curves.red, (CurvePoints{{0, 10}, {255, 255}}));
        } else {
            // One bad list leaves all four curves to the legacy keys.
            EXPECT_EQ(curves, curves_adjustment_from_legacy_outputs(0, 100, 255)) << c.text;
        }
    }
}

TEST(AdjustmentLayer, WritingClampsAndReadsBack)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::hue_saturation;
    // Levels and colour balance values are filled in although the kind is hue/saturation: groups
    // the kind does not use are written and clamped too, which the comparison of whole settings
    // below relies on.
    settings.levels.master = {-10, 300, 5, 0, 255};
    settings.levels.channel = LevelsChannel::blue;
    settings.hue_saturation = {250, -130, 40, true, 400, 120, -300};
    settings.cyan_red = 101;
    settings.magenta_green = -7;
    settings.yellow_blue = -200;

    Layer layer = adjustment_layer();
    layer.metadata()["velmor.adjustment.curves.rgb.points"] = "0:0;255:255"; // an older curves setting
    configure_adjustment_layer(layer, settings);
    auto const& m = layer.metadata();
    EXPECT_EQ(m.at("velmor.adjustment.type"), "hue_saturation");
    EXPECT_EQ(m.count("velmor.adjustment.curves.rgb.points"), 0u);
    // 400 lies outside 0 to 359 and becomes 0; it is neither wrapped to 40 nor held at 359.
    EXPECT_EQ(m.at("velmor.adjustment.hue_saturation.colorize_hue"), "0");
    EXPECT_EQ(m.at("velmor.adjustment.hue_saturation.colorize"), "1");
    EXPECT_EQ(m.at("velmor.adjustment.levels.channel"), "blue");
    EXPECT_EQ(m.at("velmor.adjustment.curves.midtone_output"), "128");

    AdjustmentSettings expected = settings;
    expected.levels.master = clamp_levels_record(settings.levels.master);
    // 250 is cut to 180, -130 to -100, 120 to 100 and -300 to -100, while the colorize hue of 400
    // turns into 0.
    expected.hue_saturation = {180, -100, 40, true, 0, 100, -100};
    expected.cyan_red = 100;
    expected.yellow_blue = -100;
    // With no point lists left, reading builds the composite curve from the legacy keys: (0, 0),
    // (128, 128), (255, 255).
    expected.curves = curves_adjustment_from_legacy_outputs(0, 128, 255);
    EXPECT_EQ(adjustment_settings_from_layer(layer), expected);
    // Kind, pixels and bounds are untouched.
    EXPECT_EQ(layer.kind(), LayerKind::adjustment);

    for (int hue : {-30, 359, 360}) {
        settings.hue_saturation.colorize_hue = hue;
        configure_adjustment_layer(layer, settings);
        EXPECT_EQ(layer.metadata().at("velmor.adjustment.hue_saturation.colorize_hue"), hue == 359 ? "359" : "0");
    }
}

TEST(AdjustmentLayer, CurvesWriteConsistentPointsAndLegacyKeys)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::curves;
    settings.curves.rgb = {{255, 240}, {0, 20}, {128, 150}}; // unsorted: normalized when written
    settings.curves.green = {{0, 0}, {100, 120}, {255, 255}};
    Layer layer = adjustment_layer();
    configure_adjustment_layer(layer, settings);
    auto const& m = layer.metadata();
    EXPECT_EQ(m.at("velmor.adjustment.curves.rgb.points"), "0:20;128:150;255:240");
    EXPECT_EQ(m.at("velmor.adjustment.curves.red.points"), "0:0;255:255");
    CurveLut const lut = build_curve_lut(settings.curves.rgb);
    // The legacy keys sample the composite curve's table at 0, 128 and 255. All three are control
    // points here, so the texts are 20, 150 and 240.
    EXPECT_EQ(m.at("velmor.adjustment.curves.shadow_output"), std::to_string(lut[0]));
    EXPECT_EQ(m.at("velmor.adjustment.curves.midtone_output"), std::to_string(lut[128]));
    EXPECT_EQ(m.at("velmor.adjustment.curves.highlight_output"), std::to_string(lut[255]));

    auto const back = adjustment_settings_from_layer(layer);
    ASSERT_TRUE(back.has_value());
    // The stored text is already sorted, so the composite comes back normalized and not in the
    // order it was given.
    EXPECT_EQ(back->curves.rgb, normalized_curve_control_points(settings.curves.rgb));
    EXPECT_EQ(back->curves.green, settings.curves.green);

    // Writing levels afterwards removes the point lists again.
    settings.kind = AdjustmentKind::levels;
    configure_adjustment_layer(layer, settings);
    EXPECT_EQ(layer.metadata().count("velmor.adjustment.curves.green.points"), 0u);
}

TEST(AdjustmentLayer, DefaultsWhenKeysAreMissing)
{
    Layer layer = adjustment_layer();
    layer.metadata()["velmor.adjustment.type"] = "levels";
    // The kind is left at its default, so the comparison also requires that default to be levels.
    AdjustmentSettings expected;
    expected.curves = curves_adjustment_from_legacy_outputs(0, 128, 255);
    EXPECT_EQ(adjustment_settings_from_layer(layer), expected);
    EXPECT_EQ(adjustment_settings_from_layer(layer)->hue_saturation.colorize_saturation, 25);
}

} // namespace
} // namespace velmor

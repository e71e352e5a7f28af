/*
 * Checks the table of built-in layer style presets and the LayerStyle built from a preset's id.
 * One test walks the whole table for ids, folders and versions; others build single styles and
 * compare their effects with exact values. Effects of one kind sit in a list whose order is part
 * of the result. The two entry points treat an unknown id differently: the finder returns null,
 * while the builder returns a default, empty style.
 */
#include "core/presets/builtin_style_presets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmor {
namespace {

TEST(BuiltinStylePresets, TableLayout)
{
    auto const presets = builtin_style_presets();
    ASSERT_EQ(presets.size(), 39u);
    EXPECT_STREQ(presets[0].name, "Adventure");
    EXPECT_STREQ(presets[0].id, "57a1e500-0001-4c6d-8f2a-9b3d4e55c001");
    EXPECT_STREQ(presets[38].name, "Cracked Desert");
    EXPECT_STREQ(presets[38].id, "57a1e500-0027-4c6d-8f2a-9b3d4e55c027");
    std::set<std::string> ids;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // Counted from one to match the number inside the ids, which is in hex: index 38 is row
        // 39, written 0027.
        int const row = int(i) + 1;
        ids.insert(presets[i].id);
        EXPECT_EQ(std::string(presets[i].id).size(), 36u);
        // Splits the 39 rows into 20 Text, 6 Basics and 13 Materials. The folder follows from the
        // position, so inserting a row before the end shifts the later ones and means adjusting
        // this split and the version split below.
        char const* folder = row <= 20 ? "Text" : row <= 26 ? "Basics" : "Materials";
        EXPECT_STREQ(presets[i].category, folder) << row;
        EXPECT_EQ(presets[i].version, row <= 26 ? 1 : 2) << row;
        // Every preset builds something.
        LayerStyle const style = builtin_style_preset_style(presets[i].id);
        // The builder answers an unknown id with an empty style, so this also catches a table row
        // that the builder does not handle.
        EXPECT_FALSE(style.empty()) << presets[i].name;
    }
    EXPECT_EQ(ids.size(), 39u);
}

TEST(BuiltinStylePresets, FindIsExact)
{
    BuiltinStylePreset const* arcade = find_builtin_style_preset("57a1e500-0005-4c6d-8f2a-9b3d4e55c005");
    ASSERT_NE(arcade, nullptr);
    EXPECT_STREQ(arcade->name, "Arcade Cabinet");
    // The display name is not a key, even when it is spelled exactly as in the table.
    EXPECT_EQ(find_builtin_style_preset("Arcade Cabinet"), nullptr);
    EXPECT_EQ(find_builtin_style_preset("57a1e500-0005-4c6d"), nullptr);
    EXPECT_EQ(find_builtin_style_preset("57A1E500-0005-4C6D-8F2A-9B3D4E55C005"), nullptr);
    EXPECT_EQ(find_builtin_style_preset(""), nullptr);
}

TEST(BuiltinStylePresets, UnknownIdBuildsTheDefaultStyle)
{
    // 0028 is 40 in hex, one past the last row, so the second id has the right form but no preset
    // behind it.
    for (char const* id : {"", "57a1e500-0028-4c6d-8f2a-9b3d4e55c028", "Soft Shadow"}) {
        LayerStyle const style = builtin_style_preset_style(id);
        EXPECT_EQ(style, LayerStyle{});
        EXPECT_TRUE(style.show_effects);
        EXPECT_FALSE(style.mask_hides_effects);
        EXPECT_TRUE(style.empty());
    }
}

TEST(BuiltinStylePresets, SoftShadow)
{
    // 0015 is 21 in hex, which makes this the first row of the Basics folder.
    LayerStyle const style = builtin_style_preset_style("57a1e500-0015-4c6d-8f2a-9b3d4e55c015");
    ASSERT_EQ(style.drop_shadows.size(), 1u);
    DropShadowEffect const& shadow = style.drop_shadows[0];
    EXPECT_TRUE(shadow.enabled);
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments,
    // since the preprocessor does not group by braces.
    EXPECT_EQ(shadow.color, (RgbColor{0, 0, 0}));
    // The f suffix matters in an exact comparison: the double 0.55 differs from 0.55f, so leaving
    // it out would fail on an equal setting.
    EXPECT_EQ(shadow.opacity, 0.55f);
    EXPECT_EQ(shadow.angle, 120.0f);
    EXPECT_EQ(shadow.distance, 6.0f);
    EXPECT_EQ(shadow.spread, 0.0f);
    EXPECT_EQ(shadow.size, 10.0f);
    EXPECT_EQ(shadow.blend_mode, BlendMode::multiply);
    EXPECT_FALSE(shadow.use_global_light);
    // A default style given just these shadows must equal the preset, so an extra effect or a
    // changed flag fails here without a check for each one.
    LayerStyle only_shadow;
    only_shadow.drop_shadows = style.drop_shadows;
    EXPECT_EQ(style, only_shadow);
}

TEST(BuiltinStylePresets, InstanceOrder)
{
    LayerStyle const arcade = builtin_style_preset_style("57a1e500-0005-4c6d-8f2a-9b3d4e55c005");
    ASSERT_EQ(arcade.drop_shadows.size(), 2u);
    // The shadow at distance 4 comes first and the one at 8 second; a builder that reversed the
    // list would swap their colours and fail.
    EXPECT_EQ(arcade.drop_shadows[0].color, (RgbColor{0, 229, 255}));
    EXPECT_EQ(arcade.drop_shadows[0].distance, 4.0f);
    EXPECT_EQ(arcade.drop_shadows[1].color, (RgbColor{255, 43, 214}));
    EXPECT_EQ(arcade.drop_shadows[1].distance, 8.0f);
    for (auto const& shadow : arcade.drop_shadows) {
        EXPECT_EQ(shadow.blend_mode, BlendMode::normal);
        EXPECT_EQ(shadow.angle, 135.0f);
    }
    ASSERT_EQ(arcade.color_overlays.size(), 1u);
    EXPECT_EQ(arcade.color_overlays[0].color, (RgbColor{255, 255, 255}));

    LayerStyle const pow = builtin_style_preset_style("57a1e500-000d-4c6d-8f2a-9b3d4e55c00d");
    // Fatal, because both strokes are indexed below. They differ in position, size and place in
    // the list, so a swap shows up at once.
    ASSERT_EQ(pow.strokes.size(), 2u);
    EXPECT_EQ(pow.strokes[0].position, StrokePosition::inside);
    EXPECT_EQ(pow.strokes[0].size, 3.0f);
    EXPECT_EQ(pow.strokes[0].color, (RgbColor{226, 6, 44}));
    EXPECT_EQ(pow.strokes[1].position, StrokePosition::outside);
    EXPECT_EQ(pow.strokes[1].size, 6.0f);
    EXPECT_EQ(pow.drop_shadows[0].angle, 128.0f);
}

TEST(BuiltinStylePresets, GradientsPatternsAndTextures)
{
    LayerStyle const chrome = builtin_style_preset_style("57a1e500-0006-4c6d-8f2a-9b3d4e55c006");
    ASSERT_EQ(chrome.gradient_overlays.size(), 1u);
    LayerStyleGradient const& gradient = chrome.gradient_overlays[0].gradient;
    ASSERT_EQ(gradient.color_stops.size(), 5u);
    // Compares the whole stop at once. Its third value, 0.12, is uneven on purpose of the check:
    // the next stop has a midpoint of 0.5, so a builder that gave all stops one value would fail.
    EXPECT_EQ(gradient.color_stops[2], (StyleGradientColorStop{0.52f, {31, 42, 51}, 0.12f, StyleGradientStopKind::user_color}));
    EXPECT_EQ(gradient.color_stops[3].midpoint, 0.5f);
    EXPECT_EQ(gradient.opacity_stops,
        (std::vector<GradientAlphaStop>{{0.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.5f}}));
    EXPECT_EQ(gradient.angle, 90.0f);
    EXPECT_EQ(gradient.interpolation, GradientInterpolation::classic);
    EXPECT_TRUE(gradient.align_with_layer);
    ASSERT_EQ(chrome.bevels.size(), 1u);
    EXPECT_TRUE(chrome.bevels[0].gloss_anti_aliased);
    BuiltinContourPreset const* ring = find_builtin_contour_preset("contour.ring");
    // Expects the looked-up contour, or a default one if the lookup finds nothing, so a null
    // result is not dereferenced.
    EXPECT_EQ(chrome.bevels[0].gloss_contour, ring ? ring->contour : StyleContour{});

    LayerStyle const royal = builtin_style_preset_style("57a1e500-0011-4c6d-8f2a-9b3d4e55c011");
    ASSERT_EQ(royal.strokes.size(), 1u);
    EXPECT_EQ(royal.strokes[0].fill_type, StrokeFillType::gradient);
    EXPECT_EQ(royal.strokes[0].gradient.color_stops.size(), 3u);
    EXPECT_EQ(royal.strokes[0].gradient.color_stops[1].color, (RgbColor{242, 207, 92}));

    LayerStyle const steel = builtin_style_preset_style("57a1e500-0012-4c6d-8f2a-9b3d4e55c012");
    ASSERT_EQ(steel.pattern_overlays.size(), 1u);
    EXPECT_EQ(steel.pattern_overlays[0].pattern_name, "Brushed Metal");
    EXPECT_EQ(steel.pattern_overlays[0].pattern_id, "c4a11e00-0008-4b1d-9c3e-7a7c9e55b008");
    EXPECT_EQ(steel.pattern_overlays[0].scale, 1.0f);
    ASSERT_EQ(steel.bevels.size(), 1u);
    EXPECT_TRUE(steel.bevels[0].use_texture);
    // The bevel's texture is a different pattern from the overlay's, 0009 against 0008, so filling
    // both from one id would fail.
    EXPECT_EQ(steel.bevels[0].texture_pattern_id, "c4a11e00-0009-4b1d-9c3e-7a7c9e55b009");
    EXPECT_EQ(steel.bevels[0].texture_depth, 0.5f);

    LayerStyle const oak = builtin_style_preset_style("57a1e500-001b-4c6d-8f2a-9b3d4e55c01b");
    EXPECT_EQ(oak.pattern_overlays[0].pattern_name, "Oak Veneer");
    // Overlay and bevel texture also scale separately, 0.5 here against 0.35 below.
    EXPECT_EQ(oak.pattern_overlays[0].scale, 0.5f);
    EXPECT_EQ(oak.bevels[0].texture_pattern_name, "Tree Bark");
    EXPECT_EQ(oak.bevels[0].texture_scale, 0.35f);

    LayerStyle const blueprint = builtin_style_preset_style("57a1e500-0014-4c6d-8f2a-9b3d4e55c014");
    EXPECT_EQ(blueprint.strokes[0].opacity, 0.85f);
    EXPECT_EQ(blueprint.outer_glows[0].blend_mode, BlendMode::screen);
}

TEST(BuiltinStylePresets, EachCallBuildsAnIndependentStyle)
{
    LayerStyle first = builtin_style_preset_style("57a1e500-0001-4c6d-8f2a-9b3d4e55c001");
    LayerStyle const second = builtin_style_preset_style("57a1e500-0001-4c6d-8f2a-9b3d4e55c001");
    EXPECT_EQ(first, second);
    // Edits a value deep inside nested lists, because a copy that shared its inner stops could
    // still look independent when only the outer list changes.
    first.gradient_overlays[0].gradient.color_stops[0].color = {1, 2, 3};
    first.drop_shadows.clear();
    // Compares with a style built after the edits, so it covers both directions: the edits may
    // reach neither the earlier result nor later ones.
    EXPECT_EQ(second, builtin_style_preset_style("57a1e500-0001-4c6d-8f2a-9b3d4e55c001"));
    // Shows that the edits really changed the first style; otherwise the check above would prove
    // nothing.
    EXPECT_NE(first, second);
}

} // namespace
} // namespace velmor

/*
 * Checks the fixed table of gradient presets, the lookup by id and the conversion of a preset's
 * definition into a layer style gradient. Position in the table determines both category and id,
 * and lookups return pointers into that same table. The table is shared between threads, so its
 * address has to be the same for each caller.
 */
#include "core/presets/builtin_gradient_presets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

namespace velmor {
namespace {

TEST(BuiltinGradientPresets, TableLayout)
{
    auto const presets = builtin_gradient_presets();
    // This has to stop the test on a mismatch: folders has four entries indexed by i / 5, so a
    // 21st preset would read past its end.
    ASSERT_EQ(presets.size(), 20u);
    char const* const folders[] = {"Essentials", "Photo Toning", "Light & Atmosphere", "Illustration"};
    for (std::size_t i = 0; i < presets.size(); ++i) {
        BuiltinGradientPreset const& preset = presets[i];
        EXPECT_STREQ(preset.category, folders[i / 5]) << i;
        EXPECT_EQ(preset.version, 1);
        char expected_id[64];
        unsigned const n = unsigned(i + 1);
        // The 1-based position appears twice in the id, padded to four digits and then to two.
        // Index 13 gives n = 14 and an id ending in 200000000014. Reordering the table therefore
        // changes which id belongs to which gradient.
        std::snprintf(expected_id, sizeof expected_id, "6b31e700-%04u-4f15-9d31-2000000000%02u", n, n);
        EXPECT_STREQ(preset.id, expected_id);
        EXPECT_EQ(preset.gradient.name, "Custom");
        EXPECT_EQ(preset.gradient.form, LayerStyleGradientForm::solid);
        EXPECT_EQ(preset.gradient.smoothness, 4096);
        EXPECT_EQ(preset.gradient.noise_roughness, 2048);
        EXPECT_GE(preset.gradient.color_stops.size(), 2u);
        EXPECT_EQ(preset.gradient.color_stops.front().location, 0.0f);
        EXPECT_EQ(preset.gradient.color_stops.back().location, 1.0f);
    }
    EXPECT_STREQ(presets[0].name, "Foreground to Background");
    EXPECT_STREQ(presets[19].name, "Jewel Tone");
}

TEST(BuiltinGradientPresets, OpacityStops)
{
    for (BuiltinGradientPreset const& preset : builtin_gradient_presets()) {
        auto const& stops = preset.gradient.opacity_stops;
        // ASSERT guards the two fixed indexes used below.
        ASSERT_EQ(stops.size(), 2u) << preset.name;
        EXPECT_EQ(stops[0], (GradientAlphaStop{0.0f, 1.0f, 0.5f}));
        std::string const name = preset.name;
        // The two presets that fade out end at opacity 0; the others stay opaque from start to
        // end.
        float const end = (name == "Foreground to Transparent" || name == "White to Transparent") ? 0.0f : 1.0f;
        EXPECT_EQ(stops[1], (GradientAlphaStop{1.0f, end, 0.5f})) << name;
    }
}

TEST(BuiltinGradientPresets, StopsAndKinds)
{
    auto const presets = builtin_gradient_presets();
    auto const& fg_bg = presets[0].gradient.color_stops;
    // Foreground and background stops still carry a stored colour, black and white here, next to
    // the kind that marks them.
    EXPECT_EQ(fg_bg[0], (StyleGradientColorStop{0.0f, {0, 0, 0}, 0.5f, StyleGradientStopKind::foreground}));
    EXPECT_EQ(fg_bg[1], (StyleGradientColorStop{1.0f, {255, 255, 255}, 0.5f, StyleGradientStopKind::background}));
    EXPECT_EQ(presets[1].gradient.color_stops[1].kind, StyleGradientStopKind::foreground);
    EXPECT_EQ(presets[2].gradient.color_stops[1].kind, StyleGradientStopKind::user_color);

    // Cel Shade makes hard bands from pairs of stops 0.01 apart.
    BuiltinGradientPreset const* cel = find_builtin_gradient_preset("6b31e700-0019-4f15-9d31-200000000019");
    ASSERT_NE(cel, nullptr);
    EXPECT_STREQ(cel->name, "Cel Shade");
    auto const& stops = cel->gradient.color_stops;
    ASSERT_EQ(stops.size(), 6u);
    // Each colour covers a flat band: 0 to 0.49, 0.5 to 0.74 and 0.75 to 1. The change between
    // bands is squeezed into the 0.01 gap, and moving either stop of a pair would soften that
    // edge.
    float const locations[] = {0.0f, 0.49f, 0.5f, 0.74f, 0.75f, 1.0f};
    RgbColor const colors[] = {{0x1d, 0x2a, 0x44}, {0x1d, 0x2a, 0x44}, {0x5c, 0x86, 0xd6}, {0x5c, 0x86, 0xd6},
        {0xd8, 0xe7, 0xff}, {0xd8, 0xe7, 0xff}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(stops[i].location, locations[i]);
        EXPECT_EQ(stops[i].color, colors[i]);
        EXPECT_EQ(stops[i].midpoint, 0.5f);
    }
}

TEST(BuiltinGradientPresets, FindIsExact)
{
    BuiltinGradientPreset const* night = find_builtin_gradient_preset("6b31e700-0014-4f15-9d31-200000000014");
    ASSERT_NE(night, nullptr);
    EXPECT_STREQ(night->name, "Night Sky");
    // Matching is case-sensitive and needs the full id: the upper-case form and the one missing
    // its last digit both give null, and so does a display name.
    EXPECT_EQ(find_builtin_gradient_preset("6B31E700-0014-4F15-9D31-200000000014"), nullptr);
    EXPECT_EQ(find_builtin_gradient_preset("6b31e700-0014-4f15-9d31-20000000001"), nullptr);
    EXPECT_EQ(find_builtin_gradient_preset(""), nullptr);
    EXPECT_EQ(find_builtin_gradient_preset("Night Sky"), nullptr);
}

TEST(BuiltinGradientPresets, BuiltOnceAcrossThreads)
{
    // Each thread writes its own slot, and both are joined before the slots are read. The first
    // preset's address equals data(), so the pointers match only if both calls reached one table.
    BuiltinGradientPreset const* seen[2] = {nullptr, nullptr};
    std::thread a([&] { seen[0] = builtin_gradient_presets().data(); });
    std::thread b([&] { seen[1] = find_builtin_gradient_preset("6b31e700-0001-4f15-9d31-200000000001"); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], builtin_gradient_presets().data());
}

TEST(GradientDefinition, CopiesTheTwelveFieldsOverGradientDefaults)
{
    // The definition is a copy, so the changes below leave the shared preset table untouched.
    GradientDefinition definition = builtin_gradient_presets()[5].gradient;
    definition.noise_seed = 77;
    definition.noise_maximum = {90, 80, 70, 60};
    LayerStyleGradient const gradient = to_layer_style_gradient(definition);
    EXPECT_EQ(gradient.color_stops, definition.color_stops);
    EXPECT_EQ(gradient.opacity_stops, definition.opacity_stops);
    EXPECT_EQ(gradient.noise_seed, 77);
    EXPECT_EQ(gradient.noise_maximum, definition.noise_maximum);
    // Angle, style and alignment are not taken from the definition, so they must equal those of a
    // default-constructed gradient.
    LayerStyleGradient const defaults;
    EXPECT_EQ(gradient.angle, defaults.angle);
    EXPECT_EQ(gradient.gradient_style, defaults.gradient_style);
    EXPECT_EQ(gradient.align_with_layer, defaults.align_with_layer);
}

} // namespace
} // namespace velmor

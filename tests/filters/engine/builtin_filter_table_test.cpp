/*
 * Pins the full set of built-in filters and shows that the ways of running one agree. The first
 * test registers into a new registry and compares order, ids and display names with a written-out
 * table. The second takes the default invocation of each registered filter and expects the same
 * bytes from a direct apply, a recipe and a render.
 */
#include "filters/engine/builtin_filter.h"
#include "filters/engine/filter_catalog.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(BuiltinFilterSet, RegistersAllThirtyFiveInTheFixedOrder)
{
    // Order matters here, because entry i is compared with the i-th registered filter. A filter
    // added, renamed or moved in the registration needs the same change in this table.
    std::vector<std::pair<char const*, char const*>> const expected = {
        {"invert", "Invert"},
        {"brightness_contrast", "Brightness/Contrast"},
        {"grayscale", "Grayscale"},
        {"desaturate", "Desaturate"},
        {"auto_contrast", "Auto Contrast"},
        {"soft_glow", "Soft Glow"},
        {"punchy_color", "Punchy Color"},
        {"noir", "Noir"},
        {"cinematic_matte", "Cinematic Matte"},
        {"vintage_fade", "Vintage Fade"},
        {"sepia", "Vintage Sepia"},
        {"threshold", "Threshold"},
        {"posterize", "Posterize"},
        {"box_blur", "Box Blur"},
        {"sharpen", "Sharpen"},
        {"unsharp_mask", "Unsharp Mask"},
        {"gaussian_blur", "Gaussian Blur"},
        {"motion_blur", "Motion Blur"},
        {"radial_blur", "Radial Blur"},
        {"edge_detect", "Edge Detect"},
        {"emboss", "Emboss"},
        {"glowing_edges", "Glowing Edges"},
        {"twirl", "Twirl"},
        {"wave", "Wave"},
        {"pinch_bloat", "Pinch/Bloat"},
        {"clouds", "Clouds"},
        {"pixelate", "Pixel Mosaic"},
        {"color_halftone", "Color Halftone"},
        {"film_grain", "Analog Grain"},
        {"vignette", "Lens Vignette"},
        {"high_pass", "High Pass"},
        {"median", "Median"},
        {"dust_and_scratches", "Dust & Scratches"},
        {"surface_blur", "Surface Blur"},
        {"tilt_shift_blur", "Tilt-Shift Blur"},
    };
    FilterRegistry registry;
    register_builtin_filters(registry);
    // Has to stop the test on a mismatch, since the loop below indexes the registry by positions
    // of the table.
    ASSERT_EQ(registry.filters().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        FilterDefinition const& definition = registry.filters()[i];
        EXPECT_EQ(definition.id, std::string("velmor.filters.") + expected[i].first) << i;
        EXPECT_EQ(definition.display_name, expected[i].second) << i;
        // A definition carries two bodies: this one runs when a filter is applied by id alone, and
        // the catalogue's one when it is applied with an invocation.
        EXPECT_TRUE(definition.apply) << definition.id;
        EXPECT_TRUE(definition.catalog.apply) << definition.id;
        EXPECT_EQ(definition.catalog.parameters.size(), builtin_filter_catalog(definition.id).parameters.size());
    }
}

TEST(BuiltinFilterSet, EveryFilterRunsByIdThroughAnInvocationAndARecipe)
{
    FilterRegistry const& registry = test::builtin_registry();
    PixelBuffer const source = test::pattern(12, 10);
    for (FilterDefinition const& definition : registry.filters()) {
        FilterInvocation const invocation = registry.default_invocation(definition.id, {0, 0, 0}, {255, 255, 255});
        PixelBuffer direct = source;
        registry.apply(invocation, direct, nullptr);

        FilterRecipe recipe;
        // An enabled entry at 1.0 with normal blending must add nothing of its own, so the recipe
        // has to equal the direct run exactly.
        recipe.entries.push_back({invocation, true, 1.0, BlendMode::normal});
        recipe.entries.push_back({invocation, false, 1.0, BlendMode::normal}); // disabled: skipped
        PixelBuffer through_recipe = source;
        registry.apply(recipe, through_recipe, nullptr);
        EXPECT_EQ(test::bytes(through_recipe), test::bytes(direct)) << definition.id;

        // The rectangle has the size of the source, 12 x 10, but starts at (5, 6). Equal bytes
        // show that this offset does not leak into the result.
        FilterRenderResult const rendered = registry.render(recipe, source, Rect{5, 6, 12, 10}, false, nullptr, nullptr);
        EXPECT_EQ(test::bytes(rendered.pixels), test::bytes(direct)) << definition.id;
    }
}

} // namespace
} // namespace velmor

/*
 * Checks the conversion of filter recipes into smart filter entries and back. Recipes are built by
 * two small helpers, converted against the built-in registry, and then compared field by field or
 * by the pixels both forms render. Refusals are checked too: a recipe or stack that cannot be
 * carried over faithfully must give no result, with a message where the conversion returns one.
 * The tests share no mutable state, so they can run in any order.
 */
#include "filters/smart/smart_filter_recipe.h"
#include "filters/smart/smart_filter_render.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmor {
namespace {

using test::builtin_registry;
using test::invocation;

// The entry's fields come in the order invocation, enabled, opacity, mode, while the parameters
// put enabled last so that calls can leave it out.
FilterRecipeEntry step(FilterInvocation inv, double opacity = 1.0, BlendMode mode = BlendMode::normal, bool enabled = true)
{
    return {std::move(inv), enabled, opacity, mode};
}

// Tests refer to these entries by index, so their order is part of the contract. The round-trip
// test also compares the parameters with ==, so they must be written just as the conversion back
// writes them.
FilterRecipe four_filters(double opacity)
{
    FilterRecipe recipe;
    recipe.entries = {
        step(invocation("high_pass", {{"radius", 3.5}}), opacity),
        step(invocation("median", {{"radius", 2.0}}), opacity),
        step(invocation("dust_and_scratches", {{"radius", std::int64_t{2}}, {"threshold", std::int64_t{10}}}), opacity),
        step(invocation("surface_blur", {{"radius", 4.0}, {"threshold", std::int64_t{30}}}), opacity),
    };
    return recipe;
}

TEST(SmartFilterRecipes, ConvertTheFourFiltersWithTheirBlendingAndColours)
{
    FilterRecipe recipe = four_filters(1.0);
    // The changes are spread over different entries, so a value that lands on a neighbour, or is
    // applied to the whole stack, shows up in the checks below.
    recipe.entries[0].opacity = 0.7;
    recipe.entries[0].blend_mode = BlendMode::multiply;
    recipe.entries[1].enabled = false;
    recipe.entries[2].invocation.foreground = {1, 2, 3};
    auto const entries = smart_filter_entries_from_recipe(recipe, builtin_registry());
    // Stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 4u);

    struct Expected {
        SmartFilterKind kind;
        char const* name;
        char const* filter_class;
        std::int32_t filter_id;
    };
    // The first three ids are the bytes of the class code read as one big-endian 32-bit number:
    // "HghP" is 0x48676850, which is 1214736464. The trailing space of "Mdn " is one of those
    // bytes and must stay. The surface blur has a longer class name and an id that does not follow
    // this pattern.
    Expected const expected[] = {
        {SmartFilterKind::high_pass, "High Pass...", "HghP", 1214736464},
        {SmartFilterKind::median, "Median...", "Mdn ", 1298427424},
        {SmartFilterKind::dust_and_scratches, "Dust && Scratches...", "DstS", 1148417107},
        {SmartFilterKind::surface_blur, "Surface Blur...", "surfaceBlur", 854},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SmartFilterEntry const& e = (*entries)[i];
        EXPECT_EQ(e.kind, expected[i].kind);
        EXPECT_EQ(e.name, expected[i].name);
        EXPECT_EQ(e.filter_class, expected[i].filter_class);
        EXPECT_EQ(e.filter_id, expected[i].filter_id);
        EXPECT_TRUE(e.has_options);
        // Ties the order of the settings variant to the order of the kind enum: moving an
        // alternative in one without the other fails here.
        EXPECT_EQ(int(e.settings.index()), int(e.kind));
    }
    EXPECT_EQ((*entries)[0].opacity, 0.7);
    EXPECT_EQ((*entries)[0].blend_mode, BlendMode::multiply);
    EXPECT_FALSE((*entries)[1].enabled);
    EXPECT_EQ((*entries)[2].foreground, (RgbColor{1, 2, 3}));
    // Nothing in this test sets a background, so white is what an entry gets by default.
    EXPECT_EQ((*entries)[2].background, (RgbColor{255, 255, 255}));
    EXPECT_EQ(std::get<SmartFilterHighPass>((*entries)[0].settings).radius, 3.5);
    EXPECT_EQ(std::get<SmartFilterDustAndScratches>((*entries)[2].settings).threshold, 10);
    EXPECT_EQ(std::get<SmartFilterSurfaceBlur>((*entries)[3].settings).radius, 4.0);
}

// The gallery's Gaussian Blur, whose radius is a whole number, becomes the
// stored Gaussian of the same radius, beside the others and with its own
// blending.
TEST(SmartFilterRecipes, GaussianBlurConvertsToTheStoredGaussianOfItsRadius)
{
    FilterRecipe recipe = four_filters(1.0);
    // Opacity, mode and enabled flag all differ from the defaults of step, so an entry rebuilt
    // from defaults would fail. Inserting at the front moves the four others to indices 1 to 4.
    recipe.entries.insert(recipe.entries.begin(),
        step(invocation("gaussian_blur", {{"radius", std::int64_t{5}}}), 0.4, BlendMode::screen, false));
    SmartFilterConversion const conversion = convert_recipe_to_smart_filters(recipe, builtin_registry());
    ASSERT_TRUE(conversion.refusal.empty()) << conversion.refusal;
    ASSERT_EQ(conversion.entries.size(), 5u);
    SmartFilterEntry const& blur = conversion.entries.front();
    EXPECT_EQ(blur.kind, SmartFilterKind::gaussian_blur);
    EXPECT_EQ(blur.name, "Gaussian Blur...");
    EXPECT_EQ(blur.filter_class, "GsnB");
    EXPECT_EQ(blur.filter_id, 1198747202);
    EXPECT_TRUE(blur.has_options);
    // The recipe holds the integer 5, while the stored setting is a floating-point radius.
    EXPECT_EQ(std::get<SmartFilterGaussianBlur>(blur.settings).radius, 5.0);
    EXPECT_EQ(blur.opacity, 0.4);
    EXPECT_EQ(blur.blend_mode, BlendMode::screen);
    EXPECT_FALSE(blur.enabled);
    EXPECT_EQ(conversion.entries[1].kind, SmartFilterKind::high_pass);
}

TEST(SmartFilterRecipes, AConvertedStackRendersTheRecipesPixels)
{
    // Opaque, so the stack's trimming keeps the layer's bounds.
    PixelBuffer source = test::pattern(23, 17, false);
    // Copies the colours and forces alpha to 255.
    PixelBuffer opaque(23, 17, PixelFormat::rgba8());
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 23; ++x) {
            auto const p = test::get_pixel(source, x, y);
            test::set_pixel(opaque, x, y, {std::uint8_t(p[0]), std::uint8_t(p[1]), std::uint8_t(p[2]), 255});
        }
    }
    for (double opacity : {1.0, 0.6}) {
        FilterRecipe const recipe = four_filters(opacity);
        auto const entries = smart_filter_entries_from_recipe(recipe, builtin_registry());
        ASSERT_TRUE(entries);
        SmartFilterStack stack;
        stack.entries = *entries;
        // The layer ends at x 53 and y 57, well inside the 100 by 100 canvas, so no canvas edge
        // cuts the result.
        Rect const bounds{30, 40, 23, 17};
        FilterRenderResult const stacked = render_smart_filter_stack(opaque, bounds, Rect::from_size(100, 100), stack, nullptr);
        // The registry filters its buffer in place, so it gets a copy; the opaque source is needed
        // again for the second opacity.
        PixelBuffer filtered = opaque;
        builtin_registry().apply(recipe, filtered, nullptr);
        // Must hold before the bytes are compared, because a trimmed result would line up with the
        // wrong pixels.
        ASSERT_EQ(stacked.bounds, bounds);
        // At full opacity the pixels are the same; below it the two blends
        // round their 16-bit sums a little differently.
        int const tolerance = opacity >= 1.0 ? 0 : 1;
        auto const a = test::bytes(stacked.pixels);
        auto const b = test::bytes(filtered);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_LE(std::abs(int(a[i]) - int(b[i])), tolerance) << "opacity " << opacity << " byte " << i;
        }
    }
}

// Runs both entry points on each case: one just returns nothing, the other also has to say why.
TEST(SmartFilterRecipes, RefuseWhatWouldChangeTheLook)
{
    struct Case {
        char const* why;
        FilterRecipe recipe;
        char const* refusal_mentions;
    };
    FilterRecipe with_twirl = four_filters(1.0);
    // The twirl is switched off and would not alter a pixel now, yet it still blocks the
    // conversion.
    with_twirl.entries.push_back(step(invocation("twirl"), 1.0, BlendMode::normal, false));
    FilterRecipe bad_opacity = four_filters(1.0);
    // Opacity runs from 0 to 1, so 1.5 makes the entry invalid although its filter is convertible.
    bad_opacity.entries[1].opacity = 1.5;
    Case const cases[] = {
        {"an empty recipe", FilterRecipe{}, "no filters"},
        {"any other filter, even disabled", with_twirl, "Twirl"},
        {"an entry the recipe cannot run", bad_opacity, "cannot be run"},
    };
    for (Case const& c : cases) {
        EXPECT_FALSE(smart_filter_entries_from_recipe(c.recipe, builtin_registry())) << c.why;
        SmartFilterConversion const conversion = convert_recipe_to_smart_filters(c.recipe, builtin_registry());
        EXPECT_TRUE(conversion.entries.empty()) << c.why;
        // The search is case-sensitive, so "Twirl" must appear capitalised, unlike the id "twirl"
        // in the recipe.
        EXPECT_NE(conversion.refusal.find(c.refusal_mentions), std::string::npos) << c.why << ": " << conversion.refusal;
        EXPECT_EQ(conversion.refusal.back(), '.') << c.why;
    }
}

TEST(SmartFilterRecipes, StacksConvertBackIntoTheSameRecipe)
{
    FilterRecipe recipe = four_filters(0.8);
    // Together with the opacity of 0.8, these give the way back a mode, a flag and an opacity that
    // defaults could not reproduce.
    recipe.entries[3].blend_mode = BlendMode::screen;
    recipe.entries[0].enabled = false;
    auto const entries = smart_filter_entries_from_recipe(recipe, builtin_registry());
    ASSERT_TRUE(entries);
    SmartFilterRecipeConversion const back = convert_smart_filters_to_recipe(*entries, builtin_registry());
    ASSERT_TRUE(back.recipe) << back.refusal;
    ASSERT_EQ(back.recipe->entries.size(), recipe.entries.size());
    for (std::size_t i = 0; i < recipe.entries.size(); ++i) {
        FilterRecipeEntry const& want = recipe.entries[i];
        FilterRecipeEntry const& got = back.recipe->entries[i];
        EXPECT_EQ(got.invocation.filter_id, want.invocation.filter_id);
        EXPECT_EQ(got.invocation.parameters, want.invocation.parameters);
        EXPECT_EQ(got.enabled, want.enabled);
        EXPECT_EQ(got.opacity, want.opacity);
        EXPECT_EQ(got.blend_mode, want.blend_mode);
    }

    // A stored Gaussian has no built-in twin, and settings outside the
    // catalogue would be clamped into another look.
    std::vector<SmartFilterEntry> gaussian = {smart_filter_entry_of_kind(SmartFilterKind::gaussian_blur)};
    EXPECT_FALSE(convert_smart_filters_to_recipe(gaussian, builtin_registry()).recipe);
    std::vector<SmartFilterEntry> unknown = {smart_filter_entry_of_kind(SmartFilterKind::unsupported)};
    EXPECT_FALSE(convert_smart_filters_to_recipe(unknown, builtin_registry()).recipe);
    std::vector<SmartFilterEntry> wide = {smart_filter_entry_of_kind(SmartFilterKind::median)};
    // The kind and the settings type still agree, so the radius of 900 is the one reason left to
    // refuse.
    wide[0].settings = SmartFilterMedian{900.0};
    SmartFilterRecipeConversion const refused = convert_smart_filters_to_recipe(wide, builtin_registry());
    EXPECT_FALSE(refused.recipe);
    EXPECT_FALSE(refused.refusal.empty());
}

} // namespace
} // namespace velmor

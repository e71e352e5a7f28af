/*
 * Drives the filter registry through single invocations and whole recipes, and compares the bytes
 * or bounds that come out with hand-worked values. Tests usually take an invocation at catalogue
 * defaults, wrap it with entry() and pass the recipe to apply, scale or render. CountingRegistry
 * replaces the built-in filters where a test must know whether a filter ran or must make it fail.
 * Two rules recur: a failed or cancelled call leaves the caller's pixels as they were, and a
 * recipe is validated as a whole before its first filter runs.
 */
#include "filters/engine/filter_registry.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmor {
namespace {

using test::builtin_registry;
using test::bytes;
using test::get_pixel;
using test::invocation;
using test::ProgressRecord;

FilterRecipeEntry entry(FilterInvocation inv, double opacity = 1.0, BlendMode mode = BlendMode::normal, bool enabled = true)
{
    return FilterRecipeEntry{std::move(inv), enabled, opacity, mode};
}

// A registry with one catalogued filter that sets every colour channel to
// 100 and counts its runs; it can fail half way through.
struct CountingRegistry {
    FilterRegistry registry;
    // The counter and the switch sit behind shared pointers because the filter is a lambda handed
    // over to the registry. The lambda holds copies of the pointers, so a test can still read runs
    // and set fail after registration.
    std::shared_ptr<int> runs = std::make_shared<int>(0);
    std::shared_ptr<bool> fail = std::make_shared<bool>(false);

    CountingRegistry()
    {
        FilterDefinition definition;
        definition.id = "test.set100";
        definition.display_name = "Set 100";
        // This body neither writes nor counts, so runs grows only when the registry goes through
        // catalog.apply.
        definition.apply = [](PixelBuffer&) {};
        definition.catalog.apply = [runs = runs, fail = fail](FilterRegistry const&, FilterInvocation const&,
                                       PixelBuffer& pixels, FilterProgress const*) {
            ++*runs;
            for (int y = 0; y < pixels.height(); ++y) {
                // Throwing at the middle row leaves rows already changed: in a 20-row image rows 0
                // to 9 are 100 when row 10 throws. Work done directly on the caller's buffer would
                // show.
                if (*fail && y == pixels.height() / 2) {
                    throw std::runtime_error("The filter failed half way.");
                }
                for (int x = 0; x < pixels.width(); ++x) {
                    std::uint8_t* p = pixels.pixel(x, y);
                    p[0] = p[1] = p[2] = 100;
                }
            }
        };
        registry.register_filter(definition);
    }

    FilterInvocation set100() const
    {
        FilterInvocation result;
        result.filter_id = "test.set100";
        return result;
    }
};

// The radius is a real here, while the other tests pass it as std::int64_t; a parameter of the
// wrong type makes the invocation unsupported.
TEST(FilterApply, UnsupportedInvocationThrows)
{
    PixelBuffer pixels = test::solid(2, 2, {1, 2, 3, 255});
    try {
        builtin_registry().apply(invocation("gaussian_blur", {{"radius", 2.0}}), pixels, nullptr);
        FAIL();
    } catch (std::invalid_argument const& error) {
        EXPECT_STREQ(error.what(), "Unsupported filter invocation");
    }
}

TEST(FilterApply, CancelOrErrorLeavesTheCallersPixelsUntouched)
{
    PixelBuffer const original = test::pattern(30, 20);
    int reports = 0;
    // Lets four reports through and refuses the fifth, so the cancel comes after work has begun.
    // The count must return to 0 before each filter.
    FilterProgress cancel_later = [&](int, int, FilterProgressStage) { return ++reports < 5; };
    for (char const* name : {"gaussian_blur", "invert", "twirl"}) {
        test::ScopedThreadCount threads(1);
        PixelBuffer pixels = original;
        pixels.pixel(0, 0); // detach, so the buffer does not merely share the original's bytes
        reports = 0;
        EXPECT_THROW(builtin_registry().apply(invocation(name), pixels, &cancel_later), FilterCancelled) << name;
        EXPECT_EQ(bytes(pixels), bytes(original)) << name;
    }

    CountingRegistry counting;
    *counting.fail = true;
    PixelBuffer pixels = original;
    pixels.pixel(0, 0);
    EXPECT_THROW(counting.registry.apply(counting.set100(), pixels, nullptr), std::runtime_error);
    EXPECT_EQ(bytes(pixels), bytes(original));
    // The same failure inside a recipe, at half opacity, where the result would still have to be
    // mixed with the input.
    FilterRecipe recipe{{entry(counting.set100(), 0.5)}};
    EXPECT_THROW(counting.registry.apply(recipe, pixels, nullptr), std::runtime_error);
    EXPECT_EQ(bytes(pixels), bytes(original));
}

TEST(FilterRecipeApply, FullNormalEntryEqualsTheInvocation)
{
    PixelBuffer direct = test::pattern(12, 9);
    PixelBuffer through_recipe = direct;
    builtin_registry().apply(invocation("gaussian_blur"), direct, nullptr);
    builtin_registry().apply(FilterRecipe{{entry(invocation("gaussian_blur"))}}, through_recipe, nullptr);
    EXPECT_EQ(bytes(direct), bytes(through_recipe));
}

// Opacity 0.5 gives the layer 32768 and the base 32767 of 65535. With alpha 255 the sum is 8355585
// x 200 + 8355840 x 100 = 2506701000, above the signed limit of 2147483647 although each product
// alone fits. Divided by 255 x 65535 it rounds to 150.
TEST(FilterRecipeApply, HalfOpacityCrossFadesWithoutOverflow)
{
    // wb x 200 + wl x 100 is about 2.5e9 here: past 32 bits.
    CountingRegistry counting;
    PixelBuffer pixels = test::solid(3, 2, {200, 200, 200, 255});
    counting.registry.apply(FilterRecipe{{entry(counting.set100(), 0.5)}}, pixels, nullptr);
    EXPECT_EQ(get_pixel(pixels, 1, 1), (std::array<int, 4>{150, 150, 150, 255}));
}

TEST(FilterRecipeApply, BlendFilterResultWorkedExampleAndModes)
{
    PixelBuffer base = test::solid(1, 1, {200, 200, 200, 255});
    PixelBuffer layer = test::solid(1, 1, {100, 100, 100, 255});
    Rect const one{0, 0, 1, 1};
    auto mixed = blend_filter_result({base, one}, {layer, one}, BlendMode::normal, 0.5);
    EXPECT_EQ(get_pixel(mixed.pixels, 0, 0), (std::array<int, 4>{150, 150, 150, 255}));
    // Multiply at full opacity: 100 x 200 / 255.
    auto multiplied = blend_filter_result({base, one}, {layer, one}, BlendMode::multiply, 1.0);
    EXPECT_EQ(get_pixel(multiplied.pixels, 0, 0)[0], blend_rgb({100, 100, 100}, {200, 200, 200}, BlendMode::multiply)[0]);
    // Different bounds meet on their union; outside a buffer its alpha is 0.
    auto united = blend_filter_result({base, one}, {layer, Rect{1, 0, 1, 1}}, BlendMode::normal, 0.5);
    // Pixel 0 has only the base and pixel 1 only the layer, so each keeps its own colour and just
    // the alpha is weighted: 127.498 rounds to 127 and 127.502 to 128.
    EXPECT_EQ(united.bounds, (Rect{0, 0, 2, 1}));
    EXPECT_EQ(get_pixel(united.pixels, 0, 0), (std::array<int, 4>{200, 200, 200, 127})); // 255 x 32767 of 65535
    EXPECT_EQ(get_pixel(united.pixels, 1, 0), (std::array<int, 4>{100, 100, 100, 128}));
    PixelBuffer rgb = test::solid(1, 1, {1, 1, 1, 255}, 3);
    EXPECT_THROW(blend_filter_result({base, one}, {rgb, one}, BlendMode::normal, 0.5), std::invalid_argument);
    // Each rectangle ends within int, the second at exactly 2147483647. Their union would be
    // 4294967294 wide, so the blend must throw instead of wrapping.
    EXPECT_THROW(blend_filter_result({base, Rect{-2147483647, 0, 1, 1}}, {layer, Rect{2147483600, 0, 47, 1}},
                     BlendMode::normal, 0.5),
        std::overflow_error);
}

// Each bad entry follows a good one. Checking entries one by one while running would already have
// run the good filter, so runs staying at 0 proves that validation comes first.
TEST(FilterRecipeApply, InvalidEntriesFailBeforeAnythingRuns)
{
    CountingRegistry counting;
    FilterInvocation other_version = counting.set100();
    other_version.schema_version = 2;
    // In order: opacity above 1, opacity that is not a number, pass_through, a number that is no
    // accepted mode, and a refused schema version. The last entry is disabled, which does not
    // excuse it from validation.
    std::vector<FilterRecipeEntry> bad{entry(counting.set100(), 1.5), entry(counting.set100(), std::nan("")),
        entry(counting.set100(), 1.0, BlendMode::pass_through), entry(counting.set100(), 1.0, BlendMode(22)),
        entry(other_version, 1.0, BlendMode::normal, false)};
    for (FilterRecipeEntry const& last : bad) {
        FilterRecipe recipe{{entry(counting.set100()), last}};
        PixelBuffer pixels = test::solid(2, 2, {7, 7, 7, 255});
        try {
            counting.registry.apply(recipe, pixels, nullptr);
            FAIL();
        } catch (std::invalid_argument const& error) {
            EXPECT_STREQ(error.what(), "Unsupported filter recipe");
        }
        EXPECT_FALSE(counting.registry.supports(recipe));
        EXPECT_EQ(*counting.runs, 0);
        EXPECT_EQ(get_pixel(pixels, 0, 0)[0], 7);
    }
    EXPECT_TRUE(counting.registry.supports(FilterRecipe{}));
}

TEST(FilterRecipeApply, SkippedEntriesCostNothingAndTinyOpacityRoundsToNothing)
{
    CountingRegistry counting;
    int reports = 0;
    FilterProgress progress = [&](int, int, FilterProgressStage) { return ++reports > 0; };
    PixelBuffer pixels = test::solid(2, 2, {7, 7, 7, 255});
    // One entry is disabled and the other has opacity 0; neither may run the filter or send a
    // report.
    FilterRecipe skipped{{entry(counting.set100(), 1.0, BlendMode::normal, false), entry(counting.set100(), 0.0)}};
    counting.registry.apply(skipped, pixels, &progress);
    EXPECT_EQ(*counting.runs, 0);
    EXPECT_EQ(reports, 0);
    // 0.000001 x 65535 is about 0.07 and rounds to a layer weight of 0, so the pixel stays 7.
    counting.registry.apply(FilterRecipe{{entry(counting.set100(), 0.000001)}}, pixels, nullptr);
    EXPECT_EQ(get_pixel(pixels, 0, 0)[0], 7);
}

// Each entry owns 1000 steps of the total. Four rows make steps of 250, and 1000 appears twice, as
// the end of the first entry and the start of the second. Blending the second entry at half
// opacity adds no report. A single band keeps the sequence independent of thread timing.
TEST(FilterRecipeApply, TwoEntriesReportInTwoPhases)
{
    test::ScopedThreadCount threads(1);
    std::vector<ProgressRecord> seen;
    FilterProgress progress = [&](int done, int total, FilterProgressStage stage) {
        seen.push_back({done, total, stage});
        return true;
    };
    PixelBuffer pixels = test::pattern(4, 4);
    FilterRecipe recipe{{entry(invocation("threshold")), entry(invocation("posterize"), 0.5)}};
    builtin_registry().apply(recipe, pixels, &progress);
    auto const s = FilterProgressStage::filtering;
    std::vector<ProgressRecord> expected{{0, 2000, s}, {250, 2000, s}, {500, 2000, s}, {750, 2000, s}, {1000, 2000, s},
        {1000, 2000, s}, {1250, 2000, s}, {1500, 2000, s}, {1750, 2000, s}, {2000, 2000, s}};
    EXPECT_EQ(seen, expected);
}

TEST(FilterScale, ScalesImageSizedParametersOnly)
{
    FilterRegistry const& registry = builtin_registry();
    auto radius = [&](double factor) -> std::optional<FilterValue> {
        auto scaled = registry.scale(invocation("gaussian_blur", {{"radius", std::int64_t{5}}}), factor);
        return scaled ? std::optional(scaled->parameters.at("radius")) : std::nullopt;
    };
    // 5 x 0.5 = 2.5 rounds up to 3, and 5 x 10 = 50 comes back limited to 12.
    EXPECT_EQ(radius(0.5), FilterValue{std::int64_t{3}});
    EXPECT_EQ(radius(10), FilterValue{std::int64_t{12}});
    EXPECT_FALSE(radius(0));
    EXPECT_FALSE(radius(std::nan("")));
    EXPECT_FALSE(radius(-1));
    // The centre is relative to the image, so it must not shrink with it; scaling a twirl
    // therefore equals normalizing it.
    FilterInvocation twirl = invocation("twirl", {{"center_x", 30.0}});
    auto scaled_twirl = registry.scale(twirl, 0.25);
    ASSERT_TRUE(scaled_twirl);
    EXPECT_EQ(scaled_twirl->parameters, registry.normalize(twirl)->parameters);
    auto waves = registry.scale(invocation("wave"), 0.5);
    EXPECT_EQ(waves->parameters.at("amplitude"), FilterValue{std::int64_t{6}});
    EXPECT_EQ(waves->parameters.at("phase"), FilterValue{std::int64_t{0}});

    FilterRecipe recipe{{entry(invocation("box_blur", {{"radius", std::int64_t{4}}}), 0.3, BlendMode::screen, false)}};
    auto scaled = registry.scale(recipe, 2);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->entries[0].invocation.parameters.at("radius"), FilterValue{std::int64_t{8}});
    EXPECT_EQ(scaled->entries[0].opacity, 0.3);
    EXPECT_EQ(scaled->entries[0].blend_mode, BlendMode::screen);
    EXPECT_FALSE(scaled->entries[0].enabled);
    // One invalid entry makes the whole recipe unscalable; no partly scaled recipe comes back.
    recipe.entries.push_back(entry(invocation("invert"), 2.0));
    EXPECT_FALSE(registry.scale(recipe, 2));
}

TEST(FilterGeometry, MarginsAndRecipeSupport)
{
    FilterRegistry const& registry = builtin_registry();
    EXPECT_EQ(registry.output_margin(invocation("gaussian_blur", {{"radius", std::int64_t{3}}}), 10, 10), 3);
    EXPECT_EQ(registry.output_margin(invocation("emboss"), 10, 10), 0);
    // The real angle is unsupported. output_margin throws for it, while
    // translation_invariant_support answers with an empty optional.
    EXPECT_THROW(registry.output_margin(invocation("emboss", {{"angle", 1.0}}), 10, 10), std::invalid_argument);
    EXPECT_FALSE(registry.translation_invariant_support(invocation("twirl")));
    EXPECT_FALSE(registry.translation_invariant_support(invocation("emboss", {{"angle", 1.0}})));

    // Reach adds up along a recipe: 3 for the blur and 1 for the sharpen make 4. A disabled entry
    // adds nothing, but one enabled twirl, whose effect depends on position, leaves the recipe
    // without an answer.
    FilterRecipe recipe{{entry(invocation("gaussian_blur", {{"radius", std::int64_t{3}}})), entry(invocation("sharpen"))}};
    EXPECT_EQ(registry.translation_invariant_support(recipe), 4);
    FilterRecipe with_disabled = recipe;
    with_disabled.entries.push_back(entry(invocation("twirl"), 1.0, BlendMode::normal, false));
    EXPECT_EQ(registry.translation_invariant_support(with_disabled), 4);
    recipe.entries.push_back(entry(invocation("twirl")));
    EXPECT_FALSE(registry.translation_invariant_support(recipe));
    EXPECT_EQ(registry.translation_invariant_support(FilterRecipe{}), 0);
}

TEST(FilterRender, ExpandedBlurGrowsAndTrimsToTheVisiblePixels)
{
    FilterRegistry const& registry = builtin_registry();
    FilterInvocation blur = invocation("gaussian_blur", {{"radius", std::int64_t{3}}});
    PixelBuffer opaque = test::solid(10, 10, {50, 60, 70, 255});
    Rect const placed{100, 100, 10, 10};
    FilterRenderResult grown = registry.render(blur, opaque, placed, true, nullptr);
    // Radius 3 grows each side: 100 - 3 = 97 and 10 + 2 x 3 = 16. Pixel (8, 8) of the grown image
    // is source pixel (5, 5), deep enough inside to keep its value.
    EXPECT_EQ(grown.bounds, (Rect{97, 97, 16, 16}));
    EXPECT_EQ(get_pixel(grown.pixels, 0, 8)[0], 50); // colour is not darkened by the transparent margin
    EXPECT_GT(get_pixel(grown.pixels, 0, 8)[3], 0);
    EXPECT_EQ(get_pixel(grown.pixels, 8, 8), (std::array<int, 4>{50, 60, 70, 255}));

    // An RGB image has no alpha to show a transparent margin with, so it keeps its size even when
    // expansion is asked for.
    FilterRenderResult rgb = registry.render(blur, test::solid(10, 10, {50, 60, 70, 255}, 3), placed, true, nullptr);
    EXPECT_EQ(rgb.bounds, placed);
    EXPECT_EQ(rgb.pixels.width(), 10);

    // Trimming a fully transparent result would leave nothing, so the placed bounds come back
    // instead of an empty rectangle.
    FilterRenderResult transparent = registry.render(blur, PixelBuffer(10, 10, PixelFormat::rgba8()), placed, true, nullptr);
    EXPECT_EQ(transparent.bounds, placed);
    EXPECT_EQ(transparent.pixels.width(), 10);

    FilterRenderResult twirl = registry.render(invocation("twirl"), opaque, placed, true, nullptr);
    EXPECT_EQ(twirl.bounds, placed);
    FilterRenderResult plain = registry.render(blur, opaque, placed, false, nullptr);
    EXPECT_EQ(plain.bounds, placed);
    EXPECT_THROW(registry.render(invocation("twirl", {{"angle", 1.0}}), opaque, placed, true, nullptr),
        std::invalid_argument);
}

TEST(FilterRender, ExpandedCanvasKeepsCentresOnTheSameSourcePixels)
{
    // An off-centre spin leaves its own centre pixel exactly as it was.
    PixelBuffer source = test::solid(11, 11, {0, 0, 255, 255});
    // The centre at 20 and 30 per cent of an 11 x 11 image falls on this pixel.
    test::set_pixel(source, 2, 3, {255, 0, 0, 255});
    FilterInvocation spin = invocation("radial_blur", {{"amount", std::int64_t{40}}, {"center_x", 20.0}, {"center_y", 30.0}});
    FilterRenderResult result = builtin_registry().render(spin, source, Rect{0, 0, 11, 11}, true, nullptr);
    // Without real growth the next check would prove nothing. Subtracting the new origin turns
    // source coordinates into result coordinates; a centre measured on the larger canvas would
    // fall on another pixel.
    ASSERT_LT(result.bounds.x, 0);
    EXPECT_EQ(get_pixel(result.pixels, 2 - result.bounds.x, 3 - result.bounds.y), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST(FilterRender, RecipeTraceRecordsEachEntrysInput)
{
    FilterRecipe recipe{{entry(invocation("gaussian_blur", {{"radius", std::int64_t{3}}})),
        entry(invocation("invert"), 1.0, BlendMode::normal, false), entry(invocation("invert"), 0.5)}};
    FilterRecipeRenderTrace trace;
    // A leftover rectangle that render has to clear before it records.
    trace.input_bounds.push_back(Rect{1, 1, 1, 1});
    PixelBuffer source = test::solid(10, 10, {50, 60, 70, 255});
    FilterRenderResult result = builtin_registry().render(recipe, source, Rect{100, 100, 10, 10}, true, nullptr, &trace);
    // One rectangle per entry, the disabled one included: the blur receives the placed bounds and
    // both inverts receive the grown ones.
    std::vector<Rect> expected{Rect{100, 100, 10, 10}, Rect{97, 97, 16, 16}, Rect{97, 97, 16, 16}};
    EXPECT_EQ(trace.input_bounds, expected);
    EXPECT_EQ(result.bounds, (Rect{97, 97, 16, 16}));
    EXPECT_EQ(get_pixel(source, 0, 0), (std::array<int, 4>{50, 60, 70, 255}));
}

} // namespace
} // namespace velmor

/*
 * Checks the static description of the built-in filters: parameters with their ranges and
 * defaults, and the two callbacks that tell how far a filter reaches beyond a pixel. Two helpers
 * look up an entry by short name, build an invocation from the listed values alone and call one
 * callback. The expected numbers pin clamping, rounding up and the upper bounds, so a change to a
 * filter's reach has to be matched here.
 */
#include "filters/engine/filter_catalog.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using test::builtin_id;

// The invocation holds just the given values, with no defaults filled in, so a callback must cope
// with missing keys. Use it only for filters that have an output margin: emboss, for one, has
// none, and calling an empty function throws.
int margin(char const* name, std::initializer_list<std::pair<char const*, FilterValue>> values, int w = 100, int h = 100)
{
    FilterCatalogEntry entry = builtin_filter_catalog(builtin_id(name));
    FilterInvocation invocation;
    for (auto const& [key, value] : values) {
        invocation.parameters[key] = value;
    }
    return entry.output_margin(invocation, w, h);
}

std::optional<int> support(char const* name, std::initializer_list<std::pair<char const*, FilterValue>> values)
{
    FilterCatalogEntry entry = builtin_filter_catalog(builtin_id(name));
    FilterInvocation invocation;
    for (auto const& [key, value] : values) {
        invocation.parameters[key] = value;
    }
    // An empty optional compares unequal to any int, so the checks below also fail if a filter
    // gives no support value.
    return entry.translation_invariant_support(invocation);
}

TEST(FilterCatalog, GaussianBlurEntry)
{
    FilterCatalogEntry entry = builtin_filter_catalog("velmor.filters.gaussian_blur");
    EXPECT_EQ(entry.category, FilterCategory::blur);
    EXPECT_FALSE(entry.adjustment_only);
    EXPECT_EQ(entry.version, 1);
    ASSERT_EQ(entry.parameters.size(), 1u);
    FilterParameterSpec const& radius = entry.parameters[0];
    EXPECT_EQ(radius.key, "radius");
    EXPECT_EQ(radius.object_name, "filterRadius");
    EXPECT_EQ(radius.type, FilterParameterType::integer);
    EXPECT_EQ(radius.default_value, FilterValue{std::int64_t{2}});
    EXPECT_EQ(radius.minimum, 1.0);
    EXPECT_EQ(radius.maximum, 12.0);
    EXPECT_EQ(radius.step, 1.0);
    EXPECT_EQ(radius.unit, FilterParameterUnit::pixels);
    EXPECT_EQ(radius.scaling, FilterParameterScaling::with_image);
    EXPECT_EQ(radius.role, FilterParameterRole::none);
    EXPECT_FALSE(radius.slider_minimum);
    EXPECT_FALSE(entry.apply); // registration fills it
    EXPECT_TRUE(entry.output_margin);
    EXPECT_TRUE(entry.translation_invariant_support);
}

TEST(FilterCatalog, EveryBuiltinNameHasAnEntryAndOtherStringsTheDefault)
{
    EXPECT_EQ(builtin_filter_names().size(), 35u);
    for (std::string_view name : builtin_filter_names()) {
        FilterCatalogEntry entry = builtin_filter_catalog(builtin_id(name));
        EXPECT_FALSE(entry.parameters.empty()) << name;
        for (FilterParameterSpec const& spec : entry.parameters) {
            EXPECT_TRUE(spec.step) << name << " " << spec.key;
            // Compares the variant index of the default with the numeric value of the type. The
            // enumerators of FilterParameterType must therefore stay in the same order as the
            // alternatives of FilterValue.
            EXPECT_EQ(spec.default_value.index(), std::size_t(spec.type)) << name << " " << spec.key;
        }
    }
    EXPECT_TRUE(builtin_filter_catalog("velmor.filters.threshold").adjustment_only);
    // Near misses: the bare prefix, one letter too many, another case and a missing prefix. Lookup
    // is exact, and an unmatched id gives a default entry instead of an error.
    for (char const* id : {"", "velmor.filters.", "velmor.filters.inverts", "Velmor.filters.invert", "invert"}) {
        FilterCatalogEntry entry = builtin_filter_catalog(id);
        EXPECT_TRUE(entry.parameters.empty()) << id;
        EXPECT_EQ(entry.category, FilterCategory::other) << id;
        EXPECT_FALSE(entry.output_margin) << id;
    }
    auto emboss = builtin_filter_catalog("velmor.filters.emboss");
    EXPECT_EQ(emboss.parameters[2].object_name, "filterDepth");
    EXPECT_EQ(builtin_filter_catalog("velmor.filters.noir").parameters[0].label, "Contrast");
    // This limits the slider and not the value: radii far above 12 are still accepted by the
    // support check in the next test.
    EXPECT_EQ(builtin_filter_catalog("velmor.filters.high_pass").parameters[0].slider_maximum, 12.0);
}

TEST(FilterCatalog, OutputMarginsAndSupports)
{
    // The radius is held to the catalogue range of 1 to 12 before it becomes the margin, so 40
    // gives 12 and 0 gives 1.
    EXPECT_EQ(margin("gaussian_blur", {{"radius", std::int64_t{40}}}), 12);
    EXPECT_EQ(margin("gaussian_blur", {{"radius", std::int64_t{0}}}), 1);
    EXPECT_EQ(margin("gaussian_blur", {{"radius", 3.0}}), 2); // a double is not an integer: fallback
    EXPECT_EQ(margin("motion_blur", {{"distance", std::int64_t{64}}}), 64);
    EXPECT_EQ(support("motion_blur", {{"distance", std::int64_t{64}}}), 65);
    // The support is three times the radius, rounded up: 0.05 gives 0.15 and so 1, and 10 gives
    // 30. It stops at 3000, where 2000 would otherwise ask for 6000.
    EXPECT_EQ(support("high_pass", {{"radius", 0.05}}), 1);
    EXPECT_EQ(support("high_pass", {{"radius", 10.0}}), 30);
    EXPECT_EQ(support("high_pass", {{"radius", 2000.0}}), 3000);
    // Fractional radii are rounded up, since a margin that is too small would cut off part of the
    // blur: 2.5 needs 3 pixels.
    EXPECT_EQ(margin("surface_blur", {{"radius", 2.5}}), 3);
    EXPECT_EQ(margin("surface_blur", {{"radius", 0.5}}), 1);
    EXPECT_EQ(margin("tilt_shift_blur", {{"blur", 14.2}}), 15);
    // A blur of 0 needs no margin at all, unlike the Gaussian radius, which is raised to 1.
    EXPECT_EQ(margin("tilt_shift_blur", {{"blur", 0.0}}), 0);
    EXPECT_EQ(support("sharpen", {}), 1);
    EXPECT_EQ(support("unsharp_mask", {}), 2);
    EXPECT_FALSE(builtin_filter_catalog(builtin_id("emboss")).output_margin);
}

TEST(FilterCatalog, RadialBlurMarginIsBoundedEvenOffCentre)
{
    EXPECT_EQ(margin("radial_blur", {{"amount", std::int64_t{35}}}, 100, 100), 8);
    EXPECT_EQ(margin("radial_blur", {{"amount", std::int64_t{100}}}, 2000, 100), 256);
    EXPECT_EQ(margin("radial_blur", {{"amount", std::int64_t{0}}, {"center_x", 0.0}}, 100, 100), 0);
    // Puts the blur centre in the top left corner, so the opposite corner lies a whole diagonal
    // away.
    auto corner = [](std::int64_t amount, int w, int h) {
        return margin("radial_blur", {{"amount", amount}, {"center_x", 0.0}, {"center_y", 0.0}}, w, h);
    };
    EXPECT_EQ(corner(100, 10, 10), 14);
    // At the same amount of 35 this 10 x 10 image needs more than the 100 x 100 one above, 10
    // against 8, because of where the centre lies.
    EXPECT_EQ(corner(35, 10, 10), 10);
    // Unbounded, this asks for about 5000 pixels on every side of a 4000 x 3000 image.
    EXPECT_EQ(corner(100, 4000, 3000), 256);
}

} // namespace
} // namespace velmor

/*
 * Covers the registry from registration to the point where an invocation is ready to run. Small
 * local registries test the registration checks, missing catalogues and choice parameters; the
 * shared built-in registry serves lookup, default invocations and normalizing. Normalizing is the
 * gate for stored or edited settings: it fills gaps and clamps numbers, but gives no result for a
 * value of the wrong type.
 */
#include "filters/engine/filter_registry.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmor {
namespace {

using test::builtin_id;
using test::builtin_registry;

// The default body does nothing but is not empty, which registration requires. The catalogue stays
// at its defaults, so tests that need parameters add them afterwards.
FilterDefinition plain_definition(std::string id, std::function<void(PixelBuffer&)> body = [](PixelBuffer&) {})
{
    FilterDefinition definition;
    definition.id = std::move(id);
    definition.display_name = "Test";
    definition.apply = std::move(body);
    return definition;
}

TEST(FilterRegistry, RegistrationChecksIdentifierThenBodyThenDuplicates)
{
    FilterRegistry registry;
    // Lacks both the id and the body, so the message shows which of the two is checked first.
    FilterDefinition empty_both;
    try {
        registry.register_filter(empty_both);
        FAIL();
    } catch (std::invalid_argument const& error) {
        EXPECT_STREQ(error.what(), "Filter identifier cannot be empty");
    }
    FilterDefinition no_body;
    no_body.id = "a";
    try {
        registry.register_filter(no_body);
        FAIL();
    } catch (std::invalid_argument const& error) {
        EXPECT_STREQ(error.what(), "Filter implementation cannot be empty");
    }
    registry.register_filter(plain_definition("a"));
    registry.register_filter(plain_definition("b"));
    FilterDefinition again = plain_definition("a");
    again.display_name = "Second";
    try {
        registry.register_filter(again);
        FAIL();
    } catch (std::invalid_argument const& error) {
        EXPECT_STREQ(error.what(), "Filter identifier is already registered");
    }
    // The refused second "a" has neither replaced the first entry nor been appended: the count and
    // the display name are unchanged.
    ASSERT_EQ(registry.filters().size(), 2u);
    EXPECT_EQ(registry.filters()[0].id, "a");
    EXPECT_EQ(registry.filters()[0].display_name, "Test");
}

TEST(FilterRegistry, FindIsExactAndApplyByIdentifierRunsThePlainBody)
{
    FilterRegistry const& registry = builtin_registry();
    EXPECT_NE(registry.find("velmor.filters.invert"), nullptr);
    // A different case or a trailing space is enough to miss, as ids are not trimmed or folded.
    EXPECT_EQ(registry.find("velmor.filters.Invert"), nullptr);
    EXPECT_EQ(registry.find("velmor.filters.invert "), nullptr);

    PixelBuffer gray(2, 1, PixelFormat::gray8());
    gray.pixel(0, 0)[0] = 10;
    registry.apply("velmor.filters.invert", gray);
    EXPECT_EQ(gray.pixel(0, 0)[0], 245);
    // This pixel was not written before the call, so 255 also shows that a new buffer starts out
    // at 0.
    EXPECT_EQ(gray.pixel(1, 0)[0], 255);
    try {
        registry.apply("velmor.filters.nothing", gray);
        FAIL();
    } catch (std::invalid_argument const& error) {
        EXPECT_STREQ(error.what(), "Unknown filter identifier");
    }
}

TEST(FilterRegistry, BuiltinFiltersRegisterInTheFixedOrderWithTheirCatalogue)
{
    auto const& filters = builtin_registry().filters();
    auto names = builtin_filter_names();
    // Walks both lists with one index that only moves forward. Names without a registered filter
    // are skipped, but a filter out of order runs the index to the end and stops the test.
    std::size_t position = 0;
    for (FilterDefinition const& definition : filters) {
        // Each registered filter comes later in the fixed list than the one before.
        while (position < names.size() && builtin_id(names[position]) != definition.id) {
            ++position;
        }
        ASSERT_LT(position, names.size()) << definition.id;
        EXPECT_TRUE(definition.catalog.apply) << definition.id;
    }
    EXPECT_GE(filters.size(), 25u);
    EXPECT_EQ(builtin_registry().find("velmor.filters.sepia")->display_name, "Vintage Sepia");
}

TEST(FilterRegistry, DefaultInvocationHoldsTheCatalogueDefaults)
{
    FilterInvocation invocation = builtin_registry().default_invocation(
        "velmor.filters.gaussian_blur", RgbColor{10, 20, 30}, RgbColor{40, 50, 60});
    EXPECT_EQ(invocation.filter_id, "velmor.filters.gaussian_blur");
    EXPECT_EQ(invocation.schema_version, 1);
    ASSERT_EQ(invocation.parameters.size(), 1u);
    // FilterValue distinguishes its alternatives, so the default must be held as a 64-bit integer;
    // a double of 2.0 would not compare equal.
    EXPECT_EQ(invocation.parameters.at("radius"), FilterValue{std::int64_t{2}});
    EXPECT_EQ(invocation.foreground, (RgbColor{10, 20, 30}));
    EXPECT_EQ(invocation.background, (RgbColor{40, 50, 60}));

    FilterInvocation twirl = test::invocation("twirl");
    EXPECT_EQ(twirl.parameters.at("center_x"), FilterValue{50.0}); // a real default stays a double

    FilterRegistry uncatalogued;
    uncatalogued.register_filter(plain_definition("plain"));
    // A filter registered without a catalogue and one not registered at all give the same error.
    for (char const* id : {"plain", "missing"}) {
        try {
            uncatalogued.default_invocation(id, {}, {});
            FAIL() << id;
        } catch (std::invalid_argument const& error) {
            EXPECT_STREQ(error.what(), "Unknown or uncatalogued filter identifier");
        }
    }
}

TEST(FilterRegistry, NormalizeFillsDefaultsClampsAndDropsUnknownKeys)
{
    FilterRegistry const& registry = builtin_registry();
    FilterInvocation bare;
    bare.filter_id = builtin_id("twirl");
    bare.foreground = {1, 2, 3};
    // -1000 lies below the range and is clamped to -720. In the same way a center_y of 150 becomes
    // 100, while the missing radius and center_x get their defaults.
    bare.parameters["angle"] = std::int64_t{-1000};
    bare.parameters["center_y"] = 150.0;
    bare.parameters["not_a_key"] = std::string("x");
    auto normalized = registry.normalize(bare);
    ASSERT_TRUE(normalized);
    // Four keys remain: angle, center_x, center_y and radius. The unknown key is dropped without
    // making the invocation invalid.
    EXPECT_EQ(normalized->parameters.size(), 4u);
    EXPECT_EQ(normalized->parameters.at("angle"), FilterValue{std::int64_t{-720}});
    EXPECT_EQ(normalized->parameters.at("center_y"), FilterValue{100.0});
    EXPECT_EQ(normalized->parameters.at("radius"), FilterValue{std::int64_t{100}});
    EXPECT_EQ(normalized->foreground, (RgbColor{1, 2, 3}));

    auto blur = registry.normalize(test::invocation("gaussian_blur", {{"radius", std::int64_t{99}}}));
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->parameters.at("radius"), FilterValue{std::int64_t{12}});
}

// A number out of range is clamped, but these cases give no result. Types must match exactly, even
// where a conversion would lose nothing, as for the integer 50 given to a real parameter. NaN and
// infinity are refused too, so an infinite value is not clamped to the maximum.
TEST(FilterRegistry, NormalizeRejectsWhatCannotRun)
{
    FilterRegistry const& registry = builtin_registry();
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        char const* what;
        FilterInvocation invocation;
    };
    FilterInvocation other_version = test::invocation("invert");
    other_version.schema_version = 2;
    FilterInvocation unknown;
    unknown.filter_id = "velmor.filters.unknown";
    std::vector<Case> cases{
        {"integer given a double", test::invocation("gaussian_blur", {{"radius", 3.0}})},
        {"real given an integer", test::invocation("twirl", {{"center_x", std::int64_t{50}}})},
        {"NaN", test::invocation("twirl", {{"center_x", std::nan("")}})},
        {"infinity", test::invocation("twirl", {{"center_y", inf}})},
        {"boolean for an integer", test::invocation("invert", {{"amount", true}})},
        {"other schema version", other_version},
        {"unknown filter", unknown},
    };
    for (Case const& c : cases) {
        EXPECT_FALSE(registry.normalize(c.invocation)) << c.what;
        // supports has to agree with normalize, so that a caller can ask first without meeting a
        // different answer later.
        EXPECT_FALSE(registry.supports(c.invocation)) << c.what;
    }
}

TEST(FilterRegistry, NormalizeChecksChoicesAgainstTheirList)
{
    FilterRegistry registry;
    FilterDefinition definition = plain_definition("choice");
    FilterParameterSpec spec;
    spec.key = "mode";
    spec.type = FilterParameterType::choice;
    spec.default_value = std::string("soft");
    spec.choices = {{"soft", "Soft"}, {"hard", "Hard"}};
    definition.catalog.parameters.push_back(spec);
    // Does nothing, as the test only asks whether an invocation is supported and does not run it.
    definition.catalog.apply = [](FilterRegistry const&, FilterInvocation const&, PixelBuffer&, FilterProgress const*) {};
    registry.register_filter(definition);
    FilterInvocation invocation = registry.default_invocation("choice", {}, {});
    invocation.parameters["mode"] = std::string("hard");
    EXPECT_TRUE(registry.supports(invocation));
    // "Hard" is the label of the second choice and "hard" its value. Only the value is accepted,
    // and the comparison is case-sensitive.
    invocation.parameters["mode"] = std::string("Hard");
    EXPECT_FALSE(registry.supports(invocation));
}

} // namespace
} // namespace velmor

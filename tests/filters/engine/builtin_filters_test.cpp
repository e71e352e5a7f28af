/*
 * Checks rules that hold across the built-in filters, by looping over the registry instead of
 * naming filters where possible: same result for any tested thread count, complete progress, clean
 * cancelling and the same buffer errors. The later tests cover the helpers beneath them, which
 * read parameters, mix a filtered image with its unfiltered one and run a single registered step.
 * Most cases start from a fresh copy of one source, as apply works in place.
 */
#include "filters/engine/builtin_filter.h"

#include "filters/engine/amount_mix.h"
#include "filters/engine/filter_parameters.h"
#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using test::builtin_id;
using test::builtin_registry;
using test::bytes;
using test::get_pixel;
using test::invocation;

// The source has 23 rows, which neither 3 nor 16 divides, so bands of unequal height are covered
// too. The two colours differ clearly from each other so that filters using them show it.
TEST(BuiltinFilters, ResultsDoNotDependOnTheBandSplit)
{
    PixelBuffer const source = test::pattern(41, 23);
    for (FilterDefinition const& definition : builtin_registry().filters()) {
        FilterInvocation inv = builtin_registry().default_invocation(definition.id, {10, 200, 30}, {250, 5, 90});
        std::vector<std::uint8_t> reference;
        for (int bands : {1, 3, 16}) {
            test::ScopedThreadCount threads(bands);
            PixelBuffer pixels = source;
            builtin_registry().apply(inv, pixels, nullptr);
            // The run with one band comes first and sets the reference; the runs with 3 and 16
            // bands are compared with it.
            if (reference.empty()) {
                reference = bytes(pixels);
            } else {
                EXPECT_EQ(bytes(pixels), reference) << definition.id << " with " << bands << " bands";
            }
        }
    }
}

TEST(BuiltinFilters, EveryParameterizedRunReportsUpToItsTotal)
{
    // One thread keeps the reports in a single sequence, and the callback can write the captured
    // locals without a lock.
    test::ScopedThreadCount threads(1);
    PixelBuffer const source = test::pattern(9, 7);
    for (FilterDefinition const& definition : builtin_registry().filters()) {
        // Starting at -1 lets a first report of 0 count as progress, while a filter that reports
        // nothing fails the check on the total.
        int last_done = -1;
        int last_total = -1;
        bool monotonic = true;
        FilterProgress progress = [&](int done, int total, FilterProgressStage) {
            monotonic = monotonic && done >= last_done;
            last_done = done;
            last_total = total;
            return true;
        };
        PixelBuffer pixels = source;
        // The prefix "velmor.filters." is 15 characters long, and the invocation helper takes the
        // short name after it.
        builtin_registry().apply(invocation(definition.id.substr(15)), pixels, &progress);
        EXPECT_TRUE(monotonic) << definition.id;
        EXPECT_GT(last_total, 0) << definition.id;
        // Only the last report has to reach its total; the total itself may differ between earlier
        // reports.
        EXPECT_EQ(last_done, last_total) << definition.id;
    }
}

// Each filter must report at least once even on a 9 x 7 image, or nothing would be thrown. The
// pixels must still equal the source afterwards, so a filter may not leave partial output in the
// caller's buffer, with one band or with several.
TEST(BuiltinFilters, CancellingAtTheFirstReportChangesNothing)
{
    PixelBuffer const source = test::pattern(9, 7);
    FilterProgress stop = [](int, int, FilterProgressStage) { return false; };
    for (int bands : {1, 3}) {
        test::ScopedThreadCount threads(bands);
        for (FilterDefinition const& definition : builtin_registry().filters()) {
            PixelBuffer pixels = source;
            EXPECT_THROW(builtin_registry().apply(invocation(definition.id.substr(15)), pixels, &stop), FilterCancelled)
                << definition.id;
            EXPECT_EQ(bytes(pixels), bytes(source)) << definition.id;
        }
    }
}

// The plain form (id only) and the parameterized form (an invocation) reject 16-bit buffers with
// different messages, and callers can tell them apart by the exact text.
TEST(BuiltinFilters, BufferChecksOfBothForms)
{
    FilterRegistry const& registry = builtin_registry();
    PixelBuffer deep(2, 2, PixelFormat::rgb16());
    for (FilterDefinition const& definition : registry.filters()) {
        try {
            registry.apply(definition.id, deep);
            // Reached only when the call did not throw. FAIL records the error and leaves the
            // test, so the remaining filters are not tried.
            FAIL() << definition.id;
        } catch (std::invalid_argument const& error) {
            EXPECT_STREQ(error.what(), "Starter built-in filters support UInt8 buffers only");
        }
        try {
            registry.apply(invocation(definition.id.substr(15)), deep, nullptr);
            FAIL() << definition.id;
        } catch (std::invalid_argument const& error) {
            EXPECT_STREQ(error.what(), "Filter previews support UInt8 buffers only");
        }
    }

    // One channel: the plain invert inverts, the parameterized one leaves it, unreported.
    PixelBuffer gray(1, 1, PixelFormat::gray8());
    gray.pixel(0, 0)[0] = 40;
    int reports = 0;
    // Counts the calls and always answers true, so a report would not cancel the filter but would
    // show in the count.
    FilterProgress count = [&](int, int, FilterProgressStage) { return ++reports > 0; };
    registry.apply(invocation("invert"), gray, &count);
    EXPECT_EQ(gray.pixel(0, 0)[0], 40);
    EXPECT_EQ(reports, 0);
    registry.apply("velmor.filters.invert", gray);
    // 255 - 40 = 215, which also shows that the parameterized call before it left the 40 alone.
    EXPECT_EQ(gray.pixel(0, 0)[0], 215);

    FilterInvocation unknown;
    unknown.filter_id = "velmor.filters.nothing";
    PixelBuffer rgb = test::solid(1, 1, {1, 2, 3, 255}, 3);
    try {
        // With three channels the unknown id is looked up and rejected. The same invocation on the
        // one-channel buffer below returns quietly, so the channel count is checked before the id.
        apply_catalogued_filter(registry, unknown, rgb, nullptr);
        FAIL();
    } catch (std::invalid_argument const& error) {
        EXPECT_STREQ(error.what(), "Unknown catalogued filter identifier");
    }
    apply_catalogued_filter(registry, unknown, gray, nullptr); // too few channels: nothing happens
}

TEST(BuiltinFilters, PlainBodiesMatchTheDefaultInvocation)
{
    // Gaussian blur, glowing edges, clouds, posterize and the vignette keep
    // plain bodies of their own; every other fixed body is the default.
    PixelBuffer const source = test::pattern(13, 11);
    // Film grain is in the list, so its noise must come out the same in two separate runs with the
    // same settings.
    for (char const* name : {"invert", "grayscale", "desaturate", "auto_contrast", "sepia", "threshold", "box_blur",
             "sharpen", "unsharp_mask", "motion_blur", "radial_blur", "edge_detect", "emboss", "twirl", "wave",
             "pinch_bloat", "pixelate", "color_halftone", "film_grain"}) {
        PixelBuffer plain = source;
        PixelBuffer parameterized = source;
        builtin_registry().apply(builtin_id(name), plain);
        builtin_registry().apply(invocation(name), parameterized, nullptr);
        EXPECT_EQ(bytes(plain), bytes(parameterized)) << name;
    }
}

// The readers do not throw on a missing or unusable value but return the caller's fallback. An
// integer is accepted where a double is wanted (3 gives 3.0), but a double is not accepted as an
// integer, and 5000000000 is refused because it does not fit an int.
TEST(FilterParameters, LenientReaders)
{
    FilterInvocation inv;
    inv.parameters["double"] = 50.0;
    inv.parameters["big"] = std::int64_t{5000000000};
    inv.parameters["three"] = std::int64_t{3};
    inv.parameters["infinite"] = std::numeric_limits<double>::infinity();
    inv.parameters["flag"] = true;
    EXPECT_EQ(int_parameter(inv, "double", 100), 100);
    EXPECT_EQ(int_parameter(inv, "big", 100), 100);
    EXPECT_EQ(int_parameter(inv, "three", 100), 3);
    EXPECT_EQ(int_parameter(inv, "missing", 7), 7);
    EXPECT_EQ(double_parameter(inv, "three", 1.5), 3.0);
    EXPECT_EQ(double_parameter(inv, "infinite", 1.5), 1.5);
    EXPECT_EQ(double_parameter(inv, "flag", 1.5), 1.5);
    EXPECT_EQ(double_parameter(inv, "double", 1.5), 50.0);
    // Percentages span the pixel indices 0 to size - 1: 50 % of 11 is 0.5 x 10 = 5. Values above
    // 100 are clamped, so 150 gives 10, and a size of 1 leaves only index 0.
    EXPECT_EQ(percent_to_pixels(50, 11), 5.0);
    EXPECT_EQ(percent_to_pixels(150, 11), 10.0);
    EXPECT_EQ(percent_to_pixels(50, 1), 0.0);
}

TEST(AmountMix, TruncatesAndRestoresAlpha)
{
    PixelBuffer unfiltered = test::solid(2, 1, {100, 100, 100, 90});
    PixelBuffer filtered = test::solid(2, 1, {155, 155, 155, 10});
    PixelBuffer half = filtered;
    mix_with_unfiltered(half, unfiltered, 50, nullptr, 0, 0);
    // 100 + 55 x 50 / 100 = 127.5, cut to 127. Alpha is not mixed but taken from the unfiltered
    // image, 90 and not 10.
    EXPECT_EQ(get_pixel(half, 0, 0), (std::array<int, 4>{127, 127, 127, 90}));
    PixelBuffer none = filtered;
    mix_with_unfiltered(none, unfiltered, 0, nullptr, 0, 0);
    EXPECT_EQ(bytes(none), bytes(unfiltered));
    PixelBuffer full = filtered;
    mix_with_unfiltered(full, unfiltered, 100, nullptr, 0, 0);
    // At 100 the filtered image is left as it is, including its own alpha of 10; the unfiltered
    // alpha is not restored here.
    EXPECT_EQ(bytes(full), bytes(filtered));
    PixelBuffer wrong_size = test::solid(1, 1, {1, 1, 1, 1});
    mix_with_unfiltered(wrong_size, unfiltered, 50, nullptr, 0, 0);
    // Images of different sizes cannot be mixed pixel by pixel, so the result falls back to the
    // unfiltered image.
    EXPECT_EQ(bytes(wrong_size), bytes(unfiltered));
}

TEST(ApplyRegisteredFilter, RunsTheStepAtItsDefaultsWithTheGivenSettings)
{
    PixelBuffer pixels = test::solid(1, 1, {100, 100, 100, 255});
    apply_registered_filter(builtin_registry(), builtin_id("invert"), {}, {}, {{"amount", 50}}, pixels, nullptr);
    // Invert turns 100 into 155, and half strength brings that to 127.5, cut to 127. If the given
    // amount were ignored, the result would be 155.
    EXPECT_EQ(get_pixel(pixels, 0, 0)[0], 127);
}

} // namespace
} // namespace velmor

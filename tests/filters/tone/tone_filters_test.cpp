/*
 * Runs the built-in tone filters through the registry and compares them with values computed by
 * hand, from single pixels up to whole images. Most tests go through an invocation, which carries
 * named parameters and falls back to defaults for the ones left out. One test calls the plain form
 * that takes just an id and a buffer, and another records the progress reports. Filters change the
 * buffer in place, so a source that is needed later is copied first.
 */
#include "filters/tone/tone_filters.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using test::builtin_registry;
using test::get_pixel;
using test::invocation;

using Rgba = std::array<int, 4>;

// The filter's result on one pixel.
Rgba one_pixel(FilterInvocation const& inv, std::array<std::uint8_t, 4> in)
{
    // A single pixel suits filters whose result depends on that pixel alone. Auto contrast needs
    // the range of the whole image and has its own test.
    PixelBuffer pixels = test::solid(1, 1, in);
    builtin_registry().apply(inv, pixels, nullptr);
    return get_pixel(pixels, 0, 0);
}

TEST(ToneFilters, PixelResultsWorkedOutByHand)
{
    struct Case {
        char const* what;
        FilterInvocation inv;
        std::array<std::uint8_t, 4> in;
        // Alpha is the same as in the input for every case, which checks that tone filters leave
        // it alone.
        Rgba out;
    };
    // Contrast turns around 128 and brightness is added to that: at -100 everything falls to 128,
    // and -20 makes 108. At +50 the distance grows by half, so 138 gives 143 and 129 gives 129.5,
    // rounded to 130. Invert at 50 mixes 100 with 155 and drops the half of 127.5. Posterize
    // rounds to the nearest level: 4 levels lie 85 apart, so 42 goes to 0, 43 to 85 and 200 to
    // 170. Threshold turns values equal to the limit white.
    std::vector<Case> cases{
        {"invert", invocation("invert"), {0, 100, 255, 77}, {255, 155, 0, 77}},
        {"invert at 50 truncates", invocation("invert", {{"amount", std::int64_t{50}}}), {100, 100, 100, 9}, {127, 127, 127, 9}},
        {"brightness +100", invocation("brightness_contrast", {{"brightness", std::int64_t{100}}}), {200, 0, 28, 1}, {255, 100, 128, 1}},
        {"contrast -100", invocation("brightness_contrast", {{"brightness", std::int64_t{-20}}, {"contrast", std::int64_t{-100}}}), {200, 0, 28, 1}, {108, 108, 108, 1}},
        {"contrast +50", invocation("brightness_contrast", {{"contrast", std::int64_t{50}}}), {138, 118, 129, 1}, {143, 113, 130, 1}},
        {"grayscale of red", invocation("grayscale"), {255, 0, 0, 200}, {76, 76, 76, 200}},
        {"grayscale of blue", invocation("grayscale"), {0, 0, 255, 200}, {28, 28, 28, 200}},
        {"desaturate", invocation("desaturate"), {0, 0, 255, 200}, {28, 28, 28, 200}},
        {"grayscale at 0", invocation("grayscale", {{"amount", std::int64_t{0}}}), {0, 0, 255, 200}, {0, 0, 255, 200}},
        {"sepia of white", invocation("sepia"), {255, 255, 255, 255}, {255, 255, 238, 255}},
        {"sepia of black", invocation("sepia"), {0, 0, 0, 255}, {0, 0, 0, 255}},
        {"threshold at 128", invocation("threshold"), {128, 128, 128, 3}, {255, 255, 255, 3}},
        {"threshold below", invocation("threshold"), {127, 127, 127, 3}, {0, 0, 0, 3}},
        {"threshold 0", invocation("threshold", {{"threshold", std::int64_t{0}}}), {0, 0, 0, 3}, {255, 255, 255, 3}},
        {"posterize 2", invocation("posterize", {{"levels", std::int64_t{2}}}), {127, 128, 0, 3}, {0, 255, 0, 3}},
        {"posterize 16", invocation("posterize", {{"levels", std::int64_t{16}}}), {8, 9, 255, 3}, {0, 17, 255, 3}},
        {"posterize 4", invocation("posterize"), {43, 42, 200, 3}, {85, 0, 170, 3}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(one_pixel(c.inv, c.in), c.out) << c.what;
    }
}

TEST(ToneFilters, InvertTwiceIsTheIdentity)
{
    PixelBuffer const source = test::pattern(7, 5);
    PixelBuffer pixels = source;
    builtin_registry().apply(invocation("invert"), pixels, nullptr);
    builtin_registry().apply(invocation("invert"), pixels, nullptr);
    EXPECT_EQ(test::bytes(pixels), test::bytes(source));
}

TEST(ToneFilters, AutoContrastStretchesEachChannelOverTheWholeImage)
{
    PixelBuffer pixels = test::solid(3, 1, {50, 7, 9, 0});
    test::set_pixel(pixels, 1, 0, {100, 7, 10, 0});
    test::set_pixel(pixels, 2, 0, {150, 7, 11, 0}); // transparent pixels count too
    builtin_registry().apply(invocation("auto_contrast"), pixels, nullptr);
    EXPECT_EQ(get_pixel(pixels, 0, 0), (Rgba{0, 7, 0, 0}));
    // The first channel spans 50 to 150, so 100 becomes 50 * 255 / 100 = 127.5, cut to 127. The
    // third spans just 9 to 11 and stretches the same way, while the constant second channel stays
    // at 7.
    EXPECT_EQ(get_pixel(pixels, 1, 0), (Rgba{127, 7, 127, 0}));
    EXPECT_EQ(get_pixel(pixels, 2, 0), (Rgba{255, 7, 255, 0}));

    // With a single colour each channel has its minimum equal to its maximum. There is no range to
    // stretch, and the values must come through unchanged.
    PixelBuffer flat = test::solid(4, 4, {30, 40, 50, 255});
    builtin_registry().apply(invocation("auto_contrast"), flat, nullptr);
    EXPECT_EQ(get_pixel(flat, 3, 3), (Rgba{30, 40, 50, 255}));
}

TEST(ToneFilters, PlainBodies)
{
    FilterRegistry const& registry = builtin_registry();
    PixelBuffer gray(2, 1, PixelFormat::gray8());
    gray.pixel(0, 0)[0] = 63;
    gray.pixel(1, 0)[0] = 64;
    registry.apply("velmor.filters.posterize", gray);
    // The plain posterize cuts the range into four equal parts of 64, so 63 still belongs to level
    // 0. The form with parameters rounds instead and already lifts 43 to 85.
    EXPECT_EQ(gray.pixel(0, 0)[0], 0);
    EXPECT_EQ(gray.pixel(1, 0)[0], 85);

    PixelBuffer const source = test::pattern(6, 4);
    // Posterize is left out because its two forms differ, as the grey pixels above show. For these
    // filters the plain form must equal the invocation with default parameters.
    for (char const* name : {"invert", "grayscale", "auto_contrast", "sepia", "threshold", "brightness_contrast"}) {
        PixelBuffer plain = source;
        PixelBuffer parameterized = source;
        registry.apply(test::builtin_id(name), plain);
        registry.apply(invocation(name), parameterized, nullptr);
        EXPECT_EQ(test::bytes(plain), test::bytes(parameterized)) << name;
    }
}

TEST(ToneFilters, ProgressCoversTheRowsThenTheMix)
{
    // One thread makes the rows finish in order, which the exact lists below depend on.
    test::ScopedThreadCount threads(1);
    std::vector<test::ProgressRecord> seen;
    FilterProgress progress = [&](int d, int total, FilterProgressStage stage) {
        seen.push_back({d, total, stage});
        return true;
    };
    auto done_of = [&](int total) {
        std::vector<int> done;
        for (auto const& record : seen) {
            EXPECT_EQ(record.total, total);
            EXPECT_EQ(record.stage, FilterProgressStage::filtering);
            done.push_back(record.done);
        }
        // Emptying the record here lets each run be checked alone, so done_of must be called once
        // after every apply.
        seen.clear();
        return done;
    };
    PixelBuffer pixels = test::pattern(2, 3);
    builtin_registry().apply(invocation("invert", {{"amount", std::int64_t{40}}}), pixels, &progress);
    // Three rows are filtered and three are mixed with the original, which makes a total of 6. The
    // leading 0 is the report before any work.
    EXPECT_EQ(done_of(6), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    builtin_registry().apply(invocation("auto_contrast"), pixels, &progress);
    EXPECT_EQ(done_of(9), (std::vector<int>{0, 1, 2, 3, 4, 5, 9})); // the mix at 100 is one report
    builtin_registry().apply(invocation("threshold"), pixels, &progress);
    // Threshold has no mixing part, so its total is just the three rows.
    EXPECT_EQ(done_of(3), (std::vector<int>{0, 1, 2, 3}));
}

} // namespace
} // namespace velmor

/*
 * Runs the five photo looks through the registry and checks their pixels and progress. Each look
 * has two routes: an invocation with an amount, and a plain call by id that takes no parameters.
 * The tests tie the two together by comparing them on the same image, and use flat or single-pixel
 * images where the steps can be worked out by hand.
 */
#include "filters/looks/photo_looks.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmor {
namespace {

using test::builtin_registry;
using test::bytes;
using test::get_pixel;
using test::invocation;

std::vector<std::string> const looks = {"soft_glow", "punchy_color", "noir", "cinematic_matte", "vintage_fade"};

// Equality is exact, so at amount 0 none of the intermediate rounding may reach the output.
TEST(PhotoLooks, AmountZeroGivesTheInputBack)
{
    PixelBuffer const source = test::pattern(13, 9);
    for (std::string const& look : looks) {
        PixelBuffer pixels = source;
        builtin_registry().apply(invocation(look, {{"amount", std::int64_t{0}}}), pixels, nullptr);
        EXPECT_EQ(bytes(pixels), bytes(source)) << look;
    }
}

TEST(PhotoLooks, NoirIsGreyAndCinematicMatteLiftsBlack)
{
    PixelBuffer noir = test::pattern(17, 11);
    builtin_registry().apply(invocation("noir"), noir, nullptr);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 17; ++x) {
            auto const p = get_pixel(noir, x, y);
            ASSERT_EQ(p[0], p[1]) << x << "," << y;
            ASSERT_EQ(p[1], p[2]) << x << "," << y;
        }
    }
    // Black after saturation and contrast is 10; the grade gives
    // 10 - 150 / 14 + 18 = 18, 10 + 150 / 18 + 12 = 30, 10 + 150 / 11 + 18 = 41,
    // and the vignette leaves a single pixel alone.
    PixelBuffer black = test::solid(1, 1, {0, 0, 0, 200});
    builtin_registry().apply(invocation("cinematic_matte"), black, nullptr);
    EXPECT_EQ(get_pixel(black, 0, 0), (std::array<int, 4>{18, 30, 41, 200}));
    // The plain route has to reach the same values. The divisions in the grade drop their
    // fractions, giving 10, 8 and 13, and alpha 200 passes through both routes.
    PixelBuffer plain_black = test::solid(1, 1, {0, 0, 0, 200});
    builtin_registry().apply("velmor.filters.cinematic_matte", plain_black);
    EXPECT_EQ(get_pixel(plain_black, 0, 0), (std::array<int, 4>{18, 30, 41, 200}));
}

TEST(PhotoLooks, SoftGlowBlendsTowardAWarmedSoftenedCopy)
{
    // On a flat image the blur changes nothing, so every step can be followed:
    // glow 146, 144, 136; contrast 0.9 around 128: 144, 142, 135; 38 % toward
    // it: (38 x 144 + 62 x 120 + 50) / 100 = 129, 135, 138; lift: 137, 139, 138.
    PixelBuffer flat = test::solid(6, 6, {120, 130, 140, 255});
    builtin_registry().apply(invocation("soft_glow"), flat, nullptr);
    // The lift adds 8, 4 and 0. For green: (38 x 142 + 62 x 130 + 50) / 100 = 135, and 135 + 4 =
    // 139.
    EXPECT_EQ(get_pixel(flat, 3, 3), (std::array<int, 4>{137, 139, 138, 255}));
    // At amount 50 the result is halfway back (truncated): (120 + 137) / 2 = 128.
    PixelBuffer half = test::solid(6, 6, {120, 130, 140, 255});
    builtin_registry().apply(invocation("soft_glow", {{"amount", std::int64_t{50}}}), half, nullptr);
    // Green is (130 + 139) / 2 = 134.5, cut to 134, and blue (140 + 138) / 2 = 139. Rounding to
    // nearest would give 129 and 135 for red and green.
    EXPECT_EQ(get_pixel(half, 3, 3), (std::array<int, 4>{128, 134, 139, 255}));
}

TEST(PhotoLooks, PlainBodiesFollowTheSameStepsInSinglePrecision)
{
    PixelBuffer const source = test::pattern(19, 14);
    for (std::string const& look : looks) {
        PixelBuffer parameterized = source;
        builtin_registry().apply(invocation(look), parameterized, nullptr);
        PixelBuffer plain = source;
        builtin_registry().apply("velmor.filters." + look, plain);
        auto const a = bytes(parameterized);
        auto const b = bytes(plain);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // size of the first.
        ASSERT_EQ(a.size(), b.size());
        int worst = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        }
        // Float and double can part by a level in a step, which a later
        // contrast step may widen by one more.
        EXPECT_LE(worst, 2) << look;
    }
}

TEST(PhotoLooks, ReportEveryPhaseInThousandths)
{
    test::ScopedThreadCount const single(1);
    // The number of phases in each look. A phase counts for 1000 whatever its work, so soft_glow
    // runs to 6000. Adding or removing a step in a look changes its number here.
    std::vector<std::pair<std::string, int>> const phases = {
        {"soft_glow", 6}, {"punchy_color", 4}, {"noir", 5}, {"cinematic_matte", 5}, {"vintage_fade", 7}};
    for (auto const& [look, count] : phases) {
        PixelBuffer pixels = test::pattern(8, 6);
        std::vector<test::ProgressRecord> seen;
        FilterProgress const progress = [&](int done, int total, FilterProgressStage stage) {
            seen.push_back({done, total, stage});
            return true;
        };
        builtin_registry().apply(invocation(look, {{"amount", std::int64_t{60}}}), pixels, &progress);
        ASSERT_FALSE(seen.empty()) << look;
        EXPECT_EQ(seen.front().done, 0) << look;
        EXPECT_EQ(seen.back().done, count * 1000) << look;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].total, count * 1000) << look;
            // Equal neighbours are allowed, since one phase can end on the number where the next
            // begins. Going backwards is not.
            if (i > 0) {
                EXPECT_GE(seen[i].done, seen[i - 1].done) << look << " report " << i;
            }
        }
        // Every phase is reached.
        for (int phase = 1; phase < count; ++phase) {
            EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](auto const& r) { return r.done == phase * 1000; }))
                << look << " phase " << phase;
        }
    }
}

} // namespace
} // namespace velmor

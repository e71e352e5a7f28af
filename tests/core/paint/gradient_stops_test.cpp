/*
 * Checks the two steps behind a gradient's colours: normalized_gradient_stops turns a list of
 * stops into a sorted one within 0..1, and gradient_color_at reads a colour from such a list. The
 * lookup mirrors the position if asked, interpolates between the stops around it, and scales the
 * alpha by the opacity. Colours are compared exactly, so the rounding is part of what is tested.
 */
#include "core/paint/gradient_stops.h"

#include "tests/core/pixel_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmor {
namespace {

using testing::black;
using testing::white;
using testing::red;
using testing::blue;

TEST(GradientStops, NormalizationFillsInClampsAndSorts)
{
    struct Case {
        char const* name;
        std::vector<GradientStop> input, expected;
    };
    // A single stop keeps its place and gains a copy at 1, but nothing is added at 0.
    Case const cases[] = {
        {"empty", {}, {{0.0f, black}, {1.0f, white}}},
        {"single", {{0.3f, red}}, {{0.3f, red}, {1.0f, red}}},
        {"out of range and unsorted", {{1.5f, red}, {-0.2f, blue}}, {{0.0f, blue}, {1.0f, red}}},
        {"three unsorted", {{0.7f, red}, {0.1f, blue}, {0.4f, white}}, {{0.1f, blue}, {0.4f, white}, {0.7f, red}}},
        {"nan goes to the start", {{0.5f, red}, {std::numeric_limits<float>::quiet_NaN(), blue}},
         {{0.0f, blue}, {0.5f, red}}},
    };
    // NaN is unequal to itself, so a NaN left in a location would fail this comparison.
    for (auto const& c : cases)
        EXPECT_EQ(normalized_gradient_stops(c.input), c.expected) << c.name;
}

TEST(GradientStops, ColourLookupInterpolatesAndHoldsTheEnds)
{
    auto const gray = normalized_gradient_stops({});
    std::vector<GradientStop> const inner = {{0.2f, red}, {0.6f, blue}};
    struct Case {
        char const* name;
        // A reference, so the lists must be named variables that outlive the table.
        std::vector<GradientStop> const& stops;
        float opacity;
        bool reverse;
        double position;
        EditColor expected;
    };
    // For the last row, 0.3 lies (0.3 - 0.2) / 0.4 = 0.25 of the way from red to blue: red is
    // 191.25, rounded to 191, and blue 63.75, rounded to 64.
    Case const cases[] = {
        {"middle rounds half up", gray, 1.0f, false, 0.5, {128, 128, 128, 255}},
        {"before the start", gray, 1.0f, false, -1.0, black},
        {"past the end", gray, 1.0f, false, 7.0, white},
        {"quarter", gray, 1.0f, false, 0.25, {64, 64, 64, 255}},           // 63.75
        {"reverse reads the mirrored place", gray, 1.0f, true, 0.25, {191, 191, 191, 255}}, // 191.25
        {"half opacity", gray, 0.5f, false, 0.0, {0, 0, 0, 128}},         // 127.5
        {"opacity above one is clamped", gray, 3.0f, false, 1.0, white},
        {"negative opacity is clamped", gray, -1.0f, false, 1.0, {255, 255, 255, 0}},
        {"first stop held before it", inner, 1.0f, false, 0.1, red},
        {"last stop held after it", inner, 1.0f, false, 0.9, blue},
        {"inner stops interpolate", inner, 1.0f, false, 0.3, {191, 0, 64, 255}}, // u = 0.25
    };
    for (auto const& c : cases)
        EXPECT_EQ(gradient_color_at(c.stops, c.opacity, c.reverse, c.position), c.expected) << c.name;
}

TEST(GradientStops, ColourLookupEdgeCases)
{
    // These lists skip normalization, so the lookup itself has to cope with no stops and with one.
    EXPECT_EQ(gradient_color_at({}, 1.0f, false, 0.5), black);
    std::vector<GradientStop> const one = {{0.5f, red}};
    EXPECT_EQ(gradient_color_at(one, 1.0f, false, 0.1), red);
    EXPECT_EQ(gradient_color_at(one, 1.0f, false, 0.9), red);

    // A shared location jumps; exactly there the earlier stop of the pair applies.
    std::vector<GradientStop> const hard = {{0.0f, red}, {0.5f, red}, {0.5f, blue}, {1.0f, blue}};
    EXPECT_EQ(gradient_color_at(hard, 1.0f, false, 0.5), red);
    EXPECT_EQ(gradient_color_at(hard, 1.0f, false, 0.5001), blue);

    // Alpha interpolates with the colour, then the opacity scales it.
    std::vector<GradientStop> const fade = {{0.0f, {10, 20, 30, 0}}, {1.0f, {10, 20, 30, 200}}};
    // Halfway the alpha is 100, and the opacity halves it to 50.
    EXPECT_EQ(gradient_color_at(fade, 0.5f, false, 0.5), (EditColor{10, 20, 30, 50}));
    // A NaN position reads the first stop, just as a NaN location sorts to the start.
    EXPECT_EQ(gradient_color_at(fade, 1.0f, false, std::nan("")), (EditColor{10, 20, 30, 0}));
}

} // namespace
} // namespace velmor

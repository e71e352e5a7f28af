/*
 * Checks contour curves from three sides: the built-in preset table and its two lookups, the
 * builder that turns a contour's points into a 256-entry byte table, and the sampler that reads
 * such a table at a float position. The lookups compare points as given, while the builder first
 * clamps, sorts and deduplicates them, so two contours can build the same table and still not
 * match the same preset. Expected tables come from closed formulas, listed spline values or a
 * second contour in plain form. The presets are shared data, so tests that alter one work on a
 * copy.
 */
#include "core/adjust/style_contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmor {
namespace {

// Keeps the points exactly as passed, in their order and with duplicates or out-of-range values,
// so that the function under test has to deal with them.
StyleContour contour_of(std::vector<StyleContourPoint> points, std::string name = "Custom")
{
    return StyleContour{std::move(name), std::move(points)};
}

// Entry i holds i. It is the expected result for contours that define no usable curve, and the
// base that the sampling test overwrites in places.
StyleContourLut identity_table()
{
    StyleContourLut lut{};
    for (int i = 0; i < 256; ++i) {
        lut[i] = static_cast<std::uint8_t>(i);
    }
    return lut;
}

TEST(ContourPresets, TwelveInMenuOrderWithTheirNames)
{
    struct Expected {
        char const* id;
        char const* name;
        std::size_t points;
    };
    Expected const expected[] = {
        {"contour.linear", "Linear", 2},
        {"contour.cone", "Cone", 3},
        {"contour.cone_inverted", "Cone - Inverted", 3},
        {"contour.cove_deep", "Cove - Deep", 3},
        {"contour.cove_shallow", "Cove - Shallow", 3},
        {"contour.gaussian", "Gaussian", 5},
        {"contour.half_round", "Half Round", 4},
        {"contour.ring", "Ring", 3},
        {"contour.ring_double", "Ring - Double", 5},
        {"contour.rolling_slope", "Rolling Slope - Descending", 4},
        {"contour.rounded_steps", "Rounded Steps", 5},
        {"contour.sawtooth", "Sawtooth", 4},
    };
    auto const presets = builtin_contour_presets();
    // Stops the test on a size mismatch, since the loop below indexes expected by the preset count
    // and would run past its end.
    ASSERT_EQ(presets.size(), std::size(expected));
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // The ids and names here are C strings, so their text has to be compared; a plain equality
        // check would compare addresses.
        EXPECT_STREQ(presets[i].id, expected[i].id);
        EXPECT_STREQ(presets[i].name, expected[i].name);
        EXPECT_EQ(presets[i].contour.name, expected[i].name);
        EXPECT_EQ(presets[i].contour.points.size(), expected[i].points) << expected[i].id;
    }
    // The same table every time: callers keep pointers into it.
    EXPECT_EQ(builtin_contour_presets().data(), presets.data());
}

TEST(ContourPresets, FindByIdIsExactAndCaseSensitive)
{
    BuiltinContourPreset const* ring = find_builtin_contour_preset(std::string_view("contour.ring"));
    ASSERT_NE(ring, nullptr);
    // Compares addresses: the lookup has to return the table's own entry, not an equal copy. Index
    // 7 relies on the menu order checked above.
    EXPECT_EQ(ring, &builtin_contour_presets()[7]);
    EXPECT_STREQ(ring->name, "Ring");

    // Near misses: changed case, a cut-off id, a bare prefix, a trailing space, an empty string
    // and a missing prefix. None may fall back to a similar preset.
    for (char const* id : {"Contour.Ring", "contour.RING", "contour.rin", "contour.", "contour.ring ", "", "ring"}) {
        EXPECT_EQ(find_builtin_contour_preset(std::string_view(id)), nullptr) << id;
    }
}

TEST(ContourPresets, FindByCurveComparesPointsAndCornersNotNames)
{
    // The auto return type drops the reference, so each call yields a copy and the edits below
    // leave the shared presets untouched. The result is not checked for null, so the id must
    // exist.
    auto preset_contour = [](char const* id) { return find_builtin_contour_preset(std::string_view(id))->contour; };

    // Cone and ring have the same three points and differ in their corner flags, so clearing the
    // flags on cone gives ring and setting them on ring gives cone.
    StyleContour cone_points_smooth = preset_contour("contour.cone");
    for (auto& p : cone_points_smooth.points) {
        p.corner = false;
    }
    StyleContour ring_points_all_corners = preset_contour("contour.ring");
    for (auto& p : ring_points_all_corners.points) {
        p.corner = true;
    }
    // With just the middle point a corner, the flags fit neither ring nor cone, so the lookup has
    // to return null.
    StyleContour ring_one_corner = preset_contour("contour.ring");
    ring_one_corner.points[1].corner = true;

    StyleContour gaussian_nearly = preset_contour("contour.gaussian");
    // A shift of 0.00005 still counts as equal, while the 0.001 used below does not. The new name
    // must not affect the match.
    gaussian_nearly.points[1].x += 0.00005f;
    gaussian_nearly.name = "Something else";
    StyleContour gaussian_off = preset_contour("contour.gaussian");
    gaussian_off.points[2].y += 0.001f;
    StyleContour gaussian_reordered = preset_contour("contour.gaussian");
    // Points are compared position by position without sorting. This contour would build the same
    // table as gaussian, yet it is not recognised as that preset.
    std::swap(gaussian_reordered.points[1], gaussian_reordered.points[2]);
    StyleContour gaussian_short = preset_contour("contour.gaussian");
    gaussian_short.points.pop_back();

    struct Case {
        char const* label;
        StyleContour contour;
        char const* expected; // null: no preset
    };
    // A contour with no points counts as the linear preset, and so does the identity with a corner
    // flag on its last point.
    Case const cases[] = {
        {"default", StyleContour{}, "contour.linear"},
        {"renamed identity", contour_of({{0, 0, false}, {255, 255, true}}, "Mine"), "contour.linear"},
        {"reversed identity", contour_of({{255, 255, false}, {0, 0, false}}), nullptr},
        {"ring points, all corners", ring_points_all_corners, "contour.cone"},
        {"cone points, no corners", cone_points_smooth, "contour.ring"},
        {"ring, one corner", ring_one_corner, nullptr},
        {"gaussian within tolerance", gaussian_nearly, "contour.gaussian"},
        {"gaussian off by 0.001", gaussian_off, nullptr},
        {"gaussian reordered", gaussian_reordered, nullptr},
        {"gaussian missing a point", gaussian_short, nullptr},
        {"sawtooth", preset_contour("contour.sawtooth"), "contour.sawtooth"},
    };
    for (auto const& c : cases) {
        BuiltinContourPreset const* found = find_builtin_contour_preset(c.contour);
        if (c.expected == nullptr) {
            // The streamed message is evaluated only when the expectation fails, which means found
            // is not null, so reading its id here is valid.
            EXPECT_EQ(found, nullptr) << c.label << " found " << found->id;
        } else {
            // Has to be an assertion, because the next line dereferences found. A failure here
            // ends the test and skips the remaining cases.
            ASSERT_NE(found, nullptr) << c.label;
            EXPECT_STREQ(found->id, c.expected) << c.label;
        }
    }
}

TEST(StyleContourIsLinear, OnlyNoPointsOrTheTwoEndsInOrder)
{
    struct Case {
        std::vector<StyleContourPoint> points;
        bool expected;
    };
    // Corner flags are ignored and a deviation of 0.00005 passes, while 0.0002 fails. The test is
    // on the form of the point list, not on the curve: three points on the diagonal draw the same
    // line but are not reported as linear.
    Case const cases[] = {
        {{}, true},
        {{{0, 0, false}, {255, 255, false}}, true},
        {{{0, 0, true}, {255, 255, true}}, true},
        {{{0.00005f, -0.00005f, false}, {254.99995f, 255, false}}, true},
        {{{0.0002f, 0, false}, {255, 255, false}}, false},
        {{{0, 0, false}, {255, 254.999f, false}}, false},
        {{{255, 255, false}, {0, 0, false}}, false},
        {{{0, 0, false}}, false},
        {{{0, 0, false}, {128, 128, false}, {255, 255, false}}, false},
        {{{0, 255, false}, {255, 0, false}}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(style_contour_is_linear(contour_of(cases[i].points)), cases[i].expected) << "case " << i;
    }
}

TEST(BuildStyleContourLut, DegenerateContoursGiveTheIdentity)
{
    // Fewer than two distinct x values give the identity, not a constant table. In the last case
    // three points share x = 80 and collapse into one.
    StyleContour const cases[] = {
        StyleContour{},
        contour_of({{0, 0, false}, {255, 255, false}}),
        contour_of({{100, 30, false}}),
        contour_of({{80, 10, false}, {80, 200, true}, {80.0f, 90, false}}),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(build_style_contour_lut(cases[i]), identity_table()) << "case " << i;
    }
}

TEST(BuildStyleContourLut, CornersGiveStraightSegments)
{
    StyleContourLut const cone = build_style_contour_lut(find_builtin_contour_preset("contour.cone")->contour);
    for (int i = 0; i <= 255; ++i) {
        // Straight up to (128, 255) and straight down to (255, 0), rounded halves up.
        double const exact = i <= 128 ? i * 255.0 / 128.0 : (255 - i) * 255.0 / 127.0;
        EXPECT_EQ(cone[i], static_cast<int>(std::floor(exact + 0.5))) << i;
    }
    EXPECT_EQ(cone[64], 128); // 127.5 rounds away from zero

    // The steep edge falls from 255 at 124 to 0 at 132, so 128 is four of eight steps down; the
    // curve then climbs again to 255.
    StyleContourLut const sawtooth = build_style_contour_lut(find_builtin_contour_preset("contour.sawtooth")->contour);
    EXPECT_EQ(sawtooth[62], 128);  // 62 * 255 / 124 = 127.5
    EXPECT_EQ(sawtooth[124], 255);
    EXPECT_EQ(sawtooth[128], 128); // halfway down the steep edge: 127.5
    EXPECT_EQ(sawtooth[132], 0);
    EXPECT_EQ(sawtooth[255], 255);
}

TEST(BuildStyleContourLut, SmoothCurveFollowsTheNaturalCubicSpline)
{
    // Expected entries are a natural cubic spline through the same knots,
    // solved exactly in rational arithmetic and rounded.
    struct Case {
        char const* id;
        std::vector<std::pair<int, int>> entries;
    };
    // Ring shares its points with cone, so the entries show what the missing corners change: at
    // input 32 the straight segment gives 63.75, rounded to 64, while the spline gives 94.
    Case const cases[] = {
        {"contour.ring", {{0, 0}, {1, 3}, {32, 94}, {64, 176}, {100, 238}, {128, 255}, {160, 232}, {192, 174},
                             {200, 155}, {230, 74}, {254, 3}, {255, 0}}},
        // The spline dips below 0 near the start and overshoots 255 near the
        // end: both are clamped.
        {"contour.gaussian", {{0, 0}, {1, 0}, {32, 2}, {64, 20}, {100, 73}, {128, 128}, {160, 190}, {192, 236},
                                 {200, 243}, {230, 255}, {254, 255}, {255, 255}}},
    };
    for (auto const& c : cases) {
        StyleContourLut const lut = build_style_contour_lut(find_builtin_contour_preset(std::string_view(c.id))->contour);
        for (auto const& [input, output] : c.entries) {
            EXPECT_EQ(lut[input], output) << c.id << " at " << input;
        }
    }
}

TEST(BuildStyleContourLut, ACornerSplitsTheCurveIntoPieces)
{
    // A straight piece up to the corner at (64, 200), then a spline through
    // (64, 200), (128, 64), (255, 255) on its own.
    StyleContourLut const lut = build_style_contour_lut(
        contour_of({{0, 0, false}, {64, 200, true}, {128, 64, false}, {255, 255, false}}));
    // A piece with just two knots is a straight line, so input 32 gives 100. The curve beyond the
    // corner must not bend it.
    for (int i = 0; i <= 64; ++i) {
        EXPECT_EQ(lut[i], static_cast<int>(std::floor(i * 200.0 / 64.0 + 0.5))) << i;
    }
    // The second piece dips below its own knot: 128 gives 64, but 160 gives 62.
    std::pair<int, int> const spline_entries[] = {
        {100, 109}, {128, 64}, {160, 62}, {192, 103}, {200, 118}, {230, 188}, {254, 252}, {255, 255}};
    for (auto const& [input, output] : spline_entries) {
        EXPECT_EQ(lut[input], output) << input;
    }

    // The corner flags of the first and the last point change nothing.
    StyleContour ring = find_builtin_contour_preset("contour.ring")->contour;
    // Built before the flags are changed, as the reference. An end point has no curve on its other
    // side, so a corner there has nothing to split.
    StyleContourLut const smooth = build_style_contour_lut(ring);
    ring.points.front().corner = true;
    ring.points.back().corner = true;
    EXPECT_EQ(build_style_contour_lut(ring), smooth);
}

TEST(BuildStyleContourLut, FlatEndsOutsideTheFirstAndLastPoints)
{
    // Outside the points the nearest end value is held, not extrapolated: 0 to 50 give 100 and 200
    // to 255 give 150. Between them the line rises by one per three inputs, so 125 gives 125.
    StyleContourLut const lut = build_style_contour_lut(contour_of({{50, 100, false}, {200, 150, false}}));
    for (int i = 0; i <= 255; ++i) {
        int expected = 0;
        if (i <= 50) {
            expected = 100;
        } else if (i >= 200) {
            expected = 150;
        } else {
            expected = static_cast<int>(std::floor(100.0 + (i - 50) * 50.0 / 150.0 + 0.5));
        }
        EXPECT_EQ(lut[i], expected) << i;
    }
}

TEST(BuildStyleContourLut, PointsAreClampedSortedAndDeduplicated)
{
    StyleContour const sorted = contour_of({{0, 0, false}, {64, 224, false}, {128, 40, false}, {255, 255, false}});
    struct Case {
        char const* label;
        StyleContour contour;
        StyleContour same_as;
    };
    // The dropped duplicate at x = 128 takes its corner flag with it, or the curve would be split
    // there. In the last case -5 clamps to 0 and then loses to the later point at 0, which works
    // only if clamping comes before removing duplicates.
    Case const cases[] = {
        {"shuffled", contour_of({{128, 40, false}, {255, 255, false}, {0, 0, false}, {64, 224, false}}), sorted},
        {"equal x keeps the later point",
            contour_of({{0, 0, false}, {128, 200, true}, {64, 224, false}, {128, 40, false}, {255, 255, false}}),
            sorted},
        {"out of range", contour_of({{-10, 300, false}, {255, -4, false}}),
            contour_of({{0, 255, false}, {255, 0, false}})},
        {"clamped onto an existing x", contour_of({{-5, 90, false}, {0, 0, false}, {300, 255, false}}),
            contour_of({{0, 0, false}, {255, 255, false}})},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(build_style_contour_lut(c.contour), build_style_contour_lut(c.same_as)) << c.label;
    }

    // Pins actual values, since comparing two built tables would miss an error common to both. The
    // ends clamp to (0, 255) and (255, 0), so entry 100 is 255 - 100 = 155.
    StyleContourLut const falling = build_style_contour_lut(contour_of({{-10, 300, false}, {255, -4, false}}));
    EXPECT_EQ(falling[0], 255);
    EXPECT_EQ(falling[100], 155);
    EXPECT_EQ(falling[255], 0);
}

TEST(BuildStyleContourLut, NotANumberDoesNotBreakTheTable)
{
    // NaN compares false with every number, so one left in x would upset the ordering that sorting
    // by x relies on.
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN coordinate reads as 0, so this is the falling line from (0, 255).
    StyleContourLut const lut =
        build_style_contour_lut(contour_of({{128, 128, false}, {nan, 255, false}, {255, 0, false}}));
    EXPECT_EQ(lut[0], 255);
    EXPECT_EQ(lut[255], 0);
    StyleContourLut const flat = build_style_contour_lut(contour_of({{0, nan, false}, {255, nan, false}}));
    EXPECT_EQ(flat, StyleContourLut{});
}

TEST(SampleStyleContourLut, ClampsRoundsAndInterpolates)
{
    // The changed entries stand out from their neighbours, so reading the wrong index or blending
    // the wrong pair shows in the result.
    StyleContourLut lut = identity_table();
    lut[0] = 7;
    lut[127] = 10;
    lut[128] = 30;
    lut[254] = 100;
    lut[255] = 200;
    struct Case {
        float t;
        bool interpolate;
        float expected;
    };
    // The position is t * 255 after clamping t to 0..1, with NaN read as 0, and the result is the
    // entry divided by 255. At t = 1 the position is the last entry, which has no right neighbour
    // to blend with. Position 254.5 blends 100 and 200 into 150.
    Case const cases[] = {
        {-1.0f, false, 7.0f / 255.0f},
        {-1.0f, true, 7.0f / 255.0f},
        {std::numeric_limits<float>::quiet_NaN(), true, 7.0f / 255.0f},
        {2.0f, false, 200.0f / 255.0f},
        {2.0f, true, 200.0f / 255.0f},
        {1.0f, true, 200.0f / 255.0f},
        {0.5f, false, 30.0f / 255.0f}, // position 127.5 rounds up to entry 128
        {0.5f, true, 20.0f / 255.0f},  // entries 127 and 128 half and half
        {127.4f / 255.0f, false, 10.0f / 255.0f},
        {254.5f / 255.0f, true, 150.0f / 255.0f},
        {0.0f, false, 7.0f / 255.0f},
    };
    for (auto const& c : cases) {
        // The tolerance absorbs float rounding only; one step in the table is 1 / 255, about
        // 0.004, so an entry that is off by one still fails.
        EXPECT_NEAR(sample_style_contour_lut(lut, c.t, c.interpolate), c.expected, 1e-6f)
            << c.t << (c.interpolate ? " interpolated" : "");
    }
}

} // namespace
} // namespace velmor

/*
 * Checks the path from control points to lookup tables. Points are first normalized (clamped,
 * sorted, made unique, completed to two, thinned to nineteen), then a natural cubic spline through
 * them fills a 256-entry table, and build_curves_lut chains channel and composite curves into one
 * table of 768. The spline is compared with a second solver written here, on hand-picked and
 * random curves. The last tests cover the two ways of building curves from other data: three
 * legacy output values and eyedropper samples.
 */
#include "core/adjust/curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

namespace velmor {
namespace {

std::string describe(CurvePoints const& points)
{
    std::ostringstream text;
    for (auto const& p : points) {
        text << "(" << p.input << ", " << p.output << ") ";
    }
    return text.str();
}

TEST(CurvePoints, Normalize)
{
    struct Case {
        CurvePoints given;
        CurvePoints expected;
    };
    // A list with one distinct input is completed to two points: (255, 255) is added after it, or
    // (0, 0) before it if its input is already 255. Clamping comes before duplicates are dropped,
    // so in the last case 256 becomes 255 and loses to the later (255, 4).
    Case const cases[] = {
        {{}, {{0, 0}, {255, 255}}},
        {{{128, 200}}, {{128, 200}, {255, 255}}},
        {{{255, 10}}, {{0, 0}, {255, 10}}},
        {{{254, 10}}, {{254, 10}, {255, 255}}},
        {{{10, 5}, {10, 7}}, {{10, 7}, {255, 255}}},
        {{{300, -4}, {-20, 999}}, {{0, 255}, {255, 0}}},
        // Stable sort, then the last of equal inputs wins.
        {{{200, 1}, {50, 2}, {200, 3}, {50, 4}, {120, 5}}, {{50, 4}, {120, 5}, {200, 3}}},
        {{{0, 0}, {256, 9}, {255, 4}}, {{0, 0}, {255, 4}}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(normalized_curve_control_points(c.given), c.expected) << describe(c.given);
    }
}

TEST(CurvePoints, LongListsAreThinnedEvenlyToNineteen)
{
    CurvePoints points;
    for (int i = 0; i < 25; ++i) {
        // Inputs run from 0 to 240 and outputs from 255 down to 15, distinct and in range, so
        // thinning is the one step that can change this list.
        points.push_back({i * 10, 255 - i * 10});
    }
    CurvePoints const thinned = normalized_curve_control_points(points);
    ASSERT_EQ(thinned.size(), 19u);
    // Indices floor((j * 24 + 9) / 18) for j = 1..17, between the first and the last.
    int const kept[19] = {0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 17, 19, 20, 21, 23, 24};
    // For example j = 2 gives (48 + 9) / 18 = 3 and j = 9 gives (216 + 9) / 18 = 12, both rounded
    // down.
    for (int j = 0; j < 19; ++j) {
        EXPECT_EQ(thinned[j], points[kept[j]]) << j;
    }

    // Nineteen distinct points stay as they are; twenty lose one inner point.
    points.resize(19);
    EXPECT_EQ(normalized_curve_control_points(points), points);
    points.push_back({250, 0});
    CurvePoints const twenty = normalized_curve_control_points(points);
    ASSERT_EQ(twenty.size(), 19u);
    EXPECT_EQ(twenty.front(), points.front());
    EXPECT_EQ(twenty.back(), points.back());
}

TEST(CurvePoints, ChannelAccessors)
{
    CurvesAdjustment adjustment;
    // The setter normalizes what it stores, which is why (0, 0) appears in front.
    set_curve_points_for_channel(adjustment, CurvesChannel::blue, {{255, 10}});
    EXPECT_EQ(adjustment.blue, (CurvePoints{{0, 0}, {255, 10}}));
    EXPECT_EQ(curve_points_for_channel(adjustment, CurvesChannel::blue), adjustment.blue);

    adjustment.rgb = {{0, 30}, {255, 200}};
    // Addresses are compared because the accessor returns a reference to the member itself. An
    // unknown channel reads as the composite.
    EXPECT_EQ(&curve_points_for_channel(adjustment, CurvesChannel(9)), &adjustment.rgb);
    EXPECT_EQ(&curve_points_for_channel(adjustment, CurvesChannel::green), &adjustment.green);

    CurvesAdjustment const before = adjustment;
    // Writing is stricter than reading: an unknown channel changes nothing, not even the
    // composite.
    set_curve_points_for_channel(adjustment, CurvesChannel(4), {{1, 1}, {2, 2}});
    EXPECT_EQ(adjustment, before);
}

// An independent natural cubic spline: the full linear system for the second
// derivatives, solved by Gaussian elimination, and evaluated per segment.
std::vector<double> reference_spline(CurvePoints const& points)
{
    // Needs at least two points with strictly rising inputs, since the segment widths are
    // divisors. Callers pass normalized points, which guarantees both.
    std::size_t const n = points.size();
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = points[i].input;
        y[i] = points[i].output;
    }
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    // Natural end conditions: the first and last rows say that the second derivative is zero
    // there.
    a[0][0] = 1.0;
    a[n - 1][n - 1] = 1.0;
    // Each inner row makes the slopes of the two neighbouring segments agree at point i. Column n
    // holds the right-hand side.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        double const h0 = x[i] - x[i - 1];
        double const h1 = x[i + 1] - x[i];
        a[i][i - 1] = h0;
        a[i][i] = 2.0 * (h0 + h1);
        a[i][i + 1] = h1;
        a[i][n] = 6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
    }
    // Elimination goes without row exchanges. In the inner rows the diagonal 2 (h0 + h1) outweighs
    // the neighbours' sum h0 + h1, so no pivot becomes zero.
    for (std::size_t c = 0; c < n; ++c) {
        for (std::size_t r = c + 1; r < n; ++r) {
            double const f = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= n; ++k) {
                a[r][k] -= f * a[c][k];
            }
        }
    }
    std::vector<double> m(n, 0.0);
    // The index is unsigned, so it is tested before it is decremented; a test for c >= 0 would
    // never end the loop.
    for (std::size_t c = n; c-- > 0;) {
        double sum = a[c][n];
        for (std::size_t k = c + 1; k < n; ++k) {
            sum -= a[c][k] * m[k];
        }
        m[c] = sum / a[c][c];
    }
    std::vector<double> values(256);
    for (int v = 0; v < 256; ++v) {
        // Besides making the curve flat outside its points, these two exits keep the segment
        // search below within the arrays.
        if (v <= x.front()) {
            values[v] = y.front();
            continue;
        }
        if (v >= x.back()) {
            values[v] = y.back();
            continue;
        }
        std::size_t i = 0;
        // Stops at the first segment whose right end is not below v. A value equal to a control
        // point is thus evaluated at the end of the segment on its left.
        while (x[i + 1] < v) {
            ++i;
        }
        double const h = x[i + 1] - x[i];
        double const t = (v - x[i]) / h;
        // The slope at the segment's left end. The value is then the cubic in t * h, the distance
        // from that end, with m[i] as second derivative and (m[i + 1] - m[i]) / h as third.
        double const slope = (y[i + 1] - y[i]) / h - h * (2.0 * m[i] + m[i + 1]) / 6.0;
        values[v] = y[i] + t * h * slope + (t * h) * (t * h) * m[i] / 2.0
            + (t * h) * (t * h) * (t * h) * (m[i + 1] - m[i]) / (6.0 * h);
    }
    return values;
}

void expect_matches_reference(CurvePoints const& points)
{
    CurveLut const lut = build_curve_lut(points);
    // The table builder gets the points as given and the reference gets them normalized, so a
    // match also shows that build_curve_lut normalizes for itself.
    std::vector<double> const reference = reference_spline(normalized_curve_control_points(points));
    for (int v = 0; v < 256; ++v) {
        double const r = reference[v];
        double const expected = std::clamp(std::floor(r + 0.5), 0.0, 255.0);
        // Next to a half, tiny floating-point differences between the two solvers can round to
        // different integers, so a difference of one is accepted there and nowhere else.
        bool const near_half = std::abs(r - std::floor(r) - 0.5) < 1e-6;
        if (near_half) {
            EXPECT_NEAR(lut[v], expected, 1.0) << describe(points) << "at " << v;
        } else {
            EXPECT_EQ(lut[v], expected) << describe(points) << "at " << v << " reference " << r;
        }
    }
}

TEST(CurveLut, IdentityInvertedAndOvershooting)
{
    CurveLut const identity = build_curve_lut({{0, 0}, {255, 255}});
    CurveLut const inverted = build_curve_lut({{0, 255}, {255, 0}});
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(identity[v], v);
        EXPECT_EQ(inverted[v], 255 - v);
    }

    // The spline dips far below zero after (64, 40); the table holds 0 there.
    CurveLut const dip = build_curve_lut({{0, 0}, {32, 200}, {64, 40}, {255, 255}});
    EXPECT_EQ(dip[32], 200);
    EXPECT_EQ(dip[64], 40);
    EXPECT_EQ(dip[69], 8);
    EXPECT_EQ(dip[70], 2);
    for (int v = 71; v <= 200; ++v) {
        EXPECT_EQ(dip[v], 0) << v;
    }
    EXPECT_EQ(dip[201], 1);
    EXPECT_EQ(dip[255], 255);

    // Flat outside the first and last inputs.
    CurveLut const inner = build_curve_lut({{40, 70}, {200, 90}});
    EXPECT_EQ(inner[0], 70);
    EXPECT_EQ(inner[40], 70);
    EXPECT_EQ(inner[200], 90);
    EXPECT_EQ(inner[255], 90);
    // Two points give a straight line: halfway from 40 to 200 the output is halfway from 70 to 90.
    EXPECT_EQ(inner[120], 80);

    // Three points by hand: y2 at the middle is 3 (191 / 127 - 1 / 2) / 255, so
    // at 64 the value is 32 - 0.375 * y2 * 128^2 / 6 = 19.9.
    EXPECT_EQ(build_curve_lut({{0, 0}, {128, 64}, {255, 255}})[64], 20);
}

TEST(CurveLut, MatchesAnIndependentSplineOnRandomCurves)
{
    // A fixed seed makes each run test the same curves.
    std::mt19937 random(20261215);
    for (int round = 0; round < 200; ++round) {
        // 2 to 21 points with repeated inputs allowed, so duplicate removal and thinning can come
        // into play as well.
        int const count = 2 + int(random() % 20);
        CurvePoints points;
        for (int i = 0; i < count; ++i) {
            points.push_back({int(random() % 256), int(random() % 256)});
        }
        expect_matches_reference(points);
    }
    // Neighbouring inputs one apart with outputs jumping between the extremes make the spline
    // swing hard, which strains the clamping.
    expect_matches_reference({{0, 0}, {1, 255}, {2, 0}, {3, 255}, {255, 0}});
    expect_matches_reference({{100, 0}, {101, 255}});
}

TEST(CurvesLut, ChannelCurveFirstThenComposite)
{
    CurvesAdjustment adjustment;
    adjustment.rgb = {{0, 0}, {255, 128}};
    adjustment.red = {{0, 255}, {255, 0}};
    // The order shows at index 0 of the red part: the red curve gives 255, which the composite
    // turns into 128. The other way round the result would be 255. Red, green and blue start at 0,
    // 256 and 512.
    CurvesLut const lut = build_curves_lut(adjustment);
    for (int i = 0; i < 256; ++i) {
        // A straight line: round(v * 128 / 255), halves up.
        auto const halve = [](int v) { return (v * 128 * 2 + 255) / (2 * 255); };
        EXPECT_EQ(lut[i], halve(255 - i)) << i;
        EXPECT_EQ(lut[256 + i], halve(i)) << i;
        EXPECT_EQ(lut[512 + i], halve(i)) << i;
    }

    CurvesLut const identity = build_curves_lut(CurvesAdjustment{});
    for (int i = 0; i < 768; ++i) {
        EXPECT_EQ(identity[i], i % 256);
    }
}

TEST(CurvesAdjustment, FromLegacyOutputs)
{
    // -5 and 300 are clamped to 0 and 255. The three outputs shape the composite curve alone; the
    // channels stay straight.
    CurvesAdjustment const clamped = curves_adjustment_from_legacy_outputs(-5, 128, 300);
    EXPECT_EQ(clamped.rgb, (CurvePoints{{0, 0}, {128, 128}, {255, 255}}));
    EXPECT_EQ(clamped.red, (CurvePoints{{0, 0}, {255, 255}}));
    EXPECT_EQ(clamped.green, clamped.red);
    EXPECT_EQ(clamped.blue, clamped.red);
    EXPECT_EQ(curves_adjustment_from_legacy_outputs(20, 100, 230).rgb,
        (CurvePoints{{0, 20}, {128, 100}, {255, 230}}));
}

TEST(CurvesAdjustment, FromEyedropperSamples)
{
    using Curves = std::array<CurvePoints, 3>;
    struct Case {
        char const* name;
        CurvesEyedropperSamples samples;
        Curves expected;
    };
    // In each channel the black sample maps to 0, gray to 128 and white to 255. Black is held to
    // at most 254 and white to at least one above black: 30 over 20 gives 30 and 31. Gray must lie
    // strictly between them, so with 10 and 200 a gray of 5 moves to 11 and 250 to 199. Between 30
    // and 31 no input is left and gray is dropped.
    Case const cases[] = {
        {"nothing sampled", {}, {CurvePoints{{0, 0}, {255, 255}}, {{0, 0}, {255, 255}}, {{0, 0}, {255, 255}}}},
        {"white only", {std::nullopt, std::nullopt, RgbColor{200, 100, 50}},
            {CurvePoints{{0, 0}, {200, 255}}, {{0, 0}, {100, 255}}, {{0, 0}, {50, 255}}}},
        {"black above white", {RgbColor{30, 30, 30}, std::nullopt, RgbColor{20, 20, 20}},
            {CurvePoints{{30, 0}, {31, 255}}, {{30, 0}, {31, 255}}, {{30, 0}, {31, 255}}}},
        {"white sample of zero", {std::nullopt, std::nullopt, RgbColor{0, 1, 2}},
            {CurvePoints{{0, 0}, {1, 255}}, {{0, 0}, {1, 255}}, {{0, 0}, {2, 255}}}},
        {"black only, at the top", {RgbColor{255, 254, 0}, std::nullopt, std::nullopt},
            {CurvePoints{{254, 0}, {255, 255}}, {{254, 0}, {255, 255}}, {{0, 0}, {255, 255}}}},
        {"all three, gray clamped inside", {RgbColor{10, 10, 10}, RgbColor{100, 5, 250}, RgbColor{200, 200, 200}},
            {CurvePoints{{10, 0}, {100, 128}, {200, 255}}, {{10, 0}, {11, 128}, {200, 255}},
                {{10, 0}, {199, 128}, {200, 255}}}},
        {"no room for gray", {RgbColor{30, 30, 30}, RgbColor{30, 30, 30}, RgbColor{31, 20, 31}},
            {CurvePoints{{30, 0}, {31, 255}}, {{30, 0}, {31, 255}}, {{30, 0}, {31, 255}}}},
        {"gray only", {std::nullopt, RgbColor{64, 0, 255}, std::nullopt},
            {CurvePoints{{0, 0}, {64, 128}, {255, 255}}, {{0, 0}, {1, 128}, {255, 255}},
                {{0, 0}, {254, 128}, {255, 255}}}},
    };
    for (auto const& c : cases) {
        CurvesAdjustment const adjustment = curves_adjustment_from_eyedropper_samples(c.samples);
        // The samples act through the channel curves, so the composite stays the identity.
        EXPECT_EQ(adjustment.rgb, (CurvePoints{{0, 0}, {255, 255}})) << c.name;
        EXPECT_EQ(adjustment.red, c.expected[0]) << c.name;
        EXPECT_EQ(adjustment.green, c.expected[1]) << c.name;
        EXPECT_EQ(adjustment.blue, c.expected[2]) << c.name;
    }
}

} // namespace
} // namespace velmor

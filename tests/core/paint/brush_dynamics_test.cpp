/*
 * Checks how brush dynamics turn a seed, pen readings and stroke position into the number of dabs
 * and the variation of each dab. The generator is pinned to exact 64-bit values first, because the
 * later tests predict results from known draws. A stroke context carries the smoothed direction
 * and the dab index from call to call, and the generator state is the other thing that moves. Many
 * tests compare that state before and after a call, since a setting that drew a number needlessly
 * would shift every later dab of a seeded stroke.
 */
#include "core/paint/brush_dynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace velmor {
namespace {

// The published SplitMix64 sequence from state 0 runs e220a8397b1dcdaf,
// 6e789e6aa1b965f4, 06c45d188009454f, f88bb8a8724c81ec, ...; seed(0) lands on
// the state after its first step. The other rows were computed with Python
// integers.
TEST(BrushDynamicsRng, FollowsTheSplitMix64SequenceOnEveryMachine)
{
    // Three draws per seed check the output and also that the state advances properly between
    // calls.
    struct Case {
        std::uint32_t seed;
        std::vector<std::uint64_t> draws;
    };
    Case const cases[] = {
        {0, {0x6e789e6aa1b965f4ULL, 0x06c45d188009454fULL, 0xf88bb8a8724c81ecULL}},
        {1, {0x3577aaa0af1723f1ULL, 0xc1f85848f9acc045ULL, 0x8f69ccf8bd69dc18ULL}},
        {12345, {0xaf09ea95aeeec8d0ULL, 0xd3fff269a160ecd8ULL, 0x229cf05c186aaf9eULL}},
        {0xffffffffu, {0xc585efdb1598e1faULL, 0x6172f52c5682d54bULL, 0x49771e1698d22583ULL}},
    };
    for (auto const& c : cases) {
        BrushDynamicsRng rng;
        rng.seed(c.seed);
        for (std::uint64_t expected : c.draws) {
            EXPECT_EQ(rng.next_u64(), expected) << c.seed;
        }
    }
}

// Each helper must consume exactly one step. If one took two, all draws after it in a stroke would
// change.
TEST(BrushDynamicsRng, DerivedDrawsTakeOneStepEach)
{
    BrushDynamicsRng rng;
    rng.seed(0);
    // Top bits of the seed-0 draws: 6e.. 06.. f8..
    EXPECT_FALSE(rng.next_bool());
    EXPECT_FALSE(rng.next_bool());
    EXPECT_TRUE(rng.next_bool());

    rng.seed(0);
    // The top 53 bits divided by 2^53 give a double without rounding, so exact comparison is
    // valid. The largest result is 1 - 2^-53, which is why the unit draw never reaches 1.
    EXPECT_EQ(rng.next_unit(), double(0x6e789e6aa1b965f4ULL >> 11) / 9007199254740992.0);
    EXPECT_EQ(rng.next_signed_unit(), 2.0 * (double(0x06c45d188009454fULL >> 11) / 9007199254740992.0) - 1.0);
    // Getting the third value of the sequence here proves that the two calls above took one step
    // each.
    EXPECT_EQ(rng.next_u64(), 0xf88bb8a8724c81ecULL);

    rng.seed(99);
    for (int i = 0; i < 10000; ++i) {
        double const u = rng.next_unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        double const s = rng.next_signed_unit();
        ASSERT_GE(s, -1.0);
        ASSERT_LT(s, 1.0);
    }
}

TEST(BrushDynamicsControl, TokensRoundTrip)
{
    char const* const tokens[] = {
        "off", "fade", "penPressure", "penTilt", "penRotation", "initialDirection", "direction", "stylusWheel", "global"};
    for (int i = 0; i < 9; ++i) {
        // The cast relies on the enumerators running from 0 to 8 in the order of the token table.
        // Reordering them breaks this test even if both conversions still agree with each other.
        auto const control = BrushDynamicsControl(i);
        EXPECT_STREQ(brush_dynamics_control_token(control), tokens[i]);
        EXPECT_EQ(brush_dynamics_control_from_token(tokens[i]), control);
    }
    // 9 is one past the last enumerator and falls back to "off" going out. Coming in there is no
    // such fallback: an unknown token gives no value, and matching is exact in case and spacing.
    EXPECT_STREQ(brush_dynamics_control_token(BrushDynamicsControl(9)), "off");
    for (char const* unknown : {"", "Fade", "pen_pressure", "global "}) {
        EXPECT_FALSE(brush_dynamics_control_from_token(unknown).has_value()) << unknown;
    }
}

TEST(BrushDynamics, DefaultsAreInactiveAndDrawNothing)
{
    BrushDynamics const dynamics;
    EXPECT_FALSE(dynamics.active());
    BrushDynamicsRng rng;
    rng.seed(5);
    std::uint64_t const state = rng.state;
    BrushDynamicsStrokeContext context;
    EXPECT_EQ(sample_dab_count(dynamics, rng, context), 1);
    EXPECT_EQ(sample_dab_variation(dynamics, rng, context, 40), DabVariation{});
    // A known direction and a late dab index are the inputs that the direction and fade controls
    // read. With the controls at their defaults, neither may change the result or cost a draw.
    advance_stroke_direction(context, 3, 4);
    context.dab_index = 80;
    EXPECT_EQ(sample_dab_variation(dynamics, rng, context, 40), DabVariation{});
    EXPECT_EQ(rng.state, state);
}

TEST(BrushDynamics, ActiveForEverySettingThatChangesDabs)
{
    using Change = void (*)(BrushDynamics&);
    struct Case {
        char const* what;
        Change change;
        bool active;
    };
    // The inactive rows are settings that merely modify something else. Count jitter and count
    // control have nothing to vary while count is 1, and scatter control scales a scatter of 0.
    // Global counts as inactive for the angle, matching the zero angle it yields in
    // AngleFollowsItsControl.
    Case const cases[] = {
        {"size jitter", [](BrushDynamics& d) { d.size_jitter = 0.1; }, true},
        {"angle jitter", [](BrushDynamics& d) { d.angle_jitter = 0.1; }, true},
        {"angle by direction", [](BrushDynamics& d) { d.angle_control = BrushDynamicsControl::direction; }, true},
        {"angle by fade", [](BrushDynamics& d) { d.angle_control = BrushDynamicsControl::fade; }, true},
        {"angle global", [](BrushDynamics& d) { d.angle_control = BrushDynamicsControl::global; }, false},
        {"roundness jitter", [](BrushDynamics& d) { d.roundness_jitter = 0.5; }, true},
        {"flip x", [](BrushDynamics& d) { d.flip_x_jitter = true; }, true},
        {"flip y", [](BrushDynamics& d) { d.flip_y_jitter = true; }, true},
        {"scatter", [](BrushDynamics& d) { d.scatter = 0.5; }, true},
        {"count 2", [](BrushDynamics& d) { d.count = 2; }, true},
        {"opacity jitter", [](BrushDynamics& d) { d.opacity_jitter = 0.2; }, true},
        {"size by pressure", [](BrushDynamics& d) { d.size_control = BrushDynamicsControl::pen_pressure; }, true},
        {"roundness by tilt", [](BrushDynamics& d) { d.roundness_control = BrushDynamicsControl::pen_tilt; }, true},
        {"opacity by wheel", [](BrushDynamics& d) { d.opacity_control = BrushDynamicsControl::stylus_wheel; }, true},
        {"opacity by rotation", [](BrushDynamics& d) { d.opacity_control = BrushDynamicsControl::pen_rotation; }, true},
        {"size off", [](BrushDynamics& d) { d.size_control = BrushDynamicsControl::off; }, false},
        {"count jitter alone", [](BrushDynamics& d) { d.count_jitter = 1; }, false},
        {"count control alone", [](BrushDynamics& d) { d.count_control = BrushDynamicsControl::fade; }, false},
        {"scatter control alone", [](BrushDynamics& d) { d.scatter_control = BrushDynamicsControl::pen_pressure; }, false},
        {"minimum diameter alone", [](BrushDynamics& d) { d.minimum_diameter = 0.5; }, false},
    };
    for (auto const& c : cases) {
        // Starts again from the defaults so that the single change of the row decides the result.
        BrushDynamics dynamics;
        c.change(dynamics);
        EXPECT_EQ(dynamics.active(), c.active) << c.what;
    }
}

TEST(StrokeDirection, FirstSegmentFixesBothDirectionsLaterOnesAreSmoothed)
{
    BrushDynamicsStrokeContext context;
    // A zero-length segment has no direction to normalise, so it must leave the context as it was.
    // Non-finite steps are ignored in the same way; a NaN let in here would stay in the running
    // average.
    advance_stroke_direction(context, 0, 0);
    EXPECT_FALSE(context.has_direction);
    advance_stroke_direction(context, std::numeric_limits<double>::quiet_NaN(), 1);
    advance_stroke_direction(context, std::numeric_limits<double>::infinity(), 1);
    EXPECT_FALSE(context.has_direction);

    // A length of 5 turns (3, 4) into (0.6, 0.8). With nothing to average against, the first
    // segment is taken over whole.
    advance_stroke_direction(context, 3, 4);
    EXPECT_TRUE(context.has_direction);
    EXPECT_TRUE(context.has_initial_direction);
    EXPECT_DOUBLE_EQ(context.direction_x, 0.6);
    EXPECT_DOUBLE_EQ(context.direction_y, 0.8);
    EXPECT_DOUBLE_EQ(context.initial_direction_x, 0.6);
    EXPECT_DOUBLE_EQ(context.initial_direction_y, 0.8);

    // 0.35 of the way toward (1, 0): (0.74, 0.52), normalised.
    advance_stroke_direction(context, 10, 0);
    // The step (10, 0) counts as the unit vector (1, 0), so its length has no weight: 0.6 + 0.35 *
    // 0.4 = 0.74 and 0.8 - 0.35 * 0.8 = 0.52. Dividing by about 0.904 gives roughly (0.818,
    // 0.575).
    double const length = std::sqrt(0.74 * 0.74 + 0.52 * 0.52);
    EXPECT_DOUBLE_EQ(context.direction_x, 0.74 / length);
    EXPECT_DOUBLE_EQ(context.direction_y, 0.52 / length);
    EXPECT_DOUBLE_EQ(context.initial_direction_x, 0.6);
    EXPECT_DOUBLE_EQ(context.initial_direction_y, 0.8);

    BrushDynamicsStrokeContext const before = context;
    advance_stroke_direction(context, 0, 0);
    EXPECT_EQ(context.direction_x, before.direction_x);
    EXPECT_EQ(context.direction_y, before.direction_y);
}

TEST(DabCount, FollowsCountControlAndJitter)
{
    struct Case {
        char const* what;
        int count;
        BrushDynamicsControl control;
        double pressure;
        std::uint32_t dab_index;
        int expected;
    };
    // A control moves the count between 1 and the set count: pressure 0.5 with count 4 gives 1 + 3
    // * 0.5 = 2.5, rounded to 3. Fade counts down over four steps, so index 2 is half way and
    // index 9 stays at the end value 1. The result is kept within 1 to 16.
    Case const cases[] = {
        {"plain count", 4, BrushDynamicsControl::off, 1, 0, 4},
        {"pressure 0", 4, BrushDynamicsControl::pen_pressure, 0, 0, 1},
        {"pressure 1", 4, BrushDynamicsControl::pen_pressure, 1, 0, 4},
        {"pressure 0.5: 2.5 rounds up", 4, BrushDynamicsControl::pen_pressure, 0.5, 0, 3},
        {"pressure above 1 clamps", 4, BrushDynamicsControl::pen_pressure, 7, 0, 4},
        {"pressure NaN reads as 0", 4, BrushDynamicsControl::pen_pressure, std::nan(""), 0, 1},
        {"fade half way: 1 + 4 * 0.5", 5, BrushDynamicsControl::fade, 1, 2, 3},
        {"fade past its steps", 5, BrushDynamicsControl::fade, 1, 9, 1},
        {"global is constant", 5, BrushDynamicsControl::global, 0, 0, 5},
        {"count caps at 16", 40, BrushDynamicsControl::off, 1, 0, 16},
        {"count 0 is one dab", 0, BrushDynamicsControl::off, 1, 0, 1},
        {"count -3 is one dab", -3, BrushDynamicsControl::off, 1, 0, 1},
    };
    for (auto const& c : cases) {
        BrushDynamics dynamics;
        dynamics.count = c.count;
        dynamics.count_control = c.control;
        dynamics.count_fade_steps = 4;
        dynamics.pen_pressure = c.pressure;
        BrushDynamicsStrokeContext context;
        context.dab_index = c.dab_index;
        BrushDynamicsRng rng;
        rng.seed(3);
        std::uint64_t const state = rng.state;
        EXPECT_EQ(sample_dab_count(dynamics, rng, context), c.expected) << c.what;
        // None of the rows sets count jitter, so the generator must not have moved.
        EXPECT_EQ(rng.state, state) << c.what;
    }

    // With full jitter the count is n * (1 - u): seed 7 draws u = 0.87783...,
    // so 16 dabs become 1.95 -> 2, and a count of 1 draws nothing at all.
    BrushDynamics jittered;
    jittered.count = 16;
    jittered.count_jitter = 1;
    BrushDynamicsRng rng;
    rng.seed(7);
    EXPECT_EQ(sample_dab_count(jittered, rng, {}), 2);
    jittered.count = 1;
    // Read again here because the call with 16 dabs consumed a draw; comparing with the seeded
    // state would fail.
    std::uint64_t const state = rng.state;
    EXPECT_EQ(sample_dab_count(jittered, rng, {}), 1);
    EXPECT_EQ(rng.state, state);
}

// The first four units drawn after seed(7), from the reference sequence.
constexpr double seed7_units[] = {0.8778341567132985, 0.21704363671861326, 0.5669415230977299, 0.46937212401262374};

// The order is scatter, size, angle, roundness. Changing it would alter every stored seed's
// stroke, so the expected values name the draw that each setting takes.
TEST(DabVariation, DrawsInAFixedOrderOnlyForActiveSettings)
{
    BrushDynamics dynamics;
    dynamics.scatter = 1;
    dynamics.size_jitter = 1;
    dynamics.angle_jitter = 1;
    dynamics.roundness_jitter = 0.5;
    BrushDynamicsRng rng;
    rng.seed(7);
    DabVariation const v = sample_dab_variation(dynamics, rng, {}, 10);
    // Scatter takes the first draw and, with no direction yet, goes along y.
    EXPECT_EQ(v.offset_x, 0.0);
    // Brush size 10 times scatter 1 times the signed draw: 10 * (2 * 0.87783 - 1), about 7.56.
    EXPECT_DOUBLE_EQ(v.offset_y, 10 * (2 * seed7_units[0] - 1));
    EXPECT_DOUBLE_EQ(v.size_scale, 1 - seed7_units[1]);
    // The signed draw covers half a turn either way: (2 * 0.56694 - 1) * 180 is about 24.1
    // degrees.
    EXPECT_DOUBLE_EQ(v.angle, (2 * seed7_units[2] - 1) * 180);
    // Jitter 0.5 lets the scale fall by at most half: 1 - 0.5 * 0.46937 is about 0.765.
    EXPECT_DOUBLE_EQ(v.roundness_scale, 1 - 0.5 * seed7_units[3]);
    EXPECT_EQ(v.opacity_scale, 1.0);
    EXPECT_FALSE(v.flip_x);

    // Without scatter every later setting takes the draw one earlier.
    dynamics.scatter = 0;
    rng.seed(7);
    DabVariation const w = sample_dab_variation(dynamics, rng, {}, 10);
    EXPECT_EQ(w.offset_y, 0.0);
    // The size now gets the first draw, 0.87783, and shrinks to about 0.122 where it was about
    // 0.783 before.
    EXPECT_DOUBLE_EQ(w.size_scale, 1 - seed7_units[0]);
    EXPECT_DOUBLE_EQ(w.angle, (2 * seed7_units[1] - 1) * 180);
    EXPECT_DOUBLE_EQ(w.roundness_scale, 1 - 0.5 * seed7_units[2]);
}

TEST(DabVariation, ScatterRunsAcrossAndAlongTheStroke)
{
    // The signed forms of the first two draws, about 0.756 and -0.566. The first is spent across
    // the stroke and the second along it.
    double const r1 = 2 * seed7_units[0] - 1;
    double const r2 = 2 * seed7_units[1] - 1;
    BrushDynamics dynamics;
    dynamics.scatter = 25; // capped at 10 brush sizes
    dynamics.scatter_both_axes = true;
    BrushDynamicsStrokeContext context;
    advance_stroke_direction(context, 0, 5); // heading down (0, 1)
    BrushDynamicsRng rng;
    rng.seed(7);
    DabVariation const v = sample_dab_variation(dynamics, rng, context, 3);
    // The distance is 10 * 3 = 30 after the cap. Heading (0, 1) makes the across vector (-1, 0),
    // so the first draw lands on x with its sign turned, and the second lands on y.
    EXPECT_DOUBLE_EQ(v.offset_x, -30 * r1); // across: (-dy, dx)
    EXPECT_DOUBLE_EQ(v.offset_y, 30 * r2);  // along: (dx, dy)

    // A brush size below 1 scatters as size 1; a control scales the distance.
    dynamics.scatter = 2;
    dynamics.scatter_both_axes = false;
    dynamics.scatter_control = BrushDynamicsControl::pen_pressure;
    dynamics.pen_pressure = 0.5;
    rng.seed(7);
    DabVariation const w = sample_dab_variation(dynamics, rng, context, 0);
    // The distance is 2 * 0.5 * 1 = 1, with the brush size of 0 raised to 1. With both axes off,
    // nothing is moved along the stroke, so y stays 0.
    EXPECT_DOUBLE_EQ(w.offset_x, -1 * r1);
    EXPECT_DOUBLE_EQ(w.offset_y, 0.0);
}

TEST(DabVariation, ControlsScaleBetweenTheMinimumAndOne)
{
    struct Case {
        char const* what;
        BrushDynamicsControl control;
        double minimum;
        std::uint32_t dab_index;
        double pressure;
        double expected_size;
    };
    // The fade rows rely on the default fade length of 25 steps for size and roundness. The floor
    // of 0.01 replaces a smaller minimum before scaling, so pressure 0.5 gives 0.01 + 0.99 * 0.5 =
    // 0.505 and not 0.5.
    Case const cases[] = {
        {"fade start", BrushDynamicsControl::fade, 0.2, 0, 1, 1.0},
        {"fade 10 of 25: 0.2 + 0.8 * 0.6", BrushDynamicsControl::fade, 0.2, 10, 1, 0.68},
        {"fade end", BrushDynamicsControl::fade, 0.2, 25, 1, 0.2},
        {"past the fade", BrushDynamicsControl::fade, 0.2, 500, 1, 0.2},
        {"minimum 0 floors at 0.01", BrushDynamicsControl::fade, 0.0, 25, 1, 0.01},
        {"pressure 0.5", BrushDynamicsControl::pen_pressure, 0.0, 0, 0.5, 0.01 + 0.99 * 0.5},
        {"global ignores pressure", BrushDynamicsControl::global, 0.0, 0, 0.1, 1.0},
        {"direction is the angle's only", BrushDynamicsControl::direction, 0.0, 0, 0.1, 1.0},
    };
    for (auto const& c : cases) {
        BrushDynamics dynamics;
        dynamics.size_control = c.control;
        dynamics.minimum_diameter = c.minimum;
        // Roundness gets the same control and minimum as size, so one expected number checks both
        // formulas and both floors.
        dynamics.roundness_control = c.control;
        dynamics.minimum_roundness = c.minimum;
        dynamics.pen_pressure = c.pressure;
        BrushDynamicsStrokeContext context;
        context.dab_index = c.dab_index;
        // Left unseeded on purpose of the case: controls alone draw nothing, so the state cannot
        // affect the outcome.
        BrushDynamicsRng rng;
        DabVariation const v = sample_dab_variation(dynamics, rng, context, 20);
        EXPECT_DOUBLE_EQ(v.size_scale, c.expected_size) << c.what;
        EXPECT_DOUBLE_EQ(v.roundness_scale, c.expected_size) << c.what;
    }

    // Opacity: from the minimum to 1, never below 0.03.
    BrushDynamics opacity;
    opacity.opacity_control = BrushDynamicsControl::pen_pressure;
    opacity.pen_pressure = 0;
    BrushDynamicsRng rng;
    EXPECT_EQ(sample_dab_variation(opacity, rng, {}, 20).opacity_scale, 0.03);
    opacity.minimum_opacity = 0.4;
    opacity.pen_pressure = 0.5;
    // 0.4 + 0.6 * 0.5 = 0.7, the same interpolation from the minimum to 1 as for size.
    EXPECT_DOUBLE_EQ(sample_dab_variation(opacity, rng, {}, 20).opacity_scale, 0.7);
    opacity.opacity_control = BrushDynamicsControl::pen_rotation; // no rotation reading: factor 1
    // A control without a reading must not dim the brush, so it counts as fully on and the minimum
    // of 0.4 plays no part.
    EXPECT_EQ(sample_dab_variation(opacity, rng, {}, 20).opacity_scale, 1.0);
    opacity.has_pen_rotation = true;
    opacity.pen_rotation = -90; // 270 of 360 degrees
    // A negative rotation is wrapped into one turn before it becomes a fraction: -90 becomes 270,
    // and 270 / 360 = 0.75 gives 0.85.
    EXPECT_DOUBLE_EQ(sample_dab_variation(opacity, rng, {}, 20).opacity_scale, 0.4 + 0.6 * 0.75);
}

TEST(DabVariation, FullJitterStaysWithinTheFloors)
{
    BrushDynamics dynamics;
    // Full jitter makes the raw scale 1 - u, which can come arbitrarily close to 0. The floors are
    // what keep a dab from vanishing.
    dynamics.size_jitter = 1;
    dynamics.roundness_jitter = 1;
    dynamics.minimum_roundness = 0;
    dynamics.opacity_jitter = 1;
    dynamics.angle_jitter = 1;
    BrushDynamicsRng rng;
    rng.seed(2024);
    double lowest_size = 1, lowest_opacity = 1;
    for (int i = 0; i < 5000; ++i) {
        DabVariation const v = sample_dab_variation(dynamics, rng, {}, 30);
        ASSERT_GE(v.size_scale, 0.01);
        ASSERT_LE(v.size_scale, 1.0);
        ASSERT_GE(v.roundness_scale, 0.01);
        ASSERT_LE(v.roundness_scale, 1.0);
        ASSERT_GE(v.opacity_scale, 0.03);
        ASSERT_LE(v.opacity_scale, 1.0);
        ASSERT_GE(v.angle, -180.0);
        // The upper bound is strict because the signed draw behind the angle never reaches 1.
        ASSERT_LT(v.angle, 180.0);
        lowest_size = std::min(lowest_size, v.size_scale);
        lowest_opacity = std::min(lowest_opacity, v.opacity_scale);
    }
    // Exact equality shows that the floor is really hit. About one size draw in a hundred falls
    // below 0.01, so 5000 dabs reach it many times, and the fixed seed makes the run repeatable.
    EXPECT_EQ(lowest_size, 0.01);
    EXPECT_EQ(lowest_opacity, 0.03);
}

TEST(DabVariation, AngleFollowsItsControl)
{
    struct Case {
        char const* what;
        BrushDynamicsControl control;
        bool after_segments;
        double expected;
    };
    // Fade, pressure and wheel map their 0 to 1 value onto a full turn: fade at index 1 of 4 gives
    // 0.75 * 360 = 270, and pressure 0.25 gives 90. Tilt direction and rotation are already
    // degrees and pass through unchanged, so -12 is not wrapped.
    Case const cases[] = {
        {"direction before any segment", BrushDynamicsControl::direction, false, 0},
        {"initial direction before any segment", BrushDynamicsControl::initial_direction, false, 0},
        {"initial direction stays on the first segment", BrushDynamicsControl::initial_direction, true, -90},
        {"fade 1 of 4", BrushDynamicsControl::fade, false, 270},
        {"pressure 0.25", BrushDynamicsControl::pen_pressure, false, 90},
        {"stylus wheel 0.5", BrushDynamicsControl::stylus_wheel, false, 180},
        {"tilt direction", BrushDynamicsControl::pen_tilt, false, 33},
        {"rotation", BrushDynamicsControl::pen_rotation, false, -12},
        {"global is off for the angle", BrushDynamicsControl::global, false, 0},
        {"off", BrushDynamicsControl::off, true, 0},
    };
    for (auto const& c : cases) {
        BrushDynamics dynamics;
        dynamics.angle_control = c.control;
        dynamics.angle_fade_steps = 4;
        dynamics.pen_pressure = 0.25;
        dynamics.stylus_wheel = 0.5;
        dynamics.has_tilt_direction = true;
        dynamics.tilt_direction = 33;
        dynamics.has_pen_rotation = true;
        dynamics.pen_rotation = -12;
        BrushDynamicsStrokeContext context;
        context.dab_index = 1;
        if (c.after_segments) {
            // The first segment points along negative y, which atan2 reports as -90 degrees. The
            // second one turns the smoothed direction but may not move the initial one.
            advance_stroke_direction(context, 0, -2);
            advance_stroke_direction(context, 5, 0);
        }
        BrushDynamicsRng rng;
        EXPECT_DOUBLE_EQ(sample_dab_variation(dynamics, rng, context, 10).angle, c.expected) << c.what;
    }

    // The smoothed direction after (0, -1) then (1, 0) is (0.35, -0.65) normalised.
    BrushDynamics dynamics;
    dynamics.angle_control = BrushDynamicsControl::direction;
    BrushDynamicsStrokeContext context;
    advance_stroke_direction(context, 0, -2);
    advance_stroke_direction(context, 5, 0);
    BrushDynamicsRng rng;
    // The angle is about -61.7 degrees. Normalising does not change an angle but does round, hence
    // the tolerance.
    EXPECT_NEAR(sample_dab_variation(dynamics, rng, context, 10).angle, std::atan2(-0.65, 0.35) * 180 / std::numbers::pi, 1e-12);

    // Rotation falls back to the tilt direction, then to 0.
    dynamics.angle_control = BrushDynamicsControl::pen_rotation;
    dynamics.has_tilt_direction = true;
    dynamics.tilt_direction = 45;
    // This dynamics object has no rotation reading, so the tilt direction stands in for it, and
    // with that gone as well the angle is 0.
    EXPECT_EQ(sample_dab_variation(dynamics, rng, context, 10).angle, 45.0);
    dynamics.has_tilt_direction = false;
    EXPECT_EQ(sample_dab_variation(dynamics, rng, context, 10).angle, 0.0);
}

// A stroke is a sequence of segments; repeating it with the same seed must
// give the same dabs, draw for draw, and another seed different ones.
std::vector<DabVariation> run_stroke(BrushDynamics dynamics, std::uint32_t seed)
{
    // The dynamics are passed by value, so storing the seed here leaves the caller's settings
    // alone between runs.
    dynamics.seed = seed;
    BrushDynamicsRng rng;
    rng.seed(dynamics.seed);
    BrushDynamicsStrokeContext context;
    std::vector<DabVariation> dabs;
    double const segments[][2] = {{4, 1}, {3, 3}, {0, 5}, {-2, 4}, {-5, 0}};
    for (auto const& segment : segments) {
        // The direction is updated before the dabs of the segment are sampled, so even the first
        // dab has a heading for its angle and scatter.
        advance_stroke_direction(context, segment[0], segment[1]);
        for (int position = 0; position < 3; ++position) {
            int const count = sample_dab_count(dynamics, rng, context);
            for (int i = 0; i < count; ++i) {
                dabs.push_back(sample_dab_variation(dynamics, rng, context, 24));
            }
            // Advances once per position and not per dab, so all dabs stacked at one position
            // share the same fade value.
            ++context.dab_index;
        }
    }
    return dabs;
}

TEST(DabVariation, SameSeedSameStroke)
{
    BrushDynamics dynamics;
    dynamics.size_jitter = 0.7;
    dynamics.angle_jitter = 0.3;
    dynamics.angle_control = BrushDynamicsControl::direction;
    dynamics.roundness_jitter = 0.4;
    dynamics.flip_x_jitter = true;
    dynamics.flip_y_jitter = true;
    dynamics.scatter = 1.5;
    dynamics.scatter_both_axes = true;
    dynamics.count = 5;
    dynamics.count_jitter = 0.8;
    dynamics.opacity_jitter = 0.5;
    dynamics.opacity_control = BrushDynamicsControl::fade;
    // Ten steps are fewer than the 15 positions of the stroke, so the run covers the fade as well
    // as the stretch after its end.
    dynamics.opacity_fade_steps = 10;

    std::vector<DabVariation> const first = run_stroke(dynamics, 424242);
    EXPECT_EQ(run_stroke(dynamics, 424242), first);
    EXPECT_NE(run_stroke(dynamics, 424243), first);
    // Five segments with three positions each give 15 dabs if every count is 1, so a larger total
    // proves that the count varied the stroke.
    EXPECT_GT(first.size(), 15u); // several dabs at some positions
}

} // namespace
} // namespace velmor

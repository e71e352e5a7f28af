/*
 * Checks how brush dynamics are read from JSON and written back. Reading never fails: a number out
 * of range is clamped, while a wrong type or a control the channel does not accept falls back to
 * that field's default. Tables pair a JSON text with a pointer to the member it should set, so one
 * loop can check many fields. The later cases write records out and read them again, and separate
 * the settings from the stylus inputs kept in the same struct.
 */
#include "ui/libraries/brushes/brush_dynamics_json.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;

namespace {

// Text that does not parse would give an empty object and so the defaults, without an error.
BrushDynamics read(char const* json)
{
    return brush_dynamics_from_json(QJsonDocument::fromJson(json).object());
}

} // namespace

// A refused control takes its channel's own default: global for size and roundness, off for angle
// and scatter. Direction is therefore kept for angle but becomes global for size. Names must match
// exactly, so different capitals or a trailing space are refused too.
TEST(BrushDynamicsJson, ControlsFollowTheirChannelsRestrictions)
{
    using C = BrushControlSource;
    struct Case {
        char const* json;
        C BrushDynamics::*member;
        C expected;
    };
    Case const cases[] = {
        {R"({"sizeControl": "direction"})", &BrushDynamics::size_control, C::global},
        {R"({"sizeControl": "initialDirection"})", &BrushDynamics::size_control, C::global},
        {R"({"sizeControl": "PenPressure"})", &BrushDynamics::size_control, C::global},
        {R"({"sizeControl": "fade"})", &BrushDynamics::size_control, C::fade},
        {R"({"sizeControl": 2})", &BrushDynamics::size_control, C::global},
        {R"({"angleControl": "global"})", &BrushDynamics::angle_control, C::off},
        {R"({"angleControl": "fade "})", &BrushDynamics::angle_control, C::off},
        {R"({"angleControl": "direction"})", &BrushDynamics::angle_control, C::direction},
        {R"({"scatterControl": "global"})", &BrushDynamics::scatter_control, C::off},
        {R"({"scatterControl": "initialDirection"})", &BrushDynamics::scatter_control, C::off},
        {R"({"countControl": "penTilt"})", &BrushDynamics::count_control, C::pen_tilt},
        {R"({"opacityControl": "stylusWheel"})", &BrushDynamics::opacity_control, C::stylus_wheel},
        {R"({"roundnessControl": "direction"})", &BrushDynamics::roundness_control, C::global},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(read(c.json).*c.member, c.expected) << c.json;
    }
}

TEST(BrushDynamicsJson, NumbersAreClampedAndMistypedValuesTakeTheDefault)
{
    struct IntCase {
        char const* json;
        std::int32_t BrushDynamics::*member;
        int expected;
    };
    // Whole numbers are clamped, so a count of 40 becomes 16. A fraction, a string or 1e300 counts
    // as mistyped and gives the default 1, not 2, 3 or the upper limit 16. For opacityFadeSteps
    // the default, 25, differs from the lower limit, so the null row shows which of them applies.
    IntCase const ints[] = {
        {R"({"count": 0})", &BrushDynamics::count, 1},
        {R"({"count": 40})", &BrushDynamics::count, 16},
        {R"({"count": 2.5})", &BrushDynamics::count, 1},
        {R"({"count": "3"})", &BrushDynamics::count, 1},
        {R"({"count": 1e300})", &BrushDynamics::count, 1},
        {R"({"count": 7})", &BrushDynamics::count, 7},
        {R"({"sizeFadeSteps": 0})", &BrushDynamics::size_fade_steps, 1},
        {R"({"sizeFadeSteps": 1})", &BrushDynamics::size_fade_steps, 1},
        {R"({"sizeFadeSteps": 100000})", &BrushDynamics::size_fade_steps, 9999},
        {R"({"sizeFadeSteps": -5})", &BrushDynamics::size_fade_steps, 1},
        {R"({"opacityFadeSteps": null})", &BrushDynamics::opacity_fade_steps, 25},
    };
    for (IntCase const& c : ints) {
        EXPECT_EQ(read(c.json).*c.member, c.expected) << c.json;
    }
    struct DoubleCase {
        char const* json;
        double BrushDynamics::*member;
        double expected;
    };
    // The row with count 3 leaves out minimumRoundness, so it shows the default 0.25 for a missing
    // key.
    DoubleCase const doubles[] = {
        {R"({"scatter": 12})", &BrushDynamics::scatter, 10.0},
        {R"({"scatter": -1})", &BrushDynamics::scatter, 0.0},
        {R"({"scatter": 3.5})", &BrushDynamics::scatter, 3.5},
        {R"({"sizeJitter": 1.5})", &BrushDynamics::size_jitter, 1.0},
        {R"({"sizeJitter": "0.5"})", &BrushDynamics::size_jitter, 0.0},
        {R"({"count": 3})", &BrushDynamics::minimum_roundness, 0.25},
        {R"({"minimumRoundness": 0.1})", &BrushDynamics::minimum_roundness, 0.1},
    };
    for (DoubleCase const& c : doubles) {
        // Exact comparison works because a value within range is stored as parsed: 0.1 in the JSON
        // and 0.1 in the table are the same double.
        EXPECT_EQ(read(c.json).*c.member, c.expected) << c.json;
    }
    // Booleans are not converted: the number 1 and the string "true" both leave the default,
    // false.
    EXPECT_FALSE(read(R"({"flipXJitter": 1})").flip_x_jitter);
    EXPECT_TRUE(read(R"({"flipXJitter": true})").flip_x_jitter);
    EXPECT_FALSE(read(R"({"scatterBothAxes": "true"})").scatter_both_axes);
}

TEST(BrushDynamicsJson, DefaultRecordWritesAllKeysAndReadsBack)
{
    QJsonObject const written = brush_dynamics_to_json(BrushDynamics{});
    // Keys are written even when they hold the default, so a field added to the format changes
    // this number.
    EXPECT_EQ(written.size(), 25);
    EXPECT_EQ(written.value("sizeControl").toString(), "global");
    EXPECT_EQ(written.value("roundnessControl").toString(), "global");
    EXPECT_EQ(written.value("opacityControl").toString(), "global");
    EXPECT_EQ(written.value("angleControl").toString(), "off");
    EXPECT_EQ(written.value("scatterControl").toString(), "off");
    EXPECT_EQ(written.value("countControl").toString(), "off");
    EXPECT_TRUE(brush_dynamics_is_default(brush_dynamics_from_json(written)));
    EXPECT_TRUE(brush_dynamics_is_default(brush_dynamics_from_json(QJsonObject{})));

    BrushDynamics odd;
    // A value without a name of its own is written as "off", although reading an unknown name for
    // size would give "global".
    odd.size_control = BrushControlSource(12);
    EXPECT_EQ(brush_dynamics_to_json(odd).value("sizeControl").toString(), "off");
}

TEST(BrushDynamicsJson, ReadWriteReadIsTheIdentityAndStylusInputsAreNotCompared)
{
    // The first reading may change the input: scatter 12 becomes 10, countFadeSteps 100000 is
    // clamped and the unknown key is lost. From then on, writing and reading must change nothing.
    char const* const sources[] = {
        R"({})",
        R"({"sizeJitter": 0.3, "angleControl": "direction", "count": 5, "scatter": 12, "flipYJitter": true,
            "opacityControl": "penPressure", "minimumOpacity": 0.2, "countFadeSteps": 100000, "unknown": 4})",
        R"({"sizeControl": "direction", "angleControl": "global", "count": "3", "scatterBothAxes": true})",
    };
    for (char const* source : sources) {
        BrushDynamics const first = read(source);
        BrushDynamics const second = brush_dynamics_from_json(brush_dynamics_to_json(first));
        EXPECT_TRUE(brush_dynamics_settings_equal(first, second)) << source;
        EXPECT_EQ(brush_dynamics_to_json(first), brush_dynamics_to_json(second)) << source;
    }

    // Pen pressure, the seed and the rotation flag describe a stroke being drawn, so a record that
    // differs only there still counts as default. Minimum roundness is a setting, and 0.5 instead
    // of 0.25 ends that.
    BrushDynamics pressed;
    pressed.pen_pressure = 0.2;
    pressed.seed = 99;
    pressed.has_pen_rotation = true;
    EXPECT_TRUE(brush_dynamics_is_default(pressed));
    pressed.minimum_roundness = 0.5;
    EXPECT_FALSE(brush_dynamics_is_default(pressed));
}

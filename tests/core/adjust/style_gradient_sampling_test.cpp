#include "core/adjust/style_gradient_sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace velmor {
namespace {

LayerStyleGradient two_stop(RgbColor a, RgbColor b, GradientInterpolation interpolation, float midpoint = 0.5f)
{
    LayerStyleGradient g;
    g.color_stops = {{0.0f, a, 0.5f, StyleGradientStopKind::user_color},
        {1.0f, b, midpoint, StyleGradientStopKind::user_color}};
    g.interpolation = interpolation;
    return g;
}

RgbColor gray(std::uint8_t v)
{
    return RgbColor{v, v, v};
}

TEST(GradientPosition, LinearAcrossTheReference)
{
    LayerStyleGradient g;
    g.angle = 0.0f;
    Rect const ref{0, 0, 100, 50};
    EXPECT_NEAR(gradient_position(g, ref, 0, 10), 0.005f, 1e-5f);
    EXPECT_NEAR(gradient_position(g, ref, 99, 10), 0.995f, 1e-5f);
    g.reverse = true;
    EXPECT_NEAR(gradient_position(g, ref, 0, 10), 0.995f, 1e-5f);

    // At 90 degrees it runs from the bottom edge (0) to the top edge (1).
    LayerStyleGradient up;
    EXPECT_LT(gradient_position(up, ref, 50, 49), 0.02f);
    EXPECT_GT(gradient_position(up, ref, 50, 0), 0.98f);

    // The offset moves the centre by a percentage of the reference.
    g.reverse = false;
    g.offset_x = 25.0f;
    EXPECT_NEAR(gradient_position(g, ref, 74, 0), 0.5f - 0.005f, 1e-4f);
}

TEST(GradientPosition, AnAngledLinearGradientSpansTheLineThroughTheCentre)
{
    // The line through the centre of a 100 x 20 rectangle at 45 degrees
    // leaves it through the top and bottom edges, 20 x sqrt(2) long; a
    // pixel 10 pixels right of the centre is 10 cos 45 along it.
    Rect const wide{0, 0, 100, 20};
    LayerStyleGradient g;
    g.angle = 45.0f;
    float const length = 20.0f * std::sqrt(2.0f);
    float const along = 10.0f * std::cos(3.1415927f / 4.0f);
    EXPECT_NEAR(gradient_position(g, wide, 59, 9) - gradient_position(g, wide, 49, 9), along / length, 1e-4f);
    // At 20 degrees over a tall rectangle it leaves through the sides.
    Rect const tall{0, 0, 32, 44};
    g.angle = 20.0f;
    float const across = 32.0f / std::cos(20.0f * 3.1415927f / 180.0f);
    EXPECT_NEAR(gradient_position(g, tall, 20, 21) - gradient_position(g, tall, 10, 21),
        10.0f * std::cos(20.0f * 3.1415927f / 180.0f) / across, 1e-4f);
    // Along an axis it is the rectangle's side, as before.
    g.angle = 0.0f;
    EXPECT_NEAR(gradient_position(g, wide, 59, 9) - gradient_position(g, wide, 49, 9), 0.1f, 1e-5f);
    g.angle = 90.0f;
    EXPECT_NEAR(gradient_position(g, wide, 49, 5) - gradient_position(g, wide, 49, 15), 0.5f, 1e-5f);
}

TEST(GradientPosition, ShapesAndScale)
{
    Rect const ref{10, 20, 100, 100};
    LayerStyleGradient g;
    g.gradient_style = LayerStyleGradientStyle::radial;
    // The centre pixel is half a pixel from the centre.
    EXPECT_NEAR(gradient_position(g, ref, 60, 70), std::sqrt(2.0f) * 0.5f / 50.0f, 1e-5f);
    EXPECT_EQ(gradient_position(g, ref, 10, 20), 1.0f); // corner, clamped
    g.gradient_style = LayerStyleGradientStyle::diamond;
    EXPECT_NEAR(gradient_position(g, ref, 84, 70), 24.5f / 50.0f, 1e-5f);
    g.gradient_style = LayerStyleGradientStyle::reflected;
    g.angle = 0.0f;
    EXPECT_NEAR(gradient_position(g, ref, 84, 70), 2 * 24.5f / 100.0f, 1e-5f);
    EXPECT_NEAR(gradient_position(g, ref, 35, 70), 2 * 24.5f / 100.0f, 1e-5f);
    g.gradient_style = LayerStyleGradientStyle::angle;
    // Straight right of the centre (v = 0.5 px) is half way round.
    EXPECT_NEAR(gradient_position(g, ref, 100, 69), 0.5f, 0.01f);

    // Scale 0 is treated as 0.01.
    LayerStyleGradient zero;
    zero.angle = 0.0f;
    zero.scale = 0.0f;
    LayerStyleGradient hundredth = zero;
    hundredth.scale = 0.01f;
    for (int x : {49, 50, 51, 70}) {
        EXPECT_EQ(gradient_position(zero, ref, x + 10, 30), gradient_position(hundredth, ref, x + 10, 30));
    }
}

TEST(GradientColor, RampSingleStopAndEnds)
{
    LayerStyleGradient none;
    EXPECT_EQ(gradient_color(none, 0.5f), gray(128));
    EXPECT_EQ(gradient_color(none, 0.0f), gray(0));
    EXPECT_EQ(gradient_color(none, 1.0f), gray(255));
    EXPECT_EQ(gradient_stop_opacity(none, 0.3f), 1.0f);

    LayerStyleGradient single;
    single.color_stops = {{0.4f, {10, 20, 30}, 0.5f, StyleGradientStopKind::user_color}};
    for (float p : {0.0f, 0.4f, 0.9f}) {
        EXPECT_EQ(gradient_color(single, p), (RgbColor{10, 20, 30}));
    }

    // Two stops at one location: no division by zero.
    LayerStyleGradient pinch;
    pinch.color_stops = {{0.5f, gray(0), 0.5f, StyleGradientStopKind::user_color},
        {0.5f, gray(255), 0.5f, StyleGradientStopKind::user_color}};
    EXPECT_EQ(gradient_color(pinch, 0.25f), gray(0));
    EXPECT_EQ(gradient_color(pinch, 0.75f), gray(255));
}

TEST(GradientColor, ClassicInterpolationAndMidpoint)
{
    LayerStyleGradient g = two_stop(gray(0), gray(255), GradientInterpolation::classic);
    g.smoothness = 0;
    EXPECT_EQ(gradient_color(g, 0.5f), gray(128)); // 127.5 rounds up
    EXPECT_EQ(gradient_color(g, 0.25f), gray(64));  // 63.75
    // Two stops are smoothed too: with the ends repeated, Catmull-Rom eases
    // in and out, (f + 3f^2 - 2f^3) / 2, and keeps the middle.
    g.smoothness = 4096;
    EXPECT_EQ(gradient_color(g, 0.25f), gray(52)); // 51.8
    EXPECT_EQ(gradient_color(g, 0.5f), gray(128));
    EXPECT_EQ(gradient_color(g, 0.75f), gray(203)); // 203.2

    // Midpoint 0.25 on the second stop: half way at a quarter of the segment.
    LayerStyleGradient mid = two_stop(gray(0), gray(255), GradientInterpolation::classic, 0.25f);
    mid.smoothness = 0;
    EXPECT_EQ(gradient_color(mid, 0.25f), gray(128));
    // f = (0.625 - 0.25) * 0.5 / 0.75 + 0.5 = 0.75: 191.25.
    EXPECT_EQ(gradient_color(mid, 0.625f), gray(191));

    // Three stops: smoothness 0 is linear; full smoothness follows Catmull-Rom.
    LayerStyleGradient three;
    three.color_stops = {{0.0f, gray(0), 0.5f, StyleGradientStopKind::user_color},
        {0.5f, gray(200), 0.5f, StyleGradientStopKind::user_color},
        {1.0f, gray(100), 0.5f, StyleGradientStopKind::user_color}};
    three.smoothness = 0;
    EXPECT_EQ(gradient_color(three, 0.25f), gray(100));
    EXPECT_EQ(gradient_color(three, 0.75f), gray(150));
    three.smoothness = 4096;
    // P0 = P1 = 0, P2 = 200, P3 = 100 at f = 0.5: 0.5 * (-62.5 + 175 + 100) = 106.25.
    EXPECT_EQ(gradient_color(three, 0.25f), gray(106));
}

TEST(GradientColor, LinearLightAndPerceptual)
{
    // Half way between black and white in linear light is sRGB 0.7354: 187.5 -> 188.
    EXPECT_EQ(gradient_color(two_stop(gray(0), gray(255), GradientInterpolation::linear), 0.5f), gray(188));
    // Oklab lightness 0.5 is linear 0.125: sRGB 0.3886 -> 99.
    EXPECT_EQ(gradient_color(two_stop(gray(0), gray(255), GradientInterpolation::perceptual), 0.5f), gray(99));
    // Both keep the end colours.
    for (auto mode : {GradientInterpolation::linear, GradientInterpolation::perceptual}) {
        LayerStyleGradient const g = two_stop({255, 0, 0}, {0, 0, 255}, mode);
        EXPECT_EQ(gradient_color(g, 0.0f), (RgbColor{255, 0, 0}));
        RgbColor const end = gradient_color(g, 0.999999f);
        EXPECT_NEAR(end.b, 255, 1);
        EXPECT_NEAR(end.r, 0, 1);
    }
}

TEST(GradientOpacity, StopsAndMidpoints)
{
    LayerStyleGradient g;
    g.opacity_stops = {{0.2f, 1.0f, 0.5f}, {0.6f, 0.0f, 0.5f}};
    EXPECT_EQ(gradient_stop_opacity(g, 0.1f), 1.0f);
    EXPECT_NEAR(gradient_stop_opacity(g, 0.4f), 0.5f, 1e-6f);
    EXPECT_EQ(gradient_stop_opacity(g, 0.9f), 0.0f);
    g.opacity_stops[1].midpoint = 0.25f;
    EXPECT_NEAR(gradient_stop_opacity(g, 0.3f), 0.5f, 1e-6f);
}

TEST(GradientColor, Dither)
{
    LayerStyleGradient g = two_stop(gray(0), gray(255), GradientInterpolation::classic);
    EXPECT_EQ(gradient_color_dithered(g, 0.3f, 5, 7), gradient_color(g, 0.3f));
    g.dither = true;
    std::set<int> offsets;
    for (int y = -3; y < 20; ++y) {
        for (int x = -3; x < 20; ++x) {
            RgbColor const plain = gradient_color(g, 0.5f);
            RgbColor const dithered = gradient_color_dithered(g, 0.5f, x, y);
            int const offset = int(dithered.r) - int(plain.r);
            EXPECT_GE(offset, -1);
            EXPECT_LE(offset, 2);
            EXPECT_EQ(dithered.r, dithered.g);
            offsets.insert(offset);
            // Fixed per pixel.
            EXPECT_EQ(gradient_color_dithered(g, 0.5f, x, y), dithered);
        }
    }
    EXPECT_EQ(offsets.size(), 4u);
    // Clamped at the ends.
    EXPECT_GE(gradient_color_dithered(g, 0.0f, 1, 1).r, 0);
    EXPECT_LE(gradient_color_dithered(g, 1.0f, 1, 1).r, 255);
}

TEST(GradientNoise, ChannelsStayInTheirLimits)
{
    LayerStyleGradient g;
    g.form = LayerStyleGradientForm::noise;
    g.noise_seed = 1234;
    EXPECT_EQ(gradient_stop_opacity(g, 0.3f), 1.0f);
    g.noise_minimum = {40, 10, 0, 20};
    g.noise_maximum = {40, 60, 100, 20};
    g.noise_add_transparency = true;
    std::set<int> greens;
    for (int i = 0; i <= 100; ++i) {
        float const p = float(i) / 100.0f;
        RgbColor const c = gradient_color(g, p);
        EXPECT_EQ(c.r, 102); // 0.4 * 255
        EXPECT_GE(c.g, 25);
        EXPECT_LE(c.g, 153);
        greens.insert(c.g);
        EXPECT_NEAR(gradient_stop_opacity(g, p), 0.2f, 1e-6f);
    }
    EXPECT_GT(greens.size(), 5u);

    // The seed decides the pattern; the same seed gives the same colours.
    LayerStyleGradient other = g;
    other.noise_seed = 99;
    int differences = 0;
    for (int i = 0; i <= 100; ++i) {
        float const p = float(i) / 100.0f;
        EXPECT_EQ(gradient_color(g, p), gradient_color(g, p));
        differences += gradient_color(g, p) != gradient_color(other, p);
    }
    EXPECT_GT(differences, 50);

    // Full-range HSB with zero saturation is a gray.
    LayerStyleGradient hsb;
    hsb.form = LayerStyleGradientForm::noise;
    hsb.noise_color_model = NoiseColorModel::hsb;
    hsb.noise_minimum = {0, 0, 50, 0};
    hsb.noise_maximum = {100, 0, 50, 100};
    EXPECT_EQ(gradient_color(hsb, 0.37f), gray(128));
}

} // namespace
} // namespace velmor

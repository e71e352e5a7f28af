/*
 * Checks the brush values the canvas stores and what it derives from them: the scaled tip and its
 * cache, the size and shape after pen input, the dab spacing and the choice between dab walk and
 * other painting. Stored values go in through setters and stay unchanged by the pen, since
 * map_pen_input returns a new set for one sample. Tips and dynamics matter in several places,
 * because either one changes which stamp exists and which path paints.
 */
#include "ui/canvas/brush/brush_state.h"

#include "tests/ui/canvas/paint_tools/paint_canvas_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

std::shared_ptr<BrushTip const> square_tip(int side)
{
    BrushTip tip;
    tip.width = tip.height = side;
    tip.coverage.assign(static_cast<std::size_t>(side * side), 255);
    tip.spacing = 0.1;
    return std::make_shared<BrushTip const>(tip);
}

TEST(BrushSettings, SettersClampToTheirRanges)
{
    test::PaintCanvas f;
    struct Case {
        int size, opacity, softness;
        double angle;
        int roundness;
        int want_size, want_opacity, want_softness;
        double want_angle;
        int want_roundness;
    };
    // Angles are clamped, not wrapped: 400 becomes 360 rather than 40, and -200 becomes -180
    // rather than 160. Size and opacity stop at 1, so a brush cannot vanish, while softness may
    // reach 0.
    for (Case const c : {Case{0, 0, -5, 400, 0, 1, 1, 0, 360, 1}, Case{5000, 150, 150, -200, 150, 1024, 100, 100, -180, 100},
             Case{40, 50, 30, 45, 60, 40, 50, 30, 45, 60}}) {
        f.canvas.set_brush_size(c.size);
        f.canvas.set_brush_opacity(c.opacity);
        f.canvas.set_brush_softness(c.softness);
        f.canvas.set_brush_base_shape(c.angle, c.roundness);
        EXPECT_EQ(f.canvas.brush_size(), c.want_size);
        EXPECT_EQ(f.canvas.brush_opacity(), c.want_opacity);
        EXPECT_EQ(f.canvas.brush_softness(), c.want_softness);
        EXPECT_EQ(f.canvas.brush_base_angle_degrees(), c.want_angle);
        EXPECT_EQ(f.canvas.brush_base_roundness(), c.want_roundness);
    }
}

TEST(BrushSettings, AnEmptyTipIsRefusedButItsIdKept)
{
    test::PaintCanvas f;
    BrushTip flat;
    flat.width = 0;
    flat.height = 16;
    f.canvas.set_brush_tip(std::make_shared<BrushTip const>(flat), "flat");
    EXPECT_FALSE(f.canvas.has_brush_tip());
    EXPECT_EQ(f.canvas.brush_tip_id(), "flat");
    // No tip and no dynamics: a plain round brush, no stamp.
    EXPECT_EQ(f.canvas.scaled_brush_tip_for(12, 50), nullptr);
    EXPECT_TRUE(f.canvas.brush_tip_stamp_image(12, 50).isNull());
    // Active dynamics stamp a disc from the default round chain.
    BrushDynamics dynamics;
    dynamics.size_control = BrushDynamicsControl::pen_pressure;
    ASSERT_TRUE(dynamics.active());
    f.canvas.set_brush_dynamics(dynamics);
    std::shared_ptr<ScaledBrushTip const> const disc = f.canvas.scaled_brush_tip_for(20, 0);
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->width, 20);
    QImage const stamp = f.canvas.brush_tip_stamp_image(20, 0);
    EXPECT_EQ(stamp.format(), QImage::Format_Grayscale8);
    // The disc fills the middle of its 20 x 20 square but does not reach the corner, about 13
    // pixels from the centre against a radius of 10.
    EXPECT_GT(qGray(stamp.pixel(10, 10)), 200);
    EXPECT_EQ(qGray(stamp.pixel(0, 0)), 0);
}

TEST(BrushSettings, TheScaledTipCacheDropsItsLeastRecentlyUsedPair)
{
    test::PaintCanvas f;
    f.canvas.set_brush_tip(square_tip(32), "square");
    for (int size = 1; size <= 8; ++size) {
        ASSERT_NE(f.canvas.scaled_brush_tip_for(size * 10, 0), nullptr);
    }
    // Keys run from the least to the most recently used. After sizes 10 to 80 this lookup moves 20
    // to the end, so 10 is the oldest and makes way for 90. That leaves 30, 40, 50, 60, 70, 80,
    // 20, 90, with 20 at index 6.
    ASSERT_NE(f.canvas.scaled_brush_tip_for(20, 0), nullptr); // the second pair becomes the newest
    ASSERT_NE(f.canvas.scaled_brush_tip_for(90, 0), nullptr);
    std::vector<std::pair<int, int>> const keys = f.canvas.scaled_brush_tip_cache_keys();
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys.front(), std::make_pair(30, 0));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), std::make_pair(10, 0)), 0);
    EXPECT_EQ(keys[6], std::make_pair(20, 0));
    EXPECT_EQ(keys.back(), std::make_pair(90, 0));
    // Softness enters the key through the softening margin.
    EXPECT_EQ(softening_margin(12, 100), 3);
    EXPECT_EQ(softening_margin(1, 50), 0);
    // The key holds the margin of 3, not the softness of 100.
    f.canvas.scaled_brush_tip_for(12, 100);
    EXPECT_EQ(f.canvas.scaled_brush_tip_cache_keys().back(), std::make_pair(12, 3));
    // Setting a tip empties the cache (the tip cursor then asks for the brush's own pair).
    f.canvas.set_brush_tip(square_tip(32), "square");
    EXPECT_LE(f.canvas.scaled_brush_tip_cache_keys().size(), 1u);
    std::vector<std::pair<int, int>> const after = f.canvas.scaled_brush_tip_cache_keys();
    EXPECT_EQ(std::count(after.begin(), after.end(), std::make_pair(90, 0)), 0);
}

TEST(BrushSettings, PenPressureAndTiltMapTheStoredBrush)
{
    PenInputSettings settings;
    settings.pressure_size_min_percent = 20;
    settings.pressure_opacity = false;
    PenInputSample sample;
    sample.pressure = 0.5f;
    sample.has_pressure = true;
    EffectiveBrushInput const stored{12, 100, 75, 100, 0.0};
    PenMappingContext plain;
    // A floor of 20 % at half pressure gives 0.2 + 0.8 x 0.5 = 0.6, and 0.6 of 12 is 7.2, so 7.
    // With a tip or brush dynamics the floor does not count: 0.5 x 12 = 6.
    EXPECT_EQ(map_pen_input(stored, settings, sample, plain).size, 7);
    PenMappingContext tip;
    tip.tip_or_brush_dynamics = true;
    EXPECT_EQ(map_pen_input(stored, settings, sample, tip).size, 6);
    // A dynamics size control of its own leaves the Brush's size to the dynamics.
    PenMappingContext own;
    own.brush_with_dynamics = true;
    own.dynamics_active = true;
    own.size_control = BrushDynamicsControl::pen_pressure;
    EXPECT_EQ(map_pen_input(stored, settings, sample, own).size, 12);
    // No sample or pen input off: the stored brush.
    EXPECT_EQ(map_pen_input(stored, settings, std::nullopt, plain).size, 12);
    PenInputSettings off = settings;
    off.enabled = false;
    EXPECT_EQ(map_pen_input(stored, off, sample, plain).size, 12);

    settings.pressure_size = false;
    settings.tilt_shape = true;
    settings.tilt_min_roundness_percent = 35;
    PenInputSample tilted;
    tilted.tilt_x = 45.0f;
    tilted.has_tilt = true;
    EffectiveBrushInput const mapped = map_pen_input(stored, settings, tilted, plain);
    // A tilt of 45 is half of 90 degrees, so the roundness lies halfway between 100 and the
    // minimum of 35: 67.5, rounded to 68. The direction of the tilt sets the angle, 0 along x and
    // 90 along y.
    EXPECT_EQ(mapped.roundness, 68);
    EXPECT_DOUBLE_EQ(mapped.angle, 0.0);
    tilted.tilt_x = 0.0f;
    tilted.tilt_y = 45.0f;
    EXPECT_NEAR(map_pen_input(stored, settings, tilted, plain).angle, 90.0, 1e-5);
}

TEST(BrushSettings, SpacingAndTheChoiceOfPaintingPath)
{
    // Spacing is an eighth of the size, held between 1 and 64: 12 / 8 = 1.5, but 1 / 8 is raised
    // to 1 and 1024 / 8 = 128 is cut to 64.
    for (auto const& [size, spacing] : {std::pair{1, 1.0}, std::pair{12, 1.5}, std::pair{16, 2.0}, std::pair{1024, 64.0}}) {
        EXPECT_DOUBLE_EQ(brush_dab_spacing(size), spacing) << size;
    }
    test::PaintCanvas f;
    auto input = [](int size, int softness) { return EffectiveBrushInput{size, 100, softness, 100, 0.0}; };
    EXPECT_TRUE(f.canvas.brush_uses_dab_stroke(input(12, 50), false));
    EXPECT_FALSE(f.canvas.brush_uses_dab_stroke(input(1, 50), false));
    EXPECT_FALSE(f.canvas.brush_uses_dab_stroke(input(12, 0), false));
    BrushDynamics dynamics;
    dynamics.size_control = BrushDynamicsControl::pen_pressure;
    f.canvas.set_brush_dynamics(dynamics);
    EXPECT_FALSE(f.canvas.brush_uses_dab_stroke(input(12, 50), false));
    EXPECT_TRUE(f.canvas.brush_uses_dab_stroke(input(12, 50), true)); // the Eraser never uses dynamics
    f.canvas.set_brush_tip(square_tip(8), "square");
    // Unlike dynamics, a tip takes the Eraser off the dab walk too.
    EXPECT_FALSE(f.canvas.brush_uses_dab_stroke(input(12, 50), true));
}

} // namespace

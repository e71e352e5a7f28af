// The whole-row road of adjustment layers against the per-pixel road: the
// same bytes for every colour of the 8-bit cube, and the same mixing by mask,
// opacity and Blend If.
#include "render/walk/layer_tree_compositor.h"
#include "render/targets/rgba_buffer_target.h"
#include "tests/render/render_test_support.h"

#include "core/adjust/adjustment_layer.h"
#include "core/adjust/apply_adjustment.h"
#include "core/adjust/hue_saturation_pairs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace velmor {
namespace {

// One adjustment under test: name marks it in failure messages, and settings feeds both the layer
// that is rendered and, in the cube test, the expected colours.
struct RowRoadCase {
    std::string name;
    AdjustmentSettings settings;
};

std::vector<RowRoadCase> row_road_cases()
{
    std::vector<RowRoadCase> cases;
    // Builds each case from a fresh AdjustmentSettings, so a lambda states just the fields it
    // needs and nothing carries over from the case before.
    auto add = [&](std::string name, auto change) {
        AdjustmentSettings settings;
        change(settings);
        cases.push_back({std::move(name), settings});
    };
    add("levels", [](AdjustmentSettings& s) {
        s.kind = AdjustmentKind::levels;
        s.levels.master = LevelsRecord{12, 230, 140, 5, 250};
        // Blue gets a record of its own on top of the master one, so a road that mixes up its
        // channel tables gives wrong bytes here.
        s.levels.blue = LevelsRecord{0, 200, 80, 0, 255};
    });
    add("curves", [](AdjustmentSettings& s) {
        s.kind = AdjustmentKind::curves;
        s.curves.rgb = {{0, 0}, {64, 40}, {190, 220}, {255, 255}};
        s.curves.red = {{0, 10}, {255, 240}};
    });
    add("hue shift", [](AdjustmentSettings& s) {
        s.kind = AdjustmentKind::hue_saturation;
        s.hue_saturation = HueSaturationAdjustment{35, 20, -10, false, 0, 25, 0};
    });
    add("hue extremes", [](AdjustmentSettings& s) {
        s.kind = AdjustmentKind::hue_saturation;
        s.hue_saturation = HueSaturationAdjustment{-180, -100, 100, false, 0, 25, 0};
    });
    add("saturation only", [](AdjustmentSettings& s) {
        s.kind = AdjustmentKind::hue_saturation;
        s.hue_saturation = HueSaturationAdjustment{0, 60, 0, false, 0, 25, 0};
    });
    add("colorize", [](AdjustmentSettings& s) {
        s.kind = AdjustmentKind::hue_saturation;
        // With colorize on, the cube test does not count this case among those with lanes and
        // renders it once.
        s.hue_saturation = HueSaturationAdjustment{0, 0, 0, true, 200, 60, -20};
    });
    add("colour balance", [](AdjustmentSettings& s) {
        s.kind = AdjustmentKind::color_balance;
        s.cyan_red = 30;
        s.magenta_green = -60;
        s.yellow_blue = 100;
    });
    return cases;
}

// Every colour of the cube once: red and green across, blue in tiles.
PixelBuffer colour_cube()
{
    // 4096 x 4096 is exactly 2^24 pixels, one for each value of i. The bytes are filled by one
    // running pointer, so the test relies on rows lying one after another without padding.
    PixelBuffer cube(4096, 4096, PixelFormat::rgba8());
    std::uint8_t* bytes = cube.data().data();
    for (std::uint32_t i = 0; i < (1u << 24); ++i, bytes += 4) {
        // The index is the colour itself: i = 0xC86432 gives (200, 100, 50). The checking loop
        // takes i apart in the same order, so the two must change together.
        bytes[0] = std::uint8_t(i >> 16);
        bytes[1] = std::uint8_t(i >> 8);
        bytes[2] = std::uint8_t(i);
        bytes[3] = 255;
    }
    return cube;
}

// Draws source as the bottom layer with the adjustment above it, over the whole canvas. The target
// writes into out, which therefore has to outlive the walk.
PixelBuffer render_under(PixelBuffer const& source, Layer const& adjustment)
{
    PixelBuffer out(source.width(), source.height(), PixelFormat::rgba8());
    render_detail::RgbaBufferTarget target(out);
    std::vector<Layer> const layers{test::pixel_layer(1, source), adjustment};
    render_detail::composite_layers(
        target, layers, Rect::from_size(source.width(), source.height()), nullptr, true, nullptr, nullptr);
    return out;
}

Layer row_road_adjustment(AdjustmentSettings const& settings)
{
    Layer layer(7, "adjustment", LayerKind::adjustment);
    configure_adjustment_layer(layer, settings);
    return layer;
}

TEST(AdjustmentRowRoad, EveryColourOfTheCubeMatchesThePerColourMapping)
{
    PixelBuffer const cube = colour_cube();
    // Some 16.7 million entries, allocated once and overwritten for each case.
    std::vector<RgbColor> want(std::size_t(1) << 24);
    for (RowRoadCase const& c : row_road_cases()) {
        // The expected colours do not depend on the lane width, so they are worked out once per
        // case, ahead of the lane loop.
        for (std::uint32_t i = 0; i < (1u << 24); ++i) {
            want[i] = apply_adjustment_to_color(
                RgbColor{std::uint8_t(i >> 16), std::uint8_t(i >> 8), std::uint8_t(i)}, c.settings);
        }
        // Only hue/saturation has vector lanes; its narrower lanes are checked too.
        using Lanes = detail::HueSaturationLanes;
        bool const lanes = c.settings.kind == AdjustmentKind::hue_saturation && !c.settings.hue_saturation.colorize;
        // The avx512 pass runs for all cases and the narrower two for those with lanes. That makes
        // 13 renders: three hue/saturation cases three times and the other four once.
        for (Lanes widest : {Lanes::avx512, Lanes::avx2, Lanes::scalar}) {
            if (widest != Lanes::avx512 && !lanes) {
                continue;
            }
            // The limit outlives the call, so it is put back to the widest setting straight after
            // the render, before any check, and later cases and tests do not inherit it.
            detail::limit_hue_saturation_lanes(widest);
            PixelBuffer const out = render_under(cube, row_road_adjustment(c.settings));
            detail::limit_hue_saturation_lanes(Lanes::avx512);
            char const* const wide = widest == Lanes::avx512 ? "" : widest == Lanes::avx2 ? " (avx2)" : " (scalar)";
            std::uint8_t const* bytes = out.data().data();
            std::uint32_t mismatches = 0;
            for (std::uint32_t i = 0; i < (1u << 24); ++i, bytes += 4) {
                RgbColor const w = want[i];
                if (bytes[0] != w.r || bytes[1] != w.g || bytes[2] != w.b || bytes[3] != 255) {
                    // Counts every wrong colour but prints the first three, since a broken mapping
                    // could otherwise write millions of messages. std::hex stays in force on the
                    // stream, so the channel values are printed in hex too: 200 appears as c8.
                    if (++mismatches <= 3) {
                        ADD_FAILURE() << c.name << wide << ": colour " << std::hex << i
                                      << " became " << int(bytes[0]) << "," << int(bytes[1]) << "," << int(bytes[2])
                                      << " instead of " << int(w.r) << "," << int(w.g) << "," << int(w.b);
                    }
                }
            }
            EXPECT_EQ(mismatches, 0u) << c.name;
        }
    }
}

// The roads against the per-pixel one on random colours and alphas (some
// transparent): a layer that covers fully is adjusted in place, one with a
// mask, opacities or Blend If is mixed a row at a time, and inside an
// isolated group (a scratch target) both go through the row copies.
TEST(AdjustmentRowRoad, MasksOpacityAndBlendIfMixAsPerPixel)
{
    PixelBuffer source(300, 40, PixelFormat::rgba8());
    // std::mt19937 gives the same sequence for a seed on every platform, so a failure can be
    // repeated. The source draws first and the mask second; swapping them changes the data of
    // both.
    std::mt19937 random(17);
    for (std::uint8_t& byte : source.data()) {
        byte = std::uint8_t(random());
    }
    for (int x = 0; x < 300; x += 7) {
        // Clears one pixel in every seventh column, 43 in all, walking down the rows as it goes: x
        // = 42 lands in row 2. Runs of different lengths arise between them.
        source.pixel(x, x % 40)[3] = 0; // transparent pixels split the runs
    }
    LayerMask mask;
    // The mask spans columns 20 to 219 and rows 5 to 34 of the 300 x 40 canvas, so rows cross from
    // the default value 90 into mask pixels and back out.
    mask.bounds = Rect{20, 5, 200, 30};
    mask.default_color = 90;
    mask.pixels = PixelBuffer(200, 30, PixelFormat::gray8());
    for (std::uint8_t& byte : mask.pixels.data()) {
        byte = std::uint8_t(random());
    }
    struct Cover {
        char const* name;
        bool mixed; // mask, opacities and Blend If
        bool in_group;
    };
    for (Cover const cover : {Cover{"full", false, false}, Cover{"mixed", true, false}, Cover{"full in a group", false, true},
             Cover{"mixed in a group", true, true}}) {
        for (RowRoadCase const& c : row_road_cases()) {
            Layer layer = row_road_adjustment(c.settings);
            if (cover.mixed) {
                layer.set_opacity(0.7f);
                layer.set_fill_opacity(0.9f);
                layer.set_mask(mask);
                LayerBlendIf blend_if;
                // One range reads the colour below and the other the layer's own colour, so both
                // kinds of Blend If weight enter the mix.
                blend_if.gray_underlying = BlendIfThresholds{30, 60, 200, 240};
                blend_if.red_source = BlendIfThresholds{0, 20, 235, 250};
                layer.set_blend_if(blend_if, true);
            }
            // Builds target and layers anew on each call, so the two renders differ in nothing but
            // the switch set before them.
            auto render = [&] {
                PixelBuffer out(source.width(), source.height(), PixelFormat::rgba8());
                render_detail::RgbaBufferTarget target(out);
                std::vector<Layer> layers{test::pixel_layer(1, source), layer};
                if (cover.in_group) {
                    Layer group = test::group_of(9, layers);
                    // Normal mode isolates the group. Left as pass-through, the adjustment could
                    // work on the outer target and the scratch would go untested.
                    group.set_blend_mode(BlendMode::normal);
                    layers = {group};
                }
                render_detail::composite_layers(
                    target, layers, Rect::from_size(source.width(), source.height()), nullptr, true, nullptr, nullptr);
                return out;
            };
            // The accessor returns a reference to a switch that outlives the test. The per-pixel
            // render goes first so that each round ends with the row roads allowed again.
            render_detail::adjustment_row_roads_allowed() = false;
            PixelBuffer const per_pixel = render();
            render_detail::adjustment_row_roads_allowed() = true;
            PixelBuffer const rows = render();
            auto const a = per_pixel.data();
            auto const b = rows.data();
            // The form of std::equal with four iterators also compares the lengths, so a shorter
            // buffer cannot pass as equal.
            EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << cover.name << ", " << c.name;
            // Two roads that both did nothing would agree with each other. Requiring a change from
            // the source rules that out, so each new case must alter at least one byte.
            EXPECT_FALSE(std::equal(a.begin(), a.end(), source.data().begin(), source.data().end()))
                << cover.name << ", " << c.name;
        }
    }
}

} // namespace
} // namespace velmor

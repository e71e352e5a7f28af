/*
 * Checks the colour, gradient and pattern overlay renderers by handing them a blend callback and
 * looking at what they send to it. One test lets the callback blend into a real RGBA canvas and
 * compares the resulting bytes; the others pass a Recorder, which keeps colour, mode and amount by
 * position, so weights can be checked before any blending. Pixels are placed by a separate layer
 * rect, so expected positions are in that rect's space, not indices into the layer's own buffer.
 * Expected amounts are products of effect opacity, layer opacity and, where present, mask,
 * gradient or pattern opacity.
 */
#include "render/effects/overlay_effects.h"

#include "render/targets/rgba_buffer_target.h"
#include "render/targets/target_operations.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

namespace velmor {
namespace {

using namespace render_detail;

struct Write {
    RgbColor color;
    BlendMode mode = BlendMode::normal;
    float amount = 0.0f;
};

// Every write an effect makes, by pixel; a second write to a pixel fails the test.
struct Recorder {
    std::map<std::pair<int, int>, Write> writes;

    // The returned callback holds a pointer to this recorder, so the recorder must stay alive and
    // in place while a renderer uses it. On a repeated position emplace keeps the first write and
    // reports false, which is what fails the test.
    auto blend()
    {
        return [this](int x, int y, RgbColor color, BlendMode mode, float amount) {
            EXPECT_TRUE(writes.emplace(std::pair{x, y}, Write{color, mode, amount}).second) << x << "," << y;
        };
    }

    // Gives 0 both for a position never written and for one written with amount 0; tests that need
    // to tell these apart look at `writes` itself.
    float amount(int x, int y) const
    {
        auto const found = writes.find({x, y});
        return found == writes.end() ? 0.0f : found->second.amount;
    }
};

Layer opaque_layer(int width, int height)
{
    return test::alpha_layer(3, width, height, [](int, int) { return std::uint8_t(255); });
}

// A mask over the layer rect that hides column `hidden_x` and halves the rest.
LayerMask column_mask(Rect bounds, int hidden_x)
{
    LayerMask mask;
    mask.bounds = bounds;
    mask.pixels = PixelBuffer(bounds.width, bounds.height, PixelFormat::gray8());
    for (int y = 0; y < bounds.height; ++y) {
        // x counts from the mask's own left edge while hidden_x is in the space of `bounds`, hence
        // the added bounds.x: with bounds.x = 10 and hidden_x = 11, column x = 1 gets 0. The other
        // columns get 102, a weight of 102 / 255 = 0.4.
        for (int x = 0; x < bounds.width; ++x) {
            *mask.pixels.pixel(x, y) = bounds.x + x == hidden_x ? 0 : 102;
        }
    }
    return mask;
}

TEST(ColorOverlay, ReplacesTheColourOfAnOpaqueLayerExactly)
{
    Layer const layer = opaque_layer(3, 2);
    Rect const layer_rect{2, 1, 3, 2};
    PixelBuffer canvas(8, 4, PixelFormat::rgba8());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = canvas.pixel(x, y);
            p[0] = 200;
            p[1] = 100;
            p[2] = 50;
            p[3] = 255;
        }
    }
    RgbaBufferTarget target(canvas);
    ColorOverlayEffect overlay;
    overlay.color = RgbColor{10, 20, 30};
    // Adapts the renderer's callback to blend_pixel, which takes the target and an Rgb8.
    auto const into_target = [&](int x, int y, RgbColor c, BlendMode mode, float amount) {
        blend_pixel(target, x, y, Rgb8{c.r, c.g, c.b}, mode, amount);
    };
    // The render rect spans the whole canvas, so it is the layer rect alone that must keep the
    // surrounding pixels unchanged.
    render_color_overlay(into_target, layer, layer.pixels(), Rect{0, 0, 8, 4}, layer_rect, overlay, std::nullopt);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool const inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            std::uint8_t const* p = canvas.pixel(x, y);
            EXPECT_EQ((test::Rgba{p[0], p[1], p[2], p[3]}),
                inside ? (test::Rgba{10, 20, 30, 255}) : (test::Rgba{200, 100, 50, 255}))
                << x << "," << y;
        }
    }
}

TEST(ColorOverlay, IsWeightedByLayerOpacityAlphaAndMaskInsideTheRenderRect)
{
    // Pixels 0 to 2 are opaque and pixel 3 is transparent; with the layer rect at x = 10 they land
    // on 10 to 13.
    Layer layer = test::alpha_layer(3, 4, 1, [](int x, int) { return std::uint8_t(x == 3 ? 0 : 255); });
    Rect const layer_rect{10, 0, 4, 1};
    layer.set_opacity(0.5f);
    ColorOverlayEffect overlay;
    overlay.blend_mode = BlendMode::multiply;
    overlay.opacity = 0.8f;

    Recorder plain;
    render_color_overlay(plain.blend(), layer, layer.pixels(), Rect{0, 0, 20, 1}, layer_rect, overlay, std::nullopt);
    EXPECT_EQ(plain.writes.size(), 3u); // the transparent pixel gets nothing
    EXPECT_FLOAT_EQ(plain.amount(10, 0), 0.8f * 0.5f);
    EXPECT_EQ(plain.writes.at({10, 0}).mode, BlendMode::multiply);
    // The overlay's colour is not set above, so this also pins its default to red.
    EXPECT_EQ(plain.writes.at({10, 0}).color, (RgbColor{255, 0, 0}));

    // Only the part of the render rect inside the layer is touched.
    Recorder clipped;
    render_color_overlay(clipped.blend(), layer, layer.pixels(), Rect{11, 0, 1, 1}, layer_rect, overlay, std::nullopt);
    ASSERT_EQ(clipped.writes.size(), 1u);
    EXPECT_FLOAT_EQ(clipped.amount(11, 0), 0.4f);

    layer.set_mask(column_mask(layer_rect, 11));
    Recorder masked;
    render_color_overlay(masked.blend(), layer, layer.pixels(), Rect{0, 0, 20, 1}, layer_rect, overlay, std::nullopt);
    // Looks for the entry itself, since a write with amount 0 would pass a check through amount().
    EXPECT_EQ(masked.writes.count({11, 0}), 0u);
    // Mask 0.4 times effect opacity 0.8 times layer opacity 0.5 gives 0.16.
    EXPECT_FLOAT_EQ(masked.amount(10, 0), 0.4f * 0.8f * 0.5f);

    // One recorder serves both the disabled and the zero-opacity call, so a write from either
    // leaves it non-empty.
    Recorder none;
    ColorOverlayEffect off = overlay;
    off.enabled = false;
    render_color_overlay(none.blend(), layer, layer.pixels(), Rect{0, 0, 20, 1}, layer_rect, off, std::nullopt);
    off.enabled = true;
    off.opacity = 0.0f;
    render_color_overlay(none.blend(), layer, layer.pixels(), Rect{0, 0, 20, 1}, layer_rect, off, std::nullopt);
    EXPECT_TRUE(none.writes.empty());
}

// Black at every position, opacity rising from 0 at the left of the
// reference to 1 at its right, laid along x.
GradientOverlayEffect rising_opacity_overlay(bool align_with_layer)
{
    // With the colour constant, the recorded amount equals the gradient position t for an opaque,
    // unmasked layer at full opacity, so tests can read t straight from it.
    GradientOverlayEffect overlay;
    overlay.gradient.color_stops = {{0.0f, RgbColor{0, 0, 0}}, {1.0f, RgbColor{0, 0, 0}}};
    overlay.gradient.opacity_stops = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    overlay.gradient.angle = 0.0f;
    overlay.gradient.align_with_layer = align_with_layer;
    return overlay;
}

TEST(GradientOverlay, AlignsWithTheVisiblePixelsOrTheLayerRect)
{
    // Eight pixels at x 10..17; only x 12..15 are visible.
    Layer const layer = test::alpha_layer(3, 8, 1, [](int x, int) { return std::uint8_t(x >= 2 && x < 6 ? 255 : 0); });
    Rect const layer_rect{10, 0, 8, 1};
    Rect const render{0, 0, 30, 1};

    // Position t = (x + 0.5 - reference x) / reference width.
    Recorder aligned;
    render_gradient_overlay(aligned.blend(), layer, layer.pixels(), render, layer_rect, rising_opacity_overlay(true),
        std::nullopt);
    EXPECT_EQ(aligned.writes.size(), 4u);
    // The visible pixels start at 12 and are 4 wide: (12.5 - 12) / 4 = 0.125, and for x = 15, 3.5
    // / 4 = 0.875.
    EXPECT_FLOAT_EQ(aligned.amount(12, 0), 0.125f);
    EXPECT_FLOAT_EQ(aligned.amount(15, 0), 0.875f);
    EXPECT_EQ(aligned.writes.at({15, 0}).color, (RgbColor{0, 0, 0}));

    Recorder unaligned;
    render_gradient_overlay(unaligned.blend(), layer, layer.pixels(), render, layer_rect,
        rising_opacity_overlay(false), std::nullopt);
    // Here the reference is the layer rect, starting at 10 and 8 wide, so the transparent pixels
    // on the left push t up to (12.5 - 10) / 8.
    EXPECT_FLOAT_EQ(unaligned.amount(12, 0), 2.5f / 8.0f);
    EXPECT_FLOAT_EQ(unaligned.amount(15, 0), 5.5f / 8.0f);
}

TEST(GradientOverlay, AFullyTransparentLayerFallsBackToTheLayerRectAndDrawsNothing)
{
    Layer const layer = test::alpha_layer(3, 5, 2, [](int, int) { return std::uint8_t(0); });
    Rect const layer_rect{4, 6, 5, 2};
    GradientOverlayEffect const overlay = rising_opacity_overlay(true);
    // With no visible pixel there are no bounds to align to, and the layer rect stands in even
    // though alignment is on.
    EXPECT_EQ(gradient_overlay_reference(layer, layer.pixels(), layer_rect, overlay.gradient), layer_rect);
    Recorder recorder;
    render_gradient_overlay(recorder.blend(), layer, layer.pixels(), Rect{0, 0, 20, 20}, layer_rect, overlay,
        std::nullopt);
    EXPECT_TRUE(recorder.writes.empty());
}

// Texel x of a 3 x 1 pattern has red 10 x + 1 and alpha 51 (0.2).
PatternStore store_with_pattern()
{
    PatternStore store;
    PatternResource resource;
    resource.id = "p-1";
    resource.name = "Stripes";
    resource.pixels = PixelBuffer(3, 1, PixelFormat::rgba8());
    for (int x = 0; x < 3; ++x) {
        std::uint8_t* p = resource.pixels.pixel(x, 0);
        p[0] = std::uint8_t(10 * x + 1);
        p[3] = 51;
    }
    store.adopt(resource);
    return store;
}

TEST(PatternOverlay, RepeatsFromThePhaseAndTheLayersReferencePoint)
{
    PatternStore const store = store_with_pattern();
    Layer layer = opaque_layer(6, 1);
    layer.set_opacity(0.5f);
    Rect const layer_rect{0, 0, 6, 1};
    PatternOverlayEffect overlay;
    overlay.pattern_id = "p-1";
    overlay.opacity = 0.8f;
    overlay.phase_x = 1.0f;
    overlay.link_with_layer = false;

    Recorder unlinked;
    render_pattern_overlay(unlinked.blend(), layer, layer.pixels(), Rect{0, 0, 6, 1}, layer_rect, overlay,
        std::nullopt, &store);
    // Stops the test here if a pixel is missing, because at() below would throw.
    ASSERT_EQ(unlinked.writes.size(), 6u);
    for (int x = 0; x < 6; ++x) {
        // Adding 3 before the second remainder is needed because % keeps the sign in C++: at x =
        // 0, -1 % 3 is -1, which becomes texel 2 and red 21.
        int const texel = ((x - 1) % 3 + 3) % 3;
        EXPECT_EQ(unlinked.writes.at({x, 0}).color.r, 10 * texel + 1) << x;
        EXPECT_FLOAT_EQ(unlinked.amount(x, 0), 0.5f * (0.8f * 0.2f)) << x;
    }

    // Linked, the reference point (2, 0) moves texel 0 on to x = 3.
    set_layer_effects_reference_point(layer, 2.0, 0.0);
    overlay.link_with_layer = true;
    Recorder linked;
    render_pattern_overlay(linked.blend(), layer, layer.pixels(), Rect{0, 0, 6, 1}, layer_rect, overlay,
        std::nullopt, &store);
    // Phase 1 and reference x 2 add up to a shift of 3, a whole pattern width, so x = 0 and x = 3
    // both show texel 0, and x = 5 shows texel 2 with red 21.
    EXPECT_EQ(linked.writes.at({3, 0}).color.r, 1);
    EXPECT_EQ(linked.writes.at({0, 0}).color.r, 1);
    EXPECT_EQ(linked.writes.at({5, 0}).color.r, 21);
}

TEST(PatternOverlay, AMissingStorePatternOrUnreadablePatternDrawsNothing)
{
    PatternStore store = store_with_pattern();
    PatternResource gray;
    gray.id = "gray";
    // This pattern is in the store, so its lookup can succeed; it is the gray8 format that must
    // lead to no writes.
    gray.pixels = PixelBuffer(2, 2, PixelFormat::gray8());
    store.adopt(gray);
    Layer const layer = opaque_layer(4, 4);
    PatternOverlayEffect overlay;
    Rect const rect{0, 0, 4, 4};
    for (char const* id : {"not-there", "", "gray"}) {
        overlay.pattern_id = id;
        Recorder recorder;
        render_pattern_overlay(recorder.blend(), layer, layer.pixels(), rect, rect, overlay, std::nullopt, &store);
        EXPECT_TRUE(recorder.writes.empty()) << id;
    }
    // Uses an id the store does hold, so that the null store is the one reason left for drawing
    // nothing.
    overlay.pattern_id = "p-1";
    Recorder without_store;
    render_pattern_overlay(without_store.blend(), layer, layer.pixels(), rect, rect, overlay, std::nullopt, nullptr);
    EXPECT_TRUE(without_store.writes.empty());
}

} // namespace
} // namespace velmor

/*
 * Renders rows one to three pixels wide through the layer walk and compares single pixels with
 * expected colours, for groups, clipping groups, adjustment layers and Blend If. Layers are listed
 * from bottom to top; small helpers build them by value, and composite wraps a fresh row in a
 * target, walks the list over it and returns the row. Expected colours mostly come from blend_rgb,
 * over_opaque or the adjustment's lookup table, so what is tested is how the walk combines these
 * steps. Many rows put a covered pixel beside an uncovered one, so a single render shows both the
 * effect and its limit.
 */
#include "render/flatten/flatten_rgba8.h"
#include "render/walk/layer_tree_compositor.h"
#include "render/targets/rgba_buffer_target.h"
#include "tests/render/render_test_support.h"

#include "core/adjust/adjustment_layer.h"
#include "core/adjust/apply_adjustment.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using test::Rgba;

using test::blue;
using test::red;
using test::green;
using test::clear;

// For tests that need exact starting pixels in the target itself. The buffer comes in by value, is
// drawn on and is handed back, so the caller's row stays as it was.
PixelBuffer composite_onto(PixelBuffer buffer, std::vector<Layer> const& layers)
{
    render_detail::RgbaBufferTarget target(buffer);
    render_detail::composite_layers(target, layers, Rect::from_size(buffer.width(), 1), nullptr, true, nullptr,
        nullptr);
    return buffer;
}

// The backdrop is written straight into the target and is not a layer. With the default clear
// backdrop, the alpha of the result tells how much the layers themselves drew.
PixelBuffer composite(int width, std::vector<Layer> const& layers, Rgba backdrop = clear)
{
    PixelBuffer buffer = test::solid_row(width, backdrop);
    render_detail::RgbaBufferTarget target(buffer);
    render_detail::composite_layers(target, layers, Rect::from_size(width, 1), nullptr, true, nullptr, nullptr);
    return buffer;
}

// Sets alpha to 255, so it suits results over an opaque backdrop.
Rgba rgb_of(Rgb8 c)
{
    return {c[0], c[1], c[2], 255};
}

// Takes a copy and returns it with the flag set, so a caller's layer stays unclipped and
// temporaries can be wrapped in place.
Layer clipped(Layer layer)
{
    layer.set_clipped(true);
    return layer;
}

// One mask value per pixel from x = 0, where 255 shows the layer and 0 hides it. The default
// colour is left alone; a test whose row is wider than the mask has to set it.
LayerMask row_mask(std::initializer_list<int> values)
{
    LayerMask mask;
    mask.bounds = Rect{0, 0, int(values.size()), 1};
    mask.pixels = PixelBuffer(mask.bounds.width, 1, PixelFormat::gray8());
    int x = 0;
    for (int v : values) {
        *mask.pixels.pixel(x++, 0) = std::uint8_t(v);
    }
    return mask;
}

// --- Groups -----------------------------------------------------------------

// A Multiply child of gray 128 over a backdrop of (200, 100, 50): inside a
// pass-through group it multiplies the backdrop; inside an isolated group it
// multiplies nothing and the group shows the child's own colour.
constexpr Rgba backdrop_color{200, 100, 50, 255};
using test::gray;

Layer multiply_child()
{
    Layer child = test::pixel_layer(11, test::solid_row(2, gray));
    child.set_blend_mode(BlendMode::multiply);
    return child;
}

// The source colour goes first and the backdrop second. 128 over 200 gives 200 * 128 / 255, about
// 100, so the whole result is near (100, 50, 25).
Rgba multiplied()
{
    return rgb_of(blend_rgb({128, 128, 128}, {200, 100, 50}, BlendMode::multiply));
}

// In an isolated group the child finds nothing to multiply and stays gray, and then the group's
// own mode meets the backdrop. Multiply lands on the same colour as pass-through, so the screen
// case, near (228, 178, 153), is the one that shows the group's mode at work and not the child's.
TEST(GroupComposite, ModeDecidesBetweenPassThroughAndIsolation)
{
    struct Case {
        char const* name;
        BlendMode mode;
        Rgba expected;
    };
    Case const cases[] = {
        {"pass through", BlendMode::pass_through, multiplied()},
        {"normal (isolated)", BlendMode::normal, gray},
        // Isolated, then the group itself multiplies its flat result.
        {"multiply (isolated)", BlendMode::multiply, multiplied()},
        {"screen (isolated)", BlendMode::screen, rgb_of(blend_rgb({128, 128, 128}, {200, 100, 50}, BlendMode::screen))},
    };
    for (Case const& c : cases) {
        Layer group = test::group_of(10, {multiply_child()});
        group.set_blend_mode(c.mode);
        PixelBuffer out = composite(2, {group}, backdrop_color);
        EXPECT_EQ(test::pixel_at(out, 0), c.expected) << c.name;
    }
}

// Opacity and fill opacity multiply for a group without effects: 0.5 and 0.5 leave 0.25 of red
// over blue. The mask weighs each pixel on top of that, so a mask value of 0 gives back the plain
// backdrop at any opacity.
TEST(GroupComposite, OpacityFillOpacityAndMaskOfAnIsolatedGroup)
{
    struct Case {
        char const* name;
        float opacity;
        float fill;
        bool masked;
        std::array<Rgba, 2> expected;
    };
    Rgba const half = test::over_opaque(blue, red, 0.5);   // (128, 0, 128)
    Rgba const quarter = test::over_opaque(blue, red, 0.25); // (64, 0, 191)
    Case const cases[] = {
        {"full", 1.0f, 1.0f, false, {red, red}},
        {"half opacity", 0.5f, 1.0f, false, {half, half}},
        {"half fill", 1.0f, 0.5f, false, {half, half}},
        {"both halves", 0.5f, 0.5f, false, {quarter, quarter}},
        {"masked", 1.0f, 1.0f, true, {red, blue}},
        {"masked at half opacity", 0.5f, 1.0f, true, {half, blue}},
    };
    for (Case const& c : cases) {
        Layer group = test::group_of(10, {test::pixel_layer(11, test::solid_row(2, red))});
        // Needed because group_of leaves the group as pass-through, which the walk handles in
        // another way.
        group.set_blend_mode(BlendMode::normal);
        group.set_opacity(c.opacity);
        group.set_fill_opacity(c.fill);
        if (c.masked) {
            group.set_mask(row_mask({255, 0}));
        }
        PixelBuffer out = composite(2, {group}, blue);
        EXPECT_EQ(test::pixel_at(out, 0), c.expected[0]) << c.name;
        EXPECT_EQ(test::pixel_at(out, 1), c.expected[1]) << c.name;
    }
}

TEST(GroupComposite, FadedOrMaskedPassThroughGroupMixesWithTheBackdrop)
{
    Rgba const m = multiplied();
    // The child first multiplies the backdrop at full strength, and the group's opacity then mixes
    // that result with the untouched backdrop: red goes from 200 to about 100, and back to about
    // 150 at half opacity.
    Rgba const mixed = test::over_opaque(backdrop_color, m, 0.5);
    {
        Layer group = test::group_of(10, {multiply_child()});
        group.set_opacity(0.5f);
        PixelBuffer out = composite(2, {group}, backdrop_color);
        EXPECT_EQ(test::pixel_at(out, 0), mixed);
    }
    {
        Layer group = test::group_of(10, {multiply_child()});
        group.set_mask(row_mask({255, 0}));
        PixelBuffer out = composite(2, {group}, backdrop_color);
        EXPECT_EQ(test::pixel_at(out, 0), m);
        // A mask value of 0 must return the backdrop exactly, although the child inside the group
        // has already multiplied it.
        EXPECT_EQ(test::pixel_at(out, 1), backdrop_color);
    }
    {
        // A disabled mask leaves the straight road.
        Layer group = test::group_of(10, {multiply_child()});
        LayerMask mask = row_mask({255, 0});
        mask.disabled = true;
        group.set_mask(mask);
        PixelBuffer out = composite(2, {group}, backdrop_color);
        // Pixel 1 is the telling one: its mask value is 0, so it would keep the backdrop colour if
        // the disabled mask still counted.
        EXPECT_EQ(test::pixel_at(out, 1), m);
    }
}

TEST(GroupComposite, FadedPassThroughGroupOverTransparentPixels)
{
    // Over nothing, a half-faded pass-through group of an opaque red child is
    // red at half alpha, like the same group drawn isolated.
    Layer group = test::group_of(10, {test::pixel_layer(11, test::solid_row(1, red))});
    group.set_opacity(0.5f);
    PixelBuffer out = composite(1, {group});
    // Half of 255 is 127.5, rounded to 128. The colour stays at full red: mixing with an empty
    // pixel lowers the alpha and must not darken the colour.
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{255, 0, 0, 128}));
}

TEST(GroupComposite, PassThroughGroupWithBlendIfIsBlendedAsNormal)
{
    // The group's gray source range drops its dark pixel; the light one is
    // drawn in Normal mode (not multiplied by the backdrop) at half opacity.
    Rgba const dark{50, 50, 50, 255};
    Rgba const light{200, 200, 200, 255};
    Layer child = test::pixel_layer(11, test::pixel_row({dark, light}));
    Layer group = test::group_of(10, {child});
    LayerBlendIf blend_if;
    // The two equal lower thresholds make a hard edge at gray 100: the pixel of 50 falls out
    // entirely and the one of 200 counts in full. The group's mode is not set, so it is still
    // pass-through when Blend If comes into play.
    blend_if.gray_source = BlendIfThresholds{100, 100, 255, 255};
    group.set_blend_if(blend_if, true);
    group.set_opacity(0.5f);
    PixelBuffer out = composite(2, {group}, blue);
    EXPECT_EQ(test::pixel_at(out, 0), blue);
    EXPECT_EQ(test::pixel_at(out, 1), test::over_opaque(blue, light, 0.5));
}

TEST(GroupComposite, HiddenGroupsAndChildren)
{
    Layer hidden_child = test::pixel_layer(12, test::solid_row(1, green));
    // The hidden green child lies above the red one, so it would cover red if it were drawn.
    hidden_child.set_visible(false);
    Layer group = test::group_of(10, {test::pixel_layer(11, test::solid_row(1, red)), hidden_child});
    EXPECT_EQ(test::pixel_at(composite(1, {group}, blue), 0), red);

    group.set_visible(false);
    EXPECT_EQ(test::pixel_at(composite(1, {group}, blue), 0), blue);

    // Visibility has to come back before the opacity drops to 0; otherwise the last check would
    // pass just because the group is still hidden.
    group.set_visible(true);
    group.set_opacity(0.0f);
    EXPECT_EQ(test::pixel_at(composite(1, {group}, blue), 0), blue);
}

// --- Clipping groups --------------------------------------------------------

TEST(ClippingGroup, ClippedLayersFollowTheBaseAlpha)
{
    // Base alpha 128, 255 and 0; two clipped layers, the top one half opaque.
    Layer base = test::pixel_layer(1, test::pixel_row({{0, 255, 0, 128}, green, {0, 255, 0, 0}}));
    Layer b = clipped(test::pixel_layer(2, test::solid_row(3, red)));
    Layer c = clipped(test::pixel_layer(3, test::solid_row(3, {0, 0, 255, 128})));
    PixelBuffer out = composite(3, {base, b, c});
    // Half-opaque blue over red, alpha held at the base's.
    Rgba const mix = test::over_opaque(red, blue, 128.0 / 255.0);
    // Opaque red first replaces the green, then blue at 128/255 mixes into it. The clipped layers
    // change the colour but add no alpha, so the pixel keeps the 128 of the base.
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{mix[0], mix[1], mix[2], 128}));
    EXPECT_EQ(test::pixel_at(out, 1), mix);
    // Both clipped layers have colour here, but the base has alpha 0, so nothing at all is
    // written.
    EXPECT_EQ(test::pixel_at(out, 2), clear);
}

TEST(ClippingGroup, BaseOpacityFadesTheWholeGroupAndBaseModeBlendsIt)
{
    Layer base = test::pixel_layer(1, test::solid_row(1, green));
    base.set_opacity(0.5f);
    Layer top = clipped(test::pixel_layer(2, test::solid_row(1, red)));
    // No green is left in the result: the clipped red covers the base at full strength, and the
    // base's opacity then fades the two as one. Fading the base before clipping would give another
    // mix.
    EXPECT_EQ(test::pixel_at(composite(1, {base, top}, blue), 0), test::over_opaque(blue, red, 0.5));

    Layer multiply_base = test::pixel_layer(1, test::solid_row(1, gray));
    multiply_base.set_blend_mode(BlendMode::multiply);
    Layer gray_top = clipped(test::pixel_layer(2, test::solid_row(1, gray)));
    // The clipped gray replaces the equal gray of the base, and the joined pixel is then
    // multiplied onto the backdrop by the base's mode. Drawn in its own Normal mode, the top layer
    // would leave plain gray.
    EXPECT_EQ(test::pixel_at(composite(1, {multiply_base, gray_top}, backdrop_color), 0), multiplied());
}

TEST(ClippingGroup, ClippedLayersWithoutABaseDrawUnclipped)
{
    // Pixel 1 of this layer is clear. Red showing there proves that the layer above the adjustment
    // was not clipped to the pixel layer further down.
    Layer half_base = test::pixel_layer(1, test::pixel_row({green, clear}));
    struct Case {
        char const* name;
        std::vector<Layer> layers;
    };
    // An unclipped adjustment draws no shape to clip to, and it ends the search for a base. Its
    // settings are left unset, since opaque red covers whatever it would change.
    Layer adjustment(5, "adjustment", LayerKind::adjustment);
    std::vector<Case> const cases = {
        {"at the bottom", {clipped(test::pixel_layer(2, test::solid_row(2, red)))}},
        {"above an adjustment", {half_base, adjustment, clipped(test::pixel_layer(2, test::solid_row(2, red)))}},
    };
    for (Case const& c : cases) {
        PixelBuffer out = composite(2, c.layers);
        EXPECT_EQ(test::pixel_at(out, 1), red) << c.name;
    }
}

// The saved pictures of group-clipping.psd and clipping-mask3.psd clip groups
// to their base, and layers to a group base's drawn pixels.
TEST(ClippingGroup, GroupsClipAndCarryClippedLayers)
{
    Layer base = test::pixel_layer(1, test::pixel_row({green, clear}));
    Layer clipped_group = clipped(test::group_of(6, {test::pixel_layer(7, test::solid_row(2, {0, 0, 255, 255}))}));
    Layer after = clipped(test::pixel_layer(2, test::solid_row(2, red)));
    PixelBuffer out = composite(2, {base, clipped_group, after});
    // The top layer clips to the base and not to the group directly beneath it, and as the upper
    // of the two it hides the group's blue.
    EXPECT_EQ(test::pixel_at(out, 0), red);
    EXPECT_EQ(test::pixel_at(out, 1), clear);

    // A group base has no pixels of its own, so the shape has to come from what its child drew.
    // That must hold whether the group is pass-through or isolated.
    for (BlendMode const mode : {BlendMode::pass_through, BlendMode::normal}) {
        Layer group_base = test::group_of(6, {test::pixel_layer(1, test::pixel_row({green, clear}))});
        group_base.set_blend_mode(mode);
        PixelBuffer const on_group = composite(2, {group_base, clipped(test::pixel_layer(2, test::solid_row(2, red)))});
        EXPECT_EQ(test::pixel_at(on_group, 0), red) << static_cast<int>(mode);
        EXPECT_EQ(test::pixel_at(on_group, 1), clear) << static_cast<int>(mode);
    }

    // A pass-through base's contents still blend with what lies beneath it.
    Layer nothing = clipped(test::pixel_layer(2, test::solid_row(2, clear)));
    EXPECT_EQ(test::pixel_at(composite(2, {test::group_of(6, {multiply_child()}), nothing}, backdrop_color), 0),
        multiplied());
}

TEST(ClippingGroup, HidingBaseHidesTheGroupButHidingAClippedLayerHidesOnlyIt)
{
    Layer base = test::pixel_layer(1, test::solid_row(1, green));
    Layer b = clipped(test::pixel_layer(2, test::solid_row(1, red)));
    // Copied before anything is hidden, so b itself is still visible for the second half of the
    // test.
    Layer hidden_b = b;
    hidden_b.set_visible(false);
    EXPECT_EQ(test::pixel_at(composite(1, {base, hidden_b}, blue), 0), green);
    base.set_visible(false);
    // The clipped layer is visible but has lost its base. It must disappear with it, not fall back
    // to drawing unclipped.
    EXPECT_EQ(test::pixel_at(composite(1, {base, b}, blue), 0), blue);
}

// The saved pictures of stroke-composite.psd and clipping-mask2.psd show a
// base's overlays and strokes over the layers clipped to it.
TEST(ClippingGroup, TheBasesEffectsOverItsPixelsLieOverTheClippedLayers)
{
    // The clear third pixel lies next to the base's edge, so the stroke of size 1 reaches it while
    // the clipping shape does not.
    Layer base = test::pixel_layer(1, test::pixel_row({green, green, clear}));
    ColorOverlayEffect overlay;
    overlay.color = RgbColor{0, 0, 255};
    overlay.opacity = 0.5f;
    base.layer_style().color_overlays = {overlay};
    StrokeEffect stroke;
    stroke.color = RgbColor{255, 255, 255};
    stroke.size = 1.0f;
    base.layer_style().strokes = {stroke};
    Layer const top = clipped(test::pixel_layer(2, test::solid_row(3, red)));
    PixelBuffer const out = composite(3, {base, top});
    // Order of drawing: green base, red clipped layer over it, then the base's blue overlay at
    // half opacity on top. No green remains, since the red is opaque.
    EXPECT_EQ(test::pixel_at(out, 0), test::over_opaque(red, blue, 0.5));
    // The stroke beyond the base's pixels is drawn; the clipped layer is not.
    EXPECT_EQ(test::pixel_at(out, 2), (Rgba{255, 255, 255, 255}));

    // With either group-blending option away from its default the clipped
    // layers stay above everything of the base.
    for (char const* key : {"clbl", "infx"}) {
        // A new copy for each key, so each option is tried by itself and either one alone must
        // change the order.
        Layer other = base;
        // The first byte of the block carries the option: 0 under clbl and 1 under infx, each
        // being the value that is not its default.
        other.unknown_psd_blocks().push_back(UnknownPsdBlock{key, {std::uint8_t(key[0] == 'c' ? 0 : 1), 0, 0, 0}});
        // Plain red, with no blue mixed in, means the overlay now lies below the clipped layer.
        EXPECT_EQ(test::pixel_at(composite(3, {other, top}), 0), red) << key;
    }
}

TEST(ClippingGroup, BaseAtFillZeroClipsEverything)
{
    Layer base = test::pixel_layer(1, test::solid_row(1, green));
    base.set_fill_opacity(0.0f);
    Layer b = clipped(test::pixel_layer(2, test::solid_row(1, red)));
    // The red layer is opaque and at full opacity, but the fill opacity of the base scales the
    // clipping shape too, and at 0 leaves it nowhere to draw.
    EXPECT_EQ(test::pixel_at(composite(1, {base, b}, blue), 0), blue);
}

TEST(ClippingGroup, BlendIfOfTheBaseDoesNotNarrowTheClippingShape)
{
    // The base's dark pixel is dropped by its own Blend If, yet still clips.
    // Where the base drew nothing the clipped colour stands alone (it does not
    // mix with the empty pixel's black); where it drew, it mixes with the base.
    Layer base = test::pixel_layer(1, test::pixel_row({{50, 50, 50, 255}, {200, 200, 200, 255}}));
    LayerBlendIf blend_if;
    // Splits the two base pixels at gray 100: 50 is not drawn, 200 is. Both still have alpha 255,
    // and that alpha is what the clipped layer follows.
    blend_if.gray_source = BlendIfThresholds{100, 100, 255, 255};
    base.set_blend_if(blend_if, true);
    Layer b = clipped(test::pixel_layer(2, test::solid_row(2, {255, 0, 0, 128})));
    PixelBuffer out = composite(2, {base, b});
    // The clipping shape is full here, so the clipped pixel keeps its own alpha of 128 and its
    // pure red.
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{255, 0, 0, 128}));
    Rgba const over_light = test::over_opaque({200, 200, 200, 255}, red, 128.0 / 255.0);
    // With a base pixel to mix with, red at 128/255 over 200 gives about (228, 100, 100), and the
    // alpha is the base's 255.
    EXPECT_EQ(test::pixel_at(out, 1), over_light);
}

// --- Adjustment layers -------------------------------------------------------

AdjustmentSettings darkening_levels()
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::levels;
    // Lowering the white output to 128 roughly halves each channel. The change is large enough
    // that an adjusted pixel cannot be taken for an untouched one.
    settings.levels.master.white_output = 128;
    return settings;
}

Layer adjustment_layer(unsigned long long id, AdjustmentSettings const& settings)
{
    Layer layer(id, "adjustment", LayerKind::adjustment);
    configure_adjustment_layer(layer, settings);
    return layer;
}

TEST(AdjustmentComposite, AdjustsWhatLiesBelowByOpacityMaskAndBounds)
{
    AdjustmentSettings const settings = darkening_levels();
    std::optional<AdjustmentLut> const lut = build_adjustment_lut(settings);
    ASSERT_TRUE(lut);
    Rgba const color{200, 100, 40, 255};
    // The table holds 256 entries for each channel, red first, then green from 256 and blue from
    // 512. Green 100 is therefore read at 356 and blue 40 at 552, the bare indexes used in later
    // tests.
    Rgba const adjusted{(*lut)[200], (*lut)[256 + 100], (*lut)[512 + 40], 255};
    // If the levels left this colour alone, the bounded and masked cases would pass without
    // showing anything.
    ASSERT_NE(adjusted, color);
    Rgba const half = test::over_opaque(color, adjusted, 0.5);

    struct Case {
        char const* name;
        float opacity;
        BlendMode mode;
        Rect bounds;
        bool masked;
        std::array<Rgba, 3> expected;
    };
    // An empty Rect stands for no bounds and lets the adjustment reach the whole row, whereas
    // Rect{1, 0, 1, 1} holds it to the middle pixel.
    Case const cases[] = {
        {"everywhere", 1.0f, BlendMode::normal, Rect{}, false, {adjusted, adjusted, adjusted}},
        {"half opacity", 0.5f, BlendMode::normal, Rect{}, false, {half, half, half}},
        {"multiply mode acts as normal", 1.0f, BlendMode::multiply, Rect{}, false, {adjusted, adjusted, adjusted}},
        {"bounded", 1.0f, BlendMode::normal, Rect{1, 0, 1, 1}, false, {color, adjusted, color}},
        {"masked", 1.0f, BlendMode::normal, Rect{}, true, {adjusted, color, adjusted}},
    };
    for (Case const& c : cases) {
        Layer layer = adjustment_layer(5, settings);
        layer.set_opacity(c.opacity);
        layer.set_blend_mode(c.mode);
        layer.set_bounds(c.bounds);
        if (c.masked) {
            LayerMask mask = row_mask({255, 0});
            // The mask is two pixels wide and the row three, so the third pixel takes the default
            // colour. At 255 it is fully adjusted, which gives adjusted, untouched, adjusted.
            mask.default_color = 255;
            layer.set_mask(mask);
        }
        PixelBuffer out = composite(3, {test::pixel_layer(1, test::solid_row(3, color)), layer});
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(test::pixel_at(out, x), c.expected[std::size_t(x)]) << c.name << " at " << x;
        }
    }
}

TEST(AdjustmentComposite, TransparentPixelsAndHiddenOrIdentityAdjustments)
{
    AdjustmentSettings const settings = darkening_levels();
    // A target pixel of alpha 0 keeps its colour.
    PixelBuffer out = composite_onto(test::pixel_row({{200, 100, 40, 0}}), {adjustment_layer(5, settings)});
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{200, 100, 40, 0}));

    Layer below = test::pixel_layer(1, test::solid_row(2, {200, 100, 40, 255}));

    Layer hidden = adjustment_layer(5, settings);
    hidden.set_visible(false);
    EXPECT_EQ(test::pixel_at(composite(2, {below, hidden}), 0), (Rgba{200, 100, 40, 255}));

    // Default settings describe no change, so the layer must leave the colour exact, without
    // rounding loss.
    EXPECT_EQ(test::pixel_at(composite(2, {below, adjustment_layer(5, AdjustmentSettings{})}), 0),
        (Rgba{200, 100, 40, 255}));
}

TEST(AdjustmentComposite, InsideAClippingGroupOnlyTheBaseIsAdjusted)
{
    AdjustmentSettings const settings = darkening_levels();
    std::optional<AdjustmentLut> const lut = build_adjustment_lut(settings);
    Rgba const color{200, 100, 40, 255};
    Layer backdrop = test::pixel_layer(1, test::solid_row(2, color));
    // Backdrop and base share a colour, and the base is clear in pixel 1. If the adjustment leaked
    // out of the clipping group, the backdrop would darken there.
    Layer base = test::pixel_layer(2, test::pixel_row({color, clear}));
    Layer adjustment = clipped(adjustment_layer(5, settings));
    PixelBuffer out = composite(2, {backdrop, base, adjustment});
    // The colour has gone through the table exactly once; a second pass over the blended result
    // would make it darker still.
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{(*lut)[200], (*lut)[356], (*lut)[552], 255}));
    EXPECT_EQ(test::pixel_at(out, 1), color);
}

TEST(AdjustmentComposite, InsideAnIsolatedGroupOnlyTheGroupIsAdjusted)
{
    AdjustmentSettings const settings = darkening_levels();
    std::optional<AdjustmentLut> const lut = build_adjustment_lut(settings);
    Rgba const color{200, 100, 40, 255};
    // Pixel 1 is clear inside the group, so the backdrop alone shows there and reveals how far
    // down the adjustment reaches.
    Layer inner = test::pixel_layer(2, test::pixel_row({color, clear}));
    Layer group = test::group_of(3, {inner, adjustment_layer(5, settings)});
    group.set_blend_mode(BlendMode::normal);
    PixelBuffer out = composite(2, {test::pixel_layer(1, test::solid_row(2, color)), group});
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{(*lut)[200], (*lut)[356], (*lut)[552], 255}));
    EXPECT_EQ(test::pixel_at(out, 1), color);

    // A pass-through group lets the adjustment reach the backdrop too.
    group.set_blend_mode(BlendMode::pass_through);
    out = composite(2, {test::pixel_layer(1, test::solid_row(2, color)), group});
    // The pixel that kept its colour under the isolated group is now darkened, with nothing
    // changed but the group's mode.
    EXPECT_EQ(test::pixel_at(out, 1), (Rgba{(*lut)[200], (*lut)[356], (*lut)[552], 255}));
}

TEST(BlendIfTree, UnderlyingTestAcrossTheTree)
{
    Layer plain = test::pixel_layer(1, test::solid_row(1, red));
    Layer reads_under = test::pixel_layer(2, test::solid_row(1, red));
    LayerBlendIf blend_if;
    blend_if.red_underlying = BlendIfThresholds{10, 10, 255, 255};
    reads_under.set_blend_if(blend_if, true);
    // Layer and group are both hidden to pin down that the two tree tests read the stored Blend If
    // and go into groups whatever their visibility. A caller may therefore get true for a tree
    // that draws nothing.
    reads_under.set_visible(false);
    Layer hidden_group = test::group_of(3, {reads_under});
    hidden_group.set_visible(false);

    EXPECT_FALSE(render_detail::layers_use_underlying_blend_if({plain}));
    EXPECT_TRUE(render_detail::layers_use_underlying_blend_if({plain, hidden_group}));
    // An underlying range also counts as an active Blend If, so this test is true wherever the
    // underlying one is.
    EXPECT_TRUE(render_detail::layers_have_active_blend_if({plain, hidden_group}));

    Layer source_only = test::pixel_layer(4, test::solid_row(1, red));
    LayerBlendIf source;
    source.red_source = BlendIfThresholds{10, 10, 255, 255};
    source_only.set_blend_if(source, true);
    // A source range reads the layer's own colour and needs nothing from below: it is active, but
    // it is not an underlying one.
    EXPECT_FALSE(render_detail::layers_use_underlying_blend_if({source_only}));
    EXPECT_TRUE(render_detail::layers_have_active_blend_if({source_only}));
}

} // namespace
} // namespace velmor

namespace velmor {
namespace {

TEST(GroupComposite, ClippingGroupInsideAFadedIsolatedGroup)
{
    // The clipping group's scratch nests inside the group's scratch: the clipped
    // red covers the base's opaque pixel only, and the group fades all by half.
    Layer base = test::pixel_layer(1, test::pixel_row({green, clear}));
    Layer top = clipped(test::pixel_layer(2, test::solid_row(2, red)));
    Layer group = test::group_of(3, {base, top});
    group.set_blend_mode(BlendMode::normal);
    group.set_opacity(0.5f);
    PixelBuffer out = composite(2, {group}, blue);
    // Red replaces green within the clipping group before the outer opacity applies, so the fade
    // happens once and no green shows through.
    EXPECT_EQ(test::pixel_at(out, 0), test::over_opaque(blue, red, 0.5));
    // The base is clear here, so the red must stay out of both scratches and leave the backdrop
    // exact.
    EXPECT_EQ(test::pixel_at(out, 1), blue);
}

TEST(GroupComposite, NestedPassThroughGroupsKeepTheStraightRoad)
{
    // Two plain pass-through groups around a Multiply layer multiply the backdrop
    // exactly as the layer alone would.
    Layer inner = test::group_of(3, {multiply_child()});
    Layer outer = test::group_of(4, {inner});
    PixelBuffer grouped = composite(2, {outer}, backdrop_color);
    PixelBuffer alone = composite(2, {multiply_child()}, backdrop_color);
    EXPECT_EQ(test::pixel_at(grouped, 0), test::pixel_at(alone, 0));
    // Comparing the two renders alone would miss an error they share, so the grouped result is
    // also checked against the blend function itself.
    EXPECT_EQ(test::pixel_at(grouped, 0), multiplied());
}

} // namespace
} // namespace velmor

namespace velmor {
namespace {

TEST(AdjustmentComposite, BlendIfWeighsTheAdjustedColourAgainstItsSourceRange)
{
    AdjustmentSettings const settings = darkening_levels();
    std::optional<AdjustmentLut> const lut = build_adjustment_lut(settings);
    ASSERT_TRUE(lut);
    // Gray source range (100, 100, 255, 255): applied only where the adjusted
    // colour stays at gray level 100 or above.
    ASSERT_LT((*lut)[150], 100);
    // These two checks keep the test meaningful: 150 starts above the threshold of 100 and falls
    // below it once adjusted, while 250 stays above it.
    ASSERT_GE((*lut)[250], 100);
    Layer adjustment = adjustment_layer(5, settings);
    LayerBlendIf blend_if;
    blend_if.gray_source = BlendIfThresholds{100, 100, 255, 255};
    adjustment.set_blend_if(blend_if, true);
    Layer below = test::pixel_layer(1, test::pixel_row({{150, 150, 150, 255}, {250, 250, 250, 255}}));
    PixelBuffer out = composite(2, {below, adjustment});
    // The original 150 lies inside the range and its adjusted value does not. Keeping 150 shows
    // that the range is tested on the adjusted colour.
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{150, 150, 150, 255}));
    // Read from the red part of the table and used for all three channels, which holds because
    // these levels change the master record alone.
    int const v = (*lut)[250];
    EXPECT_EQ(test::pixel_at(out, 1), (Rgba{v, v, v, 255}));
}

} // namespace
} // namespace velmor

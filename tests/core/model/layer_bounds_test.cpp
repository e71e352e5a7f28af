/*
 * Tests three things in turn: how far layer effects draw outside a layer, the rectangles grown by
 * that padding, and the alpha read from pixels and masks. Small builders at the top make layers
 * and effects with just the fields that matter, and each table case starts from a fresh style or
 * document. Padding feeds both the render bounds and the preview cost check, so changing one
 * effect's reach shifts expected numbers in several tests. The alpha tests go from a single mask
 * sample, to a region of values, to the image made when a document's one layer carries the
 * document alpha as its mask.
 */
#include "core/pixels/layer_alpha.h"
#include "core/model/layer_bounds.h"

#include "core/model/document.h"
#include "core/model/layer_metadata_flags.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <limits>
#include <functional>
#include <vector>

namespace velmor {
namespace {

// The buffer takes only the size from the bounds. The position has to be set afterwards, because a
// new pixel layer starts at (0, 0).
Layer bounded_pixel_layer(unsigned long long id, Rect bounds = {0, 0, 10, 10})
{
    Layer layer(id, "L", PixelBuffer(bounds.width, bounds.height, PixelFormat::rgba8()));
    layer.set_bounds(bounds);
    return layer;
}

DropShadowEffect shadow(float opacity, float angle, float distance, float size)
{
    DropShadowEffect e;
    e.opacity = opacity;
    e.angle = angle;
    e.distance = distance;
    e.size = size;
    return e;
}

OuterGlowEffect glow(float size, bool enabled = true)
{
    OuterGlowEffect e;
    e.enabled = enabled;
    e.opacity = 1;
    e.size = size;
    return e;
}

StrokeEffect stroke(float size)
{
    StrokeEffect e;
    e.opacity = 1;
    e.size = size;
    return e;
}

SatinEffect satin(float size)
{
    SatinEffect e;
    e.opacity = 1;
    e.size = size;
    return e;
}

// Both opacities get the same value, so passing 0 turns off highlight and shadow together and the
// bevel has nothing to draw.
BevelEffect bevel(BevelStyle style, float size, float soften, float opacity = 0.75f)
{
    BevelEffect e;
    e.bevel_style = style;
    e.size = size;
    e.soften = soften;
    e.highlight_opacity = opacity;
    e.shadow_opacity = opacity;
    return e;
}

// The drop shadow values fit the longer axis of the offset plus twice the size plus 2, rounded up:
// distance 10 at 120 degrees shifts 8.66 pixels vertically, and 8.66 + 10 + 2 = 20.66 gives 21.
// The glow values fit the size rounded up plus 2, stroke and satin the size rounded up plus 1.
// Emboss adds size, soften and 2, so 5 + 2 + 2 = 9, and a negative soften counts as 0, which
// leaves 7.
TEST(EffectPadding, EachEffectReachesAsFarAsItDraws)
{
    struct Case {
        char const* name;
        std::function<void(LayerStyle&)> build;
        int expected;
    };
    // Effects that draw inside the layer and effects with zero opacity expect 0. A NaN size must
    // not spread into the result: it counts as 0 and leaves the drop shadow's fixed 2 pixels.
    std::vector<Case> const cases = {
        {"no effects", [](LayerStyle&) {}, 0},
        {"drop shadow", [](LayerStyle& s) { s.drop_shadows.push_back(shadow(0.5f, 120, 10, 5)); }, 21},
        {"drop shadow straight down", [](LayerStyle& s) { s.drop_shadows.push_back(shadow(1, 90, 4, 0.5f)); }, 7},
        {"transparent drop shadow", [](LayerStyle& s) { s.drop_shadows.push_back(shadow(0, 120, 5, 5)); }, 0},
        {"stroke 0.3", [](LayerStyle& s) { s.strokes.push_back(stroke(0.3f)); }, 2},
        {"outer glow 0.3", [](LayerStyle& s) { s.outer_glows.push_back(glow(0.3f)); }, 3},
        {"satin 4", [](LayerStyle& s) { s.satins.push_back(satin(4)); }, 5},
        {"inner bevel", [](LayerStyle& s) { s.bevels.push_back(bevel(BevelStyle::inner_bevel, 40, 0)); }, 0},
        {"emboss", [](LayerStyle& s) { s.bevels.push_back(bevel(BevelStyle::emboss, 5, 2)); }, 9},
        {"emboss with a negative soften", [](LayerStyle& s) { s.bevels.push_back(bevel(BevelStyle::emboss, 5, -4)); }, 7},
        {"emboss without opacity", [](LayerStyle& s) {
             s.bevels.push_back(bevel(BevelStyle::emboss, 5, 0, 0));
         }, 0},
        {"inner effects only", [](LayerStyle& s) {
             s.inner_shadows.push_back({});
             s.inner_glows.push_back({});
             s.color_overlays.push_back({});
         }, 0},
        {"largest wins, disabled ignored", [](LayerStyle& s) {
             // Padding is a maximum, not a sum. The enabled glow's 10 + 2 = 12 beats the stroke,
             // while the disabled glow would have given 82 if it counted.
             s.strokes.push_back(stroke(3));
             s.outer_glows.push_back(glow(80, false));
             s.outer_glows.push_back(glow(10));
         }, 12},
        {"effects switched off", [](LayerStyle& s) {
             // This glow is enabled and would give 12 by itself, so the expected 0 comes from
             // show_effects alone.
             s.show_effects = false;
             s.outer_glows.push_back(glow(10));
         }, 0},
        {"NaN size", [](LayerStyle& s) { s.drop_shadows.push_back(shadow(1, 120, 0, std::numeric_limits<float>::quiet_NaN())); }, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LayerStyle style;
        c.build(style);
        EXPECT_EQ(layer_style_effect_padding(style), c.expected);
    }
}

TEST(EffectPadding, GroupsTakeTheirChildrensAndRenderBoundsGrowByIt)
{
    Layer child = bounded_pixel_layer(2, {5, 5, 10, 10});
    child.layer_style().outer_glows.push_back(glow(10));
    Layer group(1, "G", LayerKind::group);
    // A shadow this large would reach far more than 12 pixels, so the 12 expected below shows that
    // a group's own effects are left out and only its children's padding counts.
    group.layer_style().drop_shadows.push_back(shadow(1, 120, 100, 100));
    group.add_child(child);
    group.add_child(bounded_pixel_layer(3, {40, 0, 5, 5}));
    EXPECT_EQ(layer_effect_padding(group), 12);
    // The first child grows by 12 and spans -7 to 27 on both axes. The second has no effects and
    // spans 40 to 45 across. Their union runs from -7 to 45 by -7 to 27, which is 52 x 34.
    EXPECT_EQ(layer_render_bounds(group), (Rect{-7, -7, 52, 34}));
    EXPECT_EQ(layer_render_bounds(Layer(9, "empty", LayerKind::group)), (Rect{}));
    // An empty rectangle comes back unchanged although the child has 12 pixels of padding. Growing
    // it would give an area to a layer that covers nothing.
    EXPECT_EQ(layer_bounds_with_effects(child, Rect{3, 3, 0, 8}), (Rect{3, 3, 0, 8}));

    Document document(50, 50, PixelFormat::rgba8());
    document.add_layer(bounded_pixel_layer(4));
    EXPECT_EQ(document_effect_padding(document), 0);
    document.add_layer(group);
    EXPECT_EQ(document_effect_padding(document), 12);
    // A negative growth counts as 0, so the mask rectangle does not shrink.
    EXPECT_EQ(clipped_mask_bounds(Rect{0, 0, 20, 20}, Rect{5, 5, 4, 4}, -3), (Rect{5, 5, 4, 4}));
    // Growing by 8 on each side gives (-3, -3) to (17, 17), and clipping to the first rectangle
    // cuts that to (0, 0) to (17, 17).
    EXPECT_EQ(clipped_mask_bounds(Rect{0, 0, 20, 20}, Rect{5, 5, 4, 4}, 8), (Rect{0, 0, 17, 17}));
    EXPECT_EQ(layer_pixel_bounds(Layer(5, "p", PixelBuffer(3, 4, PixelFormat::rgba8()))), (Rect{0, 0, 3, 4}));
    Layer moved = bounded_pixel_layer(6, {7, 8, 3, 4});
    // With empty bounds the result falls back to the buffer's size at the origin, so the offset
    // (7, 8) is dropped as well.
    moved.set_bounds(Rect{7, 8, 0, 0});
    EXPECT_EQ(layer_pixel_bounds(moved), (Rect{0, 0, 3, 4}));
}

// Either of two conditions is enough: very wide padding, or grown bounds that cover at least a
// quarter of the view. The first case lies wholly outside the view even after growing (it starts
// at 500 - 96 = 404), so padding alone decides it.
TEST(EffectPadding, PreviewIsExpensiveForWideEffectsOrAQuarterOfTheView)
{
    auto layer_with_glow = [](float size, Rect bounds) {
        Layer layer = bounded_pixel_layer(1, bounds);
        layer.layer_style().outer_glows.push_back(glow(size));
        return layer;
    };
    Rect const view{0, 0, 100, 100};
    // Glow size 94 gives padding 96; size 8 gives 10.
    EXPECT_TRUE(layer_style_preview_is_expensive(layer_with_glow(94, {500, 500, 1, 1}), view));
    // An empty view is never expensive, even with 96 pixels of padding.
    EXPECT_FALSE(layer_style_preview_is_expensive(layer_with_glow(94, {0, 0, 5, 5}), Rect{0, 0, 0, 10}));
    // Padding 10 turns 30 x 30 into 50 x 50 = 2500, exactly a quarter of 10000, so the limit is
    // inclusive. One column less gives 2450 and falls below it.
    EXPECT_TRUE(layer_style_preview_is_expensive(layer_with_glow(8, {10, 10, 30, 30}), view));  // 50 x 50
    EXPECT_FALSE(layer_style_preview_is_expensive(layer_with_glow(8, {10, 10, 29, 30}), view)); // 49 x 50
    // The layer fills the whole view but has no effects, so its area does not count.
    EXPECT_FALSE(layer_style_preview_is_expensive(bounded_pixel_layer(2, {0, 0, 100, 100}), view));
}

// The result is the mask sample divided by 255. Points outside the mask rectangle take
// default_color, and a missing or disabled mask counts as fully opaque.
TEST(LayerAlpha, MaskAlphaAtAPoint)
{
    Layer layer = bounded_pixel_layer(1);
    EXPECT_EQ(layer_mask_alpha_at(layer, 3, 3), 1.0f);
    PixelBuffer mask_pixels(2, 2, PixelFormat::gray8());
    mask_pixels.pixel(1, 0)[0] = 51;
    layer.set_mask(LayerMask{{4, 4, 2, 2}, mask_pixels, 255, false});
    // Canvas point (5, 4) less the mask corner (4, 4) is mask pixel (1, 0), which holds 51, and 51
    // / 255 = 0.2.
    EXPECT_FLOAT_EQ(layer_mask_alpha_at(layer, 5, 4), 0.2f);
    EXPECT_EQ(layer_mask_alpha_at(layer, 4, 4), 0.0f);
    EXPECT_EQ(layer_mask_alpha_at(layer, 0, 0), 1.0f);
    // The optional rectangle replaces the mask's own bounds for the lookup, so the same sample is
    // now found at (1, 0).
    EXPECT_FLOAT_EQ(layer_mask_alpha_at(layer, 1, 0, Rect{0, 0, 2, 2}), 0.2f);
    layer.mask()->default_color = 0;
    EXPECT_EQ(layer_mask_alpha_at(layer, 0, 0), 0.0f);
    layer.mask()->disabled = true;
    EXPECT_EQ(layer_mask_alpha_at(layer, 0, 0), 1.0f);
}

TEST(LayerAlpha, RegionAlphaCombinesPixelAlphaAndMask)
{
    PixelBuffer pixels(2, 2, PixelFormat::rgba8());
    pixels.pixel(0, 0)[3] = 255;
    pixels.pixel(1, 0)[3] = 51;
    pixels.pixel(0, 1)[3] = 255;
    pixels.pixel(1, 1)[3] = 255;
    Layer layer(1, "L", pixels);
    // Region space is the canvas shifted by (10, 20); the layer sits at (11, 21)
    // on the canvas, so at (1, 1) in region space.
    std::vector<float> alpha = layer_alpha_mask(layer, Rect{11, 21, 99, 99}, Rect{0, 0, 3, 3}, 10, 20, std::nullopt);
    // Three rows of three. Layer pixel (0, 0) lands at region (1, 1), which is index 1 * 3 + 1 =
    // 4, and everything left of or above the layer stays 0.
    std::vector<float> const expected = {0, 0, 0, 0, 1, 0.2f, 0, 1, 1};
    ASSERT_EQ(alpha.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(alpha[i], expected[i]) << i;
    }

    PixelBuffer mask_pixels(1, 1, PixelFormat::gray8());
    mask_pixels.pixel(0, 0)[0] = 0;
    layer.set_mask(LayerMask{{12, 22, 1, 1}, mask_pixels, 255, false});
    // The mask covers canvas (12, 22), which is region (2, 2) after taking off the origin (10,
    // 20). That is the last of the four values, and the mask multiplies it to 0.
    alpha = layer_alpha_mask(layer, Rect{11, 21, 2, 2}, Rect{1, 1, 2, 2}, 10, 20, std::nullopt);
    EXPECT_EQ(alpha, (std::vector<float>{1, 0.2f, 1, 0}));
    // Placing the mask elsewhere moves the hole.
    alpha = layer_alpha_mask(layer, Rect{11, 21, 2, 2}, Rect{1, 1, 2, 2}, 10, 20, Rect{11, 21, 1, 1});
    EXPECT_EQ(alpha, (std::vector<float>{0, 0.2f, 1, 1}));

    // A 16-bit pixel's alpha is its fourth sample, not its fourth byte.
    PixelBuffer deep(2, 1, PixelFormat{ColorModel::rgb, BitDepth::bits_16, 4});
    // Both pixels tell the two readings apart. On a little-endian machine the fourth byte of the
    // first pixel is 0x00, where its fourth sample is 0xFFFF, and the fourth byte of the second is
    // 0xFF, where its fourth sample is 0x8080, about 0.502.
    std::uint16_t const deep_samples[8] = {0xFFFF, 0x00FF, 0, 0xFFFF, 0x0101, 0xFF00, 0xFFFF, 0x8080};
    std::memcpy(deep.mutable_bytes().data(), deep_samples, sizeof deep_samples);
    Layer deep_layer(3, "deep", deep);
    std::vector<float> const deep_alpha
        = layer_alpha_mask(deep_layer, Rect{0, 0, 2, 1}, Rect{0, 0, 2, 1}, 0, 0, std::nullopt);
    EXPECT_FLOAT_EQ(deep_alpha[0], 1.0f);
    EXPECT_FLOAT_EQ(deep_alpha[1], float(0x8080) / 65535.0f);

    Layer no_alpha(2, "rgb", PixelBuffer(2, 1, PixelFormat::rgb8()));
    // Pixels without an alpha channel count as opaque, but only inside the layer: the third column
    // lies past its edge and gets 0.
    EXPECT_EQ(layer_alpha_mask(no_alpha, Rect{0, 0, 2, 1}, Rect{0, 0, 3, 1}, 0, 0, std::nullopt),
        (std::vector<float>{1, 1, 0}));
    EXPECT_TRUE(layer_alpha_mask(no_alpha, Rect{}, Rect{0, 0, 0, 4}, 0, 0, std::nullopt).empty());
}

// The image is made only from a document in one exact shape, and every other case must return no
// value.
TEST(LayerAlpha, DocumentAlphaImageOnlyForOneLayerWithADocumentAlphaMask)
{
    auto make = [](std::function<void(Document&)> tweak) {
        Document document(3, 2, PixelFormat::rgba8());
        PixelBuffer pixels(3, 2, PixelFormat::rgba8());
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = std::uint8_t(10 * x);
                p[1] = std::uint8_t(20 * y);
                p[2] = 7;
                p[3] = 255;
            }
        }
        Layer& layer = document.add_pixel_layer("Background", pixels);
        set_layer_mask_is_document_alpha(layer, true);
        PixelBuffer mask(2, 2, PixelFormat::gray8());
        mask.clear(255);
        mask.pixel(0, 1)[0] = 40;
        mask.pixel(1, 1)[0] = 99;
        // Its right column hangs outside the document.
        layer.set_mask(LayerMask{{2, 0, 2, 2}, mask, 0, false});
        // The tweak runs last, on a document that would otherwise be accepted, so each refusal
        // below comes from its one change.
        tweak(document);
        return document;
    };
    auto image = document_alpha_rgba8(make([](Document&) {}));
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->format(), PixelFormat::rgba8());
    // The colour is kept even where alpha is 0. Columns 0 and 1 lie outside the mask and take
    // default_color 0, and column 2 takes mask samples 255 and 40. The 99 belongs to column 3,
    // which the document does not have.
    std::vector<std::uint8_t> const expected = {
        0, 0, 7, 0, 10, 0, 7, 0, 20, 0, 7, 255,
        0, 20, 7, 0, 10, 20, 7, 0, 20, 20, 7, 40,
    };
    EXPECT_EQ(image->const_bytes(), expected);

    struct Refusal {
        char const* name;
        std::function<void(Document&)> tweak;
    };
    std::vector<Refusal> const refusals = {
        {"second layer", [](Document& d) { d.add_pixel_layer("Top", PixelBuffer(3, 2, PixelFormat::rgba8())); }},
        {"disabled mask", [](Document& d) { d.layers()[0].mask()->disabled = true; }},
        {"narrower layer", [](Document& d) { d.layers()[0].pixels() = PixelBuffer(2, 2, PixelFormat::rgba8()); }},
        {"flag off", [](Document& d) { set_layer_mask_is_document_alpha(d.layers()[0], false); }},
        {"no mask", [](Document& d) { d.layers()[0].clear_mask(); }},
        {"gray layer", [](Document& d) { d.layers()[0].pixels() = PixelBuffer(3, 2, PixelFormat::gray8()); }},
        // The compositor would not show the layer's colour under the mask
        // as it stands: the image must come from the compositor instead.
        {"hidden", [](Document& d) { d.layers()[0].set_visible(false); }},
        {"half opacity", [](Document& d) { d.layers()[0].set_opacity(0.5f); }},
        {"half fill", [](Document& d) { d.layers()[0].set_fill_opacity(0.5f); }},
        {"multiply", [](Document& d) { d.layers()[0].set_blend_mode(BlendMode::multiply); }},
        {"clipped", [](Document& d) { d.layers()[0].set_clipped(true); }},
        {"moved", [](Document& d) { d.layers()[0].set_bounds(Rect{1, 0, 3, 2}); }},
        {"translucent pixel", [](Document& d) { d.layers()[0].pixels().pixel(1, 1)[3] = 128; }},
    };
    for (Refusal const& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(document_alpha_rgba8(make(r.tweak)).has_value());
    }
}

} // namespace
} // namespace velmor

/*
 * Draws one-row layers and compares exact 8-bit pixels, to pin down how opacity, masks, overrides,
 * blend-if ranges, blend modes, source formats and the clip affect the result. The tests take two
 * routes: composite_layers, mostly through over_backdrop, draws onto a buffer that already holds a
 * colour, while flatten_document_rgba8 starts from a document and so shows what happens over
 * transparency. Overrides are passed beside the layers and matched to them by layer id.
 */
#include "render/flatten/flatten_rgba8.h"
#include "render/walk/layer_tree_compositor.h"
#include "render/targets/rgba_buffer_target.h"
#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velmor {
namespace {

using test::Rgba;

using test::blue;
using test::red;

// Composites `layers` over an opaque backdrop layer of the given colour.
PixelBuffer over_backdrop(Rgba backdrop, int width, std::vector<Layer> layers,
    render_detail::LayerBoundsOverrides const* overrides = nullptr)
{
    // The backdrop is simply what the buffer holds beforehand. The target writes through to that
    // buffer, so it contains the result as soon as composite_layers returns.
    PixelBuffer buffer = test::solid_row(width, backdrop);
    render_detail::RgbaBufferTarget target(buffer);
    render_detail::composite_layers(target, layers, Rect::from_size(width, 1), overrides, true, nullptr, nullptr);
    return buffer;
}

TEST(PixelLayerComposite, OpacityAndFillOpacityScaleTheLayer)
{
    struct Case {
        float opacity;
        float fill;
        Rgba expected; // (200, 100, 0) over (0, 0, 200) at opacity x fill
    };
    // For a normal layer the two factors multiply into one alpha. At 0.5 x 0.5 = 0.25, red is 200
    // x 0.25 = 50, green 100 x 0.25 = 25 and blue 200 x 0.75 = 150. Alpha stays 255 because the
    // backdrop is opaque.
    Case const cases[] = {
        {1.0f, 1.0f, {200, 100, 0, 255}},
        {0.5f, 1.0f, {100, 50, 100, 255}},
        {1.0f, 0.5f, {100, 50, 100, 255}},
        {0.5f, 0.5f, {50, 25, 150, 255}},
        {1.0f, 0.0f, {0, 0, 200, 255}},
        {0.0f, 1.0f, {0, 0, 200, 255}},
    };
    for (Case const& c : cases) {
        Layer layer = test::pixel_layer(2, test::solid_row(1, {200, 100, 0, 255}));
        layer.set_opacity(c.opacity);
        layer.set_fill_opacity(c.fill);
        PixelBuffer out = over_backdrop({0, 0, 200, 255}, 1, {layer});
        EXPECT_EQ(test::pixel_at(out, 0), c.expected) << c.opacity << " x " << c.fill;
    }
}

TEST(PixelLayerComposite, HalfOpaqueLayerOverNothingRoundsAlphaUp)
{
    // Only alpha may drop here. The output holds straight colour, so 10, 20, 30 must come back
    // unscaled.
    Layer layer = test::pixel_layer(1, test::solid_row(2, {10, 20, 30, 255}));
    layer.set_opacity(0.5f);
    PixelBuffer out = flatten_document_rgba8(test::document_of(2, {layer}));
    // 0.5 x 255 = 127.5 rounds away from zero.
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{10, 20, 30, 128}));
}

TEST(PixelLayerComposite, PartialSourceAlphaOverTransparentKeepsStraightColour)
{
    // Alpha 51 is 0.2 of 255; premultiplied output would read 18, 12, 6 instead of 90, 60, 30. The
    // second pixel has alpha 0, and its colour must not leak into the result, which stays all
    // zero.
    Layer layer = test::pixel_layer(1, test::pixel_row({{90, 60, 30, 51}, {90, 60, 30, 0}}));
    PixelBuffer out = flatten_document_rgba8(test::document_of(2, {layer}));
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{90, 60, 30, 51}));
    EXPECT_EQ(test::pixel_at(out, 1), (Rgba{0, 0, 0, 0}));
}

// Builds a one-row mask. `values` fill it from the mask's own left edge, not from the canvas, so
// there must be no more of them than bounds.width. `outside` is the coverage used where the bounds
// don't reach.
LayerMask row_mask(Rect bounds, std::initializer_list<int> values, int outside, bool disabled)
{
    LayerMask mask;
    mask.bounds = bounds;
    mask.pixels = PixelBuffer(bounds.width, bounds.height, PixelFormat::gray8());
    int x = 0;
    for (int v : values) {
        *mask.pixels.pixel(x++, 0) = std::uint8_t(v);
    }
    mask.default_color = std::uint8_t(outside);
    mask.disabled = disabled;
    return mask;
}

TEST(PixelLayerComposite, LayerMaskInsideOutsideAndDisabled)
{
    // 128/255 of red over blue: red 255 x 0.502 = 128, blue 255 x 0.498 = 127.
    Rgba const half{128, 0, 127, 255};
    struct Case {
        char const* name;
        bool disabled;
        std::optional<Rect> placement;
        std::array<Rgba, 4> expected;
    };
    // The mask covers x 0 and 1 with 255 and 0, and the outside value 128 covers x 2 and 3.
    // Disabling the mask drops the outside value too, so the whole row turns red.
    Case const cases[] = {
        {"enabled", false, std::nullopt, {red, blue, half, half}},
        {"disabled", true, std::nullopt, {red, red, red, red}},
        // The mask drawn two pixels further right: its pixels now cover x 2 and 3.
        {"moved by an override", false, Rect{2, 0, 2, 1}, {half, half, red, blue}},
    };
    for (Case const& c : cases) {
        Layer layer = test::pixel_layer(5, test::solid_row(4, red));
        layer.set_mask(row_mask(Rect{0, 0, 2, 1}, {255, 0}, 128, c.disabled));
        render_detail::LayerBoundsOverrides overrides;
        if (c.placement) {
            // The record repeats the layer's own bounds and its null pixel pointer keeps the
            // layer's own pixels, so the mask placement is the only thing that changes.
            overrides.push_back({5, Rect{0, 0, 4, 1}, nullptr, c.placement, std::nullopt});
        }
        PixelBuffer out = over_backdrop(blue, 4, {layer}, &overrides);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(test::pixel_at(out, x), c.expected[std::size_t(x)]) << c.name << " at " << x;
        }
    }
}

TEST(PixelLayerComposite, VisibilityAndOverrides)
{
    // An empty `override_visible` means that no record is added at all, so the layer's own flag
    // decides.
    struct Case {
        char const* name;
        bool visible;
        std::optional<bool> override_visible;
        Rgba expected;
    };
    Case const cases[] = {
        {"visible", true, std::nullopt, red},
        {"hidden", false, std::nullopt, blue},
        {"hidden, shown by the override", false, true, red},
        {"visible, hidden by the override", true, false, blue},
    };
    for (Case const& c : cases) {
        Layer layer = test::pixel_layer(7, test::solid_row(1, red));
        layer.set_visible(c.visible);
        render_detail::LayerBoundsOverrides overrides;
        if (c.override_visible) {
            // Bounds equal to the layer's leave visibility as the only difference. The override
            // wins in both directions: it can show a hidden layer and hide a visible one.
            overrides.push_back({7, Rect{0, 0, 1, 1}, nullptr, std::nullopt, c.override_visible});
        }
        EXPECT_EQ(test::pixel_at(over_backdrop(blue, 1, {layer}, &overrides), 0), c.expected) << c.name;
    }
}

TEST(PixelLayerComposite, OverrideSubstitutesPixelsAndBounds)
{
    Layer layer = test::pixel_layer(3, test::solid_row(1, red));
    // The record holds a pointer to this buffer, so the buffer has to stay alive until compositing
    // is done.
    PixelBuffer substitute = test::solid_row(1, {0, 255, 0, 255});
    render_detail::LayerBoundsOverrides overrides{
        {3, Rect{2, 0, 1, 1}, &substitute, std::nullopt, std::nullopt},
        {3, Rect{0, 0, 1, 1}, nullptr, std::nullopt, false}, // a later record for the same id is ignored
    };
    // The layer moves from x 0 to x 2, so blue at x 0 proves that nothing is drawn at the old
    // place. Green at x 2 proves that the first record counts, since the second would have hidden
    // the layer.
    PixelBuffer out = over_backdrop(blue, 3, {layer}, &overrides);
    EXPECT_EQ(test::pixel_at(out, 0), blue);
    EXPECT_EQ(test::pixel_at(out, 2), (Rgba{0, 255, 0, 255}));
}

TEST(PixelLayerComposite, BlendIfSourceAndUnderlyingRanges)
{
    // Gray ranges (100, 100, 255, 255): a colour of gray level below 100 counts 0, above it 1.
    BlendIfThresholds const bright_only{100, 100, 255, 255};
    // Equal red, green and blue make the gray level plain to see: 50 falls below the threshold of
    // 100 and 200 lies above it.
    Rgba const dark{50, 50, 50, 255};
    Rgba const light{200, 200, 200, 255};
    Rgba const green{0, 255, 0, 255};

    {
        // The layer's own dark pixel is left out.
        Layer layer = test::pixel_layer(2, test::pixel_row({dark, light}));
        LayerBlendIf blend_if;
        blend_if.gray_source = bright_only;
        layer.set_blend_if(blend_if, true);
        PixelBuffer out = over_backdrop(blue, 2, {layer});
        EXPECT_EQ(test::pixel_at(out, 0), blue);
        EXPECT_EQ(test::pixel_at(out, 1), light);
    }
    {
        // The layer shows only over a light backdrop.
        Layer under = test::pixel_layer(1, test::pixel_row({dark, light}));
        Layer layer = test::pixel_layer(2, test::solid_row(2, green));
        LayerBlendIf blend_if;
        blend_if.gray_underlying = bright_only;
        layer.set_blend_if(blend_if, true);
        PixelBuffer out = over_backdrop(blue, 2, {under, layer});
        EXPECT_EQ(test::pixel_at(out, 0), dark);
        EXPECT_EQ(test::pixel_at(out, 1), green);
    }
    {
        // Over a transparent backdrop the underlying test lets everything through.
        Layer layer = test::pixel_layer(2, test::solid_row(1, green));
        LayerBlendIf blend_if;
        blend_if.gray_underlying = bright_only;
        layer.set_blend_if(blend_if, true);
        // Flattening is used here because over_backdrop can't leave the backdrop empty. An empty
        // pixel is stored as black, which the range would reject if it were tested like an opaque
        // one.
        PixelBuffer out = flatten_document_rgba8(test::document_of(1, {layer}));
        EXPECT_EQ(test::pixel_at(out, 0), green);
    }
}

TEST(PixelLayerComposite, UnsupportedFormatsThrowWhenStrictAndAreSkippedOtherwise)
{
    struct Case {
        char const* name;
        PixelBuffer pixels;
        bool throws;
    };
    Case const cases[] = {
        {"16-bit RGB", PixelBuffer(1, 1, PixelFormat::rgb16()), true},
        {"8-bit gray", PixelBuffer(1, 1, PixelFormat::gray8()), true},
        {"empty 16-bit", PixelBuffer(0, 0, PixelFormat::rgb16()), false},
    };
    for (Case const& c : cases) {
        Layer layer = test::pixel_layer(4, c.pixels);
        // The bounds are set to one pixel even for the empty buffer, so that layer still overlaps
        // the canvas and only its lack of pixels keeps it from throwing.
        layer.set_bounds(Rect{0, 0, 1, 1});
        Document document = test::document_of(1, {layer});
        if (c.throws) {
            try {
                flatten_document_rgba8(document);
                // Reached only when nothing was thrown. ADD_FAILURE records the failure and goes
                // on, so the lenient half below still runs for this case.
                ADD_FAILURE() << c.name << " did not throw";
            } catch (std::invalid_argument const& error) {
                EXPECT_EQ(std::string(error.what()),
                    "The starter compositor currently supports RGB/RGBA 8-bit layers only");
            }
        } else {
            EXPECT_EQ(test::pixel_at(flatten_document_rgba8(document), 0), (Rgba{0, 0, 0, 0})) << c.name;
        }
        // The same layers with the strict argument false: none of the three may throw or touch the
        // blue pixel.
        PixelBuffer lenient = test::solid_row(1, blue);
        render_detail::RgbaBufferTarget target(lenient);
        render_detail::composite_layers(target, document.layers(), Rect{0, 0, 1, 1}, nullptr, false, nullptr,
            nullptr);
        EXPECT_EQ(test::pixel_at(lenient, 0), blue) << c.name;
    }
}

TEST(PixelLayerComposite, OnlyPixelLayersDraw)
{
    // The pixels are a valid red row of a supported format, so the kind alone is what keeps these
    // layers from drawing, and strict mode doesn't throw for them.
    for (LayerKind kind : {LayerKind::text, LayerKind::vector, LayerKind::smart_object}) {
        Layer layer(9, "not pixels", kind);
        layer.pixels() = test::solid_row(1, red); // set_pixels would make it a pixel layer
        EXPECT_EQ(test::pixel_at(over_backdrop(blue, 1, {layer}), 0), blue) << int(kind);
    }
}

TEST(PixelLayerComposite, NothingIsWrittenOutsideTheClip)
{
    Layer layer = test::pixel_layer(1, test::solid_row(3, red));
    PixelBuffer buffer = test::solid_row(3, blue);
    render_detail::RgbaBufferTarget target(buffer);
    std::vector<Layer> const layers{layer};
    // Layer and buffer both span x 0 to 2, while the clip admits x 1 alone; the outer two pixels
    // must therefore keep their blue.
    render_detail::composite_layers(target, layers, Rect{1, 0, 1, 1}, nullptr, true, nullptr, nullptr);
    EXPECT_EQ(test::pixel_at(buffer, 0), blue);
    EXPECT_EQ(test::pixel_at(buffer, 1), red);
    EXPECT_EQ(test::pixel_at(buffer, 2), blue);
}

} // namespace
} // namespace velmor

namespace velmor {
namespace {

TEST(PixelLayerComposite, FillOpacityOfSpecialFillModesFadesTheSourceBeforeBlending)
{
    Rgba const backdrop{100, 100, 100, 255};
    Rgba const source{128, 128, 128, 255};
    {
        // Color Dodge at fill 0.5: the source fades to 64 and then dodges at full
        // strength: 100 x 256 / (256 - 64) = 133.3.
        Layer layer = test::pixel_layer(2, test::solid_row(1, source));
        layer.set_blend_mode(BlendMode::color_dodge);
        // Were fill a plain factor on the alpha, 128 would dodge 100 to 100 x 256 / 128 = 200, and
        // half of that over 100 would give 150. The expected 133 tells the two methods apart.
        layer.set_fill_opacity(0.5f);
        EXPECT_EQ(test::pixel_at(over_backdrop(backdrop, 1, {layer}), 0), (Rgba{133, 133, 133, 255}));
    }
    {
        // Multiply at fill 0.5 is a plain factor on the alpha.
        Layer layer = test::pixel_layer(2, test::solid_row(1, source));
        layer.set_blend_mode(BlendMode::multiply);
        layer.set_fill_opacity(0.5f);
        // The product comes from blend_rgb, so this case checks how fill is applied and not the
        // multiply formula. It is about 128 x 100 / 255 = 50, and halfway from 100 to 50 is about
        // 75.
        Rgb8 const product = blend_rgb({128, 128, 128}, {100, 100, 100}, BlendMode::multiply);
        Rgba const multiplied{product[0], product[1], product[2], 255};
        EXPECT_EQ(test::pixel_at(over_backdrop(backdrop, 1, {layer}), 0), test::over_opaque(backdrop, multiplied, 0.5));
    }
}

} // namespace
} // namespace velmor

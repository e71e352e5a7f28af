/*
 * Pins down how a document becomes RGB8 pixels for BMP. When a layer's Blend If reads the
 * underlying colour, the flattening composites to RGBA first and then lays the result over white;
 * otherwise it draws straight onto white. Blending against white and blending against nothing give
 * different bytes, so many expected values show which road ran. The first test covers the tree
 * scan behind that choice, the target tests compare the BMP targets with the general flattenings,
 * and the rest check both roads, the rounding over white and the refusal of unsupported pixel
 * formats.
 */
#include "render/flatten/bmp_flatten.h"
#include "render/targets/bmp_render_targets.h"
#include "render/flatten/compositor.h"
#include "render/walk/layer_tree_compositor.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/walk/layer_composite_support.h"
#include "render/walk/pixel_layer_composite.h"
#include "tests/render/layered_test_document.h"
#include "tests/render/render_test_support.h"

#include "core/adjust/apply_adjustment.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace velmor {
namespace {

using test::Rgba;
using Rgb = std::array<int, 3>;

// Reads row 0 only, so it suits the one-row images used here. The bytes are widened to int, which
// lets them compare with plain integer triples and print as numbers when a check fails.
Rgb rgb_at(PixelBuffer const& buffer, int x)
{
    std::uint8_t const* p = buffer.pixel(x, 0);
    return {p[0], p[1], p[2]};
}

// Takes the layer by value and returns the changed copy, so one base layer can serve several
// variants.
Layer with_blend_if(Layer layer, LayerBlendIf const& blend_if)
{
    layer.set_blend_if(blend_if, true);
    return layer;
}

// A hidden layer whose Blend If reads the underlying colour: it draws nothing
// but sends the RGB8 flattening down the transparent road.
Layer hidden_underlying_reader()
{
    Layer layer = with_blend_if(test::pixel_layer(90, test::solid_row(1, {1, 2, 3, 255})), test::underlying_red_range());
    // Hiding the layer keeps its pixels out of the result but not its Blend If out of the scan,
    // which looks at hidden layers too.
    layer.set_visible(false);
    return layer;
}

TEST(BlendIfShortcut, ActiveAndUnderlyingTestsAcrossTheTree)
{
    Layer const plain = test::pixel_layer(1, test::solid_row(1, {1, 2, 3, 255}));
    Layer const source = with_blend_if(plain, test::source_gray_range());
    Layer const underlying = with_blend_if(plain, test::underlying_red_range());
    // Default ranges are stored on the layer but restrict nothing, so the scan must report them as
    // inactive.
    Layer identity = plain;
    identity.set_blend_if(LayerBlendIf{}, true);
    // Keeps the underlying range that counts elsewhere in the table; only the compatibility flag
    // differs, so that flag alone must silence both scans.
    Layer unsupported = underlying;
    unsupported.set_blend_if_rgb_compatible(false);
    // Only the outer group is hidden. The scan has to pass through it and a second group to find
    // the range.
    Layer hidden_deep = test::group_of(5, {test::group_of(6, {underlying})});
    hidden_deep.set_visible(false);
    Layer source_in_group = test::group_of(7, {source});

    // The two flags are separate answers: any range that restricts something makes a tree active,
    // but only a range on the underlying colour sets the second one.
    struct Case {
        char const* name;
        std::vector<Layer> layers;
        bool active;
        bool reads_underlying;
    };
    Case const cases[] = {
        {"no layers", {}, false, false},
        {"plain", {plain}, false, false},
        {"identity ranges", {identity}, false, false},
        {"source range only", {plain, source}, true, false},
        {"underlying range", {underlying}, true, true},
        {"unsupported payload", {unsupported}, false, false},
        {"hidden, two groups deep", {plain, hidden_deep}, true, true},
        {"source range in a group", {source_in_group}, true, false},
    };
    // Confirms the premise of the "unsupported payload" row before the table is evaluated.
    ASSERT_EQ(unsupported.blend_if_payload_status(), BlendIfPayloadStatus::unsupported);
    for (Case const& c : cases) {
        EXPECT_EQ(render_detail::layers_have_active_blend_if(c.layers), c.active) << c.name;
        EXPECT_EQ(render_detail::layers_use_underlying_blend_if(c.layers), c.reads_underlying) << c.name;
    }
}

// Neither BMP target offers a row blend, so pixel layers are blended pixel by pixel on them.
// Giving a target that ability stops the build here.
static_assert(!render_detail::TargetWithRowBlend<bmp::RgbaRenderTarget>);
static_assert(!render_detail::TargetWithRowBlend<bmp::RgbRenderTarget>);

TEST(BmpRgbaTarget, CompositesExactlyLikeTheRgba8Flattening)
{
    Document const document = test::layered_document(19, 13);
    PixelBuffer buffer(19, 13, PixelFormat::rgba8());
    bmp::composite_document_rgba8(document, buffer);
    PixelBuffer const flat = flatten_document_rgba8(document);
    // This form of std::equal takes its length from the first range, so it relies on both buffers
    // having the same size and format.
    EXPECT_TRUE(std::equal(buffer.data().begin(), buffer.data().end(), flat.data().begin()));

    PixelBuffer wrong_format(19, 13, PixelFormat::rgb8());
    EXPECT_THROW(bmp::composite_document_rgba8(document, wrong_format), std::invalid_argument);
    // One row short, with the right format, so the size check is what has to refuse it. The
    // message is compared as well, because a wrong format throws the same exception type.
    PixelBuffer wrong_size(19, 12, PixelFormat::rgba8());
    try {
        bmp::composite_document_rgba8(document, wrong_size);
        ADD_FAILURE() << "no exception";
    } catch (std::invalid_argument const& error) {
        EXPECT_EQ(std::string(error.what()), "The buffer to composite a document into must have the document's size.");
    }
}

TEST(BmpRgbTarget, FollowsTheCoverageRuleOfTheStripFlattening)
{
    // Started at black and uncovered, the BMP writer's RGB8 target is the strip
    // flattening's target without an origin: the same bytes and coverage.
    Document const document = test::layered_document(19, 13);
    PixelBuffer buffer(19, 13, PixelFormat::rgb8());
    bmp::RgbRenderTarget target(buffer, 0.0f);
    // The clip is the whole document, so this single walk must match a flattening that may split
    // its work into strips.
    render_detail::composite_layers(target, document.layers(), Rect::from_size(19, 13), nullptr, true, nullptr,
        &document.metadata().patterns);
    std::vector<unsigned char> coverage;
    PixelBuffer const flat = Compositor().flatten_rgb8(document, &coverage);
    EXPECT_TRUE(std::equal(buffer.data().begin(), buffer.data().end(), flat.data().begin()));
    EXPECT_EQ(target.coverage_bytes(), coverage);
}

TEST(BmpRgbFlatten, DirectAndTransparentRoads)
{
    Layer black_half = test::pixel_layer(1, test::solid_row(2, {0, 0, 0, 255}));
    black_half.set_opacity(0.5f);
    Layer screen = test::pixel_layer(2, test::solid_row(2, {40, 80, 120, 255}));
    screen.set_blend_mode(BlendMode::screen);
    Layer opaque = test::pixel_layer(3, test::pixel_row({{10, 20, 30, 255}, {200, 150, 100, 255}}));
    // Fully transparent, so it adds no colour. It only puts an active source range into the tree,
    // and the expected 128 rather than 127 shows that the direct road was still taken.
    Layer source_only = with_blend_if(test::pixel_layer(4, test::solid_row(2, {0, 0, 0, 0})), test::source_gray_range());
    std::optional<AdjustmentLut> const lut = build_adjustment_lut(test::halving_levels());
    ASSERT_TRUE(lut);
    // Index 255 is the first channel's entry for white. It is expected in all three channels
    // below, which relies on the levels treating them alike.
    int const dark_white = (*lut)[255];
    // If white mapped to itself, the two levels rows would expect the same colour and could not
    // tell the roads apart.
    ASSERT_LT(dark_white, 255);

    struct Case {
        char const* name;
        std::vector<Layer> layers;
        Rgb first;
    };
    // Most layers appear twice, with and without the hidden reader. Screen shows the difference
    // best: over white it can only give white, while over transparency there is nothing to blend
    // with and the layer keeps its own 40, 80, 120.
    Case const cases[] = {
        {"no layers", {}, {255, 255, 255}},
        {"opaque, direct", {opaque}, {10, 20, 30}},
        {"opaque, transparent", {opaque, hidden_underlying_reader()}, {10, 20, 30}},
        // White takes part: 0 x 0.5 + 255 x 0.5 = 127.5 -> 128.
        {"black at half, direct", {black_half}, {128, 128, 128}},
        // Alpha byte 128 over white: (255 x 127 + 127) / 255 = 127.
        {"black at half, transparent", {black_half, hidden_underlying_reader()}, {127, 127, 127}},
        // A source range alone does not change the road.
        {"black at half, source range only", {black_half, source_only}, {128, 128, 128}},
        {"screen over white", {screen}, {255, 255, 255}},
        {"screen over transparency", {screen, hidden_underlying_reader()}, {40, 80, 120}},
        {"levels over white", {test::levels_layer(5, Rect{})}, {dark_white, dark_white, dark_white}},
        {"levels over transparency", {test::levels_layer(5, Rect{}), hidden_underlying_reader()}, {255, 255, 255}},
    };
    for (Case const& c : cases) {
        Document const document = test::document_of(2, c.layers);
        PixelBuffer const flat = bmp::flatten_document_rgb8(document);
        ASSERT_EQ(flat.format(), PixelFormat::rgb8()) << c.name;
        ASSERT_EQ(flat.width(), 2) << c.name;
        ASSERT_EQ(flat.height(), 1) << c.name;
        EXPECT_EQ(rgb_at(flat, 0), c.first) << c.name;
    }
    // The table looks at the left pixel only; this checks that the right one gets its own colour.
    EXPECT_EQ(rgb_at(bmp::flatten_document_rgb8(test::document_of(2, {opaque})), 1), (Rgb{200, 150, 100}));
}

TEST(BmpRgbFlatten, TransparentRoadIsTheRgbaCompositeOverWhite)
{
    // The layered document reads the underlying colour, so it takes the
    // transparent road; its RGBA composite has partial alphas to lay over white.
    Document const document = test::layered_document(19, 13);
    // Without an underlying range the direct road would run, and the comparison below would not
    // test what it is meant to.
    ASSERT_TRUE(render_detail::layers_use_underlying_blend_if(document.layers()));
    PixelBuffer const rgba = flatten_document_rgba8(document);
    PixelBuffer const flat = bmp::flatten_document_rgb8(document);
    int partial = 0;
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 19; ++x) {
            std::uint8_t const* s = rgba.pixel(x, y);
            double const a = s[3] / 255.0;
            partial += (s[3] > 0 && s[3] < 255) ? 1 : 0;
            for (int c = 0; c < 3; ++c) {
                // The expected value is worked out in floating point, apart from the integer
                // formula. Both round alike: the exact result is a whole number divided by 255,
                // which is odd, so it can never lie exactly halfway between two bytes.
                int const want = test::round_byte(s[c] * a + 255.0 * (1.0 - a));
                ASSERT_EQ(flat.pixel(x, y)[c], want) << x << "," << y;
            }
        }
    }
    // Guards against an empty proof: with only alphas 0 and 255, the mixing formula would never be
    // exercised.
    EXPECT_GT(partial, 0);
}

TEST(BmpRgbFlatten, OverWhiteRounding)
{
    // Four alphas, one per pixel: opaque, empty, about half and the smallest that is not zero.
    PixelBuffer const rgba = test::pixel_row({{10, 20, 30, 255}, {10, 20, 30, 0}, {0, 100, 255, 128}, {9, 9, 9, 1}});
    PixelBuffer const rgb = render_detail::rgba8_over_white(rgba);
    EXPECT_EQ(rgb_at(rgb, 0), (Rgb{10, 20, 30}));
    // At alpha 0 the stored 10, 20, 30 must leave no trace: (0 + 255 x 255 + 127) / 255 = 255.
    EXPECT_EQ(rgb_at(rgb, 1), (Rgb{255, 255, 255}));
    // (0 + 255 x 127 + 127) / 255 = 127; (100 x 128 + 32385 + 127) / 255 = 177;
    // (255 x 128 + 32385 + 127) / 255 = 255.
    EXPECT_EQ(rgb_at(rgb, 2), (Rgb{127, 177, 255}));
    // (9 + 255 x 254 + 127) / 255 = 254.
    EXPECT_EQ(rgb_at(rgb, 3), (Rgb{254, 254, 254}));
    EXPECT_THROW(render_detail::rgba8_over_white(PixelBuffer(1, 1, PixelFormat::rgb8())), std::invalid_argument);
}

TEST(BmpRgbFlatten, UnsupportedLayersFailOnBothRoadsUnlessHiddenOrEmpty)
{
    PixelBuffer gray(1, 1, PixelFormat::gray8());
    gray.clear(90);
    Layer bad(1, "gray", gray);
    // The document is 2 x 1, so the layer lies wholly outside it. The refusal must not depend on
    // whether any of its pixels would be drawn.
    bad.set_bounds(Rect{40, 40, 1, 1}); // wherever it lies
    for (bool transparent : {false, true}) {
        std::vector<Layer> layers{bad};
        // The extra reader switches the second pass to the transparent road, which must fail with
        // the same message.
        if (transparent) {
            layers.push_back(hidden_underlying_reader());
        }
        try {
            bmp::flatten_document_rgb8(test::document_of(2, layers));
            ADD_FAILURE() << "no exception";
        } catch (std::invalid_argument const& error) {
            EXPECT_EQ(std::string(error.what()), "The starter compositor currently supports RGB/RGBA 8-bit layers only");
        }
    }
    Layer hidden = bad;
    hidden.set_visible(false);
    // Has the refused format but no pixels at all, so there is nothing to object to.
    Layer empty(2, "empty", PixelBuffer(0, 0, PixelFormat::gray8()));
    for (Layer const& layer : {hidden, empty}) {
        // Nothing is drawn in either case, so the white backdrop is what remains.
        EXPECT_EQ(rgb_at(bmp::flatten_document_rgb8(test::document_of(2, {layer})), 0), (Rgb{255, 255, 255}));
    }
}

} // namespace
} // namespace velmor

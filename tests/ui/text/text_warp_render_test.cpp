/*
 * Checks how warped text is rendered and what is written back to the layer. Applying a warp
 * replaces the layer's pixels and bounds and stores the box used, so that the stored warp can be
 * applied again with the same result; an identity warp is erased instead, and an unknown style
 * leaves the layer as it was. The supersampling factor, the affine resampling of finished pixels
 * and the flat rendering are also checked on their own.
 */
#include "ui/text/text_warp_render.h"

#include "core/model/layer_metadata_flags.h"
#include "tests/ui/text/text_test_support.h"
#include "ui/text/text_rasterizer.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Extras replace defaults of the same key, as with the raster status of an imported layer.
Layer warp_test_layer(std::initializer_list<std::pair<char const*, std::string>> extra = {})
{
    Layer layer = text_test::text_layer_with({{"velmor.text", "Warped words"}, {"velmor.text.font", "DejaVu Sans"},
        {"velmor.text.size", "40"}, {"velmor.text.raster_status", "velmor_raster"}});
    for (auto const& [key, value] : extra) {
        layer.metadata()[key] = value;
    }
    return layer;
}

TextWarp arc_warp(double bend)
{
    TextWarp warp;
    warp.style = "warpArc";
    warp.bend = bend;
    return warp;
}

// Bounds and buffer sizes are compared first because std::equal takes its length from the first
// row only: a narrower second buffer would be read past its end.
bool same_layer_pixels(Layer const& a, Layer const& b)
{
    if (a.bounds() != b.bounds() || a.pixels().width() != b.pixels().width()
        || a.pixels().height() != b.pixels().height()) {
        return false;
    }
    for (int y = 0; y < a.pixels().height(); ++y) {
        if (!std::equal(a.pixels().row(y).begin(), a.pixels().row(y).end(), b.pixels().row(y).begin())) {
            return false;
        }
    }
    return true;
}

TEST(TextWarpRender, SupersamplingStaysWithinMemoryAndTheSideLimit)
{
    struct Case {
        double width;
        double height;
        int factor;
    };
    // 3000 x 2000 may be tripled, to 54 million pixels, but 4000 x 3000 would reach 108 million
    // and is doubled to 48 million; 5000 x 4000 would reach 80 million even when doubled. For the
    // long thin ones the side decides: 9000 doubled is 18000, over 16384. A NaN size falls back to
    // 1.
    Case const cases[] = {
        {3000, 2000, 3},
        {4000, 3000, 2},
        {5000, 4000, 1},
        {300, 40, 3},
        // Three times 6000 would be cut at 16384 and lose the text's end.
        {6000, 200, 2},
        {9000, 100, 1},
        {std::nan(""), 10, 1},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(text_warp_supersampling_factor(c.width, c.height), c.factor) << c.width << " x " << c.height;
    }
}

TEST(TextWarpRender, AnIdentityWarpRendersFlatAndErasesTheWarp)
{
    auto const text_font = text_test::use_text_test_application();
    auto const data = text_layer_data_from_layer(warp_test_layer());
    // The reference is rendered with an identity transform, so its ink box only needs the layer's
    // translation added to be compared with the bounds below.
    RenderedTextPixels const flat = render_text_layer_pixels(
        *data, data->color, data->layout_width, {}, {}, std::nullopt, 1.0, 1.0, QTransform());
    auto const ink = visible_alpha_local_bounds(flat.pixels);
    ASSERT_TRUE(ink);
    // Two ways to have no warp: a default value, and a real style with bend 0.
    for (TextWarp const warp : {TextWarp{}, arc_warp(0.0)}) {
        // Starts out warped, so the erasure has something to remove.
        Layer layer = warp_test_layer({{"velmor.text.warp", "warpArc Hrzn 50 0 0 0 0 10 10 0"},
            {"velmor.text.transform", "1 0 0 1 10 5"}});
        ASSERT_TRUE(apply_text_warp_to_layer(layer, warp));
        EXPECT_FALSE(layer.metadata().contains("velmor.text.warp"));
        EXPECT_EQ(layer.metadata().at("velmor.text.raster_status"), "velmor_raster");
        // Point text: the flat rendering cropped to its ink, translated.
        EXPECT_EQ(layer.bounds(), (Rect{10 + ink->x, 5 + ink->y, ink->width, ink->height}));
        EXPECT_EQ(layer.metadata().at("velmor.text.transform"), "1 0 0 1 10 5");
    }
    // Box text under a pure translation: the flat rendering, not resampled,
    // at the floored translated origin.
    Layer box = warp_test_layer({{"velmor.text.flow", "box"}, {"velmor.text.box_width", "300"},
        {"velmor.text.box_height", "80"}, {"velmor.text.transform", "1 0 0 1 10.7 5.2"}});
    ASSERT_TRUE(apply_text_warp_to_layer(box, TextWarp{}));
    // 10.7 and 5.2 are floored to 10 and 5. Resampling would have to cover 10.7 to 310.7 and 5.2
    // to 85.2, which takes 301 x 81 pixels; the exact 300 x 80 shows that it did not happen.
    EXPECT_EQ(box.bounds(), (Rect{10, 5, 300, 80}));
}

TEST(TextWarpRender, AnUnknownStyleChangesNothing)
{
    auto const text_font = text_test::use_text_test_application();
    Layer layer = warp_test_layer({{"velmor.text.transform", "1 0 0 1 3 4"}});
    Layer const before = layer;
    // Bend 40 keeps this from being an identity warp, so the refusal has to come from the style
    // name.
    TextWarp warp = arc_warp(40.0);
    warp.style = "warpSpiral";
    EXPECT_FALSE(apply_text_warp_to_layer(layer, warp));
    EXPECT_EQ(layer.metadata(), before.metadata());
    EXPECT_TRUE(same_layer_pixels(layer, before));
    // A known style is refused too when the text is only blanks.
    Layer blank = text_test::text_layer_with({{"velmor.text", "  "}});
    EXPECT_FALSE(apply_text_warp_to_layer(blank, arc_warp(40.0)));
}

TEST(TextWarpRender, AWarpedLayerStoresTheBoxItWasRenderedWith)
{
    auto const text_font = text_test::use_text_test_application();
    Layer layer = warp_test_layer({{"velmor.text.transform", "1 0 0 1 100 50"}});
    ASSERT_TRUE(apply_text_warp_to_layer(layer, arc_warp(50.0)));
    auto const stored = text_warp_from_layer(layer);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->style, "warpArc");
    EXPECT_DOUBLE_EQ(stored->bend, 50.0);
    // arc_warp sets no box, so these values come from the rendering.
    EXPECT_GT(stored->right, stored->left);
    EXPECT_GT(stored->bottom, stored->top);
    EXPECT_GT(stored->baseline, 0.0);
    EXPECT_GT(text_test::inked_pixel_count(layer.pixels()), 200);
    // The arc lifts the middle of the text: it is taller than the flat one.
    auto const data = text_layer_data_from_layer(layer);
    RenderedTextPixels const flat = render_text_layer_pixels(
        *data, data->color, 320, {}, {}, std::nullopt, 1.0, 1.0, QTransform());
    // The margin of 5 means that an extra antialiased edge row is not enough to pass for the arc's
    // lift.
    EXPECT_GT(layer.bounds().height, visible_alpha_local_bounds(flat.pixels)->height + 5);

    // The stored warp renders the same again, whatever the layer's bounds
    // have become.
    Layer again = layer;
    ASSERT_TRUE(apply_text_warp_to_layer(again, *stored));
    EXPECT_TRUE(same_layer_pixels(again, layer));
    // Applying a stored warp must be repeatable: if each pass altered the stored values, repeated
    // edits would slowly move the text.
    EXPECT_EQ(text_warp_from_layer(again), stored);

    TextWarp out;
    TextWarp unchanged = *stored;
    // This call works on the text data without a layer and reports the warp it used through out;
    // given a complete warp, it hands back the same one.
    auto const raster = render_warped_text_layer_pixels(*data, unchanged, QTransform(), out);
    ASSERT_TRUE(raster);
    EXPECT_EQ(out, *stored);
}

TEST(TextWarpRender, AnImportedTransformIsWrittenAfterTheFirstWarp)
{
    auto const text_font = text_test::use_text_test_application();
    // The first of three sources of placement: only the imported key exists, and the layer must
    // get a velmor.text.transform of its own as its status changes to velmor_raster.
    Layer imported = warp_test_layer({{"velmor.text.raster_status", "psd_raster_preview"},
        {"velmor.psd.text.transform", "1 0 0 1 40 30"}});
    ASSERT_TRUE(apply_text_warp_to_layer(imported, arc_warp(30.0)));
    ASSERT_TRUE(imported.metadata().contains("velmor.text.transform"));
    EXPECT_EQ(imported.metadata().at("velmor.text.raster_status"), "velmor_raster");

    Layer own = warp_test_layer({{"velmor.text.transform", "1 0 0 1 7 8"}});
    // Bounds far from the stored translation show that the transform wins: 7 8 stays although the
    // layer sits at 500, 500.
    own.set_bounds(Rect{500, 500, 10, 10});
    ASSERT_TRUE(apply_text_warp_to_layer(own, arc_warp(30.0)));
    EXPECT_EQ(own.metadata().at("velmor.text.transform"), "1 0 0 1 7 8");

    // With neither key, the top left corner of the bounds becomes the translation, so 60, 70 gives
    // 1 0 0 1 60 70.
    Layer unplaced = warp_test_layer();
    unplaced.set_bounds(Rect{60, 70, 10, 10});
    ASSERT_TRUE(apply_text_warp_to_layer(unplaced, arc_warp(30.0)));
    auto const placed = parse_layer_affine_transform(unplaced.metadata().at("velmor.text.transform"));
    ASSERT_TRUE(placed);
    EXPECT_EQ(*placed, (LayerAffineTransform{1, 0, 0, 1, 60, 70}));
}

TEST(TextWarpRender, TransformedPixelsAreHeldToTheSideLimit)
{
    auto const text_font = text_test::use_text_test_application();
    PixelBuffer pixels(4, 2, PixelFormat::rgba8());
    pixels.clear(255);
    // The scale is applied first, then the move: x runs from -0.5 to 7.5 and is widened to whole
    // pixels, -1 to 8, hence 9 columns; y runs exactly from 3 to 7, hence 4 rows.
    auto const doubled = transform_rendered_pixels(pixels, QTransform::fromTranslate(-0.5, 3).scale(2, 2));
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->x, -1);
    EXPECT_EQ(doubled->y, 3);
    EXPECT_EQ(doubled->width, 9);
    EXPECT_EQ(doubled->height, 4);
    // 4 * 10000 would be 40000 columns; both the reported width and the buffer stop at 16384.
    auto const huge = transform_rendered_pixels(pixels, QTransform::fromScale(10000, 1));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->width, 16384);
    EXPECT_EQ(huge->pixels.width(), 16384);
    // A transform that is not finite and an empty buffer give no result.
    EXPECT_FALSE(transform_rendered_pixels(pixels, QTransform(std::nan(""), 0, 0, 1, 0, 0)));
    EXPECT_FALSE(transform_rendered_pixels(PixelBuffer(), QTransform()));
}

TEST(TextWarpRender, AFlatReRenderNeedsText)
{
    auto const text_font = text_test::use_text_test_application();
    auto const pixels = render_text_layer_from_metadata(warp_test_layer());
    ASSERT_TRUE(pixels);
    EXPECT_GT(text_test::inked_pixel_count(*pixels), 200);
    // A size without text is reported as an empty result, not as a blank buffer.
    EXPECT_FALSE(render_text_layer_from_metadata(text_test::text_layer_with({{"velmor.text.size", "4"}})));
}

} // namespace

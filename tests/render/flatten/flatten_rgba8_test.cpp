/*
 * Checks the exact bytes that flattening gives for small documents built in memory by the test
 * helpers and read back one pixel at a time. The cases cover a canvas without area, documents with
 * nothing to draw, a layer hanging over the canvas edge, and a layer whose mask is flagged as the
 * document's alpha. No rounding tolerance is allowed, so a change in compositing arithmetic can
 * show up here as a difference of one.
 */
#include "render/flatten/flatten_rgba8.h"
#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velmor {
namespace {

using test::Rgba;

TEST(FlattenRgba8, EmptyDocumentsFail)
{
    // One side is zero in each round, so a guard that tests only the width or only the height does
    // not pass.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}}) {
        Document document(w, h, PixelFormat::rgba8());
        try {
            flatten_document_rgba8(document);
            ADD_FAILURE() << w << " x " << h << " did not throw";
        } catch (std::runtime_error const& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot flatten an empty document");
        }
    }
}

TEST(FlattenRgba8, DocumentWithoutDrawingLayersIsTransparent)
{
    Document empty(3, 2, PixelFormat::rgba8());
    Document text_only = test::document_of(2, {Layer(1, "text", LayerKind::text)});
    for (Document const* document : {&empty, &text_only}) {
        PixelBuffer out = flatten_document_rgba8(*document);
        ASSERT_EQ(out.width(), document->width());
        ASSERT_EQ(out.height(), document->height());
        EXPECT_EQ(out.format(), PixelFormat::rgba8());
        for (std::uint8_t byte : out.data()) {
            EXPECT_EQ(byte, 0);
        }
    }
}

TEST(FlattenRgba8, LayersOutsideTheCanvasAreCut)
{
    Layer layer = test::pixel_layer(1, test::solid_row(3, {9, 8, 7, 255}));
    // The bounds cover x from -1 to 1. Source pixel 0 falls off the left edge, pixels 1 and 2 land
    // on canvas pixels 0 and 1, and canvas pixel 2 stays uncovered.
    layer.set_bounds(Rect{-1, 0, 3, 1});
    PixelBuffer out = flatten_document_rgba8(test::document_of(3, {layer}));
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{9, 8, 7, 255}));
    EXPECT_EQ(test::pixel_at(out, 1), (Rgba{9, 8, 7, 255}));
    EXPECT_EQ(test::pixel_at(out, 2), (Rgba{0, 0, 0, 0}));
}

} // namespace
} // namespace velmor

#include "core/model/layer_metadata_flags.h"

namespace velmor {
namespace {

Document document_alpha_document(bool with_blend_if)
{
    Layer layer = test::pixel_layer(1, test::solid_row(2, {10, 20, 30, 255}));
    LayerMask mask;
    mask.bounds = Rect{0, 0, 2, 1};
    mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
    *mask.pixels.pixel(0, 0) = 77;
    *mask.pixels.pixel(1, 0) = 0;
    layer.set_mask(mask);
    set_layer_mask_is_document_alpha(layer, true);
    if (with_blend_if) {
        LayerBlendIf blend_if;
        blend_if.gray_source = BlendIfThresholds{5, 5, 255, 255};
        layer.set_blend_if(blend_if, true);
    }
    return test::document_of(2, {layer});
}

TEST(FlattenRgba8, DocumentAlphaLayerIsTakenAsItIsUnlessBlendIfIsActive)
{
    PixelBuffer flat = flatten_document_rgba8(document_alpha_document(false));
    // The pixel's own alpha is 255, so the 77 can only come from the mask.
    EXPECT_EQ(test::pixel_at(flat, 0), (Rgba{10, 20, 30, 77}));
    // The file's colour under a transparent pixel is kept, so it survives
    // being saved again.
    EXPECT_EQ(test::pixel_at(flat, 1), (Rgba{10, 20, 30, 0}));

    // Composited instead, which leaves no colour under transparency.
    PixelBuffer composited = flatten_document_rgba8(document_alpha_document(true));
    EXPECT_EQ(test::pixel_at(composited, 1), (Rgba{0, 0, 0, 0}));

    // A hidden layer shows nothing, whatever its mask holds.
    Document hidden = document_alpha_document(false);
    // The mask and its flag stay in place, so the shortcut for document alpha has to respect
    // visibility too.
    hidden.layers()[0].set_visible(false);
    EXPECT_EQ(test::pixel_at(flatten_document_rgba8(hidden), 0), (Rgba{0, 0, 0, 0}));
}

} // namespace
} // namespace velmor

/*
 * Checks the exact bytes of flattening small in-memory documents to RGBA8: an error when either
 * side of the canvas is zero, zero bytes when nothing draws, and clipping at the canvas edge. Each
 * test builds its own document, so they share no state and can run in any order.
 */
#include "render/flatten_rgba8.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velmor {
namespace {

using test::Rgba;

TEST(FlattenRgba8, EmptyDocumentsFail)
{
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
        // The size checks are fatal, so the byte loop does not run over a buffer of the wrong
        // shape.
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
    // Shifting the row left by one drops its first pixel and leaves the last canvas pixel
    // uncovered, hence transparent.
    layer.set_bounds(Rect{-1, 0, 3, 1});
    PixelBuffer out = flatten_document_rgba8(test::document_of(3, {layer}));
    EXPECT_EQ(test::pixel_at(out, 0), (Rgba{9, 8, 7, 255}));
    EXPECT_EQ(test::pixel_at(out, 1), (Rgba{9, 8, 7, 255}));
    EXPECT_EQ(test::pixel_at(out, 2), (Rgba{0, 0, 0, 0}));
}

} // namespace
} // namespace velmor

/*
 * Checks where a linked mask lands when its layer is given substitute bounds: the mask shifts by
 * the same offset as the layer and keeps its own size. No placement comes back for an unlinked
 * mask, a layer without a mask or an id the document doesn't hold.
 */
#include "render/walk/linked_mask_bounds.h"

#include "core/model/layer_metadata_flags.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// `linked` has an effect only together with `masked`, because the flag is set on a layer that has
// just received its mask.
Document document_with_layer(bool masked, bool linked)
{
    Document document(300, 300, PixelFormat::rgba8());
    Layer layer(4, "moved", PixelBuffer(100, 100, PixelFormat::rgba8()));
    layer.set_bounds(Rect{10, 10, 100, 100});
    if (masked) {
        LayerMask mask;
        mask.bounds = Rect{0, 0, 200, 200};
        mask.pixels = PixelBuffer(200, 200, PixelFormat::gray8());
        mask.disabled = true; // a disabled mask still moves with its layer
        layer.set_mask(mask);
        set_layer_mask_linked(layer, linked);
    }
    document.add_layer(layer);
    return document;
}

TEST(LinkedMaskBounds, LinkedMaskMovesWithItsLayer)
{
    // The layer goes from (10, 10) to (30, 50), an offset of (20, 40); added to the mask's origin
    // (0, 0) it gives the placement expected below.
    Rect const substitute{30, 50, 100, 100};
    std::optional<Rect> placement
        = ui::linked_mask_bounds_for_layer_bounds_override(document_with_layer(true, true), 4, substitute);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->x, 20);
    EXPECT_EQ(placement->y, 40);
    EXPECT_EQ(placement->width, 200);
    EXPECT_EQ(placement->height, 200);

    EXPECT_FALSE(ui::linked_mask_bounds_for_layer_bounds_override(document_with_layer(true, false), 4, substitute));
    EXPECT_FALSE(ui::linked_mask_bounds_for_layer_bounds_override(document_with_layer(false, true), 4, substitute));
    EXPECT_FALSE(ui::linked_mask_bounds_for_layer_bounds_override(document_with_layer(true, true), 99, substitute));
}

} // namespace
} // namespace velmor

/*
 * Checks crop_document, which cuts a document to the part of a rect that lies on the canvas and
 * makes that part's corner the new origin. Rects with nothing on the canvas must return false and
 * leave the document as it was. For the others, the tests compare each surviving piece with an
 * untouched copy, offset by the crop origin.
 */
#include "core/transform/document_transforms.h"

#include "tests/core/transform/document_transform_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

using namespace transform_test;

TEST(DocumentCrop, ARectThatMissesTheCanvasCropsNothing)
{
    // The first lies right of the 6 x 4 canvas. The second ends exactly at (0, 0), touching the
    // corner without covering a pixel. The third starts inside but has no width.
    for (Rect const rect : {Rect{20, 0, 5, 5}, Rect{-5, -5, 5, 5}, Rect{2, 2, 0, 3}}) {
        SCOPED_TRACE(rect_text(rect));
        Document document = sample_document();
        std::string const before = describe(document);
        std::uint64_t const revision = document.find_layer(2)->render_revision();
        EXPECT_FALSE(crop_document(document, rect));
        EXPECT_EQ(describe(document), before);
        EXPECT_EQ(document.find_layer(2)->render_revision(), revision);
    }
}

TEST(DocumentCrop, OnlyThePartOnTheCanvasCounts)
{
    Document document(20, 20, PixelFormat::rgba8());
    document.add_layer(pixel_layer(1, "L", numbered(20, 20, PixelFormat::rgba8()), Rect{0, 0, 20, 20}));
    // The part on the canvas is (0, 0, 5, 5), so the origin is (0, 0) and not (-5, -5), and the
    // layer does not move.
    EXPECT_TRUE(crop_document(document, Rect{-5, -5, 10, 10}));
    EXPECT_EQ(document.width(), 5);
    EXPECT_EQ(document.height(), 5);
    EXPECT_EQ(document.find_layer(1)->bounds(), (Rect{0, 0, 5, 5}));
}

TEST(DocumentCrop, LayersMasksGroupsChannelsAndGuidesAreCutAndMovedByTheCropOrigin)
{
    Document original = sample_document();
    original.add_layer(pixel_layer(6, "Corner", numbered(1, 1, PixelFormat::rgba8()), Rect{5, 3, 1, 1}));
    original.guides().push_back(Guide{GuideOrientation::horizontal, 40});
    Document document = original;
    EXPECT_TRUE(crop_document(document, Rect{1, 1, 4, 2}));
    EXPECT_EQ(document.width(), 4);
    EXPECT_EQ(document.height(), 2);

    // from_x and from_y are buffer coordinates in the old pixels, not canvas ones. The loops run
    // over the new buffer, so an empty or too small result would pass unnoticed; sizes have to be
    // checked separately.
    auto expect_cut = [](PixelBuffer const& now, PixelBuffer const& before, int from_x, int from_y) {
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                ASSERT_EQ(pixel_at(now, x, y), pixel_at(before, x + from_x, y + from_y)) << x << "," << y;
            }
        }
    };
    Layer const& background = *document.find_layer(1);
    EXPECT_EQ(background.bounds(), (Rect{0, 0, 4, 2}));
    ASSERT_EQ(background.pixels().width(), 4);
    expect_cut(background.pixels(), original.find_layer(1)->pixels(), 1, 1);

    // The group's mask covered the content before and still does.
    EXPECT_EQ(document.find_layer(3)->bounds(), (Rect{0, 0, 3, 2}));
    EXPECT_EQ(document.find_layer(2)->mask()->bounds, (Rect{0, 0, 3, 2}));
    expect_mask_moved(*document.find_layer(2)->mask(), *original.find_layer(2)->mask(), -1, -1);
    // A crop cuts the group's bounds to the new canvas, and the text layer's below too, whereas a
    // canvas resize just moves them.
    EXPECT_EQ(document.find_layer(2)->bounds(), (Rect{0, 0, 4, 2}));
    EXPECT_EQ(document.find_layer(3)->mask()->bounds, (Rect{1, 0, 2, 2}));
    expect_mask_moved(*document.find_layer(3)->mask(), *original.find_layer(3)->mask(), -1, -1);

    EXPECT_EQ(document.find_layer(4)->bounds(), (Rect{0, 1, 4, 1}));
    EXPECT_EQ(document.find_layer(4)->mask()->bounds, (Rect{0, 1, 1, 1}));
    expect_mask_moved(*document.find_layer(4)->mask(), *original.find_layer(4)->mask(), -1, -1);

    Layer const& deep = *document.find_layer(5);
    // The 2 x 2 layer started at (4, 2), and the crop ends before column 5 and row 3. One pixel is
    // left, the layer's own (0, 0), hence no offset in the comparison below.
    EXPECT_EQ(deep.bounds(), (Rect{3, 1, 1, 1}));
    EXPECT_EQ(deep.pixels().format(), PixelFormat::rgb16());
    expect_cut(deep.pixels(), original.find_layer(5)->pixels(), 0, 0);

    Layer const& corner = *document.find_layer(6);
    // A layer entirely outside the crop stays in the document with empty bounds and no pixels, but
    // keeps its format.
    EXPECT_EQ(corner.bounds(), Rect{});
    EXPECT_TRUE(corner.pixels().empty());
    EXPECT_EQ(corner.pixels().format(), PixelFormat::rgba8());

    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(document.channels()[i].pixels().width(), 4);
        expect_cut(document.channels()[i].pixels(), original.channels()[i].pixels(), 1, 1);
    }
    // 32 - 32 stays on the left edge; 112 - 32 and 192 - 32 fall off; 40 - 32 stays.
    using O = GuideOrientation;
    // The new canvas reaches 4 * 32 = 128 across and 2 * 32 = 64 down. The results 160 and 80 lie
    // beyond those limits, so their guides are removed rather than clamped to the edge.
    EXPECT_EQ(document.guides(), (std::vector<Guide>{Guide{O::vertical, 0}, Guide{O::horizontal, 8}}));
    EXPECT_EQ(document.print_settings().horizontal_resolution, 300.0);
}

} // namespace
} // namespace velmor

/*
 * Mirrors single layers and checks the pixels, the mask and the returned rect. Most tests loop
 * over the directions table, so one body covers both flips and picks the expected values by its
 * horizontal flag. The axis runs through the centre of the layer, not of the canvas or the mask:
 * the layer's bounds stay put while an off-centre mask moves. Layers that cannot be edited and
 * masks that would leave the int range must leave the document unchanged.
 */
#include "core/transform/document_transforms.h"

#include "tests/core/transform/document_transform_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor {
namespace {

using namespace transform_test;

using Flip = std::function<Rect(Document&, unsigned long long)>;

struct Direction {
    char const* name;
    Flip flip;
    bool horizontal;
};

std::vector<Direction> const directions = {
    {"horizontal", flip_layer_horizontal, true},
    {"vertical", flip_layer_vertical, false},
};

TEST(LayerFlip, MirrorsPixelsAndMaskAboutTheLayerCentreAndReturnsTheLayerBounds)
{
    for (Direction const& d : directions) {
        SCOPED_TRACE(d.name);
        // A 5 x 3 layer at (10, 20) with a 2 x 2 mask at (12, 20) of a 40 x 40 canvas.
        Document document(40, 40, PixelFormat::rgba8());
        // Odd sides give a middle column and row that map to themselves, and the layer lies off
        // the canvas centre: mirrored about that, its x would become 40 - 10 - 5 = 25.
        Layer layer = pixel_layer(1, "L", numbered(5, 3, PixelFormat::rgba8()), Rect{10, 20, 5, 3});
        layer.set_mask(numbered_mask(Rect{12, 20, 2, 2}, 5, 0, true));
        document.add_layer(std::move(layer));
        Document const original = document;

        EXPECT_EQ(d.flip(document, 1), (Rect{10, 20, 5, 3}));
        Layer const& flipped = *document.find_layer(1);
        Layer const& old = *original.find_layer(1);
        EXPECT_EQ(flipped.bounds(), old.bounds());
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                int const sx = d.horizontal ? 4 - x : x;
                int const sy = d.horizontal ? y : 2 - y;
                ASSERT_EQ(pixel_at(flipped.pixels(), x, y), pixel_at(old.pixels(), sx, sy)) << x << "," << y;
            }
        }
        // Horizontally x = 2 * 10 + 5 - 12 - 2; vertically y = 2 * 20 + 3 - 20 - 2.
        EXPECT_EQ(flipped.mask()->bounds, d.horizontal ? (Rect{11, 20, 2, 2}) : (Rect{12, 21, 2, 2}));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                int const sx = d.horizontal ? 1 - x : x;
                int const sy = d.horizontal ? y : 1 - y;
                EXPECT_EQ(pixel_at(flipped.mask()->pixels, x, y), pixel_at(old.mask()->pixels, sx, sy));
            }
        }
        EXPECT_TRUE(flipped.mask()->disabled);
        EXPECT_GT(flipped.pixel_revision(), old.pixel_revision());

        // A second flip must undo the first one, including the position of the mask: 2 * 10 + 5 -
        // 11 - 2 = 12 again.
        d.flip(document, 1);
        EXPECT_EQ(describe(document), describe(original));
    }
}

// The new mask x is twice the layer's x plus its width, less the mask's x and width: 2 * 10 + 20 -
// 12 - 4 = 24.
TEST(LayerFlip, TheWorkedMaskExampleLandsAtTwentyFour)
{
    Document document(40, 40, PixelFormat::rgba8());
    Layer layer = pixel_layer(1, "L", numbered(20, 20, PixelFormat::rgb8()), Rect{10, 0, 20, 20});
    layer.set_mask(numbered_mask(Rect{12, 0, 4, 4}, 1));
    document.add_layer(std::move(layer));
    flip_layer_horizontal(document, 1);
    EXPECT_EQ(document.find_layer(1)->mask()->bounds, (Rect{24, 0, 4, 4}));
}

TEST(LayerFlip, LayersThatCannotBeEditedAreLeftAloneWithAnEmptyResult)
{
    Document document = sample_document();
    document.add_layer(pixel_layer(6, "Gray", numbered(2, 2, PixelFormat::gray8()), Rect{0, 0, 2, 2}));
    document.add_layer(Layer(7, "Levels", LayerKind::adjustment));
    // Taken once for all cases, since no flip below may change the shared document.
    std::string const before = describe(document);
    struct Case {
        char const* name;
        unsigned long long id;
    };
    std::vector<Case> const cases = {
        {"group", 2}, {"text", 4}, {"16-bit", 5}, {"gray", 6}, {"adjustment", 7}, {"unknown id", 99}};
    for (Direction const& d : directions) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(d.name) + " " + c.name);
            Layer const* layer = document.find_layer(c.id);
            // The unknown id finds no layer, so the 0 is only a filler and the revision check is
            // skipped.
            std::uint64_t const revision = layer ? layer->render_revision() : 0;
            EXPECT_EQ(d.flip(document, c.id), Rect{});
            EXPECT_EQ(describe(document), before);
            if (layer) {
                EXPECT_EQ(document.find_layer(c.id)->render_revision(), revision);
            }
        }
    }
}

TEST(LayerFlip, AMaskThatWouldBeMirroredOutOfTheCoordinateRangeRefusesTheFlip)
{
    for (Direction const& d : directions) {
        SCOPED_TRACE(d.name);
        Document document(10, 10, PixelFormat::rgba8());
        // Both coordinates are extreme so that either direction overflows: the mask would land at
        // 2 * 2000000000 + 2 + 2000000000 - 1 = 6000000001, above INT_MAX.
        Layer layer = pixel_layer(1, "L", numbered(2, 2, PixelFormat::rgba8()), Rect{2000000000, 2000000000, 2, 2});
        layer.set_mask(numbered_mask(Rect{-2000000000, -2000000000, 1, 1}, 1));
        document.add_layer(std::move(layer));
        std::string const before = describe(document);
        EXPECT_THROW(d.flip(document, 1), std::overflow_error);
        // The text includes pixels, so mirroring them before the mask's range is checked would
        // show up here.
        EXPECT_EQ(describe(document), before);
    }
}

} // namespace
} // namespace velmor

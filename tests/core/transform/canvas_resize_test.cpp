/*
 * Checks resize_canvas_and_layers, which changes the canvas size without scaling and shifts the
 * content according to an anchor. Each test builds a small document, keeps an untouched copy or a
 * text description of it, resizes, and compares pixels or bounds with the old ones through the
 * shift. Between them the tests cover the anchor arithmetic, the fill of newly exposed area, the
 * cutting of masks, channels and guides, and sizes that must be refused without changing the
 * document.
 */
#include "core/transform/document_transforms.h"

#include "tests/core/transform/document_transform_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor {
namespace {

using namespace transform_test;

TEST(CanvasResize, TheAnchorPlacesTheOldCanvasAndHalvesTruncateTowardZero)
{
    // For the known values 0 to 8, column is value % 3 and row is value / 3: 5 is column 2, row 1,
    // the right edge at middle height.
    struct Anchor {
        std::int32_t value;
        int column;
        int row;
    };
    // Unknown values act as the centre.
    std::vector<Anchor> const anchors = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 1, 1}, {5, 2, 1},
        {6, 0, 2}, {7, 1, 2}, {8, 2, 2}, {42, 1, 1}, {-1, 1, 1}};
    struct Size {
        int size;
        // The middle entry is the size difference divided by two as an int. Rounding down instead
        // would give -3 for 10 -> 5 and move the old canvas one pixel too far.
        int offsets[3]; // by column or row of the anchor
    };
    // 10 -> 15 moves by 0, 2 or 5; 10 -> 5 by 0, -2 (-5 / 2) or -5.
    std::vector<Size> const sizes = {{15, {0, 2, 5}}, {5, {0, -2, -5}}};
    for (Size const& s : sizes) {
        for (Anchor const& a : anchors) {
            SCOPED_TRACE("size " + std::to_string(s.size) + " anchor " + std::to_string(a.value));
            Document document(10, 10, PixelFormat::rgba8());
            document.add_layer(pixel_layer(1, "L", numbered(10, 10, PixelFormat::rgba8()), Rect{0, 0, 10, 10}));
            Document const original = document;
            resize_canvas_and_layers(document, s.size, s.size, static_cast<CanvasAnchor>(a.value), EditColor{});
            int const dx = s.offsets[a.column];
            int const dy = s.offsets[a.row];
            Layer const& layer = *document.find_layer(1);
            EXPECT_EQ(document.width(), s.size);
            // The layer now covers the whole canvas, so its pixel coordinates are canvas
            // coordinates. The loop below relies on that and would otherwise read outside the
            // buffer.
            ASSERT_EQ(layer.bounds(), (Rect{0, 0, s.size, s.size}));
            PixelBuffer const& old = original.find_layer(1)->pixels();
            for (int y = 0; y < s.size; ++y) {
                for (int x = 0; x < s.size; ++x) {
                    // A new pixel maps back by subtracting the shift. With size 5 and the centre
                    // anchor dx is -2, so new columns 0 to 4 show old columns 2 to 6; with size 15
                    // dx is 2, and columns 0, 1 and 12 to 14 have no old pixel.
                    bool const from_old = x - dx >= 0 && x - dx < 10 && y - dy >= 0 && y - dy < 10;
                    std::vector<std::uint8_t> const expected
                        = from_old ? pixel_at(old, x - dx, y - dy) : std::vector<std::uint8_t>(4, 0);
                    ASSERT_EQ(pixel_at(layer.pixels(), x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

TEST(CanvasResize, NewAreaIsTransparentExceptUnderABackgroundLayer)
{
    // new_area is the pixel expected wherever the old layer has none, in expected_format, so its
    // length must match that format. The layer name decides whether the colour is used:
    // "Background copy" does not count as a background and stays transparent.
    struct Case {
        char const* name;
        char const* layer_name;
        PixelFormat format;
        EditColor color;
        PixelFormat expected_format;
        std::vector<std::uint8_t> new_area;
    };
    std::vector<Case> const cases = {
        {"opaque colour keeps an RGB background", "Background", PixelFormat::rgb8(), EditColor{10, 20, 30, 255},
            PixelFormat::rgb8(), {10, 20, 30}},
        {"a translucent colour gives it alpha", "Background", PixelFormat::rgb8(), EditColor{10, 20, 30, 128},
            PixelFormat::rgba8(), {10, 20, 30, 128}},
        {"an RGBA background", "Background", PixelFormat::rgba8(), EditColor{10, 20, 30, 255},
            PixelFormat::rgba8(), {10, 20, 30, 255}},
        {"any other RGB layer", "Background copy", PixelFormat::rgb8(), EditColor{10, 20, 30, 255},
            PixelFormat::rgba8(), {0, 0, 0, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A 2 x 2 layer at (1, 1) of a 4 x 4 canvas that grows to 6 x 5 from the top left.
        Document document(4, 4, PixelFormat::rgba8());
        document.add_layer(pixel_layer(1, c.layer_name, numbered(2, 2, c.format), Rect{1, 1, 2, 2}));
        Document const original = document;
        resize_canvas_and_layers(document, 6, 5, CanvasAnchor::top_left, c.color);
        Layer const& layer = *document.find_layer(1);
        EXPECT_EQ(layer.bounds(), (Rect{0, 0, 6, 5}));
        ASSERT_EQ(layer.pixels().format(), c.expected_format);
        PixelBuffer const& old = original.find_layer(1)->pixels();
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                std::vector<std::uint8_t> expected = c.new_area;
                // The old 2 x 2 layer keeps its place at (1, 1). All else takes new_area,
                // including pixels such as (0, 0) that were on the old canvas but not under the
                // layer.
                if (x >= 1 && x < 3 && y >= 1 && y < 3) {
                    expected = pixel_at(old, x - 1, y - 1);
                    // True when an RGB layer turned into RGBA: the old pixel has 3 bytes and
                    // new_area has 4. An RGB background that keeps its format has 3 on both sides
                    // and is left alone.
                    if (expected.size() < c.new_area.size()) {
                        expected.push_back(255); // gained alpha is opaque
                    }
                }
                ASSERT_EQ(pixel_at(layer.pixels(), x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(CanvasResize, MasksGroupsChannelsAndGuidesMoveWithTheCanvasAndAreCutToIt)
{
    // 6 x 4 -> 5 x 2 from the bottom right: the canvas moves by (-1, -2).
    Document const original = sample_document();
    Document document = original;
    resize_canvas_and_layers(document, 5, 2, CanvasAnchor::bottom_right, EditColor{1, 2, 3, 255});
    EXPECT_EQ(document.width(), 5);
    EXPECT_EQ(document.height(), 2);

    // The group's own mask (1, 1, 3, 2) keeps only its lower row, as the content does.
    LayerMask const& group_mask = *document.find_layer(2)->mask();
    // The mask moves from (1, 1) to (0, -1), and cutting off the row above the canvas leaves 3 x 1
    // at (0, 0).
    EXPECT_EQ(group_mask.bounds, (Rect{0, 0, 3, 1}));
    expect_mask_moved(group_mask, *original.find_layer(2)->mask(), -1, -2);
    // Unlike its mask, the group's bounds are moved but not cut, so they may start at -1. The text
    // layer's bounds below behave the same way.
    EXPECT_EQ(document.find_layer(2)->bounds(), (Rect{-1, -1, 5, 2}));

    Layer const& content = *document.find_layer(3);
    EXPECT_EQ(content.bounds(), (Rect{0, 0, 5, 2}));
    // New (0, 0) is old canvas (1, 2), which is (0, 1) inside a layer that started at (1, 1). New
    // (0, 1) is old canvas row 3, below that layer, hence transparent.
    EXPECT_EQ(pixel_at(content.pixels(), 0, 0), pixel_at(original.find_layer(3)->pixels(), 0, 1));
    EXPECT_EQ(pixel_at(content.pixels(), 0, 1), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(content.mask()->bounds, (Rect{1, 0, 2, 1}));
    expect_mask_moved(*content.mask(), *original.find_layer(3)->mask(), -1, -2);

    Layer const& text = *document.find_layer(4);
    EXPECT_EQ(text.bounds(), (Rect{-1, 0, 5, 1}));
    EXPECT_EQ(text.mask()->bounds, (Rect{0, 0, 1, 1}));
    expect_mask_moved(*text.mask(), *original.find_layer(4)->mask(), -1, -2);

    // The 16-bit layer keeps its format and all four pixels, now at (3, 0).
    Layer const& deep = *document.find_layer(5);
    EXPECT_EQ(deep.pixels().format(), PixelFormat::rgb16());
    EXPECT_EQ(pixel_at(deep.pixels(), 4, 1), pixel_at(original.find_layer(5)->pixels(), 1, 1));
    // Three channels of two bytes make six zero bytes: this format gains no alpha, so its new area
    // is zero rather than transparent.
    EXPECT_EQ(pixel_at(deep.pixels(), 2, 0), std::vector<std::uint8_t>(6, 0));

    // The background takes the extension colour only where no old pixel lands; here none.
    EXPECT_EQ(pixel_at(document.find_layer(1)->pixels(), 4, 1), pixel_at(original.find_layer(1)->pixels(), 5, 3));

    for (std::size_t i = 0; i < 2; ++i) {
        PixelBuffer const& channel = document.channels()[i].pixels();
        ASSERT_EQ(channel.width(), 5);
        ASSERT_EQ(channel.height(), 2);
        EXPECT_EQ(pixel_at(channel, 0, 0), pixel_at(original.channels()[i].pixels(), 1, 2));
        EXPECT_EQ(pixel_at(channel, 4, 1), pixel_at(original.channels()[i].pixels(), 5, 3));
    }
    // 32 - 32, 112 - 64 and 192 - 32: the last lies on the new right edge and stays.
    using O = GuideOrientation;
    // Guide positions count 32 to a pixel, so the shift of (-1, -2) becomes -32 for vertical and
    // -64 for horizontal guides. The right edge is 5 * 32 = 160, and a guide exactly on it is
    // kept.
    EXPECT_EQ(document.guides(),
        (std::vector<Guide>{Guide{O::vertical, 0}, Guide{O::horizontal, 48}, Guide{O::vertical, 160}}));
    EXPECT_EQ(document.print_settings().vertical_resolution, 150.0);
}

TEST(CanvasResize, SpotChannelsGrowWithNoInkAndAlphaChannelsWithNoSelection)
{
    Document document(2, 2, PixelFormat::rgba8());
    document.add_channel(DocumentChannel(1, "Alpha 1", DocumentChannelKind::alpha,
        filled(2, 2, PixelFormat::gray8(), {90})));
    document.add_channel(
        DocumentChannel(2, "Spot 1", DocumentChannelKind::spot, filled(2, 2, PixelFormat::gray8(), {90})));
    document.guides() = {Guide{GuideOrientation::horizontal, 0}};
    resize_canvas_and_layers(document, 3, 3, CanvasAnchor::top_left, EditColor{});
    // (1, 1) is the last old pixel and keeps its 90. The pixels checked next lie in the added
    // column and row, where 0 means unselected for alpha but 255 means no ink for spot.
    EXPECT_EQ(pixel_at(document.channels()[0].pixels(), 1, 1), std::vector<std::uint8_t>{90});
    EXPECT_EQ(pixel_at(document.channels()[0].pixels(), 2, 1), std::vector<std::uint8_t>{0});
    EXPECT_EQ(pixel_at(document.channels()[1].pixels(), 1, 2), std::vector<std::uint8_t>{255});
    EXPECT_EQ(document.guides(), (std::vector<Guide>{Guide{GuideOrientation::horizontal, 0}}));
}

Document with_pixel_layer()
{
    Document document(6, 4, PixelFormat::rgba8());
    document.add_layer(pixel_layer(1, "Background", numbered(1, 1, PixelFormat::rgba8()), Rect{0, 0, 1, 1}));
    document.add_channel(
        DocumentChannel(1, "Alpha 1", DocumentChannelKind::alpha, numbered(6, 4, PixelFormat::gray8())));
    return document;
}

// Only a layer kept where it lies: nothing canvas-sized is allocated.
Document with_far_text_layer()
{
    Document document(6, 4, PixelFormat::rgba8());
    Layer text(1, "Far", LayerKind::text);
    // The layer itself still fits, ending at INT_MAX - 5. It is the shift to the right that takes
    // it out of int range.
    text.set_bounds(Rect{INT_MAX - 10, 0, 5, 1});
    document.add_layer(std::move(text));
    return document;
}

TEST(CanvasResize, RefusedSizesChangeNothing)
{
    struct Case {
        char const* name;
        // A function rather than a document, so each case starts from a new one.
        Document (*make)();
        int width;
        int height;
        char const* message; // null: refused quietly
    };
    // In the INT_MAX square, width * height * 4 is 2^64 - 2^34 + 4. That still fits an unsigned
    // 64-bit count, so a check for wrap-around alone would miss it, but it exceeds what a vector
    // of bytes can hold.
    std::vector<Case> const cases = {
        {"zero width", with_pixel_layer, 0, 5, nullptr},
        {"zero height", with_pixel_layer, 5, 0, nullptr},
        {"negative", with_pixel_layer, -3, -3, nullptr},
        {"no byte vector holds the layer", with_pixel_layer, INT_MAX, INT_MAX, "PixelBuffer allocation would overflow"},
        // Anchored right, the old canvas moves by INT_MAX - 6.
        {"a far layer pushed past the range", with_far_text_layer, INT_MAX, 4,
            "Transformed layer coordinates would overflow"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = c.make();
        std::string const before = describe(document);
        std::uint64_t const revision = document.layers()[0].render_revision();
        try {
            resize_canvas_and_layers(document, c.width, c.height, CanvasAnchor::right, EditColor{0, 0, 0, 255});
            // Reached when the call returned normally, which is right just for the cases without a
            // message. Exceptions other than std::overflow_error are not caught and fail the test.
            EXPECT_EQ(c.message, nullptr) << "no exception";
        } catch (std::overflow_error const& e) {
            ASSERT_NE(c.message, nullptr);
            EXPECT_STREQ(e.what(), c.message);
        }
        // Holds after a throw as well as after a quiet refusal, so resize_canvas_and_layers must
        // not leave a half-changed document behind. The revision check also catches a layer that
        // was touched and then put back.
        EXPECT_EQ(describe(document), before);
        EXPECT_EQ(document.layers()[0].render_revision(), revision);
    }
}

} // namespace
} // namespace velmor

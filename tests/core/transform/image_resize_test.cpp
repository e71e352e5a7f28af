/*
 * Tests pixel resampling on its own and then the image resize that applies it to a whole document.
 * The first group pins exact bytes for small buffers and the properties that the methods must
 * keep. The second checks how rects, masks, channels and guides follow the new size, and what
 * happens for sizes of zero or below, a document without area and results too large to represent.
 * Expected values come from scaling edges and pixel centres by new size over old size.
 */
#include "core/transform/document_transforms.h"
#include "core/transform/pixel_resample.h"

#include "tests/core/transform/document_transform_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velmor {
namespace {

using namespace transform_test;

// Fills the buffer row by row, so {0, 100, 200, 40} at 2 x 2 puts 0 and 100 above 200 and 40.
// There must be no more values than width * height, since the loop writes by index without a
// check.
PixelBuffer gray_row(std::vector<std::uint8_t> const& values, int width, int height)
{
    PixelBuffer buffer(width, height, PixelFormat::gray8());
    for (std::size_t i = 0; i < values.size(); ++i) {
        buffer.data()[i] = values[i];
    }
    return buffer;
}

TEST(PixelResample, EightBitDataIsInterpolatedBetweenPixelCentresChannelByChannel)
{
    struct Case {
        char const* name;
        PixelBuffer source;
        int width;
        int height;
        std::vector<std::uint8_t> expected;
    };
    // Results are rounded to the nearest byte. In the two to four case the inner centres give 0.25
    // * 255 = 63.75, stored as 64, and 0.75 * 255 = 191.25, stored as 191.
    std::vector<Case> const cases = {
        // The one target centre maps to source x = 0.5 * 3 - 0.5 = 1.
        {"three to one takes the middle", numbered(3, 1, PixelFormat::rgba8()), 1, 1, {11, 12, 13, 14}},
        // Centres map to -0.25 (held at the edge), 0.25, 0.75 and 1.25 (held).
        {"two to four", gray_row({0, 255}, 2, 1), 4, 1, {0, 64, 191, 255}},
        {"a half rounds away from zero", gray_row({0, 255}, 2, 1), 1, 1, {128}},
        // (0 / 2 + 100 / 2) / 2 + (200 / 2 + 40 / 2) / 2
        {"both axes", gray_row({0, 100, 200, 40}, 2, 2), 1, 1, {85}},
        // Colour and alpha separately: premultiplied, the red would vanish.
        {"straight alpha", [] {
             PixelBuffer b(2, 1, PixelFormat::rgba8());
             // A clear red pixel beside an opaque black one. The target lies midway, so red is 200
             // / 2 = 100 and alpha 255 / 2 = 127.5, rounded to 128.
             std::vector<std::uint8_t> const bytes = {200, 0, 0, 0, 0, 0, 0, 255};
             std::copy(bytes.begin(), bytes.end(), b.data().begin());
             return b;
         }(),
            1, 1, {100, 0, 0, 128}},
        {"an empty source gives zeros", PixelBuffer(0, 0, PixelFormat::rgb8()), 2, 1, {0, 0, 0, 0, 0, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // No method is passed, so these values pin the default one.
        PixelBuffer const result = resample_pixel_buffer(c.source, c.width, c.height);
        EXPECT_EQ(result.format(), c.source.format());
        EXPECT_EQ(result.width(), c.width);
        EXPECT_EQ(result.height(), c.height);
        EXPECT_EQ(std::vector<std::uint8_t>(result.data().begin(), result.data().end()), c.expected);
    }
}

// Truncation is visible in the chosen sizes. Scaling pixel centres instead would pick source x = 2
// for target x = 3, from 3.5 * 3 / 5 = 2.1, and row 1 for the single row, from 0.5 * 2 = 1.
TEST(PixelResample, DeeperDataTakesTheNearestPixelByTruncatedScaling)
{
    PixelBuffer const source = numbered(3, 2, PixelFormat::rgb16());
    PixelBuffer const result = resample_pixel_buffer(source, 5, 1);
    // Target x picks x * 3 / 5: 0, 0, 1, 1, 2; the one row picks row 0.
    std::vector<int> const picked = {0, 0, 1, 1, 2};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(pixel_at(result, x, 0), pixel_at(source, picked[std::size_t(x)], 0)) << x;
    }
}

// Each method keeps what it promises: flat colour stays flat (weights sum to
// 1), a clear pixel lends no colour to its neighbours, and Nearest Neighbor
// doubles a picture into exact blocks of its own pixels.
TEST(PixelResample, EachMethodKeepsFlatColourAndClearPixelsLendNoColour)
{
    // The left column is opaque red and the right one blue with alpha 0. The bytes not set here
    // count on a new buffer starting out as zeros.
    auto const two_pixels = [] {
        PixelBuffer b(2, 2, PixelFormat::rgba8());
        for (int y = 0; y < 2; ++y) {
            std::uint8_t* red = b.pixel(0, y);
            red[0] = 255;
            red[3] = 255;
            std::uint8_t* clear_blue = b.pixel(1, y);
            clear_blue[2] = 255;
        }
        return b;
    }();
    for (ResampleMethod const method : {ResampleMethod::bilinear, ResampleMethod::bicubic_sharper,
             ResampleMethod::bicubic_smoother, ResampleMethod::nearest_neighbor}) {
        SCOPED_TRACE(static_cast<int>(method));
        PixelBuffer flat(5, 3, PixelFormat::rgb8());
        for (std::uint8_t& byte : flat.data()) {
            byte = 77;
        }
        // One size enlarges both axes of the 5 x 3 buffer and the other reduces both, so the
        // weights are tested in either direction. A sum of 0.98 would turn 77 into 75.
        for (auto const [width, height] : {std::pair{13, 7}, std::pair{2, 1}}) {
            PixelBuffer const resized = resample_pixel_buffer(flat, width, height, method);
            EXPECT_TRUE(std::all_of(resized.data().begin(), resized.data().end(), [](auto b) { return b == 77; }));
        }
        PixelBuffer const wide = resample_pixel_buffer(two_pixels, 8, 2, method);
        for (int x = 0; x < 8; ++x) {
            std::uint8_t const* px = wide.pixel(x, 0);
            // Where alpha is 0 the colour is not checked. Bilinear is exempt: blending channel by
            // channel mixes in the clear pixel's blue, at x = 3 for instance 0.375 of it, as that
            // centre maps to 3.5 / 4 - 0.5.
            if (px[3] > 0 && method != ResampleMethod::bilinear) {
                EXPECT_EQ(px[2], 0) << "x " << x << ": no blue from the clear pixel";
                EXPECT_EQ(px[0], 255) << x;
            }
        }
    }
    PixelBuffer const art = numbered(3, 2, PixelFormat::rgba8());
    PixelBuffer const doubled = resample_pixel_buffer(art, 6, 4, ResampleMethod::nearest_neighbor);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(pixel_at(doubled, x, y), pixel_at(art, x / 2, y / 2)) << x << "," << y;
        }
    }
    // A reduction widens the cubic kernel: a one-pixel line of a 1-in-8
    // pattern is never dropped, as four plain taps could drop it.
    PixelBuffer lines(64, 1, PixelFormat::gray8());
    // Lights x = 3, 11, 19 and so on up to 59, exactly one pixel in each run of eight that shrinks
    // to one target pixel.
    for (int x = 3; x < 64; x += 8) {
        lines.data()[std::size_t(x)] = 255;
    }
    PixelBuffer const reduced = resample_pixel_buffer(lines, 8, 1, ResampleMethod::bicubic_sharper);
    for (int x = 0; x < 8; ++x) {
        // The plain mean of a run is 255 / 8 = 31.9. The tolerance accepts 20 to 44, as a cubic
        // kernel weights pixels by their distance from the centre, but rejects a line that is
        // lost.
        EXPECT_NEAR(reduced.data()[std::size_t(x)], 32, 12) << x;
    }
}

TEST(ImageResize, RectsScaleByRoundingTheirEdgesAndKeepAtLeastOnePixel)
{
    struct Case {
        Rect bounds;
        int old_size;
        int width;
        int height;
        Rect expected;
    };
    // Both edges are scaled and rounded, and the size is their difference. In the third case the
    // edges 3 and 8 become 4.5 and 12, so the width is 12 - 5 = 7; scaling the width by itself
    // would give 7.5, round to 8 and push the right edge to 13.
    std::vector<Case> const cases = {
        // The right edge rounds to 0; the width is raised to 1.
        {Rect{0, 0, 1, 1}, 10, 1, 1, Rect{0, 0, 1, 1}},
        {Rect{2, 3, 4, 5}, 10, 5, 5, Rect{1, 2, 2, 2}},
        // 4.5 rounds up to 5, 12 stays.
        {Rect{3, 0, 5, 10}, 10, 15, 10, Rect{5, 0, 7, 10}},
        // -4.5 rounds to -5 and -1.5 to -2: halves go away from zero.
        {Rect{-3, 0, 2, 10}, 10, 15, 10, Rect{-5, 0, 3, 10}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(rect_text(c.bounds));
        Document document(c.old_size, c.old_size, PixelFormat::rgba8());
        document.add_layer(
            pixel_layer(1, "L", numbered(c.bounds.width, c.bounds.height, PixelFormat::rgba8()), c.bounds));
        // A text layer with the same rect shows that bounds scale without a pixel buffer behind
        // them and that the mask follows the same rounding as its layer.
        Layer text(2, "T", LayerKind::text);
        text.set_bounds(c.bounds);
        text.set_mask(numbered_mask(c.bounds, 1));
        document.add_layer(std::move(text));
        resize_image_and_layers(document, c.width, c.height);
        EXPECT_EQ(document.width(), c.width);
        EXPECT_EQ(document.height(), c.height);
        Layer const& pixel = *document.find_layer(1);
        EXPECT_EQ(pixel.bounds(), c.expected);
        // The buffer has to match the rounded bounds, including the width raised to 1, or the
        // layer's rect and pixels would disagree.
        EXPECT_EQ(pixel.pixels().width(), c.expected.width);
        EXPECT_EQ(pixel.pixels().height(), c.expected.height);
        EXPECT_EQ(document.find_layer(2)->bounds(), c.expected);
        EXPECT_EQ(document.find_layer(2)->mask()->bounds, c.expected);
        EXPECT_EQ(document.find_layer(2)->mask()->pixels.width(), c.expected.width);
    }
}

TEST(ImageResize, HalvingScalesEveryLayerMaskChannelAndGuideButNotThePrintResolution)
{
    Document const original = sample_document();
    Document document = original;
    resize_image_and_layers(document, 3, 2);
    EXPECT_EQ(document.width(), 3);
    EXPECT_EQ(document.height(), 2);

    // At exactly half size every target pixel is the mean of a 2 x 2 block.
    auto expect_block_means = [](PixelBuffer const& result, PixelBuffer const& source) {
        // The doubled sizes must hold before the loops, which read source pixels up to 2 * x + 1
        // and 2 * y + 1.
        ASSERT_EQ(result.width() * 2, source.width());
        ASSERT_EQ(result.height() * 2, source.height());
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x) {
                for (std::size_t c = 0; c < bytes_per_pixel(source.format()); ++c) {
                    // The bytes are added as int and cannot wrap. For the first byte of layer 1
                    // the block is 4, 14, 54 and 64, so the sum is 136 and the mean 34.
                    double const sum = source.pixel(2 * x, 2 * y)[c] + source.pixel(2 * x + 1, 2 * y)[c]
                        + source.pixel(2 * x, 2 * y + 1)[c] + source.pixel(2 * x + 1, 2 * y + 1)[c];
                    ASSERT_EQ(result.pixel(x, y)[c], std::uint8_t(std::floor(sum / 4 + 0.5))) << x << "," << y;
                }
            }
        }
    };
    expect_block_means(document.find_layer(1)->pixels(), original.find_layer(1)->pixels());
    for (std::size_t i = 0; i < original.channels().size(); ++i) {
        expect_block_means(document.channels()[i].pixels(), original.channels()[i].pixels());
    }
    EXPECT_EQ(document.find_layer(1)->bounds(), (Rect{0, 0, 3, 2}));
    // Content (1, 1, 3, 2): edges 0.5, 2, 0.5 and 1.5 round to 1, 2, 1 and 2.
    EXPECT_EQ(document.find_layer(3)->bounds(), (Rect{1, 1, 1, 1}));
    EXPECT_EQ(document.find_layer(2)->mask()->bounds, (Rect{1, 1, 1, 1}));
    EXPECT_EQ(document.find_layer(2)->mask()->pixels.width(), 1);
    // The group keeps a rect of its own, not one derived from its children: right edge 5 / 2 = 2.5
    // rounds to 3, top 0.5 to 1 and bottom 1.5 to 2.
    EXPECT_EQ(document.find_layer(2)->bounds(), (Rect{0, 1, 3, 1}));
    EXPECT_EQ(document.find_layer(4)->bounds(), (Rect{0, 1, 3, 1}));
    EXPECT_EQ(document.find_layer(4)->mask()->bounds, (Rect{0, 1, 1, 1}));
    EXPECT_EQ(document.find_layer(4)->mask()->default_color, 255);
    // The 16-bit layer keeps its format and takes its nearest pixel.
    Layer const& deep = *document.find_layer(5);
    EXPECT_EQ(deep.bounds(), (Rect{2, 1, 1, 1}));
    EXPECT_EQ(deep.pixels().format(), PixelFormat::rgb16());
    EXPECT_EQ(pixel_at(deep.pixels(), 0, 0), pixel_at(original.find_layer(5)->pixels(), 0, 0));

    using O = GuideOrientation;
    // Guides scale along their own axis and are not rounded to whole pixels: 112, which is 3.5
    // pixels, becomes 56, or 1.75.
    EXPECT_EQ(document.guides(), (std::vector<Guide>{Guide{O::vertical, 16}, Guide{O::horizontal, 56},
                                     Guide{O::vertical, 96}}));
    EXPECT_EQ(document.print_settings().horizontal_resolution, 300.0);
    EXPECT_EQ(document.print_settings().vertical_resolution, 150.0);
}

TEST(ImageResize, SizesOfZeroOrBelowChangeNothing)
{
    Document document = sample_document();
    std::string const before = describe(document);
    std::uint64_t const revision = document.find_layer(3)->render_revision();
    // Each pair has one usable side, so width and height must both be checked. The document and
    // the revision must stay as they were, which rules out a rebuild with equal contents.
    for (auto [width, height] : std::vector<std::pair<int, int>>{{0, 100}, {100, 0}, {-1, 5}, {5, -1}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        resize_image_and_layers(document, width, height);
        EXPECT_EQ(describe(document), before);
        EXPECT_EQ(document.find_layer(3)->render_revision(), revision);
    }
}

// An old size of 0 gives no ratio to scale by. Resampling the empty buffer would fill the layer
// with zeros, which is black, so the white pixels show that the canvas was extended instead.
TEST(ImageResize, ADocumentWithoutAreaGrowsItsCanvasWithOpaqueWhite)
{
    Document document(0, 0, PixelFormat::rgb8());
    document.add_layer(pixel_layer(1, "Background", PixelBuffer(0, 0, PixelFormat::rgb8()), Rect{}));
    resize_image_and_layers(document, 3, 2);
    Layer const& background = *document.find_layer(1);
    EXPECT_EQ(document.width(), 3);
    EXPECT_EQ(background.bounds(), (Rect{0, 0, 3, 2}));
    EXPECT_EQ(background.pixels().format(), PixelFormat::rgb8());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(pixel_at(background.pixels(), x, y), (std::vector<std::uint8_t>{255, 255, 255}));
        }
    }
}

TEST(ImageResize, CoordinatesOrBuffersThatWouldOverflowRefuseTheResizeAndChangeNothing)
{
    struct Case {
        char const* name;
        Rect far_bounds;
        int width;
        int height;
        char const* message;
    };
    // The first layer would start at 2000000000 * 20, far above INT_MAX. In the second case the
    // rect still fits in int, but INT_MAX * INT_MAX * 4 is about 1.8e19 bytes, just below 2^64 and
    // more than a std::vector of bytes can hold.
    std::vector<Case> const cases = {
        {"a layer twice as far right", Rect{2000000000, 0, 1, 1}, 20, 10, "Transformed layer coordinates would overflow"},
        {"a buffer no byte vector holds", Rect{0, 0, 1, 1}, INT_MAX, INT_MAX, "PixelBuffer allocation would overflow"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document document(1, 1, PixelFormat::rgba8());
        document.add_layer(pixel_layer(1, "L", numbered(1, 1, PixelFormat::rgba8()), c.far_bounds));
        std::string const before = describe(document);
        // Catching by hand instead of using EXPECT_THROW lets the message be compared, which tells
        // the coordinate check from the buffer check, as both throw std::overflow_error.
        try {
            resize_image_and_layers(document, c.width, c.height);
            ADD_FAILURE() << "no exception";
        } catch (std::overflow_error const& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(describe(document), before);
    }
}

} // namespace
} // namespace velmor

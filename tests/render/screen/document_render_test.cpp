/*
 * Checks the screen render byte by byte. Band splits, rectangles and patches are compared with a
 * whole render of one mixed document, so those tests show that the roads agree, not that the
 * picture itself is right. Small one-row documents then pin pixel values that can be worked out by
 * hand, and the last tests call the helpers for band planning, print resolution and band joining
 * directly.
 */
#include "render/screen/document_render.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include <cmath>
#include <future>
#include <stdexcept>
#include <limits>
#include <vector>

using namespace velmor;
using velmor::test::patterned;

namespace {

// Mixed modes, a faded pass-through group, an isolated group with a mask, a
// clipping group and an offset layer: every road of the walk.
Document mixed_document(int width, int height)
{
    Document document(width, height, PixelFormat::rgba8());
    Layer bottom(1, "bottom", patterned(width, height, 1));
    document.add_layer(bottom);

    Layer multiply(2, "multiply", patterned(width / 2, height / 2, 2));
    // Integer division places this layer off centre: in a 29 by 61 document it covers 14 by 30
    // pixels from (7, 20), so its edges fall inside the picture and band borders can cut through
    // it.
    multiply.set_bounds(Rect{width / 4, height / 3, width / 2, height / 2});
    multiply.set_blend_mode(BlendMode::multiply);
    multiply.set_opacity(0.7f);
    document.add_layer(multiply);

    Layer clipped(3, "clipped", patterned(width, height, 3));
    // The base of this clipped layer is the multiply layer added just before it, so the order of
    // the two add_layer calls matters.
    clipped.set_clipped(true);
    clipped.set_blend_mode(BlendMode::screen);
    document.add_layer(clipped);

    Layer child(4, "child", patterned(width, height, 4));
    child.set_blend_mode(BlendMode::overlay);
    // The braces copy the child into the group, so its blend mode has to be set before this line.
    // The group keeps the pass-through mode that group_of gives it, and only its opacity changes.
    Layer faded = test::group_of(5, {child});
    faded.set_opacity(0.6f);
    document.add_layer(faded);

    Layer inner(6, "inner", patterned(width, height, 5));
    inner.set_fill_opacity(0.5f);
    Layer isolated = test::group_of(7, {inner});
    // Replaces the pass-through mode set by group_of; with a mode of its own the group is
    // composited apart before it meets the backdrop.
    isolated.set_blend_mode(BlendMode::difference);
    LayerMask mask;
    mask.bounds = Rect{0, 0, width, height};
    mask.pixels = PixelBuffer(width, height, PixelFormat::gray8());
    // The mask values wrap at 256, so smooth slopes meet hard edges: at x = 28 row 0 holds 252,
    // and row 1 holds 256 & 255 = 0.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            *mask.pixels.pixel(x, y) = std::uint8_t((x * 9 + y * 4) & 255);
        }
    }
    isolated.set_mask(mask);
    document.add_layer(isolated);

    Layer top(8, "top", patterned(width, height, 6));
    top.set_opacity(0.35f);
    document.add_layer(top);

    // Drawn from the layer image cache when a render holds all of it, and
    // directly by bands that hold only part of it.
    Layer styled(9, "styled", patterned(width - 4, height - 6, 7));
    // The size repeats that of the pixels above. A document has to be wider than 4 and taller than
    // 6 for this layer to have any pixels.
    styled.set_bounds(Rect{2, 3, width - 4, height - 6});
    styled.set_opacity(0.45f);
    styled.layer_style().color_overlays.push_back(ColorOverlayEffect{});
    document.add_layer(styled);
    return document;
}

std::vector<std::uint8_t> bytes_of(QImage const& image)
{
    std::vector<std::uint8_t> out;
    // Only the pixel bytes of a row are taken, because QImage pads its scan lines to four bytes:
    // 29 RGB888 pixels fill 87 bytes of an 88-byte line, and the spare byte could differ between
    // equal pictures. Any format other than RGBA8888 is counted as three bytes a pixel.
    int const row = image.width() * (image.format() == QImage::Format_RGBA8888 ? 4 : 3);
    for (int y = 0; y < image.height(); ++y) {
        out.insert(out.end(), image.constScanLine(y), image.constScanLine(y) + row);
    }
    return out;
}

} // namespace

TEST(DocumentRender, EveryBandSplitGivesTheSingleThreadedBytes)
{
    // 61 is prime, so no split into 2 to 16 bands divides the rows evenly and bands of unequal
    // height are always covered.
    Document const document = mixed_document(29, 61);
    for (bool alpha : {true, false}) {
        QRect const whole(0, 0, 29, 61);
        QImage const single = render_detail::render_document_rect_with_workers(document, whole, alpha, nullptr, 1);
        // A null image gives an empty byte list, and two empty lists would compare equal below.
        ASSERT_FALSE(single.isNull());
        // The styled layer covers rows 3 to 57, so from two bands up no band holds all of it,
        // while the single render does.
        for (int workers = 2; workers <= 16; ++workers) {
            QImage const banded
                = render_detail::render_document_rect_with_workers(document, whole, alpha, nullptr, workers);
            EXPECT_EQ(bytes_of(banded), bytes_of(single)) << "alpha " << alpha << ", " << workers << " bands";
        }
    }
}

TEST(DocumentRender, RectanglesAndPatchesAreCutsOfTheWholeRender)
{
    Document const document = mixed_document(23, 17);
    QImage const whole = ui::qimage_from_document(document, true);
    ASSERT_EQ(whole.size(), QSize(23, 17));
    for (QRect const rect : {QRect(3, 2, 9, 7), QRect(20, 10, 10, 10), QRect(-4, -4, 8, 6)}) {
        // A rectangle that hangs over the edge must give only the part inside: (20, 10, 10, 10)
        // shrinks to 3 by 7 pixels, and (-4, -4, 8, 6) to 4 by 2 at the origin.
        QRect const inside = rect.intersected(QRect(0, 0, 23, 17));
        QImage const part = ui::qimage_from_document_rect(document, rect, true);
        EXPECT_EQ(bytes_of(part), bytes_of(whole.copy(inside))) << rect.x() << "," << rect.y();
    }
    QRegion region(QRect(1, 1, 5, 5));
    region += QRect(10, 8, 6, 4);
    region += QRect(40, 40, 5, 5); // outside the document
    std::vector<ui::RenderedDocumentPatch> const patches = ui::qimage_patches_from_document_region(document, region, true);
    // The two rectangles inside the document do not touch, so they stay two patches, and the one
    // outside adds none. The count is asserted first because the loop would pass on an empty list.
    ASSERT_EQ(patches.size(), 2u);
    for (ui::RenderedDocumentPatch const& patch : patches) {
        EXPECT_EQ(bytes_of(patch.image), bytes_of(whole.copy(patch.rect)));
    }
}

TEST(DocumentRender, FormatsAlphaAndWhiteBackground)
{
    Layer half_black = test::pixel_layer(1, test::solid_row(1, {0, 0, 0, 255}));
    half_black.set_opacity(0.5f);
    Document document = test::document_of(2, {half_black});

    QImage const flat = ui::qimage_from_document(document, false);
    ASSERT_EQ(flat.format(), QImage::Format_RGB888);
    std::uint8_t const* p = flat.constScanLine(0);
    // Black at half opacity over white gives 255 · 0.5 = 127.5, rounded up to 128. The second
    // pixel has no layer over it and stays white.
    EXPECT_EQ((std::array<int, 6>{p[0], p[1], p[2], p[3], p[4], p[5]}), (std::array<int, 6>{128, 128, 128, 255, 255, 255}));
    // No resolution is set on this document; 11811 is the value for 300 pixels per inch, 300 /
    // 0.0254 = 11811.02.
    EXPECT_EQ(flat.dotsPerMeterX(), 11811);

    QImage const alpha = ui::qimage_from_document(document, true);
    ASSERT_EQ(alpha.format(), QImage::Format_RGBA8888);
    p = alpha.constScanLine(0);
    EXPECT_EQ((std::array<int, 8>{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}),
        (std::array<int, 8>{0, 0, 0, 128, 0, 0, 0, 0}));

    // A hidden layer reading its underlying colour sends the render through
    // alpha and the integer flatten: (0·128 + 127·255 + 127) / 255 = 127.
    Layer hidden = test::pixel_layer(2, test::solid_row(1, {9, 9, 9, 255}));
    hidden.set_visible(false);
    LayerBlendIf blend_if;
    blend_if.gray_underlying = BlendIfThresholds{10, 10, 255, 255};
    hidden.set_blend_if(blend_if, true);
    document.add_layer(hidden);
    QImage const flattened = ui::qimage_from_document(document, false);
    ASSERT_EQ(flattened.format(), QImage::Format_RGB888);
    // The direct render gave 128 for this same pixel, so 127 shows that the other road was taken,
    // although the hidden layer draws nothing.
    EXPECT_EQ(flattened.constScanLine(0)[0], 127);
    EXPECT_EQ(flattened.constScanLine(0)[3], 255);

    // An empty rectangle and one wholly outside the document both give a null image instead of an
    // error.
    EXPECT_TRUE(ui::qimage_from_document_rect(document, QRect(), true).isNull());
    EXPECT_TRUE(ui::qimage_from_document_rect(document, QRect(5, 5, 2, 2), true).isNull());
    // A negative width runs to the left: from x = 2 by -2 it covers columns 0 and 1, the whole
    // width of the document.
    QImage const reversed = ui::qimage_from_document_rect(document, QRect(2, 0, -2, 1), true);
    EXPECT_EQ(reversed.size(), QSize(2, 1));
}

TEST(DocumentRender, HiddenAndMovedLayers)
{
    Layer below = test::pixel_layer(1, test::solid_row(3, {10, 20, 30, 255}));
    Layer above = test::pixel_layer(2, test::pixel_row({{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 0, 0}}));
    Document const document = test::document_of(3, {below, above});
    QRect const whole(0, 0, 3, 1);

    // The reference hides the layer in a copy, while the render under test gets the unchanged
    // document and the id to hide.
    Document copy = document;
    copy.find_layer(2)->set_visible(false);
    EXPECT_EQ(bytes_of(ui::qimage_from_document_rect_with_hidden_layers(document, whole, true, {2})),
        bytes_of(ui::qimage_from_document(copy, true)));
    // An id that no layer has must change nothing.
    EXPECT_EQ(bytes_of(ui::qimage_from_document_rect_with_hidden_layers(document, whole, true, {99})),
        bytes_of(ui::qimage_from_document(document, true)));

    // Moved one to the right: the red pixel stands at x = 1, the green one is cut off.
    QImage const moved = ui::qimage_from_document_rect_with_layer_bounds(document, whole, true, 2, Rect{1, 0, 3, 1});
    std::uint8_t const* p = moved.constScanLine(0);
    // The layer below shows at x = 0, red stands at x = 1 and green at x = 2; the transparent
    // third pixel falls outside.
    EXPECT_EQ((std::array<int, 12>{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]}),
        (std::array<int, 12>{10, 20, 30, 255, 200, 0, 0, 255, 0, 200, 0, 255}));

    PixelBuffer const substitute = test::solid_row(1, {1, 2, 3, 255});
    QImage const replaced
        = ui::qimage_from_document_rect_with_layer_pixels(document, whole, true, 2, substitute, Rect{2, 0, 1, 1});
    p = replaced.constScanLine(0);
    // The substitute replaces the layer's pixels and its bounds together, so the red that stood at
    // x = 0 is gone and the layer below shows there.
    EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{10, 20, 30, 255}));
    EXPECT_EQ((std::array<int, 4>{p[8], p[9], p[10], p[11]}), (std::array<int, 4>{1, 2, 3, 255}));
}

TEST(DocumentRender, BandSplitFollowsSizeAndThreads)
{
    struct Case {
        int width, height;
        unsigned threads;
        int workers;
    };
    // Pixels, rows and threads each can limit the count. 3000 by 1333 is 3,999,000 pixels and gets
    // one worker where 4,000,000 get several; 100000 by 200 has far more pixels but few rows, and
    // also gets one. At 2000 by 2000, 16 and 64 threads both give 15, so there the size decides,
    // while 8 threads give 8.
    Case const cases[] = {
        {2000, 2000, 8, 8}, {2000, 2000, 16, 15}, {2000, 2000, 64, 15}, {3000, 1333, 16, 1},
        {100000, 200, 16, 1}, {4000, 3000, 32, 16}, {2000, 2000, 1, 1},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(render_detail::document_render_workers(c.width, c.height, c.threads), c.workers)
            << c.width << "x" << c.height << " on " << c.threads;
    }
    auto const eight = render_detail::document_render_bands(2000, 8);
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_EQ(eight[7], (std::pair<int, int>{1750, 2000}));
    // Bands are pairs of first row and row past the end. 2000 / 15 is rounded up to 134 rows, so
    // fourteen bands reach row 1876 and the last takes the remaining 124.
    auto const fifteen = render_detail::document_render_bands(2000, 15);
    ASSERT_EQ(fifteen.size(), 15u);
    EXPECT_EQ(fifteen[0], (std::pair<int, int>{0, 134}));
    EXPECT_EQ(fifteen[14], (std::pair<int, int>{1876, 2000}));
}

TEST(DocumentRender, DotsPerMetreFromPrintResolution)
{
    struct Case {
        double ppi;
        int dpm;
    };
    // 72 / 0.0254 = 2834.6 rounds to 2835. Zero, negative, NaN and infinite values fall back to
    // the 300 ppi figure, a huge value stops at 1000000, and a tiny one is raised to 1 so that it
    // does not round to 0.
    Case const cases[] = {
        {300.0, 11811}, {72.0, 2835}, {0.0, 11811}, {-5.0, 11811},
        {std::numeric_limits<double>::quiet_NaN(), 11811}, {std::numeric_limits<double>::infinity(), 11811},
        {1e12, 1000000}, {0.00001, 1},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(render_detail::dots_per_meter(c.ppi), c.dpm) << c.ppi;
    }
}

namespace {

std::future<QImage> ready_band(QImage image)
{
    std::promise<QImage> promise;
    // The value is stored before the future is handed out, and the shared state outlives the
    // promise, so get() returns at once and the join can be tested without threads.
    promise.set_value(std::move(image));
    return promise.get_future();
}

QImage filled_band(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

} // namespace

TEST(DocumentRender, ABandWithoutAnImageFailsTheRenderAndIsNotCopied)
{
    // Bands carry document coordinates while the result starts at the clip's corner, so the band
    // at y = 10 belongs in row 0 of the result.
    Rect const clip{0, 10, 2, 3};
    // White marks the rows that nothing was copied to: they still read 255, where a copied band
    // would leave 1 or 4.
    QImage result = filled_band(2, 3, Qt::white);
    std::vector<std::pair<Rect, std::future<QImage>>> bands;
    bands.emplace_back(Rect{0, 10, 2, 1}, ready_band(filled_band(2, 1, QColor(1, 2, 3))));
    bands.emplace_back(Rect{0, 11, 2, 1}, ready_band(QImage())); // could not be allocated
    bands.emplace_back(Rect{0, 12, 2, 1}, ready_band(filled_band(2, 1, QColor(4, 5, 6))));
    // Caught by hand and not with EXPECT_THROW, so that the message can be compared and the result
    // examined afterwards.
    try {
        render_detail::join_document_bands(result, clip, bands);
        FAIL() << "a missing band image must fail the render";
    } catch (std::runtime_error const& error) {
        EXPECT_STREQ(error.what(), "There is not enough memory to render a band of the document.");
    }
    EXPECT_EQ(result.constScanLine(0)[0], 1);   // the band above was copied
    EXPECT_EQ(result.constScanLine(1)[0], 255); // nothing read from the missing one
    EXPECT_EQ(result.constScanLine(2)[0], 255); // nor from those below it

    // A band that threw: its error is the one the caller sees.
    std::vector<std::pair<Rect, std::future<QImage>>> failing;
    std::promise<QImage> thrown;
    thrown.set_exception(std::make_exception_ptr(std::invalid_argument("band failed")));
    failing.emplace_back(Rect{0, 10, 2, 1}, thrown.get_future());
    // The missing image behind the failed band would raise a runtime_error, which is unrelated to
    // invalid_argument, so the check below also shows that the first band's error wins.
    failing.emplace_back(Rect{0, 11, 2, 1}, ready_band(QImage()));
    EXPECT_THROW(render_detail::join_document_bands(result, clip, failing), std::invalid_argument);
}

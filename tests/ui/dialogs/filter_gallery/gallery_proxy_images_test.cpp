/*
 * Checks how a layer's pixels are reduced to a small proxy, how a selection is carried into that
 * proxy, and how pixels become a QImage or a framed thumbnail. The expected sizes, regions and
 * colours are worked out by hand, so a change in rounding shows up as a wrong number. The
 * resampler is also compared byte for byte with a slow reference written here, on repeatable
 * noise. The tests share no state: each builds its own buffers through small helpers.
 */
#include "ui/dialogs/filter_gallery/gallery_proxy_images.h"

#include "tests/support/qt_test_application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace velmor;
using namespace velmor::ui;

namespace {

PixelBuffer proxy_test_buffer(int width, int height, PixelFormat format, std::uint8_t value)
{
    PixelBuffer buffer(width, height, format);
    buffer.clear(value);
    return buffer;
}

} // namespace

TEST(GalleryProxyImages, ReducesTheLongestSideToTheLimitAndNeverToZero)
{
    struct Case {
        int width, height, limit, proxy_width, proxy_height;
        double scale;
    };
    // The scale is the limit over the longer side: 640 / 1000 = 0.64, and 500 * 0.64 = 320. For
    // 2000 by 1 the height would be 1 * 0.09, which rounds to 0, so it is held at 1. A source
    // already below the limit is not enlarged and keeps scale 1.
    for (Case const c : {Case{1000, 500, 640, 640, 320, 0.64}, Case{1000, 500, 180, 180, 90, 0.18},
             Case{2000, 1, 180, 180, 1, 0.09}, Case{100, 60, 640, 100, 60, 1.0}}) {
        PixelBuffer const source = proxy_test_buffer(c.width, c.height, PixelFormat::rgba8(), 200);
        GalleryProxyImage const proxy = build_gallery_proxy(source, {}, {}, c.limit);
        EXPECT_EQ(proxy.pixels.width(), c.proxy_width) << c.width << "x" << c.height;
        EXPECT_EQ(proxy.pixels.height(), c.proxy_height) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(proxy.scale, c.scale);
        EXPECT_FALSE(proxy.has_region);
        // An unreduced proxy shares its bytes with the source instead of copying them, while a
        // reduced one must own new bytes.
        EXPECT_EQ(proxy.pixels.shares_bytes_with(source), c.scale == 1.0);
    }
}

TEST(GalleryProxyImages, UnusableSourcesGiveAnEmptyProxyAndANullImage)
{
    // No pixels at all, a single channel, and 16 bits a channel: three different reasons to refuse
    // a source.
    for (PixelBuffer const& source : {PixelBuffer{}, proxy_test_buffer(10, 10, PixelFormat::gray8(), 1),
             proxy_test_buffer(10, 10, PixelFormat::rgb16(), 1)}) {
        // A real selection is passed on purpose: has_region must still come back false when there
        // is no picture to map it onto.
        GalleryProxyImage const proxy = build_gallery_proxy(source, {}, QRegion(0, 0, 5, 5), 640);
        EXPECT_TRUE(proxy.pixels.empty());
        EXPECT_FALSE(proxy.has_region);
        EXPECT_EQ(proxy.scale, 1.0);
        EXPECT_TRUE(qimage_from_pixels(proxy.pixels).isNull());
    }
}

TEST(GalleryProxyImages, MapsTheSelectionOutwardsIntoTheProxy)
{
    PixelBuffer const source = proxy_test_buffer(1000, 500, PixelFormat::rgb8(), 9);
    QPoint const origin(100, 50);
    // A one-pixel selection at the corner still covers the first proxy pixel.
    GalleryProxyImage corner = build_gallery_proxy(source, origin, QRegion(100, 50, 1, 1), 180);
    EXPECT_TRUE(corner.has_region);
    // Relative to the origin the selected pixel spans 0 to 1, and times 0.18 that is 0 to 0.18.
    // Rounding the far edge to the nearest would give an empty region, so it is rounded up to 1.
    EXPECT_EQ(corner.region, QRegion(0, 0, 1, 1));
    // The whole source maps onto the whole proxy; what lies outside is clipped.
    GalleryProxyImage whole = build_gallery_proxy(source, origin, QRegion(0, 0, 3000, 3000), 640);
    // With its origin at (100, 50) the layer spans 100 to 1100 and 50 to 550, well inside the
    // selection. At scale 0.64 that is 640 by 320.
    EXPECT_EQ(whole.region, QRegion(0, 0, 640, 320));
    // A selection beside the layer keeps has_region but maps to nothing.
    GalleryProxyImage outside = build_gallery_proxy(source, origin, QRegion(0, 0, 50, 50), 640);
    // The selection ends at x 50, before the layer starts at 100. The flag stays set so that
    // "nothing selected here" can be told from "no selection", where has_region is false.
    EXPECT_TRUE(outside.has_region);
    EXPECT_TRUE(outside.region.isEmpty());
}

TEST(GalleryProxyImages, TransparentNeighboursDoNotDarkenEdges)
{
    // A red opaque column beside a fully transparent black one.
    PixelBuffer source(4, 2, PixelFormat::rgba8());
    source.clear(0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            std::uint8_t* p = source.pixel(x, y);
            p[0] = 255;
            p[3] = 255;
        }
    }
    // Each target column covers 4 / 3 source columns. Their centres fall at 0.17, 1.5 and 2.83, so
    // the first blends two red columns, the second blends red and transparent half and half, and
    // the third blends two transparent ones.
    PixelBuffer const reduced = resample_bilinear(source, 3, 1);
    std::uint8_t const* left = reduced.pixel(0, 0);
    std::uint8_t const* edge = reduced.pixel(1, 0);
    std::uint8_t const* right = reduced.pixel(2, 0);
    EXPECT_EQ((std::array<int, 4>{left[0], left[1], left[2], left[3]}), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(edge[0], 255) << "the half-transparent edge keeps its colour";
    // Half of 255 is 127.5, which rounds up to 128. The colour beside it stays 255 because the
    // transparent tap has no weight in it.
    EXPECT_EQ(edge[3], 128);
    EXPECT_EQ((std::array<int, 4>{right[0], right[1], right[2], right[3]}), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(GalleryProxyImages, ImagesOfThreeChannelsAreOpaque)
{
    PixelBuffer source(2, 1, PixelFormat::rgb8());
    source.pixel(0, 0)[0] = 10;
    source.pixel(0, 0)[1] = 20;
    source.pixel(0, 0)[2] = 30;
    QImage const image = qimage_from_pixels(source);
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 20, 30, 255));
}

// The checkerboard shows under the picture only, where its pixels are
// transparent: the bands beside a picture of another shape stay empty, so
// an opaque picture never looks transparent.
TEST(GalleryProxyImages, IconsFitTheImageOverTheCheckerboard)
{
    velmor::test::test_application();
    QImage blank = gallery_thumbnail_picture(QImage());
    EXPECT_EQ(blank.size(), QSize(128, 78));
    EXPECT_EQ(blank.pixelColor(0, 0), QColor(218, 220, 224));
    // The cells are 10 pixels wide: (15, 5) lies in cell (1, 0), whose sum is odd and therefore
    // dark, while (0, 0) lies in an even, light one.
    EXPECT_EQ(blank.pixelColor(15, 5), QColor(184, 187, 192));
    EXPECT_EQ(blank.pixelColor(127, 77), QColor(184, 187, 192)) << "cell (12, 7) is odd";

    // The tighter ratio wins: 128 / 180 is less than 78 / 90, giving 128 by 64. The 14 spare rows
    // split into 7 above and 7 below, so the picture fills rows 7 to 70.
    QImage wide(180, 90, QImage::Format_RGBA8888);
    wide.fill(QColor(0, 0, 255));
    QImage const picture = gallery_thumbnail_picture(wide);
    // 128 by 64 drawn at (0, 7): the rows above and below are left empty.
    EXPECT_EQ(picture.pixelColor(0, 6).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(0, 7), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(127, 70), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(127, 71).alpha(), 0);

    QImage clear(90, 90, QImage::Format_RGBA8888);
    clear.fill(Qt::transparent);
    QImage const see_through = gallery_thumbnail_picture(clear);
    // 78 by 78 at (25, 0): the checkerboard under it, nothing beside it.
    EXPECT_EQ(see_through.pixelColor(24, 0).alpha(), 0);
    EXPECT_EQ(see_through.pixelColor(25, 0), QColor(218, 220, 224)) << "cell (2, 0)";
    // Cells are counted from the icon's corner, not the picture's. Counted from the picture's left
    // edge at 25, x 30 would still be in the first, light cell.
    EXPECT_EQ(see_through.pixelColor(30, 0), QColor(184, 187, 192)) << "cell (3, 0)";
    EXPECT_EQ(see_through.pixelColor(103, 0).alpha(), 0);

    // A picture of exactly the icon's size leaves no bands, so both far corners must carry its own
    // colour.
    QImage exact(128, 78, QImage::Format_RGBA8888);
    exact.fill(QColor(0, 255, 0));
    QImage const filled = gallery_thumbnail_picture(exact);
    EXPECT_EQ(filled.pixelColor(0, 0), QColor(0, 255, 0));
    EXPECT_EQ(filled.pixelColor(127, 77), QColor(0, 255, 0));
}

namespace {

// The resampling written out tap by tap, as plainly as it is defined: the
// banded, threaded resampler must give the same bytes.
PixelBuffer proxy_reference_resample(PixelBuffer const& source, int width, int height)
{
    // Works on one target pixel at a time: finds two source columns and two rows, weights the four
    // pixels by distance and by alpha, then divides the colour by the total weight. The order of
    // rounding matters, since the result is compared byte for byte.
    PixelBuffer target(width, height, source.format());
    int const channels = source.format().channels;
    // Gives the two source indexes and the share of the second. Pixel centres are aligned, hence
    // the two halves. From 13 to 50 pixels, target 49 lands at 49.5 * 0.26 - 0.5 = 12.37, so the
    // first index is 12 and the second is held at 12 too, instead of reading past the end.
    auto tap = [](int i, int source_size, int target_size) {
        double const ratio = static_cast<double>(source_size) / target_size;
        double const s = (i + 0.5) * ratio - 0.5;
        int const first = std::clamp(static_cast<int>(std::floor(s)), 0, source_size - 1);
        return std::tuple{first, std::min(first + 1, source_size - 1), std::clamp(s - std::floor(s), 0.0, 1.0)};
    };
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0, 255.0)); };
    for (int y = 0; y < height; ++y) {
        auto const [y0, y1, fy] = tap(y, source.height(), height);
        for (int x = 0; x < width; ++x) {
            auto const [x0, x1, fx] = tap(x, source.width(), width);
            std::uint8_t const* n[4] = {source.pixel(x0, y0), source.pixel(x1, y0), source.pixel(x0, y1), source.pixel(x1, y1)};
            // The weights follow the order of the pixels in n and add up to 1 before alpha is
            // applied.
            double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            if (channels >= 4) {
                for (int k = 0; k < 4; ++k) {
                    // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                    // blend.
                    w[k] *= n[k][3] / 255.0;
                }
            }
            double const total = w[0] + w[1] + w[2] + w[3];
            std::uint8_t* out = target.pixel(x, y);
            // No weight means that nothing visible was sampled. The pixel becomes zero here
            // because the division below would be by zero.
            if (total <= 0) {
                std::fill(out, out + channels, std::uint8_t{0});
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) {
                    sum += w[k] * n[k][c];
                }
                out[c] = byte(sum / total);
            }
            if (channels >= 4) {
                // The weights were scaled by alpha / 255, so their sum is the blended alpha from 0
                // to 1.
                out[3] = byte(total * 255);
            }
        }
    }
    return target;
}

// Fills the buffer from a fixed seed, so a failing comparison can be repeated with the same bytes.
PixelBuffer proxy_noise_buffer(int width, int height, PixelFormat format)
{
    PixelBuffer buffer(width, height, format);
    std::uint32_t state = 12345;
    auto bytes = buffer.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
        // platform. The byte is taken from high bits because the low bits of such a generator
        // repeat quickly.
        state = state * 1103515245u + 12345u;
        std::uint8_t value = static_cast<std::uint8_t>(state >> 23);
        // Plenty of fully transparent and fully opaque pixels among the rest.
        if (format.channels == 4 && i % 4 == 3) {
            value = value < 60 ? 0 : value > 190 ? 255 : value;
        }
        bytes[i] = value;
    }
    return buffer;
}

} // namespace

TEST(GalleryProxyImages, TheBandedResamplerGivesTheTapByTapBytes)
{
    struct Case {
        PixelFormat format;
        int source_width, source_height, width, height;
    };
    // Small targets run on the calling thread, large ones in bands on threads;
    // enlarging and odd ratios too.
    for (Case const c : {Case{PixelFormat::rgba8(), 97, 61, 31, 19}, Case{PixelFormat::rgb8(), 97, 61, 31, 19},
             Case{PixelFormat::rgba8(), 1001, 757, 640, 484}, Case{PixelFormat::rgb8(), 1001, 757, 400, 303},
             Case{PixelFormat::rgba8(), 13, 7, 50, 29}}) {
        PixelBuffer const source = proxy_noise_buffer(c.source_width, c.source_height, c.format);
        PixelBuffer const fast = resample_bilinear(source, c.width, c.height);
        PixelBuffer const reference = proxy_reference_resample(source, c.width, c.height);
        ASSERT_EQ(fast.width(), c.width);
        // This form of std::equal reads as many reference bytes as the fast result holds, so the
        // two buffers have to be of the same size.
        EXPECT_TRUE(std::equal(fast.data().begin(), fast.data().end(), reference.data().begin()))
            << c.format.channels << " channels, " << c.width << "x" << c.height;
    }
    // Four channels copy row by row into the image.
    PixelBuffer const pixels = proxy_noise_buffer(5, 3, PixelFormat::rgba8());
    QImage const image = qimage_from_pixels(pixels);
    // The last pixel of the last row: a wrong row length in the copy would put other bytes here.
    std::uint8_t const* p = pixels.pixel(4, 2);
    EXPECT_EQ(image.pixelColor(4, 2), QColor(p[0], p[1], p[2], p[3]));
}

/*
 * Renders thumbnails of layers and masks and compares single pixels with exact colours. Pixel
 * layers are blended over a checkerboard, groups, text and adjustments get drawn artwork, and
 * masks show their greys. Sample points are chosen inside the one-pixel border or right on it, in
 * a square of 28 pixels. The last test covers the cache in front of the renderer, using its render
 * counter to tell a reused picture from a new one.
 */
#include "ui/panels/layers/layer_thumbnails.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/text_layer_keys.h"
#include "core/model/layer_metadata_flags.h"

#include "tests/support/qt_test_application.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;

namespace {

// The two checkerboard colours and the border colour must equal the renderer's exactly, since the
// pixels are compared without tolerance.
QRgb const dark = qRgb(70, 74, 80);
QRgb const light = qRgb(112, 118, 126);
QRgb const border = qRgb(150, 158, 168);

// Fills the layer with a single colour, so scaling it to the thumbnail cannot change the value a
// test expects.
Layer filled_layer(unsigned long long id, int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
    std::uint8_t a)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }
    }
    return Layer(id, "Layer", std::move(pixels));
}

// Converts to a format with plain, not premultiplied, alpha. An opaque pixel then equals the qRgb
// value, which carries alpha 255.
QImage image_of(QPixmap const& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

class LayerThumbnailTest : public ::testing::Test {
protected:
    // QPixmap needs a running GUI application, so one is set up before the first test of the
    // suite.
    static void SetUpTestSuite() { velmor::test::test_application(); }
};

} // namespace

TEST_F(LayerThumbnailTest, PixelLayersShowTheirPixelsOverTheCheckerboardInsideTheBorder)
{
    // Transparent, 16-bit and two-channel layers show the bare checkerboard.
    Layer transparent = filled_layer(1, 40, 40, 255, 0, 0, 0);
    Layer deep(2, "Deep", PixelBuffer(8, 8, PixelFormat::rgb16()));
    Layer grey_alpha(3, "Two", PixelBuffer(8, 8, PixelFormat{ColorModel::grayscale, BitDepth::bits_8, 2}));
    Layer empty(4, "Empty", LayerKind::pixel);
    for (Layer const* layer : {&transparent, &deep, &grey_alpha, &empty}) {
        QImage const image = image_of(render_layer_thumbnail(*layer));
        ASSERT_EQ(image.size(), QSize(28, 28));
        // The colour changes between x = 1 and x = 7 and changes back on going down to y = 7,
        // which proves a board and not stripes.
        EXPECT_EQ(image.pixel(1, 1), dark) << layer->name();
        EXPECT_EQ(image.pixel(7, 1), light) << layer->name();
        EXPECT_EQ(image.pixel(7, 7), dark) << layer->name();
        EXPECT_EQ(image.pixel(0, 0), border) << layer->name();
        EXPECT_EQ(image.pixel(27, 27), border) << layer->name();
        EXPECT_EQ(image.pixel(27, 13), border) << layer->name();
    }

    // An opaque layer hides the board; half alpha mixes with floor rounding.
    QImage const opaque = image_of(render_layer_thumbnail(filled_layer(5, 10, 10, 10, 200, 30, 255)));
    EXPECT_EQ(opaque.pixel(1, 1), qRgb(10, 200, 30));
    EXPECT_EQ(opaque.pixel(8, 3), qRgb(10, 200, 30));
    QImage const half = image_of(render_layer_thumbnail(filled_layer(6, 10, 10, 255, 255, 255, 128)));
    // Red over the dark square: (70 * 127 + 255 * 128) / 255 is 162.86 and must give 162, where
    // rounding to nearest would give 163.
    EXPECT_EQ(half.pixel(1, 1), qRgb((70 * 127 + 255 * 128) / 255, (74 * 127 + 255 * 128) / 255,
                                     (80 * 127 + 255 * 128) / 255));
}

TEST_F(LayerThumbnailTest, AWideLayerIsStretchedOverTheWholeSquare)
{
    PixelBuffer pixels(4, 1, PixelFormat::rgb8());
    std::uint8_t const colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int x = 0; x < 4; ++x) {
        std::copy(colours[x], colours[x] + 3, pixels.pixel(x, 0));
    }
    QImage const image = image_of(render_layer_thumbnail(Layer(1, "Strip", std::move(pixels))));
    // Leaves out the border columns 0 and 27. Each source pixel covers 28 / 4 = 7 columns, so x =
    // 6 still shows red and x = 7 is the first green one. Equal colours at y = 1 and y = 26 show
    // that the single source row fills the full height.
    for (int x = 1; x < 27; ++x) {
        int const source = x * 4 / 28;
        EXPECT_EQ(image.pixel(x, 14), qRgb(colours[source][0], colours[source][1], colours[source][2])) << x;
        EXPECT_EQ(image.pixel(x, 1), image.pixel(x, 26)) << x;
    }
}

TEST_F(LayerThumbnailTest, GroupsAreATransparentFolderWithoutBorder)
{
    QImage const image = image_of(render_layer_thumbnail(Layer(1, "Group", LayerKind::group)));
    ASSERT_EQ(image.size(), QSize(28, 28));
    for (QPoint corner : {QPoint(0, 0), QPoint(27, 0), QPoint(0, 27), QPoint(27, 27)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
    }
    // This point lies within the folder drawing, so an entirely empty picture would fail here.
    EXPECT_EQ(qAlpha(image.pixel(14, 19)), 255);
}

TEST_F(LayerThumbnailTest, TextAndAdjustmentLayersGetTheirOwnArtwork)
{
    Layer text(1, "Title", LayerKind::text);
    text.metadata()[layer_text_key] = "Title";
    QImage const glyph = image_of(render_layer_thumbnail(text));
    EXPECT_EQ(glyph.pixel(2, 2), qRgb(35, 38, 44));
    EXPECT_EQ(glyph.pixel(0, 0), border);
    bool light_ink = false;
    // Looks for the ink anywhere, because the glyph's shape and place depend on the font. One
    // fully covered pixel is enough, as smoothed edges have mixed colours.
    for (int y = 0; y < 28 && !light_ink; ++y) {
        for (int x = 0; x < 28; ++x) {
            light_ink = light_ink || glyph.pixel(x, y) == qRgb(238, 244, 252);
        }
    }
    EXPECT_TRUE(light_ink) << "a dark requested colour falls back to the light glyph";

    Layer levels(2, "Levels", LayerKind::adjustment);
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::levels;
    configure_adjustment_layer(levels, settings);
    QImage const icon = image_of(render_layer_thumbnail(levels));
    EXPECT_EQ(icon.pixel(14, 1), qRgb(115, 180, 255)) << "levels accent on the top bar";
    EXPECT_EQ(icon.pixel(0, 0), border);
}

TEST_F(LayerThumbnailTest, MasksShowTheirGreysAndADisabledMaskTheRedCross)
{
    LayerMask mask;
    // Two mask pixels share 28 columns, 14 each: x = 5 falls on the first (0) and x = 20 on the
    // second (200).
    mask.bounds = Rect{0, 0, 2, 1};
    mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
    *mask.pixels.pixel(0, 0) = 0;
    *mask.pixels.pixel(1, 0) = 200;
    QImage const shown = image_of(render_layer_mask_thumbnail(mask));
    EXPECT_EQ(shown.pixel(5, 14), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(20, 14), qRgb(200, 200, 200));
    EXPECT_EQ(shown.pixel(0, 0), border);

    mask.disabled = true;
    QImage const crossed = image_of(render_layer_mask_thumbnail(mask));
    // The cross passes through the centre, while the point at x = 5 lies off its strokes and still
    // shows the mask's own black.
    EXPECT_EQ(crossed.pixel(14, 14), qRgb(232, 70, 70));
    EXPECT_EQ(crossed.pixel(5, 14), qRgb(0, 0, 0));

    LayerMask white;
    // This mask has no pixels, so its default colour fills the whole inside.
    white.default_color = 255;
    QImage const plain = image_of(render_layer_mask_thumbnail(white));
    EXPECT_EQ(plain.pixel(14, 14), qRgb(255, 255, 255));
    EXPECT_EQ(plain.pixel(0, 0), border);
}

TEST_F(LayerThumbnailTest, TheCacheRendersAnUnchangedLayerOnlyOnce)
{
    LayerThumbnailCache cache;
    Layer layer = filled_layer(7, 8, 8, 1, 2, 3, 255);
    QPixmap const first = cache.content(layer);
    EXPECT_EQ(cache.renders(), 1U);
    QPixmap const second = cache.content(layer);
    EXPECT_EQ(cache.renders(), 1U);
    // Equal cache keys mean both pixmaps share the same data; a second rendering would have its
    // own key even with the same picture.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_TRUE(cache.mask(layer).isNull()) << "no mask, no entry touched";

    // The pixel changes in place and the id stays 7, so an entry found by id alone would be stale.
    // The cache has to notice the new contents.
    layer.pixels().pixel(0, 0)[0] = 250;
    cache.content(layer);
    EXPECT_EQ(cache.renders(), 2U);

    LayerMask mask;
    mask.bounds = Rect{0, 0, 1, 1};
    mask.pixels = PixelBuffer(1, 1, PixelFormat::gray8());
    layer.set_mask(mask);
    cache.mask(layer);
    cache.mask(layer);
    // Two renderings of the content and one of the mask make three; the second mask request adds
    // none.
    EXPECT_EQ(cache.renders(), 3U);

    // Pruning keeps shown rows and layers of the document, drops the rest.
    Document document(8, 8, PixelFormat::rgba8());
    document.add_layer(layer);
    cache.content(filled_layer(99, 2, 2, 0, 0, 0, 255));
    cache.content(filled_layer(98, 2, 2, 0, 0, 0, 255));
    // Layer 7 stays because the document holds it and 98 because it is in the given set, though
    // not in the document. 99 is in neither.
    cache.prune(document, {98});
    EXPECT_TRUE(cache.contains(7));
    EXPECT_TRUE(cache.contains(98));
    EXPECT_FALSE(cache.contains(99));
}

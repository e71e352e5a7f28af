/*
 * Checks how toolkit images become documents: pixels and alpha, colour tables, print resolution,
 * and the alpha of flat pictures. The import tests build an image in memory or decode file bytes,
 * convert it with document_from_qimage, and then inspect the document. Palette and density steps
 * that need the file's own bytes run afterwards on that document and change it in place, so later
 * checks see what earlier calls left. The last test builds its documents directly, without an
 * image.
 */
#include "formats/bridge/image_bridge.h"

#include "core/model/layer_metadata_flags.h"
#include "tests/formats/support/format_test_support.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmor::ui {
namespace {

// A failed save is reported but does not stop the caller, which then gets whatever bytes were
// written.
std::vector<std::uint8_t> encode(QImage const& image, char const* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    // The braces pick the vector's iterator constructor, since pointers to char cannot be list
    // elements of a byte vector.
    return {bytes.begin(), bytes.end()};
}

// No format is named, so the toolkit recognises it from the bytes. Data it cannot load leaves a
// null image, which document_from_qimage refuses.
QImage decode(std::vector<std::uint8_t> const& bytes)
{
    QImage image;
    image.loadFromData(bytes.data(), int(bytes.size()));
    return image;
}

TEST(ImageBridge, RefusesNullImageAndNamesUnnamedLayer)
{
    try {
        document_from_qimage(QImage(), "x");
        // Reached only when nothing was thrown; it also leaves the test at once.
        FAIL();
    } catch (std::invalid_argument const& error) {
        EXPECT_STREQ(error.what(), "Cannot import a null image");
    }
    // This format has no alpha, which is why the document is expected to be rgb8 and not rgba8.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    Document const document = document_from_qimage(image, "");
    ASSERT_EQ(document.layers().size(), 1u);
    EXPECT_EQ(document.layers().front().name(), "Imported Image");
    EXPECT_EQ(document.format(), PixelFormat::rgb8());
    EXPECT_EQ(document.layers().front().pixels().pixel(2, 1)[0], 255);
}

TEST(ImageBridge, KeepsPixelsWithAndWithoutAlpha)
{
    // The format stores colour unmultiplied, so faint pixels keep exact values: pixel (0, 1) has
    // alpha 1 and must still show green 100. A premultiplied format would round that away. The
    // largest alpha is 4 * 60 + 2 = 242, so nothing leaves the byte range.
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixelColor(x, y, QColor(x * 50, y * 100, 7, x * 60 + y));
    Document const document = document_from_qimage(image, "layer");
    ASSERT_EQ(document.format(), PixelFormat::rgba8());
    PixelBuffer const& pixels = document.layers().front().pixels();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            std::uint8_t const* p = pixels.pixel(x, y);
            EXPECT_EQ(p[0], x * 50);
            EXPECT_EQ(p[1], y * 100);
            EXPECT_EQ(p[2], 7);
            EXPECT_EQ(p[3], x * 60 + y);
        }
    // The direct conversion must give the same bytes as the layer made by the full import.
    PixelBuffer const direct = pixels_from_image_rgba(image);
    EXPECT_TRUE(std::equal(direct.data().begin(), direct.data().end(), pixels.data().begin()));
}

TEST(ImageBridge, ColourTablesBecomeIndexedPalettes)
{
    struct Case {
        int colors;
        std::uint16_t bits;
    };
    // The sizes sit on both sides of each step: 4 colours fit in 2 bits, 5 already need the 4-bit
    // depth, 16 still fit there, and 17 move on to 8.
    for (Case const c : {Case{4, 2}, Case{5, 4}, Case{16, 4}, Case{17, 8}, Case{256, 8}}) {
        QImage image(4, 4, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < c.colors; ++i)
            table.push_back(qRgba(i, 255 - i, i / 2, 10));
        image.setColorTable(table);
        // Every pixel uses entry 0, yet the palette must keep the full table, so unused entries
        // count too.
        image.fill(0);
        Document const document = document_from_qimage(image, "gif");
        ASSERT_TRUE(document.indexed_palette()) << c.colors;
        EXPECT_EQ(document.indexed_palette()->bits_per_index, c.bits) << c.colors;
        ASSERT_EQ(document.indexed_palette()->colors.size(), std::size_t(c.colors));
        // Entry 3 was built as 3, 255 - 3 = 252 and 3 / 2 = 1; its alpha of 10 has no place in the
        // palette colour.
        EXPECT_EQ(document.indexed_palette()->colors[3], (RgbColor{3, 252, 1}));
    }
}

// A file's transparent entry marks transparency: the picture opens
// transparent there, and the entry keeps its place in the palette, so that
// every index stays where the file put it.
TEST(ImageBridge, TheTransparentEntryKeepsItsPlace)
{
    QImage image(2, 1, QImage::Format_Indexed8);
    image.setColorTable({qRgb(10, 20, 30), qRgba(255, 255, 255, 0), qRgb(40, 50, 60)});
    // For an indexed image the last argument is a table index, not a colour, and it must lie
    // within the table, so the table is set first. Entry 2 is left unused and must still appear in
    // the palette.
    image.setPixel(0, 0, 0);
    image.setPixel(1, 0, 1);
    Document const from_table = document_from_qimage(image, "png");
    ASSERT_TRUE(from_table.indexed_palette());
    EXPECT_EQ(from_table.indexed_palette()->colors,
        (std::vector<RgbColor>{{10, 20, 30}, {255, 255, 255}, {40, 50, 60}}));
    EXPECT_EQ(from_table.indexed_palette()->transparent_index, 1);
    EXPECT_EQ(from_table.layers().front().pixels().pixel(1, 0)[3], 0);

    auto const gif = testing::read_bytes(testing::fixture("images/gif/transparent.gif"));
    Document from_gif = document_from_qimage(decode(gif), "gif");
    // The document comes from the decoded image, and this call then gets the same file's undecoded
    // bytes. Afterwards the palette must have all 256 entries, with the last one transparent, and
    // the layer must still have four channels.
    apply_imported_color_table(from_gif, gif);
    EXPECT_TRUE(from_gif.layers().front().pixels().format().channels == 4);
    ASSERT_TRUE(from_gif.indexed_palette());
    EXPECT_EQ(from_gif.indexed_palette()->colors.size(), 256u);
    EXPECT_EQ(from_gif.indexed_palette()->transparent_index, 255);
}

TEST(ImageBridge, ResolutionFromTheFileBytes)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);

    QImage with_phys = image;
    // The toolkit counts dots per metre: 2835 * 0.0254 gives the 72.009 dots per inch expected
    // below.
    with_phys.setDotsPerMeterX(2835);
    with_phys.setDotsPerMeterY(2835);
    auto const png_bytes = encode(with_phys, "PNG");
    Document document = document_from_qimage(decode(png_bytes), "a");
    apply_imported_image_density(document, png_bytes, decode(png_bytes));
    EXPECT_NEAR(document.print_settings().horizontal_resolution, 72.009, 1e-9);

    // A PNG without pHYs is 72 whatever density the toolkit reports.
    QImage toolkit_density = image;
    toolkit_density.setDotsPerMeterX(5000);
    toolkit_density.setDotsPerMeterY(5000);
    // Eight signature bytes and no chunks are enough to be taken for a PNG that states no density.
    // The 5000 dots per metre on the image, which would be 127 per inch, must then be ignored.
    std::vector<std::uint8_t> const png_signature_only{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    apply_imported_image_density(document, png_signature_only, toolkit_density);
    EXPECT_EQ(document.print_settings().horizontal_resolution, 72.0);
    EXPECT_EQ(document.print_settings().vertical_resolution, 72.0);

    // Neither PNG nor JPEG: the image's own density, and 300 on a zero axis.
    std::vector<std::uint8_t> const other{'I', 'I', 42, 0};
    apply_imported_image_density(document, other, toolkit_density);
    EXPECT_NEAR(document.print_settings().horizontal_resolution, 127.0, 1e-9);
    QImage zero_axis = toolkit_density;
    // Only the vertical axis is spoiled, so the horizontal one must stay at 127: each axis is
    // judged by itself.
    zero_axis.setDotsPerMeterY(-1); // the toolkit ignores a 0; a negative axis is unusable the same way
    apply_imported_image_density(document, other, zero_axis);
    EXPECT_NEAR(document.print_settings().horizontal_resolution, 127.0, 1e-9);
    EXPECT_EQ(document.print_settings().vertical_resolution, 300.0);
    // No density was set on this image. The document still held 127 from the call before, so 72
    // shows that the old value is replaced.
    apply_imported_image_density(document, other, QImage(1, 1, QImage::Format_ARGB32));
    EXPECT_EQ(document.print_settings().horizontal_resolution, 72.0);

    // The import applies the same rule for each axis from the image alone, without any file bytes.
    Document const zero = document_from_qimage(zero_axis, "z");
    EXPECT_NEAR(zero.print_settings().horizontal_resolution, 127.0, 1e-9);
    EXPECT_EQ(zero.print_settings().vertical_resolution, 300.0);
}

// Builds a one-row document with a pixel for each alpha. Red is 10 plus the column, so alphas 0,
// 128, 255 get reds 10, 11, 12 and a moved pixel shows.
Document rgba_document(std::vector<std::uint8_t> const& alphas)
{
    Document document(int(alphas.size()), 1, PixelFormat::rgba8());
    PixelBuffer pixels(int(alphas.size()), 1, PixelFormat::rgba8());
    for (std::size_t x = 0; x < alphas.size(); ++x) {
        std::uint8_t* p = pixels.pixel(int(x), 0);
        p[0] = std::uint8_t(10 + x);
        p[1] = 20;
        p[2] = 30;
        p[3] = alphas[x];
    }
    document.add_pixel_layer("flat", std::move(pixels));
    return document;
}

TEST(ImageBridge, KeepsAnyTransparencyAsTheLayersOwnAlpha)
{
    struct Case {
        char const* name;
        std::vector<std::uint8_t> alphas;
        bool keeps_alpha;
    };
    for (Case const& c : std::vector<Case>{
             {"partial", {0, 128, 255}, true},
             {"transparent everywhere", {0, 0}, true},
             {"opaque everywhere", {255, 255}, false},
         }) {
        Document document = rgba_document(c.alphas);
        EXPECT_EQ(keep_flat_alpha_as_layer_alpha(document), c.keeps_alpha) << c.name;
        Layer const& layer = document.layers().front();
        // The document drops to rgb8 in every case; whether there was transparency decides only
        // the layer's format.
        EXPECT_EQ(document.format(), PixelFormat::rgb8()) << c.name;
        EXPECT_FALSE(layer.mask()) << c.name;
        EXPECT_FALSE(layer_mask_is_document_alpha(layer)) << c.name;
        // This must stop the test on failure, because the loop below reads a fourth byte that an
        // rgb8 pixel does not have.
        ASSERT_EQ(layer.pixels().format(), c.keeps_alpha ? PixelFormat::rgba8() : PixelFormat::rgb8()) << c.name;
        for (std::size_t x = 0; x < c.alphas.size(); ++x) {
            std::uint8_t const* p = layer.pixels().pixel(int(x), 0);
            EXPECT_EQ(p[0], 10 + x) << c.name; // the stored colour, under transparency too
            if (c.keeps_alpha) {
                EXPECT_EQ(p[3], c.alphas[x]) << c.name;
            }
        }
    }

    // Anything but one plain layer is not a flat image's.
    Document two = rgba_document({0, 255});
    two.add_pixel_layer("second", two.layers().front().pixels());
    // Both pixels are opaque, so without the mask this document would be reduced to rgb8.
    Document masked = rgba_document({255, 255});
    LayerMask mask;
    mask.bounds = Rect::from_size(2, 1);
    mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
    masked.layers().front().set_mask(mask);
    // The loop goes through pointers so that the call works on the originals and not on copies.
    for (Document* document : {&two, &masked}) {
        EXPECT_FALSE(keep_flat_alpha_as_layer_alpha(*document));
        // An opaque flat picture also returns false, so the result alone does not show a refusal.
        // The formats do: a refused document stays rgba8 throughout, while an opaque flat one
        // becomes rgb8.
        EXPECT_EQ(document->format(), PixelFormat::rgba8());
        EXPECT_EQ(document->layers().front().pixels().format(), PixelFormat::rgba8());
    }
}

} // namespace
} // namespace velmor::ui

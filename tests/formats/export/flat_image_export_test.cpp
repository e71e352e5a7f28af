/*
 * Tests saving a document as a flat image, mostly by calling write_flat_image_file and reading the
 * result back with Qt, the ICO reader or as raw bytes. The documents are small, with pixels chosen
 * so that a wrong scale, filter or palette index shows up as a wrong value. Some tests call
 * scaled_export_document directly to look at layers and masks that a flat file cannot show. The
 * last one checks the PNG codec for icons on its own.
 */
#include "core/model/layer_metadata_flags.h"
#include "formats/export/flat_image_export.h"
#include "formats/export/ico_png_codec.h"
#include "formats/ico/ico_document_io.h"
#include "render/screen/document_render.h"
#include "tests/formats/format_test_support.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmor {
namespace {

QString qpath(std::filesystem::path const& path)
{
    return QString::fromStdString(path.string());
}

// Vertical stripes one pixel wide, alternating red and blue.
Document striped(int width, int height)
{
    Document document(width, height, PixelFormat::rgba8());
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Column 0 is pure red and column 1 pure blue. No pixel mixes the two, which lets
            // IconResampleChoice tell a copied pixel from an averaged one.
            std::uint8_t const p[4] = {static_cast<std::uint8_t>(x % 2 ? 0 : 255), 0,
                                       static_cast<std::uint8_t>(x % 2 ? 255 : 0), 255};
            std::copy_n(p, 4, pixels.pixel(x, y));
        }
    }
    document.add_pixel_layer("Layer", pixels);
    return document;
}

// Turns the outcome into text, so that a test can compare the exact message; "no error" means the
// save returned normally.
std::string export_error(Document const& document, QString const& path, QString const& format,
                         ui::ImageSaveOptions const& options = {})
{
    try {
        ui::write_flat_image_file(document, path, format, options);
    } catch (std::exception const& e) {
        return e.what();
    }
    return "no error";
}

TEST(FlatImageExport, HeifTargetsAreRefusedBeforeWriting)
{
    test::ScratchDir scratch;
    for (char const* format : {"heic", ".HEIF", "hif"}) {
        auto const path = scratch.path(std::string("out.") + format);
        EXPECT_EQ(export_error(striped(4, 4), qpath(path), format),
                  "HEIC/HEIF images are read-only in Velmor; save as PNG or PSD instead.");
        EXPECT_FALSE(std::filesystem::exists(path)) << format;
    }
}

TEST(FlatImageExport, PreservesAlphaTable)
{
    for (char const* yes : {"png", ".PNG", "tif", "TIFF", "webp"}) {
        EXPECT_TRUE(ui::image_format_preserves_alpha(yes)) << yes;
    }
    // An empty name counts as not preserving alpha.
    for (char const* no : {"jpg", "bmp", "gif", "", "tga"}) {
        EXPECT_FALSE(ui::image_format_preserves_alpha(no)) << no;
    }
}

TEST(FlatImageExport, JpegQualityIsClamped)
{
    test::ScratchDir scratch;
    Document const document = striped(16, 8);
    QImage const render = ui::qimage_from_document(document, false);
    // Quality is limited to 0 to 100: 120 saves as 100, -5 as 0, and 40 passes unchanged.
    for (auto [asked, used] : {std::pair{120, 100}, std::pair{-5, 0}, std::pair{40, 40}}) {
        ui::ImageSaveOptions options;
        options.jpeg_quality = asked;
        auto const ours = scratch.path("q" + std::to_string(asked) + ".jpg");
        ui::write_flat_image_file(document, qpath(ours), "jpg", options);
        // The same render written by the toolkit at the clamped quality.
        QByteArray direct;
        QBuffer buffer(&direct);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(used);
        ASSERT_TRUE(writer.write(render));
        // Compares bytes, not pixels: the same render at another quality would look much alike but
        // encode differently.
        EXPECT_EQ(test::read_bytes(ours), std::vector<std::uint8_t>(direct.begin(), direct.end())) << asked;
    }
    ui::ImageSaveOptions low;
    low.jpeg_quality = 0;
    ui::write_flat_image_file(document, qpath(scratch.path("low.jpg")), "jpg", low);
    // q120.jpg is left over from the loop, where it was saved at 100.
    EXPECT_LT(test::read_bytes(scratch.path("low.jpg")).size(), test::read_bytes(scratch.path("q120.jpg")).size());
}

TEST(FlatImageExport, ExportScaleReplicatesPixelsAtTheSameDensity)
{
    Document document(10, 20, PixelFormat::rgba8());
    PixelBuffer pixels(10, 20, PixelFormat::rgba8());
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The largest values are 9 * 20 = 180 and 19 * 10 = 190, so they fit a byte and each
            // column and row has its own colour.
            std::uint8_t const p[4] = {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 10), 7, 255};
            std::copy_n(p, 4, pixels.pixel(x, y));
        }
    }
    document.add_pixel_layer("L", pixels);
    document.print_settings().horizontal_resolution = 150;
    document.print_settings().vertical_resolution = 75;

    Document const scaled = ui::scaled_export_document(document, 3);
    EXPECT_EQ(scaled.width(), 30);
    EXPECT_EQ(scaled.height(), 60);
    // The density stays as it was while the pixels triple, so the printed size triples too.
    EXPECT_EQ(scaled.print_settings().horizontal_resolution, 150);
    EXPECT_EQ(scaled.print_settings().vertical_resolution, 75);
    EXPECT_EQ(scaled.layers()[0].name(), "Background");

    test::ScratchDir scratch;
    ui::ImageSaveOptions options;
    options.export_scale = 3;
    ui::write_flat_image_file(document, qpath(scratch.path("big.png")), "png", options);
    QImage const image = QImage(qpath(scratch.path("big.png"))).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(image.size(), QSize(30, 60));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 30; ++x) {
            QColor const c = image.pixelColor(x, y);
            // Integer division maps each 3 by 3 block to its source pixel: columns 0 to 2 come
            // from column 0, and column 29 from column 9 with red 180. A smooth resize would blend
            // at the block edges and fail.
            ASSERT_EQ(c.red(), (x / 3) * 20) << x << "," << y;
            ASSERT_EQ(c.green(), (y / 3) * 10) << x << "," << y;
        }
    }
}

TEST(FlatImageExport, ScaledDocumentAlphaLayerKeepsHowItComposites)
{
    Document document(2, 1, PixelFormat::rgb8());
    PixelBuffer pixels(2, 1, PixelFormat::rgb8());
    pixels.pixel(0, 0)[0] = 200;
    Layer& layer = document.add_pixel_layer("Photo", pixels);
    LayerMask mask;
    mask.bounds = Rect{0, 0, 2, 1};
    mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
    mask.pixels.pixel(0, 0)[0] = 255;
    mask.pixels.pixel(1, 0)[0] = 60;
    layer.set_mask(mask);
    // With this flag set, the scaled copy must carry over the mask, opacity, blend mode and
    // visibility as properties, with none of them baked into the pixels.
    set_layer_mask_is_document_alpha(layer, true);
    layer.set_opacity(0.5f);
    layer.set_blend_mode(BlendMode::multiply);
    layer.set_visible(false);

    Document const scaled = ui::scaled_export_document(document, 2);
    ASSERT_EQ(scaled.layers().size(), 1u);
    Layer const& big = scaled.layers()[0];
    EXPECT_EQ(big.name(), "Photo");
    EXPECT_FLOAT_EQ(big.opacity(), 0.5f);
    EXPECT_EQ(big.blend_mode(), BlendMode::multiply);
    EXPECT_FALSE(big.visible());
    ASSERT_TRUE(big.mask());
    EXPECT_TRUE(layer_mask_is_document_alpha(big));
    EXPECT_EQ(big.mask()->bounds.width, 4);
    // In the 4 by 2 result, (3, 1) comes from source pixel (1, 0) with mask 60. Below, (1, 1)
    // comes from (0, 0) and still has red 200 despite the half opacity.
    EXPECT_EQ(big.mask()->pixels.pixel(3, 1)[0], 60);
    EXPECT_EQ(big.pixels().pixel(1, 1)[0], 200);

    // A mask that starts inside the canvas stays where it was, only larger.
    LayerMask inset;
    inset.bounds = Rect{1, 0, 1, 1};
    inset.pixels = PixelBuffer(1, 1, PixelFormat::gray8());
    inset.pixels.pixel(0, 0)[0] = 60;
    document.layers()[0].set_mask(inset);
    Document const inset_scaled = ui::scaled_export_document(document, 2);
    EXPECT_EQ(inset_scaled.layers()[0].mask()->bounds, (Rect{2, 0, 2, 2}));

    Document huge(70000, 70000, PixelFormat::rgba8());
    // 70000 * 40000 is 2800000000, beyond the 2147483647 that a signed 32-bit int holds, so the
    // call must throw rather than wrap.
    EXPECT_THROW(ui::scaled_export_document(huge, 40000), std::overflow_error);
}

TEST(FlatImageExport, IconResampleChoice)
{
    test::ScratchDir scratch;
    struct Case {
        char const* name;
        int side;
        ui::IcoResample resample;
        bool palette;
        bool expect_nearest;
    };
    // A side of 80 shrinks to 16 by a factor of 5, a side of 64 by 4. Automatic smooths the first
    // and copies pixels for the second, but a palette document gets nearest at 80 as well, where
    // blending would make colours outside its palette. An explicit choice overrides both rules.
    for (Case const c : {Case{"80 auto: smooth", 80, ui::IcoResample::automatic, false, false},
                         Case{"64 auto: nearest", 64, ui::IcoResample::automatic, false, true},
                         Case{"palette auto: nearest", 80, ui::IcoResample::automatic, true, true},
                         Case{"80 nearest", 80, ui::IcoResample::nearest, false, true},
                         Case{"64 smooth", 64, ui::IcoResample::smooth, false, false}}) {
        Document document = striped(c.side, c.side);
        if (c.palette) {
            document.palette_editing().emplace();
            // The same red and blue as the stripes, so the palette itself gives no reason for a
            // pixel to change.
            document.palette_editing()->colors = {{255, 0, 0}, {0, 0, 255}};
        }
        ui::ImageSaveOptions options;
        options.ico_sizes = {16};
        options.ico_resample = c.resample;
        auto const path = scratch.path("out.ico");
        ui::write_flat_image_file(document, qpath(path), "ico", options);
        Document const back = ico::DocumentIo::read_file(path, nullptr);
        std::uint8_t const* p = back.layers()[0].pixels().pixel(8, 8);
        // A copied pixel is full red or full blue; averaging neighbouring stripes leaves both
        // channels in between.
        bool const pure = (p[0] == 255 && p[2] == 0) || (p[0] == 0 && p[2] == 255);
        EXPECT_EQ(pure, c.expect_nearest) << c.name;
    }
}

TEST(FlatImageExport, CursorFormatWritesTheHotspot)
{
    test::ScratchDir scratch;
    ui::ImageSaveOptions options;
    options.ico_sizes = {32};
    options.cursor_hotspot_x = 4;
    options.cursor_hotspot_y = 9;
    ui::write_flat_image_file(striped(32, 32), qpath(scratch.path("a.cur")), "cur", options);
    Document const cursor = ico::DocumentIo::read_file(scratch.path("a.cur"), nullptr);
    EXPECT_EQ(cursor.layers()[0].metadata().at(ico::cursor_hotspot_key), "4,9");
    ui::write_flat_image_file(striped(32, 32), qpath(scratch.path("a.ico")), "ICO", options);
    // Byte 2 is the low byte of the type field in the ICO header: 1 for an icon, 2 for a cursor.
    // The hotspot still set in the options must not turn this save into a cursor.
    EXPECT_EQ(test::read_bytes(scratch.path("a.ico"))[2], 1);
}

TEST(FlatImageExport, PaletteDocumentsSaveAsIndexedPng)
{
    test::ScratchDir scratch;
    Document document(3, 1, PixelFormat::rgba8());
    PixelBuffer pixels(3, 1, PixelFormat::rgba8());
    // Blue, red and a near-red that matches no entry exactly. The palette below lists red, green,
    // blue, so the expected indices are 2, 0 and 0.
    std::uint8_t const values[3][4] = {{0, 0, 255, 255}, {255, 0, 0, 255}, {250, 5, 0, 255}};
    for (int x = 0; x < 3; ++x) {
        std::copy_n(values[x], 4, pixels.pixel(x, 0));
    }
    document.add_pixel_layer("L", pixels);
    document.palette_editing().emplace();
    document.palette_editing()->colors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

    ui::write_flat_image_file(document, qpath(scratch.path("p.png")), "PNG", {});
    QImage const image(qpath(scratch.path("p.png")));
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorTable(), (QVector<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}));
    EXPECT_EQ(image.pixelIndex(0, 0), 2);
    EXPECT_EQ(image.pixelIndex(1, 0), 0);
    EXPECT_EQ(image.pixelIndex(2, 0), 0); // not in the palette: its cube cell's colour

    // A pixel below the alpha threshold adds one transparent entry.
    document.layers()[0].pixels().pixel(2, 0)[3] = 10;
    ui::write_flat_image_file(document, qpath(scratch.path("t.png")), "png", {});
    QImage const clear(qpath(scratch.path("t.png")));
    // Three palette colours plus the transparent entry, which goes to the end at index 3 so that
    // the colours keep their indices.
    ASSERT_EQ(clear.colorTable().size(), 4);
    EXPECT_EQ(qAlpha(clear.colorTable()[3]), 0);
    EXPECT_EQ(clear.pixelIndex(2, 0), 3);

    // Only "png" without a dot picks the indexed writer.
    ui::write_flat_image_file(document, qpath(scratch.path("d.png")), ".png", {});
    EXPECT_NE(QImage(qpath(scratch.path("d.png"))).format(), QImage::Format_Indexed8);
}

TEST(FlatImageExport, ToolkitFormatsAndFailuresKeepTheOldFile)
{
    test::ScratchDir scratch;
    auto const path = scratch.path("keep.xyz");
    test::write_bytes(path, {4, 2});
    EXPECT_EQ(export_error(striped(4, 4), qpath(path), "xyz"), "Unsupported image format");
    EXPECT_EQ(test::read_bytes(path), (std::vector<std::uint8_t>{4, 2}));
    // The folder "missing" is not created by this test, so the file cannot be opened, and that
    // must surface as an exception.
    EXPECT_NE(export_error(striped(4, 4), qpath(scratch.path("missing/a.png")), "png"), "no error");

    // Our own writers, and the toolkit's: TIFF and WebP come from the
    // image-formats plugins.
    auto const toolkit = QImageWriter::supportedImageFormats();
    for (char const* suffix : {"tga", "gif", "pcx", "lbm", "bmp", "png", "tif", "webp"}) {
        auto const out = scratch.path(std::string("out.") + suffix);
        ui::ImageSaveOptions options;
        options.export_scale = 2;
        ui::write_flat_image_file(striped(5, 3), qpath(out), suffix, options);
        EXPECT_GT(std::filesystem::file_size(out), 10u) << suffix;
        QImageReader reader(qpath(out));
        // The size, 5 by 3 doubled to 10 by 6, is compared where Qt lists the format as writable
        // or can read the file. Any other format is checked only by its byte count above.
        if (toolkit.contains(suffix) || reader.canRead()) {
            EXPECT_EQ(reader.size(), QSize(10, 6)) << suffix;
        }
    }
}

TEST(IcoPngCodec, EncodeThenDecodeGivesTheSameBytes)
{
    // Alphas of 4 and 253 make the round trip strict: premultiplied 8-bit storage would turn
    // colour 1 at alpha 4 into 0 and could not bring it back.
    ico::RgbaImage const image{2, 1, {1, 2, 3, 4, 250, 251, 252, 253}};
    auto const png = ui::encode_ico_png(image);
    ASSERT_FALSE(png.empty());
    ico::RgbaImage const back = ui::decode_ico_png(png);
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 1);
    EXPECT_EQ(back.rgba, image.rgba);
    // Bytes that are not a PNG give an image of width 0 instead of an exception, so a caller can
    // tell failure by the width.
    EXPECT_EQ(ui::decode_ico_png(std::vector<std::uint8_t>{1, 2, 3}).width, 0);
}

} // namespace
} // namespace velmor

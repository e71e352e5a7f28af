// Every writer the save and export commands use, over opaque, transparent
// and layered documents of a non-square print resolution: the file reopens
// in this program, and reads in ImageMagick, with its pixels, its alpha (or
// the save said first that it cannot keep it) and the resolution wherever the
// format stores one.

#include "core/adjust/adjustment_layer.h"
#include "formats/export/ico_png_codec.h"
#include "formats/export/transparency_loss.h"
#include "render/flatten/flatten_rgba8.h"
#include "tests/formats/support/format_test_support.h"
#include "tests/support/qt_test_application.h"
#include "ui/main_window/files/document_loading.h"
#include "ui/main_window/files/document_writing.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace velmor::ui {
namespace flat_save_resolution {
namespace {

constexpr int side = 64;
constexpr double ppi_x = 300.0;
constexpr double ppi_y = 240.0;

// A few solid colours in blocks of JPEG's 16 by 16 (so that it and the
// indexed encodings keep them), one block clear, one half-clear where
// `holes`.
std::array<std::uint8_t, 4> block_colour(int x, int y, bool holes)
{
    static constexpr std::array<std::array<std::uint8_t, 4>, 4> colours{
        {{200, 30, 40, 255}, {20, 160, 60, 255}, {30, 50, 210, 255}, {240, 220, 20, 255}}};
    int const bx = x / 16;
    int const by = y / 16;
    if (holes && bx == 3 && by == 3) {
        return {0, 0, 0, 0};
    }
    if (holes && bx == 2 && by == 3) {
        return {20, 160, 60, 128};
    }
    return colours[std::size_t(bx + by) % colours.size()];
}

QImage picture(bool holes)
{
    QImage image(side, side, QImage::Format_RGBA8888);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            auto const c = block_colour(x, y, holes);
            image.setPixelColor(x, y, QColor(c[0], c[1], c[2], c[3]));
        }
    }
    image.setDotsPerMeterX(int(std::lround(ppi_x / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(ppi_y / 0.0254)));
    return image;
}

// A PNG of that resolution opened as a person opens it.
Document opened_png(QTemporaryDir const& dir, bool holes)
{
    QString const path = dir.filePath(holes ? "transparent-source.png" : "opaque-source.png");
    EXPECT_TRUE(picture(holes).save(path));
    return load_document_for_open(path).document;
}

// A base with a clear block, a masked layer over its top left and a hue
// adjustment over both.
Document layered()
{
    Document document = testing::document_of(side, side, PixelFormat::rgba8(),
        [](int x, int y) { return block_colour(x, y, true); });
    document.print_settings().horizontal_resolution = ppi_x;
    document.print_settings().vertical_resolution = ppi_y;
    PixelBuffer top(side, side, PixelFormat::rgba8());
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::copy_n(std::array<std::uint8_t, 4>{250, 250, 250, 255}.data(), 4, top.pixel(x, y));
        }
    }
    Layer& masked = document.add_pixel_layer("Masked", std::move(top));
    LayerMask mask{Rect{0, 0, side, side}, PixelBuffer(side, side, PixelFormat::gray8()), 0, false};
    for (int y = 0; y < side / 2; ++y) {
        for (int x = 0; x < side / 2; ++x) {
            mask.pixels.pixel(x, y)[0] = 255;
        }
    }
    masked.set_mask(std::move(mask));
    Layer hue(document.allocate_layer_id(), "Hue", LayerKind::adjustment);
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::hue_saturation;
    settings.hue_saturation.hue_shift = 120;
    configure_adjustment_layer(hue, settings);
    document.add_layer(std::move(hue));
    return document;
}

struct Expectation {
    int scale = 1;      // a file pixel is the document's at (x / scale, y / scale)
    int smear = 0;      // pixels by a block's edge a lossy encoding may blend
    bool opaque = false; // the save said first that it keeps no transparency
    bool one_bit_alpha = false; // translucent pixels are the format's to round
};

// Edited with a palette of the picture's own colours.
Document in_palette_mode(Document document)
{
    PaletteEditing editing;
    for (int i = 0; i < 4; ++i) {
        auto const c = block_colour(16 * i, 0, false);
        editing.colors.push_back(RgbColor{c[0], c[1], c[2]});
    }
    document.palette_editing() = editing;
    return document;
}

// Pixels whose alpha differs, or whose colour differs where `expected` is
// opaque.
std::size_t mismatches(PixelBuffer const& got, PixelBuffer const& expected, Expectation const& e)
{
    int const scale = e.scale;
    if (got.width() != expected.width() * scale || got.height() != expected.height() * scale) {
        return std::size_t(-1);
    }
    std::size_t count = 0;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            std::uint8_t const* p = got.pixel(x, y);
            std::uint8_t const* q = expected.pixel(x / scale, y / scale);
            if (e.one_bit_alpha && q[3] != 0 && q[3] != 255) {
                continue;
            }
            int const block = 16 * scale;
            auto const by_an_edge = [&](int v) { return v % block < e.smear || v % block >= block - e.smear; };
            if (by_an_edge(x) || by_an_edge(y)) {
                continue;
            }
            std::uint8_t const alpha = e.opaque ? 255 : q[3];
            bool same = std::abs(int(p[3]) - int(alpha)) <= 1;
            // Where the save flattened a translucent pixel, only alpha is asked.
            if (same && q[3] == 255) {
                for (int k = 0; k < 3; ++k) {
                    same = same && std::abs(int(p[k]) - int(q[k])) <= (e.smear > 0 ? 8 : 0);
                }
            }
            count += same ? 0 : 1;
        }
    }
    return count;
}

// ImageMagick's reading of the first image's resolution in pixels per inch;
// nothing when it reports no unit.
std::optional<std::pair<double, double>> imagemagick_ppi(std::filesystem::path const& path)
{
    testing::Bytes const out = testing::run_tool("identify",
        {"-format", "%x %y %U\\n", QString::fromStdString(path.string())});
    QStringList const fields = QString::fromUtf8(reinterpret_cast<char const*>(out.data()), qsizetype(out.size()))
                                   .section('\n', 0, 0)
                                   .split(' ', Qt::SkipEmptyParts);
    if (fields.size() != 3 || fields[2] == "Undefined") {
        return std::nullopt;
    }
    double const to_inch = fields[2] == "PixelsPerCentimeter" ? 2.54 : 1.0;
    return std::pair{fields[0].toDouble() * to_inch, fields[1].toDouble() * to_inch};
}

TEST(FlatSaveResolution, EveryWriterKeepsPixelsAlphaAndResolution)
{
    test::test_application();
    install_ico_png_codec();
    bool const magick = testing::have_tool("identify") && testing::have_tool("convert");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    struct Sample {
        char const* name;
        Document document;
        bool palette_mode = false; // alpha is the palette's threshold's to round
    };
    std::vector<Sample> const samples{
        {"opaque", opened_png(dir, false)},
        {"transparent", opened_png(dir, true)},
        {"layered", layered()},
        {"palette", in_palette_mode(opened_png(dir, true)), true},
    };

    auto options_with = [](bmp::Encoding encoding) {
        ImageSaveOptions options;
        options.ico_sizes = {side};
        options.bmp_encoding = encoding;
        return options;
    };
    struct Format {
        char const* extension;
        ImageSaveOptions options;
        bool stores_resolution;
        bool magick_reads;
        int smear;
        bool one_bit_alpha = false;
    };
    // TGA, GIF, ICO, CUR and Aseprite files have no field for a resolution.
    std::vector<Format> const formats{
        {"png", options_with(bmp::Encoding::rgba32), true, true, 0},
        {"tif", options_with(bmp::Encoding::rgba32), true, true, 0},
        {"jpg", options_with(bmp::Encoding::rgba32), true, true, 3},
        {"bmp", options_with(bmp::Encoding::rgba32), true, true, 0},
        {"bmp", options_with(bmp::Encoding::rgb24), true, true, 0},
        {"bmp", options_with(bmp::Encoding::indexed8), true, true, 0},
        {"bmp", options_with(bmp::Encoding::indexed4), true, true, 0},
        {"pcx", options_with(bmp::Encoding::rgba32), true, true, 0},
        {"lbm", options_with(bmp::Encoding::rgba32), true, false, 0, true},
        {"tga", options_with(bmp::Encoding::rgba32), false, true, 0},
        {"gif", options_with(bmp::Encoding::rgba32), false, true, 0, true},
        {"ico", options_with(bmp::Encoding::rgba32), false, true, 0},
        {"cur", options_with(bmp::Encoding::rgba32), false, true, 0},
        {"aseprite", options_with(bmp::Encoding::rgba32), false, false, 0},
        {"psd", options_with(bmp::Encoding::rgba32), true, true, 0},
    };

    for (Format const& format : formats) {
        // The save writes at the document's scale; an export may enlarge,
        // but not icons (written at their own sizes) nor Photoshop files.
        std::string_view const extension = format.extension;
        bool const flat = extension != "aseprite";
        bool const scalable = flat && extension != "ico" && extension != "cur" && extension != "psd";
        for (int scale : {1, 2}) {
            if (scale > 1 && !scalable) {
                continue;
            }
            for (Sample const& sample : samples) {
                // Aseprite layers carry neither masks nor adjustments.
                if (extension == "aseprite" && std::string_view(sample.name) == "layered") {
                    continue;
                }
                std::string const what = std::string(format.extension) + " "
                    + std::to_string(int(format.options.bmp_encoding)) + " at " + std::to_string(scale) + "x, "
                    + sample.name;
                QString const path = dir.filePath(QStringLiteral("%1-%2-%3.%4")
                        .arg(sample.name)
                        .arg(int(format.options.bmp_encoding))
                        .arg(scale)
                        .arg(QString::fromLatin1(format.extension)));
                ImageSaveOptions options = format.options;
                options.export_scale = scale;
                TransparencyLoss const loss
                    = flat ? flat_save_transparency_loss(sample.document, format.extension, options)
                           : TransparencyLoss::none;
                if (scale == 1) {
                    write_document_file(sample.document, path, QString::fromLatin1(format.extension), options);
                } else {
                    write_flat_export_file(sample.document, path, QString::fromLatin1(format.extension), options);
                }

                Document const back = load_document_for_open(path).document;
                PixelBuffer const expected = flatten_document_rgba8(sample.document);
                // Half transparency named first still keeps the clear and
                // the opaque pixels.
                bool const opaque = loss != TransparencyLoss::none && loss != TransparencyLoss::partial_alpha;
                EXPECT_EQ(loss == TransparencyLoss::partial_alpha,
                    format.one_bit_alpha && !sample.palette_mode && std::string_view(sample.name) != "opaque")
                    << what;
                Expectation const expectation{scale, format.smear, opaque, format.one_bit_alpha || sample.palette_mode};
                EXPECT_EQ(mismatches(flatten_document_rgba8(back), expected, expectation), 0u)
                    << what << ", our reader";
                double const want_x = format.stores_resolution ? ppi_x : 72.0;
                double const want_y = format.stores_resolution ? ppi_y : 72.0;
                EXPECT_NEAR(back.print_settings().horizontal_resolution, want_x, 0.5) << what << ", our reader";
                EXPECT_NEAR(back.print_settings().vertical_resolution, want_y, 0.5) << what << ", our reader";

                if (!magick || !format.magick_reads) {
                    continue;
                }
                std::filesystem::path const file = path.toStdString();
                PixelBuffer const theirs = testing::imagemagick_rgba({file.string() + "[0]"}, side * scale, side * scale).front();
                EXPECT_EQ(mismatches(theirs, expected, expectation), 0u) << what << ", ImageMagick";
                if (format.stores_resolution) {
                    std::optional<std::pair<double, double>> const ppi = imagemagick_ppi(file);
                    ASSERT_TRUE(ppi) << what << ", ImageMagick";
                    EXPECT_NEAR(ppi->first, ppi_x, 0.5) << what << ", ImageMagick";
                    EXPECT_NEAR(ppi->second, ppi_y, 0.5) << what << ", ImageMagick";
                }
            }
        }
    }
}

// A PCX header's and an IFF file's own resolution opens and goes back as it
// came; a file that states none opens at the screen's 72.
TEST(FlatSaveResolution, AFilesOwnResolutionOpensAndGoesBack)
{
    test::test_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        char const* fixture;
        double x;
        double y;
    };
    Case const cases[] = {
        {"images/pcx/test-bpp8.pcx", 320, 200},
        {"images/pcx/test-bpp24.pcx", 320, 200},
        {"images/ilbm/sample-ilbm-8bit-compressed.iff", 52, 22},
        {"images/ilbm/generated/netpbm_8planes_byterun1.iff", 72, 72},
    };
    for (Case const& c : cases) {
        QString const source = QString::fromStdString(testing::fixture(c.fixture).string());
        Document const opened = load_document_for_open(source).document;
        EXPECT_EQ(opened.print_settings().horizontal_resolution, c.x) << c.fixture;
        EXPECT_EQ(opened.print_settings().vertical_resolution, c.y) << c.fixture;
        QString const extension = QFileInfo(source).suffix();
        QString const path = dir.filePath("again." + extension);
        write_document_file(opened, path, extension, ImageSaveOptions{});
        Document const again = load_document_for_open(path).document;
        EXPECT_EQ(again.print_settings().horizontal_resolution, c.x) << c.fixture;
        EXPECT_EQ(again.print_settings().vertical_resolution, c.y) << c.fixture;
    }
}

} // namespace
} // namespace flat_save_resolution
} // namespace velmor::ui

// A transparent and an indexed document through every writer, read back by
// our own reader and by ImageMagick: what came in goes out, or the save
// knows beforehand that it cannot keep the transparency; and palette
// documents keep their table, its order, their indices and their
// transparent entry.

#include "formats/aseprite/aseprite_document_io.h"
#include "formats/bridge/image_bridge.h"
#include "formats/export/flat_image_export.h"
#include "formats/export/ico_png_codec.h"
#include "formats/export/transparency_loss.h"
#include "formats/psd/document_io.h"
#include "formats/registry/builtin_formats.h"
#include "formats/registry/format_registry.h"
#include "render/flatten/flatten_rgba8.h"
#include "tests/formats/support/format_test_support.h"
#include "tests/formats/support/open_like_the_window.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmor::ui {
namespace {

using testing::Bytes;

constexpr int side = 32;

// Clear where a diagonal band and the lower right corner lie, opaque
// elsewhere, in `colour(x, y)`.
PixelBuffer picture_with_holes(std::function<RgbColor(int, int)> const& colour)
{
    PixelBuffer rgba(side, side, PixelFormat::rgba8());
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            RgbColor const c = colour(x, y);
            bool const clear = (x + y) % 7 == 0 || (x > 24 && y > 20);
            std::uint8_t* p = rgba.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = clear ? 0 : 255;
        }
    }
    return rgba;
}

Document document_with(PixelBuffer const& rgba)
{
    Document document(side, side, PixelFormat::rgba8());
    document.add_pixel_layer("Layer", rgba);
    return document;
}

// A palette-mode document drawn in its own `count` colours.
Document palette_document(std::size_t count)
{
    std::vector<RgbColor> colors;
    for (std::size_t i = 0; i < count; ++i) {
        colors.push_back(RgbColor{std::uint8_t(i * 37 % 256), std::uint8_t(255 - i), std::uint8_t(i * 11 % 251)});
    }
    Document document = document_with(
        picture_with_holes([&](int x, int y) { return colors[std::size_t(x * side + y) % count]; }));
    PaletteEditing editing;
    editing.colors = colors;
    editing.alpha_threshold = 128;
    document.palette_editing() = editing;
    return document;
}

// Pixels that differ in alpha, or in colour where they are not clear.
std::size_t mismatches(PixelBuffer const& a, PixelBuffer const& b)
{
    if (a.width() != b.width() || a.height() != b.height()) {
        return std::size_t(-1);
    }
    std::size_t count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            std::uint8_t const* p = a.pixel(x, y);
            std::uint8_t const* q = b.pixel(x, y);
            bool const same = p[3] == q[3] && (p[3] == 0 || (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]));
            count += same ? 0 : 1;
        }
    }
    return count;
}

bool opaque(PixelBuffer const& rgba)
{
    for (int y = 0; y < rgba.height(); ++y) {
        for (int x = 0; x < rgba.width(); ++x) {
            if (rgba.pixel(x, y)[3] != 255) {
                return false;
            }
        }
    }
    return true;
}

Document read_back(Bytes const& bytes, std::string const& extension)
{
    return testing::open_like_the_window(bytes, extension);
}

TEST(TransparentAndIndexedSaves, ComeBackAsTheyWentOrTheSaveKnewItFirst)
{
    ASSERT_TRUE(QTemporaryDir().isValid());
    install_ico_png_codec();
    bool const magick = testing::have_tool("convert");
    struct Sample {
        char const* name;
        Document document;
    };
    std::vector<Sample> const samples{
        {"transparent", document_with(picture_with_holes([](int x, int y) {
             return RgbColor{std::uint8_t(x / 4 * 30), std::uint8_t(y / 4 * 30), 100};
         }))},
        {"indexed", palette_document(40)},
        {"indexed, 256 colours", palette_document(256)},
        // Opaque RGB over the whole canvas: nothing to lose, nothing to ask.
        {"opaque", [] {
             Document document(side, side, PixelFormat::rgb8());
             PixelBuffer rgb(side, side, PixelFormat::rgb8());
             for (int y = 0; y < side; ++y)
                 for (int x = 0; x < side; ++x)
                     std::copy_n(std::array<std::uint8_t, 3>{std::uint8_t(x / 4 * 32), std::uint8_t(y / 4 * 32), 50}.data(), 3,
                         rgb.pixel(x, y));
             document.add_pixel_layer("Background", rgb);
             return document;
         }()},
    };
    ImageSaveOptions const defaults = [] {
        ImageSaveOptions options;
        options.ico_sizes = {side};
        return options;
    }();
    ImageSaveOptions indexed_bmp = defaults;
    indexed_bmp.bmp_encoding = bmp::Encoding::indexed8;
    indexed_bmp.bmp_palette_mode = bmp::PaletteMode::quantize;

    using Loss = TransparencyLoss;
    struct Format {
        std::string extension;
        ImageSaveOptions options;
        bool magick_reads;
        std::array<Loss, 3> loss;       // for each transparent sample, in order; the opaque one loses nothing
        bool palette_kept;              // the indexed sample reopens with its palette
    };
    std::vector<Format> const formats{
        {"png", defaults, true, {Loss::none, Loss::none, Loss::full_palette}, true},
        {"gif", defaults, true, {Loss::none, Loss::none, Loss::full_palette}, true},
        {"tga", defaults, true, {Loss::none, Loss::none, Loss::full_palette}, true},
        {"lbm", defaults, false, {Loss::none, Loss::none, Loss::full_palette}, true},
        {"bmp", defaults, true, {Loss::none, Loss::none, Loss::none}, false},
        {"bmp", indexed_bmp, true, {Loss::format, Loss::format, Loss::format}, false},
        {"pcx", defaults, true, {Loss::format, Loss::format, Loss::format}, false},
        {"ico", defaults, true, {Loss::none, Loss::none, Loss::none}, false},
        {"cur", defaults, true, {Loss::none, Loss::none, Loss::none}, false},
        {"aseprite", defaults, false, {Loss::none, Loss::none, Loss::none}, true},
    };

    QTemporaryDir dir;
    for (Format const& format : formats) {
        for (std::size_t s = 0; s < samples.size(); ++s) {
            Document const& document = samples[s].document;
            std::string const what = format.extension + " " + std::to_string(int(format.options.bmp_encoding)) + ", "
                + samples[s].name;
            std::filesystem::path const path = std::filesystem::path(dir.path().toStdString())
                / (std::to_string(s) + std::to_string(int(format.options.bmp_encoding)) + "." + format.extension);
            Loss const loss = flat_save_transparency_loss(document, format.extension, format.options);
            EXPECT_EQ(loss, s < format.loss.size() ? format.loss[s] : Loss::none) << what;
            if (format.extension == "aseprite") {
                aseprite::DocumentIo::write_file(document, path);
            } else {
                write_flat_image_file(document, QString::fromStdString(path.string()),
                    QString::fromStdString(format.extension), format.options);
            }

            Document const back = read_back(testing::read_bytes(path), format.extension);
            PixelBuffer const ours = flatten_document_rgba8(back);
            PixelBuffer const expected = flatten_document_rgba8(document);
            if (loss == Loss::none) {
                EXPECT_EQ(mismatches(ours, expected), 0u) << what << ", our reader";
            } else {
                EXPECT_TRUE(opaque(ours)) << what << ": opaque, as the save said beforehand";
            }
            if (magick && format.magick_reads) {
                PixelBuffer const theirs = testing::imagemagick_rgba({path}, side, side).front();
                if (loss == Loss::none) {
                    EXPECT_EQ(mismatches(theirs, expected), 0u) << what << ", ImageMagick";
                } else {
                    EXPECT_TRUE(opaque(theirs)) << what << ", ImageMagick";
                }
            }
            if (s == 1 && format.palette_kept) {
                // The palette in its order, then the black entry the save
                // appended for the transparent pixels, marked transparent.
                std::vector<RgbColor> with_slot = document.palette_editing()->colors;
                with_slot.push_back(RgbColor{});
                ASSERT_TRUE(back.indexed_palette()) << what;
                EXPECT_EQ(back.indexed_palette()->colors, with_slot) << what;
                EXPECT_EQ(back.indexed_palette()->transparent_index, std::int32_t(with_slot.size() - 1)) << what;
            }
        }
    }
}

// Palette documents whose transparent entry comes first, last or between:
// through every writer that stores a palette, the table, its order, every
// pixel's index and the transparent entry come back as they went.
// Palette documents, 8 x 4.
constexpr int width = 8;
constexpr int height = 4;

struct Table {
    char const* name;
    std::vector<RgbColor> colors;
    std::int32_t transparent_index;
};

// Pixel (x, y) shows entry (x + y) % size; the transparent entry's pixels
// are clear.
std::size_t entry_at(Table const& table, int x, int y)
{
    return std::size_t(x + y) % table.colors.size();
}

// The document as an opened indexed file gives it: its pixels, its indexed
// palette with the transparent entry marked, and in palette mode the same
// colours to edit with (as when the image's palette was adopted).
Document opened_document(Table const& table, bool palette_mode)
{
    PixelBuffer rgba(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::size_t const entry = entry_at(table, x, y);
            RgbColor const c = table.colors[entry];
            std::uint8_t* p = rgba.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = std::int32_t(entry) == table.transparent_index ? 0 : 255;
        }
    }
    Document document(width, height, PixelFormat::rgba8());
    document.add_pixel_layer("Layer", rgba);
    IndexedPalette palette;
    palette.colors = table.colors;
    palette.bits_per_index = table.colors.size() <= 4 ? 2 : 8;
    palette.transparent_index = table.transparent_index;
    document.indexed_palette() = palette;
    if (palette_mode) {
        document.palette_editing() = PaletteEditing{table.colors, 128, 1};
    }
    return document;
}

// The colour map ImageMagick reads from the file, in its order.
std::vector<RgbColor> imagemagick_colormap(std::filesystem::path const& file)
{
    Bytes const text = testing::run_tool("identify", {"-verbose", QString::fromStdString(file.string())});
    QString const all = QString::fromUtf8(reinterpret_cast<char const*>(text.data()), qsizetype(text.size()));
    qsizetype const start = all.indexOf(QStringLiteral("Colormap:"));
    std::vector<RgbColor> colors;
    if (start < 0) {
        return colors;
    }
    static QRegularExpression const entry(QStringLiteral("^\\s+(\\d+): \\(\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    for (QString const& line : all.mid(start).split(QLatin1Char('\n')).mid(1)) {
        QRegularExpressionMatch const m = entry.match(line);
        if (!m.hasMatch()) {
            break;
        }
        colors.push_back(RgbColor{std::uint8_t(m.captured(2).toInt()), std::uint8_t(m.captured(3).toInt()),
            std::uint8_t(m.captured(4).toInt())});
    }
    return colors;
}

// The data of the first chunk of that type in a PNG file.
Bytes png_chunk(Bytes const& png, char const* type)
{
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::size_t const length = std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16
            | std::size_t(png[at + 2]) << 8 | png[at + 3];
        if (std::equal(type, type + 4, png.begin() + std::ptrdiff_t(at + 4))) {
            return Bytes(png.begin() + std::ptrdiff_t(at + 8), png.begin() + std::ptrdiff_t(at + 8 + length));
        }
        at += 12 + length;
    }
    return {};
}

Bytes rgb_bytes(std::vector<RgbColor> const& colors)
{
    Bytes out;
    for (RgbColor const c : colors) {
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    return out;
}

PixelBuffer layer_pixels_rgba(Document const& document)
{
    PixelBuffer const& pixels = document.layers().front().pixels();
    if (pixels.format() == PixelFormat::rgba8()) {
        return pixels;
    }
    PixelBuffer rgba(pixels.width(), pixels.height(), PixelFormat::rgba8());
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            std::copy_n(pixels.pixel(x, y), 3, rgba.pixel(x, y));
            rgba.pixel(x, y)[3] = 255;
        }
    }
    return rgba;
}

TEST(PaletteOrderSaves, TheTableItsOrderAndTheTransparentEntryComeBack)
{
    bool const magick = testing::have_tool("convert") && testing::have_tool("identify");
    std::vector<Table> const tables{
        {"transparent first", {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 255}}, 0},
        {"transparent last", {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}}, 3},
        {"transparent in the middle of 32", [] {
             std::vector<RgbColor> colors;
             for (int i = 0; i < 32; ++i) {
                 colors.push_back(RgbColor{std::uint8_t(i * 8), std::uint8_t(255 - i * 8), std::uint8_t(i * 3)});
             }
             return colors;
         }(),
            5},
    };
    struct Format {
        std::string extension;
        bool magick_reads;
        bool outside_palette_mode; // keeps the table for an opened file edited as RGB
    };
    std::vector<Format> const formats{
        {"png", true, false},
        {"gif", true, true},
        {"tga", true, false},
        {"lbm", false, true},
        {"aseprite", false, false},
        {"psd", false, true},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (Format const& format : formats) {
        for (Table const& table : tables) {
            for (bool const palette_mode : {true, false}) {
                if (!palette_mode && !format.outside_palette_mode) {
                    continue;
                }
                std::string const what = format.extension + ", " + table.name + (palette_mode ? "" : ", as RGB");
                Document const document = opened_document(table, palette_mode);
                std::filesystem::path const path = std::filesystem::path(dir.path().toStdString())
                    / (std::string(table.name) + (palette_mode ? "" : " rgb") + "." + format.extension);
                if (format.extension == "aseprite") {
                    aseprite::DocumentIo::write_file(document, path);
                } else if (format.extension == "psd") {
                    psd::DocumentIo::write_layered_rgb8_file(document, path, {});
                } else {
                    write_flat_image_file(document, QString::fromStdString(path.string()),
                        QString::fromStdString(format.extension), ImageSaveOptions{});
                }

                Bytes const bytes = testing::read_bytes(path);
                Document const back = read_back(bytes, format.extension);
                ASSERT_TRUE(back.indexed_palette()) << what;
                EXPECT_EQ(back.indexed_palette()->colors, table.colors) << what;
                EXPECT_EQ(back.indexed_palette()->transparent_index, table.transparent_index) << what;
                EXPECT_EQ(mismatches(layer_pixels_rgba(back), document.layers().front().pixels()), 0u) << what;
                if (format.extension == "png") {
                    // The smallest bit depth that holds the palette (IHDR),
                    // the table as it went (PLTE) and only its transparent
                    // entry clear (tRNS).
                    EXPECT_EQ(int(bytes[24]), table.colors.size() <= 4 ? 2 : 8) << what;
                    EXPECT_EQ(png_chunk(bytes, "PLTE"), rgb_bytes(table.colors)) << what;
                    Bytes alphas(std::size_t(table.transparent_index) + 1, 255);
                    alphas.back() = 0;
                    EXPECT_EQ(png_chunk(bytes, "tRNS"), alphas) << what;
                }
                if (magick && format.magick_reads) {
                    PixelBuffer const theirs = testing::imagemagick_rgba({path}, width, height).front();
                    EXPECT_EQ(mismatches(theirs, document.layers().front().pixels()), 0u) << what << ", ImageMagick";
                    std::vector<RgbColor> const map = imagemagick_colormap(path);
                    if (format.extension == "png") {
                        continue; // ImageMagick lists no colour map for a PNG with alpha
                    }
                    ASSERT_GE(map.size(), table.colors.size()) << what << ", ImageMagick";
                    EXPECT_EQ(std::vector<RgbColor>(map.begin(), map.begin() + std::ptrdiff_t(table.colors.size())),
                        table.colors)
                        << what << ", ImageMagick";
                }
            }
        }
    }
}

// Opaque pixels of the transparent entry's colour stay opaque: they take
// the other entry of that colour, never the transparent one.
TEST(PaletteOrderSaves, AnOpaquePixelNeverTakesTheTransparentEntry)
{
    Table const table{"black twice", {{0, 0, 0}, {255, 0, 0}, {0, 0, 0}}, 0};
    Document document = opened_document(table, true);
    // Entry 2 is black and opaque: its pixels must not vanish.
    QTemporaryDir dir;
    std::filesystem::path const path = std::filesystem::path(dir.path().toStdString()) / "twice.gif";
    write_flat_image_file(document, QString::fromStdString(path.string()), QStringLiteral("gif"), ImageSaveOptions{});
    Document const back = read_back(testing::read_bytes(path), "gif");
    EXPECT_EQ(mismatches(layer_pixels_rgba(back), document.layers().front().pixels()), 0u);
}

} // namespace
} // namespace velmor::ui

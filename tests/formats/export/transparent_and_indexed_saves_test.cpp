// A transparent and an indexed document through every writer, read back by
// our own reader and by ImageMagick: what came in goes out, or the save
// knows beforehand that it cannot keep the transparency.

#include "formats/aseprite/aseprite_document_io.h"
#include "formats/bridge/image_bridge.h"
#include "formats/export/flat_image_export.h"
#include "formats/export/ico_png_codec.h"
#include "formats/export/transparency_loss.h"
#include "formats/registry/builtin_formats.h"
#include "formats/registry/format_registry.h"
#include "render/flatten/flatten_rgba8.h"
#include "tests/formats/support/format_test_support.h"

#include <QImage>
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

// The file opened as the open command opens it: our readers where the
// registry has one, the toolkit's (with the file's own colour table) else.
Document read_back(Bytes const& bytes, std::string const& extension)
{
    if (FormatHandler const* handler = builtin_format_registry().find_by_extension(extension)) {
        return handler->read(bytes).document;
    }
    QImage image;
    image.loadFromData(bytes.data(), int(bytes.size()));
    Document document = document_from_qimage(image, "Layer");
    apply_imported_color_table(document, bytes);
    return document;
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
                ASSERT_TRUE(back.indexed_palette()) << what;
                EXPECT_EQ(back.indexed_palette()->colors, document.palette_editing()->colors) << what;
            }
        }
    }
}

} // namespace
} // namespace velmor::ui

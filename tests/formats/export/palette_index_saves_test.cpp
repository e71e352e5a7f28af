// Palette documents as opened files give them (each pixel's index kept,
// entries with their own alpha), painted with every entry and saved through
// every palette writer: read back by small decoders of our own and by our
// readers, each file shows what the window showed, every pixel nobody
// painted keeps its index, and the palette keeps its entries and alphas.

#include "core/palette/indexed_palette_sync.h"
#include "core/palette/palette_entries.h"
#include "core/palette/palette_lut.h"
#include "formats/aseprite/aseprite_document_io.h"
#include "formats/bridge/image_bridge.h"
#include "formats/export/flat_image_export.h"
#include "formats/export/transparency_loss.h"
#include "formats/registry/builtin_formats.h"
#include "formats/registry/format_registry.h"
#include "render/flatten/bmp_flatten.h"
#include "tests/formats/support/format_test_support.h"
#include "tests/formats/support/open_like_the_window.h"
#include "tests/formats/support/palette_file_decoders.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmor::ui::palette_index_saves {

using testing::Bytes;
using testing::DecodedIndexed;

constexpr int width = 16;
constexpr int height = 8;

struct Entry {
    RgbColor color;
    std::uint8_t alpha;
};

struct Table {
    char const* name;
    std::vector<Entry> entries;
    std::int32_t transparent_index;
};

std::vector<Table> tables()
{
    std::vector<Entry> repeated;
    for (int i = 0; i < 12; ++i) {
        repeated.push_back({RgbColor{std::uint8_t(i * 20), 40, std::uint8_t(255 - i * 20)}, 255});
    }
    for (int i = 12; i < 16; ++i) {
        repeated.push_back({RgbColor{128, 128, 128}, 255}); // padded as game palettes are
    }
    return {
        {"transparent entry black", {{{0, 0, 0}, 0}, {{255, 0, 0}, 255}, {{0, 0, 255}, 255}, {{255, 255, 255}, 255}}, 0},
        {"repeated entries", repeated, -1},
        {"translucent entries",
            {{{0, 0, 0}, 0}, {{255, 0, 0}, 153}, {{0, 0, 0}, 83}, {{0, 255, 0}, 255}, {{255, 255, 255}, 255},
                {{0, 0, 0}, 0}},
            0},
    };
}

std::size_t entry_at(Table const& table, int x, int y)
{
    return std::size_t(x + y * width) % table.entries.size();
}

// An opened palette file adopted for palette editing: each pixel shows its
// entry at the entry's alpha, and the layer keeps the file's indices.
Document opened_document(Table const& table)
{
    PixelBuffer rgba(width, height, PixelFormat::rgba8());
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::size_t const entry = entry_at(table, x, y);
            Entry const e = table.entries[entry];
            std::copy_n(std::array<std::uint8_t, 4>{e.color.r, e.color.g, e.color.b, e.alpha}.data(), 4, rgba.pixel(x, y));
            indices.push_back(std::uint8_t(entry));
        }
    }
    Document document(width, height, PixelFormat::rgba8());
    document.add_pixel_layer("Layer", rgba);
    IndexedPalette palette;
    for (Entry const& e : table.entries) {
        palette.colors.push_back(e.color);
        palette.alphas.push_back(e.alpha);
    }
    palette.bits_per_index = 8;
    palette.transparent_index = table.transparent_index;
    document.indexed_palette() = palette;
    keep_layer_indices(document, document.layers().front(), indices);
    document.palette_editing() = PaletteEditing{palette.colors, 128, 1};
    return document;
}

// Paint snaps to the palette's colours and is opaque: row 0 gets a dab of
// each entry's colour, the transparent entry's black among them.
void paint_each_entry(Document& document, Table const& table)
{
    PixelBuffer& pixels = document.layers().front().pixels();
    for (std::size_t e = 0; e < table.entries.size(); ++e) {
        RgbColor const c = table.entries[e].color;
        std::copy_n(std::array<std::uint8_t, 4>{c.r, c.g, c.b, 255}.data(), 4, pixels.pixel(int(e), 0));
    }
}

// What the window shows, as the canvas snaps it.
PixelBuffer window_render(Document const& document)
{
    PaletteLut lut;
    build_palette_editing_lut(lut, document);
    PixelBuffer shown = document.layers().front().pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            snap_pixel_to_palette(shown.pixel(x, y), 4, PaletteSnapContext{&lut, 128, 0.5f});
        }
    }
    return shown;
}

struct Format {
    std::string extension;
    ImageSaveOptions options;
    bool keeps_alpha;       // each entry's own alpha (else only a transparent entry, or nothing)
    bool keeps_clear;       // a transparent entry
    bool fixed_table_size;  // the table is padded to a fixed size
};

std::vector<Format> formats()
{
    ImageSaveOptions bmp;
    bmp.bmp_encoding = bmp::Encoding::indexed8;
    bmp.bmp_palette_mode = bmp::PaletteMode::exact;
    return {
        {"png", {}, true, true, false},
        {"gif", {}, false, true, true},
        {"tga", {}, true, true, false},
        {"bmp", bmp, false, false, false},
        {"pcx", {}, false, false, true},
        {"lbm", {}, false, true, true},
        {"aseprite", {}, true, true, false},
    };
}

void write(Document const& document, Format const& format, std::filesystem::path const& path)
{
    if (format.extension == "aseprite") {
        aseprite::DocumentIo::write_file(document, path);
    } else {
        write_flat_image_file(
            document, QString::fromStdString(path.string()), QString::fromStdString(format.extension), format.options);
    }
}

// The file's pixel at (x, y) as a reader shows it.
std::array<std::uint8_t, 4> file_pixel(DecodedIndexed const& file, int x, int y)
{
    std::uint8_t const index = file.indices[std::size_t(y) * std::size_t(file.width) + std::size_t(x)];
    RgbColor const c = file.colors.at(index);
    return {c.r, c.g, c.b, file.alphas.at(index)};
}

// The window's pixel as the format can hold it: laid over white without
// transparency, clear or opaque with only a transparent entry.
std::array<std::uint8_t, 4> held_pixel(std::uint8_t const* shown, Format const& format)
{
    if (!format.keeps_clear) {
        auto over = [&](std::uint8_t c) { return std::uint8_t((c * shown[3] + 255 * (255 - shown[3]) + 127) / 255); };
        return {over(shown[0]), over(shown[1]), over(shown[2]), 255};
    }
    if (!format.keeps_alpha && shown[3] != 0) {
        return {shown[0], shown[1], shown[2], 255};
    }
    return {shown[0], shown[1], shown[2], shown[3]};
}

bool same_shown(std::array<std::uint8_t, 4> const& a, std::array<std::uint8_t, 4> const& b)
{
    return a[3] == b[3] && (a[3] == 0 || std::equal(a.begin(), a.begin() + 3, b.begin()));
}

Document read_ours(Bytes const& bytes, std::string const& extension)
{
    return testing::open_like_the_window(bytes, extension);
}

TEST(PaletteIndexSaves, EachWriterKeepsIndicesEntryAlphasAndWhatTheWindowShows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (Format const& format : formats()) {
        for (Table const& table : tables()) {
            for (bool const painted : {false, true}) {
                std::string const what =
                    format.extension + ", " + table.name + (painted ? ", painted with each entry" : ", no edit");
                Document document = opened_document(table);
                if (painted) {
                    paint_each_entry(document, table);
                }
                PixelBuffer const shown = window_render(document);
                std::filesystem::path const path = std::filesystem::path(dir.path().toStdString())
                    / (std::string(table.name) + (painted ? " painted." : ".") + format.extension);
                write(document, format, path);
                Bytes const bytes = testing::read_bytes(path);
                std::optional<DecodedIndexed> const file = testing::decode_palette_file(bytes, format.extension);
                ASSERT_TRUE(file) << what;
                ASSERT_EQ(file->width, width) << what;
                ASSERT_EQ(file->height, height) << what;

                // The entries in their order, each with its alpha where the
                // format stores one; paint may only add entries after them.
                ASSERT_GE(file->colors.size(), table.entries.size()) << what;
                for (std::size_t i = 0; i < table.entries.size(); ++i) {
                    EXPECT_EQ(file->colors[i], table.entries[i].color) << what << ", entry " << i;
                    if (format.keeps_alpha) {
                        EXPECT_EQ(file->alphas[i], table.entries[i].alpha) << what << ", entry " << i;
                    }
                }
                if (!painted && !format.fixed_table_size) {
                    // An Aseprite sprite always names a transparent entry:
                    // a palette without one gets a clear one appended.
                    bool const appended = format.extension == "aseprite" && table.transparent_index < 0;
                    EXPECT_EQ(file->colors.size(), table.entries.size() + (appended ? 1 : 0)) << what;
                }
                bool const translucent = std::any_of(table.entries.begin(), table.entries.end(),
                    [](Entry const& e) { return e.alpha != 0 && e.alpha != 255; });
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        std::uint8_t const* px = shown.pixel(x, y);
                        bool const untouched = !painted || y > 0 || std::size_t(x) >= table.entries.size();
                        // Without transparency a clear pixel becomes the
                        // white entry, with only one transparent entry that
                        // one; every other pixel keeps its index.
                        bool const index_kept = px[3] != 0 ? format.keeps_clear || px[3] == 255
                                                           : format.keeps_alpha
                                || (format.keeps_clear
                                    && std::int32_t(entry_at(table, x, y)) == table.transparent_index);
                        std::uint8_t const index = file->indices[std::size_t(y) * width + std::size_t(x)];
                        if (untouched && index_kept) {
                            EXPECT_EQ(index, entry_at(table, x, y)) << what << " at " << x << "," << y;
                        }
                        if (format.keeps_alpha || !translucent || px[3] == 0 || px[3] == 255) {
                            EXPECT_TRUE(same_shown(file_pixel(*file, x, y), held_pixel(px, format)))
                                << what << " at " << x << "," << y << ": index " << int(index);
                        }
                    }
                }

                // Our own reader gives the same indices and entry alphas.
                Document const back = read_ours(bytes, format.extension);
                ASSERT_TRUE(back.indexed_palette()) << what;
                LayerIndexPlane const* plane = layer_index_plane(back, back.layers().front());
                ASSERT_NE(plane, nullptr) << what;
                EXPECT_EQ(*plane->indices, file->indices) << what;
                if (format.keeps_alpha) {
                    std::vector<std::uint8_t> const alphas = palette_entry_alphas(*back.indexed_palette());
                    EXPECT_EQ(std::vector<std::uint8_t>(alphas.begin(), alphas.begin() + std::ptrdiff_t(table.entries.size())),
                        std::vector<std::uint8_t>(file->alphas.begin(), file->alphas.begin() + std::ptrdiff_t(table.entries.size())))
                        << what;
                }
            }
        }
    }
}

// GIF and ILBM mark a pixel only clear or opaque: a translucent entry's
// pixels are named before the save; a picture that is only clear and opaque
// is not.
TEST(PaletteIndexSaves, FormatsWithoutHalfTransparencyNameIt)
{
    std::vector<Table> const all = tables();
    Document const translucent = opened_document(all[2]);
    Document const hard = opened_document(all[0]);
    for (std::string const extension : {"gif", "lbm"}) {
        EXPECT_EQ(flat_save_transparency_loss(translucent, extension, {}), TransparencyLoss::partial_alpha) << extension;
        EXPECT_EQ(flat_save_transparency_loss(hard, extension, {}), TransparencyLoss::none) << extension;
    }
    EXPECT_EQ(flat_save_transparency_loss(translucent, "png", {}), TransparencyLoss::none);
    // Outside palette mode any soft alpha counts.
    Document soft(2, 1, PixelFormat::rgba8());
    PixelBuffer pixels(2, 1, PixelFormat::rgba8());
    pixels.pixel(0, 0)[3] = 255;
    pixels.pixel(1, 0)[3] = 40;
    soft.add_pixel_layer("Layer", pixels);
    EXPECT_EQ(flat_save_transparency_loss(soft, "gif", {}), TransparencyLoss::partial_alpha);
}

// With all 256 entries used, an opaque pixel in the transparent entry's
// colour has no index to be written opaque with: the save says so first.
TEST(PaletteIndexSaves, AFullPaletteNamesOpaquePaintItCannotKeep)
{
    for (std::size_t const size : {std::size_t(255), std::size_t(256)}) {
        Table table{"full", {{{0, 0, 0}, 0}}, 0};
        for (std::size_t i = 1; i < size; ++i) {
            table.entries.push_back({RgbColor{std::uint8_t(i), std::uint8_t(255 - i), 7}, 255});
        }
        Document document = opened_document(table);
        document.layers().front().pixels().pixel(0, 0)[3] = 255; // black paint on the transparent entry
        TransparencyLoss const expected = size == 256 ? TransparencyLoss::full_palette_colors : TransparencyLoss::none;
        for (std::string const extension : {"png", "gif", "tga", "lbm"}) {
            EXPECT_EQ(flat_save_transparency_loss(document, extension, {}), expected) << extension << ", " << size;
        }
    }
}

// A PCX holds no transparency: its transparent areas are laid over white,
// as JPEG and BMP lay them, so black paint on them stays visible.
TEST(PaletteIndexSaves, PcxLaysTransparencyOverWhite)
{
    Document document(3, 1, PixelFormat::rgba8());
    PixelBuffer pixels(3, 1, PixelFormat::rgba8());
    pixels.pixel(0, 0)[3] = 255; // opaque black
    pixels.pixel(2, 0)[0] = 200;
    pixels.pixel(2, 0)[3] = 255;
    document.add_pixel_layer("Layer", pixels);
    QTemporaryDir dir;
    std::filesystem::path const path = std::filesystem::path(dir.path().toStdString()) / "white.pcx";
    write_flat_image_file(document, QString::fromStdString(path.string()), QStringLiteral("pcx"), {});
    Document const back = read_ours(testing::read_bytes(path), "pcx");
    PixelBuffer const& read = back.layers().front().pixels();
    EXPECT_EQ(RgbColor(read.pixel(0, 0)[0], read.pixel(0, 0)[1], read.pixel(0, 0)[2]), (RgbColor{0, 0, 0}));
    EXPECT_EQ(RgbColor(read.pixel(1, 0)[0], read.pixel(1, 0)[1], read.pixel(1, 0)[2]), (RgbColor{255, 255, 255}));
    EXPECT_EQ(read.pixel(2, 0)[0], 200);
    if (testing::have_tool("convert")) {
        PixelBuffer const theirs = testing::imagemagick_rgba({path}, 3, 1).front();
        EXPECT_EQ(theirs.pixel(1, 0)[0], 255);
        EXPECT_EQ(theirs.pixel(0, 0)[0], 0);
    }
}

} // namespace velmor::ui::palette_index_saves

namespace velmor::ui::palette_index_saves {

// A fixture opened as the open command opens it, its palette adopted for
// palette editing (Use Palette).
Document opened_with_use_palette(std::filesystem::path const& path, std::string const& extension)
{
    Bytes const bytes = testing::read_bytes(path);
    Document document = extension == "aseprite" ? aseprite::DocumentIo::read(bytes, nullptr) : read_ours(bytes, extension);
    if (extension != "aseprite") {
        keep_flat_alpha_as_layer_alpha(document);
    }
    if (document.indexed_palette() && !document.indexed_palette()->colors.empty()) {
        document.palette_editing() = PaletteEditing{document.indexed_palette()->colors, 128, 1};
        sync_document_indexed_palette(document);
    }
    return document;
}

// Every indexed fixture the decoders here read, opened with Use Palette and
// saved again with no edit in its own format, is the same file in palette,
// transparent index, entry alpha and every pixel's index.
TEST(PaletteIndexSaves, IndexedFixturesSavedWithoutAnEditAreTheSameFile)
{
    struct Fixture {
        char const* path;
        char const* extension;
    };
    std::vector<Fixture> const fixtures{
        {"images/gif/hopper.gif", "gif"},
        {"images/gif/transparent.gif", "gif"},
        {"images/gif/test.colors.gif", "gif"},
        {"images/gif/sdl-palette.gif", "gif"},
        {"images/gif/first_frame_transparency.gif", "gif"},
        {"images/gif/text_mono.gif", "gif"},
        {"images/tga/200x32_p_tl_raw.tga", "tga"},
        {"images/bmp/bmpsuite/g/pal8.bmp", "bmp"},
        {"images/bmp/bmpsuite/g/pal8gs.bmp", "bmp"},
        {"images/pcx/test-bpp8.pcx", "pcx"},
        {"images/pcx/animals.pcx", "pcx"},
        {"images/ilbm/sample-ilbm-8bit-uncompressed.iff", "lbm"},
        {"images/ilbm/sample-ilbm-8bit-compressed.iff", "lbm"},
        {"images/aseprite/indexed.aseprite", "aseprite"},
        {"images/aseprite/aseprite-loader/indexed.aseprite", "aseprite"},
        {"images/aseprite/ref/indexed_01.png", "png"},
        {"images/aseprite/ref/tilemap_indexed.png", "png"},
        {"images/tga/ref/200x32_p.png", "png"},
    };
    ImageSaveOptions bmp;
    bmp.bmp_encoding = bmp::Encoding::indexed8;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::size_t compared = 0;
    for (Fixture const& fixture : fixtures) {
        std::filesystem::path const source = testing::fixture(fixture.path);
        if (!std::filesystem::exists(source)) {
            continue;
        }
        std::string const extension = fixture.extension;
        std::optional<DecodedIndexed> const original = testing::decode_palette_file(testing::read_bytes(source), extension);
        if (!original) {
            continue; // stored in a way these small decoders do not read
        }
        Document const document = opened_with_use_palette(source, extension);
        ASSERT_TRUE(document.palette_editing()) << fixture.path;
        std::filesystem::path const saved = std::filesystem::path(dir.path().toStdString())
            / (std::to_string(compared) + "." + extension);
        Format const format{extension, extension == "bmp" ? bmp : ImageSaveOptions{}, false, false, false};
        write(document, format, saved);
        std::optional<DecodedIndexed> const again = testing::decode_palette_file(testing::read_bytes(saved), extension);
        ASSERT_TRUE(again) << fixture.path;
        EXPECT_EQ(again->colors, original->colors) << fixture.path;
        EXPECT_EQ(again->alphas, original->alphas) << fixture.path;
        EXPECT_EQ(again->transparent_index, original->transparent_index) << fixture.path;
        EXPECT_EQ(again->indices, original->indices) << fixture.path;
        ++compared;
    }
    EXPECT_GE(compared, 10u);
}

} // namespace velmor::ui::palette_index_saves

/*
 * Tests the Aseprite reader in two ways: on small files assembled in memory by a builder, and on
 * real sprites from the fixture folder. The builder lets a test set single header fields, layers,
 * cels and palette chunks, and its bytes go straight to the reader, so each rule is checked alone.
 * Refused files must raise a runtime error with a fixed sentence, while features that can be
 * dropped add a warning and still give a document. For the real sprites the document is flattened
 * and compared with reference images pixel by pixel.
 */
#include "formats/aseprite/aseprite_document_io.h"
#include "render/flatten/flatten_rgba8.h"
#include "tests/formats/aseprite/aseprite_test_files.h"
#include "tests/formats/format_test_support.h"

#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmor {
namespace {

using test::AseBuilder;

// Gives the raw cel bytes for count equal pixels, 4 bytes each, in the layout that a 32-bit sprite
// stores.
std::vector<std::uint8_t> rgba(int count, std::array<std::uint8_t, 4> p)
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Turns a refusal into its message, so that a test can compare sentences. A file that reads well
// gives "no error", which matches none of the expected texts. Exceptions of other types are not
// caught and fail the test.
std::string read_error(std::vector<std::uint8_t> const& bytes)
{
    try {
        aseprite::DocumentIo::read(bytes, nullptr);
    } catch (std::runtime_error const& e) {
        return e.what();
    }
    return "no error";
}

TEST(AsepriteReader, WarningsForFramesBlendModesAndTilemaps)
{
    AseBuilder b(4, 4);
    b.frames = 3;
    // The values after the name are child level, type, blend mode, opacity and flags. Type 2 is a
    // tilemap and type 1 a group. Mode 16 is addition, while 25 and 19 have no counterpart and
    // fall back to Normal.
    b.layer("T1", 0, 2).layer("A", 0, 0, 25).layer("T2", 0, 2).layer("Add", 0, 0, 16).layer("B", 0, 0, 19);
    // Cels name their layer by its place in the file, counting skipped layers too: T1 is 0, A is
    // 1, T2 is 2 and Add is 3.
    b.cel(3, 0, 0, 1, 1, rgba(1, {9, 9, 9, 255}));
    std::vector<std::string> warnings;
    Document const document = aseprite::DocumentIo::read(b.bytes(), &warnings);
    ASSERT_EQ(document.layers().size(), 3u);
    EXPECT_EQ(document.layers()[0].blend_mode(), BlendMode::normal);
    EXPECT_EQ(document.layers()[1].blend_mode(), BlendMode::linear_dodge);
    // The cel keyed by layer index 3 still finds "Add" past the skipped tilemaps.
    EXPECT_EQ(document.layers()[1].pixels().pixel(0, 0)[0], 9);
    // The order of the warnings is part of the check. The tilemap warning comes last, and the test
    // over all real files looks for it there.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Imported the first frame only (3 frames in the file); animation import is not supported yet",
                            "Unsupported blend modes were replaced with Normal on: A, B",
                            "Skipped 2 tilemap layers (not supported)"}));
}

TEST(AsepriteReader, OpacityAndGroupModesFollowTheHeaderFlags)
{
    struct Case {
        std::uint32_t flags;
        float layer_opacity;
        float group_opacity;
        BlendMode group_mode;
    };
    // Flag 1 makes the opacity of layers count and flag 2 the blend mode of groups. A group's
    // opacity needs both: 102 / 255 = 0.4 shows up with flags 3 alone.
    for (Case const c : {Case{0, 1.0f, 1.0f, BlendMode::normal}, Case{1, 128.0f / 255.0f, 1.0f, BlendMode::normal},
                         Case{2, 1.0f, 1.0f, BlendMode::multiply}, Case{3, 128.0f / 255.0f, 0.4f, BlendMode::multiply}}) {
        AseBuilder b(2, 2, 32, c.flags);
        b.layer("G", 0, 1, 1, 102).layer("L", 1, 0, 0, 255);
        // The layer itself is at 255 and the cel at 128, so the expected 128 / 255 comes from the
        // cel. Without flag 1 the cel's opacity is ignored as well.
        b.cel(1, 0, 0, 1, 1, rgba(1, {1, 2, 3, 4}), 2, 128);
        Document const document = aseprite::DocumentIo::read(b.bytes(), nullptr);
        Layer const& group = document.layers()[0];
        EXPECT_FLOAT_EQ(group.children()[0].opacity(), c.layer_opacity) << c.flags;
        EXPECT_FLOAT_EQ(group.opacity(), c.group_opacity) << c.flags;
        EXPECT_EQ(group.blend_mode(), c.group_mode) << c.flags;
    }
}

TEST(AsepriteReader, NestingByChildLevel)
{
    AseBuilder b(2, 2);
    // The second value is the child level. A and B at level 1 go into G, and C at level 0 closes
    // the group again.
    b.layer("G", 0, 1).layer("A", 1).layer("B", 1).layer("C", 0).layer("Skip", 2);
    Document const document = aseprite::DocumentIo::read(b.bytes(), nullptr);
    ASSERT_EQ(document.layers().size(), 3u);
    Layer const& g = document.layers()[0];
    EXPECT_EQ(g.kind(), LayerKind::group);
    ASSERT_EQ(g.children().size(), 2u);
    EXPECT_EQ(g.children()[0].name(), "A");
    EXPECT_EQ(g.children()[1].name(), "B");
    EXPECT_EQ(document.layers()[1].name(), "C");
    // Level 2 right after a top-level image layer has no group to go into.
    EXPECT_EQ(document.layers()[2].name(), "Skip");
    // The last top-level layer of the file becomes the active one.
    EXPECT_EQ(document.active_layer_id(), document.layers()[2].id());
}

TEST(AsepriteReader, DeepNestingStaysLinear)
{
    // 3000 groups each one level deeper: the open-group list never pads.
    AseBuilder b(1, 1);
    for (int level = 0; level < 3000; ++level) {
        b.layer("g", static_cast<std::uint16_t>(level), 1);
    }
    // The deepest open group is at level 2999, so no group is a parent for level 65535. The layer
    // must land at the top level, and a reader that filled the gap with empty levels would do so
    // tens of thousands of times.
    b.layer("far", 65535);
    Document const document = aseprite::DocumentIo::read(b.bytes(), nullptr);
    EXPECT_EQ(document.layers().size(), 2u);
    Layer const* deepest = &document.layers()[0];
    int depth = 1;
    // Walks down by pointer, without copying layers or recursing. It ends at depth 3000, which
    // also proves that "far" was not put into the innermost group.
    while (!deepest->children().empty()) {
        deepest = &deepest->children()[0];
        ++depth;
    }
    EXPECT_EQ(depth, 3000);
}

TEST(AsepriteReader, IndexedPixels)
{
    AseBuilder b(3, 1, 8);
    b.transparent_index = 1;
    b.palette({{{10, 0, 0}}, {{20, 0, 0}}, {{30, 0, 0}}});
    // Flags 1 | 8 mark a visible background layer. There the transparent index has no effect, so
    // index 1 is drawn as the opaque colour 20.
    b.layer("Ordinary").layer("Background", 0, 0, 0, 255, 1 | 8);
    std::vector<std::uint8_t> const indices{1, 2, 200};
    // The same indices are stored raw (cel type 0) for the first layer and compressed, the
    // default, for the second, so both ways of decoding are covered.
    b.cel(0, 0, 0, 3, 1, indices, 0).cel(1, 0, 0, 3, 1, indices);
    Document const document = aseprite::DocumentIo::read(b.bytes(), nullptr);
    PixelBuffer const& ordinary = document.layers()[0].pixels();
    EXPECT_EQ(ordinary.pixel(0, 0)[3], 0);
    EXPECT_EQ(ordinary.pixel(1, 0)[0], 30);
    EXPECT_EQ(ordinary.pixel(2, 0)[0], 30); // beyond the palette: the last colour
    EXPECT_EQ(document.layers()[1].pixels().pixel(0, 0)[0], 20);
    EXPECT_EQ(document.layers()[1].pixels().pixel(0, 0)[3], 255);
    ASSERT_TRUE(document.indexed_palette());
    EXPECT_EQ(document.indexed_palette()->colors.size(), 3u);
    EXPECT_EQ(document.indexed_palette()->bits_per_index, 8);

    // A pixel of an ordinary layer is its entry's colour at the entry's
    // alpha (the transparent index clear); a background layer's are opaque.
    AseBuilder translucent(3, 1, 8);
    translucent.transparent_index = 2;
    // The second list holds the alpha of the entries: 0 for the first and 83 for the second. The
    // third has none given and is clear on an ordinary layer because it is the transparent index.
    translucent.palette({{{10, 0, 0}}, {{20, 0, 0}}, {{30, 0, 0}}}, {0, 83});
    translucent.layer("Ordinary").layer("Background", 0, 0, 0, 255, 1 | 8);
    std::vector<std::uint8_t> const entries{0, 1, 2};
    translucent.cel(0, 0, 0, 3, 1, entries).cel(1, 0, 0, 3, 1, entries);
    Document const drawn = aseprite::DocumentIo::read(translucent.bytes(), nullptr);
    struct Expected {
        std::size_t layer;
        int x;
        std::uint8_t alpha;
    };
    // In the ordinary layer the pixels get alpha 0, 83 and 0: from the entry, from the entry and
    // from the transparent index. The background layer has 255 for the same three indices.
    for (Expected const e : {Expected{0, 0, 0}, Expected{0, 1, 83}, Expected{0, 2, 0}, Expected{1, 0, 255},
             Expected{1, 1, 255}, Expected{1, 2, 255}}) {
        EXPECT_EQ(drawn.layers()[e.layer].pixels().pixel(e.x, 0)[3], e.alpha) << e.layer << "," << e.x;
    }
    EXPECT_EQ(drawn.layers()[0].pixels().pixel(1, 0)[0], 20);
    ASSERT_TRUE(drawn.indexed_palette());
    EXPECT_EQ(drawn.indexed_palette()->colors.size(), 3u); // the transparent entry stays in its place
    EXPECT_EQ(drawn.indexed_palette()->transparent_index, 2);
}

TEST(AsepriteReader, CelPlacementAndMissingCels)
{
    AseBuilder b(4, 4, 16);
    b.layer("Off").layer("Empty", 0, 0, 3).layer("Linked");
    // A 16-bit sprite stores a grey and an alpha byte per pixel, so these four bytes are two
    // pixels and the second is grey 50 at alpha 128. At x = -5 with width 2 the cel lies wholly
    // outside the canvas, and it must keep its place and pixels instead of being cropped.
    b.cel(0, -5, 2, 2, 1, {100, 255, 50, 128});
    // Type 1 is a linked cel, which brings no pixels of its own here.
    b.cel(2, 0, 0, 0, 0, {}, 1);
    Document const document = aseprite::DocumentIo::read(b.bytes(), nullptr);
    Layer const& off = document.layers()[0];
    EXPECT_EQ(off.bounds().x, -5);
    EXPECT_EQ(off.bounds().y, 2);
    EXPECT_EQ(off.bounds().width, 2);
    EXPECT_EQ(off.pixels().pixel(1, 0)[0], 50);
    EXPECT_EQ(off.pixels().pixel(1, 0)[3], 128);
    // A layer without usable cel pixels still gets a buffer of one clear pixel, so code that reads
    // layer pixels never meets an empty one in these cases.
    for (std::size_t i : {1u, 2u}) {
        Layer const& empty = document.layers()[i];
        EXPECT_EQ(empty.pixels().width(), 1);
        EXPECT_EQ(empty.pixels().pixel(0, 0)[3], 0);
    }
    EXPECT_EQ(document.layers()[1].blend_mode(), BlendMode::overlay);
}

TEST(AsepriteReader, OldPaletteChunks)
{
    AseBuilder six(1, 1, 8);
    // Chunk 0x0011 stores 6-bit components, which are multiplied by 4: 63 becomes 252 and 32
    // becomes 128. The 0x0004 chunk after it must not replace these colours.
    six.old_palette(0x0011, {{{63, 0, 32}}}).old_palette(0x0004, {{{1, 1, 1}}}).layer("L");
    EXPECT_EQ(aseprite::DocumentIo::read(six.bytes(), nullptr).indexed_palette()->colors[0], (RgbColor{252, 0, 128}));
    AseBuilder late(1, 1, 8);
    // A new-style palette wins over an old chunk even when the old one comes later in the file.
    late.palette({{{5, 6, 7}}}).old_palette(0x0004, {{{1, 1, 1}}}).layer("L");
    EXPECT_EQ(aseprite::DocumentIo::read(late.bytes(), nullptr).indexed_palette()->colors[0], (RgbColor{5, 6, 7}));
}

TEST(AsepriteReader, Refusals)
{
    auto const valid = AseBuilder(2, 2).layer("L").bytes();
    // Overwrites bytes in a copy of the valid file, so each refusal has one cause. The file header
    // takes 128 bytes, with the magic number at 4, the frame count at 6, the width at 8 and the
    // colour depth at 12. The frame header follows, with its own magic number at 132.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
        auto bytes = valid;
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    EXPECT_EQ(read_error({1, 2, 3}), "File is not an Aseprite image");
    // These six bytes are far too short for a sprite, so the swatch signature has to be recognised
    // before the length is judged.
    EXPECT_EQ(read_error({'A', 'S', 'E', 'F', 0, 1}),
              "This is an Adobe swatch palette (.ase), not an Aseprite image. Load it from the Palette panel's Load "
              "Palette File instead.");
    EXPECT_EQ(read_error(with(4, {0xE1, 0xA5})), "File is not an Aseprite image");
    // 100 bytes end inside the 128-byte header, which makes this a truncated file and not a
    // foreign one: its magic number is still right.
    EXPECT_EQ(read_error({valid.begin(), valid.begin() + 100}), "Aseprite data ended unexpectedly");
    EXPECT_EQ(read_error(with(8, {0, 0})), "Aseprite image has invalid dimensions");
    EXPECT_EQ(read_error(with(12, {24, 0})), "Aseprite color depth is not supported");
    EXPECT_EQ(read_error(with(6, {0, 0})), "Aseprite file contains no frames");
    EXPECT_EQ(read_error(with(132, {0xFA, 0xF2})), "Aseprite frame header is damaged");
    EXPECT_EQ(read_error(AseBuilder(2, 2).bytes()), "Aseprite file contains no layers");
    EXPECT_EQ(read_error(AseBuilder(2, 2, 8).layer("L").bytes()), "Indexed Aseprite file is missing its palette");

    // Cels claiming 65535 x 65535 from a few bytes: refused before allocating.
    AseBuilder raw(2, 2);
    // At 4 bytes a pixel the claimed size is about 17 GB, a product that does not fit in 32 bits
    // either. The stored data is 4 bytes long.
    raw.layer("L").cel(0, 0, 0, 65535, 65535, {1, 2, 3, 4}, 0);
    EXPECT_EQ(read_error(raw.bytes()), "Aseprite data ended unexpectedly");
    AseBuilder packed(2, 2);
    // This stream is valid but unpacks to just 64 bytes, so the failure comes from the mismatch
    // with the claimed size.
    packed.layer("L").cel(0, 0, 0, 65535, 65535, rgba(16, {1, 2, 3, 4}));
    EXPECT_EQ(read_error(packed.bytes()), "Aseprite cel data failed to decompress");
    AseBuilder garbage(2, 2);
    garbage.layer("L").cel(0, 0, 0, 1, 1, {1, 2, 3, 4}).chunk(0x2005, {});
    auto bytes = garbage.bytes();
    bytes[144 + 28 + 6 + 26] ^= 0xFF; // the zlib header of the cel
    EXPECT_EQ(read_error(bytes), "Aseprite cel data failed to decompress");
}

TEST(AsepriteReader, EveryTruncationFailsWithASentence)
{
    AseBuilder b(3, 3, 8);
    b.palette({{{1, 2, 3}}, {{4, 5, 6}}}).layer("G", 0, 1).layer("L", 1).cel(1, 0, 0, 3, 3, std::vector<std::uint8_t>(9, 1));
    auto const full = b.bytes();
    // Cuts the file after every possible number of bytes, from none up to one short of the whole.
    // The sprite has a palette, a group and a compressed cel, so the cuts fall inside each of
    // these chunks.
    for (std::size_t length = 0; length < full.size(); ++length) {
        std::vector<std::uint8_t> const cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            aseprite::DocumentIo::read(cut, nullptr);
        } catch (std::runtime_error const& e) {
            // The length check asks for a readable sentence. A cut that still reads is accepted,
            // while an exception of another type escapes the loop and fails the test.
            EXPECT_GT(std::string(e.what()).size(), 20u) << length;
        }
    }
}

QImage flattened_image(Document const& document)
{
    PixelBuffer const flat = flatten_document_rgba8(document);
    QImage image(flat.width(), flat.height(), QImage::Format_RGBA8888);
    for (int y = 0; y < flat.height(); ++y) {
        // Rows are copied one by one because the buffer and the QImage each decide where their
        // rows begin. The image owns its memory and may outlive the flattened buffer.
        std::copy_n(flat.row(y).data(), flat.width() * 4, image.scanLine(y));
    }
    return image;
}

// Largest channel difference between two same-size images, with colours of
// fully transparent pixels ignored.
int largest_difference(QImage const& a, QImage const& b)
{
    // Both images must have the same size, since the loop runs over a and reads b at the same
    // places. The caller checks that first.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QColor const p = a.pixelColor(x, y);
            QColor const q = b.pixelColor(x, y);
            // A pixel is skipped just when it is clear in both. If one has alpha 0 and the other
            // 3, the difference is at least 3.
            if (p.alpha() == 0 && q.alpha() == 0) {
                continue;
            }
            worst = std::max({worst, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                              std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
        }
    }
    return worst;
}

TEST(AsepriteReader, RealFilesMatchTheirReferenceFrames)
{
    auto const folder = test::fixtures_dir() / "images/aseprite";
    // Normal-mode sprites whose first frame our compositor must reproduce
    // ("indexed" has a translucent palette entry).
    for (char const* name : {"basic-16x16", "big", "background", "grayscale", "indexed", "layers_and_tags",
                             "linked_cels", "transparency", "256_color_old_palette_chunk"}) {
        Document const document = aseprite::DocumentIo::read_file(folder / (std::string(name) + ".aseprite"), nullptr);
        std::string ref = std::string(name) + ".png";
        // The reference is either one image under the sprite's name or a numbered series, whose
        // first image is then taken.
        if (!std::filesystem::exists(folder / "ref" / ref)) {
            ref = std::string(name) + "_01.png";
        }
        QImage expected = QImage(QString::fromStdString((folder / "ref" / ref).string())).convertToFormat(QImage::Format_RGBA8888);
        // A missing or unreadable reference gives a null image, and the test stops here with its
        // name.
        ASSERT_FALSE(expected.isNull()) << ref;
        QImage const ours = flattened_image(document);
        ASSERT_EQ(ours.size(), expected.size()) << name;
        // A difference of 1 per channel leaves room for rounding in the blending, while a wrong
        // colour or a shifted cel would exceed it.
        EXPECT_LE(largest_difference(ours, expected), 1) << name;
    }
}

TEST(AsepriteReader, EveryRealFileReads)
{
    auto const folder = test::fixtures_dir() / "images/aseprite";
    auto files = test::files_in(folder, {".aseprite", ".ase"});
    for (auto const& path : test::files_in(folder / "aseprite-loader", {".aseprite"})) {
        files.push_back(path);
    }
    // Without a minimum, an empty or missing folder would let the loop below pass with nothing
    // read.
    ASSERT_GE(files.size(), 30u);
    for (auto const& path : files) {
        // Catching inside the loop reports each failing file by its path and goes on to the next.
        try {
            std::vector<std::string> warnings;
            Document const document = aseprite::DocumentIo::read_file(path, &warnings);
            // A sprite of tilemap layers alone opens empty, with the tilemap warning.
            bool const tilemap_warned = !warnings.empty() && warnings.back().find("tilemap") != std::string::npos;
            EXPECT_TRUE(!document.layers().empty() || tilemap_warned) << path;
        } catch (std::exception const& e) {
            ADD_FAILURE() << path << ": " << e.what();
        }
    }
    // The swatch palette that shares the extension points to the palette panel.
    auto const swatch = test::fixtures_dir() / "palettes/ase/control.ase";
    EXPECT_NE(read_error(test::read_bytes(swatch)).find("Adobe swatch palette"), std::string::npos);
}

TEST(AsepriteReader, BlendModeFixtures)
{
    struct Case {
        char const* file;
        BlendMode mode;
    };
    for (Case const c : {Case{"blend_saturation_bug", BlendMode::saturation}, Case{"blend_addition", BlendMode::linear_dodge},
                         Case{"blend_divide", BlendMode::divide}}) {
        Document const document =
            aseprite::DocumentIo::read_file(test::fixtures_dir() / "images/aseprite" / (std::string(c.file) + ".aseprite"), nullptr);
        bool found = false;
        // Just the top-level layers are searched. One layer with the mode is enough, whatever its
        // position.
        for (auto const& layer : document.layers()) {
            found = found || layer.blend_mode() == c.mode;
        }
        EXPECT_TRUE(found) << c.file;
    }
}

} // namespace
} // namespace velmor


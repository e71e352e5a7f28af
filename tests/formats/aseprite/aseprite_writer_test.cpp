/*
 * Checks the Aseprite writer from three sides: raw bytes at fixed offsets, files read back through
 * the same DocumentIo, and a file parsed by the ase-parser package in node. The tests build a
 * Document in memory or open the indexed.aseprite fixture, write it and compare. The helpers at
 * the top decode little-endian fields, list the chunks of a one-frame file, make filled layers and
 * turn a refusal into its message. The later tests also call losses_of, which names what a save
 * would not keep.
 */
#include "formats/aseprite/aseprite_document_io.h"
#include "formats/aseprite/aseprite_losses.h"
#include "core/model/layer_metadata_flags.h"
#include "core/palette/palette_entries.h"
#include "core/palette/palette_layers.h"
#include "core/palette/palette_lut.h"
#include "tests/formats/format_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmor {
namespace {

// Low byte first. Nothing checks the range, so at + 1 has to lie inside the file.
std::uint16_t u16(std::vector<std::uint8_t> const& d, std::size_t at) { return d[at] | (d[at + 1] << 8); }
std::uint32_t u32(std::vector<std::uint8_t> const& d, std::size_t at) { return u16(d, at) | (u16(d, at + 2) << 16); }

struct Chunk {
    std::uint16_t type;
    std::size_t at; // first byte of the chunk
};

std::vector<Chunk> chunks_of(std::vector<std::uint8_t> const& file)
{
    std::vector<Chunk> chunks;
    // The first chunk follows the 128-byte file header and the 16-byte frame header. A chunk's
    // size counts its own header, so adding it lands on the next chunk; the bound leaves room to
    // read size and type. This fits files with one frame, since a second frame header would be
    // taken for a chunk.
    for (std::size_t at = 144; at + 6 <= file.size(); at += u32(file, at)) {
        chunks.push_back({u16(file, at + 4), at});
    }
    return chunks;
}

// The layer takes its id from the document but is not added to it: the caller can still set bounds
// or mode and then add it to the document or to a group.
Layer pixel_layer(Document& document, std::string name, int w, int h, std::array<std::uint8_t, 4> fill)
{
    PixelBuffer pixels(w, h, PixelFormat::rgba8());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::copy(fill.begin(), fill.end(), pixels.pixel(x, y));
        }
    }
    return Layer(document.allocate_layer_id(), std::move(name), std::move(pixels));
}

// Only runtime_error is turned into text; another exception type reaches the test and fails it. A
// write that succeeds gives "no error", which matches no expected message, so a missing refusal
// shows up in the comparison.
std::string write_error(Document const& document)
{
    try {
        aseprite::DocumentIo::write(document);
    } catch (std::runtime_error const& e) {
        return e.what();
    }
    return "no error";
}

TEST(AsepriteWriter, OnePixelLayerWithoutPalettes)
{
    Document document(5, 4, PixelFormat::rgba8());
    document.add_layer(pixel_layer(document, "L", 5, 4, {1, 2, 3, 4}));
    auto const file = aseprite::DocumentIo::write(document);
    // The size fields count themselves: the first covers the whole file, the one at 128 the frame
    // with its header, which is all but the first 128 bytes.
    EXPECT_EQ(u32(file, 0), file.size());
    EXPECT_EQ(u16(file, 4), 0xA5E0);
    EXPECT_EQ(u16(file, 12), 32);
    EXPECT_EQ(u32(file, 14), 3u);
    EXPECT_EQ(u16(file, 32), 0);
    EXPECT_EQ(u32(file, 128), file.size() - 128);
    EXPECT_EQ(u16(file, 128 + 6), 2);
    EXPECT_EQ(u32(file, 128 + 12), 2u);
    auto const chunks = chunks_of(file);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].type, 0x2004);
    EXPECT_EQ(chunks[1].type, 0x2005);
}

TEST(AsepriteWriter, OutputModes)
{
    struct Case {
        char const* name;
        std::size_t editing_colors;
        std::size_t indexed_colors;
        std::uint16_t depth;
        std::size_t palette_entries;
        std::uint8_t transparent_index;
    };
    // With 16 editing colours the writer appends a transparent entry, giving 17 entries and index
    // 16 at 8 bits. With 256 there is no room for one, so the pixels go out as 32-bit colour and
    // the palette is still written in full. An indexed palette without palette editing also leaves
    // the depth at 32.
    for (Case const c : {Case{"palette mode, 16 colours", 16, 0, 8, 17, 16},
                         Case{"palette mode, 256 colours", 256, 0, 32, 256, 0},
                         Case{"indexed palette only", 0, 5, 32, 5, 0}, Case{"neither", 0, 0, 32, 0, 0}}) {
        Document document(2, 2, PixelFormat::rgba8());
        document.add_layer(pixel_layer(document, "L", 2, 2, {0, 0, 0, 255}));
        if (c.editing_colors > 0) {
            document.palette_editing().emplace();
            for (std::size_t i = 0; i < c.editing_colors; ++i) {
                document.palette_editing()->colors.push_back({static_cast<std::uint8_t>(i * 16 % 256), static_cast<std::uint8_t>(i), 1});
            }
        }
        if (c.indexed_colors > 0) {
            document.indexed_palette() = IndexedPalette{std::vector<RgbColor>(c.indexed_colors), 4};
        }
        auto const file = aseprite::DocumentIo::write(document);
        EXPECT_EQ(u16(file, 12), c.depth) << c.name;
        EXPECT_EQ(file[28], c.transparent_index) << c.name;
        EXPECT_EQ(u16(file, 32), c.palette_entries) << c.name;
        auto const chunks = chunks_of(file);
        if (c.palette_entries > 0) {
            ASSERT_EQ(chunks[0].type, 0x2019) << c.name;
            // Behind the 6-byte chunk header come the entry count, the first index and the last
            // index, 4 bytes each; the last is inclusive, so 17 entries end at 16.
            EXPECT_EQ(u32(file, chunks[0].at + 6), c.palette_entries) << c.name;
            EXPECT_EQ(u32(file, chunks[0].at + 14), c.palette_entries - 1) << c.name;
        } else {
            EXPECT_NE(chunks[0].type, 0x2019) << c.name;
        }
    }
}

TEST(AsepriteWriter, IndexedPixelsMapToThePalette)
{
    Document document(4, 1, PixelFormat::rgba8());
    document.palette_editing().emplace();
    for (int i = 0; i < 16; ++i) {
        document.palette_editing()->colors.push_back({static_cast<std::uint8_t>(i * 16), 0, 0});
    }
    PixelBuffer pixels(4, 1, PixelFormat::rgba8());
    std::uint8_t const values[4][4] = {{0, 0, 0, 100}, {32, 0, 0, 255}, {33, 1, 0, 255}, {250, 0, 0, 255}};
    for (int x = 0; x < 4; ++x) {
        std::copy_n(values[x], 4, pixels.pixel(x, 0));
    }
    document.add_pixel_layer("L", pixels);
    Document const back = aseprite::DocumentIo::read(aseprite::DocumentIo::write(document), nullptr);
    PixelBuffer const& p = back.layers()[0].pixels();
    EXPECT_EQ(p.pixel(0, 0)[3], 0);   // alpha below 128: the transparent index 16
    EXPECT_EQ(p.pixel(1, 0)[0], 32);  // the 3rd palette colour exactly
    EXPECT_EQ(p.pixel(2, 0)[0], 32);  // outside the palette: its cube cell's colour
    // 250 lies beyond the end of the ramp and takes its last entry, 15 * 16 = 240.
    EXPECT_EQ(p.pixel(3, 0)[0], 240);
    // The appended transparent entry opens in its place, marked; saved
    // again, the palette, its order and its transparent index stay.
    std::vector<RgbColor> with_slot = document.palette_editing()->colors;
    with_slot.push_back(RgbColor{});
    ASSERT_TRUE(back.indexed_palette());
    EXPECT_EQ(back.indexed_palette()->colors, with_slot);
    EXPECT_EQ(back.indexed_palette()->transparent_index, 16);
    Document again = back;
    again.palette_editing().emplace();
    // The editing palette now has 17 colours, the transparent one among them. The copy also keeps
    // its indexed palette with index 16, so the writer has to reuse that slot; appending again
    // would give 18 entries.
    again.palette_editing()->colors = back.indexed_palette()->colors;
    std::vector<std::uint8_t> const file = aseprite::DocumentIo::write(again);
    EXPECT_EQ(file[28], 16);
    Document const twice = aseprite::DocumentIo::read(file, nullptr);
    EXPECT_EQ(twice.indexed_palette()->colors, with_slot);
    EXPECT_EQ(twice.indexed_palette()->transparent_index, 16);
    EXPECT_EQ(twice.layers()[0].pixels().pixel(0, 0)[3], 0);
}

TEST(AsepriteWriter, LayerChunkFields)
{
    Document document(8, 8, PixelFormat::rgba8());
    Layer group(document.allocate_layer_id(), "G", LayerKind::group);
    group.set_blend_mode(BlendMode::pass_through);
    Layer a = pixel_layer(document, "A", 2, 2, {1, 1, 1, 255});
    a.set_opacity(0.5f);
    a.set_visible(false);
    // Pin light and the group's pass through are expected as blend 0, the format's normal; linear
    // dodge becomes 16, its addition.
    a.set_blend_mode(BlendMode::pin_light);
    a.set_bounds(Rect{-3, 4, 2, 2});
    Layer b = pixel_layer(document, "B", 1, 1, {2, 2, 2, 255});
    b.set_blend_mode(BlendMode::linear_dodge);
    group.add_child(std::move(a));
    group.add_child(std::move(b));
    document.add_layer(std::move(group));
    document.add_layer(Layer(document.allocate_layer_id(), "Adjust", LayerKind::adjustment));
    document.add_layer(pixel_layer(document, "Top", 1, 1, {3, 3, 3, 255}));

    auto const file = aseprite::DocumentIo::write(document);
    std::vector<Chunk> layers, cels;
    for (auto const& c : chunks_of(file)) {
        (c.type == 0x2004 ? layers : cels).push_back(c);
    }
    ASSERT_EQ(layers.size(), 4u);
    struct Expect {
        std::uint16_t flags, type, level, blend;
        std::uint8_t opacity;
    };
    // In file order G, A, B, Top: a group comes before its children, which have level 1. A is
    // hidden, so its flags drop from 3 to 2, and its opacity 0.5 * 255 = 127.5 is rounded up to
    // 128.
    Expect const expected[] = {{3, 1, 0, 0, 255}, {2, 0, 1, 0, 128}, {3, 0, 1, 16, 255}, {3, 0, 0, 0, 255}};
    for (std::size_t i = 0; i < 4; ++i) {
        std::size_t const at = layers[i].at;
        EXPECT_EQ(u16(file, at + 6), expected[i].flags) << i;
        EXPECT_EQ(u16(file, at + 8), expected[i].type) << i;
        EXPECT_EQ(u16(file, at + 10), expected[i].level) << i;
        EXPECT_EQ(u16(file, at + 16), expected[i].blend) << i;
        EXPECT_EQ(file[at + 18], expected[i].opacity) << i;
    }
    ASSERT_EQ(cels.size(), 3u);
    // A cel names its layer by position among the written layer chunks. The group holds position 0
    // and has no cel, so the cels start at 1.
    EXPECT_EQ(u16(file, cels[0].at + 6), 1);
    EXPECT_EQ(u16(file, cels[0].at + 8), 0xFFFD);
    EXPECT_EQ(u16(file, cels[1].at + 6), 2);
    EXPECT_EQ(u16(file, cels[2].at + 6), 3); // the adjustment layer shifts nothing into its slot
}

TEST(AsepriteWriter, RoundTripKeepsTheTree)
{
    Document document(6, 5, PixelFormat::rgba8());
    Layer group(document.allocate_layer_id(), "Group", LayerKind::group);
    group.set_opacity(0.6f);
    group.set_blend_mode(BlendMode::screen);
    Layer inner = pixel_layer(document, "Inner", 3, 2, {10, 20, 30, 40});
    inner.set_bounds(Rect{-1, 2, 3, 2});
    inner.set_blend_mode(BlendMode::divide);
    group.add_child(std::move(inner));
    document.add_layer(std::move(group));
    document.add_layer(pixel_layer(document, "Base", 6, 5, {200, 100, 0, 255}));

    Document const back = aseprite::DocumentIo::read(aseprite::DocumentIo::write(document), nullptr);
    ASSERT_EQ(back.layers().size(), 2u);
    Layer const& g = back.layers()[0];
    EXPECT_EQ(g.name(), "Group");
    EXPECT_EQ(g.kind(), LayerKind::group);
    // Opacity is stored in one byte, so a value may come back off by up to half of 1/255.
    EXPECT_NEAR(g.opacity(), 0.6f, 0.5f / 255);
    EXPECT_EQ(g.blend_mode(), BlendMode::screen);
    Layer const& i = g.children().at(0);
    EXPECT_EQ(i.bounds().x, -1);
    EXPECT_EQ(i.bounds().y, 2);
    EXPECT_EQ(i.blend_mode(), BlendMode::divide);
    auto const a = document.layers()[0].children()[0].pixels().data();
    auto const b = i.pixels().data();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    EXPECT_EQ(back.layers()[1].pixels().pixel(5, 4)[0], 200);
}

TEST(AsepriteWriter, Refusals)
{
    // This document has no layers either, so the message also shows that the size is checked
    // first.
    Document wide(70000, 1, PixelFormat::rgba8());
    EXPECT_EQ(write_error(wide), "Aseprite dimensions must be between 1 and 65535");
    EXPECT_EQ(write_error(Document(4, 4, PixelFormat::rgba8())), "Cannot write an Aseprite file without layers");
    Document adjustments(4, 4, PixelFormat::rgba8());
    adjustments.add_layer(Layer(adjustments.allocate_layer_id(), "A", LayerKind::adjustment));
    // An adjustment layer is not written, so a document with nothing else counts as having no
    // layers.
    EXPECT_EQ(write_error(adjustments), "Cannot write an Aseprite file without layers");

    // Cel fields are 16 bits: a layer far off the canvas is refused, not wrapped.
    Document far(4, 4, PixelFormat::rgba8());
    Layer layer = pixel_layer(far, "Far", 1, 1, {});
    // The largest signed 16-bit value is 32767; 40000 stored in 16 bits would read back as 40000 -
    // 65536 = -25536.
    layer.set_bounds(Rect{40000, 0, 1, 1});
    far.add_layer(std::move(layer));
    EXPECT_EQ(write_error(far), "Layer \"Far\" is too large or too far off the canvas for an Aseprite file");

    test::ScratchDir scratch;
    auto const path = scratch.path("keep.aseprite");
    test::write_bytes(path, {5, 5});
    // A refused save must leave the file already at that path as it was, so the document has to be
    // checked before the target is overwritten.
    EXPECT_THROW(aseprite::DocumentIo::write_file(wide, path), std::runtime_error);
    EXPECT_EQ(test::read_bytes(path), (std::vector<std::uint8_t>{5, 5}));
}

TEST(AsepriteWriter, TooManyLayersAreRefused)
{
    Document document(1, 1, PixelFormat::rgba8());
    // One more than the limit. Groups count as layers and carry no pixels, which keeps 65536 of
    // them cheap.
    for (int i = 0; i < 65536; ++i) {
        document.add_layer(Layer(document.allocate_layer_id(), "g", LayerKind::group));
    }
    EXPECT_EQ(write_error(document), "Aseprite files cannot hold more than 65535 layers");
}

TEST(AsepriteWriter, AseParserReadsOurLayersAndPixels)
{
    auto const modules = test::npm_modules_dir();
    if (!test::npm_package_available("ase-parser")) {
        GTEST_SKIP() << "node with ase-parser is not installed (scripts/install-npm-peers.sh)";
    }
    Document document(4, 3, PixelFormat::rgba8());
    Layer group(document.allocate_layer_id(), "Group", LayerKind::group);
    Layer a = pixel_layer(document, "A", 2, 1, {9, 8, 7, 6});
    a.set_bounds(Rect{-2, 1, 2, 1});
    group.add_child(std::move(a));
    document.add_layer(std::move(group));
    document.add_layer(pixel_layer(document, "B", 1, 1, {255, 0, 128, 255}));
    test::ScratchDir scratch;
    aseprite::DocumentIo::write_file(document, scratch.path("ours.aseprite"));
    // node puts itself and the script in argv[0] and argv[1], so argv[2] is the modules folder,
    // argv[3] the sprite and argv[4] the JSON to write. Layers come out as [name, type, level,
    // opacity], cels as [layer, x, y, w, h, bytes]; the numeric indexes below follow that order.
    std::string const script =
        "const A=require(process.argv[2]+'/ase-parser');const fs=require('fs');"
        "const a=new A(fs.readFileSync(process.argv[3]),'x');a.parse();"
        "fs.writeFileSync(process.argv[4],JSON.stringify({w:a.width,h:a.height,depth:a.colorDepth,"
        "layers:a.layers.map(l=>[l.name,l.type,l.layerChildLevel,l.opacity]),"
        "cels:a.frames[0].cels.map(c=>[c.layerIndex,c.xpos,c.ypos,c.w,c.h,Array.from(c.rawCelData)])}));";
    test::write_bytes(scratch.path("dump.js"), {script.begin(), script.end()});
    ASSERT_TRUE(test::run_quietly("node " + test::quoted(scratch.path("dump.js")) + " " + test::quoted(modules) + " " +
                                  test::quoted(scratch.path("ours.aseprite")) + " " + test::quoted(scratch.path("out.json"))));
    auto const json = test::read_bytes(scratch.path("out.json"));
    QJsonObject const root = QJsonDocument::fromJson(QByteArray(reinterpret_cast<char const*>(json.data()), json.size())).object();
    EXPECT_EQ(root["w"].toInt(), 4);
    EXPECT_EQ(root["depth"].toInt(), 32);
    QJsonArray const layers = root["layers"].toArray();
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers[0].toArray()[0].toString(), "Group");
    EXPECT_EQ(layers[0].toArray()[1].toInt(), 1);
    EXPECT_EQ(layers[1].toArray()[2].toInt(), 1);
    QJsonArray const cels = root["cels"].toArray();
    // Two cels for three layers: the group has none but still takes layer index 0, so the first
    // cel belongs to layer 1.
    ASSERT_EQ(cels.size(), 2);
    QJsonArray const first = cels[0].toArray();
    EXPECT_EQ(first[0].toInt(), 1);
    EXPECT_EQ(first[1].toInt(), -2);
    EXPECT_EQ(first[2].toInt(), 1);
    QJsonArray const pixels = first[5].toArray();
    // 2 x 1 pixels of 4 bytes. Red is still 9 beside an alpha of 6, so colours are stored without
    // being multiplied by alpha.
    ASSERT_EQ(pixels.size(), 8);
    EXPECT_EQ(pixels[0].toInt(), 9);
    EXPECT_EQ(pixels[3].toInt(), 6);
    EXPECT_EQ(cels[1].toArray()[5].toArray()[2].toInt(), 128);
}

// Every layer's pixels, walked depth first.
void collect_layers(std::vector<Layer> const& layers, std::vector<Layer const*>& out)
{
    for (Layer const& layer : layers) {
        // A parent comes before its children, so two documents with the same tree give lists that
        // match index by index. The pointers go into the layer vectors and hold only while those
        // are not changed.
        out.push_back(&layer);
        collect_layers(layer.children(), out);
    }
}

// A sprite with a translucent palette entry (entry 72, alpha 83, used by 78
// pixels of "Layer 1") opens on its palette and keeps every pixel, index
// and entry alpha through a save in palette mode: cel by cel, nothing changes.
TEST(AsepriteWriter, AnIndexedSpriteKeepsEveryPixelOnItsPalette)
{
    Document opened = aseprite::DocumentIo::read_file(test::fixtures_dir() / "images/aseprite/indexed.aseprite", nullptr);
    ASSERT_TRUE(opened.indexed_palette());
    PaletteLut lut;
    lut.build(opened.indexed_palette()->colors, palette_entry_alphas(*opened.indexed_palette()));
    // The sprite has to start on its palette: a pixel of some other colour would be mapped to an
    // entry on save and come back different.
    EXPECT_TRUE(layers_are_palette_clean(opened.layers(), lut));
    // Palette editing is what makes the writer use 8-bit indexes; an indexed palette alone gives
    // 32-bit pixels.
    opened.palette_editing() = PaletteEditing{opened.indexed_palette()->colors, 128, 1};
    std::vector<std::uint8_t> const file = aseprite::DocumentIo::write(opened);
    EXPECT_EQ(file[28], opened.indexed_palette()->transparent_index);
    Document const back = aseprite::DocumentIo::read(file, nullptr);
    EXPECT_EQ(back.indexed_palette()->colors, opened.indexed_palette()->colors);
    EXPECT_EQ(palette_entry_alphas(*back.indexed_palette()), palette_entry_alphas(*opened.indexed_palette()));
    EXPECT_EQ(opened.indexed_palette()->alphas.at(72), 83);
    std::vector<Layer const*> before;
    std::vector<Layer const*> after;
    collect_layers(opened.layers(), before);
    collect_layers(back.layers(), after);
    ASSERT_EQ(before.size(), after.size());
    std::size_t translucent_entry_pixels = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        PixelBuffer const& a = before[i]->pixels();
        PixelBuffer const& b = after[i]->pixels();
        ASSERT_EQ(a.width(), b.width()) << before[i]->name();
        ASSERT_EQ(a.height(), b.height()) << before[i]->name();
        EXPECT_EQ(before[i]->bounds(), after[i]->bounds()) << before[i]->name();
        std::size_t differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                std::uint8_t const* p = a.pixel(x, y);
                std::uint8_t const* q = b.pixel(x, y);
                // The alphas must be equal. Colour is compared only where alpha is not 0, because
                // a fully transparent pixel is stored as an index and its hidden colour is not
                // kept.
                differing += p[3] == q[3] && (p[3] == 0 || std::equal(p, p + 3, q)) ? 0 : 1;
                translucent_entry_pixels += before[i]->name() == "Layer 1" && p[3] == 83
                    && RgbColor{p[0], p[1], p[2]} == opened.indexed_palette()->colors[72];
            }
        }
        EXPECT_EQ(differing, 0u) << before[i]->name();
    }
    EXPECT_GE(translucent_entry_pixels, 78u);
    // Each entry is written with its own alpha.
    EXPECT_EQ(file[144 + 26 + 72 * 6 + 5], 83);
}

// A layer mask goes into the cel's alpha; what the file cannot keep at all
// is named, so that a save can ask first.
TEST(AsepriteWriter, MasksGoIntoTheAlphaAndTheRestIsNamed)
{
    Document document(4, 1, PixelFormat::rgba8());
    PixelBuffer pixels(4, 1, PixelFormat::rgba8());
    for (int x = 0; x < 4; ++x) {
        std::uint8_t* p = pixels.pixel(x, 0);
        p[0] = 200;
        p[1] = 100;
        p[2] = 50;
        p[3] = 255;
    }
    document.add_pixel_layer("Masked", pixels);
    LayerMask mask;
    // The mask covers only x = 1 and x = 2. The source alpha is 255, so the alpha read back is the
    // mask value itself: 255, 0, 128, 255 from left to right.
    mask.bounds = Rect{1, 0, 2, 1};
    mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
    mask.pixels.pixel(0, 0)[0] = 0;
    mask.pixels.pixel(1, 0)[0] = 128;
    mask.default_color = 255;
    document.layers().back().set_mask(mask);
    using aseprite::Loss;
    // The lists are compared with their order, so losses_of has to report in a fixed order.
    // Resolution appears because this document keeps its default, which is not the one of the
    // format.
    EXPECT_EQ(aseprite::losses_of(document), (std::vector<Loss>{Loss::applied_masks, Loss::resolution}));
    Document const back = aseprite::DocumentIo::read(aseprite::DocumentIo::write(document), nullptr);
    PixelBuffer const& p = back.layers()[0].pixels();
    EXPECT_EQ(p.pixel(0, 0)[3], 255); // outside the mask: its default colour
    EXPECT_EQ(p.pixel(1, 0)[3], 0);
    EXPECT_EQ(p.pixel(2, 0)[3], 128);
    EXPECT_EQ(p.pixel(3, 0)[3], 255);

    Document layered = document;
    layered.layers().back().set_clipped(true);
    layered.layers().back().set_lock_flags(1);
    layered.add_layer(Layer(layered.allocate_layer_id(), "Levels", LayerKind::adjustment));
    layered.print_settings().horizontal_resolution = aseprite::aseprite_resolution;
    layered.print_settings().vertical_resolution = aseprite::aseprite_resolution;
    EXPECT_EQ(aseprite::losses_of(layered),
        (std::vector<Loss>{Loss::adjustment_layers, Loss::clipping, Loss::locks, Loss::applied_masks}));

    // A sprite opened from a file of four frames names the three it did not
    // open; it reads at 72 ppi, so its resolution is no loss until changed.
    Document sprite = aseprite::DocumentIo::read_file(test::fixtures_dir() / "images/aseprite/indexed.aseprite", nullptr);
    EXPECT_EQ(aseprite::opened_frame_count(sprite), 4);
    EXPECT_EQ(aseprite::losses_of(sprite), (std::vector<Loss>{Loss::other_frames}));
    sprite.print_settings().horizontal_resolution = 300.0;
    Layer text(sprite.allocate_layer_id(), "Title", PixelBuffer(1, 1, PixelFormat::rgba8()));
    text.metadata()[layer_text_key] = "{}";
    sprite.add_layer(std::move(text));
    EXPECT_EQ(aseprite::losses_of(sprite), (std::vector<Loss>{Loss::text_as_pixels, Loss::resolution, Loss::other_frames}));
}

// Opaque black paint on a palette whose black entry is the transparent one
// gets an opaque entry of its own; when all 256 are taken the save names it.
TEST(AsepriteWriter, OpaquePaintInTheTransparentColourStaysOrIsNamed)
{
    for (std::size_t const size : {std::size_t(200), std::size_t(256)}) {
        // Entry 0 is the only black: the others have green 200, so opaque black finds no second
        // match.
        std::vector<RgbColor> colors{RgbColor{0, 0, 0}};
        for (std::size_t i = 1; i < size; ++i) {
            colors.push_back(RgbColor{std::uint8_t(i), 200, 7});
        }
        Document document(2, 1, PixelFormat::rgba8());
        PixelBuffer pixels(2, 1, PixelFormat::rgba8());
        pixels.pixel(0, 0)[3] = 255; // opaque black
        document.add_pixel_layer("Paint", pixels);
        document.print_settings().horizontal_resolution = aseprite::aseprite_resolution;
        document.print_settings().vertical_resolution = aseprite::aseprite_resolution;
        // The last value makes entry 0 the transparent one, so index 0 would turn the painted
        // pixel invisible.
        document.indexed_palette() = IndexedPalette{colors, 8, 0};
        document.palette_editing() = PaletteEditing{colors, 128, 1};
        bool const full = size == 256;
        // 200 colours leave room for an added opaque black; 256 use up every 8-bit index, and the
        // loss is reported.
        EXPECT_EQ(aseprite::losses_of(document), full ? std::vector<aseprite::Loss>{aseprite::Loss::palette_colors}
                                                      : std::vector<aseprite::Loss>{})
            << size;
        if (!full) {
            Document const back = aseprite::DocumentIo::read(aseprite::DocumentIo::write(document), nullptr);
            std::uint8_t const* p = back.layers().front().pixels().pixel(0, 0);
            EXPECT_EQ(p[3], 255);
            EXPECT_EQ((RgbColor{p[0], p[1], p[2]}), (RgbColor{0, 0, 0}));
            EXPECT_EQ(back.layers().front().pixels().pixel(1, 0)[3], 0);
        }
    }
}

} // namespace
} // namespace velmor

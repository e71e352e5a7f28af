#include "formats/export/ico_png_codec.h"
#include "formats/ico/ico_document_io.h"
#include "tests/formats/format_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmor {
namespace {

std::uint16_t u16(std::vector<std::uint8_t> const& d, std::size_t at) { return d[at] | (d[at + 1] << 8); }
std::uint32_t u32(std::vector<std::uint8_t> const& d, std::size_t at) { return u16(d, at) | (u16(d, at + 2) << 16); }

Document rgba_document(int width, int height, std::array<std::uint8_t, 4> fill)
{
    Document document(width, height, PixelFormat::rgba8());
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::copy(fill.begin(), fill.end(), pixels.pixel(x, y));
        }
    }
    document.add_pixel_layer("Layer", pixels);
    return document;
}

// The decoded picture of entry `index` (bitmap entries only), top row first.
ico::DecodedEntry entry_picture(std::vector<std::uint8_t> const& file, std::size_t index)
{
    ico::set_png_codec(nullptr, nullptr);
    std::vector<std::uint8_t> single(file.begin(), file.begin() + 6);
    single[4] = 1;
    single[5] = 0;
    std::vector<std::uint8_t> directory(file.begin() + 6 + 16 * index, file.begin() + 22 + 16 * index);
    single.insert(single.end(), directory.begin(), directory.end());
    std::uint32_t const size = u32(file, 6 + 16 * index + 8);
    std::uint32_t const offset = u32(file, 6 + 16 * index + 12);
    single[18] = 22; single[19] = 0; single[20] = 0; single[21] = 0;
    single.insert(single.end(), file.begin() + offset, file.begin() + offset + size);
    Document const one = ico::DocumentIo::read(single, nullptr);
    auto const& pixels = one.layers()[0].pixels();
    auto const data = pixels.data();
    return {pixels.width(), pixels.height(), {data.begin(), data.end()}, 0};
}

class IcoWriter : public ::testing::Test {
protected:
    void SetUp() override { ico::set_png_codec(nullptr, nullptr); }
    void TearDown() override { ico::set_png_codec(nullptr, nullptr); }
};

TEST_F(IcoWriter, SizesAreDedupedSortedAnd256IsWrittenAsZero)
{
    ico::WriteOptions options;
    options.sizes = {256, 16, 16, 300, 0};
    auto const file = ico::DocumentIo::write(rgba_document(8, 8, {1, 2, 3, 255}), options);
    EXPECT_EQ(u16(file, 2), 1);
    ASSERT_EQ(u16(file, 4), 2);
    EXPECT_EQ(file[6], 16);
    EXPECT_EQ(file[7], 16);
    EXPECT_EQ(file[22], 0);
    EXPECT_EQ(file[23], 0);
    EXPECT_EQ(u16(file, 6 + 4), 1);
    EXPECT_EQ(u16(file, 6 + 6), 32);
    // Without an encoder hook the 256 entry is a bitmap: header, colours, mask.
    std::uint32_t const offset = u32(file, 22 + 12);
    EXPECT_EQ(u32(file, 22 + 8), 40u + 262144u + 8192u);
    EXPECT_EQ(u32(file, offset + 4), 256u);
    EXPECT_EQ(u32(file, offset + 8), 512u);
    EXPECT_EQ(u32(file, 6 + 12), 6u + 32u);
    EXPECT_EQ(u32(file, 22 + 12), 6u + 32u + u32(file, 6 + 8));
    EXPECT_EQ(file.size(), u32(file, 22 + 12) + u32(file, 22 + 8));

    options.sizes = {0, 257};
    EXPECT_THROW(
        {
            try {
                ico::DocumentIo::write(rgba_document(8, 8, {}), options);
            } catch (std::runtime_error const& e) {
                EXPECT_STREQ(e.what(), "No icon sizes selected");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(IcoWriter, NonSquareDocumentIsCentredOnATransparentSquare)
{
    ico::WriteOptions options;
    options.sizes = {16};
    for (bool nearest : {true, false}) {
        options.nearest = nearest;
        auto const picture = entry_picture(ico::DocumentIo::write(rgba_document(48, 32, {200, 10, 10, 255}), options), 0);
        ASSERT_EQ(picture.width, 16);
        auto const alpha = [&](int x, int y) { return picture.rgba[(y * 16 + x) * 4 + 3]; };
        // 16 x 32/48 = 10.67 rounds to 11 rows, starting at row (16 - 11) / 2 = 2.
        EXPECT_EQ(alpha(5, 1), 0) << nearest;
        EXPECT_EQ(alpha(5, 2), 255) << nearest;
        EXPECT_EQ(alpha(5, 12), 255) << nearest;
        EXPECT_EQ(alpha(5, 13), 0) << nearest;
        EXPECT_EQ(picture.rgba[(5 * 16 + 5) * 4], 200) << nearest;
    }
}

TEST_F(IcoWriter, SmoothScalingWeighsColourByAlpha)
{
    // Left half transparent green, right half half-transparent red: the
    // averaged pixel across the seam stays pure red.
    Document document(2, 2, PixelFormat::rgba8());
    PixelBuffer pixels(2, 2, PixelFormat::rgba8());
    for (int y = 0; y < 2; ++y) {
        std::uint8_t const left[4] = {0, 255, 0, 0};
        std::uint8_t const right[4] = {255, 0, 0, 128};
        std::copy_n(left, 4, pixels.pixel(0, y));
        std::copy_n(right, 4, pixels.pixel(1, y));
    }
    document.add_pixel_layer("L", pixels);
    ico::WriteOptions options;
    options.sizes = {1};
    options.nearest = false;
    auto const file = ico::DocumentIo::write(document, options);
    std::uint32_t const at = u32(file, 6 + 12) + 40;
    EXPECT_EQ(file[at + 2], 255); // red (stored blue, green, red, alpha)
    EXPECT_EQ(file[at + 1], 0);
    EXPECT_EQ(file[at + 3], 64);
    // A fully transparent area gives transparent black.
    options.sizes = {1};
    auto const clear = ico::DocumentIo::write(rgba_document(4, 4, {90, 90, 90, 0}), options);
    std::uint32_t const clear_at = u32(clear, 6 + 12) + 40;
    EXPECT_EQ(std::vector<std::uint8_t>(clear.begin() + clear_at, clear.begin() + clear_at + 4),
              (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(IcoWriter, MaskBitIsSetBelowAlpha128)
{
    Document document(2, 1, PixelFormat::rgba8());
    PixelBuffer pixels(2, 1, PixelFormat::rgba8());
    pixels.pixel(0, 0)[3] = 127;
    pixels.pixel(1, 0)[3] = 128;
    document.add_pixel_layer("L", pixels);
    ico::WriteOptions options;
    options.sizes = {2};
    auto const file = ico::DocumentIo::write(document, options);
    std::uint32_t const offset = u32(file, 6 + 12);
    // 2 x 2 picture (the document fits into the square): two colour rows of 8 bytes.
    std::size_t const mask_at = offset + 40 + 2 * 2 * 4;
    // Row 1 of the square (bottom) is transparent padding; row 0 holds the pixels.
    EXPECT_EQ(file[mask_at], 0xC0);
    EXPECT_EQ(file[mask_at + 4] & 0xC0, 0x80);
}

TEST_F(IcoWriter, CursorHotspotScalesPerSize)
{
    ico::WriteOptions options;
    options.sizes = {16, 32};
    options.cursor = true;
    options.hotspot_x = 31;
    options.hotspot_y = 31;
    auto const file = ico::DocumentIo::write(rgba_document(32, 32, {0, 0, 0, 255}), options);
    EXPECT_EQ(u16(file, 2), 2);
    EXPECT_EQ(u16(file, 6 + 4), 15);
    EXPECT_EQ(u16(file, 6 + 6), 15);
    EXPECT_EQ(u16(file, 22 + 4), 31);
    EXPECT_EQ(u16(file, 22 + 6), 31);
    // Read back, each layer carries its own entry's hotspot.
    Document const back = ico::DocumentIo::read(file, nullptr);
    EXPECT_EQ(back.layers()[0].metadata().at(ico::cursor_hotspot_key), "15,15");
}

TEST_F(IcoWriter, AnOpenedIconWritesEachSizeFromItsLayer)
{
    ui::install_ico_png_codec();
    auto const source = test::read_bytes(test::fixtures_dir() / "images/ico/python.ico");
    Document document = ico::DocumentIo::read(source, nullptr);
    // A layer of the right name but the wrong size is not used.
    PixelBuffer wrong(32, 30, PixelFormat::rgba8());
    document.layers()[1].set_pixels(wrong);
    ico::WriteOptions options;
    options.sizes = {16, 32, 48};
    Document const back = ico::DocumentIo::read(ico::DocumentIo::write(document, options), nullptr);
    ASSERT_EQ(back.layers().size(), 3u);
    for (std::size_t i : {0u, 2u}) {
        auto const a = document.layers()[i].pixels().data();
        auto const b = back.layers()[i].pixels().data();
        // Alpha below 128 travels through the mask as well; colours are exact.
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin())) << i;
    }
    EXPECT_EQ(back.layers()[1].pixels().width(), 32);
    EXPECT_FALSE(std::ranges::all_of(back.layers()[1].pixels().data(), [](std::uint8_t v) { return v == 0; }));

    // With the encoder hook the 256 entry is a PNG stream.
    options.sizes = {256};
    auto const png_icon = ico::DocumentIo::write(document, options);
    EXPECT_EQ(png_icon[u32(png_icon, 6 + 12) + 1], 'P');
    EXPECT_EQ(ico::DocumentIo::read(png_icon, nullptr).width(), 256);
}

// down.ico holds 16, 32 and 48 at 4, 8 and 32 bits and three 256 entries:
// each size is written from the layer the user sees, else the deepest one.
TEST_F(IcoWriter, ASizeOfSeveralEntriesWritesTheOneShownElseTheDeepest)
{
    ui::install_ico_png_codec();
    Document document = ico::DocumentIo::read(test::read_bytes(test::fixtures_dir() / "images/ico/down.ico"), nullptr);
    auto layer_named = [](Document const& d, std::string const& name) -> Layer const& {
        auto const found = std::ranges::find_if(d.layers(), [&](Layer const& l) { return l.name() == name; });
        EXPECT_NE(found, d.layers().end()) << name;
        return *found;
    };
    auto same_pixels = [](Layer const& a, Layer const& b) {
        return std::ranges::equal(a.pixels().data(), b.pixels().data());
    };
    // Shown: the top 256 entry; the 32 variant the user made visible.
    auto shown = std::ranges::find_if(document.layers(), [](Layer const& l) { return l.name() == "32x32"; });
    shown->set_visible(true);
    ico::WriteOptions options;
    options.sizes = {16, 32, 48, 256};
    Document const back = ico::DocumentIo::read(ico::DocumentIo::write(document, options), nullptr);
    ASSERT_EQ(back.layers().size(), 4u);
    struct Case {
        std::string written;
        std::string source;
    };
    for (Case const& c : {Case{"16x16", "16x16 (3)"}, Case{"32x32", "32x32"}, Case{"48x48", "48x48 (3)"},
             Case{"256x256", "256x256 (3)"}}) {
        EXPECT_TRUE(same_pixels(layer_named(back, c.written), layer_named(document, c.source))) << c.source;
    }
}

TEST_F(IcoWriter, WriteFileKeepsTheOldFileWhenEncodingFails)
{
    test::ScratchDir scratch;
    auto const path = scratch.path("old.ico");
    test::write_bytes(path, {1, 2, 3});
    ico::WriteOptions none;
    none.sizes = {};
    EXPECT_THROW(ico::DocumentIo::write_file(rgba_document(4, 4, {}), path, none), std::runtime_error);
    EXPECT_EQ(test::read_bytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    try {
        ico::DocumentIo::write_file(rgba_document(4, 4, {}), scratch.path("missing/x.ico"), {});
        ADD_FAILURE() << "no error";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "Could not open ICO file for writing");
    }
    ico::DocumentIo::write_file(rgba_document(4, 4, {}), path, {});
    EXPECT_EQ(ico::DocumentIo::read_file(path, nullptr).layers().size(), 7u);
}

TEST_F(IcoWriter, ImageMagickReadsOurIconsAndWeReadItsIcons)
{
    if (!test::tool_available("convert")) {
        GTEST_SKIP() << "ImageMagick convert is not installed";
    }
    ui::install_ico_png_codec();
    test::ScratchDir scratch;
    // Ours into ImageMagick: the 16 entry decodes to our pixels.
    Document document(16, 16, PixelFormat::rgba8());
    PixelBuffer pixels(16, 16, PixelFormat::rgba8());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t const p[4] = {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 77, 255};
            std::copy_n(p, 4, pixels.pixel(x, y));
        }
    }
    document.add_pixel_layer("16x16", pixels);
    ico::WriteOptions options;
    options.sizes = {16};
    ico::DocumentIo::write_file(document, scratch.path("ours.ico"), options);
    ASSERT_TRUE(test::run_quietly("convert " + test::quoted(scratch.path("ours.ico")) + " -depth 8 RGBA:" +
                                  test::quoted(scratch.path("ours.rgba"))));
    auto const decoded = test::read_bytes(scratch.path("ours.rgba"));
    auto const data = pixels.data();
    EXPECT_EQ(decoded, std::vector<std::uint8_t>(data.begin(), data.end()));

    // ImageMagick's into ours: 16, 32 as bitmaps, 256 as PNG.
    ASSERT_TRUE(test::run_quietly("convert -size 64x64 gradient:red-blue -define icon:auto-resize=16,32,256 " +
                                  test::quoted(scratch.path("magick.ico"))));
    std::vector<std::string> warnings;
    Document const magick = ico::DocumentIo::read_file(scratch.path("magick.ico"), &warnings);
    ASSERT_EQ(magick.layers().size(), 3u);
    EXPECT_EQ(magick.width(), 256);
    EXPECT_EQ(magick.layers()[0].name(), "16x16");
    if (test::tool_available("pamtowinicon")) {
        ASSERT_TRUE(test::run_quietly("convert -size 32x32 gradient:green-black ppm:" + test::quoted(scratch.path("g.ppm")) +
                                      " && (pamtowinicon " + test::quoted(scratch.path("g.ppm")) + " > " +
                                      test::quoted(scratch.path("netpbm.ico")) + ")"));
        Document const netpbm = ico::DocumentIo::read_file(scratch.path("netpbm.ico"), nullptr);
        EXPECT_EQ(netpbm.width(), 32);
        EXPECT_EQ(netpbm.layers()[0].pixels().pixel(0, 31)[3], 255);
    }
}

TEST_F(IcoWriter, DecodeIcoReadsOurCursorHotspotsAndPixels)
{
    if (!test::npm_package_available("decode-ico")) {
        GTEST_SKIP() << "node with decode-ico is not installed (scripts/install-npm-peers.sh)";
    }
    ico::WriteOptions options;
    options.sizes = {16, 32};
    options.cursor = true;
    options.hotspot_x = 31;
    options.hotspot_y = 6;
    test::ScratchDir scratch;
    ico::DocumentIo::write_file(rgba_document(32, 32, {10, 20, 30, 255}), scratch.path("ours.cur"), options);
    std::string const script =
        "const d=require(process.argv[2]+'/decode-ico');const fs=require('fs');"
        "const images=d(fs.readFileSync(process.argv[3]));"
        "fs.writeFileSync(process.argv[4],images.map(i=>[i.width,i.hotspot.x,i.hotspot.y,i.data[0],i.data[3]].join(' ')).join(';'));";
    test::write_bytes(scratch.path("dump.js"), {script.begin(), script.end()});
    ASSERT_TRUE(test::run_quietly("node " + test::quoted(scratch.path("dump.js")) + " " +
                                  test::quoted(test::npm_modules_dir()) + " " + test::quoted(scratch.path("ours.cur")) +
                                  " " + test::quoted(scratch.path("out.txt"))));
    auto const out = test::read_bytes(scratch.path("out.txt"));
    EXPECT_EQ(std::string(out.begin(), out.end()), "16 15 3 10 255;32 31 6 10 255");
}

} // namespace
} // namespace velmor

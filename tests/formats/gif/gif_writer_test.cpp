#include "formats/gif/gif_writer.h"
#include "tests/formats/format_test_support.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace velmor {
namespace {

// The image data of a file without a control extension: the minimum code
// size, sub-blocks and terminator after the 13-byte header, the colour table
// and the 10-byte image descriptor.
std::vector<std::uint8_t> image_data(std::vector<std::uint8_t> const& file)
{
    std::size_t const table = 3u << ((file[10] & 7) + 1);
    std::size_t at = 13 + table;
    if (file[at] == 0x21) {
        at += 8;
    }
    return {file.begin() + static_cast<std::ptrdiff_t>(at + 10), file.end() - 1};
}

std::string encode_error(int w, int h, std::vector<RgbColor> const& palette, std::vector<std::uint8_t> const& indices)
{
    try {
        gif::encode(w, h, palette, indices, -1);
    } catch (std::runtime_error const& e) {
        return e.what();
    }
    return "no error";
}

TEST(GifWriter, KnownStreams)
{
    auto const one = gif::encode(1, 1, std::vector<RgbColor>{{9, 8, 7}}, std::vector<std::uint8_t>{0}, -1);
    EXPECT_EQ(std::string(one.begin(), one.begin() + 6), "GIF89a");
    EXPECT_EQ(one[10], 0xF0);
    EXPECT_EQ(std::vector<std::uint8_t>(one.begin() + 13, one.begin() + 19), (std::vector<std::uint8_t>{9, 8, 7, 0, 0, 0}));
    EXPECT_EQ(image_data(one), (std::vector<std::uint8_t>{2, 2, 0x44, 0x01, 0}));
    EXPECT_EQ(one.back(), 0x3B);

    auto const alternating = gif::encode(8, 1, std::vector<RgbColor>{{0, 0, 0}, {255, 255, 255}},
                                         std::vector<std::uint8_t>{0, 1, 0, 1, 0, 1, 0, 1}, -1);
    EXPECT_EQ(image_data(alternating), (std::vector<std::uint8_t>{2, 3, 0x44, 0x8C, 0x51, 0}));
}

TEST(GifWriter, TableSizeAndTransparency)
{
    struct Case {
        std::size_t colors;
        std::uint8_t packed;
    };
    for (Case const c : {Case{2, 0xF0}, Case{3, 0xF1}, Case{16, 0xF3}, Case{129, 0xF7}, Case{256, 0xF7}}) {
        std::vector<RgbColor> palette(c.colors);
        auto const file = gif::encode(1, 1, palette, std::vector<std::uint8_t>{0}, -1);
        EXPECT_EQ(file[10], c.packed) << c.colors;
    }
    std::vector<RgbColor> const palette(3);
    auto const with = gif::encode(1, 1, palette, std::vector<std::uint8_t>{2}, 2);
    std::size_t const gce = 13 + 12;
    EXPECT_EQ(std::vector<std::uint8_t>(with.begin() + gce, with.begin() + gce + 8),
              (std::vector<std::uint8_t>{0x21, 0xF9, 4, 1, 0, 0, 2, 0}));
    for (int outside : {-1, 3, 100}) {
        auto const without = gif::encode(1, 1, palette, std::vector<std::uint8_t>{0}, outside);
        EXPECT_EQ(without[gce], 0x2C) << outside;
    }
}

TEST(GifWriter, EncodeRefusals)
{
    std::vector<RgbColor> const two(2);
    EXPECT_EQ(encode_error(0, 1, two, {}), "GIF dimensions must be between 1 and 65535");
    EXPECT_EQ(encode_error(65536, 1, two, {}), "GIF dimensions must be between 1 and 65535");
    EXPECT_EQ(encode_error(1, 1, {}, {0}), "GIF palettes must hold 1 to 256 colors");
    EXPECT_EQ(encode_error(1, 1, std::vector<RgbColor>(257), {0}), "GIF palettes must hold 1 to 256 colors");
    EXPECT_EQ(encode_error(2, 1, two, {0}), "GIF index data does not match the image dimensions");
    EXPECT_EQ(encode_error(1, 1, two, {2}), "GIF index references a missing palette color");
}

Document noise_document(int width, int height, std::uint8_t alpha_of_first)
{
    Document document(width, height, PixelFormat::rgba8());
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            std::uint8_t const p[4] = {static_cast<std::uint8_t>((state >> 16) & 0xE0),
                                       static_cast<std::uint8_t>((state >> 8) & 0xE0),
                                       static_cast<std::uint8_t>(state >> 24 & 0xC0), 255};
            std::copy_n(p, 4, pixels.pixel(x, y));
        }
    }
    pixels.pixel(0, 0)[3] = alpha_of_first;
    document.add_pixel_layer("L", pixels);
    return document;
}

TEST(GifWriter, DocumentsQuantizeAndMarkTransparency)
{
    auto const opaque = gif::write(noise_document(4, 4, 255));
    EXPECT_NE(opaque[13 + (3u << ((opaque[10] & 7) + 1))], 0x21);
    auto const clear = gif::write(noise_document(4, 4, 127));
    std::size_t const table_entries = 1u << ((clear[10] & 7) + 1);
    std::size_t const gce = 13 + 3 * table_entries;
    ASSERT_EQ(clear[gce], 0x21);
    // The transparent entry is the palette's last, and black.
    std::uint8_t const index = clear[gce + 6];
    EXPECT_EQ(clear[13 + 3 * index], 0);
    EXPECT_EQ(clear[13 + 3 * index + 1], 0);

    // A palette-mode document with 256 colours has no room for transparency.
    Document full = noise_document(4, 4, 0);
    full.palette_editing().emplace();
    for (int i = 0; i < 256; ++i) {
        full.palette_editing()->colors.push_back({static_cast<std::uint8_t>(i), 0, 0});
    }
    auto const palette_file = gif::write(full);
    EXPECT_EQ(palette_file[10], 0xF7);
    EXPECT_EQ(palette_file[13 + 768], 0x2C);
}

TEST(GifWriter, ImageMagickDecodesOurPixelsPastTheCodeTableReset)
{
    if (!test::tool_available("convert")) {
        GTEST_SKIP() << "ImageMagick convert is not installed";
    }
    // 128 x 128 of 256 colours in pseudo-random order fills the 4095-code
    // table several times over, so clear codes appear mid-stream.
    int const side = 128;
    std::vector<RgbColor> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7)};
    }
    std::vector<std::uint8_t> indices(side * side);
    std::uint32_t state = 99;
    for (auto& index : indices) {
        state = state * 1664525u + 1013904223u;
        index = static_cast<std::uint8_t>(state >> 24);
    }
    auto const file = gif::encode(side, side, palette, indices, -1);
    test::ScratchDir scratch;
    test::write_bytes(scratch.path("ours.gif"), file);
    ASSERT_TRUE(test::run_quietly("convert " + test::quoted(scratch.path("ours.gif")) + " -depth 8 RGB:" +
                                  test::quoted(scratch.path("ours.rgb"))));
    auto const decoded = test::read_bytes(scratch.path("ours.rgb"));
    ASSERT_EQ(decoded.size(), indices.size() * 3);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        RgbColor const c = palette[indices[i]];
        ASSERT_EQ(decoded[i * 3], c.r) << i;
        ASSERT_EQ(decoded[i * 3 + 1], c.g) << i;
        ASSERT_EQ(decoded[i * 3 + 2], c.b) << i;
    }
}

TEST(GifWriter, WriteFileReplacesOnlyOnSuccess)
{
    test::ScratchDir scratch;
    auto const path = scratch.path("old.gif");
    test::write_bytes(path, {7});
    EXPECT_THROW(gif::write_file(Document(0, 0, PixelFormat::rgba8()), path), std::exception);
    EXPECT_EQ(test::read_bytes(path), (std::vector<std::uint8_t>{7}));
    gif::write_file(noise_document(3, 3, 255), path);
    EXPECT_EQ(test::read_bytes(path)[0], 'G');
}

} // namespace
} // namespace velmor

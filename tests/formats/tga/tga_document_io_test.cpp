/*
 * Tests the TGA reader and writer of DocumentIo against files put together byte by byte. For most
 * reading tests make_tga writes the header, id, colour map and pixels from a TgaSpec, and in the
 * orientation test store first puts a logical picture into the order its descriptor asks for. The
 * results are checked as pixels, palette, warnings or exact error sentences, which are part of
 * what the reader promises. The writing tests check exact packet bytes first, then read written
 * files back and compare the pixels.
 */
#include "formats/tga/tga_document_io.h"

#include "formats/shared/little_endian.h"
#include "tests/formats/support/format_test_support.h"

#include <gtest/gtest.h>

namespace velmor::tga {
namespace {

using testing::Bytes;
using testing::runtime_error_of;

// The defaults describe an uncompressed 24-bit picture without a colour map, stored bottom row
// first. The values go into the header unchecked, so a test can also ask for combinations the
// reader must refuse.
struct TgaSpec {
    std::uint8_t type = 2;
    std::uint8_t bits = 24;
    std::uint8_t descriptor = 0;
    std::uint16_t map_first = 0;
    // A non-empty map also sets the header's map flag, whatever the type; an empty one writes
    // flag, length and entry size as 0.
    std::vector<std::array<std::uint8_t, 4>> map; // R, G, B, A
    std::uint8_t map_bits = 24;
    std::string id;
};

// A TGA of `stored` pixel values (bits / 8 bytes each, already in file
// order and byte layout). RLE types get one raw packet per row piece.
Bytes make_tga(TgaSpec const& s, int width, int height, Bytes const& stored)
{
    // The 18 header bytes come in fixed order: id length, map flag, type, map fields, origin,
    // size, bits, descriptor.
    Bytes out{std::uint8_t(s.id.size()), std::uint8_t(s.map.empty() ? 0 : 1), s.type};
    formats::append_u16_le(out, s.map_first);
    formats::append_u16_le(out, std::uint16_t(s.map.size()));
    out.push_back(s.map.empty() ? 0 : s.map_bits);
    // The picture's x and y origin, always 0 here.
    formats::append_u16_le(out, 0);
    formats::append_u16_le(out, 0);
    formats::append_u16_le(out, std::uint16_t(width));
    formats::append_u16_le(out, std::uint16_t(height));
    out.push_back(s.bits);
    out.push_back(s.descriptor);
    out.insert(out.end(), s.id.begin(), s.id.end());
    for (auto const& e : s.map) {
        // The spec holds red first, but the file stores blue first. The alpha byte follows only
        // for 32-bit entries; any other map_bits value still writes three bytes.
        out.insert(out.end(), {e[2], e[1], e[0]});
        if (s.map_bits == 32)
            out.push_back(e[3]);
    }
    std::size_t const pixel_bytes = s.bits / 8;
    // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3, so bit 3 tells them apart.
    if (s.type & 8) {
        // Alternate a repeat packet of the first pixel (when two equal ones
        // lead) and raw packets; packets run across rows on purpose.
        std::size_t const count = stored.size() / pixel_bytes;
        std::size_t i = 0;
        while (i < count) {
            // A packet holds up to three pixels, and its head is the count less one with the top
            // bit clear, which marks it raw. In a picture 5 wide the second packet holds pixels 3,
            // 4 and 5, so it crosses from the first row into the second.
            std::size_t n = std::min<std::size_t>(3, count - i);
            out.push_back(std::uint8_t(n - 1));
            out.insert(out.end(), stored.begin() + std::ptrdiff_t(i * pixel_bytes),
                stored.begin() + std::ptrdiff_t((i + n) * pixel_bytes));
            i += n;
        }
    } else {
        out.insert(out.end(), stored.begin(), stored.end());
    }
    return out;
}

// Stored order of a logical image for a descriptor.
template <typename Pixel>
Bytes store(int width, int height, std::uint8_t descriptor, Pixel&& pixel)
{
    Bytes out;
    for (int sy = 0; sy < height; ++sy)
        for (int sx = 0; sx < width; ++sx) {
            // Goes through the file's order and asks for the logical pixel at each place. Bit 0x20
            // means top row first and bit 0x10 right to left: with height 3 and descriptor 0, the
            // first stored row is y = 2.
            int const y = (descriptor & 0x20) ? sy : height - 1 - sy;
            int const x = (descriptor & 0x10) ? width - 1 - sx : sx;
            Bytes const p = pixel(x, y);
            out.insert(out.end(), p.begin(), p.end());
        }
    return out;
}

TEST(TgaRead, EveryTypeInEveryOrientation)
{
    // Width and height differ, so swapped axes show up as a failure.
    int const w = 5, h = 3;
    // Alpha runs from 200 to 204 and is never zero, which keeps the rule for all-zero alpha out of
    // this test.
    auto color = [](int x, int y) { return std::array<std::uint8_t, 4>{std::uint8_t(40 * x), std::uint8_t(70 * y), std::uint8_t(x + y), std::uint8_t(200 + x)}; };
    std::vector<std::array<std::uint8_t, 4>> map;
    // Entry y * w + x holds the colour of pixel (x, y), so each pixel's index is simply its
    // position.
    for (int i = 0; i < w * h; ++i)
        map.push_back(color(i % w, i / w));
    for (std::uint8_t type : {1, 2, 3, 9, 10, 11})
        for (std::uint8_t descriptor : {0x00, 0x20, 0x10, 0x30})
            for (std::uint8_t bits : {24, 32}) {
                // Drops the run-length bit: 9, 10 and 11 become 1, 2 and 3.
                int const base = type & 7;
                // Mapped and grey pictures have 8-bit pixels, so a second pass for 32 bits would
                // only repeat the first.
                if (base != 2 && bits == 32)
                    continue;
                TgaSpec spec{type, std::uint8_t(base == 2 ? bits : 8), descriptor, 0, {}, 24, "id"};
                if (base == 1)
                    spec.map = map;
                Bytes const stored = store(w, h, descriptor, [&](int x, int y) -> Bytes {
                    auto const c = color(x, y);
                    if (base == 1)
                        return {std::uint8_t(y * w + x)};
                    if (base == 3)
                        return {c[0]};
                    if (bits == 32)
                        return {c[2], c[1], c[0], c[3]};
                    return {c[2], c[1], c[0]};
                });
                std::string const label = "type " + std::to_string(type) + " descriptor " + std::to_string(descriptor)
                    + " bits " + std::to_string(bits);
                Document const document = DocumentIo::read(make_tga(spec, w, h, stored), nullptr);
                ASSERT_EQ(document.width(), w) << label;
                PixelBuffer const& pixels = document.layers().front().pixels();
                // The descriptor gives no alpha bits even for the 32-bit files, and the fourth
                // channel is still expected.
                EXPECT_EQ(pixels.format().channels, base == 2 && bits == 32 ? 4 : 3) << label;
                EXPECT_EQ(document.layers().front().name(), "Background");
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        auto const c = color(x, y);
                        std::uint8_t const* p = pixels.pixel(x, y);
                        // A grey value must be spread over the colour channels, so red and blue
                        // both equal the stored byte.
                        if (base == 3) {
                            EXPECT_EQ(p[0], c[0]) << label;
                            EXPECT_EQ(p[2], c[0]) << label;
                        } else {
                            EXPECT_EQ(p[0], c[0]) << label << " at " << x << "," << y;
                            EXPECT_EQ(p[1], c[1]) << label;
                            EXPECT_EQ(p[2], c[2]) << label;
                        }
                        if (pixels.format().channels == 4) {
                            EXPECT_EQ(p[3], c[3]) << label;
                        }
                    }
                // Only a colour-mapped file leaves a palette on the document; true-colour and grey
                // files must not.
                EXPECT_EQ(document.indexed_palette().has_value(), base == 1) << label;
            }
}

TEST(TgaRead, ColourMapFirstEntryAndAlpha)
{
    // Each entry's red and alpha follow from its number, so a pixel shows which entry it was read
    // from.
    std::vector<std::array<std::uint8_t, 4>> map;
    for (int i = 0; i < 8; ++i)
        map.push_back({std::uint8_t(i * 10), 1, 2, std::uint8_t(i * 30)});
    // Type 1 with 8-bit pixels, top row first, map indices counting from 16 and 32-bit entries.
    TgaSpec spec{1, 8, 0x20, 16, map, 32, ""};
    Document const document = DocumentIo::read(make_tga(spec, 2, 1, {20, 3}), nullptr);
    PixelBuffer const& pixels = document.layers().front().pixels();
    ASSERT_EQ(pixels.format(), PixelFormat::rgba8());
    EXPECT_EQ(pixels.pixel(0, 0)[0], 40); // 20 - 16 = entry 4
    EXPECT_EQ(pixels.pixel(0, 0)[3], 120);
    EXPECT_EQ(pixels.pixel(1, 0)[0], 30); // 3 is below the first index: entry 3
    ASSERT_TRUE(document.indexed_palette());
    // Entry 0 is clear: it is the transparent entry, kept in its place.
    ASSERT_EQ(document.indexed_palette()->colors.size(), 8u);
    EXPECT_EQ(document.indexed_palette()->transparent_index, 0);
    EXPECT_EQ(document.indexed_palette()->colors[1], (RgbColor{10, 1, 2}));
    EXPECT_EQ(document.indexed_palette()->bits_per_index, 8);

    // 24 - 16 = 8 is one past the last of the eight entries.
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(make_tga(spec, 1, 1, {16 + 8}), nullptr); }),
        "TGA pixel references a missing color map entry");
}

TEST(TgaRead, UniformlyZeroAlphaIsOpaqueWithAWarning)
{
    // The descriptor says there are no alpha bits, but the pixels still carry a fourth byte.
    TgaSpec const spec{2, 32, 0x20, 0, {}, 24, ""}; // alpha bits 0 in the descriptor
    std::vector<std::string> warnings;
    Document const zero = DocumentIo::read(make_tga(spec, 2, 1, {1, 2, 3, 0, 4, 5, 6, 0}), &warnings);
    EXPECT_EQ(zero.layers().front().pixels().pixel(1, 0)[3], 255);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "The TGA alpha channel was uniformly zero and was treated as opaque");

    // A single alpha value other than zero is enough to keep the channel as stored, including the
    // zero of the first pixel, and no warning is given.
    warnings.clear();
    Document const kept = DocumentIo::read(make_tga(spec, 2, 1, {1, 2, 3, 0, 4, 5, 6, 9}), &warnings);
    EXPECT_EQ(kept.layers().front().pixels().pixel(0, 0)[3], 0);
    EXPECT_EQ(kept.layers().front().pixels().pixel(1, 0)[3], 9);
    EXPECT_TRUE(warnings.empty());
}

TEST(TgaRead, RefusalsNameTheProblem)
{
    std::vector<std::array<std::uint8_t, 4>> const map{{1, 2, 3, 4}};
    struct Case {
        std::string name;
        Bytes bytes;
        std::string message;
    };
    // Kept under a name because can_read is tried on the same bytes below.
    Bytes sixteen = make_tga({2, 16, 0, 0, {}, 24, ""}, 1, 1, {0, 0});
    // The header and id take 18 + 6 = 24 bytes, so the case that keeps 20 of them ends inside the
    // id.
    Bytes const with_id = make_tga({2, 24, 0, 0, {}, 24, "abcdef"}, 1, 1, {1, 2, 3});
    std::vector<Case> const cases = {
        {"type 4", make_tga({4, 24, 0, 0, {}, 24, ""}, 1, 1, {0, 0, 0}), "File is not a supported TGA image"},
        {"zero width", make_tga({2, 24, 0, 0, {}, 24, ""}, 0, 1, {}), "File is not a supported TGA image"},
        {"12 bits", make_tga({2, 12, 0, 0, {}, 24, ""}, 1, 1, {0}), "File is not a supported TGA image"},
        {"16 bits", sixteen, "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit"},
        {"16-bit map", make_tga({2, 24, 0, 0, map, 16, ""}, 1, 1, {0, 0, 0}), "TGA color maps must be 24-bit or 32-bit"},
        {"mapped without map", make_tga({1, 8, 0, 0, {}, 24, ""}, 1, 1, {0}), "Indexed TGA image is missing its color map"},
        {"mapped 24 bits", make_tga({1, 24, 0, 0, map, 24, ""}, 1, 1, {0, 0, 0}), "Indexed TGA images must be 8-bit"},
        {"grey 24 bits", make_tga({3, 24, 0, 0, {}, 24, ""}, 1, 1, {0, 0, 0}), "Grayscale TGA images must be 8-bit"},
        {"true colour 8 bits", make_tga({2, 8, 0, 0, {}, 24, ""}, 1, 1, {0}), "8-bit true-color TGA images are not supported"},
        {"short id", Bytes(with_id.begin(), with_id.begin() + 20), "TGA data ended unexpectedly"},
    };
    // runtime_error_of returns "no error" when nothing is thrown, so a file that is wrongly
    // accepted fails here too, under its case name.
    for (Case const& c : cases)
        EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(c.bytes, nullptr); }), c.message) << c.name;
    // can_read accepts a 16-bit file that read refuses, so the user can be told what is wrong with
    // it rather than that it is no TGA.
    EXPECT_TRUE(DocumentIo::can_read(sixteen));
    // One byte less than the 18-byte header.
    EXPECT_FALSE(DocumentIo::can_read(Bytes(17, 0)));
}

TEST(TgaRead, RunLengthBombIsRefusedBeforeAllocating)
{
    // 65535 x 65535 pixels from a dozen bytes would be 16 GiB.
    Bytes bomb{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 32, 0x20, 0xFF, 1, 2, 3, 4};
    // The only packet, head 0xFF, repeats one pixel 128 times, far fewer than the header asks for.
    // The reader must notice this from the sizes, before it makes room for the picture.
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(bomb, nullptr); }), "TGA data ended unexpectedly");
    bomb[2] = 2; // raw: the size check comes first too
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(bomb, nullptr); }), "TGA data ended unexpectedly");
}

TEST(TgaRead, TruncationsAndFlipsGiveSentences)
{
    std::vector<std::array<std::uint8_t, 4>> map{{1, 2, 3, 4}, {5, 6, 7, 8}};
    // Every sentence the damaged files below may lead to. A new refusal in the reader has to be
    // added here, or a random flip that reaches it fails the test.
    std::vector<std::string> const sentences = {"TGA data ended unexpectedly", "File is not a supported TGA image",
        "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit",
        "TGA color maps must be 24-bit or 32-bit", "Indexed TGA image is missing its color map",
        "Indexed TGA images must be 8-bit", "Grayscale TGA images must be 8-bit",
        "TGA pixel references a missing color map entry", "8-bit true-color TGA images are not supported"};
    auto reader = [](Bytes const& b) { DocumentIo::read(b, nullptr); };
    // Every shorter prefix must be refused, so the file may not end in spare bytes: its last
    // packet ends with the last byte. This one covers the map and mapped pixels, the next one
    // 32-bit true colour.
    testing::expect_damage_is_refused_cleanly(make_tga({9, 8, 0, 0, map, 32, "x"}, 3, 2, {0, 1, 1, 0, 1, 0}), reader, sentences);
    testing::expect_damage_is_refused_cleanly(make_tga({10, 32, 0x20, 0, {}, 24, ""}, 2, 2, Bytes(16, 7)), reader, sentences);
}

TEST(TgaWrite, RunLengthPacketsStayWithinRows)
{
    Document const flat = testing::document_of(200, 1, PixelFormat::rgba8(), [](int, int) { return std::array<std::uint8_t, 4>{9, 8, 7, 255}; });
    Bytes const bytes = DocumentIo::write(flat);
    // A packet holds at most 128 pixels, so 200 equal ones become 128 + 72. Each packet is one
    // head and four colour bytes, after the 18-byte header.
    ASSERT_EQ(bytes.size(), 18u + 5 + 5);
    EXPECT_EQ(bytes[2], 10);
    EXPECT_EQ(bytes[16], 32);
    // 0x20 for top row first plus 8 alpha bits.
    EXPECT_EQ(bytes[17], 0x28);
    // 0x80 marks a repeat and the low bits hold the count less one: 0xFF is 128 pixels, and 0xC7
    // further on is 72.
    EXPECT_EQ(bytes[18], 0xFF);
    // Pixels are written blue, green, red, alpha.
    EXPECT_EQ((Bytes{bytes[19], bytes[20], bytes[21], bytes[22]}), (Bytes{7, 8, 9, 255}));
    EXPECT_EQ(bytes[23], 0xC7);

    // Two single pixels and then an equal pair, which calls for a raw packet followed by a repeat.
    std::array<std::array<std::uint8_t, 4>, 4> const xyzz{{{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {3, 0, 0, 255}}};
    Document const mixed = testing::document_of(4, 2, PixelFormat::rgba8(), [&](int x, int) { return xyzz[std::size_t(x)]; });
    Bytes const packets = DocumentIo::write(mixed);
    // Head 1 is a raw packet of two pixels and 0x81 a repeat of two, 14 bytes in all for a row.
    Bytes const row{1, 0, 0, 1, 255, 0, 0, 2, 255, 0x81, 0, 0, 3, 255};
    ASSERT_EQ(packets.size(), 18 + 2 * row.size());
    EXPECT_TRUE(std::equal(row.begin(), row.end(), packets.begin() + 18));
    // The second row gives the same bytes again, so its packets start afresh at the row's
    // beginning.
    EXPECT_TRUE(std::equal(row.begin(), row.end(), packets.begin() + 18 + std::ptrdiff_t(row.size())));
}

TEST(TgaWrite, RoundTripsRgbaAndPaletteMode)
{
    // gradient_colour's alpha lies between 1 and 255, so the reader keeps it and the comparison
    // can include it.
    Document const rgba = testing::document_of(37, 11, PixelFormat::rgba8(), testing::gradient_colour);
    Document const back = DocumentIo::read(DocumentIo::write(rgba), nullptr);
    EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(back), testing::layer_rgba(rgba)), 0u);

    Document palette = testing::document_of(4, 2, PixelFormat::rgba8(), [](int x, int y) {
        return std::array<std::uint8_t, 4>{std::uint8_t(x * 60), std::uint8_t(y * 90), 5, 255};
    });
    PaletteEditing editing;
    // Lists the colours in the order of the pixels, so each of the eight pixels has its own entry.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            editing.colors.push_back(RgbColor{std::uint8_t(x * 60), std::uint8_t(y * 90), 5});
    // With a palette set for editing, the writer stores indices and a colour map, as the header
    // bytes below show: map flag 1, type 1, top row first without alpha bits.
    palette.palette_editing() = editing;
    Bytes const bytes = DocumentIo::write(palette);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[17], 0x20);
    Document const indexed = DocumentIo::read(bytes, nullptr);
    // The opaque palette comes back without an alpha channel. layer_rgba fills in 255 for it, so
    // the pixels can still be compared with the RGBA original.
    EXPECT_EQ(indexed.format(), PixelFormat::rgb8());
    ASSERT_TRUE(indexed.indexed_palette());
    EXPECT_EQ(indexed.indexed_palette()->colors, editing.colors);
    EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(indexed), testing::layer_rgba(palette)), 0u);

    // A side of zero is refused on writing. The next case, 65536, is one more than the header's
    // 16-bit size fields can hold.
    EXPECT_EQ(runtime_error_of([] { DocumentIo::write(Document(0, 3, PixelFormat::rgb8())); }), "Cannot write an empty TGA image");
    EXPECT_EQ(runtime_error_of([] { DocumentIo::write(Document(65536, 1, PixelFormat::rgb8())); }),
        "TGA images cannot exceed 65535 pixels per side");
}

} // namespace
} // namespace velmor::tga

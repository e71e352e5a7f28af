/*
 * These tests pin the PCX reader and writer at the level of single bytes, then check them against
 * fixture files. Small builders make a 128-byte header, pixel data and a trailing palette, and
 * DocumentIo::read turns them into a document whose pixels and palette are compared. The write
 * tests look at fixed offsets in the output and read it back through the same reader. Refusals are
 * compared by their full message, and fixture images are also compared with what Qt decodes where
 * Qt can open them.
 */
#include "formats/pcx/pcx_document_io.h"

#include "formats/shared/little_endian.h"
#include "tests/formats/support/format_test_support.h"

#include <gtest/gtest.h>

namespace velmor::pcx {
namespace {

using testing::Bytes;
using testing::runtime_error_of;

// Tests fill this by position, so the order of the fields matters: the window, then encoding, bits
// and planes, then bytes per line. The window's maximum is inclusive, so x_max 4 with x_min 0
// means a width of 5.
struct PcxSpec {
    std::uint16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    std::uint8_t encoding = 1, bits = 8, planes = 1;
    std::uint16_t bytes_per_line = 0;
};

Bytes header(PcxSpec const& s)
{
    Bytes out{10, 5, s.encoding, s.bits};
    for (std::uint16_t v : {s.x_min, s.y_min, s.x_max, s.y_max})
        formats::append_u16_le(out, v);
    // Padding to 65 puts the plane count at offset 65 and the bytes per line at 66 and 67, where
    // the write tests look for them too. The second resize completes the fixed 128 bytes, after
    // which pixel data begins.
    out.resize(65, 0);
    out.push_back(s.planes);
    formats::append_u16_le(out, s.bytes_per_line);
    out.resize(128, 0);
    return out;
}

Bytes with_palette(Bytes file)
{
    // The palette is the last 769 bytes of a file: the marker 12 and 256 entries of three bytes.
    // Red equals the entry's index, so the red of a decoded pixel tells which index was stored.
    // Entry 7 is {7, 248, 3}.
    file.push_back(12);
    for (int i = 0; i < 256; ++i)
        file.insert(file.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
    return file;
}

Bytes concat(Bytes a, Bytes const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With the palette from with_palette this gives back the stored index. Elsewhere it is simply the
// red channel of the first layer.
std::uint8_t red_of(Document const& document, int x, int y)
{
    return document.layers().front().pixels().pixel(x, y)[0];
}

TEST(PcxRead, WindowRunsAndStrides)
{
    // x 10..19 is 10 pixels; 0xFF 7 is 63 sevens running across rows; 0xC0 is
    // an empty run.
    Bytes const runs = with_palette(concat(header({10, 0, 19, 6, 1, 8, 1, 10}), Bytes{0xC0, 9, 0xFF, 7, 0xC7, 3}));
    // The runs give 63 + 7 = 70 bytes, exactly 10 by 7. If the empty run produced even one pixel,
    // every later position would shift and the checks on pixels 62 and 63 would fail.
    Document const document = DocumentIo::read(runs, nullptr);
    EXPECT_EQ(document.width(), 10);
    EXPECT_EQ(document.height(), 7);
    EXPECT_EQ(red_of(document, 0, 0), 7);
    EXPECT_EQ(red_of(document, 2, 6), 7);  // pixel 62
    EXPECT_EQ(red_of(document, 3, 6), 3);  // pixel 63
    ASSERT_TRUE(document.indexed_palette());
    EXPECT_EQ(document.indexed_palette()->colors.size(), 256u);
    EXPECT_EQ(document.indexed_palette()->colors[7], (RgbColor{7, 248, 3}));
    EXPECT_EQ(document.layers().front().name(), "Background");

    // Width 5 with 6 bytes a line: the sixth byte of every line is padding.
    Bytes const padded = with_palette(concat(header({0, 0, 4, 1, 0, 8, 1, 6}), Bytes{1, 2, 3, 4, 5, 99, 6, 7, 8, 9, 10, 99}));
    // Encoding 0 stores bytes as they are, without runs. Pixel (0, 1) must be 6: a reader that
    // advanced by the width instead of the stride would show 99 there.
    Document const p = DocumentIo::read(padded, nullptr);
    EXPECT_EQ(red_of(p, 4, 0), 5);
    EXPECT_EQ(red_of(p, 0, 1), 6);

    // 24 bits: red, green and blue lines of each row.
    Bytes const rgb = concat(header({0, 0, 1, 0, 0, 8, 3, 2}), Bytes{10, 11, 20, 21, 30, 31});
    // Each plane line is two bytes here, so the second pixel takes the second byte of each: 11,
    // 21, 31. No palette follows the data, and none may be reported.
    Document const c = DocumentIo::read(rgb, nullptr);
    EXPECT_FALSE(c.indexed_palette());
    std::uint8_t const* px = c.layers().front().pixels().pixel(1, 0);
    EXPECT_EQ((Bytes{px[0], px[1], px[2]}), (Bytes{11, 21, 31}));
}

TEST(PcxRead, RefusalsNameTheProblem)
{
    struct Case {
        std::string name;
        Bytes bytes;
        std::string message;
    };
    Bytes const pixels{0, 0, 0, 0};
    Bytes no_marker = with_palette(concat(header({0, 0, 1, 1, 0, 8, 1, 2}), pixels));
    // Counting 769 back from the end gives the marker byte. The palette itself is intact, so this
    // shows that the marker is checked and not just the length.
    no_marker[no_marker.size() - 769] = 11;
    Bytes not_pcx = header({});
    not_pcx[0] = 9;
    // Many rows are a bare header, so the reason must be found before any pixel data is needed.
    // The 127 bytes of "short" all hold 10, a valid first byte, leaving length as the only fault.
    // "bomb" claims 65535 by 65535 in three planes, nearly 13 GB, while its two runs give 126
    // bytes. The size also overflows 32 bits, and the answer must still be the ordinary message
    // about missing data.
    std::vector<Case> const cases = {
        {"short", Bytes(127, 10), "PCX file is too short"},
        {"manufacturer", not_pcx, "File is not a PCX image"},
        {"y max below y min", header({0, 6, 3, 5, 1, 8, 1, 4}), "PCX image has invalid dimensions"},
        {"x max below x min", header({5, 0, 3, 5, 1, 8, 1, 4}), "PCX image has invalid dimensions"},
        {"encoding 2", header({0, 0, 1, 1, 2, 8, 1, 2}), "PCX encoding is not supported"},
        {"4 bits", header({0, 0, 1, 1, 1, 4, 1, 2}),
            "Only 8-bit indexed and 24-bit PCX images are supported; convert 16-color PCX files to 256 colors first"},
        {"2 planes", header({0, 0, 1, 1, 1, 8, 2, 2}),
            "Only 8-bit indexed and 24-bit PCX images are supported; convert 16-color PCX files to 256 colors first"},
        {"stride", header({0, 0, 3, 1, 1, 8, 1, 3}), "PCX row stride is smaller than the image width"},
        {"data ends", concat(header({0, 0, 1, 1, 0, 8, 3, 2}), Bytes{1, 2, 3}), "PCX data ended unexpectedly"},
        {"no palette", concat(header({0, 0, 1, 1, 0, 8, 1, 2}), pixels), "PCX file is missing its 256-color palette"},
        {"palette marker", no_marker, "PCX file is missing its 256-color palette"},
        {"bomb", concat(header({0, 0, 65534, 65534, 1, 8, 3, 65535}), Bytes{0xFF, 1, 0xFF, 1}), "PCX data ended unexpectedly"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(c.bytes, nullptr); }), c.message) << c.name;
    // Recognising a file is wider than reading it: 4 bits counts as PCX, so that read can answer
    // with the advice to convert. A depth of 3 is not recognised at all.
    EXPECT_TRUE(DocumentIo::can_read(header({0, 0, 1, 1, 1, 4, 1, 2})));
    EXPECT_FALSE(DocumentIo::can_read(header({0, 0, 1, 1, 1, 3, 1, 2})));
}

TEST(PcxRead, TruncationsAndFlipsGiveSentences)
{
    // This is the complete list of messages handed to the damage helper, so a new message in the
    // reader has to be added here as well.
    std::vector<std::string> const sentences = {"PCX file is too short", "File is not a PCX image",
        "PCX image has invalid dimensions", "PCX encoding is not supported",
        "Only 8-bit indexed and 24-bit PCX images are supported; convert 16-color PCX files to 256 colors first",
        "PCX row stride is smaller than the image width", "PCX data ended unexpectedly",
        "PCX file is missing its 256-color palette"};
    auto reader = [](Bytes const& b) { DocumentIo::read(b, nullptr); };
    // Each 0xC4 pair is a run of 4 bytes, one plane line at stride 4, and 2 rows of 3 planes need
    // exactly these 6 runs. The width is 3, so every line also has a padding byte.
    testing::expect_damage_is_refused_cleanly(concat(header({0, 0, 2, 1, 1, 8, 3, 4}),
        Bytes{0xC4, 1, 0xC4, 2, 0xC4, 3, 0xC4, 4, 0xC4, 5, 0xC4, 6}), reader, sentences);
}

TEST(PcxWrite, RunLengthLines)
{
    struct Case {
        Bytes line, encoded;
    };
    // A run holds at most 63 bytes, so 100 nines split into 63 (0xFF) and 37 (0xC0 + 37 = 0xE5). A
    // single byte of 0xC0 or more needs a run of one, because the bare 0xC5 would be read as a
    // count of 5. Smaller single bytes go out unchanged, and an empty line adds nothing.
    for (Case const& c : {Case{Bytes(100, 9), {0xFF, 9, 0xE5, 9}}, Case{{0xC5}, {0xC1, 0xC5}},
             Case{{1, 2, 2, 0xC0, 0xC0}, {1, 0xC2, 2, 0xC2, 0xC0}}, Case{{}, {}}}) {
        Bytes out;
        append_pcx_rle_line(out, c.line);
        EXPECT_EQ(out, c.encoded);
    }
}

TEST(PcxWrite, PaletteModeWritesOnePlaneAndAFullPalette)
{
    std::vector<RgbColor> const colors{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    Document document = testing::document_of(3, 2, PixelFormat::rgba8(), [&](int x, int y) {
        // x + y runs from 0 to 3 in a 3 by 2 picture, so all four colours appear and each must
        // keep its place in the palette.
        RgbColor const c = colors[std::size_t(x + y) % 4];
        return std::array<std::uint8_t, 4>{c.r, c.g, c.b, 255};
    });
    document.palette_editing() = PaletteEditing{colors, 128, 0};
    Bytes const bytes = DocumentIo::write(document);
    EXPECT_EQ(bytes[65], 1);
    EXPECT_EQ(formats::load_u16_le(bytes.data() + 66), 4); // 3 rounded up to even
    ASSERT_EQ(bytes[bytes.size() - 769], 12);
    for (std::size_t i = 0; i < 256; ++i) {
        std::uint8_t const* entry = bytes.data() + bytes.size() - 768 + 3 * i;
        // The file always has room for 256 entries. Those beyond the four colours must be black,
        // not leftover data.
        RgbColor const expected = i < 4 ? colors[i] : RgbColor{};
        EXPECT_EQ((RgbColor{entry[0], entry[1], entry[2]}), expected) << i;
    }
    Document const back = DocumentIo::read(bytes, nullptr);
    EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(back), testing::layer_rgba(document)), 0u);

    // A transparent pixel is laid over white, as JPEG and BMP lay it, and
    // snaps to the palette colour nearest white (red, the first of three
    // as near); no entry is added for transparency.
    document.layers().front().pixels().pixel(0, 0)[3] = 0;
    // The pixel's own colour must not count once its alpha is 0. By plain squared differences,
    // red, green and blue each lie 2 * 255 * 255 = 130050 from white, and {9, 9, 9} lies 3 * 246 *
    // 246 = 181548 away. The first of the equal three wins.
    document.layers().front().pixels().pixel(0, 0)[1] = 255; // green under the hole
    Bytes const transparent = DocumentIo::write(document);
    // Entry 4 is the first unused one. It would hold a colour if the writer had added one for the
    // transparent pixel.
    EXPECT_EQ(transparent[transparent.size() - 768 + 3 * 4], 0);
    Document const t = DocumentIo::read(transparent, nullptr);
    // The table in the file has 256 entries, yet the four original colours come back, so the black
    // filling is not taken for palette colours.
    EXPECT_EQ(t.indexed_palette()->colors.size(), 4u);
    EXPECT_EQ(red_of(t, 0, 0), 255);
}

TEST(PcxWrite, TrueColourDropsAlphaAndRoundTrips)
{
    Document const opaque = testing::document_of(31, 7, PixelFormat::rgb8(), testing::gradient_colour);
    Bytes const bytes = DocumentIo::write(opaque);
    EXPECT_EQ(bytes[65], 3);
    // The stride is rounded up to an even number, 31 to 32, and the padding byte must not turn up
    // as a pixel in the comparison below.
    EXPECT_EQ(formats::load_u16_le(bytes.data() + 66), 32);
    Document const back = DocumentIo::read(bytes, nullptr);
    EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(back), testing::layer_rgba(opaque)), 0u);

    Document const clear = testing::document_of(2, 1, PixelFormat::rgba8(), [](int, int) { return std::array<std::uint8_t, 4>{200, 100, 50, 0}; });
    // A fully transparent picture still reads back as plain RGB, since alpha has no place in the
    // file.
    EXPECT_EQ(DocumentIo::read(DocumentIo::write(clear), nullptr).format(), PixelFormat::rgb8());

    // One dimension is wrong in each case, a width of 0 and a height of 65536, the nearest values
    // outside the allowed range on either side.
    EXPECT_EQ(runtime_error_of([] { DocumentIo::write(Document(0, 1, PixelFormat::rgb8())); }), "PCX dimensions must be between 1 and 65535");
    EXPECT_EQ(runtime_error_of([] { DocumentIo::write(Document(1, 65536, PixelFormat::rgb8())); }), "PCX dimensions must be between 1 and 65535");
}

// Built once by a lambda that is called on the spot, which lets the map stay const while a loop
// fills it with one shared message. Names are matched exactly, capitals included.
std::map<std::string, std::string> const refused_fixtures = [] {
    std::string const low_bits =
        "Only 8-bit indexed and 24-bit PCX images are supported; convert 16-color PCX files to 256 colors first";
    std::map<std::string, std::string> m;
    for (char const* name : {"CGA_BW.PCX", "CGA_FSD.PCX", "CGA_RGBI.PCX", "CGA_TST1.PCX", "DARKSTAR.PCX", "animals.pcx",
             "rose.pcx", "no-palette-monochrome.pcx", "pil184.pcx", "p_4_planes.pcx", "test-bpp1.pcx", "test-bpp4.pcx"})
        m[name] = low_bits;
    return m;
}();

TEST(PcxFixtures, EveryFileReadsOrIsRefusedWithItsSentence)
{
    // A file that is not in the refused map has to read without an error, so a new fixture needs
    // an entry only if it should be refused.
    for (auto const& path : testing::files_in(testing::fixture("images/pcx"))) {
        std::string const name = path.filename().string();
        if (path.extension() == ".txt")
            continue;
        auto const it = refused_fixtures.find(name);
        if (it != refused_fixtures.end()) {
            EXPECT_EQ(runtime_error_of([&] { DocumentIo::read_file(path, nullptr); }), it->second) << name;
            continue;
        }
        Document const document = DocumentIo::read_file(path, nullptr);
        // Reading from a path names the layer after the file, whereas reading from bytes gives
        // "Background".
        EXPECT_EQ(document.layers().front().name(), path.stem().string()) << name;
        QImage const reference = QImage(QString::fromStdString(path.string()));
        // Qt returns a null image for files it cannot decode. For those, a successful read and the
        // layer name are all that is checked.
        if (!reference.isNull()) {
            EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(document), testing::qimage_rgba(reference)), 0u) << name;
        }
    }
    for (auto const& path : testing::files_in(testing::fixture("images/pcx/bad"))) {
        std::string const message = runtime_error_of([&] { DocumentIo::read_file(path, nullptr); });
        // Damaged files may be refused with any message, but they must be refused. The next check
        // looks for a prefix at position 0, which marks an exception of some other type than
        // runtime_error.
        EXPECT_NE(message, "no error") << path.filename();
        EXPECT_EQ(message.rfind("not a runtime_error", 0), std::string::npos) << message;
    }
}

} // namespace
} // namespace velmor::pcx

/*
 * Checks the BMP reader and writer. For reading, make_bmp turns a BmpSpec and raw rows into file
 * bytes, so a test can set a header field, or spoil a byte afterwards, and compare pixels or the
 * exact error message. For writing, a Document goes through DocumentIo::write and is checked at
 * header offsets, read back, or both. Offsets count from the start of the file: the info header
 * begins at 14 and, when it has 40 bytes, the palette at 54.
 */
#include "formats/bmp/bmp_document_io.h"

#include "formats/palette/palette_files.h"
#include "formats/shared/little_endian.h"
#include "tests/formats/support/format_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmor::bmp {
namespace {

using testing::Bytes;
using testing::runtime_error_of;

// The constructor lets a test write {24, 2, -2} for bits, width and height and leave the rest at a
// plain 40-byte header without compression; masks and file_size are set on a named spec. The
// default of 2835 pixels per metre is 72 per inch: 72 / 0.0254 = 2834.6.
struct BmpSpec {
    BmpSpec(std::uint16_t bits_, std::int32_t width_, std::int32_t height_, std::uint32_t header_size_ = 40,
        std::uint32_t compression_ = 0, std::vector<RgbColor> palette_ = {}, std::uint32_t colors_used_ = 0,
        std::int32_t ppm_ = 2835)
        : bits(bits_), width(width_), height(height_), header_size(header_size_), compression(compression_),
          palette(std::move(palette_)), colors_used(colors_used_), ppm(ppm_)
    {
    }
    std::uint16_t bits;
    std::int32_t width, height;
    std::uint32_t header_size;
    std::uint32_t compression;
    std::vector<RgbColor> palette;
    std::uint32_t colors_used;
    std::int32_t ppm;
    std::vector<std::uint32_t> masks; // written into the header when it is long enough
    std::int64_t file_size = -1;      // -1: the real size
};

WriteOptions options_for(Encoding encoding, PaletteMode mode = PaletteMode::exact)
{
    WriteOptions options;
    options.encoding = encoding;
    options.palette_mode = mode;
    return options;
}

// A bitmap whose stored rows (already padded) follow the palette.
Bytes make_bmp(BmpSpec const& s, Bytes const& rows)
{
    Bytes info;
    formats::append_u32_le(info, s.header_size);
    formats::append_u32_le(info, std::uint32_t(s.width));
    // A negative height, which marks rows stored top to bottom, keeps its bit pattern: -2 becomes
    // 0xFFFFFFFE.
    formats::append_u32_le(info, std::uint32_t(s.height));
    formats::append_u16_le(info, 1);
    formats::append_u16_le(info, s.bits);
    formats::append_u32_le(info, s.compression);
    formats::append_u32_le(info, std::uint32_t(rows.size()));
    formats::append_u32_le(info, std::uint32_t(s.ppm));
    formats::append_u32_le(info, std::uint32_t(s.ppm));
    formats::append_u32_le(info, s.colors_used);
    formats::append_u32_le(info, 0);
    for (std::uint32_t m : s.masks)
        formats::append_u32_le(info, m);
    // The fields above fill 40 bytes and masks follow them. Resizing pads a 108-byte header with
    // zeros and cuts whatever goes past a shorter one, so masks are lost at 40 bytes and size 12
    // leaves only the first 12.
    info.resize(s.header_size, 0);
    // Palette entries are stored blue first, with a fourth byte of zero.
    for (RgbColor const& c : s.palette)
        info.insert(info.end(), {c.b, c.g, c.r, 0});
    std::uint32_t const offset = std::uint32_t(14 + info.size());
    Bytes out{'B', 'M'};
    // Only a negative file_size asks for the real size, so 0 can be written as it is.
    formats::append_u32_le(out, s.file_size < 0 ? std::uint32_t(offset + rows.size()) : std::uint32_t(s.file_size));
    formats::append_u32_le(out, 0);
    formats::append_u32_le(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// Red, green, blue, alpha. Read as a little-endian number, a pixel with these masks has its bytes
// in the order blue, green, red, alpha.
std::vector<std::uint32_t> const standard_masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

TEST(BmpRead, DepthsOrientationsAndAlpha)
{
    // Two rows of 2 pixels, 24 bits: each row padded to 8 bytes.
    Bytes const rows{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    Document const bottom_up = DocumentIo::read(make_bmp({24, 2, 2}, rows));
    Document const top_down = DocumentIo::read(make_bmp({24, 2, -2}, rows));
    EXPECT_EQ(bottom_up.layers().front().name(), "Imported BMP");
    EXPECT_EQ(bottom_up.format(), PixelFormat::rgb8());
    // Bytes 4, 5, 6 are the second pixel of the first stored row, blue first, hence 6, 5, 4. With
    // a positive height that row is the bottom one, y = 1; with a negative height it is y = 0.
    std::uint8_t const* p = bottom_up.layers().front().pixels().pixel(1, 1);
    EXPECT_EQ((Bytes{p[0], p[1], p[2]}), (Bytes{6, 5, 4})); // first stored row at the bottom
    std::uint8_t const* q = top_down.layers().front().pixels().pixel(1, 0);
    EXPECT_EQ((Bytes{q[0], q[1], q[2]}), (Bytes{6, 5, 4}));

    Document const zero_alpha = DocumentIo::read(make_bmp({32, 2, 1}, Bytes{1, 2, 3, 0, 4, 5, 6, 0}));
    EXPECT_EQ(zero_alpha.format(), PixelFormat::rgba8());
    // No alpha mask and a fourth byte of zero throughout: opaque, not invisible.
    EXPECT_EQ(zero_alpha.layers().front().pixels().pixel(0, 0)[3], 255);
    EXPECT_EQ(zero_alpha.layers().front().pixels().pixel(1, 0)[0], 6);
    // Compression 3 with a 108-byte header brings explicit masks, alpha among them, so the fourth
    // byte counts as alpha: 77 comes back as 77.
    BmpSpec v4{32, 1, 1, 108, 3};
    v4.masks = standard_masks;
    EXPECT_EQ(DocumentIo::read(make_bmp(v4, Bytes{1, 2, 3, 77})).layers().front().pixels().pixel(0, 0)[3], 77);

    // 2 bits: four pixels a byte, the left one in the top bits.
    BmpSpec two{2, 5, 1};
    two.palette = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}};
    // The first byte holds 00 01 10 11, entries 0 to 3, and the top bits of the second hold 01,
    // entry 1. Two bytes are padded to a row of 4.
    Document const packed = DocumentIo::read(make_bmp(two, Bytes{0b00011011, 0b01000000, 0, 0}));
    std::vector<int> reds;
    for (int x = 0; x < 5; ++x)
        reds.push_back(packed.layers().front().pixels().pixel(x, 0)[0]);
    EXPECT_EQ(reds, (std::vector<int>{10, 20, 30, 40, 20}));
    ASSERT_TRUE(packed.indexed_palette());
    EXPECT_EQ(packed.indexed_palette()->bits_per_index, 2);
    EXPECT_EQ(packed.indexed_palette()->colors, two.palette);

    // Colours used 0 means the depth's maximum: 256 entries before the pixels.
    BmpSpec full{8, 1, 1};
    full.palette.assign(256, RgbColor{1, 2, 3});
    full.palette[255] = {9, 9, 9};
    EXPECT_EQ(DocumentIo::read(make_bmp(full, Bytes{255, 0, 0, 0})).layers().front().pixels().pixel(0, 0)[0], 9);

    // The last value is the resolution in pixels per metre; 0 is read as 72 per inch.
    Document const resolution = DocumentIo::read(make_bmp({24, 1, 1, 40, 0, {}, 0, 0}, Bytes{0, 0, 0, 0}));
    EXPECT_EQ(resolution.print_settings().horizontal_resolution, 72.0);
    BmpSpec file_size_zero{24, 1, 1};
    file_size_zero.file_size = 0;
    EXPECT_NO_THROW(DocumentIo::read(make_bmp(file_size_zero, Bytes{0, 0, 0, 0})));
}

TEST(BmpRead, RefusalsNameTheProblem)
{
    Bytes const pixel{0, 0, 0, 0};
    BmpSpec masks40{32, 1, 1, 40, 3};
    BmpSpec odd_masks{32, 1, 1, 108, 3};
    odd_masks.masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    BmpSpec palette300{8, 1, 1};
    palette300.colors_used = 300;
    // Says two colours but holds one, so the pixels begin at 58, before the palette would end at
    // 62.
    BmpSpec short_palette{8, 1, 1};
    short_palette.colors_used = 2;
    short_palette.palette = {{1, 1, 1}};
    // Both colours are there, but the pixel below asks for index 2.
    BmpSpec missing{8, 1, 1};
    missing.colors_used = 2;
    missing.palette = {{1, 1, 1}, {2, 2, 2}};
    BmpSpec truncated_file{24, 1, 1};
    truncated_file.file_size = 1000;
    Bytes bad_offset = make_bmp({24, 1, 1}, pixel);
    // Byte 10 is the low byte of the pixel offset: 54 becomes 20, which lies inside the info
    // header.
    bad_offset[10] = 20;
    Bytes not_bm = make_bmp({24, 1, 1}, pixel);
    not_bm[0] = 'X';
    Bytes planes = make_bmp({24, 1, 1}, pixel);
    // The plane count is at 14 + 12 = 26.
    planes[26] = 2;
    struct Case {
        std::string name;
        Bytes bytes;
        std::string message;
    };
    // Each case must get past the checks that come before its own. The core header case therefore
    // carries 60 bytes of rows, for a file well over the 53 bytes that are too short. The lowest
    // height cannot be negated in 32 bits and is refused as a dimension; -2147483647 can, and
    // fails later for lack of pixels. The widest image needs row sizes beyond 32 bits: 2147483647
    // * 4 bytes.
    std::vector<Case> const cases = {
        {"short", Bytes(53, 'B'), "BMP file is too short"},
        {"signature", not_bm, "File is not a BMP image"},
        {"core header", make_bmp({24, 1, 1, 12}, Bytes(60, 0)), "Unsupported BMP DIB header"},
        {"planes", planes, "BMP plane count must be 1"},
        {"zero width", make_bmp({24, 0, 1}, pixel), "BMP dimensions are invalid"},
        {"negative width", make_bmp({24, -3, 1}, pixel), "BMP dimensions are invalid"},
        {"zero height", make_bmp({24, 1, 0}, pixel), "BMP dimensions are invalid"},
        {"lowest height", make_bmp({24, 1, std::numeric_limits<std::int32_t>::min()}, pixel), "BMP dimensions are invalid"},
        {"file size", make_bmp(truncated_file, pixel), "BMP file is truncated"},
        {"offset", bad_offset, "BMP pixel offset is invalid"},
        {"1 bit", make_bmp({1, 1, 1, 40, 0, {{0, 0, 0}, {1, 1, 1}}}, pixel), "Unsupported BMP bit depth"},
        {"16 bits", make_bmp({16, 1, 1}, pixel), "Unsupported BMP bit depth"},
        {"masks after a 40-byte header", make_bmp(masks40, pixel), "Unsupported 32-bit BMP channel masks"},
        {"other masks", make_bmp(odd_masks, pixel), "Unsupported 32-bit BMP channel masks"},
        {"rle24", make_bmp({24, 1, 1, 40, 4}, pixel), "Compressed 24-bit BMP files are not supported"},
        {"rle8", make_bmp({8, 1, 1, 40, 1, std::vector<RgbColor>(256)}, pixel), "Compressed indexed BMP files are not supported"},
        {"palette 300", make_bmp(palette300, pixel), "BMP palette size is invalid"},
        {"palette short", make_bmp(short_palette, pixel), "BMP palette is truncated"},
        {"pixels short", make_bmp({24, 2, 2}, Bytes(12, 0)), "BMP pixel data is truncated"},
        {"32-bit short", make_bmp({32, 2, 1}, Bytes(7, 0)), "BMP pixel data is truncated"},
        {"2^31 wide", make_bmp({32, std::numeric_limits<std::int32_t>::max(), 2}, pixel), "BMP pixel data is truncated"},
        {"huge height", make_bmp({8, 1, -2147483647, 40, 0, std::vector<RgbColor>(256)}, pixel), "BMP pixel data is truncated"},
        {"missing colour", make_bmp(missing, Bytes{2, 0, 0, 0}), "BMP pixel references a missing palette color"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(c.bytes); }), c.message) << c.name;
    }
    // The header should end at 14 + 108 = 122 but the file stops at 100. The stored file size,
    // 126, is too large as well, so the header check has to come first.
    Bytes cut = make_bmp({24, 1, 1, 108}, pixel);
    cut.resize(100);
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(cut); }), "BMP DIB header is truncated");
}

TEST(BmpRead, TruncationsAndFlipsGiveSentences)
{
    // The messages a damaged file may end in; a new refusal in the reader has to be added here.
    std::vector<std::string> const sentences = {"BMP file is too short", "File is not a BMP image",
        "Unsupported BMP DIB header", "BMP DIB header is truncated", "BMP plane count must be 1",
        "BMP dimensions are invalid", "BMP file is truncated", "BMP pixel offset is invalid",
        "Unsupported BMP bit depth", "Unsupported 32-bit BMP channel masks",
        "Compressed 24-bit BMP files are not supported", "Compressed indexed BMP files are not supported",
        "BMP palette size is invalid", "BMP palette is truncated", "BMP pixel data is truncated",
        "BMP pixel references a missing palette color", "Unsupported indexed BMP bit depth"};
    // Three 4-bit pixels take 2 bytes, padded to 4 a row. The indexes are 0, 1, 2 and 1, 2, 1, all
    // within the three colours, so the file is valid before the damage.
    BmpSpec indexed{4, 3, 2};
    indexed.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    indexed.colors_used = 3;
    auto reader = [](Bytes const& b) { DocumentIo::read(b); };
    testing::expect_damage_is_refused_cleanly(make_bmp(indexed, Bytes{0x01, 0x20, 0, 0, 0x12, 0x10, 0, 0}), reader, sentences);
}

Document pixels_document(int width, int height, std::function<RgbColor(int, int)> const& colour)
{
    return testing::document_of(width, height, PixelFormat::rgb8(), [&](int x, int y) {
        RgbColor const c = colour(x, y);
        return std::array<std::uint8_t, 4>{c.r, c.g, c.b, 255};
    });
}

TEST(BmpWrite, EveryEncodingReadsBack)
{
    std::vector<RgbColor> const four{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // At most four colours, so the exact palette fits even the 2-bit encoding. The width of 7
    // makes the row padding matter: 21 bytes become 24 at 24 bits, and 2 bytes become 4 at 2 bits.
    Document const document = pixels_document(7, 3, [&](int x, int y) { return four[std::size_t(x * y + x) % 4]; });
    for (Encoding const encoding : {Encoding::rgba32, Encoding::rgb24, Encoding::indexed8, Encoding::indexed4, Encoding::indexed2}) {
        Bytes const bytes = DocumentIo::write(document, options_for(encoding));
        Document const back = DocumentIo::read(bytes);
        EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(back), testing::layer_rgba(document)), 0u) << int(encoding);
        EXPECT_EQ(formats::load_u32_le(bytes.data() + 2), bytes.size());
    }
    Bytes const rgba = DocumentIo::write(document, WriteOptions{});
    // With default options the header has 108 bytes, so pixels start at 14 + 108 = 122. Rows of 7
    // * 4 = 28 bytes need no padding, which gives 122 + 84 = 206 in all.
    EXPECT_EQ(formats::load_u32_le(rgba.data() + 10), 122u);
    EXPECT_EQ(formats::load_u32_le(rgba.data() + 14), 108u);
    EXPECT_EQ(rgba.size(), 122u + 4 * 7 * 3);
    EXPECT_EQ(formats::load_u32_le(rgba.data() + 70), 0x73524742u);

    // Alpha survives the 32-bit encoding.
    Document const translucent = testing::document_of(5, 2, PixelFormat::rgba8(), testing::gradient_colour);
    Document const back = DocumentIo::read(DocumentIo::write(translucent, WriteOptions{}));
    EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(back), testing::layer_rgba(translucent)), 0u);
}

TEST(BmpWrite, ExactPalettesInOrderOfAppearance)
{
    std::vector<RgbColor> const colours{{9, 9, 9}, {200, 0, 0}, {9, 9, 9}};
    Document const document = pixels_document(3, 1, [&](int x, int) { return colours[std::size_t(x)]; });
    Bytes const bytes = DocumentIo::write(document, options_for(Encoding::indexed2));
    EXPECT_EQ(formats::load_u32_le(bytes.data() + 46), 2u);          // colours used
    EXPECT_EQ(formats::load_u32_le(bytes.data() + 10), 54u + 2 * 4); // not padded to 4 entries
    EXPECT_EQ(bytes.size(), 54u + 8 + 4);                            // one row of 4 bytes
    // Entries in order of first use, each blue, green, red, zero: grey 9 first, then red 200. The
    // second 9, 9, 9 adds none.
    EXPECT_EQ((Bytes(bytes.begin() + 54, bytes.begin() + 62)), (Bytes{9, 9, 9, 0, 0, 0, 200, 0}));
    // Indexes 0, 1, 0 from the top bits down: 00 01 00, then two unused bits.
    EXPECT_EQ(bytes[62], 0b00010000);

    // x * 15 runs from 0 to 240 without a repeat: 17 colours, one more than 4 bits can index.
    Document const seventeen = pixels_document(17, 1, [](int x, int) { return RgbColor{std::uint8_t(x * 15), 0, 0}; });
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::write(seventeen, options_for(Encoding::indexed4)); }),
        "Image has too many colors for exact indexed BMP export");
    Bytes const quantized = DocumentIo::write(seventeen, options_for(Encoding::indexed4, PaletteMode::quantize));
    EXPECT_LE(formats::load_u32_le(quantized.data() + 46), 16u);
    EXPECT_NO_THROW(DocumentIo::read(quantized));
}

TEST(BmpWrite, DocumentPaletteOrderSurvives)
{
    // An 8-bit file whose palette is not in order of appearance.
    BmpSpec spec{8, 2, 1};
    spec.palette = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
    spec.colors_used = 5;
    // Uses entry 3 before entry 1, so a palette rebuilt by first use would differ from the stored
    // one.
    Document const opened = DocumentIo::read(make_bmp(spec, Bytes{3, 1, 0, 0}));
    Bytes const same = DocumentIo::write(opened, options_for(Encoding::indexed8));
    EXPECT_EQ(formats::load_u32_le(same.data() + 46), 5u);
    EXPECT_EQ(DocumentIo::read(same).indexed_palette()->colors, spec.palette);
    // The pixels follow 5 entries of 4 bytes, and the first keeps its old index 3.
    EXPECT_EQ(same[54 + 20], 3);

    // The opened palette has 8-bit indexes. At 4 bits it is not reused, although five colours
    // would fit: a new one is made from the two colours in use, in order of appearance.
    Bytes const fresh = DocumentIo::write(opened, options_for(Encoding::indexed4));
    EXPECT_EQ(DocumentIo::read(fresh).indexed_palette()->colors, (std::vector<RgbColor>{{4, 4, 4}, {2, 2, 2}}));

    WriteOptions no_keep = options_for(Encoding::indexed8);
    no_keep.keep_document_palette = false;
    EXPECT_EQ(DocumentIo::read(DocumentIo::write(opened, no_keep)).indexed_palette()->colors.size(), 2u);
}

TEST(BmpWrite, PaletteFileMode)
{
    QTemporaryDir dir;
    std::filesystem::path const folder = dir.path().toStdString();
    std::vector<RgbColor> const palette{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}};
    palette_io::write_palette_file(folder / "three.gpl", palette, palette_io::PaletteFileFormat::gimp, "");
    // Strong red with little green and blue, so each of the three pixels lies nearest to pure red.
    Document const document = pixels_document(3, 1, [](int x, int) { return RgbColor{std::uint8_t(250 - x), std::uint8_t(x * 5), 3}; });

    WriteOptions options = options_for(Encoding::indexed2, PaletteMode::palette_file);
    options.palette_path = (folder / "three.gpl").string();
    Document const back = DocumentIo::read(DocumentIo::write(document, options));
    EXPECT_EQ(back.indexed_palette()->colors, palette);
    EXPECT_EQ(back.layers().front().pixels().pixel(0, 0)[0], 255); // nearest is red

    // A bitmap is a palette file too.
    BmpSpec bitmap{4, 1, 1};
    bitmap.palette = {{7, 7, 7}, {250, 0, 0}};
    bitmap.colors_used = 2;
    testing::write_bytes(folder / "pal.bmp", make_bmp(bitmap, Bytes{0, 0, 0, 0}));
    options.palette_path = (folder / "pal.bmp").string();
    EXPECT_EQ(DocumentIo::read(DocumentIo::write(document, options)).indexed_palette()->colors, bitmap.palette);

    // Five entries, one more than 2 bits can index. They are equal, so the check counts entries
    // and not distinct colours.
    std::vector<RgbColor> const five(5, RgbColor{1, 2, 3});
    palette_io::write_palette_file(folder / "five.hex", five, palette_io::PaletteFileFormat::hex, "");
    testing::write_bytes(folder / "empty.pal", {});
    testing::write_bytes(folder / "rgb.bmp", make_bmp({24, 1, 1}, Bytes{0, 0, 0, 0}));
    struct Case {
        std::string path, message;
    };
    for (Case const& c : {Case{"", "A palette file is required for indexed BMP palette export"},
             Case{(folder / "none.gpl").string(), "Could not open BMP palette file"},
             Case{(folder / "empty.pal").string(), "Palette file is empty"},
             Case{(folder / "rgb.bmp").string(), "BMP palette file must be an indexed BMP"},
             Case{(folder / "five.hex").string(), "Palette file has too many colors for the selected BMP depth"}}) {
        options.palette_path = c.path;
        EXPECT_EQ(runtime_error_of([&] { DocumentIo::write(document, options); }), c.message) << c.path;
    }
}

TEST(BmpWrite, ResolutionAndRefusals)
{
    Document document = pixels_document(1, 1, [](int, int) { return RgbColor{}; });
    // A resolution of 0 is replaced by 300 per inch on writing: 300 / 0.0254 = 11811. The two axes
    // are stored separately, and 72 gives 2835.
    document.print_settings().horizontal_resolution = 0;
    document.print_settings().vertical_resolution = 72;
    Bytes const bytes = DocumentIo::write(document, options_for(Encoding::rgb24));
    EXPECT_EQ(formats::load_u32_le(bytes.data() + 38), 11811u);
    EXPECT_EQ(formats::load_u32_le(bytes.data() + 42), 2835u);
    EXPECT_EQ(formats::load_u32_le(bytes.data() + 46), 0u);

    // Values outside the enum can arrive through a cast, and must end in a message as well.
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::write(document, options_for(Encoding(7))); }), "Unsupported BMP encoding");
    EXPECT_EQ(runtime_error_of([] { DocumentIo::write(Document(0, 1, PixelFormat::rgb8()), WriteOptions{}); }),
        "Cannot write an empty BMP image");
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::write(document, options_for(Encoding::indexed8, PaletteMode(9))); }),
        "Indexed BMP palette size is invalid");
    EXPECT_EQ(runtime_error_of([] { max_palette_colors(1); }), "Unsupported indexed BMP bit depth");
}

} // namespace
} // namespace velmor::bmp

/*
 * These tests pin how palette files are recognised, read, refused and written, for byte strings
 * built in memory and for real files in the fixtures folder. Small builders assemble each format
 * field by field, and tables of cases pass the bytes to read_palette_bytes and compare the
 * colours, the name or the exact error message. The write tests compare literal output, then send
 * colours through a temporary file and back. The fixture test walks a folder and demands that its
 * files and its two tables match one to one. Messages are compared as whole strings, so rewording
 * one in the reader or writer means changing it here too.
 */
#include "formats/palette/palette_files.h"

#include "formats/shared/little_endian.h"
#include "tests/formats/support/format_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace velmor::palette_io {
namespace {

using testing::Bytes;
using testing::runtime_error_of;

Bytes text(std::string const& s)
{
    return Bytes(s.begin(), s.end());
}

// Each value takes two bytes, high byte first, whatever its size looks like in the list: 257
// becomes 01 01 and 'A' becomes 00 41. That lets one list spell out a whole run of 16-bit fields,
// letters of UTF-16 names included.
Bytes be16s(std::initializer_list<std::uint32_t> values)
{
    Bytes out;
    for (std::uint32_t v : values)
        append_u16_be(out, v);
    return out;
}

// Built from two 16-bit halves, high half first, so 0x00010002 gives 00 01 00 02.
void put_be32(Bytes& out, std::uint32_t v)
{
    append_u16_be(out, v >> 16);
    append_u16_be(out, v & 0xFFFF);
}

void put_float(Bytes& out, float f)
{
    // The bits are copied rather than cast, because reading a float through an integer pointer is
    // undefined behaviour. The integer then goes out high byte first on any host.
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put_be32(out, bits);
}

Bytes ase_color(char const* model, std::vector<float> const& values)
{
    // The name comes first: its length in 16-bit units with the terminator counted, so "A" has
    // length 2, then 'A' and 0. The model that follows must be exactly four characters, which is
    // why "RGB " carries a space.
    Bytes body = be16s({2, 'A', 0});
    body.insert(body.end(), model, model + 4);
    for (float f : values)
        put_float(body, f);
    append_u16_be(body, 0);
    // Block type 1 marks a colour entry. The length after it covers the body alone, not the type
    // or the length itself: for an RGB colour 6 + 4 + 12 + 2 = 24 bytes.
    Bytes block = be16s({1});
    put_be32(block, std::uint32_t(body.size()));
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

Bytes ase(std::vector<Bytes> const& blocks)
{
    Bytes out = text("ASEF");
    append_u16_be(out, 1);
    append_u16_be(out, 0);
    // The count comes from the blocks passed in, so ase({}) is a well-formed file without
    // swatches. That lets a test reach the "no colors" refusal instead of a truncation one.
    put_be32(out, std::uint32_t(blocks.size()));
    for (Bytes const& b : blocks)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

Bytes riff(std::vector<std::pair<std::string, Bytes>> const& chunks)
{
    Bytes out = text("RIFF");
    // The overall size stays 0 in every file built here. The cases that read correctly therefore
    // also show that the reader does not depend on this field.
    formats::append_u32_le(out, 0);
    out.insert(out.end(), {'P', 'A', 'L', ' '});
    for (auto const& [id, data] : chunks) {
        out.insert(out.end(), id.begin(), id.end());
        formats::append_u32_le(out, std::uint32_t(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        // RIFF chunks start on even offsets, so odd data gets one pad byte that its stored size
        // leaves out. The "junk" chunk of 3 bytes in the read test needs this: a reader that
        // skipped only 3 would look for "data" one byte early.
        if (data.size() % 2)
            out.push_back(0);
    }
    return out;
}

Bytes riff_data(std::vector<RgbColor> const& colors)
{
    Bytes data;
    // The version 0x300 is stored low byte first, as 00 03, which is how the hand-written data
    // chunks in the refusal table begin. Entries are four bytes each, the last one a flag byte
    // left at 0.
    formats::append_u16_le(data, 0x300);
    formats::append_u16_le(data, std::uint16_t(colors.size()));
    for (RgbColor c : colors)
        data.insert(data.end(), {c.r, c.g, c.b, 0});
    return data;
}

Bytes act(std::size_t size, std::uint16_t count, std::uint16_t transparent)
{
    Bytes out(768);
    // Bytes count upward and wrap at 256, so entry k starts at 3k: entry 0 is {0, 1, 2}, entry 1
    // is {3, 4, 5}, and entry 85 is {255, 0, 1}. A reader that is off by one byte gives visibly
    // different colours.
    for (std::size_t i = 0; i < 768; ++i)
        out[i] = std::uint8_t(i);
    // Only the 772-byte form carries the count and the transparent index. For other sizes both
    // arguments are ignored, and the resize below pads with zeros, so 770 gives a table with two
    // stray bytes at the end.
    if (size == 772) {
        append_u16_be(out, count);
        append_u16_be(out, transparent);
    }
    out.resize(size);
    return out;
}

TEST(PaletteRead, EveryKindFromItsBytes)
{
    RgbColor const orange{255, 136, 0}, green{0, 170, 17};
    struct Case {
        std::string name;
        Bytes bytes;
        std::vector<RgbColor> colors;
        // The default lets a case leave out the name, which then has to read back as empty.
        std::string palette_name = {};
    };
    Bytes bmp{'B', 'M'};
    formats::append_u32_le(bmp, 0);
    formats::append_u32_le(bmp, 0);
    // The pixel offset is the 14-byte file header, the 40-byte info header and two 4-byte palette
    // entries, 62 in all.
    formats::append_u32_le(bmp, 14 + 40 + 8);
    for (std::uint32_t v : {40u, 1u, 1u}) formats::append_u32_le(bmp, v);
    formats::append_u16_le(bmp, 1);
    formats::append_u16_le(bmp, 8);
    // The fifth value is the number of palette colours in use. With 2 here, the reader must return
    // two colours rather than the 256 that 8 bits could address.
    for (std::uint32_t v : {0u, 4u, 0u, 0u, 2u, 0u}) formats::append_u32_le(bmp, v);
    // BMP palette entries are stored blue, green, red, so 3 2 1 0 reads as {1, 2, 3}. The last
    // four bytes are the single pixel, index 1, padded to a four-byte row.
    bmp.insert(bmp.end(), {3, 2, 1, 0, 6, 5, 4, 0, 1, 0, 0, 0});

    // Several rows pin rounding and skipping. ASE floats scale by 255: 0.5 gives 128 and 0.25
    // gives 64, while NaN and negatives become 0 and 2.0 is held at 255. ACO components scale down
    // from 16 bits, so 257 gives 1, and gray 5000 of 10000 gives 128. CMYK entries are dropped
    // without failing the file as long as another colour remains. In hex text the "#" is optional
    // and the last two of eight digits are ignored.
    std::vector<Case> const cases = {
        {"riff", riff({{"junk", Bytes(3, 0)}, {"data", riff_data({orange, green})}}), {orange, green}},
        {"jasc lf", text("JASC-PAL\nwhatever\n2\n255 136 0\n0 170 17\ntrailing"), {orange, green}},
        {"jasc crlf", text("JASC-PAL\r\n0100\r\n1\r\n0 170 17\r\n"), {green}},
        {"gimp", text("GIMP Palette\nName: Sunset   \nColumns: 4\n# comment\n\n255 136 0 Orange\r\n  0 170  17\n"), {orange, green}, "Sunset"},
        {"gimp with bom", text("\xEF\xBB\xBFGIMP Palette\n1 2 3\n"), {{1, 2, 3}}},
        {"ase", ase({ase_color("RGB ", {1.0f, 0.5f, 0.0f}), ase_color("CMYK", {1, 1, 1, 1}), ase_color("Gray", {0.25f})}),
            {{255, 128, 0}, {64, 64, 64}}},
        {"ase nan", ase({ase_color("RGB ", {std::numeric_limits<float>::quiet_NaN(), 2.0f, -1.0f})}), {{0, 255, 0}}},
        {"aco v1", [] { Bytes b = be16s({1, 3, 0, 65535, 257, 0, 0, 8, 5000, 0, 0, 0, 2, 1, 2, 3, 0}); return b; }(),
            {{255, 1, 0}, {128, 128, 128}}},
        {"aco gray white and black", be16s({1, 2, 8, 0, 0, 0, 0, 8, 10000, 0, 0, 0}), {{255, 255, 255}, {0, 0, 0}}},
        {"aco v2", be16s({2, 1, 0, 65535, 65535, 65535, 0, 0, 2, 'W', 0}), {{255, 255, 255}}},
        {"act 772", act(772, 2, 0), {{0, 1, 2}, {3, 4, 5}}},
        {"bmp", bmp, {{1, 2, 3}, {4, 5, 6}}},
        {"hex", text("#FF8800\n00aa11ff\n\n"), {orange, green}},
        {"hex text of 768 bytes is an act", [] {
             std::string s;
             while (s.size() < 768) s += "000000\n";
             // 110 lines of 7 characters make 770, cut here to exactly 768. The text would parse
             // as hex, so this fixes which rule wins: the size of a colour table decides before
             // the text is considered.
             s.resize(768);
             return text(s);
         }(), {}},
    };
    for (Case const& c : cases) {
        Palette const palette = read_palette_bytes(c.bytes);
        // The expected list for this case is left empty in the table, so it is checked here by
        // count and first entry. The entry holds the character codes of "000", which shows the
        // bytes were taken raw and not parsed as digits.
        if (c.name == "hex text of 768 bytes is an act") {
            EXPECT_EQ(palette.colors.size(), 256u) << c.name;
            EXPECT_EQ(palette.colors[0], (RgbColor{'0', '0', '0'})) << c.name;
            continue;
        }
        EXPECT_EQ(palette.colors, c.colors) << c.name;
        EXPECT_EQ(palette.name, c.palette_name) << c.name;
    }
    // Index 0 is a real transparent entry and must stay distinct from having none, which 0xFFFF
    // stands for. Testing the optional as a number would confuse the two.
    Palette const with_transparent = read_palette_bytes(act(772, 16, 0));
    EXPECT_EQ(with_transparent.colors.size(), 16u);
    EXPECT_EQ(with_transparent.transparent_index, std::optional<std::uint16_t>(0));
    EXPECT_FALSE(read_palette_bytes(act(772, 16, 0xFFFF)).transparent_index);
    // Without the four trailing bytes there is no count, so the full table of 256 is returned.
    EXPECT_EQ(read_palette_bytes(act(768, 0, 0)).colors.size(), 256u);
}

TEST(PaletteRead, RefusalsNameTheProblem)
{
    // 257 entries is one past the limit, so these two strings catch a bound that is off by one.
    // Every entry is valid on its own, leaving the count as the only reason to refuse.
    std::string gimp_257 = "GIMP Palette\n";
    for (int i = 0; i < 257; ++i)
        gimp_257 += "1 2 3\n";
    std::string hex_257;
    for (int i = 0; i < 257; ++i)
        hex_257 += "010203\n";
    struct Case {
        std::string name;
        Bytes bytes;
        std::string message;
    };
    Bytes riff_not_pal = riff({{"data", riff_data({{1, 2, 3}})}});
    // Offset 8 is the first letter of the form type, after "RIFF" and the 4-byte size. The rest of
    // the file stays valid, so only the form can cause the refusal.
    riff_not_pal[8] = 'X';
    std::vector<Case> const cases = {
        {"empty", {}, "Palette file is empty"},
        {"one byte", {'a'}, "Unrecognized palette file format"},
        {"seven digits", text("#FF8800\n1234567\n"), "Unrecognized palette file format"},
        {"act of 770", act(770, 0, 0), "Unrecognized palette file format"},
        {"riff form", riff_not_pal, "Not a RIFF PAL file"},
        {"riff short", text("RIFF1234PAL "), "Not a RIFF PAL file"},
        {"riff truncated chunk", [] { Bytes b = riff({{"data", riff_data({{1, 2, 3}})}}); b.resize(b.size() - 2); return b; }(),
            "PAL data chunk is truncated"},
        {"riff tiny data", riff({{"data", Bytes{0, 3}}, {"pad ", Bytes(8, 0)}}), "PAL data chunk is too short"},
        {"riff count", riff({{"data", Bytes{0, 3, 5, 0, 1, 2, 3, 0}}}), "PAL color count is invalid"},
        {"riff no data", riff({{"junk", Bytes(12, 0)}}), "PAL file does not contain a data chunk"},
        {"riff size wraps", [] { Bytes b = riff({{"junk", Bytes(4, 0)}, {"data", riff_data({{1, 2, 3}})}});
             // Offsets 16 to 19 hold the length of the "junk" chunk, whose data starts at 20.
             // Added in 32 bits, 20 + 0xFFFFFFFF would wrap to 19 and land back inside the file,
             // so the bounds check has to hold for lengths this large.
             b[16] = b[17] = b[18] = b[19] = 0xFF; return b; }(), "PAL data chunk is truncated"},
        {"jasc count 0", text("JASC-PAL\n0100\n0\n"), "JASC PAL header is invalid"},
        {"jasc count 257", text("JASC-PAL\n0100\n257\n"), "JASC PAL header is invalid"},
        {"jasc no count", text("JASC-PAL\n0100\n"), "Not a JASC PAL file"},
        {"jasc entry", text("JASC-PAL\n0100\n1\n1 2 256\n"), "JASC PAL color entry is invalid"},
        {"gimp 300", text("GIMP Palette\n300 0 0\n"), "GIMP palette color entry is invalid"},
        {"gimp empty", text("GIMP Palette\nName: x\n"), "Palette file does not contain any colors"},
        {"gimp 257", text(gimp_257), "Palette file has more than 256 colors"},
        {"hex 257", text(hex_257), "Palette file has more than 256 colors"},
        {"ase short", text("ASEF\0\1\0\0"), "Palette file is truncated"},
        {"ase block", [] { Bytes b = ase({ase_color("RGB ", {1, 1, 1})}); b.resize(b.size() - 1); return b; }(),
            "Adobe swatch exchange file is truncated"},
        {"ase none", ase({}), "Palette file does not contain any colors"},
        {"aco version", be16s({3, 1, 0, 0, 0, 0, 0}), "Unrecognized palette file format"},
        {"aco count", be16s({2, 0, 0, 0, 0, 0, 0, 0}), "Unrecognized palette file format"},
        {"aco v2 name", be16s({2, 1, 0, 1, 1, 1, 0, 0, 9, 'A'}), "Adobe color swatch file is truncated"},
        {"aco cmyk only", be16s({1, 1, 2, 1, 1, 1, 1}), "Palette file does not contain any colors"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(runtime_error_of([&] { read_palette_bytes(c.bytes); }), c.message) << c.name;
    // An empty path has its own message, separate from a path that cannot be opened.
    EXPECT_EQ(runtime_error_of([] { read_palette_file(""); }), "A palette file path is required");
    EXPECT_EQ(runtime_error_of([] { read_palette_file("/nonexistent/x.gpl"); }), "Could not open palette file");
}

TEST(PaletteWrite, BytesOfEveryWritableKind)
{
    std::vector<RgbColor> const three{{1, 2, 3}, {255, 0, 16}, {0, 0, 0}};
    auto as_text = [](Bytes const& b) { return std::string(b.begin(), b.end()); };
    EXPECT_EQ(as_text(write_palette_bytes(three, PaletteFileFormat::jasc_pal, "")),
        "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n255 0 16\r\n0 0 0\r\n");
    // An empty name is replaced by a default in the GIMP header. This format ends lines with a
    // bare line feed, while JASC above uses carriage return and line feed.
    EXPECT_EQ(as_text(write_palette_bytes(three, PaletteFileFormat::gimp, "")),
        "GIMP Palette\nName: Velmor Palette\nColumns: 16\n#\n1 2 3\n255 0 16\n0 0 0\n");
    EXPECT_EQ(as_text(write_palette_bytes(three, PaletteFileFormat::hex, "")), "010203\nff0010\n000000\n");
    Bytes const aco = write_palette_bytes(three, PaletteFileFormat::aco, "");
    // 4 bytes of version and count plus 3 colours of 10 bytes make 34, so one version 1 section is
    // the whole file and no names are stored.
    EXPECT_EQ(aco.size(), 34u);
    // Each 8-bit component is multiplied by 257, so 1, 2, 3 become 257, 514, 771 and 255 would
    // reach exactly 65535. The reader's scaling undoes this without loss.
    EXPECT_EQ((Bytes(aco.begin(), aco.begin() + 14)), be16s({1, 3, 0, 257, 514, 771, 0}));

    std::vector<RgbColor> all(256, RgbColor{7, 8, 9});
    Bytes const table = write_palette_bytes(all, PaletteFileFormat::act, "");
    ASSERT_EQ(table.size(), 772u);
    // The trailer is big-endian: 01 00 is the count 256, and FF FF says that no entry is
    // transparent.
    EXPECT_EQ((Bytes(table.end() - 4, table.end())), (Bytes{0x01, 0x00, 0xFF, 0xFF}));

    EXPECT_EQ(runtime_error_of([] { write_palette_bytes({}, PaletteFileFormat::hex, ""); }), "Cannot save an empty palette");
    std::vector<RgbColor> const too_many(257);
    EXPECT_EQ(runtime_error_of([&] { write_palette_bytes(too_many, PaletteFileFormat::hex, ""); }), "Palette has more than 256 colors");
    // The colours are valid here, so the cast format value is the only thing left to refuse.
    EXPECT_EQ(runtime_error_of([&] { write_palette_bytes(three, PaletteFileFormat(5), ""); }), "Unsupported palette file format");
}

TEST(PaletteWrite, WritableKindsRoundTripColoursAndName)
{
    QTemporaryDir dir;
    std::vector<RgbColor> colors;
    // i * 7 stops at 252, so the 37 colours are all distinct and a change of order shows, while i
    // * i wraps from 16 on and covers low and high values. 37 does not fill a 256-entry table, so
    // the act file has to bring its own count back.
    for (int i = 0; i < 37; ++i)
        colors.push_back(RgbColor{std::uint8_t(i * 7), std::uint8_t(255 - i), std::uint8_t(i * i)});
    for (auto const& [format, extension] : {std::pair{PaletteFileFormat::jasc_pal, "pal"}, std::pair{PaletteFileFormat::gimp, "gpl"},
             std::pair{PaletteFileFormat::hex, "hex"}, std::pair{PaletteFileFormat::act, "act"}, std::pair{PaletteFileFormat::aco, "aco"}}) {
        std::filesystem::path const path = std::filesystem::path(dir.path().toStdString()) / (std::string("p.") + extension);
        write_palette_file(path, colors, format, "Named");
        // The read is given only the path, not the format, so the file just written must be
        // recognised without that help.
        Palette const back = read_palette_file(path);
        EXPECT_EQ(back.colors, colors) << extension;
        // Only the GIMP format carries a palette name. For the others the name passed to the
        // writer is lost, and it reads back as empty.
        EXPECT_EQ(back.name, format == PaletteFileFormat::gimp ? "Named" : "") << extension;
        EXPECT_EQ(palette_format_for_extension(extension), std::optional(format));
    }
    // The lookup ignores case but expects the extension without its dot. "ase" and "bmp" give
    // nothing although both kinds can be read, because they have no writable format.
    EXPECT_EQ(palette_format_for_extension("GPL"), std::optional(PaletteFileFormat::gimp));
    EXPECT_FALSE(palette_format_for_extension(".gpl"));
    EXPECT_FALSE(palette_format_for_extension("ase"));
    EXPECT_FALSE(palette_format_for_extension("bmp"));
    EXPECT_EQ(readable_palette_extensions().size(), 7u);
}

TEST(PaletteFixtures, RealFilesReadWithTheirColours)
{
    struct Expected {
        std::size_t colors;
        std::string name = {};
    };
    // Keys are paths relative to the palettes folder. An entry without a name requires the palette
    // name to read back empty.
    std::map<std::string, Expected> const readable = {
        {"aco/Zeldman-v1.aco", {6}}, {"aco/arne-v20-16.aco", {16}}, {"aco/davis-colors-concrete-pigments.aco", {59}},
        {"aco/material-palette.aco", {256}}, {"aco/acs-rgb.aco", {6}}, {"aco/acs-grayscale.aco", {20}},
        {"act/16pal_v20.act", {16}}, {"act/arne-v20-16.act", {16}}, {"act/iconworkshop.act", {48}},
        {"act/atari-7800-palette-768.act", {256}}, {"ase/control.ase", {2}}, {"ase/palette_simple.ase", {1}},
        {"ase/Big-Red-Barn.ase", {5}}, {"ase/zenit-241.ase", {241}}, {"ase/wisteric-17.ase", {17}},
        {"ase/argyle-socks.ase", {5}}, {"ase/24-colour-palettes.ase", {120}}, {"ase/palette_complex.ase", {7}},
        {"gpl/atari-800xl-palette.gpl", {256, "Atari 800XL Palette"}}, {"gpl/pear36-sep-rn.gpl", {36}},
        {"gpl/pillow-custom_gimp_palette.gpl", {8, "custompalette"}}, {"gpl/pillow-full_gimp_palette.gpl", {256, "fullpalette"}},
        {"pal/jasc-DB16.pal", {16}}, {"pal/jasc-jasc256.pal", {256}}, {"pal/riff-arne-v20-16.pal", {16}},
        {"pal/riff-sample.pal", {256}}, {"hex/pear36.hex", {36}}, {"hex/pear36-transparency.hex", {36}},
        // The version fields are not examined, so its RGB colours read.
        {"ase/bad/unsupported_version.ase", {3}},
    };
    // Kinds of colour the reader does not convert (CMYK, HSB, Lab) leave
    // these without a colour; an empty count file says so too.
    std::map<std::string, std::string> const refused = {
        {"aco/acs-cmyk.aco", "Palette file does not contain any colors"},
        {"aco/acs-utf.aco", "Palette file does not contain any colors"},
        {"aco/acs-utf-new.aco", "Palette file does not contain any colors"},
        {"ase/ADG3-CMYK.ase", "Palette file does not contain any colors"},
        {"ase/3M-Scotchlite-Serie-580_680.ase", "Palette file does not contain any colors"},
        {"ase/palette_pantones.ase", "Palette file does not contain any colors"},
        {"gpl/pillow-test.gpl", "Palette file does not contain any colors"},
        {"pal/jasc-empty.pal", "JASC PAL header is invalid"},
        {"hex/behr.hex", "Palette file has more than 256 colors"},
        {"gpl/bad/pillow-bad_palette_entry.gpl", "GIMP palette color entry is invalid"},
        {"gpl/bad/pillow-bad_palette_file.gpl", "GIMP palette color entry is invalid"},
    };
    std::size_t seen = 0;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(testing::fixture("palettes"))) {
        std::string const relative = std::filesystem::relative(entry.path(), testing::fixture("palettes")).string();
        // Directories and files lying directly in the palettes folder are passed over. Only files
        // inside a subfolder have to be listed in a table.
        if (!entry.is_regular_file() || relative.find('/') == std::string::npos)
            continue;
        ++seen;
        if (auto const it = refused.find(relative); it != refused.end()) {
            EXPECT_EQ(runtime_error_of([&] { read_palette_file(entry.path()); }), it->second) << relative;
            continue;
        }
        auto const it = readable.find(relative);
        // A file in neither table stops the test here, so adding a fixture also means adding its
        // expected result. The iterator must not be dereferenced below if this fails, hence an
        // assertion that returns.
        ASSERT_NE(it, readable.end()) << relative << " is not in the table";
        // Reading inside runtime_error_of turns a thrown error into a message reported with the
        // file's name, and the loop goes on to the remaining files. "no error" is what it returns
        // when nothing was thrown.
        std::string const message = runtime_error_of([&] {
            Palette const palette = read_palette_file(entry.path());
            EXPECT_EQ(palette.colors.size(), it->second.colors) << relative;
            EXPECT_EQ(palette.name, it->second.name) << relative;
        });
        EXPECT_EQ(message, "no error") << relative;
    }
    // This catches the opposite gap, a table entry whose file is gone. A path listed in both
    // tables fails as well, since it is counted twice in the sum but seen once.
    EXPECT_EQ(seen, readable.size() + refused.size());

    // Named swatches pin the colour conversions.
    Palette const gray = read_palette_file(testing::fixture("palettes/aco/acs-grayscale.aco"));
    EXPECT_EQ(gray.colors.front(), (RgbColor{255, 255, 255})); // "White" holds 0
    EXPECT_EQ(gray.colors.back(), (RgbColor{0, 0, 0}));        // "Black" holds 10000
}

} // namespace
} // namespace velmor::palette_io

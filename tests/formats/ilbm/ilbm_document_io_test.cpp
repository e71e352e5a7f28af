/*
 * Checks the ILBM reader and writer mostly on files built byte by byte in memory, so that each
 * header field, plane bit and chunk size can be set or broken on purpose. A spec gives the header
 * values, the planar helpers turn rows of indices or colours into body bytes, and make_ilbm wraps
 * both into a FORM. The tests read the result back and compare pixels, palettes, warnings or the
 * exact error sentence. Writer tests look at fixed byte offsets in the output and then read it
 * again. The last test runs over the fixture files on disk.
 */
#include "formats/ilbm/ilbm_document_io.h"

#include "formats/palette/palette_files.h"
#include "formats/psd/primitives/packbits.h"
#include "tests/formats/support/format_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <numeric>

namespace velmor::ilbm {
namespace {

using testing::Bytes;
using testing::runtime_error_of;

// Header values and optional chunks for make_ilbm. The tests fill it by position, as in {"ILBM",
// 3, 1, 2, 2, 0, 0, ramp(4), {}}, so the order of the fields must not change: that one is 3 by 1,
// 2 planes, masking 2, no compression, transparent index 0, four colours and no CAMG.
struct IlbmSpec {
    std::string form = "ILBM";
    int width = 1, height = 1;
    // Masking 1 announces a mask plane after the colour planes of each row, and 2 a transparent
    // colour index. Compression 1 is ByteRun1. Nothing ties these to the body, so the caller must
    // pass bytes that match, or that fail to on purpose.
    std::uint8_t planes = 1, masking = 0, compression = 0;
    std::uint16_t transparent = 0;
    // An empty palette still gives a CMAP chunk, with a size of zero.
    std::vector<RgbColor> palette;
    // Without a value no CAMG chunk is written, which differs from writing one that holds 0.
    std::optional<std::uint32_t> camg;
};

void put_u32(Bytes& out, std::uint32_t v)
{
    append_u16_be(out, v >> 16);
    append_u16_be(out, v & 0xFFFF);
}

// Appends one chunk: a four-character id, a big-endian size and the data. The size counts the data
// without the padding byte, so 9 bytes of colours are stored as size 9 and take 10 bytes.
void put_chunk(Bytes& out, char const* id, Bytes const& data)
{
    // Exactly four characters are copied, so a shorter id needs its own trailing space, as in "PBM
    // " for the form type.
    out.insert(out.end(), id, id + 4);
    put_u32(out, std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2)
        out.push_back(0);
}

// Builds a whole file from the spec, with the body taken as it is: no packing and no check against
// width, height or planes. BMHD comes first, so its 20 data bytes sit at offsets 20 to 39, after
// 12 bytes of form header and 8 of chunk header.
Bytes make_ilbm(IlbmSpec const& s, Bytes const& body)
{
    Bytes bmhd;
    append_u16_be(bmhd, std::uint32_t(s.width));
    append_u16_be(bmhd, std::uint32_t(s.height));
    put_u32(bmhd, 0);
    // These land at BMHD offsets 8, 9 and 10, followed by a zero byte. The transparent index then
    // takes offsets 12 and 13.
    bmhd.insert(bmhd.end(), {s.planes, s.masking, s.compression, 0});
    append_u16_be(bmhd, s.transparent);
    bmhd.insert(bmhd.end(), {1, 1});
    append_u16_be(bmhd, std::uint32_t(s.width));
    append_u16_be(bmhd, std::uint32_t(s.height));
    Bytes cmap;
    for (RgbColor c : s.palette)
        cmap.insert(cmap.end(), {c.r, c.g, c.b});
    Bytes chunks;
    put_chunk(chunks, "BMHD", bmhd);
    put_chunk(chunks, "CMAP", cmap);
    if (s.camg) {
        Bytes camg;
        put_u32(camg, *s.camg);
        put_chunk(chunks, "CAMG", camg);
    }
    // BODY has to stay last: several tests cut it, rename it or insert a chunk before it by
    // counting back from the end of the file over its data and its 8-byte header.
    put_chunk(chunks, "BODY", body);
    Bytes out{'F', 'O', 'R', 'M'};
    // The form size covers the four-byte form type and the chunks, but not "FORM" or the size
    // itself, so it equals the file size less 8.
    put_u32(out, std::uint32_t(chunks.size() + 4));
    out.insert(out.end(), s.form.begin(), s.form.end());
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// Rows of palette indices as interleaved planes (plus an optional mask row).
Bytes planar(std::vector<std::vector<int>> const& rows, int planes, std::vector<std::vector<int>> const* mask = nullptr)
{
    Bytes out;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // Each plane row is a whole number of 16-bit words: 5 pixels take 2 bytes, 16 take 2 and
        // 17 take 4.
        std::size_t const row_bytes = 2 * ((rows[y].size() + 15) / 16);
        // Appends one plane row, asking bit_of for each x. The leftmost pixel is the top bit: x =
        // 9 sets 0x40 in byte 1. Bits past the width stay zero.
        auto add_plane = [&](auto bit_of) {
            Bytes plane(row_bytes, 0);
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                if (bit_of(x))
                    plane[x / 8] |= std::uint8_t(0x80 >> (x % 8));
            out.insert(out.end(), plane.begin(), plane.end());
        };
        // The lowest bit of the index goes in the first plane, so index 5 in three planes sets
        // planes 0 and 2. Higher bits than the planes can hold are dropped.
        for (int k = 0; k < planes; ++k)
            add_plane([&](std::size_t x) { return (rows[y][x] >> k) & 1; });
        if (mask)
            add_plane([&](std::size_t x) { return (*mask)[y][x] != 0; });
    }
    return out;
}

// Makes n colours that can be told apart by red alone, which is what lets red_at stand for the
// whole colour. Red is 4i + 2, so it stays distinct up to 64 entries; blue, at 7i + 1, already
// wraps for the later entries of a 48-colour ramp.
std::vector<RgbColor> ramp(int n)
{
    std::vector<RgbColor> colors;
    for (int i = 0; i < n; ++i)
        colors.push_back(RgbColor{std::uint8_t(i * 4 + 2), std::uint8_t(200 - i), std::uint8_t(i * 7 + 1)});
    return colors;
}

std::uint8_t red_at(Document const& d, int x, int y)
{
    return d.layers().front().pixels().pixel(x, y)[0];
}

TEST(IlbmRead, PlanesMasksAndPalettes)
{
    // Row 0 is 17 wide so that its last pixel falls in the second word of each plane row, and
    // holds index 31 so that all five planes are used.
    std::vector<std::vector<int>> const rows{{0, 1, 2, 3, 31, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, std::vector<int>(17, 8)};
    IlbmSpec spec;
    spec.width = 17;
    spec.height = 2;
    spec.planes = 5;
    spec.palette = ramp(32);
    Bytes const body = planar(rows, 5);
    EXPECT_EQ(body.size(), 2u * 5 * 4); // 17 pixels: plane rows of two words
    Document const plain = DocumentIo::read(make_ilbm(spec, body), nullptr);
    EXPECT_EQ(plain.format(), PixelFormat::rgb8());
    EXPECT_EQ(plain.layers().front().name(), "Background");
    for (int x = 0; x < 17; ++x)
        EXPECT_EQ(red_at(plain, x, 0), spec.palette[std::size_t(rows[0][std::size_t(x)])].r) << x;
    ASSERT_TRUE(plain.indexed_palette());
    EXPECT_EQ(plain.indexed_palette()->colors, spec.palette);

    // Extra half-brite doubles a 32-entry palette with halved copies.
    spec.camg = 0x80;
    std::vector<std::string> warnings;
    Document const ehb = DocumentIo::read(make_ilbm(spec, body), &warnings);
    ASSERT_EQ(ehb.indexed_palette()->colors.size(), 64u);
    RgbColor const eight = spec.palette[8];
    // Entry 40 is the half-bright copy of entry 8 (32 + 8): (34, 192, 57) becomes (17, 96, 28),
    // with odd values rounded down.
    EXPECT_EQ(ehb.indexed_palette()->colors[40], (RgbColor{std::uint8_t(eight.r / 2), std::uint8_t(eight.g / 2), std::uint8_t(eight.b / 2)}));
    EXPECT_EQ(warnings, std::vector<std::string>{"Extra-halfbrite (EHB) palette expanded to 64 colors"});
    spec.palette = ramp(48);
    // Emptied so that the count below belongs to this read alone. A 48-entry map is over 32 and
    // keeps its size, but still gives one warning.
    warnings.clear();
    EXPECT_EQ(DocumentIo::read(make_ilbm(spec, body), &warnings).indexed_palette()->colors.size(), 48u);
    EXPECT_EQ(warnings.size(), 1u);

    // An index past the palette takes the last entry.
    spec.palette = ramp(4);
    spec.camg.reset();
    // Pixel 4 has index 31, so with four colours it must show entry 3, whose red is 14. CAMG is
    // cleared first to keep the halved copies out of this.
    EXPECT_EQ(red_at(DocumentIo::read(make_ilbm(spec, body), nullptr), 4, 0), spec.palette[3].r);

    // Masking 2: the transparent colour; masking 1: the extra mask plane.
    IlbmSpec keyed{"ILBM", 3, 1, 2, 2, 0, 0, ramp(4), {}};
    Document const transparent = DocumentIo::read(make_ilbm(keyed, planar({{0, 1, 0}}, 2)), nullptr);
    ASSERT_EQ(transparent.format(), PixelFormat::rgba8());
    EXPECT_EQ(transparent.layers().front().pixels().pixel(0, 0)[3], 0);
    EXPECT_EQ(transparent.layers().front().pixels().pixel(1, 0)[3], 255);
    // A 32-colour map whose colour 0 is transparent keeps all 32 colours in
    // their places: every later index still names its own colour, and a
    // save writes the same map, indices and transparent colour.
    IlbmSpec sprite{"ILBM", 32, 1, 5, 2, 0, 0, ramp(32), {}};
    std::vector<int> every_index(32);
    std::iota(every_index.begin(), every_index.end(), 0);
    Document opened = DocumentIo::read(make_ilbm(sprite, planar({every_index}, 5)), nullptr);
    ASSERT_TRUE(opened.indexed_palette());
    EXPECT_EQ(opened.indexed_palette()->colors, sprite.palette);
    EXPECT_EQ(opened.indexed_palette()->transparent_index, 0);
    EXPECT_EQ(opened.layers().front().pixels().pixel(0, 0)[3], 0);
    EXPECT_EQ(red_at(opened, 31, 0), sprite.palette[31].r);
    // The palette read from the file is set for editing before the save, so that the writer keeps
    // its order and the indices can be compared.
    opened.palette_editing() = PaletteEditing{opened.indexed_palette()->colors, 128, 1};
    Bytes const saved = DocumentIo::write(opened);
    // Five planes hold exactly 32 entries. Had the writer appended a transparent entry instead of
    // reusing colour 0, there would be 33 and it would need six.
    EXPECT_EQ(saved[20 + 8], 5);  // planes
    EXPECT_EQ(saved[20 + 9], 2);  // masking: transparent colour
    EXPECT_EQ(saved[20 + 13], 0); // colour 0, as the file had it
    Document const again = DocumentIo::read(saved, nullptr);
    EXPECT_EQ(again.indexed_palette()->colors, sprite.palette);
    EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(again), testing::layer_rgba(opened)), 0u);
    IlbmSpec masked{"ILBM", 3, 1, 2, 1, 0, 0, ramp(4), {}};
    // A set mask bit means opaque, so only the middle pixel becomes transparent.
    std::vector<std::vector<int>> const mask{{1, 0, 1}};
    Document const plane_mask = DocumentIo::read(make_ilbm(masked, planar({{0, 1, 2}}, 2, &mask)), nullptr);
    EXPECT_EQ(plane_mask.layers().front().pixels().pixel(0, 0)[3], 255);
    EXPECT_EQ(plane_mask.layers().front().pixels().pixel(1, 0)[3], 0);
    EXPECT_EQ(red_at(plane_mask, 2, 0), masked.palette[2].r);
}

TEST(IlbmRead, ChunkyFormsAndByteRun1)
{
    // PBM rows are padded to an even length: width 3 takes 4 bytes.
    IlbmSpec pbm{"PBM ", 3, 2, 8, 0, 0, 0, ramp(8), {}};
    // The 99s are the padding bytes. If they were taken for pixels, row 1 would begin with 99
    // instead of 4.
    Document const chunky = DocumentIo::read(make_ilbm(pbm, Bytes{1, 2, 3, 99, 4, 5, 6, 99}), nullptr);
    EXPECT_EQ(red_at(chunky, 2, 0), pbm.palette[3].r);
    EXPECT_EQ(red_at(chunky, 0, 1), pbm.palette[4].r);
    pbm.masking = 1; // no mask data in a PBM: opaque
    EXPECT_EQ(DocumentIo::read(make_ilbm(pbm, Bytes{1, 2, 3, 99, 4, 5, 6, 99}), nullptr).layers().front().pixels().pixel(0, 0)[3], 255);

    // One stream across rows; bytes left over are accepted, a run past the
    // size is not.
    IlbmSpec packed{"PBM ", 4, 2, 8, 0, 1, 0, ramp(8), {}};
    // 0xF9 repeats the next byte 257 - 249 = 8 times, which fills both rows of 4 in a single run.
    // The four bytes after it are the leftovers. 0xF8 below repeats 9 times, one more than the
    // image holds.
    Document const runs = DocumentIo::read(make_ilbm(packed, Bytes{0xF9, 5, 0x00, 2, 0x80, 7}), nullptr);
    EXPECT_EQ(red_at(runs, 3, 1), packed.palette[5].r);
    EXPECT_EQ(red_at(runs, 0, 0), packed.palette[5].r);
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(make_ilbm(packed, Bytes{0xF8, 5}), nullptr); }),
        "PSD PackBits row decoded to the wrong length");
}

TEST(IlbmRead, RefusalsNameTheProblem)
{
    IlbmSpec ok{"ILBM", 2, 1, 1, 0, 0, 0, ramp(2), {}};
    Bytes const body = planar({{0, 1}}, 1);
    // Changes one copy of the good spec but keeps the same two-byte body, so each case differs
    // from a readable file just in the fields its lambda sets.
    auto with = [&](auto change) {
        IlbmSpec s = ok;
        change(s);
        return make_ilbm(s, body);
    };
    Bytes no_body(make_ilbm(ok, body));
    // Ten bytes are the 8-byte header and the 2 data bytes of BODY, so the data now stops after
    // CMAP while the form size still counts them.
    no_body.resize(no_body.size() - 10); // BODY runs past the end: the walk ends quietly
    struct Case {
        std::string name;
        Bytes bytes;
        std::string message;
    };
    // The expected text is compared whole. "no palette" has an empty CMAP rather than none, "short
    // body" needs 4 bytes and has 2, and "bomb" claims 8192 * 8 * 65535 bytes, about 4 GB. Read as
    // PackBits, the bomb's first byte 0x40 would open a literal run of 65, yet the expected
    // sentence is the one about the body, not one from PackBits.
    std::vector<Case> const cases = {
        {"not iff", Bytes(12, 'F'), "File is not an IFF ILBM image"},
        {"no body", no_body, "IFF ILBM file is missing its BMHD or BODY chunk"},
        {"zero width", with([](IlbmSpec& s) { s.width = 0; }), "IFF ILBM image has invalid dimensions"},
        {"ham", with([](IlbmSpec& s) { s.camg = 0x804; }), "HAM-mode IFF images are not supported yet"},
        {"compression 2", with([](IlbmSpec& s) { s.compression = 2; }), "IFF ILBM compression is not supported"},
        {"pbm 4 planes", with([](IlbmSpec& s) { s.form = "PBM "; s.planes = 4; }), "Only 8-bit IFF PBM images are supported"},
        {"16 planes", with([](IlbmSpec& s) { s.planes = 16; }), "Only 1-8 and 24 bitplane IFF ILBM images are supported"},
        {"no palette", with([](IlbmSpec& s) { s.palette.clear(); }), "IFF ILBM file is missing its CMAP palette"},
        {"short body", with([](IlbmSpec& s) { s.height = 2; }), "IFF ILBM body data ended unexpectedly"},
        {"bomb", with([](IlbmSpec& s) { s.width = 65535; s.height = 65535; s.planes = 8; s.compression = 1; }),
            "IFF ILBM body data ended unexpectedly"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(c.bytes, nullptr); }), c.message) << c.name;
    // Twelve bytes are enough to decide: the form type at offset 8 settles it, and no chunk has to
    // follow.
    EXPECT_TRUE(DocumentIo::can_read(Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'C', 'B', 'M'}));
    EXPECT_FALSE(DocumentIo::can_read(Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'R', 'G', 'B', '8'}));

    // A chunk size near 2^32 must not wrap the walk back into the file.
    Bytes wrapped = make_ilbm(ok, body);
    Bytes junk{'J', 'U', 'N', 'K', 0xFF, 0xFF, 0xFF, 0xFF};
    // JUNK goes in at offset 12 and its data starts at 20, where BMHD now begins. In 32-bit
    // arithmetic 20 + 0xFFFFFFFF plus the padding byte comes back to 20, so a wrapped walk would
    // find every chunk and read the file without an error.
    wrapped.insert(wrapped.begin() + 12, junk.begin(), junk.end());
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(wrapped, nullptr); }), "IFF ILBM file is missing its BMHD or BODY chunk");

    // A form size that ends inside the BODY: the chunk starts within the
    // form and the file holds it whole, so it is read.
    Bytes understated = make_ilbm(ok, body);
    psd::BigEndianWriter short_form;
    // The right form size less the two body bytes, so the form ends just where the BODY data
    // starts.
    short_form.write_u32(std::uint32_t(understated.size() - 8 - body.size()));
    std::copy(short_form.bytes().begin(), short_form.bytes().end(), understated.begin() + 4);
    EXPECT_EQ(red_at(DocumentIo::read(understated, nullptr), 1, 0), ramp(2)[1].r);

    // A CAMG shorter than its 32-bit value: its reading ran into the next
    // chunk, so the walk ends there and the BODY after it is never reached.
    Bytes short_camg = make_ilbm(ok, body);
    Bytes const camg{'C', 'A', 'M', 'G', 0, 0, 0, 2, 0, 0};
    // Start of the BODY header: back over the data, its padding byte if there is one, and 8 bytes
    // of id and size.
    std::size_t const body_at = short_camg.size() - body.size() - (body.size() % 2) - 8;
    short_camg.insert(short_camg.begin() + std::ptrdiff_t(body_at), camg.begin(), camg.end());
    psd::BigEndianWriter form_size;
    // The form size is brought up to date after the insertion, which leaves the short CAMG as the
    // one thing wrong with the file.
    form_size.write_u32(std::uint32_t(short_camg.size() - 8));
    std::copy(form_size.bytes().begin(), form_size.bytes().end(), short_camg.begin() + 4);
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(short_camg, nullptr); }), "IFF ILBM file is missing its BMHD or BODY chunk");
}

// Rows of RGB pixels as 24 deep planes (red bits 0-7, green, blue), plus an
// optional mask plane.
Bytes deep_planar(std::vector<std::vector<RgbColor>> const& rows, std::vector<std::vector<int>> const* mask = nullptr)
{
    std::vector<std::vector<int>> red, green, blue;
    for (auto const& row : rows) {
        red.emplace_back();
        green.emplace_back();
        blue.emplace_back();
        for (RgbColor c : row) {
            red.back().push_back(c.r);
            green.back().push_back(c.g);
            blue.back().push_back(c.b);
        }
    }
    Bytes out;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (auto const* channel : {&red, &green, &blue}) {
            Bytes const planes = planar({(*channel)[y]}, 8);
            out.insert(out.end(), planes.begin(), planes.end());
        }
        if (mask) {
            Bytes const plane = planar({(*mask)[y]}, 1);
            out.insert(out.end(), plane.begin(), plane.end());
        }
    }
    return out;
}

TEST(IlbmRead, DeepPlanesAndContiguousPlanes)
{
    std::vector<std::vector<RgbColor>> const colours{{{255, 0, 7}, {1, 128, 254}, {90, 91, 92}}, {{0, 0, 0}, {17, 34, 51}, {255, 255, 255}}};
    IlbmSpec deep{"ILBM", 3, 2, 24, 0, 0, 0, {}, {}};
    // Compares every colour, including pixels that the mask makes transparent, so those must keep
    // their RGB. A failed ASSERT leaves just this lambda, and the test goes on after the call.
    auto expect_colours = [&](Document const& document, bool alpha) {
        ASSERT_EQ(document.format(), alpha ? PixelFormat::rgba8() : PixelFormat::rgb8());
        EXPECT_FALSE(document.indexed_palette());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                std::uint8_t const* p = document.layers().front().pixels().pixel(x, y);
                RgbColor const c = colours[std::size_t(y)][std::size_t(x)];
                EXPECT_EQ((RgbColor{p[0], p[1], p[2]}), c) << x << "," << y;
            }
    };
    expect_colours(DocumentIo::read(make_ilbm(deep, deep_planar(colours)), nullptr), false);

    // ByteRun1 over the same rows, and a mask plane after the colour planes.
    std::vector<std::vector<int>> const mask{{1, 0, 1}, {0, 1, 1}};
    Bytes const masked = deep_planar(colours, &mask);
    IlbmSpec packed = deep;
    packed.masking = 1;
    packed.compression = 1;
    // The whole body is packed as a single stream, so a run may cross from one plane or row into
    // the next.
    Document const back = DocumentIo::read(make_ilbm(packed, psd::encode_packbits_row(masked)), nullptr);
    expect_colours(back, true);
    EXPECT_EQ(back.layers().front().pixels().pixel(1, 0)[3], 0);
    EXPECT_EQ(back.layers().front().pixels().pixel(2, 1)[3], 255);
    // A deep file's transparent colour cannot be a palette index: opaque.
    IlbmSpec keyed = deep;
    keyed.masking = 2;
    EXPECT_EQ(DocumentIo::read(make_ilbm(keyed, deep_planar(colours)), nullptr).format(), PixelFormat::rgb8());

    // ACBM: each plane whole, one after the other, in an ABIT chunk.
    std::vector<std::vector<int>> const indices{{1, 2, 3, 0, 5}, {7, 6, 5, 4, 3}};
    Bytes const interleaved = planar(indices, 3);
    std::size_t const plane_row = 2;
    Bytes contiguous;
    // In the interleaved data, plane k of row y starts at (y * 3 + k) * 2. Taking k in the outer
    // loop gathers both rows of plane 0, then of plane 1, then of plane 2; plane 1 of row 1, for
    // example, comes from byte 8.
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t y = 0; y < 2; ++y)
            contiguous.insert(contiguous.end(), interleaved.begin() + std::ptrdiff_t((y * 3 + k) * plane_row),
                interleaved.begin() + std::ptrdiff_t((y * 3 + k + 1) * plane_row));
    IlbmSpec acbm{"ACBM", 5, 2, 3, 0, 0, 0, ramp(8), {}};
    Bytes file = make_ilbm(acbm, contiguous);
    std::size_t const body_at = file.size() - contiguous.size() - 8;
    // make_ilbm names the chunk BODY, so its id is overwritten in place. The 12 data bytes need no
    // padding, which is why body_at counts just the data and the header.
    std::memcpy(file.data() + body_at, "ABIT", 4);
    Document const from_acbm = DocumentIo::read(file, nullptr);
    IlbmSpec ilbm = acbm;
    ilbm.form = "ILBM";
    Document const from_ilbm = DocumentIo::read(make_ilbm(ilbm, interleaved), nullptr);
    EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(from_acbm), testing::layer_rgba(from_ilbm)), 0u);
    EXPECT_EQ(red_at(from_acbm, 4, 1), ramp(8)[3].r);
    IlbmSpec packed_acbm = acbm;
    packed_acbm.compression = 1; // ACBM is never compressed
    Bytes packed_file = make_ilbm(packed_acbm, contiguous);
    // body_at still fits, because the compression field changes one byte and moves nothing.
    std::memcpy(packed_file.data() + body_at, "ABIT", 4);
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(packed_file, nullptr); }), "IFF ILBM compression is not supported");
    // An ACBM without its ABIT chunk has no pixels.
    EXPECT_EQ(runtime_error_of([&] { DocumentIo::read(make_ilbm(acbm, contiguous), nullptr); }),
        "IFF ILBM file is missing its BMHD or BODY chunk");
}

TEST(IlbmRead, TruncationsAndFlipsGiveSentences)
{
    // The sentences a damaged file may end in. Some begin with PSD because a compressed body is
    // unpacked by the PackBits code shared with that format.
    std::vector<std::string> const sentences = {"File is not an IFF ILBM image", "IFF ILBM file is missing its BMHD or BODY chunk",
        "IFF ILBM image has invalid dimensions", "HAM-mode IFF images are not supported yet", "IFF ILBM compression is not supported",
        "Only 8-bit IFF PBM images are supported", "Only 1-8 and 24 bitplane IFF ILBM images are supported",
        "IFF ILBM file is missing its CMAP palette", "IFF ILBM body data ended unexpectedly", "PSD PackBits literal run is truncated",
        "PSD PackBits repeat run is truncated", "PSD PackBits row decoded to the wrong length", "Unexpected end of PSD data"};
    // Combines a mask plane, ByteRun1 and a CAMG chunk in one small file, so that damage can fall
    // on any of them.
    IlbmSpec spec{"ILBM", 5, 3, 3, 1, 1, 0, ramp(8), 0x80};
    std::vector<std::vector<int>> const mask{{1, 0, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 1}};
    Bytes const raw = planar({{1, 2, 3, 4, 5}, {7, 7, 7, 7, 7}, {0, 1, 0, 1, 0}}, 3, &mask);
    Bytes body;
    // Packs each two-byte plane row by itself: 3 rows of 4 planes, mask included, give 12 pieces
    // set end to end.
    for (std::size_t i = 0; i < raw.size(); i += 2) {
        Bytes const row(raw.begin() + std::ptrdiff_t(i), raw.begin() + std::ptrdiff_t(i + 2));
        Bytes const encoded = psd::encode_packbits_row(row);
        body.insert(body.end(), encoded.begin(), encoded.end());
    }
    auto reader = [](Bytes const& b) { DocumentIo::read(b, nullptr); };
    testing::expect_damage_is_refused_cleanly(make_ilbm(spec, body), reader, sentences);
}

// Checks the writer's layout by offset: BMHD data from 20, CMAP at 40 with colours from 48, DPI at
// 60 and BODY at 72. These hold for a four-entry CMAP, so a test image with another number of
// planes would move all that follows it.
TEST(IlbmWrite, SmallestPlaneCountAndReadBack)
{
    std::vector<RgbColor> const three{{10, 20, 30}, {200, 0, 0}, {0, 0, 255}};
    Document const document = testing::document_of(5, 2, PixelFormat::rgb8(), [&](int x, int y) {
        RgbColor const c = three[std::size_t(x + 2 * y) % 3];
        return std::array<std::uint8_t, 4>{c.r, c.g, c.b, 255};
    });
    Bytes const bytes = DocumentIo::write(document);
    EXPECT_EQ((std::string(bytes.begin() + 8, bytes.begin() + 16)), "ILBMBMHD");
    EXPECT_EQ(bytes[20 + 8], 2); // planes
    EXPECT_EQ(bytes[20 + 9], 0); // masking
    EXPECT_EQ(bytes[20 + 10], 1); // ByteRun1
    EXPECT_EQ((std::string(bytes.begin() + 40, bytes.begin() + 44)), "CMAP");
    EXPECT_EQ(bytes[47], 12); // all four colours of two planes, the last black filling
    EXPECT_EQ((Bytes(bytes.begin() + 57, bytes.begin() + 60)), (Bytes{0, 0, 0}));
    // The resolution (the document's default) in the registered DPI chunk.
    EXPECT_EQ((std::string(bytes.begin() + 60, bytes.begin() + 64)), "DPI ");
    // Size 4, then two 16-bit values of 300 each (1 * 256 + 44).
    EXPECT_EQ((Bytes(bytes.begin() + 64, bytes.begin() + 72)), (Bytes{0, 0, 0, 4, 1, 44, 1, 44}));
    EXPECT_EQ((std::string(bytes.begin() + 72, bytes.begin() + 76)), "BODY");
    EXPECT_EQ(psd::BigEndianReader(psd::ByteSpan(bytes.data() + 4, 4)).read_u32(), bytes.size() - 8);
    Document const back = DocumentIo::read(bytes, nullptr);
    EXPECT_EQ(back.print_settings().horizontal_resolution, 300.0);
    EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(back), testing::layer_rgba(document)), 0u);
    // CMAP holds four entries, but the black filling is not given back as a colour of the palette.
    EXPECT_EQ(back.indexed_palette()->colors.size(), 3u);

    // Palette mode keeps the palette's order; transparency is the colour key.
    Document indexed = testing::document_of(4, 1, PixelFormat::rgba8(), [&](int x, int) {
        RgbColor const c = three[std::size_t(x) % 3];
        return std::array<std::uint8_t, 4>{c.r, c.g, c.b, std::uint8_t(x == 3 ? 0 : 255)};
    });
    indexed.palette_editing() = PaletteEditing{{three[2], three[1], three[0]}, 128, 0};
    Bytes const keyed = DocumentIo::write(indexed);
    EXPECT_EQ(keyed[20 + 9], 2);
    // The three palette colours take indices 0 to 2, so the added entry is 3 and two planes are
    // still enough.
    EXPECT_EQ(keyed[20 + 13], 3); // the appended transparent entry
    Document const read_back = DocumentIo::read(keyed, nullptr);
    // The transparent entry comes back in its place, marked.
    std::vector<RgbColor> with_slot = indexed.palette_editing()->colors;
    with_slot.push_back(RgbColor{});
    EXPECT_EQ(read_back.indexed_palette()->colors, with_slot);
    EXPECT_EQ(read_back.indexed_palette()->transparent_index, 3);
    EXPECT_EQ(read_back.layers().front().pixels().pixel(3, 0)[3], 0);
    // Pixel 0 is opaque and keeps its red of 10, although its colour now stands last of the three.
    EXPECT_EQ(read_back.layers().front().pixels().pixel(0, 0)[0], 10);

    // Width is a 16-bit field in BMHD, so 65536 is the first value that does not fit.
    EXPECT_EQ(runtime_error_of([] { DocumentIo::write(Document(65536, 1, PixelFormat::rgb8())); }),
        "IFF ILBM dimensions must be between 1 and 65535");
}

TEST(IlbmFixtures, EveryFileReadsOrIsRefusedWithItsSentence)
{
    // File name to the exact sentence its refusal must give. A fixture that is not listed here has
    // to read without an error, and one in the bad folder must be listed.
    std::map<std::string, std::string> const refused = {
        {"sample-ham.iff", "HAM-mode IFF images are not supported yet"},
        {"sample-ham8.iff", "HAM-mode IFF images are not supported yet"},
        {"sample-24bit.iff", "HAM-mode IFF images are not supported yet"},
        {"netpbm_ham6.iff", "HAM-mode IFF images are not supported yet"},
        {"sample-ilbm-4bit-compressed-atari.iff", "IFF ILBM compression is not supported"},
        {"missing-BMHD.ILBM", "IFF ILBM file is missing its BMHD or BODY chunk"},
    };
    std::size_t read = 0;
    for (char const* folder : {"images/ilbm", "images/ilbm/generated", "images/ilbm/bad"})
        for (auto const& path : testing::files_in(testing::fixture(folder))) {
            std::string const name = path.filename().string();
            if (auto const it = refused.find(name); it != refused.end()) {
                EXPECT_EQ(runtime_error_of([&] { DocumentIo::read_file(path, nullptr); }), it->second) << name;
                continue;
            }
            EXPECT_EQ(std::string(folder).find("bad"), std::string::npos) << name << " should fail";
            std::vector<std::string> warnings;
            Document const document = DocumentIo::read_file(path, &warnings);
            // read_file names the layer after the file, where reading from bytes gives
            // "Background".
            EXPECT_EQ(document.layers().front().name(), path.stem().string());
            ++read;
        }
    // Catches a folder that is empty or not found, for which the loop would pass without testing
    // anything. Adding or removing a readable fixture means changing this number.
    EXPECT_EQ(read, 12u);

    Document const deep = DocumentIo::read_file(testing::fixture("images/ilbm/generated/netpbm_24planes.iff"), nullptr);
    EXPECT_EQ(deep.width(), 128);
    EXPECT_EQ(deep.format(), PixelFormat::rgb8());
    EXPECT_FALSE(deep.indexed_palette());
    // The comparison is skipped where the tool is not installed.
    if (testing::have_tool("ilbmtoppm")) {
        // netpbm's own decode of the deep file: a PPM header, then RGB.
        Bytes const ppm = testing::run_tool("ilbmtoppm",
            {QString::fromStdString(testing::fixture("images/ilbm/generated/netpbm_24planes.iff").string())});
        auto const& pixels = deep.layers().front().pixels();
        // The pixels are matched against the end of the PPM, since its text header varies in
        // length. The output must be at least as long as the pixels, or the iterator below would
        // point before its start.
        ASSERT_GE(ppm.size(), pixels.data().size());
        EXPECT_TRUE(std::equal(pixels.data().begin(), pixels.data().end(), ppm.end() - std::ptrdiff_t(pixels.data().size())));
    }
    Document const acbm = DocumentIo::read_file(testing::fixture("images/ilbm/sample-8bit.acbm"), nullptr);
    EXPECT_EQ(acbm.width(), 320);
    EXPECT_EQ(acbm.height(), 200);
    ASSERT_TRUE(acbm.indexed_palette());

    std::vector<std::string> warnings;
    Document const ehb = DocumentIo::read_file(testing::fixture("images/ilbm/sample-ehb.iff"), &warnings);
    EXPECT_EQ(ehb.indexed_palette()->colors.size(), 64u); // already written out: kept as it is
    EXPECT_EQ(warnings.size(), 1u);
    Document const pbm = DocumentIo::read_file(testing::fixture("images/ilbm/sample-pbm.iff"), nullptr);
    EXPECT_EQ(pbm.width(), 380);
    EXPECT_EQ(pbm.format(), PixelFormat::rgb8()); // transparent colour with masking 0 is not used
}

} // namespace
} // namespace velmor::ilbm

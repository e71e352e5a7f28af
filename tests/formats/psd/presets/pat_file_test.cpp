/*
 * Checks how read_pat deals with good, damaged and cut pattern files. Tests describe records as
 * RecordSpec values, turn them into bytes with record_body and join them with pat_file, whose
 * optional second argument sets the pattern count in the header independently of the records
 * given. The results fall into two levels: a fault that leaves no usable pattern gives an empty
 * result and an error sentence, while a fault in one record becomes a warning and the other
 * patterns are kept.
 */
#include "formats/psd/presets/pat_file.h"

#include "tests/formats/psd/support/pattern_record_builder.h"
#include "tests/formats/format_test_support.h"

#include <filesystem>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

// Describes a one-plane grayscale record with a run-length coded plane of value 90. The id is
// built from spec.name because the parameter has already been moved from. Two records with the
// same name therefore share an id.
RecordSpec gray(std::string name, int width, int height)
{
    RecordSpec spec;
    spec.mode = 1;
    spec.name = std::move(name);
    spec.id = "id-" + spec.name;
    spec.width = static_cast<std::uint16_t>(width);
    spec.height = static_cast<std::uint16_t>(height);
    spec.planes = {packbits_plane(0, width, height, 90)};
    return spec;
}

// Returns the error sentence of a file that must be refused. If the file is accepted, the check
// fails but the test goes on to compare the text.
std::string pat_error_of(const Bytes& file)
{
    std::string error;
    EXPECT_FALSE(read_pat(file, error, nullptr));
    return error;
}

} // namespace

TEST(PatFile, FileLevelFaultsAreRefusedWithTheirSentence)
{
    Bytes wrong_signature = pat_file({});
    wrong_signature[3] = 'S';
    Bytes version = pat_file({record_body(gray("a", 1, 1))});
    // The version is a big-endian 16-bit number after the four signature bytes, so byte 5 is its
    // low half and the file now claims version 2.
    version[5] = 2;
    const struct {
        Bytes file;
        const char* error;
    } cases[] = {
        {wrong_signature, "Not a Photoshop PAT file"},
        {Bytes{'8', 'B', 'P'}, "Could not read PAT file: Unexpected end of PSD data"},
        {version, "Unsupported PAT version 2"},
        {pat_file({}, 0), "The file contains no patterns"},
        {pat_file({}, 4097), "PAT pattern count exceeds 4096"},
        {pat_file({}, 2), "Stopped at unreadable pattern 1: Unexpected end of PSD data"},
    };
    // The counts 0 and 4097 are refused by themselves. A count of 2 with no records fails at
    // pattern 1; as nothing was read before the stop, this is an error and not a warning.
    for (const auto& c : cases) {
        EXPECT_EQ(pat_error_of(c.file), c.error);
    }
    // An unknown mode only rules out its own record, but here it is the sole one, so the file as a
    // whole is refused.
    RecordSpec mode = gray("a", 1, 1);
    mode.mode = 7;
    EXPECT_EQ(pat_error_of(pat_file({record_body(mode)})), "The file contains no supported patterns");
}

TEST(PatFile, PatternsReadWithLabelsInTheirWarnings)
{
    RecordSpec cmyk;
    cmyk.mode = 4;
    cmyk.name = "Ink";
    cmyk.id = "ink";
    // Four 16-bit planes with one sample each. The full value 0xFFFF stands for no ink, so the
    // pixel must come out white and not black.
    for (std::uint32_t c = 0; c < 4; ++c) {
        PlaneSpec plane;
        plane.index = c;
        plane.depth = 16;
        plane.data = {0xFF, 0xFF};
        cmyk.planes.push_back(plane);
    }
    // One pixel over the width limit, and without a name, so its warning has to fall back to the
    // position in the file, counted from 1: "Pattern 2".
    RecordSpec wide = gray("", 16385, 1);
    RecordSpec version = gray("Old", 1, 1);
    version.version = 2;
    std::string error;
    const auto read = read_pat(pat_file({record_body(cmyk), record_body(wide), record_body(version)}), error, nullptr);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(read->patterns.size(), 1u);
    EXPECT_EQ(read->patterns[0].id, "ink");
    EXPECT_EQ(read->patterns[0].name, "Ink");
    EXPECT_EQ(read->patterns[0].origin, 1u);
    EXPECT_EQ(read->patterns[0].pixels.pixel(0, 0)[0], 255); // no ink is white
    EXPECT_EQ(read->warnings, (std::vector<std::string>{"Pattern 2: dimensions exceed 16384px",
                                                        "Pattern \"Old\": unsupported record version 2"}));
}

TEST(PatFile, TheTotalPixelLimitSkipsTheThirdLargePattern)
{
    // Each pattern has 4096 x 2048 = 8,388,608 pixels. Two make 16,777,216 and are accepted; a
    // third would make 25,165,824 and is refused. The copies also share one id, and that does not
    // stop the second from being kept.
    const Bytes body = record_body(gray("Big", 4096, 2048));
    std::string error;
    const auto read = read_pat(pat_file({body, body, body}), error, nullptr);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->patterns.size(), 2u);
    EXPECT_EQ(read->warnings,
              std::vector<std::string>{"Pattern \"Big\": skipped because the file exceeds the total pixel limit"});
}

TEST(PatFile, ACutFileKeepsThePatternsBeforeTheCut)
{
    std::string error;
    const Bytes body = record_body(gray("a", 2, 2));
    // The header promises 5 patterns but only 2 follow. Reading stops at the third, since without
    // its bytes the start of a later one is unknown, and the two already read are returned.
    const auto read = read_pat(pat_file({body, body}, 5), error, nullptr);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->patterns.size(), 2u);
    EXPECT_EQ(read->warnings, std::vector<std::string>{"Stopped at unreadable pattern 3: Unexpected end of PSD data"});
}

// The last pattern's array ends with the file before its green and blue
// planes: it is skipped with a warning, not imported with those planes empty.
// The committed fixture is this file, so the fuzz target starts from it too.
TEST(PatFile, APatternWhosePlanesRunPastTheEndOfTheFileIsSkipped)
{
    RecordSpec rgb;
    rgb.name = "Cut";
    rgb.width = 2;
    rgb.height = 2;
    rgb.channel_count = 3;
    rgb.planes = {filled_plane(0, 2, 2, 200), filled_plane(1, 2, 2, 100), filled_plane(2, 2, 2, 50)};
    Bytes body = record_body(rgb);
    // Keep the array up to the end of its red plane and say so in its length.
    std::size_t const array_at = body.size() - virtual_memory_array(rgb).size();
    // The array is the last part of the record, so its start is found by subtracting its size from
    // the end. The stored length leaves out the first 8 bytes, which gives 20 + 8 + 23 + 4 = 55,
    // the last 4 being the 2 x 2 red samples.
    std::size_t const red_end = array_at + 8 + 20 + 8 + 23 + 4;
    body.resize(red_end);
    std::uint32_t const length = static_cast<std::uint32_t>(red_end - array_at - 8);
    // Stores the length big-endian at offset 4 of the array: 55 becomes 00 00 00 37 in hex.
    for (int i = 0; i < 4; ++i) {
        body[array_at + 4 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    }
    // The cut record must come last, or the bytes of a following record would stand where the
    // green plane is expected. The whole one before it shows that earlier patterns are kept.
    Bytes const file = pat_file({record_body(gray("Whole", 2, 2)), body});
    Bytes const fixture = velmor::test::read_bytes(
        std::filesystem::path(VELMOR_SOURCE_DIR) / "fuzz/formats/seeds/pat_file/planes-past-end.pat");
    // Ties the file on disk to the builder: a change in the bytes that the builder helpers produce
    // needs a new fixture as well.
    EXPECT_EQ(fixture, file) << "the committed fixture is the file built here";

    std::string error;
    const auto read = read_pat(fixture, error, nullptr);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->patterns.size(), 1u);
    EXPECT_EQ(read->patterns[0].name, "Whole");
    EXPECT_EQ(read->warnings, std::vector<std::string>{
                                  "Pattern \"Cut\": skipped unreadable pattern: PAT pattern channel list is truncated"});
}

TEST(PatFile, BadIdsAreReplacedAndThePatternKept)
{
    // An empty id, an overlong two-byte form of U+0000 and an encoded surrogate (U+D800). The last
    // two have the bit layout of UTF-8 but are not valid in it.
    for (const std::string id : {std::string(), std::string("\xC0\x80"), std::string("\xED\xA0\x80")}) {
        RecordSpec spec = gray("a", 1, 1);
        spec.id = id;
        std::string error;
        const auto read = read_pat(pat_file({record_body(spec)}), error, nullptr);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(read->patterns.size(), 1u);
        // Only the length of the new id is checked, not its value; 36 is the length of a
        // hyphenated UUID.
        EXPECT_EQ(read->patterns[0].id.size(), 36u);
        EXPECT_EQ(read->warnings, std::vector<std::string>{
                                      "Pattern \"a\": missing, oversized, or invalid UTF-8 pattern id was replaced"});
    }
}

TEST(PatFile, IndexedTransparencyHidesTheTransparentIndex)
{
    // Index plane covers only the left pixel with index 1; the right pixel
    // counts as index 0, the transparent one.
    RecordSpec spec;
    spec.mode = 2;
    spec.width = 2;
    spec.name = "Idx";
    // The palette has 256 entries of three bytes, stored colour by colour, so byte 3 is the red of
    // index 1. In a layout of whole channels it would belong to index 3, and the check for 200
    // would fail.
    spec.palette.assign(768, 0);
    spec.palette[3] = 200;
    spec.pat_transparent_index = 0;
    spec.planes = {filled_plane(0, 1, 1, 1)};
    std::string error;
    auto read = read_pat(pat_file({record_body(spec)}), error, nullptr);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->patterns[0].pixels.pixel(0, 0)[0], 200);
    EXPECT_EQ(read->patterns[0].pixels.pixel(0, 0)[3], 255);
    EXPECT_EQ(read->patterns[0].pixels.pixel(1, 0)[3], 0);

    // With a transparency entry of its own the index is ignored.
    spec.planes.push_back(filled_plane(spec.channel_count + 1, 2, 1, 77));
    // The added plane covers both pixels, so the right one gets alpha 77 although its index is
    // still the transparent one.
    read = read_pat(pat_file({record_body(spec)}), error, nullptr);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->patterns[0].pixels.pixel(1, 0)[3], 77);
}

TEST(PatFile, DamagedArraysAreSkippedWithTheirReason)
{
    // Both damaged records stand before the good one, so the reader must find the start of the
    // next record even after giving up on the contents of the current one.
    RecordSpec rect = gray("Rect", 1, 1);
    rect.planes[0].right = 0;
    RecordSpec channels = gray("Many", 1, 1);
    channels.channel_count = 65;
    std::string error;
    const auto read = read_pat(
        pat_file({record_body(rect), record_body(channels), record_body(gray("ok", 1, 1))}), error, nullptr);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->patterns.size(), 1u);
    EXPECT_EQ(read->warnings,
              (std::vector<std::string>{"Pattern \"Rect\": skipped unreadable pattern: PAT pattern channel rectangle is invalid",
                                        "Pattern \"Many\": skipped unreadable pattern: PAT pattern channel count is invalid"}));
}

TEST(PatFile, TruncationsAndFlipsNeverCrash)
{
    RecordSpec spec = gray("a", 3, 2);
    spec.planes.push_back(filled_plane(spec.channel_count + 1, 3, 2, 40));
    const Bytes file = pat_file({record_body(spec), record_body(gray("b", 2, 2))});
    std::string error;
    // Tries each shorter length, from the empty file to one byte less than the whole. error is
    // reused between calls, so a successful read must also clear the text left by an earlier
    // failure.
    for (std::size_t size = 0; size < file.size(); ++size) {
        const auto read = read_pat(ByteSpan(file).first(size), error, nullptr);
        EXPECT_EQ(read.has_value(), error.empty());
    }
    for (std::size_t i = 0; i < file.size(); ++i) {
        Bytes flipped = file;
        // The mask inverts four bits of the byte, which damages lengths, counts and sample data in
        // turn. Either outcome is accepted, as long as a result and an error never come together
        // and one of them is present.
        flipped[i] ^= 0xA5;
        const auto read = read_pat(flipped, error, nullptr);
        EXPECT_EQ(read.has_value(), error.empty());
    }
}

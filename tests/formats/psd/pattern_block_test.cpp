/*
 * Checks the pattern block reader and writer against each other and against blocks built or
 * damaged by hand. One path serializes resources, parses the bytes back and compares ids, names
 * and pixels; the other patches bytes at computed offsets, or builds records from specs, to reach
 * cases the writer does not produce. Two outcomes are kept apart: broken framing or plane headers
 * throw a fixed message, while a well-framed record that cannot be decoded is dropped and reading
 * goes on at the next one. The id-only reader is compared with the full parser on the same bytes.
 */
#include "formats/psd/pattern_block.h"

#include "tests/formats/psd/support/fixture_blocks.h"
#include "tests/formats/psd/support/pattern_record_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace velmor;
using namespace velmor::psd;

namespace {

// Red depends on x and green on y, so swapped planes or axes show up in a comparison. The alpha
// argument reaches just the pixel at (1, 1), so the pattern must be at least 2 x 2 for a
// translucent value to have any effect.
PatternResource pattern(std::string id, int width, int height, std::uint8_t alpha)
{
    PatternResource resource;
    resource.id = std::move(id);
    // The last two bytes are one character in UTF-8 and one UTF-16 unit. The name is therefore six
    // units plus a terminator, which gives the 14 bytes used in the offsets below.
    resource.name = "Dots \xC3\xA9";
    resource.pixels = PixelBuffer(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = resource.pixels.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 60);
            p[2] = 7;
            p[3] = x == 1 && y == 1 ? alpha : 255;
        }
    }
    return resource;
}

// Returns "no error" when parsing succeeds, so a missing exception fails the comparison with a
// readable text. Exceptions not derived from std::runtime_error pass through and fail the test by
// themselves.
std::string patterns_block_error_of(const Bytes& block)
{
    try {
        parse_patterns_block(block, nullptr);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(PatternBlock, RecordsRoundTripWithTheirPlanes)
{
    const std::vector<PatternResource> patterns = {pattern("opaque-id", 2, 2, 255), pattern("see-through", 3, 2, 90)};
    const Bytes block = serialize_patterns_block(patterns);
    const std::vector<PatternResource> read = parse_patterns_block(block, nullptr);
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].id, patterns[i].id);
        EXPECT_EQ(read[i].name, patterns[i].name);
        EXPECT_EQ(read[i].origin, 0u);
        EXPECT_TRUE(std::ranges::equal(read[i].pixels.data(), patterns[i].pixels.data()));
    }
    EXPECT_EQ(pattern_ids_in_block(block), (std::vector<std::string>{"opaque-id", "see-through"}));

    // The array length says which planes were written: 3 x (4 + 27) + 124 for
    // an opaque 2 x 2 pattern. It follows the 16 fixed bytes, the name (count
    // and seven units with the terminator), the id and the array version.
    const Bytes opaque = serialize_patterns_block(std::vector<PatternResource>{pattern("a", 2, 2, 255)});
    // The id "a" takes two bytes, its length byte and one character, so the array length sits at
    // offset 40. A longer id moves it.
    const std::size_t array_length_at = 16 + 4 + 14 + 2 + 4;
    BigEndianReader length(ByteSpan(opaque).subspan(array_length_at));
    EXPECT_EQ(length.read_u32(), 3u * 31 + 124);
}

TEST(PatternBlock, UnwritablePatternsAreLeftOutAndShortTailsIgnored)
{
    PatternResource rgb = pattern("rgb", 2, 2, 255);
    // Id and name stay valid here, so the pixel format alone keeps this pattern out. The other two
    // fail on their ids: 256 characters do not fit a one-byte length, and an empty id is refused.
    rgb.pixels = PixelBuffer(2, 2, PixelFormat::rgb8());
    const std::vector<PatternResource> skipped = {rgb, pattern(std::string(256, 'x'), 2, 2, 255), pattern("", 2, 2, 255)};
    EXPECT_TRUE(serialize_patterns_block(skipped).empty());
    EXPECT_TRUE(parse_patterns_block({}, nullptr).empty());
    // One byte short of a record's length field plus its 12 fixed bytes, so it counts as a tail
    // and not as a damaged record.
    EXPECT_TRUE(parse_patterns_block(Bytes(15, 0), nullptr).empty());
}

TEST(PatternBlock, DamagedRecordsThrowTheirSentence)
{
    Bytes block = serialize_patterns_block(std::vector<PatternResource>{pattern("id", 2, 2, 255)});
    Bytes short_length = block;
    short_length[3] = 15;
    // The length is big-endian. The body takes 12 + 18 + 3 + 8 + 217 = 258 bytes, so byte 2 is not
    // zero, and without clearing it the length would read 271 instead of 15.
    short_length[2] = short_length[1] = short_length[0] = 0;
    EXPECT_EQ(patterns_block_error_of(short_length), "PSD pattern length is invalid");
    Bytes too_long = block;
    // Only the top byte changes, which puts the length above two billion and far past the end of
    // the block.
    too_long[0] = 0x7F;
    EXPECT_EQ(patterns_block_error_of(too_long), "PSD pattern length is invalid");
    // The channel count follows the array's version, length and rectangle.
    const std::size_t channel_count_at = 16 + 4 + 14 + 3 + 8 + 16;
    Bytes many = block;
    many[channel_count_at + 3] = 65;
    EXPECT_EQ(patterns_block_error_of(many), "PSD pattern channel count is invalid");
    Bytes compression = block;
    // Steps over the count and the leading fields of the first plane to its compression byte, at
    // offset 61 + 34 = 95.
    compression[channel_count_at + 4 + 8 + 4 + 16 + 2] = 5;
    EXPECT_EQ(patterns_block_error_of(compression), "PSD pattern compression mode is unsupported");
}

namespace {

using velmor::psd::test::block_record;
using velmor::psd::test::filled_plane;
using velmor::psd::test::PlaneSpec;
using velmor::psd::test::record_body;
using velmor::psd::test::RecordSpec;

} // namespace

TEST(PatternBlock, SixteenBitSamplesScaleByHalfTheirRange)
{
    // 32768 is full intensity in Photoshop's 16-bit range, so anything at or
    // above it is 255.
    RecordSpec spec;
    spec.mode = 1;
    spec.width = 4;
    PlaneSpec plane;
    plane.right = 4;
    plane.depth = 16;
    // Big-endian samples. 0xFFFF would scale past 255 and is clamped, 0x8000 gives exactly 255,
    // and 0x4000 gives 16384 * 255 / 32768 = 127.5, which rounds up to 128.
    plane.data = {0xFF, 0xFF, 0x80, 0x00, 0x40, 0x00, 0x00, 0x00};
    spec.planes = {plane};
    const std::vector<PatternResource> read = parse_patterns_block(block_record(record_body(spec)), nullptr);
    ASSERT_EQ(read.size(), 1u);
    const std::uint8_t expected[] = {255, 255, 128, 0};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(read[0].pixels.pixel(x, 0)[0], expected[x]) << x;
        EXPECT_EQ(read[0].pixels.pixel(x, 0)[3], 255);
    }
}

TEST(PatternBlock, TrailingZerosOfAnIdAreDroppedByBothReaders)
{
    RecordSpec spec;
    // The explicit length keeps the zeros; building the string from the literal alone would stop
    // after "abc".
    spec.id = std::string("abc\0\0\0", 6);
    spec.planes = {filled_plane(0, 1, 1, 9)};
    const Bytes block = block_record(record_body(spec));
    const std::vector<PatternResource> read = parse_patterns_block(block, nullptr);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].id, "abc");
    EXPECT_EQ(pattern_ids_in_block(block), std::vector<std::string>{"abc"});
}

TEST(PatternBlock, PaddingFollowsTheRecordLength)
{
    // A version-2 record is skipped but still framed: 12 fixed bytes, an
    // empty name (count 0), and an id making L = 30 (two padding bytes) or
    // L = 32 (none).
    for (const std::size_t id_length : {13u, 15u}) {
        BigEndianWriter skipped;
        skipped.write_u32(2);
        skipped.write_u32(3);
        skipped.write_u32(0x00010001);
        skipped.write_u32(0);
        write_pascal_string(skipped, std::string(id_length, 'x'), 0);
        // 12 fixed bytes, 4 for the name count, 1 for the id's length byte and 13 or 15 characters
        // give 30 or 32.
        ASSERT_EQ(skipped.size(), id_length == 13 ? 30u : 32u);
        RecordSpec spec;
        spec.planes = {filled_plane(0, 1, 1, 200)};
        Bytes block = block_record(skipped.bytes());
        // Both records fill 32 bytes after the length field, so the next record starts at 36
        // either way. Leaving out the padding would start it two bytes early in the first case;
        // padding a length that is already a multiple of four would overshoot in the second.
        EXPECT_EQ(block.size(), 4u + 32u);
        const Bytes next = block_record(record_body(spec));
        block.insert(block.end(), next.begin(), next.end());
        const std::vector<PatternResource> read = parse_patterns_block(block, nullptr);
        ASSERT_EQ(read.size(), 1u) << id_length;
        EXPECT_EQ(read[0].pixels.pixel(0, 0)[0], 200);
    }
}

TEST(PatternBlock, RecordsThatCannotBeDecodedAreSkippedQuietly)
{
    RecordSpec good;
    good.id = "good";
    good.planes = {filled_plane(0, 1, 1, 1)};
    RecordSpec version = good;
    version.version = 2;
    RecordSpec mode = good;
    mode.mode = 7;
    RecordSpec width = good;
    width.width = 0;
    RecordSpec unnamed = good;
    unnamed.id = "";
    // The bad record comes first, so the good one is found only if the skip still advances by the
    // full record length. Each variant differs from the good spec in a single field.
    for (const RecordSpec& bad : {version, mode, width, unnamed}) {
        Bytes block = block_record(record_body(bad));
        const Bytes next = block_record(record_body(good));
        block.insert(block.end(), next.begin(), next.end());
        const std::vector<PatternResource> read = parse_patterns_block(block, nullptr);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].id, "good");
    }
}

TEST(PatternBlock, MissingPlanesTakeTheirDefaults)
{
    // RGB with only red: green and blue 0, alpha 255. CMYK without a
    // transform: all 255 is white, K 0 is black. A plane covering only the
    // left column leaves the right column at the default.
    RecordSpec red;
    red.width = 2;
    red.planes = {filled_plane(0, 2, 1, 50)};
    auto read = parse_patterns_block(block_record(record_body(red)), nullptr);
    ASSERT_EQ(read.size(), 1u);
    // Widened to int so that a failure prints numbers instead of characters.
    EXPECT_EQ(std::vector<int>(read[0].pixels.pixel(1, 0), read[0].pixels.pixel(1, 0) + 4),
              (std::vector<int>{50, 0, 0, 255}));

    RecordSpec cmyk;
    cmyk.mode = 4;
    cmyk.width = 2;
    cmyk.planes = {filled_plane(0, 2, 1, 255), filled_plane(1, 2, 1, 255), filled_plane(2, 2, 1, 255)};
    PlaneSpec black = filled_plane(3, 1, 1, 0); // K = 0 on the left pixel only
    cmyk.planes.push_back(black);
    read = parse_patterns_block(block_record(record_body(cmyk)), nullptr);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].pixels.pixel(0, 0)[0], 0);
    // The K plane does not reach this pixel. Were the default 0, as it is for green and blue, the
    // pixel would come out black.
    EXPECT_EQ(read[0].pixels.pixel(1, 0)[0], 255);
    EXPECT_EQ(read[0].pixels.pixel(1, 0)[2], 255);
}

// A single translucent pixel is enough to add the fourth plane. It costs 31 more bytes, so the
// array length is 248 where the opaque pattern has 217.
TEST(PatternBlock, TranslucentPatternsWriteTheAlphaPlane)
{
    const std::size_t array_length_at = 16 + 4 + 14 + 2 + 4;
    const Bytes translucent = serialize_patterns_block(std::vector<PatternResource>{pattern("a", 2, 2, 10)});
    BigEndianReader length(ByteSpan(translucent).subspan(array_length_at));
    EXPECT_EQ(length.read_u32(), 4u * 31 + 124);
}

TEST(PatternBlock, ANameRunningPastItsRecordFailsInsteadOfWrapping)
{
    // The name's unit count claims more than the record holds but less than
    // the block (a second record follows), so the record end lies behind
    // the position once the name is read. 96 units put the id on the second
    // record's own id field, so the record still looks decodable.
    RecordSpec spec;
    spec.planes = {filled_plane(0, 1, 1, 1)};
    Bytes first = block_record(record_body(spec));
    const Bytes second = block_record(record_body(spec));
    // The low byte of the count. The name starts at offset 20, so 96 units of two bytes move the
    // position to 212. An unsigned "end minus position" would wrap to a huge value there and let
    // the size checks pass.
    first[16 + 3] = 96; // name unit count
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(patterns_block_error_of(first), "PSD pattern VMA header is truncated");
    // Listing ids does not need the pixel data, so the same bytes must not make it throw.
    EXPECT_NO_THROW(pattern_ids_in_block(first));
}

TEST(PatternBlock, FixtureBlocksParseListTheirIdsAndRoundTrip)
{
    const auto blocks = velmor::psd::test::fixture_blocks({"Patt", "Pat2", "Pat3"});
    std::set<std::string> files;
    for (const auto& block : blocks) {
        if (block.payload.empty()) {
            continue;
        }
        files.insert(block.file);
        const std::vector<PatternResource> read = parse_patterns_block(block.payload, nullptr);
        ASSERT_FALSE(read.empty()) << block.file;
        std::vector<std::string> ids;
        for (const PatternResource& p : read) {
            ids.push_back(p.id);
        }
        // Equality in both content and order means that neither reader skips a fixture record the
        // other one keeps.
        EXPECT_EQ(pattern_ids_in_block(block.payload), ids) << block.file;
        const std::vector<PatternResource> again = parse_patterns_block(serialize_patterns_block(read), nullptr);
        ASSERT_EQ(again.size(), read.size()) << block.file;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(again[i].id, read[i].id);
            EXPECT_EQ(again[i].name, read[i].name);
            EXPECT_TRUE(std::ranges::equal(again[i].pixels.data(), read[i].pixels.data())) << block.file;
        }
    }
    // Guards against a missing or shrunken fixture set, with which the loop would pass having
    // checked little or nothing. A set is used because one file may supply several blocks.
    EXPECT_GE(files.size(), 12u);
}

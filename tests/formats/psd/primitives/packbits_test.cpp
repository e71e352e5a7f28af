/*
 * Checks the PackBits coder in both directions, first for single rows and then for whole planes
 * with their table of row sizes. The decoder is told how long the row must become and can report
 * how many input bytes it used, which is how one row is separated from the next. The encoder tests
 * fix the exact output and feed it back to the decoder.
 */
#include "formats/psd/primitives/packbits.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velmor::psd;

namespace {

// Returns the decoder's message, or "no error" if it accepts the input, so that a missing refusal
// shows up as a plain text difference.
std::string decode_error(const Bytes& input, std::size_t expected)
{
    try {
        decode_packbits(input, expected, nullptr);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(PackBits, DecodesRunsAndStopsAtTheEndOfTheRow)
{
    // Starts at a value no case produces, so the check for 0 proves that the decoder wrote it.
    std::size_t consumed = 99;
    EXPECT_TRUE(decode_packbits({}, 0, &consumed).empty());
    EXPECT_EQ(consumed, 0u);
    // The header 0x80 does nothing and has no data, so the decoder takes it alone and goes on with
    // a literal of one byte: 1 + 2 = 3 bytes used.
    EXPECT_EQ(decode_packbits(Bytes{0x80, 0x00, 0x41}, 1, &consumed), Bytes{0x41});
    EXPECT_EQ(consumed, 3u);
    // Headers above 0x80 repeat the next byte 257 minus the header times: 0xFF gives 2.
    EXPECT_EQ(decode_packbits(Bytes{0xFF, 0x07}, 2, nullptr), (Bytes{0x07, 0x07}));
    // Bytes after a full row belong to the next row.
    EXPECT_EQ(decode_packbits(Bytes{0x00, 0x09, 0x00, 0x0A}, 1, &consumed), Bytes{0x09});
    EXPECT_EQ(consumed, 2u);
}

TEST(PackBits, RefusesDamagedRows)
{
    struct Case {
        Bytes input;
        std::size_t expected;
        const char* message;
    };
    const Case cases[] = {
        {{0xFE, 0x07}, 2, "PSD PackBits row decoded to the wrong length"},
        {{0x02, 0x01, 0x02}, 3, "PSD PackBits literal run is truncated"},
        {{0xFE}, 3, "PSD PackBits repeat run is truncated"},
        {{0x00, 0x01}, 2, "PSD PackBits row decoded to the wrong length"},
        {{}, 1, "PSD PackBits row decoded to the wrong length"},
        {{0x80}, 1, "PSD PackBits row decoded to the wrong length"},
    };
    // 0xFE stands for three repeats, so in the first case the run overshoots a row of 2 and is
    // refused rather than cut. A row that ends early is refused as well, including one that holds
    // nothing but 0x80.
    for (const Case& c : cases) {
        EXPECT_EQ(decode_error(c.input, c.expected), c.message);
    }
}

TEST(PackBits, EncodesRepeatsOfThreeOrMoreAndLiteralsOfAtMost128)
{
    Bytes distinct(200);
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        distinct[i] = static_cast<unsigned char>(i);
    }
    // A literal header is the count minus one: 0x7F covers the first 128 bytes and 0x47, which is
    // 71, the other 72.
    Bytes distinct_encoded = {0x7F};
    distinct_encoded.insert(distinct_encoded.end(), distinct.begin(), distinct.begin() + 128);
    distinct_encoded.push_back(0x47);
    distinct_encoded.insert(distinct_encoded.end(), distinct.begin() + 128, distinct.end());

    struct Case {
        Bytes row;
        Bytes encoded;
    };
    const Case cases[] = {
        {{}, {}},
        {{0x33}, {0x00, 0x33}},
        {{0x41, 0x41, 0x42}, {0x02, 0x41, 0x41, 0x42}},
        {{0x41, 0x41, 0x41}, {0xFE, 0x41}},
        {Bytes(130, 0x05), {0x81, 0x05, 0x01, 0x05, 0x05}},
        {{0x01, 0x02, 0x02, 0x02, 0x03}, {0x00, 0x01, 0xFE, 0x02, 0x00, 0x03}},
        {distinct, distinct_encoded},
    };
    // A pair stays literal, as a run of two saves nothing. For 130 equal bytes, 0x81 repeats 128
    // and the two left over become a literal.
    for (const Case& c : cases) {
        const Bytes encoded = encode_packbits_row(c.row);
        EXPECT_EQ(encoded, c.encoded);
        EXPECT_EQ(decode_packbits(encoded, c.row.size(), nullptr), c.row);
    }
}

TEST(PackBits, RlePlanesHoldAllCountsThenAllRows)
{
    const Bytes planes = {1, 1, 1, 1, 2, 3, 4, 5};  // two planes of 2x2
    const Bytes rle = encode_rle_planes(planes, 2, 2, 2, false);
    BigEndianReader reader(rle);
    std::vector<std::uint16_t> counts;
    // Two planes of two rows give four counts, which have to be read before the first row.
    for (int i = 0; i < 4; ++i) {
        counts.push_back(reader.read_u16());
    }
    Bytes decoded;
    for (std::uint16_t count : counts) {
        const Bytes row = decode_packbits(reader.read_span(count), 2, nullptr);
        decoded.insert(decoded.end(), row.begin(), row.end());
    }
    EXPECT_EQ(decoded, planes);
    EXPECT_EQ(reader.remaining(), 0u);

    // A PSB count takes four bytes instead of two. Each row encodes to a header and two literals,
    // so the size is 16 + 12 = 28.
    EXPECT_EQ(encode_rle_planes(planes, 2, 2, 2, true).size(), 4 * 4 + 4 * 3u);
    EXPECT_THROW(encode_rle_planes(planes, -1, 2, 2, false), std::runtime_error);
    // The dimensions ask for 3 x 2 x 2 = 12 bytes, but the input has 8.
    EXPECT_THROW(encode_rle_planes(planes, 3, 2, 2, false), std::runtime_error);
}

TEST(PackBits, RowsTooLongForAPsdCountAreRefusedButFitAPsb)
{
    // Alternating bytes never form runs: 70,000 bytes encode to more than 65,535.
    Bytes row(70000);
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = static_cast<unsigned char>(i & 1);
    }
    try {
        encode_rle_planes(row, static_cast<int>(row.size()), 1, 1, false);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "PSD PackBits row is too large");
    }
    // With a header for each 128 literals the row takes 70,000 + 547 bytes, too many for a 16-bit
    // count but not for the 32-bit one used here.
    EXPECT_NO_THROW(encode_rle_planes(row, static_cast<int>(row.size()), 1, 1, true));
}

/*
 * Covers the byte-level layer for PSD data: big-endian reading and writing of numbers, and the
 * framing built on it, such as section lengths, tagged blocks and padded strings. Most tests
 * compare exact bytes or sizes and then read them back. Failures are expected as
 * std::runtime_error with a fixed sentence, which expect_runtime_error compares in full, so a
 * changed wording breaks these tests.
 */
#include "formats/psd/primitives/big_endian.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace velmor::psd;

namespace {

// Runs the action and requires a runtime_error with exactly this message. An exception not derived
// from it passes through and is reported by gtest as a failure of the calling test.
void expect_runtime_error(const std::function<void()>& action, const std::string& message)
{
    try {
        action();
        FAIL() << "expected: " << message;
    } catch (const std::runtime_error& error) {
        // The message is a std::string, so this compares text and not pointers.
        EXPECT_EQ(error.what(), message);
    }
}

} // namespace

TEST(BigEndianReader, ReadsBigEndianValuesAndRefusesOverruns)
{
    // The first eight bytes hold 1 and 2 as 32-bit halves, so the value is 2^32 + 2 = 4294967298;
    // swapped halves would give a different number.
    const Bytes bytes = {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0xAB, 0xCD, 0x12};
    BigEndianReader reader(bytes);
    EXPECT_EQ(reader.read_u64(), 4294967298ull);
    EXPECT_EQ(reader.read_u16(), 0xABCD);
    EXPECT_EQ(reader.remaining(), 1u);
    EXPECT_EQ(reader.read_u8(), 0x12);
    // Asking for zero bytes at the very end is allowed and does not move the position.
    EXPECT_TRUE(reader.read_bytes(0).empty());
    reader.skip(0);
    EXPECT_EQ(reader.position(), bytes.size());

    struct Case {
        std::size_t available;
        std::function<void(BigEndianReader&)> read;
    };
    const Case cases[] = {
        {0, [](BigEndianReader& r) { r.read_u8(); }},      {1, [](BigEndianReader& r) { r.read_u16(); }},
        {3, [](BigEndianReader& r) { r.read_u32(); }},     {7, [](BigEndianReader& r) { r.read_u64(); }},
        {2, [](BigEndianReader& r) { r.read_bytes(3); }},  {2, [](BigEndianReader& r) { r.skip(3); }},
        {2, [](BigEndianReader& r) { r.require(3); }},
    };
    // Each case offers exactly one byte less than the read needs, which would reveal a bounds
    // check that is off by one.
    for (const Case& c : cases) {
        const Bytes data(c.available, 0);
        BigEndianReader short_reader(data);
        expect_runtime_error([&] { c.read(short_reader); }, "Unexpected end of PSD data");
    }
}

TEST(BigEndianWriter, WritesScalarsMostSignificantFirst)
{
    BigEndianWriter writer;
    // In two's complement -2 is FF FF FF FE. The floating-point values are written as their IEEE
    // 754 bits, so 1.0 starts with 3F F0 as a double and with 3F 80 as a float.
    write_i32(writer, -2);
    write_f64(writer, 1.0);
    write_f32(writer, 1.0f);
    writer.write_u16(0x0102);
    writer.write_u64(0x0000000100000002ull);
    const Bytes expected = {0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,
                            0x01, 0x02, 0, 0, 0, 1, 0, 0, 0, 2};
    EXPECT_EQ(writer.bytes(), expected);

    BigEndianReader reader(writer.bytes());
    EXPECT_EQ(read_i32(reader), -2);
    EXPECT_EQ(read_f64(reader), 1.0);
    EXPECT_EQ(read_f32(reader), 1.0f);
}

TEST(BigEndianFraming, CheckedNarrowingNamesTheField)
{
    // The largest value that fits is accepted and the next one throws. The text passed in ends up
    // in the message, which tells which field was too large.
    EXPECT_EQ(checked_u32(4294967295ull, "section length"), 4294967295u);
    EXPECT_EQ(checked_u16(65535, "count"), 65535u);
    expect_runtime_error([] { checked_u32(4294967296ull, "section length"); },
                         "PSD field is too large: section length");
    expect_runtime_error([] { checked_u16(65536, "channel count"); }, "PSD field is too large: channel count");
}

TEST(BigEndianFraming, SectionLengthsAreCheckedAgainstWhatRemains)
{
    const Bytes exact = {0, 0, 0, 2, 7, 8};
    BigEndianReader reader(exact);
    // Only the four length bytes are consumed here; the two content bytes are left for the caller,
    // unlike the block functions below, which move past the contents too.
    EXPECT_EQ(read_section_length(reader, "layer info"), 2u);
    EXPECT_EQ(reader.position(), 4u);
    BigEndianReader block_reader(exact);
    EXPECT_EQ(read_length_block(block_reader, "layer info"), (Bytes{7, 8}));
    BigEndianReader skip_reader(exact);
    skip_length_block(skip_reader, "layer info");
    EXPECT_EQ(skip_reader.remaining(), 0u);

    // A length of 3 with 2 bytes left is refused while the length is being read, before any
    // content is touched.
    const Bytes one_more = {0, 0, 0, 3, 7, 8};
    BigEndianReader long_reader(one_more);
    expect_runtime_error([&] { read_section_length(long_reader, "layer info"); }, "Invalid PSD layer info length");
    const Bytes one_more64 = {0, 0, 0, 0, 0, 0, 0, 3, 7, 8};
    BigEndianReader long_reader64(one_more64);
    expect_runtime_error([&] { read_section_length_u64(long_reader64, "image resources"); },
                         "Invalid PSD image resources length");
}

TEST(BigEndianFraming, AdditionalLayerBlocksChooseTheirLengthWidth)
{
    const Bytes payload(10, 0x5A);
    struct Case {
        const char* key;
        bool psb;
        bool force_long;
        const char* signature;
        std::size_t length_size;
    };
    // The wide form needs a PSB file and either a key that calls for it, such as lnk2, or
    // force_long. In a PSD file force_long has no effect, as the last case shows.
    const Case cases[] = {
        {"lnk2", true, false, "8B64", 8}, {"lnk2", false, false, "8BIM", 4}, {"lyid", true, false, "8BIM", 4},
        {"lyid", true, true, "8B64", 8},  {"lyid", false, true, "8BIM", 4},
    };
    for (const Case& c : cases) {
        BigEndianWriter writer;
        write_additional_layer_block(writer, *block_key_from_string(c.key), payload, c.psb, c.force_long);
        const Bytes& out = writer.bytes();
        // With 10 payload bytes the block is 26 bytes in the wide form and 22 in the narrow one.
        // No padding to a multiple of four is added.
        ASSERT_EQ(out.size(), 8 + c.length_size + payload.size()) << c.key;
        EXPECT_EQ(std::string(out.begin(), out.begin() + 4), c.signature) << c.key;
        EXPECT_EQ(std::string(out.begin() + 4, out.begin() + 8), c.key);
        BigEndianReader reader(writer.bytes());
        reader.skip(8);
        EXPECT_EQ(c.length_size == 8 ? reader.read_u64() : reader.read_u32(), payload.size());
    }

    // The key must match exactly: case counts, and so does the length, even when the extra
    // character is a space.
    EXPECT_TRUE(tagged_block_length_is_u64("Lr16"));
    EXPECT_FALSE(tagged_block_length_is_u64("lr16"));
    EXPECT_FALSE(tagged_block_length_is_u64("Lr1"));
    EXPECT_FALSE(tagged_block_length_is_u64("Lr16 "));
    EXPECT_EQ(block_key_from_string("Patt"), make_key("Patt"));
    EXPECT_FALSE(block_key_from_string("Pat").has_value());
    EXPECT_FALSE(block_key_from_string("Pattern").has_value());
    // A key may contain a zero byte. The explicit length 4 is needed, because a string built from
    // the literal alone would end after the first letter.
    EXPECT_EQ(key_string(BlockKey{'a', '\0', 'b', ' '}), std::string("a\0b ", 4));
}

TEST(BigEndianFraming, PascalStringsPadToTheirAlignment)
{
    struct Case {
        std::string text;
        unsigned alignment;
        std::size_t size;
    };
    // The padding covers the length byte as well as the text: "abc" takes 1 + 3 = 4 and needs
    // none, "abcd" takes 5 and grows to 8. Alignments 0 and 1 both mean no padding, so "ab" stays
    // at 3.
    const Case cases[] = {{"", 4, 4}, {"abc", 4, 4}, {"abcd", 4, 8}, {"", 2, 2}, {"a", 2, 2}, {"ab", 2, 4},
                          {"ab", 0, 3}, {"ab", 1, 3}};
    for (const Case& c : cases) {
        BigEndianWriter writer;
        write_pascal_string(writer, c.text, c.alignment);
        EXPECT_EQ(writer.size(), c.size) << c.text << " / " << c.alignment;
        BigEndianReader reader(writer.bytes());
        EXPECT_EQ(read_pascal_string(reader, c.alignment), c.text);
        EXPECT_EQ(reader.remaining(), 0u);
    }

    BigEndianWriter cut;
    // One length byte can count to 255, so the text is cut there without an error. With that byte
    // the size is 256, already even.
    write_pascal_string(cut, std::string(300, 'x'), 2);
    EXPECT_EQ(cut.bytes()[0], 255);
    EXPECT_EQ(cut.size(), 256u);

    const Bytes empty = {0, 0};
    BigEndianReader no_padding(empty);
    EXPECT_EQ(read_pascal_string(no_padding, 0), "");
    EXPECT_EQ(no_padding.position(), 1u);
    // The text itself is complete, but two padding bytes are missing. The reader requires them
    // instead of accepting a string that ends with the data.
    const Bytes missing_padding = {1, 'a'};
    BigEndianReader short_reader(missing_padding);
    expect_runtime_error([&] { read_pascal_string(short_reader, 4); }, "Unexpected end of PSD data");
}

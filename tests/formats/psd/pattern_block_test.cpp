#include "formats/psd/pattern_block.h"

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::psd;

namespace {

PatternResource pattern(std::string id, int width, int height, std::uint8_t alpha)
{
    PatternResource resource;
    resource.id = std::move(id);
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

std::string error_of(const Bytes& block)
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
    const std::size_t array_length_at = 16 + 4 + 14 + 2 + 4;
    BigEndianReader length(ByteSpan(opaque).subspan(array_length_at));
    EXPECT_EQ(length.read_u32(), 3u * 31 + 124);
}

TEST(PatternBlock, UnwritablePatternsAreLeftOutAndShortTailsIgnored)
{
    PatternResource rgb = pattern("rgb", 2, 2, 255);
    rgb.pixels = PixelBuffer(2, 2, PixelFormat::rgb8());
    const std::vector<PatternResource> skipped = {rgb, pattern(std::string(256, 'x'), 2, 2, 255), pattern("", 2, 2, 255)};
    EXPECT_TRUE(serialize_patterns_block(skipped).empty());
    EXPECT_TRUE(parse_patterns_block({}, nullptr).empty());
    EXPECT_TRUE(parse_patterns_block(Bytes(15, 0), nullptr).empty());
}

TEST(PatternBlock, DamagedRecordsThrowTheirSentence)
{
    Bytes block = serialize_patterns_block(std::vector<PatternResource>{pattern("id", 2, 2, 255)});
    Bytes short_length = block;
    short_length[3] = 15;
    short_length[2] = short_length[1] = short_length[0] = 0;
    EXPECT_EQ(error_of(short_length), "PSD pattern length is invalid");
    Bytes too_long = block;
    too_long[0] = 0x7F;
    EXPECT_EQ(error_of(too_long), "PSD pattern length is invalid");
    // The channel count follows the array's version, length and rectangle.
    const std::size_t channel_count_at = 16 + 4 + 14 + 3 + 8 + 16;
    Bytes many = block;
    many[channel_count_at + 3] = 65;
    EXPECT_EQ(error_of(many), "PSD pattern channel count is invalid");
    Bytes compression = block;
    compression[channel_count_at + 4 + 8 + 4 + 16 + 2] = 5;
    EXPECT_EQ(error_of(compression), "PSD pattern compression mode is unsupported");
}

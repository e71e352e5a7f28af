/*
 * Checks the fixed-size PSD file header, the rules for which files are accepted, and the mapping
 * between blend modes and their four-character keys. The header is written, altered in single
 * bytes and read again, while format_from_header is judged by its refusal text. The blend mode
 * tests separate two kinds of unknown input: one gives normal, the other the caller's fallback.
 */
#include "formats/psd/layers/blend_mode_keys.h"
#include "formats/psd/header.h"

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::psd;

namespace {

// Gives the refusal text, or "accepted" when format_from_header returns, so that both outcomes fit
// one table column.
std::string refusal(Header header)
{
    try {
        format_from_header(header);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "accepted";
}

} // namespace

TEST(PsdHeader, RoundTripsAndRefusesOtherVersions)
{
    Header header;
    header.psb = true;
    header.channels = 5;
    // The longest side a PSB may have, ten times the limit of a plain PSD, so it goes with the psb
    // flag above.
    header.width = 300000;
    header.height = 7;
    header.color_mode = 4;
    BigEndianWriter writer;
    write_header(writer, header);
    ASSERT_EQ(writer.size(), 26u);
    Bytes bytes = writer.bytes();
    bytes[10] = 0x55; // reserved bytes are not checked
    BigEndianReader reader(bytes);
    const Header read = read_header(reader);
    EXPECT_TRUE(read.psb);
    EXPECT_EQ(read.channels, 5);
    EXPECT_EQ(read.width, 300000u);
    EXPECT_EQ(read.color_mode, 4);
    // Byte 5 is the low byte of the version, where 1 means PSD and 2 means PSB. The values 0 and 3
    // lie just outside.
    for (std::uint8_t version : {0, 3}) {
        bytes[5] = version;
        BigEndianReader bad(bytes);
        EXPECT_THROW(read_header(bad), std::runtime_error);
    }
}

TEST(PsdHeader, AcceptsRgbAndCmykAtEightBitsOnly)
{
    struct Case {
        std::uint16_t depth, mode, channels;
        const char* result;
    };
    // The third row breaks two rules, depth and mode, and must report the depth, which fixes the
    // order of the checks. Channel counts are tried on both sides of the limit, 56 and 57.
    const Case cases[] = {
        {8, 3, 3, "accepted"},
        {8, 4, 56, "accepted"},
        {16, 9, 3, "The starter PSD reader currently supports 8-bit files only"},
        {8, 1, 1, "The starter PSD reader currently supports RGB and CMYK files only"},
        {8, 3, 57, "PSD files cannot contain more than 56 channels"},
        {8, 3, 2, "RGB PSD file must contain at least 3 channels"},
        {8, 4, 3, "CMYK PSD file must contain at least 4 channels"},
    };
    for (const Case& c : cases) {
        Header header;
        header.depth = c.depth;
        header.color_mode = c.mode;
        header.channels = c.channels;
        EXPECT_EQ(refusal(header), c.result) << c.depth << " " << c.mode << " " << c.channels;
    }
    EXPECT_EQ(color_mode_name(5), "Unknown");
    EXPECT_EQ(color_mode_name(4), "CMYK");
}

TEST(PsdBlendModeKeys, EveryModeRoundTripsAndOtherKeysAreKnownAsNone)
{
    for (int mode = 0; mode < blend_mode_count; ++mode) {
        EXPECT_EQ(blend_mode_from_key(blend_mode_key(static_cast<BlendMode>(mode))), static_cast<BlendMode>(mode));
    }
    // A value outside the enum is written as "norm", so the file still gets a valid key.
    EXPECT_EQ(blend_mode_key(static_cast<BlendMode>(22)), make_key("norm"));
    EXPECT_EQ(blend_mode_from_key(make_key("CBrn")), BlendMode::color_burn);
    // Keys are case-sensitive: "MUL " is not "mul ", and an unknown key gives normal.
    EXPECT_EQ(blend_mode_from_key(make_key("MUL ")), BlendMode::normal);
    EXPECT_FALSE(known_blend_mode_from_key(make_key("diss")).has_value());
    EXPECT_FALSE(known_blend_mode_from_key(make_key("hMix")).has_value());
    EXPECT_EQ(blend_mode_from_descriptor_enum("linearDodge", make_key("mul ")), BlendMode::linear_dodge);
    EXPECT_EQ(blend_mode_from_descriptor_enum("Scrn", make_key("mul ")), BlendMode::screen);
    // Effect descriptors use the short codes for the other modes as well.
    for (auto const& [code, mode] : {std::pair{"HrdL", BlendMode::hard_light}, std::pair{"Drkn", BlendMode::darken},
             std::pair{"Lghn", BlendMode::lighten}, std::pair{"Dfrn", BlendMode::difference},
             std::pair{"Xclu", BlendMode::exclusion}, std::pair{"H   ", BlendMode::hue},
             std::pair{"Strt", BlendMode::saturation}, std::pair{"Clr ", BlendMode::color},
             std::pair{"Lmns", BlendMode::luminosity}}) {
        EXPECT_EQ(blend_mode_from_descriptor_enum(code, make_key("mul ")), mode) << code;
    }
    // A long unknown name gives the fallback, here multiply. Four characters are taken as a key
    // themselves, so "abcd" gives normal and the fallback is not used.
    EXPECT_EQ(blend_mode_from_descriptor_enum("notAMode", make_key("mul ")), BlendMode::multiply);
    EXPECT_EQ(blend_mode_from_descriptor_enum("abcd", make_key("mul ")), BlendMode::normal);
}

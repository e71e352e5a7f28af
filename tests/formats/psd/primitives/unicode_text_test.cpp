/*
 * Pins down how UTF-8 text becomes the UTF-16 payloads that PSD files hold, and back: damaged
 * UTF-8 turns into question marks, while a payload whose count is unusable gives no text at all.
 */
#include "formats/psd/primitives/unicode_text.h"

#include <gtest/gtest.h>

using namespace velmor::psd;

TEST(UnicodeText, Utf8DecodesToUtf16AndDegradesToQuestionMarks)
{
    struct Case {
        std::string text;
        std::vector<std::uint16_t> units;
    };
    // Each byte of a cut-off sequence gives its own question mark, so E2 82 yields two. A second
    // byte is masked without being tested: C3 41 gives (3 << 6) | 1 = 0x00C1.
    const Case cases[] = {
        {"\xC3\xA9", {0x00E9}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\xE2\x82", {'?', '?'}},
        {"\x80", {'?'}},
        {"\xC3\x41", {0x00C1}},
        {"a\xF8z", {'a', '?', 'z'}},
        {"\xE2\x82\xAC", {0x20AC}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_utf16(c.text), c.units);
    }
}

TEST(UnicodeText, AppendUtf8CoversEveryWidth)
{
    std::string text;
    for (std::uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F600u}) {
        append_utf8(text, cp);
    }
    EXPECT_EQ(text, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(UnicodeText, PayloadsRoundTripAndRefuseBadCounts)
{
    const std::string name = "Ebene \xC3\xA9 \xF0\x9F\x98\x80";
    EXPECT_EQ(read_unicode_string_payload(unicode_string_payload(name)), name);

    struct Case {
        Bytes payload;
        std::optional<std::string> text;
    };
    // The big-endian count includes the closing zero: a count of 2 with 0x41 and 0 reads as "A",
    // and a count of 5 with one unit present is refused.
    const Case cases[] = {
        {{0, 0, 0, 2, 0, 0x41, 0, 0}, "A"},
        {{0, 0, 0, 1, 0, 0}, std::nullopt},
        {{0, 0, 0, 2, 0xD8, 0x3D, 0, 0x41}, "?"},
        {{0, 0, 0, 5, 0, 0x41}, std::nullopt},
        {{0, 0, 0, 0}, std::nullopt},
        {{0, 0, 0}, std::nullopt},
        {{0, 0, 0, 1, 0xDC, 0x00}, "\xED\xB0\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_unicode_string_payload(c.payload), c.text);
    }
}

/*
 * Tests the readers that pull text, values and style runs out of engine data, the bracketed text
 * format inside type layers. Most tests pass a small handwritten payload through bytes_of to one
 * function and compare the result, with std::nullopt standing for nothing usable found. Many
 * inputs are damaged or out of range on purpose, so the expected values record which are clamped,
 * which are replaced by a default and which end the search.
 */
#include "formats/psd/type/engine_data_scan.h"
#include "formats/psd/type/engine_text_runs.h"
#include "formats/psd/type/type_tool_reader.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmor;
using namespace velmor::psd;

namespace {

Bytes bytes_of(std::string const& text)
{
    return Bytes(text.begin(), text.end());
}

// Encodes text as the inside of an engine string: a byte order mark, then two bytes per unit in
// the order asked for.
std::string utf16_string(std::u16string const& text, bool big_endian)
{
    std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        for (char byte : big_endian ? std::string{high, low} : std::string{low, high}) {
            // Escaping works on bytes, not characters: U+4E28 has the low byte 0x28, which is an
            // opening bracket and would otherwise upset the string's end.
            if (byte == '(' || byte == ')' || byte == '\\') {
                out.push_back('\\');
            }
            out.push_back(byte);
        }
    }
    return out;
}

} // namespace

TEST(EngineDataText, FindsTheFirstUsableStringAndNormalisesLineEnds)
{
    struct Case {
        std::string payload;
        std::optional<std::string> text;
    };
    // Empty strings and strings of nothing but line ends are passed over for the next /Text.
    // Carriage returns and the control character 3 become newlines, line ends at the end are
    // dropped, and the octal escape 101 gives A. A string that never closes still yields its text.
    const Case cases[] = {
        {"/Text () /Text (Hello)", "Hello"},
        {"/Text (one\rtwo\r\n)", "one\ntwo"},
        {"/Text (\n\n) /Text (next)", "next"},
        {"/Text (a\\)b\\\\c\\(d) ", "a)b\\c(d"},
        {"/Text (tab\\there\\nline\\101)", "tab\there\nlineA"},
        {"/Text (x\x03y)", "x\ny"},
        {"/Text (unclosed to the end", "unclosed to the end"},
        {"/Text 12 /TextIndex", std::nullopt},
        {"", std::nullopt},
        {"/Text (" + utf16_string(u"Word", true) + ")", "Word"},
        {"/Text (" + utf16_string(u"Word", false) + ")", "Word"},
        // Non-Latin scripts, an escaped byte inside a unit, and a surrogate pair.
        {"/Text (" + utf16_string(u"\u4E28\u05D0\U0001F600", true) + ")", "\xE4\xB8\xA8\xD7\x90\xF0\x9F\x98\x80"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(extract_engine_data_text(bytes_of(c.payload)), c.text) << c.payload;
    }
}

TEST(EngineDataValues, FontSizeColourAndAntiAlias)
{
    // A size of 0 does not count, so the search goes on to 12.5, which rounds up to 13. The next
    // two lines show the limits: 20000 is cut to 8192 and 0.2 is raised to 1.
    EXPECT_EQ(extract_engine_data_font_size(bytes_of("/FontSize 0 /FontSize 12.5")), 13);
    EXPECT_EQ(extract_engine_data_font_size(bytes_of("/FontSize [ 20000 ]")), 8192);
    EXPECT_EQ(extract_engine_data_font_size(bytes_of("/FontSize 0.2")), 1);
    EXPECT_EQ(extract_engine_data_font_size(bytes_of("/FontSize abc")), std::nullopt);

    const CmykColorConverter converter;
    // The first of the four values is not a colour component; the other three are red, green and
    // blue. As fractions they scale by 255, so 0.5 gives 127.5 and rounds to 128.
    EXPECT_EQ(extract_engine_data_fill_color(bytes_of("/FillColor << /Type 1 /Values [ 1.0 1.0 0.5 0.0 ] >>"), converter),
              (RgbColor{255, 128, 0}));
    // Components above 1 are taken as 0 to 255 already and are not scaled.
    EXPECT_EQ(extract_engine_data_fill_color(bytes_of("/FillColor << /Type 1 /Values [ 1 200 100 50 ] >>"), converter),
              (RgbColor{200, 100, 50}));
    // Type 3 is passed over although its values would parse, and the second colour, which names no
    // type, is read as RGB.
    EXPECT_EQ(extract_engine_data_fill_color(
                  bytes_of("/FillColor << /Type 3 /Values [ 1 0 0 0 ] >> /FillColor << /Values [ 1 0 0 1 ] >>"), converter),
              (RgbColor{0, 0, 255}));
    EXPECT_EQ(extract_engine_data_fill_color(bytes_of("/FillColor << /Type 1 /Values [ 1 0 ] >>"), converter),
              std::nullopt);
    // Type 2 is CMYK: four inks after the leading value. The expected colour comes from the
    // conversion function, so the test does not fix what zero ink looks like.
    EXPECT_EQ(extract_engine_data_fill_color(bytes_of("/FillColor << /Type 2 /Values [ 1 0 0 0 0 ] >>"), converter),
              rgb_from_cmyk_ink_fractions(0, 0, 0, 0));

    // Values are clamped to the range 0 to 16.
    EXPECT_EQ(extract_engine_data_anti_alias(bytes_of("/AntiAlias 20")), 16);
    EXPECT_EQ(extract_engine_data_anti_alias(bytes_of("/AntiAlias -3")), 0);
    // Unlike the font size, a first value that is not a number ends the search, so the 2 that
    // follows is not used.
    EXPECT_EQ(extract_engine_data_anti_alias(bytes_of("/AntiAlias x /AntiAlias 2")), std::nullopt);
}

TEST(EngineDataScan, SurvivesMalformedStructure)
{
    // Unbalanced brackets, deep nesting and unclosed strings give empty
    // results or the parts that do close, never a crash.
    const std::string deep = std::string(100000, '[') + std::string(100000, '<');
    // None of these 200,000 opening brackets is ever closed. A scanner that called itself once per
    // bracket could run out of stack here.
    const Bytes deep_bytes = bytes_of("/RunArray " + deep);
    EXPECT_EQ(engine_array_span(deep_bytes, "/RunArray"), std::nullopt);
    EXPECT_TRUE(split_engine_dictionaries(deep_bytes).empty());
    EXPECT_EQ(extract_engine_text_runs(bytes_of("/StyleRun << /RunArray [ << >> /RunLengthArray [ 3 "), "abc", 36, {},
                                       CmykColorConverter{}),
              std::nullopt);
    // Only outermost dictionaries count: the first holds another inside it, the second is empty,
    // and the unclosed third is dropped.
    const Bytes nested = bytes_of("<< << >> >> << >> << unclosed");
    EXPECT_EQ(split_engine_dictionaries(nested).size(), 2u);
    // Words, nan and numbers too large for a double are skipped without ending the list; -2.5e1
    // reads as -25.
    EXPECT_EQ(parse_engine_numbers(bytes_of("1, -2.5e1 x 1e999 nan .5")), (std::vector<double>{1, -25, 0.5}));
    EXPECT_EQ(decode_engine_string(bytes_of("\\")), "");
    EXPECT_EQ(decode_engine_string(bytes_of("\xFE\xFF\x00")), "");
}

TEST(EngineDataGeometry, ShortOrDamagedPayloadsGiveNothing)
{
    EXPECT_EQ(extract_type_tool_geometry(Bytes(55, 0)), std::nullopt);
    Bytes damaged(56, 0);
    damaged[0] = 1;
    damaged[51] = 50;
    damaged[55] = 16;
    EXPECT_EQ(extract_type_tool_geometry(damaged), std::nullopt);
    // The bounds are good, but shape type 0 means the text has no box.
    EXPECT_EQ(extract_type_tool_text_box(bytes_of("/BoxBounds [ 0 0 10 10 ] /ShapeType 0")), std::nullopt);
    // The payload gives edges and Rect holds position and size: 1.4 and 2.6 round to 1 and 3, and
    // 11.4 - 1.4 = 10 and 22.6 - 2.6 = 20 give the size.
    EXPECT_EQ(extract_type_tool_text_box(bytes_of("/ShapeType 1 /BoxBounds [ 1.4 2.6 11.4 22.6 ]")),
              (Rect{1, 3, 10, 20}));
    // A zero-width box falls back to the descriptor, which this payload lacks.
    EXPECT_EQ(extract_type_tool_text_box(bytes_of("/ShapeType 1 /BoxBounds [ 0 0 0 10 ]")), std::nullopt);
}

// Four dictionaries meet the lengths 5, 0, 10 and 4 over eight characters. The first run takes 0
// to 5, the zero length drops the second, the third is cut from 10 to the 3 characters left, and
// nothing remains for the fourth. That leaves two runs.
TEST(EngineTextRuns, PairsLengthsWithDictionariesOverTheText)
{
    const std::string payload =
        "/ResourceDict << /FontSet [ << /Name (ArialMT) >> << /Name (Arial-BoldMT) >> ] "
        "/StyleSheetSet [ << /StyleSheetData << /FontSize 24 >> >> ] /TheNormalStyleSheet 0 >> "
        "/StyleRun << /RunArray [ << /StyleSheet << /StyleSheetData << /Font 0 /AutoLeading false /Leading 30 "
        "/Tracking 20000 /HorizontalScale 150 >> >> >> << >> << /StyleSheetData << /Font 1 /FontSize 12 /FauxItalic "
        "true /FillColor << /Type 1 /Values [ 1 1 0 0 ] >> >> >> << /Font 7 /FauxBold true >> ] "
        "/RunLengthArray [ 5 0 10 4 ] >>";
    const auto runs = extract_engine_text_runs(bytes_of(payload), "abcdefgh", 36, RgbColor{1, 2, 3}, {});
    ASSERT_TRUE(runs);
    ASSERT_EQ(runs->size(), 2u);
    const PsdTextStyleRun& first = (*runs)[0];
    EXPECT_EQ(first.start, 0);
    EXPECT_EQ(first.length, 5);
    EXPECT_EQ(first.font_family, "Arial");
    // The run sets no size, so 24 comes from the normal style sheet and not from the 36 passed in.
    EXPECT_EQ(first.font_size, 24);
    EXPECT_EQ(first.leading, 30);
    // A tracking of 20000 and a horizontal scale of 150 are not accepted and fall back to 0 and 1.
    EXPECT_EQ(first.tracking, 0);
    EXPECT_EQ(first.horizontal_scale, 1);
    // Without a fill colour of its own the run gets the colour passed by the caller.
    EXPECT_EQ(first.color, (RgbColor{1, 2, 3}));
    const PsdTextStyleRun& second = (*runs)[1];
    EXPECT_EQ(second.start, 5);
    EXPECT_EQ(second.length, 3);
    EXPECT_EQ(second.font_family, "Arial");
    // Bold comes from the font name Arial-BoldMT, italic from the FauxItalic flag; either source
    // is enough.
    EXPECT_TRUE(second.bold);
    EXPECT_TRUE(second.italic);
    EXPECT_EQ(second.font_size, 12);
    EXPECT_EQ(second.color, (RgbColor{255, 0, 0}));
}

TEST(EngineTextRuns, UnknownFontIndexKeepsFauxStylesAndParagraphsClampJustification)
{
    const std::string payload = "/FontSet [ << /Name (Times-Bold) >> ] /StyleRun << /RunArray [ << /Font 4 /FauxBold "
                                "true /AutoLeading true /Leading 40 >> ] /RunLengthArray [ 3 ] >> "
                                "/ParagraphRun << /RunArray [ << /Justification 6 /StartIndent 20 /AutoLeading 1.5 >> "
                                "<< /AutoLeading 50 >> ] /RunLengthArray [ 1 2 ] >>";
    const auto runs = extract_engine_text_runs(bytes_of(payload), "abc", 36, {}, {});
    ASSERT_TRUE(runs);
    // Index 4 lies outside the one-entry font set, so the family falls back to Arial instead of
    // borrowing Times.
    EXPECT_EQ(runs->at(0).font_family, "Arial");
    EXPECT_TRUE(runs->at(0).bold);
    EXPECT_TRUE(runs->at(0).auto_leading);
    // With automatic leading on, the explicit value of 40 is left out.
    EXPECT_FALSE(runs->at(0).leading);
    const auto paragraphs = extract_engine_paragraph_runs(bytes_of(payload), "abc");
    ASSERT_TRUE(paragraphs);
    ASSERT_EQ(paragraphs->size(), 2u);
    // Justification 6 is clamped to 3. Of the two automatic leading factors 1.5 is kept, while 50
    // is replaced by 1.2.
    EXPECT_EQ(paragraphs->at(0).justification, 3);
    EXPECT_EQ(paragraphs->at(0).start_indent, 20);
    EXPECT_EQ(paragraphs->at(0).auto_leading, 1.5);
    EXPECT_EQ(paragraphs->at(1).auto_leading, 1.2);
    EXPECT_EQ(paragraphs->at(1).start, 1);
    EXPECT_EQ(paragraphs->at(1).length, 2);
}

TEST(EngineTextRuns, RunPositionsCountUtf16Units)
{
    // The emoji takes two units, so the second run starts at 2.
    const std::string payload = "/StyleRun << /RunArray [ << /FontSize 10 >> << /FontSize 20 >> ] "
                                "/RunLengthArray [ 2 1 ] >>";
    // Counted in code points the text would be only 2 long, and the first run would leave nothing
    // for the second.
    const auto runs = extract_engine_text_runs(bytes_of(payload), "\xF0\x9F\x98\x80x", 36, {}, {});
    ASSERT_TRUE(runs);
    ASSERT_EQ(runs->size(), 2u);
    EXPECT_EQ(runs->at(1).start, 2);
    EXPECT_EQ(runs->at(1).font_size, 20);
}

TEST(EngineFontNames, StyleSuffixesBecomeFlags)
{
    struct Case {
        const char* name;
        const char* family;
        bool bold;
        bool italic;
    };
    // The suffixes MT and PS are dropped, joined words are split at capitals and digits, and an
    // underscore becomes a space. A name with nothing before its hyphen keeps its full text as the
    // family yet still sets the flag, and Semibold stays in the family without counting as bold.
    const Case cases[] = {
        {"ArialMT", "Arial", false, false},
        {"Arial-BoldMT", "Arial", true, false},
        {"TimesNewRomanPS-BoldItalicMT", "Times New Roman", true, true},
        {"MyriadPro-Regular", "Myriad Pro", false, false},
        {"Helvetica Neue", "Helvetica Neue", false, false},
        {"-Bold", "-Bold", true, false},
        {"Futura2-It", "Futura 2", false, true},
        {"HTMLSans_Semibold", "HTML Sans Semibold", false, false},
    };
    for (Case const& c : cases) {
        const CleanedFontName cleaned = clean_engine_font_name(c.name);
        EXPECT_EQ(cleaned.family, c.family) << c.name;
        EXPECT_EQ(cleaned.bold, c.bold) << c.name;
        EXPECT_EQ(cleaned.italic, c.italic) << c.name;
    }
}

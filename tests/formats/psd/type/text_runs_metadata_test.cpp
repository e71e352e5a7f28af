#include "formats/psd/type/stored_text_runs.h"
#include "formats/psd/type/text_run_metadata.h"

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::psd;

namespace {

PsdTextStyleRun run_of(int start, int length, double size = 12)
{
    PsdTextStyleRun run;
    run.start = start;
    run.length = length;
    run.font_size = size;
    return run;
}

} // namespace

TEST(TextRunMetadata, StyleRunVersionsAndFields)
{
    EXPECT_EQ(serialize_velmor_text_runs({}), "v1");
    const PsdTextStyleRun plain = run_of(0, 5);
    EXPECT_EQ(serialize_velmor_text_runs(std::vector{plain}), "v1\n0\t5\t12\t0\t0\t#000000\tArial");
    PsdTextStyleRun automatic = plain;
    automatic.auto_leading = true;
    EXPECT_EQ(serialize_velmor_text_runs(std::vector{automatic}), "v3\n0\t5\t12\t0\t0\t#000000\tArial\tauto\t0\t1\t1");
    EXPECT_EQ(serialize_velmor_text_runs(std::vector{run_of(0, 5, 12.5)}),
              "v3\n0\t5\t12.5\t0\t0\t#000000\tArial\tauto\t0\t1\t1");
    PsdTextStyleRun led = plain;
    led.leading = 14;
    led.bold = true;
    led.color = RgbColor{255, 0, 16};
    led.font_family = "Times \xC3\xA9";
    EXPECT_EQ(serialize_velmor_text_runs(std::vector{led, plain}),
              "v2\n0\t5\t12\t1\t0\t#ff0010\tTimes%20%C3%A9\t14\n0\t5\t12\t0\t0\t#000000\tArial\t0");
}

TEST(TextRunMetadata, ParagraphRunsColoursAndNumbers)
{
    PsdTextParagraphRun left;
    left.length = 3;
    EXPECT_EQ(serialize_velmor_paragraph_runs(std::vector{left}), "v1\n0\t3\tleft");
    PsdTextParagraphRun loose = left;
    loose.justification = 2;
    loose.auto_leading = 1.5;
    EXPECT_EQ(serialize_velmor_paragraph_runs(std::vector{left, loose}),
              "v3\n0\t3\tleft\t0\t0\t0\t0\t0\t1.2\n0\t3\tcenter\t0\t0\t0\t0\t0\t1.5");
    EXPECT_EQ(serialize_paragraph_metric(0.1), "0.10000000000000001");
    EXPECT_EQ(serialize_paragraph_metric(-50), "-50");
    EXPECT_EQ(serialize_paragraph_metric(5e-7), "0");
    EXPECT_EQ(serialize_text_bounds(PsdTextBoundsD{0, -1.5, 12.5, 1e-9}), "0 -1.5 12.5 1.0000000000000001e-09");
    EXPECT_EQ(rgb_color_from_hex("#A0b1C2"), rgb_color_from_hex("#a0b1c2"));
    EXPECT_EQ(rgb_color_from_hex("#a0b1c2"), (RgbColor{0xa0, 0xb1, 0xc2}));
    EXPECT_EQ(rgb_color_from_hex("#a0b1c2f"), std::nullopt);
    EXPECT_EQ(rgb_color_from_hex("a0b1c2"), std::nullopt);
    EXPECT_EQ(percent_decode("%4"), "%4");
    EXPECT_EQ(percent_decode("%zz%41+"), "%zzA+");
    EXPECT_EQ(percent_decode(percent_encode("A b/\xC3\xA9~")), "A b/\xC3\xA9~");
}

TEST(TextRunMetadata, LayoutSignals)
{
    EXPECT_FALSE(serialized_runs_have_photoshop_leading_signals("v3\n0\t5\t12\t0\t0\t#000000\tArial\tauto\t0\t1\t1"));
    EXPECT_TRUE(serialized_runs_have_photoshop_leading_signals("v3\n0\t5\t12\t0\t0\t#000000\tArial\tauto\t0.0002\t1\t1"));
    EXPECT_TRUE(serialized_runs_have_photoshop_leading_signals("v2\n0\t5\t12\t0\t0\t#000000\tArial\t14"));
    EXPECT_FALSE(serialized_runs_have_photoshop_leading_signals("v2\n0\t5\t12\t0\t0\t#000000\tArial\t0"));
    EXPECT_TRUE(serialized_runs_have_photoshop_leading_signals("v3\n0\t5\t12\t0\t0\t#000000\tArial\tauto\t0\t1\t0.5"));
    EXPECT_FALSE(serialized_runs_have_photoshop_leading_signals(""));
}

TEST(TextRunMetadata, RichTextEscapesAndCountsUtf16)
{
    PsdTextStyleRun run = run_of(0, 3);
    run.font_family = "O'Neil";
    run.bold = true;
    const std::string html = html_from_text_runs("<b>", std::vector{run}, {});
    EXPECT_NE(html.find("font-family:'O\\'Neil'; font-size:12px; font-weight:700; color:#000000;\">&lt;b&gt;</span>"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.rfind("</p></body></html>"), html.size() - 18);
    // After a character outside the basic plane the next one is at position 2.
    const std::string emoji = html_from_text_runs("\xF0\x9F\x98\x80z\n", std::vector{run_of(2, 2)}, {});
    EXPECT_NE(emoji.find("\">z<br /></span>"), std::string::npos) << emoji;
    // Runs out of text order still show their own characters.
    const std::string reordered = html_from_text_runs("abc", std::vector{run_of(2, 1), run_of(0, 2)}, {});
    EXPECT_NE(reordered.find("\">c</span><span"), std::string::npos) << reordered;
    EXPECT_NE(reordered.find("\">ab</span></p>"), std::string::npos) << reordered;
    // A damaged sequence is written as the code point it decodes to, so it cannot open a tag:
    // C2 3C decodes to U+00BC, C0 BC to an escaped '<', and the surrogate from ED A0 80 to U+FFFD.
    const std::string damaged =
        html_from_text_runs("a\xC2<img src=x\xC2>b\xC0\xBC\xED\xA0\x80", std::vector{run_of(0, 16)}, {});
    EXPECT_NE(damaged.find("\">a\xC2\xBCimg src=x\xC2\xBE" "b&lt;\xEF\xBF\xBD</span>"), std::string::npos) << damaged;
    EXPECT_EQ(damaged.find("<img"), std::string::npos) << damaged;
    PsdTextParagraphRun centred;
    centred.justification = 2;
    EXPECT_NE(html_from_text_runs("a", {}, std::vector{centred}).find("text-align:center;\"></p>"), std::string::npos);
}

TEST(StoredTextRuns, StyleLinesParseWithDefaultsAndTail)
{
    PsdTextStyleRun fallback;
    fallback.font_family = "Fallback";
    fallback.font_size = 20;
    const auto none = parse_velmor_text_runs(std::nullopt, "Hello", fallback);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].length, 5);
    EXPECT_EQ(none[0].font_family, "Fallback");
    EXPECT_EQ(parse_velmor_text_runs(std::string_view("v3"), "Hello", fallback), none);
    EXPECT_EQ(parse_velmor_text_runs(std::string_view("v1\n0\t5\t12\t0\t0\t#ff0000"), "Hello", fallback), none);

    const auto runs = parse_velmor_text_runs(std::string_view("v1\n2\t10\t12\t1\t0\t#ff0000\tArial%20Black"), "Hello",
                                             fallback);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].start, 2);
    EXPECT_EQ(runs[0].length, 3);
    EXPECT_EQ(runs[0].font_family, "Arial Black");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].color, (RgbColor{255, 0, 0}));

    struct SizeCase {
        const char* field;
        double size;
    };
    for (SizeCase c : {SizeCase{"0.5", 1}, SizeCase{"20000", 8192}, SizeCase{"abc", 20}}) {
        const std::string line = std::string("0\t5\t") + c.field + "\t0\t0\t#000000\tpsd TEXT";
        const auto sized = parse_velmor_text_runs(std::string_view(line), "Hello", fallback);
        EXPECT_EQ(sized.at(0).font_size, c.size) << c.field;
        EXPECT_EQ(sized.at(0).font_family, "Fallback");
    }
    const auto tail = parse_velmor_text_runs(std::string_view("v2\n0\t2\t12\t0\t1\t#000000\tA\tauto\n9\t1\t12\t0\t0\t#000000\tB"),
                                             "Hello", fallback);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_TRUE(tail[0].auto_leading);
    EXPECT_TRUE(tail[0].italic);
    EXPECT_EQ(tail[1].start, 2);
    EXPECT_EQ(tail[1].length, 3);
    EXPECT_EQ(tail[1].font_family, "Fallback");
}

TEST(StoredTextRuns, ParagraphLinesAndLineSplitting)
{
    const auto runs = parse_velmor_paragraph_runs(
        std::string_view("v3\n0\t2\tCenter\n0\t3\tcentre\t1\t2\t3\t4\t5\n1\t1\tright\t0\t0\t0\t0\t0\t1.5\n2\t1\tjustify\t0\t0\t0\t0\t0\t10"),
        "abc");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].justification, 2);
    EXPECT_EQ(runs[1].justification, 0);
    EXPECT_EQ(runs[1].space_after, 5);
    EXPECT_EQ(runs[1].auto_leading, 1.2);
    EXPECT_EQ(runs[2].auto_leading, 1.5);
    EXPECT_EQ(runs[3].auto_leading, 1.2);
    EXPECT_EQ(parse_velmor_paragraph_runs(std::nullopt, "").at(0).length, 1);

    const auto lines = paragraph_runs_by_lines("a\n\nb", 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ((std::pair{lines[0].start, lines[0].length}), (std::pair{0, 2}));
    EXPECT_EQ((std::pair{lines[1].start, lines[1].length}), (std::pair{2, 1}));
    EXPECT_EQ((std::pair{lines[2].start, lines[2].length}), (std::pair{3, 1}));
    EXPECT_EQ(lines[2].justification, 1);

    const auto split = split_style_run_by_lines({run_of(0, 5)}, "ab\ncd");
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ((std::pair{split[1].start, split[1].length}), (std::pair{3, 2}));
    EXPECT_EQ(split_style_run_by_lines({run_of(1, 4)}, "ab\ncd").size(), 1u);
    EXPECT_EQ(parse_int_or("12.9", 36), 12);
    EXPECT_EQ(parse_int_or("abc", 36), 36);
    EXPECT_EQ(parse_int_or(" -5x", 0), -5);
}

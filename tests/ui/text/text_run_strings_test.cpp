#include "ui/text/text_run_strings.h"

#include "tests/ui/text/text_test_support.h"
#include "ui/text/font_matching.h"
#include "ui/text/text_document_scaling.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_layer_metadata.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

TextLayerData run_test_data()
{
    TextLayerData data;
    data.font_family = QStringLiteral("DejaVu Sans");
    data.size = 20;
    return data;
}

QTextCharFormat run_format_at(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// A document holding the text with the runs applied at the given scale.
std::unique_ptr<QTextDocument> document_with_runs(QString const& text, QString const& runs, double scale = 1.0)
{
    auto document = std::make_unique<QTextDocument>();
    QFont const base = make_text_run_font(QStringLiteral("DejaVu Sans"), 20, false, false, 3);
    document->setDefaultFont(base);
    document->setPlainText(text);
    apply_text_runs_to_document(document.get(), runs, base, Qt::black, 3, scale);
    return document;
}

QStringList text_run_lines(QString const& runs)
{
    return runs.split(QLatin1Char('\n'));
}

TEST(TextRunStrings, AnEmptyDocumentWritesOnlyItsVersionAndOneParagraph)
{
    auto const text_font = text_test::use_text_test_application();
    QTextDocument document;
    EXPECT_EQ(serialize_text_runs(&document, run_test_data(), Qt::black), QStringLiteral("v1"));
    EXPECT_EQ(serialize_paragraph_runs(&document), QStringLiteral("v1\n0\t0\tleft"));
}

TEST(TextRunStrings, UniformParagraphsGiveARunForEachSeparator)
{
    auto const text_font = text_test::use_text_test_application();
    auto document = document_with_runs(QStringLiteral("One\nTwo"), QString());
    QString const runs = serialize_text_runs(document.get(), run_test_data(), Qt::black);
    QStringList const lines = text_run_lines(runs);
    ASSERT_EQ(lines.size(), 4) << runs.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("v1"));
    EXPECT_EQ(lines[1], QStringLiteral("0\t3\t20\t0\t0\t#000000\tDejaVu%20Sans"));
    EXPECT_EQ(lines[2], QStringLiteral("3\t1\t20\t0\t0\t#000000\tDejaVu%20Sans"));
    EXPECT_EQ(lines[3], QStringLiteral("4\t3\t20\t0\t0\t#000000\tDejaVu%20Sans"));
}

TEST(TextRunStrings, TheVersionIsTheLowestThatHoldsEveryRun)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        char const* name;
        std::function<void(QTextCharFormat&)> style;
        char const* version;
        char const* size_field;
    };
    Case const cases[] = {
        {"plain", [](QTextCharFormat&) {}, "v1", "13"},
        {"exact size that rounds to the pixels", [](QTextCharFormat& f) { f.setProperty(TextExactSizeProperty, 12.5); },
            "v3", "12.5"},
        {"exact size that does not", [](QTextCharFormat& f) { f.setProperty(TextExactSizeProperty, 12.4); }, "v1",
            "13"},
        {"tracking", [](QTextCharFormat& f) { f.setProperty(TextTrackingProperty, -20.0); }, "v3", "13"},
        {"tiny tracking", [](QTextCharFormat& f) { f.setProperty(TextTrackingProperty, 0.00005); }, "v1", "13"},
        {"leading", [](QTextCharFormat& f) { f.setProperty(TextLeadingProperty, 18.0); }, "v2", "13"},
        {"automatic leading", [](QTextCharFormat& f) { f.setProperty(TextAutoLeadingProperty, true); }, "v3", "13"},
        {"horizontal scale", [](QTextCharFormat& f) { f.setProperty(TextHorizontalScaleProperty, 1.5); }, "v3", "13"},
    };
    for (Case const& c : cases) {
        QTextDocument document;
        document.setPlainText(QStringLiteral("abc"));
        QTextCharFormat format;
        QFont font = make_text_run_font(QStringLiteral("DejaVu Sans"), 13, false, false, 3);
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        c.style(format);
        QTextCursor cursor(&document);
        cursor.select(QTextCursor::Document);
        cursor.setCharFormat(format);
        QStringList const lines = text_run_lines(serialize_text_runs(&document, run_test_data(), Qt::black));
        ASSERT_EQ(lines.size(), 2) << c.name;
        EXPECT_EQ(lines[0], QString::fromLatin1(c.version)) << c.name;
        QStringList const fields = lines[1].split(QLatin1Char('\t'));
        EXPECT_EQ(fields[2], QString::fromLatin1(c.size_field)) << c.name;
        int const expected_fields = lines[0] == QLatin1String("v3") ? 11 : lines[0] == QLatin1String("v2") ? 8 : 7;
        EXPECT_EQ(fields.size(), expected_fields) << c.name;
    }
}

TEST(TextRunStrings, RunsSurviveAWriteAndARead)
{
    auto const text_font = text_test::use_text_test_application();
    QString const family = QStringLiteral("Odd\tFamily");
    QString const runs = QStringLiteral(
        "v3\n"
        "0\t4\t12.5\t1\t0\t#ff8800\tOdd%09Family\tauto\t-20\t1.25\t1\n"
        "4\t1\t12.5\t1\t0\t#ff8800\tOdd%09Family\tauto\t-20\t1.25\t1\n"
        "5\t3\t30\t0\t0\t#102030\tNoto%20Sans\tauto\t0\t1\t0.5");
    auto document = document_with_runs(QStringLiteral("Text\nabc"), runs);
    QTextCharFormat const first = run_format_at(*document, 0);
    EXPECT_EQ(first.property(TextFamilyProperty).toString(), family);
    EXPECT_EQ(first.foreground().color(), QColor(0xff, 0x88, 0x00));
    EXPECT_DOUBLE_EQ(first.doubleProperty(TextExactSizeProperty), 12.5);
    EXPECT_TRUE(first.boolProperty(TextAutoLeadingProperty));
    EXPECT_EQ(first.font().stretch(), 125);
    EXPECT_DOUBLE_EQ(first.fontLetterSpacing(), 1.25 * 12.5 * -20 / 1000.0);

    TextLayerData data = run_test_data();
    QString const written = serialize_text_runs(document.get(), data, Qt::black);
    EXPECT_EQ(written, runs);
    auto again = document_with_runs(QStringLiteral("Text\nabc"), written);
    EXPECT_EQ(serialize_text_runs(again.get(), data, Qt::black), runs);
}

TEST(TextRunStrings, GlyphScalesCountOverTheDialogsWholeRange)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        char const* horizontal;
        char const* vertical;
        double h, v;
        int stretch; // the toolkit's stretch ends at forty times
    };
    for (Case const c : {Case{"10", "1", 10.0, 1.0, 1000}, Case{"1", "0.01", 1.0, 0.01, 4000},
             Case{"0.01", "1", 0.01, 1.0, 1}}) {
        SCOPED_TRACE(std::string(c.horizontal) + " " + c.vertical);
        QString const runs = QStringLiteral("v3\n0\t4\t40\t0\t0\t#000000\tNoto%20Sans\tauto\t0\t%1\t%2")
                                 .arg(QLatin1String(c.horizontal), QLatin1String(c.vertical));
        auto document = document_with_runs(QStringLiteral("Text"), runs);
        QTextCharFormat const format = run_format_at(*document, 0);
        auto scale = [&format](int property) {
            return format.hasProperty(property) ? format.doubleProperty(property) : 1.0;
        };
        EXPECT_DOUBLE_EQ(scale(TextHorizontalScaleProperty), c.h);
        EXPECT_DOUBLE_EQ(scale(TextVerticalScaleProperty), c.v);
        EXPECT_EQ(format.font().stretch() < 1 ? 100 : format.font().stretch(), c.stretch);
        EXPECT_EQ(format.font().pixelSize(), std::max(int(std::round(40 * c.v)), 1));
        TextLayerData data = run_test_data();
        EXPECT_EQ(serialize_text_runs(document.get(), data, Qt::black).toStdString(), runs.toStdString())
            << "written back as read";
    }
}

TEST(TextRunStrings, ScaleMultipliesSizesLeadingsAndMarginsOnly)
{
    auto const text_font = text_test::use_text_test_application();
    QString const runs = QStringLiteral("v3\n0\t5\t12.5\t0\t0\t#000000\tDejaVu%20Sans\t18\t-20\t1.5\t1");
    auto document = document_with_runs(QStringLiteral("Hello"), runs, 2.0);
    apply_paragraph_runs_to_document(document.get(), QStringLiteral("v2\n0\t5\tcenter\t1\t2\t3\t4\t5"), 2.0);
    QTextCharFormat const format = run_format_at(*document, 0);
    EXPECT_EQ(format.font().pixelSize(), 25);
    EXPECT_DOUBLE_EQ(format.doubleProperty(TextExactSizeProperty), 25.0);
    EXPECT_DOUBLE_EQ(format.doubleProperty(TextLeadingProperty), 36.0);
    EXPECT_DOUBLE_EQ(format.doubleProperty(TextTrackingProperty), -20.0);
    EXPECT_DOUBLE_EQ(format.doubleProperty(TextHorizontalScaleProperty), 1.5);
    QTextBlockFormat const block = document->begin().blockFormat();
    EXPECT_EQ(block.alignment(), Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(block.textIndent(), 2.0);
    EXPECT_DOUBLE_EQ(block.leftMargin(), 4.0);
    EXPECT_DOUBLE_EQ(block.rightMargin(), 6.0);
    EXPECT_DOUBLE_EQ(block.topMargin(), 8.0);
    EXPECT_DOUBLE_EQ(block.bottomMargin(), 10.0);

    // Scaling a built document afterwards gives the same sizes.
    auto unscaled = document_with_runs(QStringLiteral("Hello"), runs, 1.0);
    scale_text_document(unscaled.get(), 2.0);
    QTextCharFormat const scaled = run_format_at(*unscaled, 0);
    EXPECT_EQ(scaled.font().pixelSize(), 25);
    EXPECT_DOUBLE_EQ(scaled.doubleProperty(TextLeadingProperty), 36.0);
    EXPECT_DOUBLE_EQ(scaled.doubleProperty(TextHorizontalScaleProperty), 1.5);
}

TEST(TextRunStrings, UnusableRunLinesAreSkippedAndLongRunsCut)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        char const* name;
        char const* runs;
        int probe;
        int pixel_size; // of the format at the probe
    };
    Case const cases[] = {
        {"six fields", "v1\n0\t5\t30\t0\t0\t#000000", 1, 20},
        {"start past the end", "v1\n9\t5\t30\t0\t0\t#000000\tDejaVu%20Sans", 1, 20},
        {"no version line", "2\t9\t30\t0\t0\t#000000\tDejaVu%20Sans", 4, 30},
        {"version in the middle", "0\t1\t10\t0\t0\t#000\tA\nv2\n2\t1\t30\t0\t0\t#000000\tB", 3, 30},
        // Lines are trimmed first: a trailing empty family leaves six fields.
        {"trailing empty family", "v1\n0\t5\t30\t0\t0\t#000000\t", 1, 20},
        {"huge start and length", "v1\n2147483647\t2147483647\t30\t0\t0\t#000000\tx", 1, 20},
        {"length overflowing", "v1\n3\t2147483647\t30\t0\t0\t#000000\tDejaVu%20Sans", 4, 30},
        {"huge size", "v1\n0\t5\t1e300\t0\t0\t#000000\tDejaVu%20Sans", 1, 16384},
        {"unparsable size", "v1\n0\t5\tbig\t0\t0\t#000000\tDejaVu%20Sans", 1, 20},
    };
    for (Case const& c : cases) {
        auto document = document_with_runs(QStringLiteral("Hello"), QString::fromLatin1(c.runs));
        EXPECT_EQ(run_format_at(*document, c.probe - 1).font().pixelSize(), c.pixel_size) << c.name;
        EXPECT_EQ(document->toPlainText(), QStringLiteral("Hello")) << c.name;
    }
}

TEST(TextRunStrings, ParagraphRunsRoundTripWithTheirVersion)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        char const* name;
        char const* applied;
        char const* written;
    };
    // Each line's range reaches the start of the next paragraph, which the
    // next line then sets again.
    Case const cases[] = {
        {"alignments", "v1\n0\t2\tright\n2\t3\tJUSTIFY\n5\t2\tcenter", "v1\n0\t2\tright\n2\t3\tjustify\n5\t1\tcenter"},
        {"tiny margin", "v2\n0\t7\tleft\t0\t0.00001\t0\t0\t0",
            "v2\n0\t2\tleft\t0\t0\t0\t0\t0\n2\t3\tleft\t0\t0\t0\t0\t0\n5\t1\tleft\t0\t0\t0\t0\t0"},
        {"zero length reaches its block", "v1\n2\t0\tcenter", "v1\n0\t2\tleft\n2\t3\tcenter\n5\t1\tleft"},
        {"leading factor", "v3\n0\t1\tleft\t0\t0\t0\t0\t0\t1.5\n2\t3\tleft",
            "v3\n0\t2\tleft\t0\t0\t0\t0\t0\t1.5\n2\t3\tleft\t0\t0\t0\t0\t0\t1.2\n5\t1\tleft\t0\t0\t0\t0\t0\t1.2"},
        {"factor out of range", "v3\n0\t2\tleft\t0\t0\t0\t0\t0\t10", "v1\n0\t2\tleft\n2\t3\tleft\n5\t1\tleft"},
        {"unreadable start", "v1\nx\t2\tright", "v1\n0\t2\tleft\n2\t3\tleft\n5\t1\tleft"},
    };
    for (Case const& c : cases) {
        QTextDocument document;
        document.setPlainText(QStringLiteral("a\nbc\nd"));
        apply_paragraph_runs_to_document(&document, QString::fromLatin1(c.applied), 1.0);
        EXPECT_EQ(serialize_paragraph_runs(&document), QString::fromLatin1(c.written)) << c.name;
    }
}

TEST(TextRunStrings, TheParagraphAnchorFollowsTheFirstParagraphLine)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        char const* runs; // nullptr: absent
        double anchor;
    };
    Case const cases[] = {{nullptr, 0.0}, {"v1\n0\t3\tcenter", 0.5}, {"v3\n\n0\t3\tright\n3\t1\tleft", 1.0},
        {"v2\n0\t3\tjustify", 0.0}, {"v1\nbroken\n0\t3\tCENTER", 0.5}, {"v1", 0.0}};
    for (Case const& c : cases) {
        Layer layer = c.runs ? text_test::text_layer_with({{"velmor.text.paragraph_runs", c.runs}})
                             : text_test::text_layer_with({});
        EXPECT_DOUBLE_EQ(text_layer_paragraph_anchor(layer), c.anchor) << (c.runs ? c.runs : "absent");
    }
}

TEST(TextRunStrings, AntiAliasReachesTheDefaultFontAndEveryFragment)
{
    auto const text_font = text_test::use_text_test_application();
    auto document = document_with_runs(QStringLiteral("ab\ncd"),
        QStringLiteral("v1\n0\t2\t20\t0\t0\t#000000\tDejaVu%20Sans\n3\t2\t20\t1\t0\t#000000\tDejaVu%20Serif"));
    apply_text_anti_alias_to_document(document.get(), 0);
    EXPECT_EQ(document->defaultFont().styleStrategy(), QFont::NoAntialias);
    for (int position : {0, 3}) {
        QFont const font = run_format_at(*document, position).font();
        EXPECT_EQ(font.styleStrategy(), QFont::NoAntialias);
        EXPECT_EQ(font.hintingPreference(), QFont::PreferFullHinting);
    }
    EXPECT_EQ(run_format_at(*document, 3).font().weight(), QFont::Bold);
}

TEST(TextRunStrings, FontSizesScaleByTheirOwnUnit)
{
    auto const text_font = text_test::use_text_test_application();
    QFont pixels;
    pixels.setPixelSize(13);
    scale_font_size(pixels, 1.5);
    EXPECT_EQ(pixels.pixelSize(), 20); // 19.5 rounds away from zero
    QFont points;
    points.setPointSizeF(10.0);
    scale_font_size(points, 0.05);
    EXPECT_DOUBLE_EQ(points.pointSizeF(), 1.0);
    for (double bad : {0.0, -1.0, double(std::nan("")), double(INFINITY)}) {
        QFont font;
        font.setPixelSize(13);
        scale_font_size(font, bad);
        EXPECT_EQ(font.pixelSize(), 13);
    }
    EXPECT_EQ(paragraph_alignment_from_name(QStringLiteral("Center")), Qt::AlignHCenter);
    EXPECT_EQ(paragraph_alignment_from_name(QStringLiteral("middle")), Qt::AlignLeft);
}

} // namespace

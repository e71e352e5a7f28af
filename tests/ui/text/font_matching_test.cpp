/*
 * Checks how a stored font name becomes a font that can be drawn, and back again. Names are
 * matched to the installed families without regard to case or separators, or as a family with a
 * style suffix, and make_text_run_font() turns the outcome into a QFont with families, style, size
 * and rendering hints. text_font_family() and text_format_family() read the name back, and
 * missing_text_layer_fonts() lists those that cannot be found. The expected values rest on DejaVu
 * and Noto families being installed.
 */
#include "ui/text/font_matching.h"

#include "tests/ui/text/text_test_support.h"
#include "ui/text/font_family_names.h"
#include "ui/text/text_format_properties.h"

#include <QFontInfo>
#include <QTextCharFormat>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

TEST(FontMatching, NamesResolveToTheInstalledSpellingByCaseThenKey)
{
    // Comes before the first font call, since Qt's font database needs an application object; the
    // application font is expected below to be DejaVu Sans.
    auto const text_font = velmor::text_test::use_text_test_application();
    struct Case {
        char const* name;
        char const* installed; // nullptr: not found
    };
    // Without case, spaces, hyphens and underscores "DEJAVU_SANS_MONO" is "dejavusansmono", the
    // key of "DejaVu Sans Mono". "--" has nothing left as a key and must not match.
    Case const cases[] = {
        {" DejaVu Sans ", "DejaVu Sans"},
        {"dejavu sans", "DejaVu Sans"},
        {"dejavu-sans", "DejaVu Sans"},
        {"DEJAVU_SANS_MONO", "DejaVu Sans Mono"},
        {"--", nullptr},
        {"", nullptr},
        {"No Such Family", nullptr},
    };
    for (Case const& c : cases) {
        auto const found = find_installed_font_family(QString::fromUtf8(c.name));
        if (c.installed == nullptr) {
            EXPECT_FALSE(found) << c.name;
        } else {
            // ASSERT, since the next line dereferences the result.
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(*found, QString::fromUtf8(c.installed)) << c.name;
        }
    }
    EXPECT_EQ(resolve_font_family(QStringLiteral(" DejaVu Sans ")), QStringLiteral("DejaVu Sans"));
    // A blank name gives the application's family; an unknown one is kept as written, but trimmed.
    EXPECT_EQ(resolve_font_family(QStringLiteral("  ")), application_font_family());
    EXPECT_EQ(application_font_family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(resolve_font_family(QStringLiteral(" Unknown Face ")), QStringLiteral("Unknown Face"));
    EXPECT_EQ(font_family_match_key(QStringLiteral("Noto Sans CJK-JP_1")), QStringLiteral("notosanscjkjp1"));
}

TEST(FontMatching, FoundryBracketsAreDroppedFromListedNames)
{
    EXPECT_EQ(family_name_without_foundry(QStringLiteral("Nimbus Sans [urw]")), QStringLiteral("Nimbus Sans"));
    EXPECT_EQ(family_name_without_foundry(QStringLiteral(" DejaVu Sans ")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(family_name_without_foundry(QStringLiteral("[odd]")), QStringLiteral("[odd]"));
    // Both A entries are equal once their brackets are gone and merge into one; the order stays.
    EXPECT_EQ(font_families_without_foundries({QStringLiteral("A [x]"), QStringLiteral("A [y]"), QStringLiteral("B")}),
        QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    auto const text_font = velmor::text_test::use_text_test_application();
    for (QString const& family : installed_font_families()) {
        EXPECT_FALSE(family.endsWith(QLatin1Char(']'))) << family.toStdString();
    }
}

TEST(FontMatching, AFamilyWithAStyleSuffixSelectsThatFace)
{
    auto const text_font = velmor::text_test::use_text_test_application();
    auto const bold = split_font_family_and_style(QStringLiteral("DejaVu Sans-Bold"));
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(bold->style, QStringLiteral("Bold"));
    // Both "DejaVu Sans" and "DejaVu Sans Mono" begin the name; only the
    // longer one splits it, and it wins.
    auto const mono = split_font_family_and_style(QStringLiteral("dejavu sans mono bold"));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->family, QStringLiteral("DejaVu Sans Mono"));
    // What follows the family has to be one of its styles, and an empty rest does not count as
    // one.
    EXPECT_FALSE(split_font_family_and_style(QStringLiteral("DejaVu Sans-Heavy")));
    EXPECT_FALSE(split_font_family_and_style(QStringLiteral("DejaVu Sans-")));

    QFont const font = make_text_run_font(QStringLiteral("DejaVu Sans-Bold"), 20, false, false, 3);
    EXPECT_EQ(font.families(), QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(font.styleName(), QStringLiteral("Bold"));
    // QFont only repeats what was asked for; QFontInfo tells which face was matched.
    EXPECT_EQ(QFontInfo(font).styleName(), QStringLiteral("Bold"));
    EXPECT_EQ(font_for_stored_family(QStringLiteral("DejaVu Sans-Bold")).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font_for_stored_family(QStringLiteral("Gone Face")).family(), QStringLiteral("Gone Face"));
}

TEST(FontMatching, TheArabicFaceGetsALatinCompanionAndReadsBackAsItself)
{
    auto const text_font = velmor::text_test::use_text_test_application();
    // Qt tries the families in order, so Latin letters come from Noto Serif and the letters it
    // lacks from the Arabic face. Reading the name back must therefore skip the companion and
    // return the second entry.
    QStringList const expected{QStringLiteral("Noto Serif"), QStringLiteral("Noto Naskh Arabic")};
    EXPECT_EQ(text_family_list(QStringLiteral("noto  naskh arabic")), expected);
    QFont const font = make_text_run_font(QStringLiteral("Noto Naskh Arabic"), 24, false, false, 3);
    EXPECT_EQ(font.families(), expected);
    EXPECT_EQ(text_font_family(font), QStringLiteral("Noto Naskh Arabic"));
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    EXPECT_EQ(text_format_family(format, QStringLiteral("DejaVu Serif")), QStringLiteral("Noto Naskh Arabic"));
    // The stored property outranks the families set on the format, and it is trimmed.
    format.setProperty(TextFamilyProperty, QStringLiteral(" Stored Name "));
    EXPECT_EQ(text_format_family(format, QString()), QStringLiteral("Stored Name"));
    EXPECT_EQ(text_family_list(QStringLiteral("DejaVu Serif")), QStringList{QStringLiteral("DejaVu Serif")});
    EXPECT_EQ(text_format_family(QTextCharFormat(), QStringLiteral(" Fallback ")).isEmpty(), false);
}

TEST(FontMatching, AntiAliasModesSetStrategyAndHinting)
{
    auto const text_font = velmor::text_test::use_text_test_application();
    struct Case {
        int mode;
        QFont::StyleStrategy strategy;
        QFont::HintingPreference hinting;
    };
    // In this table a negative mode acts like 0, and 4, 5, 6 and 12 act like 1, 1, 2 and 3.
    Case const cases[] = {
        {-4, QFont::NoAntialias, QFont::PreferFullHinting},
        {0, QFont::NoAntialias, QFont::PreferFullHinting},
        {1, QFont::PreferAntialias, QFont::PreferFullHinting},
        {2, QFont::PreferAntialias, QFont::PreferVerticalHinting},
        {3, QFont::PreferAntialias, QFont::PreferNoHinting},
        {4, QFont::PreferAntialias, QFont::PreferFullHinting},
        {5, QFont::PreferAntialias, QFont::PreferFullHinting},
        {6, QFont::PreferAntialias, QFont::PreferVerticalHinting},
        {12, QFont::PreferAntialias, QFont::PreferNoHinting},
    };
    for (Case const& c : cases) {
        QFont const font = make_text_run_font(QStringLiteral("DejaVu Sans"), 12, true, true, c.mode);
        EXPECT_EQ(font.styleStrategy(), c.strategy) << c.mode;
        EXPECT_EQ(font.hintingPreference(), c.hinting) << c.mode;
        EXPECT_EQ(font.weight(), QFont::Bold);
        EXPECT_EQ(font.style(), QFont::StyleItalic);
    }
    // Sizes from files are held within what a font and a render can take.
    EXPECT_EQ(make_text_run_font(QStringLiteral("DejaVu Sans"), 0, false, false, 3).pixelSize(), 1);
    // This is the upper limit; the lower one above turns 0 into 1, because QFont::setPixelSize()
    // refuses zero and less.
    EXPECT_EQ(make_text_run_font(QStringLiteral("DejaVu Sans"), 2000000000, false, false, 3).pixelSize(), 16384);
}

TEST(FontMatching, MissingFamiliesAreListedOnceInOrderAndPsdTextNever)
{
    auto const text_font = velmor::text_test::use_text_test_application();
    // After the version line each run is one tab-separated line. Its first two fields fit together
    // as start and length (0 + 3 = 3, 3 + 2 = 5), and the seventh is the percent-encoded family.
    // "no-such-font" has the key of "No Such Font" and is not listed again, "DejaVu Sans-Bold" is
    // found through its style suffix, and the line starting with 11 has no family and adds
    // nothing.
    QString const runs = QStringLiteral(
        "v2\n"
        "0\t3\t12\t0\t0\t#000000\tNo%20Such%20Font\t0\n"
        "3\t2\t12\t0\t0\t#000000\tno-such-font\t0\n"
        "5\t2\t12\t0\t0\t#000000\tDejaVu%20Sans-Bold\t0\n"
        "7\t2\t12\t0\t0\t#000000\tpsd%20text\t0\n"
        "9\t2\t12\t0\t0\t#000000\t%E6%B8%B8%E3%82%B4%E3%82%B7%E3%83%83%E3%82%AF\t0\n"
        "11\t2\t12\t0\t0\t#000000\n"
        "13\t2\t12\t0\t0\t#000000\tOther%20Gone\t0");
    QStringList const expected{QStringLiteral("Base Gone"), QStringLiteral("No Such Font"),
        QString::fromUtf8("游ゴシック"), QStringLiteral("Other Gone")};
    // The base family is trimmed and comes before those of the runs.
    EXPECT_EQ(missing_text_layer_fonts(QStringLiteral(" Base Gone "), runs), expected);
    EXPECT_TRUE(missing_text_layer_fonts(QStringLiteral("PSD Text"), QString()).isEmpty());
    EXPECT_TRUE(missing_text_layer_fonts(QStringLiteral("psd TEXT"), QStringLiteral("v1")).isEmpty());
    // A blank name does not count as missing, as it resolves to the application's family.
    EXPECT_FALSE(font_family_is_missing(QStringLiteral("  ")));
}

} // namespace

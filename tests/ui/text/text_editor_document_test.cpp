/*
 * Checks two things taken from a live text editor: a detached copy of its document with sizes
 * divided by the zoom, and two dynamic properties read with fallbacks. The copy tests fill an
 * editor with known pixel sizes, copy it, then inspect fonts, margins and alignment in the result.
 * The property tests set one value on a fresh editor per case and compare the reading. A null
 * editor is tried against each of the three functions.
 */
#include "ui/text/text_editor_document.h"

#include "tests/ui/text/text_test_support.h"
#include "ui/text/text_layer_metadata.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// An editor as the canvas shows it at zoom 2: 40-pixel text, its first word
// bold at 60 pixels, the second paragraph centred 20 pixels below the first.
void fill_zoomed_editor(QTextEdit& editor)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    editor.document()->setDefaultFont(font);
    QTextOption option = editor.document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    editor.document()->setDefaultTextOption(option);
    editor.setPlainText(QStringLiteral("Bold words\nCentred"));

    // Positions count characters: 0 to 4 selects "Bold" and leaves the space after it in the base
    // font.
    QTextCursor cursor(editor.document());
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    QFont bold_font = font;
    bold_font.setPixelSize(60);
    bold_font.setBold(true);
    bold.setFont(bold_font);
    cursor.mergeCharFormat(bold);

    QTextBlock const second = editor.document()->begin().next();
    // Moving without KeepAnchor drops the selection, so the block format below reaches the second
    // paragraph alone.
    cursor.setPosition(second.position());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(20);
    cursor.mergeBlockFormat(centred);
}

// QTextCursor::charFormat() describes the character before the cursor, so the cursor goes one past
// the wanted index. Position 6 puts it at 7 and reads the "o" of "words".
QTextCharFormat copied_format_at(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

TEST(TextEditorDocument, TheCopyHoldsTheEditorsTextAndFormatsAtDocumentScale)
{
    auto const text_font = text_test::use_text_test_application();
    QTextEdit editor;
    fill_zoomed_editor(editor);
    // A margin other than zero makes the check below meaningful: the copy must drop the editor's
    // margin, neither keeping 9 nor scaling it to 4.5.
    editor.document()->setDocumentMargin(9);

    // Zoom 2 halves each pixel measure: base font 40 to 20, bold run 60 to 30, top margin 20 to
    // 10.
    auto const copy = copy_text_editor_document(&editor, 2.0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->toPlainText(), QStringLiteral("Bold words\nCentred"));
    EXPECT_EQ(copy->documentMargin(), 0.0);
    EXPECT_EQ(copy->defaultFont().pixelSize(), 20);
    EXPECT_EQ(copy->defaultTextOption().wrapMode(), QTextOption::NoWrap);

    QTextCharFormat const bold = copied_format_at(*copy, 1);
    EXPECT_TRUE(bold.font().bold());
    EXPECT_EQ(bold.font().pixelSize(), 30);
    // The run ends where the editor's did: the next word keeps the base font.
    QTextCharFormat const plain = copied_format_at(*copy, 6);
    EXPECT_FALSE(plain.font().bold());
    // Asserts just that the bold run's size did not spread; the exact size this run reports is
    // left open.
    EXPECT_NE(plain.font().pixelSize(), 30);

    QTextBlock const first = copy->begin();
    QTextBlock const second = first.next();
    ASSERT_TRUE(second.isValid());
    EXPECT_FALSE(first.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(second.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(second.blockFormat().topMargin(), 10.0);

    // A copy, not a view: editing the editor afterwards leaves it alone.
    editor.setPlainText(QStringLiteral("Changed"));
    EXPECT_EQ(copy->toPlainText(), QStringLiteral("Bold words\nCentred"));
}

TEST(TextEditorDocument, AZoomThatIsNotAboveZeroCopiesAtTheEditorsOwnSizes)
{
    auto const text_font = text_test::use_text_test_application();
    QTextEdit editor;
    fill_zoomed_editor(editor);
    // NaN compares false with everything, so a test for "zoom <= 0" would let it through to the
    // division. The 1.0 case gives the same sizes by the ordinary route.
    for (double const zoom : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), 1.0}) {
        auto const copy = copy_text_editor_document(&editor, zoom);
        ASSERT_NE(copy, nullptr) << zoom;
        EXPECT_EQ(copy->defaultFont().pixelSize(), 40) << zoom;
        EXPECT_EQ(copied_format_at(*copy, 1).font().pixelSize(), 60) << zoom;
        EXPECT_DOUBLE_EQ(copy->begin().next().blockFormat().topMargin(), 20.0) << zoom;
    }
    EXPECT_EQ(copy_text_editor_document(nullptr, 2.0), nullptr);
}

TEST(TextEditorDocument, AnEmptyEditorCopiesToAnEmptyDocument)
{
    auto const text_font = text_test::use_text_test_application();
    QTextEdit editor;
    auto const copy = copy_text_editor_document(&editor, 0.5);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEmpty());
    // A QTextDocument has at least one block even without text, so an empty copy counts 1, not 0.
    EXPECT_EQ(copy->blockCount(), 1);
}

TEST(TextEditorReadings, TheLayoutModeIsPhotoshopOnlyForExactlyThatWord)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        QVariant value;
        bool photoshop;
    };
    // The match is exact in case and spacing. A QByteArray passes because QVariant converts it to
    // a string before the comparison.
    Case const cases[] = {
        {QStringLiteral("photoshop"), true},
        {QByteArray("photoshop"), true},
        {QStringLiteral("Photoshop"), false},
        {QStringLiteral("photoshop "), false},
        {QStringLiteral("ordinary"), false},
        {QVariant(), false},
    };
    for (Case const& c : cases) {
        QTextEdit editor;
        // Setting an invalid QVariant leaves the dynamic property unset, which makes the last case
        // the editor nobody has configured.
        editor.setProperty("velmor.textLayoutMode", c.value);
        EXPECT_EQ(text_editor_uses_photoshop_layout(&editor), c.photoshop) << c.value.toString().toStdString();
    }
    EXPECT_FALSE(text_editor_uses_photoshop_layout(nullptr));
}

TEST(TextEditorReadings, TheSizeDisplayScaleIsAFiniteNumberAboveOneHundredth)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        QVariant value;
        double scale;
    };
    // The bound is exclusive: 0.02 is kept but 0.01 falls back to 1.0. Numeric strings are
    // converted. Infinity lies above the bound and still falls back, as do NaN and text that is no
    // number.
    Case const cases[] = {
        {1.5, 1.5},
        {QStringLiteral("0.25"), 0.25},
        {0.02, 0.02},
        {0.01, 1.0},
        {-2.0, 1.0},
        {0.0, 1.0},
        {std::numeric_limits<double>::infinity(), 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
        {QStringLiteral("large"), 1.0},
        {QVariant(), 1.0},
    };
    for (Case const& c : cases) {
        QTextEdit editor;
        editor.setProperty("velmor.textSizeDisplayScale", c.value);
        EXPECT_DOUBLE_EQ(text_editor_size_display_scale(&editor), c.scale) << c.value.toString().toStdString();
    }
    EXPECT_DOUBLE_EQ(text_editor_size_display_scale(nullptr), 1.0);
}

} // namespace

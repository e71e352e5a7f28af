/*
 * Tests the helpers that carry text between a layer and its inline editor: layer names, placement
 * of the rendering, row bands, pasting, character formats and the fitting of the metric scale.
 * State travels as "velmor." properties on the editor or as custom properties in a
 * QTextCharFormat, so a typical test sets some, calls one function and reads the result back.
 * Tests that create widgets call test_application() first, since a QWidget needs an application
 * object. rows_inked feeds both the placement and the band tests, and the fitting tests write by
 * hand bands of the same kind that text_raster_row_bands returns.
 */
#include "ui/text/text_editor_data.h"

#include "core/model/layer.h"
#include "tests/support/qt_test_application.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_character_edit.h"
#include "ui/text/text_editor_fitting.h"
#include "ui/text/text_editor_placement.h"
#include "ui/text/text_format_properties.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The single pixel is only filler; the naming tests depend on the name and on the "velmor.text"
// entry.
Layer text_layer_named(std::string const& name, std::string const& text)
{
    Layer layer(1, name, PixelBuffer(1, 1, PixelFormat::rgba8()));
    layer.metadata()["velmor.text"] = text;
    return layer;
}

// Inks whole rows by setting just the alpha byte, the fourth of each RGBA pixel. Rows must lie
// between 0 and height - 1, as nothing here checks them.
PixelBuffer rows_inked(int width, std::vector<int> const& inked_rows, int height)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    pixels.clear(0);
    for (int y : inked_rows) {
        for (int x = 0; x < width; ++x) {
            pixels.pixel(x, y)[3] = 255;
        }
    }
    return pixels;
}

// Opens the editor's paste for a direct call.
struct InlineEditPasteProbe : InlineTextEdit {
    using InlineTextEdit::InlineTextEdit;
    using InlineTextEdit::insertFromMimeData;
};

TEST(TextLayerNaming, LabelsCutAt24UnitsWithoutSplittingACharacter)
{
    // Runs of spaces, tabs and line breaks shrink to one space and the ends are trimmed before the
    // length counts.
    EXPECT_EQ(text_layer_name_label(QStringLiteral("  Hello \n  world\t ")), QStringLiteral("Hello world"));
    QString const exact(24, QLatin1Char('a'));
    EXPECT_EQ(text_layer_name_label(exact), exact) << "24 units stay whole";
    QString const thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(text_layer_name_label(thirty), thirty.left(24) + QStringLiteral("..."));
    // An emoji whose pair would straddle the cut moves the cut before it, so
    // the name converts to valid UTF-8.
    QString const emoji = QString(23, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("tail");
    // The emoji takes two UTF-16 units, at indexes 23 and 24. A cut at 24 would keep half of it,
    // so the label stops after the 23 letters.
    QString const label = text_layer_name_label(emoji);
    EXPECT_EQ(label, QString(23, QLatin1Char('a')) + QStringLiteral("..."));
    // A lone surrogate would come back from UTF-8 as a replacement character, so the round trip
    // would differ.
    EXPECT_EQ(QString::fromUtf8(label.toUtf8()), label);
}

TEST(TextLayerNaming, OnlyNamesThatStillFollowTheTextAreAutomatic)
{
    struct Case {
        char const* name;
        char const* text;
        bool automatic;
    };
    // A blank name is automatic whatever the text, and so is the text itself, with or without the
    // "text: " prefix. Case counts, and blank text does not make a real title automatic.
    for (Case const c : {Case{"", "Hello", true}, Case{"   ", "   ", true}, Case{"Hello", "Hello", true},
             Case{"text: Hello", "Hello", true}, Case{"HELLO", "Hello", false}, Case{"Title", "Hello", false},
             Case{"Title", "   ", false}}) {
        EXPECT_EQ(text_layer_name_is_automatic(text_layer_named(c.name, c.text)), c.automatic)
            << '"' << c.name << "\" over \"" << c.text << '"';
    }
}

TEST(EditorRenderPlacement, PropertiesReadWithinTheirRanges)
{
    test::test_application();
    QTextEdit editor;
    EXPECT_EQ(text_metric_scale(&editor), 1.0) << "unset";
    editor.setProperty("velmor.textMetricScale", 3.0);
    // Values above the range are clamped to its upper end, not rejected.
    EXPECT_EQ(text_metric_scale(&editor), 1.5);
    // NaN fails every comparison, so a plain clamp would let it through; it has to fall back to 1
    // on its own.
    editor.setProperty("velmor.textMetricScale", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(text_metric_scale(&editor), 1.0);

    EXPECT_FALSE(text_render_local_rect(&editor));
    editor.setProperty("velmor.textRenderLocalRect", QRectF(0, 0, 0, 20));
    EXPECT_FALSE(text_render_local_rect(&editor)) << "no width";
    // A negative width runs leftwards from x 50 to 10, so the rectangle is valid once normalised.
    // An emptiness check made before that would reject it.
    editor.setProperty("velmor.textRenderLocalRect", QRectF(50, 10, -40, 20));
    EXPECT_EQ(text_render_local_rect(&editor), QRectF(10, 10, 40, 20)) << "normalised first";

    // Placement: without a render rectangle at the origin; with one and a
    // source anchor, the ink lands on the anchor.
    RenderedTextPixels rendering;
    rendering.pixels = rows_inked(6, {2, 3}, 5);
    rendering.rect = QRectF(3, 4, 6, 5);
    QTextEdit plain;
    // The offset (3, 4) of the rendering is ignored here, because this editor has no render
    // rectangle.
    EXPECT_EQ(rendered_text_placement(&plain, QPoint(10, 20), rendering), (Rect{10, 20, 6, 5}));
    // `editor` still has the render rectangle from above, so the offset counts: 10 + 3 and 20 + 4.
    EXPECT_EQ(rendered_text_placement(&editor, QPoint(10, 20), rendering), (Rect{13, 24, 6, 5}));
    editor.setProperty("velmor.sourceVisibleAnchor", QPointF(100.5, 50));
    // The first ink is at column 0 and row 2 of the buffer, so the top becomes 50 - 2 = 48. The
    // half pixel in x goes down to 100.
    EXPECT_EQ(rendered_text_placement(&editor, QPoint(10, 20), rendering), (Rect{100, 48, 6, 5}));
}

TEST(EditorRenderPlacement, RightAlignedTextKeepsItsRightEdgeWhenAnchored)
{
    test::test_application();
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("x"));
    editor.selectAll();
    editor.setAlignment(Qt::AlignRight);
    EXPECT_EQ(text_alignment_anchor_fraction(&editor), 1.0);
    editor.setProperty("velmor.sourceVisibleAnchor", QPointF(100, 40));
    editor.setProperty("velmor.sourceVisibleSize", QSizeF(30, 10));
    editor.setProperty("velmor.textVisibleLocalRect", QRectF(0, 0, 5, 5));
    PixelBuffer ink = rows_inked(20, {0, 1}, 4); // ink 20 wide: 10 narrower than the source
    // The source spans x 100 to 130. Ink 20 wide that keeps the right edge at 130 must start at
    // 110, which is the anchor plus the fraction 1.0 times the 10 pixels of difference.
    anchor_text_editor_to_source_pixels(&editor, ink);
    std::optional<LayerAffineTransform> const moved = text_editor_transform_override(&editor);
    ASSERT_TRUE(moved);
    // Element 4 of the transform holds the horizontal translation.
    EXPECT_DOUBLE_EQ((*moved)[4], 110.0) << "10 pixels further right";
    EXPECT_EQ(editor.property("velmor.documentTextX").toInt(), 110);
    // The visible rectangle set above described the text before the move, so it must not survive
    // it.
    EXPECT_FALSE(editor.property("velmor.textVisibleLocalRect").isValid());
}

TEST(TextRasterRowBands, TwoEmptyRowsAreBridgedThreeAreNot)
{
    using Bands = std::vector<std::pair<int, int>>;
    // A band is a first row and an end row that is no longer part of it. Rows 1 and 4 with the gap
    // 2 and 3 give 1 to 5.
    EXPECT_EQ(text_raster_row_bands(rows_inked(10, {1, 4}, 8)), (Bands{{1, 5}})) << "two empty rows bridged";
    EXPECT_EQ(text_raster_row_bands(rows_inked(10, {1, 2, 6, 7}, 9)), (Bands{{1, 3}, {6, 8}})) << "three end it";
    // Three empty rows between each pair keep them apart, and a band of a single row is dropped,
    // so nothing is left.
    EXPECT_EQ(text_raster_row_bands(rows_inked(10, {1, 5, 9}, 11)), Bands{}) << "single rows alone";
    // Ink in the last row never meets an empty row to end the band, so it has to be closed at the
    // height, 10.
    EXPECT_EQ(text_raster_row_bands(rows_inked(10, {8, 9}, 10)), (Bands{{8, 10}})) << "open at the bottom";
    // Without an alpha channel there is no ink to look for, and reading a fourth byte would hit
    // the next pixel.
    EXPECT_EQ(text_raster_row_bands(PixelBuffer(10, 10, PixelFormat::rgb8())), Bands{}) << "three channels";
}

TEST(InlineTextEditWidget, PastesPlainTextInTheCurrentFormatAndBlinksByTheFlashTime)
{
    test::test_application();
    QWidget canvas;
    InlineEditPasteProbe editor(&canvas);
    EXPECT_EQ(editor.objectName(), QStringLiteral("inlineTextEditor"));
    EXPECT_EQ(editor.cursorWidth(), 3);
    QTextCharFormat format;
    format.setFontWeight(700);
    // With nothing selected this sets the format for text typed next, which the paste is expected
    // to take up.
    editor.setCurrentCharFormat(format);
    QMimeData rich;
    rich.setHtml(QStringLiteral("<i>styled</i>"));
    rich.setText(QStringLiteral("styled"));
    editor.insertFromMimeData(&rich);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("styled"));
    QTextCursor probe(editor.document());
    // charFormat() describes the character before the cursor, so position 3 reads the third pasted
    // letter.
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().fontWeight(), 700);
    EXPECT_FALSE(probe.charFormat().fontItalic());

    // elapsed() means nothing on a timer that was never started, so the caret has to count as
    // visible then.
    QElapsedTimer never_started;
    EXPECT_TRUE(text_caret_visible(never_started, 600));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(text_caret_visible(clock, 0)) << "no blinking";
    EXPECT_EQ(text_caret_timer_interval(600), 100);
    EXPECT_EQ(text_caret_timer_interval(120), 40);
    // Even without blinking the interval stays above 0; a QTimer set to 0 would fire on every pass
    // of the event loop.
    EXPECT_EQ(text_caret_timer_interval(0), 80);
}

TEST(CharacterEdits, GlyphScalesAndTrackingLandInTheFormat)
{
    struct Case {
        double horizontal, vertical;
        int stretch;
    };
    // Up to ten times as wide and one tenth as high, as the dialog offers.
    for (Case const c : {Case{2.0, 1.0, 200}, Case{10.0, 1.0, 1000}, Case{1.0, 2.0, 50}, Case{0.5, 0.1, 500}}) {
        QTextCharFormat format;
        format.setProperty(QTextFormat::FontPixelSize, 20);
        // The vertical scale goes into the pixel size, which changes the width as well, so the
        // stretch has to make up for it: 100 x horizontal / vertical. For 0.5 and 0.1 that is 500,
        // on glyphs 2 pixels high.
        set_text_format_glyph_scales(format, c.horizontal, c.vertical);
        EXPECT_EQ(format.fontStretch(), c.stretch) << c.horizontal << " " << c.vertical;
        EXPECT_DOUBLE_EQ(format.property(TextHorizontalScaleProperty).toDouble(), c.horizontal);
        EXPECT_EQ(format.property(QTextFormat::FontPixelSize).toInt(), int(std::round(20 * c.vertical)));
        EXPECT_DOUBLE_EQ(text_format_exact_size(format), 20.0) << "the size before the vertical scale stays";
    }
    QTextCharFormat tracked;
    tracked.setProperty(QTextFormat::FontPixelSize, 20);
    // Tracking counts in thousandths of the text size, so -1000 at 20 pixels pulls each letter
    // back by 20.
    set_text_format_tracking(tracked, -1000);
    EXPECT_DOUBLE_EQ(tracked.fontLetterSpacing(), -20.0);
    EXPECT_EQ(tracked.fontLetterSpacingType(), QFont::AbsoluteSpacing);
}

TEST(CharacterEdits, ANewPixelSizeCarriesAnExactSizeAndItsTrackingAlong)
{
    // 40 pixels squeezed to 20 high and doubled in width, tracking 100.
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, 40);
    set_text_format_glyph_scales(format, 2.0, 0.5);
    set_text_format_tracking(format, 100);
    // Spacing follows the size before the vertical scale, times the horizontal one: 40 x 100 /
    // 1000 x 2 = 8. Using the squeezed 20 pixels would give 4.
    ASSERT_DOUBLE_EQ(format.fontLetterSpacing(), 8.0);
    // The 30 is the size before the vertical scale, so the stored scale of 0.5 has to be applied
    // again and the spacing worked out anew: 30 x 0.1 x 2 = 6.
    set_text_format_exact_size_from_pixel_size(format, 30.0);
    EXPECT_DOUBLE_EQ(text_format_exact_size(format), 30.0) << "the size before the vertical scale";
    EXPECT_EQ(format.font().pixelSize(), 15) << "glyphs at half of it";
    EXPECT_DOUBLE_EQ(format.fontLetterSpacing(), 6.0) << "a tenth of the new em, twice as wide";

    // A whole pixel size has no exact size to carry.
    QTextCharFormat plain;
    plain.setProperty(QTextFormat::FontPixelSize, 40);
    set_text_format_exact_size_from_pixel_size(plain, 30.0);
    EXPECT_FALSE(plain.hasProperty(TextExactSizeProperty));
}

TEST(CharacterEdits, WithoutASelectionTheWholeTextAndTheTypingFormatChange)
{
    test::test_application();
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("abc def"));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(2);
    editor.setTextCursor(cursor);
    apply_text_character_edit(&editor, [](QTextCharFormat& format) { format.setProperty(TextTrackingProperty, 50.0); });
    // These read the "a", the space and the final "f", so the characters on both sides of the
    // cursor at 2 are covered.
    for (int position : {1, 4, 7}) {
        QTextCursor probe(editor.document());
        probe.setPosition(position);
        EXPECT_DOUBLE_EQ(probe.charFormat().property(TextTrackingProperty).toDouble(), 50.0) << position;
    }
    // This is the format the next typed character takes; without it new text would lack the
    // tracking.
    EXPECT_DOUBLE_EQ(editor.currentCharFormat().property(TextTrackingProperty).toDouble(), 50.0);
}

TEST(CharacterEdits, ASelectionAcrossRunsKeepsEachRunsOwnFormat)
{
    test::test_application();
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("red blue"));
    QTextCursor colour(editor.document());
    colour.setPosition(0);
    colour.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QBrush(Qt::red));
    // Only "red " gets a colour. The word "blue" has no foreground of its own and merely has to
    // stay not red.
    colour.mergeCharFormat(red);
    // Selected both ways: the cursor ends after the blue run, or before the
    // red one.
    for (bool const backwards : {false, true}) {
        QTextCursor selection(editor.document());
        selection.setPosition(backwards ? 8 : 0);
        selection.setPosition(backwards ? 0 : 8, QTextCursor::KeepAnchor);
        editor.setTextCursor(selection);
        // Taking the format at the cursor and setting it on the whole selection would spread one
        // run's colour over the other. Trying both directions puts the cursor in each run in turn.
        apply_text_character_edit(&editor, [](QTextCharFormat& format) { format.setProperty(TextTrackingProperty, 50.0); });
        apply_text_selection_edit(&editor, [](QTextCharFormat& format) { format.setProperty(TextLeadingProperty, 30.0); });
        for (int position : {1, 6}) {
            QTextCursor probe(editor.document());
            probe.setPosition(position);
            // Compares two truth values, so it fails if the red is lost at position 1 and also if
            // it spreads to position 6.
            EXPECT_EQ(probe.charFormat().foreground().color() == Qt::red, position == 1) << position << " " << backwards;
            EXPECT_DOUBLE_EQ(probe.charFormat().property(TextTrackingProperty).toDouble(), 50.0) << position;
            EXPECT_DOUBLE_EQ(probe.charFormat().property(TextLeadingProperty).toDouble(), 30.0) << position;
        }
    }
}

TEST(MetricScaleFit, BandCostsWeighExtraLinesAboveMissingOnes)
{
    TextRowBands const three{{0, 10}, {20, 30}, {40, 50}};
    EXPECT_DOUBLE_EQ(text_band_cost(three, three), 0.0);
    TextRowBands const four{{0, 10}, {20, 30}, {40, 50}, {60, 70}};
    // Heights 70 against 50: 180 x 20 / 50 = 72, plus 1000 for the extra line.
    EXPECT_DOUBLE_EQ(text_band_cost(four, three), 72.0 + 1000.0);
    TextRowBands const two{{0, 10}, {40, 50}};
    // Both reach from 0 to 50, so the height adds nothing and the whole 650 is the price of the
    // missing line, below the 1000 for an extra one.
    EXPECT_DOUBLE_EQ(text_band_cost(two, three), 650.0);
    // Infinity keeps a rendering without any bands from ever beating one that has some.
    EXPECT_TRUE(std::isinf(text_band_cost({}, three)));
}

TEST(MetricScaleFit, TriesThirtyFiveScalesDownToExactly065AndStoresOnlyARealGain)
{
    TextRowBands const stored{{0, 10}, {20, 30}, {40, 50}};
    TextRowBands const too_many{{0, 10}, {20, 30}, {40, 50}, {60, 70}};
    std::vector<double> tried;
    // Only the narrowest scale gets the stored lines back.
    std::optional<double> const narrow = fit_text_metric_scale(stored, [&](double scale) {
        tried.push_back(scale);
        // The exact comparison holds only if the candidate is the very double 0.65. Subtracting
        // 0.01 over and over would gather rounding errors and miss it.
        return scale == 0.65 ? stored : too_many;
    });
    // Steps of 0.01 from 0.99 down to 0.65 make 35 candidates, after the first try at 1.
    ASSERT_EQ(tried.size(), 36u) << "scale 1 and 35 candidates";
    EXPECT_EQ(tried.back(), 0.65);
    EXPECT_EQ(narrow, 0.65);

    // Rows: a layout that already fits, a real gain at 0.99, and a gain of
    // less than 20 (1072 against 1065.2), which is not stored.
    struct Case {
        TextRowBands natural;
        TextRowBands at_best;
        bool stored_expected;
    };
    // Reaches 52 against 50, so its cost is just 180 x 2 / 50 = 7.2 with no line penalty. Even a
    // perfect match at 0.99 gains less than 20.
    TextRowBands const slightly_off{{0, 10}, {20, 30}, {40, 52}};
    for (Case const& c : {Case{slightly_off, stored, false}, Case{too_many, stored, true},
             Case{too_many, TextRowBands{{0, 10}, {20, 30}, {40, 50}, {60, 68}}, false}}) {
        std::optional<double> const fit = fit_text_metric_scale(
            stored, [&](double scale) { return scale == 1.0 ? c.natural : scale == 0.99 ? c.at_best : c.natural; });
        EXPECT_EQ(fit.has_value(), c.stored_expected);
    }
    // A perfect match is not the reason for the empty result alone: one stored line gives no line
    // spacing to fit against.
    EXPECT_FALSE(fit_text_metric_scale({{0, 10}}, [](double) { return TextRowBands{{0, 10}}; })) << "one stored line";
}

} // namespace

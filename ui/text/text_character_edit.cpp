/*
 * Reads and rewrites the size, tracking and glyph scale properties of a character format, and
 * applies such edits across the runs of a QTextEdit. The setters keep derived values in step with
 * stored ones: pixel size, font stretch and letter spacing are computed anew from the exact size,
 * the scales and the tracking. The two apply functions differ only in the range they choose
 * without a selection; both hand it to edit_text_range, which collects edited copies of the
 * formats first and then writes them back.
 */
#include "ui/text/text_character_edit.h"

#include "ui/text/text_format_properties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace velmor::ui {

double text_format_glyph_scale(QTextCharFormat const& format, int property)
{
    QVariant const value = format.property(property);
    bool ok = false;
    double const scale = value.toDouble(&ok);
    // Callers divide by this result, so an absent, non-numeric or out-of-range value has to come
    // out as 1.
    return value.isValid() && ok && text_glyph_scale_counts(scale) ? scale : 1.0;
}

double text_format_exact_size(QTextCharFormat const& format)
{
    QVariant const exact = format.property(TextExactSizeProperty);
    bool ok = false;
    double const value = exact.toDouble(&ok);
    if (exact.isValid() && ok && std::isfinite(value) && value > 0) {
        return value;
    }
    QFont const font = format.font();
    // QFont reports a pixel size of -1 when its size was set in points, so this test tells the two
    // kinds apart. An unrounded size of 36 at a vertical scale of 1.5 gives 24.
    if (font.pixelSize() > 0) {
        // The size before its rounding to the view's whole pixels, while
        // the font still comes from it: the rounded one is not the run's.
        return text_format_unrounded_pixel_size(format) / text_format_glyph_scale(format, TextVerticalScaleProperty);
    }
    if (font.pointSizeF() > 0) {
        return font.pointSizeF();
    }
    return 12.0;
}

double text_format_exact_size_scaled(QTextCharFormat const& format, double factor)
{
    if (!(std::isfinite(factor) && factor > 0)) {
        return text_format_exact_size(format);
    }
    QVariant const exact = format.property(TextExactSizeProperty);
    bool ok = false;
    double const value = exact.toDouble(&ok);
    QFont const font = format.font();
    // A stored exact size and a point size are not tied to whole pixels, so they scale by plain
    // multiplication.
    if ((exact.isValid() && ok && std::isfinite(value) && value > 0) || font.pixelSize() <= 0) {
        return text_format_exact_size(format) * factor;
    }
    // The glyph size is held before the division, so the result may be fractional: a held 30 at a
    // vertical scale of 0.8 gives 37.5.
    return held_text_pixel_size(text_format_unrounded_pixel_size(format) * factor)
        / text_format_glyph_scale(format, TextVerticalScaleProperty);
}

namespace {

// Replaces the format of every fragment overlapping from..to with its
// edited copy, then edits the typing format. With a selection the edited
// fragments are all there is: the toolkit would set a "current" format on
// the whole selection, one run's format over every run.
void edit_text_range(QTextEdit* editor, int from, int to, std::function<void(QTextCharFormat&)> const& edit)
{
    QTextDocument* document = editor->document();
    // Changes are collected first because setting a format can split or join fragments, which
    // would upset the iteration below.
    std::vector<std::tuple<int, int, QTextCharFormat>> changes;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment const fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            // The fragment is clipped to the range: one at 5 with length 10 against 8..12 yields
            // start 8 and length 4. For the range 0..0 every fragment is skipped.
            int const start = std::max(fragment.position(), from);
            int const end = std::min(fragment.position() + fragment.length(), to);
            if (start >= end) {
                continue;
            }
            QTextCharFormat format = fragment.charFormat();
            edit(format);
            changes.emplace_back(start, end - start, format);
        }
    }
    QTextCursor writer(document);
    writer.beginEditBlock();
    for (auto const& [start, length, format] : changes) {
        // The collected positions stay right during the writes, since changing formats adds or
        // removes no characters.
        writer.setPosition(start);
        writer.setPosition(start + length, QTextCursor::KeepAnchor);
        // setCharFormat replaces the format, so a property that the edit cleared is really gone; a
        // merge would leave the old value in place.
        writer.setCharFormat(format);
    }
    writer.endEditBlock();
    if (editor->textCursor().hasSelection()) {
        return;
    }
    QTextCharFormat typing = editor->currentCharFormat();
    edit(typing);
    editor->setCurrentCharFormat(typing);
}

} // namespace

void apply_text_character_edit(QTextEdit* editor, std::function<void(QTextCharFormat&)> const& edit)
{
    if (editor == nullptr || !edit) {
        return;
    }
    QTextCursor const cursor = editor->textCursor();
    if (cursor.hasSelection()) {
        edit_text_range(editor, cursor.selectionStart(), cursor.selectionEnd(), edit);
    } else {
        // characterCount includes the final paragraph separator, hence the minus 1: "abc" counts 4
        // and gives the range 0..3.
        edit_text_range(editor, 0, std::max(editor->document()->characterCount() - 1, 0), edit);
    }
}

void apply_text_selection_edit(QTextEdit* editor, std::function<void(QTextCharFormat&)> const& edit)
{
    if (editor == nullptr || !edit) {
        return;
    }
    QTextCursor const cursor = editor->textCursor();
    // Without a selection the range 0..0 overlaps no fragment, which leaves just the typing format
    // to be edited.
    int const from = cursor.hasSelection() ? cursor.selectionStart() : 0;
    int const to = cursor.hasSelection() ? cursor.selectionEnd() : 0;
    edit_text_range(editor, from, to, edit);
}

void set_text_format_exact_size_from_pixel_size(QTextCharFormat& format, double view_pixels)
{
    QVariant const exact = format.property(TextExactSizeProperty);
    bool ok = false;
    double const old = exact.toDouble(&ok);
    if (!(exact.isValid() && ok && std::isfinite(old) && old > 0) || !(std::isfinite(view_pixels) && view_pixels > 0)) {
        return;
    }
    double const vertical = text_format_glyph_scale(format, TextVerticalScaleProperty);
    // Stored before the tracking step below, because set_text_format_tracking reads the em back
    // through text_format_exact_size.
    format.setProperty(TextExactSizeProperty, view_pixels);
    if (format.font().pixelSize() > 0) {
        format.setProperty(QTextFormat::FontPixelSize, editor_text_pixel_size(view_pixels * vertical));
        // The unrounded glyph size is kept beside the rounded one for later scaling: 20 view
        // pixels at a vertical scale of 1.5 store 30 here, while the exact size stays 20.
        format.setProperty(TextUnroundedPixelSizeProperty, view_pixels * vertical);
    }
    QVariant const tracking_value = format.property(TextTrackingProperty);
    double const tracking = tracking_value.toDouble(&ok);
    if (tracking_value.isValid() && ok && std::isfinite(tracking) && std::abs(tracking) > 1e-4) {
        set_text_format_tracking(format, tracking);
    }
}

void set_text_format_tracking(QTextCharFormat& format, double tracking)
{
    format.setProperty(TextTrackingProperty, tracking);
    // An exact size of 20, a horizontal scale of 1.5 and a tracking of 100 give a spacing of 3
    // pixels.
    double const spacing
        = text_format_glyph_scale(format, TextHorizontalScaleProperty) * text_format_exact_size(format) * tracking / 1000.0;
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(spacing);
}

void set_text_format_glyph_scales(QTextCharFormat& format, double horizontal, double vertical)
{
    // Read before the scales change: without a stored exact size it is the pixel size divided by
    // the vertical scale in the format, so the new scale would give a wrong size.
    double const exact = text_format_exact_size(format);
    format.setProperty(TextExactSizeProperty, exact);
    format.setProperty(TextHorizontalScaleProperty, horizontal);
    format.setProperty(TextVerticalScaleProperty, vertical);
    QFont const font = format.font();
    // A point-sized font keeps its point size; a font with neither size gets a pixel size from the
    // fallback of 12.
    if (font.pixelSize() > 0 || !(font.pointSizeF() > 0)) {
        format.setProperty(QTextFormat::FontPixelSize, std::max(int(std::round(exact * vertical)), 1));
        format.setProperty(TextUnroundedPixelSizeProperty, exact * vertical);
    }
    // The pixel size already carries the vertical scale and widens the glyphs with it, so the
    // stretch makes up only the ratio: 1.5 across and 2 down ask for 75 percent.
    format.setFontStretch(text_glyph_stretch(horizontal / vertical * 100.0));
    QVariant const tracking_value = format.property(TextTrackingProperty);
    bool ok = false;
    double const tracking = tracking_value.toDouble(&ok);
    if (tracking_value.isValid() && ok && std::isfinite(tracking) && std::abs(tracking) > 1e-4) {
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(exact * tracking / 1000.0 * horizontal);
    }
}

} // namespace velmor::ui

/*
 * Multiplies the sizes of a font or of a whole text document by a factor. scale_text_document
 * walks blocks and fragments, builds scaled copies of the formats that change, and writes them
 * back in a second pass. A pixel-sized run keeps its size before rounding as a format property, so
 * repeated scaling starts from that; a stored exact size takes precedence over it. Glyph scales
 * and tracking are ratios and stay as they are, while the pixel size and letter spacing that
 * depend on them are recomputed.
 */
#include "ui/text/text_document_scaling.h"

#include "ui/text/text_format_properties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmor::ui {

namespace {

// Also used below to test stored values such as leading and exact size, where 0 stands for an
// absent property. NaN fails the test.
bool positive_finite_factor(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// The fallback covers only an absent property. One that is present comes back unchecked, so
// callers test its range themselves.
double format_double_or(QTextFormat const& format, int property, double fallback)
{
    if (!format.hasProperty(property)) {
        return fallback;
    }
    return format.doubleProperty(property);
}

} // namespace

void scale_font_size(QFont& font, double factor)
{
    if (!positive_finite_factor(factor)) {
        return;
    }
    if (font.pixelSize() > 0) {
        font.setPixelSize(held_text_pixel_size(factor * font.pixelSize()));
    } else if (font.pointSizeF() > 0.0) {
        // Point sizes stay fractional but are bounded at both ends: 3 points at a factor of 0.2
        // would be 0.6 and become 1.
        font.setPointSizeF(std::clamp(factor * font.pointSizeF(), 1.0, double(max_text_pixel_size)));
    }
}

Qt::Alignment paragraph_alignment_from_name(QString const& name)
{
    if (name.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0) {
        return Qt::AlignHCenter;
    }
    if (name.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0) {
        return Qt::AlignRight;
    }
    if (name.compare(QLatin1String("justify"), Qt::CaseInsensitive) == 0) {
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

void scale_text_document(QTextDocument* document, double factor)
{
    if (document == nullptr || !positive_finite_factor(factor) || std::abs(factor - 1.0) < 1e-4) {
        return;
    }
    // The default font belongs to the document and not to a block or run, so the loop below does
    // not reach it.
    QFont default_font = document->defaultFont();
    scale_font_size(default_font, factor);
    document->setDefaultFont(default_font);

    struct BlockChange {
        int position;
        int length;
        QTextBlockFormat format;
    };
    struct FragmentChange {
        int position;
        int length;
        QTextCharFormat format;
    };
    // Both lists are filled during the walk and applied after it, so no format is rewritten while
    // the iterators are in use.
    std::vector<BlockChange> blocks;
    std::vector<FragmentChange> fragments;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat const old_block = block.blockFormat();
        QTextBlockFormat scaled_block = old_block;
        scaled_block.setLeftMargin(old_block.leftMargin() * factor);
        scaled_block.setRightMargin(old_block.rightMargin() * factor);
        scaled_block.setTextIndent(old_block.textIndent() * factor);
        scaled_block.setTopMargin(old_block.topMargin() * factor);
        scaled_block.setBottomMargin(old_block.bottomMargin() * factor);
        // A block whose margins and indent are all 0 scales to itself and is not queued.
        if (std::abs(scaled_block.leftMargin() - old_block.leftMargin()) > 1e-4
            || std::abs(scaled_block.rightMargin() - old_block.rightMargin()) > 1e-4
            || std::abs(scaled_block.textIndent() - old_block.textIndent()) > 1e-4
            || std::abs(scaled_block.topMargin() - old_block.topMargin()) > 1e-4
            || std::abs(scaled_block.bottomMargin() - old_block.bottomMargin()) > 1e-4) {
            blocks.push_back({block.position(), std::max(block.length(), 1), scaled_block});
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment const fragment = it.fragment();
            if (!fragment.isValid() || fragment.length() <= 0) {
                continue;
            }
            QTextCharFormat format = fragment.charFormat();
            QFont font = format.font();
            int const old_pixels = font.pixelSize();
            // This is -1 for a pixel-sized font before and after scaling, so comparing point sizes
            // detects a change in point-sized runs only.
            double const old_points = font.pointSizeF();
            double const leading = format_double_or(format, TextLeadingProperty, 0.0);
            double const exact = format_double_or(format, TextExactSizeProperty, 0.0);
            // A whole pixel size scaled to whole pixels and back would drift
            // (48 at zoom 0.37 is 18, and 18 back is 49): the size before
            // the rounding is kept and scaled while the font still has it.
            double const unrounded = text_format_unrounded_pixel_size(format);
            scale_font_size(font, factor);
            if (old_pixels > 0) {
                // Replaces the pixel size that scale_font_size derived from the rounded one. 48 at
                // a factor of 0.37 keeps 17.76, and dividing that by 0.37 gives 48 again.
                double const scaled = unrounded * factor;
                font.setPixelSize(held_text_pixel_size(scaled));
                format.setProperty(TextUnroundedPixelSizeProperty, scaled);
            }
            // The kept size changes with every scaling of a pixel-sized run.
            bool changed = old_pixels > 0 || std::abs(font.pointSizeF() - old_points) >= 1e-4;
            if (positive_finite_factor(leading)) {
                double const scaled = leading * factor;
                format.setProperty(TextLeadingProperty, scaled);
                changed = changed || std::abs(scaled - leading) >= 1e-4;
            }
            double new_exact = 0.0;
            if (positive_finite_factor(exact)) {
                new_exact = exact * factor;
                format.setProperty(TextExactSizeProperty, new_exact);
                if (font.pixelSize() > 0) {
                    double vertical = format_double_or(format, TextVerticalScaleProperty, 1.0);
                    if (!text_glyph_scale_counts(vertical)) {
                        vertical = 1.0;
                    }
                    // The exact size excludes the vertical scale, so the glyph size multiplies it
                    // in and overrides the size set above: exact 20 at a factor of 2 and a
                    // vertical scale of 1.5 gives 40 and then 60.
                    font.setPixelSize(held_text_pixel_size(new_exact * vertical));
                }
                changed = true;
            }
            double const tracking = format_double_or(format, TextTrackingProperty, 0.0);
            // Only absolute spacing is a length that has to be recomputed; percentage spacing
            // follows the font size by itself.
            if (std::isfinite(tracking) && std::abs(tracking) > 1e-4
                && font.letterSpacingType() == QFont::AbsoluteSpacing) {
                double horizontal = format_double_or(format, TextHorizontalScaleProperty, 1.0);
                if (!text_glyph_scale_counts(horizontal)) {
                    horizontal = 1.0;
                }
                double const em = new_exact > 0.0 ? new_exact : double(font.pixelSize());
                // Tracking is in thousandths of an em, so it is the em that grows, not the
                // tracking: 50 at a new exact size of 40 and a horizontal scale of 1 gives 2
                // pixels.
                font.setLetterSpacing(QFont::AbsoluteSpacing, tracking / 1000.0 * em * horizontal);
                changed = true;
            }
            if (changed) {
                // The sizes and spacing above were set on a separate QFont copy and reach the
                // format only through this call.
                format.setFont(font, QTextCharFormat::FontPropertiesAll);
                fragments.push_back({fragment.position(), fragment.length(), format});
            }
        }
    }
    QTextCursor cursor(document);
    for (BlockChange const& change : blocks) {
        cursor.setPosition(change.position);
        // A block's length counts its separator, which for the last block lies past the last valid
        // cursor position. A lone "abc" has length 4 and is cut to 3.
        cursor.setPosition(std::min(change.position + change.length, document->characterCount() - 1),
            QTextCursor::KeepAnchor);
        cursor.mergeBlockFormat(change.format);
    }
    // Formatting blocks moves no characters, so the fragment positions gathered earlier still
    // hold.
    for (FragmentChange const& change : fragments) {
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(change.format);
    }
}

} // namespace velmor::ui

#pragma once

// The values of a text run that the toolkit's own font model has no place
// for, kept as user properties of its text formats. The run strings, the
// rasterizer and the character commands all speak this vocabulary.

#include <QTextFormat>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

enum TextFormatProperty : int {
    // character, string: the run's family as resolved; read back before
    // the font's own family
    TextFamilyProperty = QTextFormat::UserProperty + 31,
    // character, double: leading in pixels, used when positive and finite
    TextLeadingProperty = QTextFormat::UserProperty + 32,
    // character, bool: leading is the paragraph's factor times the size
    TextAutoLeadingProperty = QTextFormat::UserProperty + 33,
    // character, double: thousandths of an em, used when 1e-4 < |t| < 10000
    TextTrackingProperty = QTextFormat::UserProperty + 34,
    // character, double: size in pixels before the vertical scale
    TextExactSizeProperty = QTextFormat::UserProperty + 35,
    // block, double: automatic-leading factor, used inside (0.01, 10)
    TextAutoLeadingFactorProperty = QTextFormat::UserProperty + 36,
    // character, double: glyph scales, used from 0.01 up to 100 (see
    // text_glyph_scale_counts)
    TextHorizontalScaleProperty = QTextFormat::UserProperty + 37,
    TextVerticalScaleProperty = QTextFormat::UserProperty + 38,
    // character, double: the pixel size before the rounding of the last
    // document scaling (the editor's zoom), so that scaling back gives the
    // size it started from; used while it rounds to the font's pixel size
    TextUnroundedPixelSizeProperty = QTextFormat::UserProperty + 39,
};

inline constexpr double default_auto_leading_factor = 1.2;

// A glyph scale counts from 1 % (the least the Character dialog offers) up
// to, not including, 100 times; any other value is no scale.
inline bool text_glyph_scale_counts(double scale)
{
    return std::isfinite(scale) && scale >= 0.01 - 1e-12 && scale < 100.0;
}

// The font stretch for a ratio of glyph width to glyph height given in
// percent: the toolkit stretches a face between 1 % and 40 times.
inline int text_glyph_stretch(double ratio_percent)
{
    return int(std::clamp(std::round(ratio_percent), 1.0, 4000.0));
}

// No font size, and no side of a rendered text, goes beyond this: values
// from files are held within 1..max_text_pixel_size before they reach an
// int or a font.
inline constexpr int max_text_pixel_size = 16384;

// A size or side worked out in double, rounded (halves away from zero) and
// held within 1..max_text_pixel_size; 1 when it is not finite.
inline int held_text_pixel_size(double value)
{
    if (!std::isfinite(value)) {
        return 1;
    }
    return int(std::clamp(std::round(value), 1.0, double(max_text_pixel_size)));
}

// The inline editor shows no text below 8 pixels, however far the view is
// zoomed out; the layer keeps its own size.
inline constexpr int min_editor_text_pixel_size = 8;

// The pixel size the inline editor shows a size at, given in view pixels
// before rounding.
inline int editor_text_pixel_size(double unrounded)
{
    return std::max(held_text_pixel_size(unrounded), min_editor_text_pixel_size);
}

// Whether a kept size before rounding is still the one a font's pixel size
// was made from (rounded, or raised to the editor's least size).
inline bool unrounded_pixel_size_holds(double unrounded, int pixels)
{
    if (!(std::isfinite(unrounded) && unrounded > 0) || pixels <= 0) {
        return false;
    }
    int const rounded = held_text_pixel_size(unrounded);
    return rounded == pixels || (pixels == min_editor_text_pixel_size && rounded < pixels);
}

// A pixel-sized format's size in view pixels: the size kept before its last
// rounding while the font's pixel size still comes from it, else the font's
// whole pixel size; 0 for a format without a pixel size.
inline double text_format_unrounded_pixel_size(QTextCharFormat const& format)
{
    int const pixels = format.font().pixelSize();
    if (pixels <= 0) {
        return 0.0;
    }
    double const kept = format.hasProperty(TextUnroundedPixelSizeProperty)
        ? format.doubleProperty(TextUnroundedPixelSizeProperty)
        : 0.0;
    return unrounded_pixel_size_holds(kept, pixels) ? kept : double(pixels);
}

} // namespace velmor::ui

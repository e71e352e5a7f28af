#pragma once

// Spacing edits of the Character dialog on the inline editor's formats:
// leading, tracking and glyph scales land in the program's own format
// properties, which the run strings store and the rasterizer honours.

#include <QTextCharFormat>

#include <functional>

class QTextEdit;

namespace velmor::ui {

// The font pixel size before the vertical glyph scale: the stored exact
// size when positive, else pixel size / vertical scale, else the point size,
// else 12.
double text_format_exact_size(QTextCharFormat const& format);
// The same size once the format's document is scaled by `factor` (the
// editor's zoom undone at commit): a stored exact size scales exactly, a
// whole pixel size (from the size before its last rounding, while kept) is
// rounded to whole pixels again, as the document scaling does.
double text_format_exact_size_scaled(QTextCharFormat const& format, double factor);
// A glyph scale property when finite and inside (0.01, 100), else 1.
double text_format_glyph_scale(QTextCharFormat const& format, int property);

// Applies `edit` to every format of the selection (the whole text without
// one), each format replaced rather than merged, and without a selection to
// the typing format.
void apply_text_character_edit(QTextEdit* editor, std::function<void(QTextCharFormat&)> const& edit);

// Applies `edit` to every format of the selection, each format replaced
// rather than merged, or without a selection to the typing format only: the
// reach of a value merged from the options bar.
void apply_text_selection_edit(QTextEdit* editor, std::function<void(QTextCharFormat&)> const& edit);

// A new font size, in view pixels before rounding and before the vertical
// scale, for a format that keeps an exact size: the exact size becomes the
// new size, the glyphs the new size times the vertical scale, and the
// tracking's letter spacing follows the new em. A format without an exact
// size is left alone.
void set_text_format_exact_size_from_pixel_size(QTextCharFormat& format, double view_pixels);

// The tracking edit: the value in thousandths of an em and the absolute
// letter spacing it means at the format's size and horizontal scale.
void set_text_format_tracking(QTextCharFormat& format, double tracking);
// The glyph scales edit: exact size kept, pixel size scaled vertically,
// stretch h / v (1..400 %), letter spacing following the new width.
void set_text_format_glyph_scales(QTextCharFormat& format, double horizontal, double vertical);

} // namespace velmor::ui

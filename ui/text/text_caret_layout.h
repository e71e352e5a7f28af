#pragma once

// Where the caret and the selection of the inline editor sit over the
// rendered text. The rasterizer lays text out with its own metrics (metric
// stretch, glyph scales, design metrics), so the editor's own layout can
// drift from the glyphs on the canvas; these rectangles come from a hidden
// copy of the editor's text laid out by the rasterizer's layout step, kept
// on the editor and rebuilt whenever a marked change makes it stale.

#include <QPointF>
#include <optional>
#include <QRect>

#include <vector>

class QTextDocument;
class QTextEdit;

namespace velmor::ui {

// The caret layout document of the editor, in document pixels, and in
// `zoom` the factor from its units to the editor's viewport pixels
// ("velmor.editorZoom" when above 0, else 1). Rebuilt when missing or when
// "velmor.caretLayoutBuiltGeneration" is not "velmor.caretLayoutGeneration".
// Null for a null editor.
QTextDocument* text_editor_caret_layout_document(QTextEdit* editor, double* zoom);

// The caret at a position of a laid-out document, one unit wide and as high
// as the line's glyphs, centred in the line; null without a layout.
QRect layout_caret_rect(QTextDocument const* document, int position);
// One rectangle per laid-out line the range covers, in block and line order;
// none for an empty range or a document without layout.
std::vector<QRect> layout_selection_rects(QTextDocument const* document, int from, int to);

// The bottom of the lowest drawn line in viewport pixels (before the
// scroll); 0 without lines. Leading can put it below the editor's own.
double text_editor_drawn_lines_bottom(QTextEdit* editor);

// The text position nearest a point of a laid-out document: the nearest
// line, then the nearest place in it; -1 without a layout.
int layout_position_at(QTextDocument const* document, QPointF point);

// Box text with lines that do not fit its box whole, which the rendering
// leaves out; false for point text.
bool text_editor_box_hides_lines(QTextEdit* editor);
// Where such box text stops showing lines, in viewport pixels before the
// scroll: the bottom of its last drawn line; nothing when every line shows.
std::optional<double> text_editor_box_shown_bottom(QTextEdit* editor);

// The caret in viewport pixels from the caret layout document; the editor's
// own cursor rectangle when that gives none.
QRect text_editor_caret_rect(QTextEdit* editor);
// A rectangle of the caret layout document in the editor's viewport pixels
// (scaled by `zoom`, less the scroll), aligned outward, at least 1 x 1.
QRect caret_layout_rect_in_viewport(QTextEdit const* editor, QRect const& rect, double zoom);

} // namespace velmor::ui

#pragma once

// Sizes of rich text multiplied by a factor: the editor shows its document
// at the canvas zoom, and the rasterizer lays text out at a transform's
// vertical scale, while the layer stores document pixels.

#include <QFont>
#include <QString>

class QTextDocument;

namespace velmor::ui {

// A pixel size becomes max(1, round(factor x size)) (halves away from zero),
// else a point size becomes max(factor x size, 1); nothing changes for a
// factor that is not finite and above 0.
void scale_font_size(QFont& font, double factor);

// "center", "right" and "justify" (ignoring case); anything else is left.
Qt::Alignment paragraph_alignment_from_name(QString const& name);

// Every font, leading, exact size, tracking and paragraph margin times the
// factor; glyph scales stay. Nothing for a factor that is not positive and
// finite or within 1e-4 of 1.
void scale_text_document(QTextDocument* document, double factor);

} // namespace velmor::ui

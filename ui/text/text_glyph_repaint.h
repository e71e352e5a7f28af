#pragma once

// A text document's contents painted as QTextDocument::drawContents paints
// them, into a transparent premultiplied image, redrawing only where the
// glyphs differ from the previous paint on this thread. A keystroke in a
// line of large text changes a few glyphs; the toolkit draws glyphs above
// its glyph-cache size as outlines, so a full paint re-rasterises the whole
// line every time.
//
// A glyph run is filled as one outline: a pixel's coverage depends only on
// the glyphs whose outlines reach it, so redrawing, inside a clip, every
// glyph that reaches the clip gives the bytes a full paint gives there.
// Documents drawn with more than plain glyph runs (decorations, backgrounds,
// frames, objects, text outlines, several scripts or fallback fonts on a
// line) are painted in full. GUI thread or any one thread per document.

#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <optional>

class QTextDocument;

namespace velmor::ui {

// `image`: Format_RGBA8888_Premultiplied, cleared to transparent; the
// document is drawn clipped to `bounds` (layout coordinates), translated by
// `translation`, with `pen` and the smooth hints as the caller's painter
// would have them. Returns the image pixels drawn again over the previous
// paint's, or nothing when the whole document was painted.
std::optional<QRect> paint_text_document(QImage& image, QTextDocument* document, QRectF const& bounds, QPointF translation,
    QPen const& pen, bool smooth);

// Forgets the previous paint, so the next one is drawn in full.
void forget_text_glyph_repaint();

} // namespace velmor::ui

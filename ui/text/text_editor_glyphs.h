#pragma once

// The inline editor's text drawn as its commit will draw it. The editor's
// own rich-text layout works in view pixels, where whole-pixel font sizes
// and hinted advances break lines at other words than the document-pixel
// layout of the rasterizer; so the editor shows the rasterizer's rendering
// of its content, scaled to the view, and its lines, breaks, leading, glyph
// scales and box clipping are the committed ones at every zoom.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;
class QTextEdit;

namespace velmor::ui {

class TextEditorGlyphs {
public:
    // Paints the editor's text into its viewport painter, rendering again
    // only when what the rendering reads changed. `fallback` colours text
    // without a colour of its own.
    void paint(QPainter& painter, QTextEdit const* editor, QColor const& fallback);
    // The rendering no longer matches the editor's content.
    void invalidate() { ++revision_; }
    // Where the last rendering lies, in the editor's viewport pixels before
    // the scroll; empty before the first or for blank text.
    QRectF view_rect() const { return view_rect_; }

private:
    void render(QTextEdit const* editor, QColor const& fallback);

    int revision_ = 0;
    QString rendered_key_;
    QImage document_image_; // premultiplied, document pixels
    QImage view_image_;     // `document_image_` reduced to the view's size
    double view_zoom_ = 0.0;
    QRectF document_rect_; // from the editor's origin, document pixels
    QRectF view_rect_;
};

// The document's area in the editor's viewport pixels, from the canvas
// rectangle the layout stores in "velmor.documentCanvasRect"; nothing when
// it was never stored.
std::optional<QRect> text_editor_document_view_rect(QTextEdit const* editor);

} // namespace velmor::ui

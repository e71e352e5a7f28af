/*
 * Draws the editor's text from a cached rendering made in document pixels. Each paint builds a key
 * from the properties, font, zoom and revision that the rendering depends on, and renders again
 * only when the key differs from the last one. The zoom then scales the document rectangle to the
 * view, a reduced copy of the image is kept for zooms below 1, and the scroll offset is applied
 * only while drawing. Changes to the document's content reach the key through the revision alone,
 * so `invalidate` must be called for them.
 */
#include "ui/text/text_editor_glyphs.h"

#include "ui/text/text_editor_data.h"
#include "ui/shell/imaging/image_conversion.h"
#include "ui/text/text_rasterizer.h"

#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

namespace velmor::ui {

namespace {

// An unset, unreadable, infinite or non-positive zoom counts as 1, so later code can scale by the
// result without checking it.
double glyphs_editor_zoom(QTextEdit const* editor)
{
    bool ok = false;
    double const zoom = editor->property("velmor.editorZoom").toDouble(&ok);
    return ok && std::isfinite(zoom) && zoom > 0 ? zoom : 1.0;
}

// Everything the rendering of the editor reads beyond its document, whose
// changes `revision` counts.
QString glyphs_rendering_key(QTextEdit const* editor, int revision, QColor const& fallback)
{
    // Seventeen significant digits tell any two different doubles apart, so even a tiny zoom
    // change gives a new key.
    QStringList key{QString::number(revision), editor->font().key(), fallback.name(QColor::HexArgb),
        QString::number(glyphs_editor_zoom(editor), 'g', 17)};
    for (char const* name : {"velmor.caretLayoutGeneration", "velmor.documentTextFlow", "velmor.documentTextSize",
             "velmor.documentTextWidth", "velmor.documentTextHeight", "velmor.documentTextFamily",
             "velmor.documentTextAntiAlias", "velmor.textMetricScale", "velmor.textRenderLocalRect",
             "velmor.sourceVisibleAnchor", "velmor.sourceVisibleSize", "velmor.textLayoutMode",
             "velmor.usesPsdTextFrame", "velmor.textSizeDisplayScale", "velmor.documentTextX", "velmor.documentTextY"}) {
        QVariant const value = editor->property(name);
        key << (value.canConvert<QString>() ? value.toString() : QString::fromLatin1(value.typeName()));
        // These types do not convert to a string, so the type name alone would leave the key
        // unchanged when a rectangle or point moves; their numbers are added as well.
        if (value.typeId() == QMetaType::QRectF || value.typeId() == QMetaType::QPointF
            || value.typeId() == QMetaType::QSizeF) {
            QRectF const r = value.typeId() == QMetaType::QRectF ? value.toRectF()
                : value.typeId() == QMetaType::QPointF            ? QRectF(value.toPointF(), QSizeF())
                                                                  : QRectF(QPointF(), value.toSizeF());
            key << QString::number(r.x(), 'g', 17) << QString::number(r.y(), 'g', 17)
                << QString::number(r.width(), 'g', 17) << QString::number(r.height(), 'g', 17);
        }
    }
    QColor const color = editor->property("velmor.documentTextColor").value<QColor>();
    // An invalid QColor would name itself as black, so an empty field keeps "unset" apart from a
    // real black.
    key << (color.isValid() ? color.name(QColor::HexArgb) : QString());
    // The separator keeps neighbouring fields from running together: "1", "23" and "12", "3" would
    // otherwise join to the same key.
    return key.join(QLatin1Char('\x1f'));
}

} // namespace

void TextEditorGlyphs::render(QTextEdit const* editor, QColor const& fallback)
{
    // Everything cached is cleared before the early returns, so blank text or an empty rendering
    // leaves a null image, which `paint` takes as nothing to draw.
    document_image_ = QImage();
    view_image_ = QImage();
    view_zoom_ = 0.0;
    document_rect_ = QRectF();
    if (editor->toPlainText().trimmed().isEmpty()) {
        return;
    }
    double const zoom = glyphs_editor_zoom(editor);
    // The commit's own reading of the editor and its own render call.
    EditorTextData const text = editor_text_data(editor, zoom, fallback);
    TextLayerData const& d = text.data;
    RenderedTextPixels const rendered = render_text_layer_pixels(d, text.color, d.box_width, d.paragraph_runs, d.runs,
        text_render_local_rect(editor), text_metric_scale(editor), text.size_scale, QTransform());
    if (rendered.pixels.empty()) {
        return;
    }
    QPoint const origin(editor->property("velmor.documentTextX").toInt(), editor->property("velmor.documentTextY").toInt());
    Rect const placement = rendered_text_placement(editor, origin, rendered);
    // The placement is in document coordinates and is made relative to the editor's origin: x 130
    // with the origin at 120 is kept as 10.
    document_rect_ = QRectF(placement.x - origin.x(), placement.y - origin.y(), placement.width, placement.height);
    document_image_ = qimage_from_pixel_buffer(rendered.pixels).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

void TextEditorGlyphs::paint(QPainter& painter, QTextEdit const* editor, QColor const& fallback)
{
    if (editor == nullptr) {
        return;
    }
    QString const key = glyphs_rendering_key(editor, revision_, fallback);
    if (key != rendered_key_) {
        // Stored before rendering, so that a rendering without pixels is not tried again at each
        // repaint, only after the key changes.
        rendered_key_ = key;
        render(editor, fallback);
    }
    if (document_image_.isNull()) {
        view_rect_ = QRectF();
        return;
    }
    double const zoom = glyphs_editor_zoom(editor);
    // A document rectangle at (10, 5) of 100 x 40 becomes (5, 2.5) of 50 x 20 at zoom 0.5, and the
    // reduced image below is then 50 x 20 pixels.
    view_rect_ = QRectF(document_rect_.x() * zoom, document_rect_.y() * zoom, document_rect_.width() * zoom,
        document_rect_.height() * zoom);
    QImage const* image = &document_image_;
    if (zoom < 1.0) {
        // Reduced once per rendering with area sampling: a scaled draw at
        // every repaint would sample a zoomed-out text's strokes away.
        if (view_image_.isNull() || view_zoom_ != zoom) {
            // Each side is at least one pixel, since scaling to a zero side would give a null
            // image.
            view_image_ = document_image_.scaled(std::max(int(std::round(view_rect_.width())), 1),
                std::max(int(std::round(view_rect_.height())), 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            view_zoom_ = zoom;
        }
        image = &view_image_;
    }
    // `view_rect_` stays free of the scroll, so scrolling moves the drawn image without touching
    // either cached image.
    QPointF const scroll(editor->horizontalScrollBar()->value(), editor->verticalScrollBar()->value());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(view_rect_.translated(-scroll), *image);
    painter.restore();
}

std::optional<QRect> text_editor_document_view_rect(QTextEdit const* editor)
{
    if (editor == nullptr || editor->viewport() == nullptr || editor->parentWidget() == nullptr) {
        return std::nullopt;
    }
    QVariant const stored = editor->property("velmor.documentCanvasRect");
    if (!stored.isValid()) {
        return std::nullopt;
    }
    // The stored rectangle is taken in the coordinates of the editor's parent; subtracting the
    // viewport's offset there makes it relative to the viewport, so a left edge of 200 with the
    // viewport at 150 becomes 50.
    QRect const canvas_rect = stored.toRect();
    QPoint const offset = editor->viewport()->mapTo(editor->parentWidget(), QPoint(0, 0));
    return canvas_rect.translated(-offset);
}

} // namespace velmor::ui

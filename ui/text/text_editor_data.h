#pragma once

// What an open inline text editor holds, read as a text layer: its text and
// style as a TextLayerData, where its rendering belongs (the rectangle box
// text must cover, the fitted metric scale, the ink of the pixels it
// replaces), and the name its layer takes from the text.

#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "ui/text/text_layer_geometry.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_rasterizer.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <optional>

class QObject;
class QTextEdit;

namespace velmor::ui {

// The editor's content in document pixels. `color` is the base colour:
// "velmor.documentTextColor" when valid, else the caller's fallback.
struct EditorTextData {
    TextLayerData data;
    QColor color;
    double size_scale = 1.0; // the display scale for imported frames, else 1
};

// `zoom` is the scale of the editor document's sizes (the canvas zoom).
EditorTextData editor_text_data(QTextEdit const* editor, double zoom, QColor const& fallback_color);

// "velmor.textRenderLocalRect" normalised; nothing when unset, not finite
// or without area.
std::optional<QRectF> text_render_local_rect(QObject const* editor);
// "velmor.textMetricScale" within 0.5..1.5; 1 when unset or not finite.
double text_metric_scale(QObject const* editor);
std::optional<QPointF> source_visible_anchor(QObject const* editor);

// Moves the editor (through a transform override) so that the ink of
// `pixels` lands on the ink of the pixels the text replaces; nothing
// without a source anchor or ink.
void anchor_text_editor_to_source_pixels(QObject* editor, PixelBuffer const& pixels);
// The document rectangle a fresh rendering's pixels go to.
Rect rendered_text_placement(QObject const* editor, QPoint origin, RenderedTextPixels const& rendering);
// The editor's text rendered through a shape-changing transform; nothing
// when a skip flag is set, the transform only translates, or an override is
// needed and absent.
std::optional<TransformedTextRaster> render_text_editor_transformed(QObject const* editor, bool needs_override,
    bool skip_box, bool skip_offset, TextLayerData const& data, QColor const& color, int layout_width,
    QString const& paragraph_runs, QString const& runs, QTransform const& transform);

// A flat rendering carried through a layer transform: the transform moved
// by the rendering's own position when a render rectangle placed it, then
// the text rendered through it (`render_text_editor_transformed`), else the
// flat pixels painted through it. Nothing when neither gives pixels.
std::optional<TransformedTextRaster> text_editor_rendering_through_transform(QObject const* editor,
    bool needs_override, TextLayerData const& data, QColor const& color, RenderedTextPixels const& flat,
    QTransform const& transform);

// White space simplified; beyond 24 UTF-16 units, the first 24 and "...",
// never cutting a surrogate pair in two (the cut moves back one unit).
QString text_layer_name_label(QString const& text);
// The name is blank, or still the label of the layer's text (alone or after
// "Text: ").
bool text_layer_name_is_automatic(Layer const& layer);

} // namespace velmor::ui

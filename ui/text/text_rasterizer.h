#pragma once

// A text layer's text turned into pixels: a rich-text document built from
// its text, runs and paragraph runs, its lines placed, and painted into an
// RGBA8 buffer with the rectangle where that buffer belongs. Ordinary text
// keeps the toolkit's line layout; text in Photoshop layout is re-placed on
// baselines worked out from ascent ratios, leadings and paragraph spacing.
// Box text shows only the lines that start inside its box, ordinary box
// text only those that fit it whole. No side of the result exceeds 16384
// pixels. GUI thread.

#include "core/pixels/pixel_buffer.h"
#include "ui/text/text_layer_metadata.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>

class QTextDocument;

namespace velmor::ui {

struct TextLayoutDocument {
    std::unique_ptr<QTextDocument> document;
    QFont default_font;   // the layer's font after the metric stretch
    int layout_width = 0; // box text: the text width; point text: the first layout width
};

struct RenderedTextPixels {
    PixelBuffer pixels; // straight RGBA8; empty when the image could not be made
    // Whole-number left and top of the painted area in result coordinates
    // and the buffer's size; the layout bounds when the pixels are empty.
    QRectF rect;
};

// The layout step alone. Metric scale: a horizontal stretch within 0.5..1.5;
// size and box scale: factors on the sizes and the box, 1 unless finite and
// above 0.01.
TextLayoutDocument build_text_layout_document(TextLayerData const& data, QColor const& color, int layout_width,
    QString const& paragraph_runs, QString const& runs, double metric_scale, double size_scale, double box_scale);

// Photoshop layout places each line on a baseline of its own reckoning:
// moves the lines of a layout document there, so that carets, selections
// and hits read from the document fall on the lines as drawn.
void move_text_lines_to_photoshop_places(QTextDocument* document, bool box_flow);

// Stretches the default font and every fragment by the scale; nothing for a
// scale that is not finite, not above 0, or within 1e-4 of 1.
void apply_text_metric_scale(QTextDocument* document, double scale);

// Hard-edged coverage for anti-alias mode 0: every alpha of an RGBA8888
// image becomes 255 from 128 up and 0 below; colours stay as painted.
void harden_text_alpha(QImage& image);

// Box text draws a line only when its top lies inside the box: above the
// bottom edge by more than 0.01 and its bottom below the top edge.
bool text_line_starts_in_box(double top, double height, QRectF const& box);
// Ordinary box text (neither Photoshop lines nor an extra rectangle) draws
// its lines while they fit the box whole, within 0.01 at either edge.
bool text_line_fits_in_box(double top, double height, QRectF const& box);

// `extra_rect` (layout coordinates) is what box text must cover in any case;
// `transform` maps layout coordinates to the result's.
RenderedTextPixels render_text_layer_pixels(TextLayerData const& data, QColor const& color, int layout_width,
    QString const& paragraph_runs, QString const& runs, std::optional<QRectF> const& extra_rect, double metric_scale,
    double size_scale, QTransform const& transform);

// The same render left as a straight RGBA8888 image, for callers that go on
// working on an image; null when it could not be made, with the layout
// bounds as rect. Handing the image to `give_back_text_paint_image` when
// done lets the next render of its size reuse its memory.
struct RenderedTextImage {
    QImage image;
    QRectF rect;
};
RenderedTextImage render_text_layer_image(TextLayerData const& data, QColor const& color, int layout_width,
    QString const& paragraph_runs, QString const& runs, std::optional<QRectF> const& extra_rect, double metric_scale,
    double size_scale, QTransform const& transform);

} // namespace velmor::ui

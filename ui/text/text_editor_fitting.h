#pragma once

// Fitting a fresh rendering of the inline editor's text onto the pixels an
// imported text layer stored: a metric scale chosen so that its lines fall
// like the stored lines, and a transform override that carries its ink onto
// the stored ink.

#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"

#include <QColor>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QTextEdit;

namespace velmor::ui {

using TextRowBands = std::vector<std::pair<int, int>>;

// How far the line bands of a rendering lie from the stored ones: overall
// height, line count (an extra line costs 1000, a missing one 650) and each
// line's height; infinite when either is empty.
double text_band_cost(TextRowBands const& rendered, TextRowBands const& stored);

// The metric scale among 1 and 0.99 ... 0.65 whose rendering's bands cost
// least against `stored` (each scale below 1 pays 20 x (1 - scale)); nothing
// when 1 already fits, when the best is not below 0.995, or when it gains 20
// or less. `bands_at` gives the bands of a rendering at a scale.
std::optional<double> fit_text_metric_scale(
    TextRowBands const& stored, std::function<TextRowBands(double)> const& bands_at);

// The editor's point text rendered flat at metric scale 1; nothing for box
// text, blank text or an imported frame.
std::optional<PixelBuffer> render_text_editor_point_pixels(QTextEdit const* editor, QColor const& fallback, double zoom);

// Moves the editor (through a transform override) so that the rendering's
// ink lands on the layer's stored ink, by the imported frame when there is
// one, else for shape-changing imported transforms of point text.
bool align_text_editor_to_layer_ink(QObject* editor, Layer const& layer, PixelBuffer const& pixels, bool box_flow);

} // namespace velmor::ui

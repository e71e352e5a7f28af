#pragma once

// Where a text layer's text lies: its own pixels and transform, and for
// text imported from a Photoshop document the frames stored with it
// ("velmor.psd.text.transform" and the rectangles under "velmor.psd.text."),
// so that a fresh rendering lands where the imported preview was. Every
// function answers nothing (or false) for missing keys, malformed numbers,
// non-finite arithmetic, singular transforms and empty pixels, and none
// changes the layer.

#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace velmor::ui {

// Pixels placed in document coordinates.
struct TransformedTextRaster {
    PixelBuffer pixels; // RGBA8
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// White-space separated numbers, full stop as decimal separator; reading
// stops at the first token that is not a number; non-finite values are left
// out.
std::vector<double> parse_number_list(std::string_view text);
// Normalised; only when every edge is finite and both sides are above 0.
std::optional<QRectF> normalized_finite_rect(double x, double y, double width, double height);
// "left top right bottom" with left < right and top < bottom, in text space.
std::optional<QRectF> psd_text_rect_from_metadata(Layer const& layer, char const* key);
// That rectangle through the imported transform, as its bounding box.
std::optional<QRectF> psd_text_rect_in_document(Layer const& layer, char const* key);
// Some edge of the first lies more than half a pixel outside the second.
bool rect_exceeds_rect(QRectF const& first, QRectF const& second);
std::optional<QPointF> text_layer_visible_origin(Layer const& layer);
// The visible pixels in document coordinates, else the imported bounding box.
std::optional<QRectF> text_layer_visible_document_rect(Layer const& layer);
// The imported paragraph box with its bounding box, in box space.
std::optional<QRectF> psd_text_frame_rect(Layer const& layer);
// For an own rendering whose pixels reach beyond the stored box: the box
// grown to hold them, in text space.
std::optional<QRectF> expanded_text_box_for_raster(Layer const& layer, int box_width, int box_height);
// The imported transform shifted so that `fresh` (an untransformed
// rendering) lines up with the imported bounding box; `anchor` 0 aligns left
// edges, 0.5 centres, 1 aligns right edges.
std::optional<std::array<double, 6>> aligned_psd_text_transform(Layer const& layer, PixelBuffer const& fresh,
    bool box_flow, double anchor);
// Point text rendered through the transform and cropped to its ink.
std::optional<TransformedTextRaster> render_point_text_with_transform(Layer const& layer, QTransform const& transform);
// Blending, a layer style or a transform that changes shape: the editor
// shows the rendering instead of its own glyphs.
bool text_layer_needs_rendered_preview(Layer const& layer);

// The raster becomes the layer's pixels at its place.
void set_text_layer_raster(Layer& layer, TransformedTextRaster raster);

} // namespace velmor::ui

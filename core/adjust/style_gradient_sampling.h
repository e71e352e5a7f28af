#pragma once

#include "core/pixels/colors.h"
#include "core/model/layer_style_gradient.h"
#include "core/pixels/rect.h"

namespace velmor {

// Where pixel (x, y) falls, 0..1, in the gradient laid over `reference` (the
// layer's bounds when the gradient aligns with the layer, else the document).
float gradient_position(LayerStyleGradient const& gradient, Rect reference, int x, int y);

// The same at a point of the document plane: pixel (x, y) above is the point
// (x + 0.5, y + 0.5), its centre.
float gradient_position_at(LayerStyleGradient const& gradient, Rect reference, float px, float py);

// The colour at a position: the stops by the gradient's interpolation, or the
// noise colour; a gray ramp when there are no colour stops.
RgbColor gradient_color(LayerStyleGradient const& gradient, float position);

// gradient_color plus, when the gradient dithers, a fixed per-pixel offset of
// -1..+2 on all three channels.
RgbColor gradient_color_dithered(LayerStyleGradient const& gradient, float position, int x, int y);

// The opacity 0..1 at a position; 1 without opacity stops.
float gradient_stop_opacity(LayerStyleGradient const& gradient, float position);

} // namespace velmor

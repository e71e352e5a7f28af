#pragma once

#include "core/model/layer.h"
#include "core/pixels/rect.h"

#include <QPoint>
#include <QRect>

#include <optional>

namespace velmor::ui {

// Whether the Move tool has pixels to move on this layer: text layers always,
// other non-pixel kinds never; unparsed smart objects and layers whose
// smart filters cannot be rendered never; else an 8-bit buffer of 3+ channels.
bool layer_has_movable_pixels(Layer const& layer);
// A smart object whose renderable smart filters depend on its position.
bool move_layer_requires_smart_filter_rerender(Layer const& layer);
// A visible pixel layer with opacity above 0 whose pixels cover `point`;
// with `test_coverage`, only where alpha and mask together exceed 7.
bool pixel_layer_contains_document_point(Layer const& layer, QPoint point, bool test_coverage);
// What the Move tool grabs: text layers anywhere in their bounds, other
// layers where their pixels cover the point.
bool move_layer_contains_document_point(Layer const& layer, QPoint point);
// The bounds of the non-transparent pixels in layer coordinates.
std::optional<QRect> opaque_pixel_local_rect(Layer const& layer);
// The document rectangle the Move tool outlines for the layer.
std::optional<Rect> move_layer_outline_bounds(Layer const& layer);

} // namespace velmor::ui

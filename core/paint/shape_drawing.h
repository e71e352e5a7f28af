#pragma once

#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"
#include "core/paint/shape_coverage.h"

namespace velmor {

class Document;

// Shapes on an editable pixel layer, in document coordinates: `size` is the
// stroke width, `softness` the anti-aliasing ramp, `fill` fills instead of
// outlining, `corner_radius` rounds a rectangle. Each returns the Rect it
// changed.

// A brush segment between the two points (one-pixel Bresenham at size 1).
Rect draw_line(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
               EditOptions const& options, bool erase);

// A width-1 outline without rounded corners traces the edge pixels with
// one-pixel segments; anything else is drawn by coverage.
Rect draw_rectangle(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options, bool erase);

// A width-1 outline is a 720-segment polygon that reaches one past the Rect's
// last column and row; anything else is drawn by coverage.
Rect draw_ellipse(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options, bool erase);

// The wide and filled shapes: every pixel near the shape is written with its
// coverage times its selection strength. Returns the whole area worked on
// when any pixel changed.
Rect draw_shape_with_coverage(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options,
                              bool erase, ShapeKind kind);

} // namespace velmor

#pragma once

#include "core/paint/edit_options.h"
#include "core/paint/gradient_stops.h"
#include "core/pixels/rect.h"

namespace velmor {

class Document;

// Paints a linear or radial gradient from (x0, y0) to (x1, y1) over the
// pixels the layer already has (it never grows), inside the document and the
// selection. Stops with alpha 0 leave their pixels alone. Returns the area
// worked on, whether or not its pixels changed.
Rect draw_gradient(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
                   EditOptions const& options, GradientOptions const& gradient);

// A linear gradient from `options.color` to `options.secondary_color`.
Rect draw_linear_gradient(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
                          EditOptions const& options);

} // namespace velmor

#pragma once

#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"

namespace velmor {

class Document;

// Fills the 4-connected area of pixels exactly equal to the seed pixel at
// document (x, y) with `options.color` (replacing, not blending), inside the
// layer's buffer and the selection. The seed must lie in the document, the
// selection and the layer. Returns the Rect of the filled pixels.
Rect flood_fill(Document& document, unsigned long long layer_id, int x, int y, EditOptions const& options);

} // namespace velmor

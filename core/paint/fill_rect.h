#pragma once

#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"

namespace velmor {

class Document;

// Paints `options.color` over `rect` (clipped to the document and the
// selection) with each pixel's selection strength, growing the layer unless
// its transparency is locked. A `feather` of 1 or more fades the fill in over
// that many pixels from the selection's edge. Returns the filled area.
Rect fill_rect(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options);

} // namespace velmor

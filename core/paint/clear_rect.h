#pragma once

#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"

namespace velmor {

class Document;

// Erases the pixels of `rect` (clipped to the document, the layer and the
// selection) with strength `options.color.a` times each pixel's selection
// strength; `selection_rects`, when given, are cleared at full strength
// instead. Gives an RGB layer an alpha channel first. Returns the Rect of
// the changed pixels.
Rect clear_rect(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options);

// What `clear_rect` with the same arguments would change, changing nothing.
Rect clear_rect_change_bounds(Document const& document, unsigned long long layer_id, Rect rect,
                              EditOptions const& options);

} // namespace velmor

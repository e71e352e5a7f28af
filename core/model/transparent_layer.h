#pragma once

#include "core/model/document.h"

#include <cstdint>

namespace velmor {

// Whether the document's composite is the same with and without the layer:
// a top-level Normal pixel layer, RGBA8 with every alpha byte 0, with no
// mask, style, clipping, Blend If, kept blending blocks or smart filters of
// its own, and no clipped layer directly above that would take it as its
// base. A new empty layer is such a layer, so adding one needs no render.
// Anything less certain answers false.
bool top_level_layer_leaves_composite_unchanged(Document const& document, std::uint64_t layer_id);

} // namespace velmor

#pragma once

#include "filters/engine/row_bands.h"

namespace velmor {

// The (2r + 1)^2 window average of the source, edge pixels repeated, with box
// weights or tent weights (r + 1 - |k|) per direction, alpha-weighted, written
// into the destination (of the source's size and format). The radius is
// clamped to 1..32; progress reports rows at stage 1.
void separable_blur(PixelBuffer& destination, PixelBuffer const& source, int radius, bool tent, FilterProgress const* progress);

// The same for radii 1..128 with the caller's progress. Running sums over
// exact integers: the cost per pixel does not grow with the radius, and the
// result does not depend on how rows are split into bands.
void separable_blur_rows(
    PixelBuffer& destination, PixelBuffer const& source, int radius, bool tent, RowProgress const& progress);

} // namespace velmor

#pragma once

#include "filters/engine/filter_types.h"

namespace velmor {

// Fades a filter's result back towards the unfiltered pixels: amount 100 or
// more keeps the result, 0 or less restores the unfiltered copy, anything
// between mixes red, green and blue as (unfiltered x (100 - a) + filtered x a)
// / 100 (truncated) and restores alpha. Row y reports (offset + y) of total
// (the height when total is 0 or less) at stage 0, then (offset + height).
// Below 100, a copy of another size or format cannot be mixed and is
// restored whole.
void mix_with_unfiltered(PixelBuffer& pixels, PixelBuffer const& unfiltered, int amount, FilterProgress const* progress,
    int progress_offset, int progress_total);

} // namespace velmor

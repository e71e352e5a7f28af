#pragma once

#include "filters/engine/filter_types.h"

namespace velmor {

// One 5 x 5 pass with the outer product of (1, 4, 6, 4, 1), edge pixels
// repeated, alpha-weighted, in place. Reports rows at stage 1.
void binomial_blur_5x5(PixelBuffer& pixels, FilterProgress const* progress);

} // namespace velmor

#pragma once

#include "core/pixels/rect.h"

#include <cstdint>
#include <vector>

namespace velmor {

// Cleans up a gray8 selection mask of width x height bytes inside `region`:
// stray selected pixels go, pinholes close, and every value there ends as 0
// or 255. A mask smaller than its stated size, or a non-positive size, is
// left alone.
void enhance_selection_edge(std::vector<std::uint8_t>& mask, int width, int height, Rect region);

// Two passes of a 3x3 majority vote (centre counted twice, edges repeated)
// over `region` clipped to the mask. Pixels whose `keep` byte is non-zero hold
// their value; `keep` may be null. `mask` (and `keep`) hold width * height bytes.
void smooth_selection_mask(std::uint8_t* mask, int width, int height, Rect region, std::uint8_t const* keep);

} // namespace velmor

#pragma once

#include "core/pixels/rect.h"

#include <cstdint>

namespace velmor::detail {

// Two passes of a 3 x 3 majority vote over the pixels of `region` (clipped to
// the mask) that `keep` leaves free (keep byte 0, or every pixel when `keep` is
// null). A pixel counts the non-zero bytes of its neighbourhood, reading
// positions off the mask as the nearest edge pixel and counting itself twice:
// 6 or more of the 10 votes give 255, fewer give 0. Each pass reads the mask as
// it stood before the pass. Pixels outside the region are read but not written.
void selection_majority_filter(std::uint8_t* mask, int width, int height, Rect region,
                               std::uint8_t const* keep);

} // namespace velmor::detail

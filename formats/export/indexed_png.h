#pragma once

#include "render/flatten/indexed_flatten.h"

#include <cstdint>
#include <vector>

namespace velmor::ui {

// The bytes of a palette PNG of the image: its palette in order (PLTE), its
// entries' alphas with the transparent entry clear (tRNS, present only
// when some entry is not opaque), every
// pixel's own index, at the smallest bit depth of 1, 2, 4 or 8 that holds
// the palette, and a pHYs chunk of the given dots per metre when both are
// above 0. Throws std::runtime_error for an image of no pixels, a palette of
// 0 or more than 256 colours, indices that do not match the size or point
// past the palette, and when encoding fails.
std::vector<std::uint8_t> encode_indexed_png(IndexedImage const& image, int dots_per_metre_x, int dots_per_metre_y);

} // namespace velmor::ui

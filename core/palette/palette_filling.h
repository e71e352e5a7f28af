#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"

#include <vector>

namespace velmor {

// Formats whose colour table holds a fixed number of entries (a GIF table's
// power of two, the 256 of a PCX palette, an ILBM map's 2^planes) are filled
// up with black by their writers. Drops the trailing black entries that
// repeat an earlier entry or that no pixel of the picture shows (clear
// pixels show nothing), so that only the palette's own colours remain. The
// transparent entry (-1 for none) and every entry before it stay, so that
// no index moves. An RGB8 or RGBA8 picture; with other formats nothing but
// repeats is dropped.
void drop_palette_filling(std::vector<RgbColor>& colors, PixelBuffer const& picture, int transparent_index = -1);

} // namespace velmor

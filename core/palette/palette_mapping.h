#pragma once

#include "core/pixels/rect.h"

#include <cstdint>

namespace velmor {

class ChangedPixelBounds;
class PixelBuffer;
struct PaletteLut;

// Any value not listed behaves as none.
enum class PaletteDither : std::int32_t {
    none = 0,
    floyd_steinberg = 1,
    ordered_4x4 = 2,
    ordered_8x8 = 3,
};

// Maps an 8-bit RGB(A) buffer onto the lookup's palette. With four or more
// channels alpha first becomes 255 at or above the threshold and 0 below it;
// a pixel below keeps its colour bytes and takes no part in dithering. Returns
// the Rect of the pixels that changed in any byte; nothing happens for an
// empty palette, an empty buffer or fewer than three channels.
Rect apply_palette_to_pixels(PixelBuffer& buffer, PaletteLut const& lut, PaletteDither dither,
                             unsigned char alpha_threshold);

// Without error diffusion each pixel maps on its own, so bands of rows can
// be mapped apart (and side by side).
inline bool palette_dither_is_pointwise(PaletteDither dither)
{
    return dither != PaletteDither::floyd_steinberg;
}

// apply_palette_to_pixels for rows [first_row, end_row) of a pointwise
// dither, adding the changed pixels to `changed`. The buffer's bytes must be
// its own already when bands run on several threads.
void map_palette_rows_pointwise(PixelBuffer& buffer, PaletteLut const& lut, PaletteDither dither,
    unsigned char alpha_threshold, int first_row, int end_row, ChangedPixelBounds& changed);

// True when mapping would change nothing: every pixel is fully transparent, or
// opaque (or without alpha) in an exact palette colour. False for an empty
// palette; true for fewer than three channels or no rows.
bool pixels_are_palette_clean(PixelBuffer const& buffer, PaletteLut const& lut);

} // namespace velmor

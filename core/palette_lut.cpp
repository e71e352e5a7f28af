/*
 * Packs an RGB colour into a 24-bit key with red in the top byte, so ascending keys sort by red,
 * then green, then blue.
 */
#include "core/palette_lut.h"

namespace velmor {

std::uint32_t palette_color_key(RgbColor color)
{
    return static_cast<std::uint32_t>(color.r) << 16 | static_cast<std::uint32_t>(color.g) << 8 | color.b;
}

// The narrowing casts keep one byte each, so bits above 23 are ignored: 0x01FF8000 gives (255,
// 128, 0).
RgbColor palette_color_from_key(std::uint32_t key)
{
    return RgbColor{static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                    static_cast<std::uint8_t>(key)};
}

std::size_t nearest_palette_index(RgbColor, std::span<RgbColor const>) { return 0; }

void PaletteLut::build(std::span<RgbColor const>) {}

bool PaletteLut::contains(RgbColor) const { return false; }

std::uint8_t PaletteLut::index_for(std::uint8_t, std::uint8_t, std::uint8_t) const { return 0; }

RgbColor PaletteLut::snap(std::uint8_t r, std::uint8_t g, std::uint8_t b) const { return RgbColor{r, g, b}; }

void snap_pixel_to_palette(unsigned char*, unsigned short, PaletteSnapContext const&) {}

} // namespace velmor

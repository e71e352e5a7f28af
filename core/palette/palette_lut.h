#pragma once

#include "core/pixels/colors.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

namespace velmor {

// The most colours an 8-bit index can address.
inline constexpr std::size_t max_palette_colors = 256;

// red * 65536 + green * 256 + blue: orders colours by red, then green, then blue.
// Inline: the quantizer and the indexed writers call these once per pixel.
inline std::uint32_t palette_color_key(RgbColor color)
{
    return static_cast<std::uint32_t>(color.r) << 16 | static_cast<std::uint32_t>(color.g) << 8 | color.b;
}
// Bits above 23 are ignored.
inline RgbColor palette_color_from_key(std::uint32_t key)
{
    return RgbColor{static_cast<std::uint8_t>(key >> 16 & 0xff), static_cast<std::uint8_t>(key >> 8 & 0xff),
                    static_cast<std::uint8_t>(key & 0xff)};
}

// Index of the nearest of the first 256 colours by squared RGB distance; the
// first wins a tie, and an empty palette gives 0.
std::size_t nearest_palette_index(RgbColor color, std::span<RgbColor const> palette);

// Snaps any RGB colour to a palette of at most 256 colours in one set lookup
// and one array read. The cube answers for a 8x8x8 cell of RGB space with the
// palette colour nearest to the cell's centre, so snapping is exact only for
// palette members. A built lookup is read-only and may be shared by threads.
struct PaletteLut {
    // Cells per channel and in all of RGB space.
    static constexpr int cube_side = 32;
    static constexpr std::size_t cube_cells = 32768;

    std::vector<RgbColor> colors;            // palette order, at most 256
    std::vector<std::uint8_t> cube;          // empty, or cube_cells palette indices
    std::unordered_set<std::uint32_t> exact_keys; // keys of the palette colours

    // Rebuilds in place from the first 256 colours of `palette`.
    void build(std::span<RgbColor const> palette);

    bool contains(RgbColor color) const;
    // The cube's index for the colour; 0 when the cube is empty.
    std::uint8_t index_for(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
    // The colour itself when the palette is empty or holds it exactly, else the
    // palette colour of its cube cell.
    RgbColor snap(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

    static std::size_t cube_cell(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return static_cast<std::size_t>(r / 8) * 1024 + static_cast<std::size_t>(g / 8) * 32 + b / 8;
    }
};

// Palette mode as the painting primitives see it. Does not own the lookup.
struct PaletteSnapContext {
    PaletteLut const* lut = nullptr;
    // A snapped pixel with alpha at or above this becomes opaque, else transparent.
    std::uint8_t alpha_threshold = 128;
    // Painting leaves a pixel untouched when its paint strength is below this and
    // paints every other pixel at full strength before snapping it.
    float coverage_threshold = 0.5f;
};

// Snaps one 8-bit pixel (red, green, blue, then alpha when channels >= 4) in
// place. Does nothing without a lookup, with an empty palette or with fewer than
// three channels.
void snap_pixel_to_palette(unsigned char* pixel, unsigned short channels, PaletteSnapContext const& context);

} // namespace velmor

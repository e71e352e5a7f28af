#pragma once

#include "core/pixels/colors.h"

#include <cstddef>
#include <cstdint>
#include <array>
#include <initializer_list>
#include <span>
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

// The colour keys of at most 256 palette colours in an open-addressed table
// of 512 slots (2 KiB, at most half full): mapping asks it once per pixel,
// and most answers are "no", which a general hash set answers several times
// slower from memory spread over the heap.
class PaletteKeySet {
public:
    PaletteKeySet() { clear(); }
    PaletteKeySet(std::initializer_list<std::uint32_t> keys);

    void clear();
    // Keys above 24 bits are ignored; a set already holding 256 keys takes
    // no more.
    void insert(std::uint32_t key);
    bool contains(std::uint32_t key) const
    {
        for (std::size_t slot = slot_of(key);; slot = (slot + 1) & slot_mask) {
            std::uint32_t const held = slots_[slot];
            if (held == key)
                return true;
            if (held == empty_slot)
                return false;
        }
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    static constexpr std::size_t slot_count = 512;
    static constexpr std::size_t slot_mask = slot_count - 1;
    static constexpr std::uint32_t empty_slot = 0xFFFFFFFFu; // no colour key
    static std::size_t slot_of(std::uint32_t key) { return (key * 0x9E3779B1u) >> 23; }

    std::array<std::uint32_t, slot_count> slots_{};
    std::size_t size_ = 0;
};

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
    PaletteKeySet exact_keys;                // keys of the palette colours
    // One bit per cube cell holding a palette colour: a colour in any other
    // cell is no member, so most colours skip the key set.
    std::array<std::uint64_t, cube_cells / 64> member_cells{};

    // (colour key << 8 | alpha) of each entry whose alpha lies strictly
    // between clear and opaque: a pixel of exactly that colour and alpha is
    // that entry's own, so snapping leaves it as it is.
    std::vector<std::uint32_t> translucent_entries;

    // Rebuilds in place from the first 256 colours of `palette`; every entry opaque.
    void build(std::span<RgbColor const> palette);
    // The same, with each entry's alpha (entries past the end of `alphas` are opaque).
    void build(std::span<RgbColor const> palette, std::span<std::uint8_t const> alphas);

    // Whether the pixel is a translucent entry's own colour at its alpha.
    bool holds_translucent(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const
    {
        if (translucent_entries.empty() || a == 0 || a == 255)
            return false;
        std::uint32_t const key = palette_color_key(RgbColor{r, g, b}) << 8 | a;
        for (std::uint32_t held : translucent_entries)
            if (held == key)
                return true;
        return false;
    }

    bool contains(RgbColor color) const { return exact_keys.contains(palette_color_key(color)); }
    // The cube's index for the colour; 0 when the cube is empty.
    std::uint8_t index_for(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
    {
        return cube.size() < cube_cells ? 0 : cube[cube_cell(r, g, b)];
    }
    // The colour itself when the palette is empty or holds it exactly, else the
    // palette colour of its cube cell. Inline: mapping calls it per pixel.
    RgbColor snap(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
    {
        RgbColor const color{r, g, b};
        if (colors.empty())
            return color;
        std::size_t const cell = cube_cell(r, g, b);
        if ((member_cells[cell / 64] >> (cell % 64) & 1) != 0 && contains(color))
            return color;
        std::size_t const index = cube.size() < cube_cells ? 0 : cube[cell];
        return index < colors.size() ? colors[index] : colors.front();
    }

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

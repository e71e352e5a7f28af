#include "core/palette/palette_lut.h"

#include <algorithm>
#include <limits>

namespace velmor {

namespace {

int squared_distance(int r1, int g1, int b1, RgbColor c)
{
    int const dr = r1 - c.r;
    int const dg = g1 - c.g;
    int const db = b1 - c.b;
    return dr * dr + dg * dg + db * db;
}

std::size_t nearest_index(int r, int g, int b, std::span<RgbColor const> palette)
{
    std::size_t best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        int const d = squared_distance(r, g, b, palette[i]);
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

std::span<RgbColor const> addressable(std::span<RgbColor const> palette)
{
    return palette.first(std::min(palette.size(), max_palette_colors));
}

} // namespace

std::size_t nearest_palette_index(RgbColor color, std::span<RgbColor const> palette)
{
    return nearest_index(color.r, color.g, color.b, addressable(palette));
}

PaletteKeySet::PaletteKeySet(std::initializer_list<std::uint32_t> keys)
{
    clear();
    for (std::uint32_t key : keys)
        insert(key);
}

void PaletteKeySet::clear()
{
    slots_.fill(empty_slot);
    size_ = 0;
}

void PaletteKeySet::insert(std::uint32_t key)
{
    if (key > 0xFFFFFFu || size_ >= max_palette_colors)
        return;
    std::size_t slot = slot_of(key);
    while (slots_[slot] != empty_slot) {
        if (slots_[slot] == key)
            return;
        slot = (slot + 1) & slot_mask;
    }
    slots_[slot] = key;
    ++size_;
}

void PaletteLut::build(std::span<RgbColor const> palette)
{
    build(palette, {});
}

void PaletteLut::build(std::span<RgbColor const> palette, std::span<std::uint8_t const> alphas)
{
    auto const kept = addressable(palette);
    // Copy first: the span may view this lookup's own colours.
    std::vector<RgbColor> new_colors(kept.begin(), kept.end());
    colors = std::move(new_colors);

    exact_keys.clear();
    member_cells.fill(0);
    for (RgbColor c : colors) {
        exact_keys.insert(palette_color_key(c));
        std::size_t const cell = cube_cell(c.r, c.g, c.b);
        member_cells[cell / 64] |= std::uint64_t{1} << (cell % 64);
    }

    translucent_entries.clear();
    for (std::size_t i = 0; i < colors.size() && i < alphas.size(); ++i) {
        if (alphas[i] != 0 && alphas[i] != 255)
            translucent_entries.push_back(palette_color_key(colors[i]) << 8 | alphas[i]);
    }

    cube.assign(cube_cells, 0);
    if (colors.empty())
        return;
    std::size_t cell = 0;
    for (int r = 0; r < cube_side; ++r)
        for (int g = 0; g < cube_side; ++g)
            for (int b = 0; b < cube_side; ++b) {
                std::size_t const index = nearest_index(r * 8 + 4, g * 8 + 4, b * 8 + 4, colors);
                cube[cell++] = static_cast<std::uint8_t>(index);
            }
}

void snap_pixel_to_palette(unsigned char* pixel, unsigned short channels, PaletteSnapContext const& context)
{
    if (context.lut == nullptr || channels < 3 || context.lut->colors.empty())
        return;
    if (channels >= 4 && context.lut->holds_translucent(pixel[0], pixel[1], pixel[2], pixel[3]))
        return;
    RgbColor const snapped = context.lut->snap(pixel[0], pixel[1], pixel[2]);
    pixel[0] = snapped.r;
    pixel[1] = snapped.g;
    pixel[2] = snapped.b;
    if (channels >= 4)
        pixel[3] = pixel[3] >= context.alpha_threshold ? 255 : 0;
}

} // namespace velmor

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

void PaletteLut::build(std::span<RgbColor const> palette)
{
    auto const kept = addressable(palette);
    // Copy first: the span may view this lookup's own colours.
    std::vector<RgbColor> new_colors(kept.begin(), kept.end());
    colors = std::move(new_colors);

    exact_keys.clear();
    for (RgbColor c : colors)
        exact_keys.insert(palette_color_key(c));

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

bool PaletteLut::contains(RgbColor color) const
{
    return exact_keys.contains(palette_color_key(color));
}

std::uint8_t PaletteLut::index_for(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
{
    if (cube.size() < cube_cells)
        return 0;
    return cube[cube_cell(r, g, b)];
}

RgbColor PaletteLut::snap(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
{
    RgbColor const color{r, g, b};
    if (colors.empty() || contains(color))
        return color;
    std::size_t const index = index_for(r, g, b);
    return index < colors.size() ? colors[index] : colors.front();
}

void snap_pixel_to_palette(unsigned char* pixel, unsigned short channels, PaletteSnapContext const& context)
{
    if (context.lut == nullptr || channels < 3 || context.lut->colors.empty())
        return;
    RgbColor const snapped = context.lut->snap(pixel[0], pixel[1], pixel[2]);
    pixel[0] = snapped.r;
    pixel[1] = snapped.g;
    pixel[2] = snapped.b;
    if (channels >= 4)
        pixel[3] = pixel[3] >= context.alpha_threshold ? 255 : 0;
}

} // namespace velmor

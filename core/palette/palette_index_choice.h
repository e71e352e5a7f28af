#pragma once

#include "core/palette/palette_lut.h"
#include "core/pixels/colors.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velmor {

// Chooses the palette index a writer stores for each pixel of a palette
// picture, so that the file shows what the window shows:
// - an index the file gave the pixel (the hint) stays while the pixel still
//   shows that entry, so entries of one colour keep their pixels apart;
// - a translucent pixel takes the entry of its colour and alpha;
// - a pixel below the alpha threshold takes the transparent entry (a clear
//   black one is appended at the first need while there is room);
// - an opaque pixel takes the lowest opaque entry of its colour, or of the
//   palette colour the canvas snaps it to, never a clear or translucent one:
//   a colour only such an entry holds gets an opaque entry of its own
//   appended while there is room, else the nearest opaque entry.
class PaletteIndexChoice {
public:
    // `alphas` gives each entry's alpha (missing ones are opaque); at most
    // 256 colours are used; `transparent` is the transparent entry, past the
    // colours to append a clear black one at once (while there is room), or
    // -1 to append one at the first pixel that needs it.
    PaletteIndexChoice(std::vector<RgbColor> colors, std::vector<std::uint8_t> alphas, int transparent,
        std::uint8_t alpha_threshold);

    // `hint` is the file's index for the pixel, or -1.
    std::uint8_t choose(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, int hint);

    std::vector<RgbColor> const& colors() const { return colors_; }
    std::vector<std::uint8_t> const& alphas() const { return alphas_; }
    int transparent_index() const { return transparent_; }
    // Whether some pixel could not be written as it shows (the palette was full).
    bool lost_colors() const { return lost_colors_; }

private:
    std::uint8_t opaque_index(RgbColor color);
    bool append(RgbColor color, std::uint8_t alpha);

    std::vector<RgbColor> colors_;
    std::vector<std::uint8_t> alphas_;
    int transparent_ = -1;
    std::uint8_t threshold_ = 128;
    bool lost_colors_ = false;
    std::unordered_map<std::uint32_t, std::uint8_t> opaque_exact_;
    std::unordered_map<std::uint32_t, std::uint8_t> translucent_exact_; // key << 8 | alpha
    PaletteLut full_lut_; // every colour, as the canvas snaps
    PaletteLut opaque_lut_;
    std::vector<std::uint8_t> opaque_place_; // palette index of each colour of the lookup
};

} // namespace velmor

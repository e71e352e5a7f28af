#pragma once

#include "core/pixels/colors.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmor {

class PixelBuffer;

struct PaletteColorCount {
    RgbColor color;
    std::uint64_t count = 0; // pixels of this colour

    friend bool operator==(PaletteColorCount const&, PaletteColorCount const&) = default;
};

// Each distinct colour of an 8-bit RGB(A) buffer once, with its pixel count,
// by colour key ascending. With four or more channels and a threshold other
// than 0, pixels whose alpha is below the threshold are not counted. Empty for
// fewer than three channels.
std::vector<PaletteColorCount> collect_color_counts(PixelBuffer const& buffer, unsigned char alpha_threshold);

// Median-cut reduction to at most n colours (and never more than 256, the most
// an 8-bit index addresses), by colour key of each box's first colour. Each
// colour is counted once in `counts`, as collect_color_counts gives them. With n
// at least the number of distinct colours the result is those colours.
// Throws std::runtime_error should a split ever leave a box empty.
std::vector<RgbColor> median_cut_palette(std::vector<PaletteColorCount> const& counts, unsigned long n);

// The buffer's colours in key order when there is at least one and no more
// than max_colors (capped at 256); otherwise nothing.
std::optional<std::vector<RgbColor>> exact_palette_from_pixels(PixelBuffer const& buffer, unsigned long max_colors,
                                                               unsigned char alpha_threshold);

// A palette of 1 to 256 colours (n is clamped; 0 counts as 1): the exact
// palette when the buffer has few enough colours, else the median cut.
std::vector<RgbColor> quantize_to_palette(PixelBuffer const& buffer, unsigned long n, unsigned char alpha_threshold);

} // namespace velmor

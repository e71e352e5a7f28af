#pragma once

#include "core/pixels/colors.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmor::gif {

// The colour table the first image of a GIF stream is drawn with, read from
// the stream's own bytes: that image's local table when it has one, else the
// global table (also when the stream ends or breaks off before any image).
// Empty when the bytes are not a GIF, hold no table, or end inside the
// header or inside the table that would be used. Reads nothing outside the
// bytes.
std::vector<RgbColor> first_image_color_table(std::span<std::uint8_t const> bytes);

// That table with the index the first image's graphic control extension
// marks transparent (the last such extension before the image), or -1 when
// it marks none, and that image's index of every pixel, rows top first,
// when it fills the logical screen from its corner and decodes whole
// (empty otherwise).
struct FirstImagePalette {
    std::vector<RgbColor> colors;
    int transparent_index = -1;
    std::vector<std::uint8_t> indices;
};
FirstImagePalette first_image_palette(std::span<std::uint8_t const> bytes);

} // namespace velmor::gif

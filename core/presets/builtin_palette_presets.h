#pragma once

#include "core/pixels/colors.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace velmor {

// One ready-made palette: constant data compiled into the program.
struct BuiltinPalettePreset {
    char const* id;   // stable identifier for lookups
    char const* name; // display name
    RgbColor const* colors;
    std::size_t color_count;

    std::span<RgbColor const> color_span() const { return {colors, color_count}; }
};

// The thirteen presets in menu order: NES, Commodore 64, Game Boy, PICO-8,
// CGA / EGA 16, EGA 64, DOS / VGA 256, ZX Spectrum, MSX, Amstrad CPC,
// DawnBringer 16, DawnBringer 32 and Kesh Tallbrook. Every preset's colours
// are distinct, and none holds more than 256.
std::span<BuiltinPalettePreset const> builtin_palette_presets();

// The preset whose id equals `id` exactly (case-sensitive), or null.
BuiltinPalettePreset const* find_builtin_palette_preset(std::string_view id);

} // namespace velmor

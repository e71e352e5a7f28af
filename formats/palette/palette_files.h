#pragma once

#include "core/pixels/colors.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// A palette read from a file: 1 to 256 colours in file order.
struct Palette {
    std::vector<RgbColor> colors;
    std::optional<std::uint16_t> transparent_index; // only ACT files name one
    std::string name;                               // only GIMP files have one
};

// The low 16 bits of the value, high byte first.
void append_u16_be(std::vector<std::uint8_t>& out, std::uint32_t value);

} // namespace velmor

// Palette files of eight kinds read (RIFF PAL, JASC PAL, GIMP, ASE, ACO, ACT,
// indexed BMP and hex lists), recognised from their bytes alone; five kinds
// written. Errors are std::runtime_error with full-sentence messages.
namespace velmor::palette_io {

enum class PaletteFileFormat : std::int32_t {
    jasc_pal = 0,
    gimp = 1,
    hex = 2,
    act = 3,
    aco = 4,
};

Palette read_palette_bytes(std::span<std::uint8_t const> bytes);
Palette read_palette_file(std::filesystem::path const& path);
// "pal", "gpl", "hex", "act", "aco", "ase", "bmp", for file-dialog filters.
std::span<std::string_view const> readable_palette_extensions();

std::vector<std::uint8_t> write_palette_bytes(std::span<RgbColor const> colors, PaletteFileFormat format,
    std::string_view name);
// Replaces the file only once the new one is whole.
void write_palette_file(std::filesystem::path const& path, std::span<RgbColor const> colors,
    PaletteFileFormat format, std::string_view name);

// The writable kind of a lower-cased extension without its dot ("gpl" or
// "GPL", not ".gpl"); nothing for the read-only and unknown ones.
std::optional<PaletteFileFormat> palette_format_for_extension(std::string_view extension);

} // namespace velmor::palette_io

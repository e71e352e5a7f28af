#pragma once

#include "formats/bmp/bmp_document_io.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace velmor::ui {

using BmpEncoding = bmp::Encoding;
using BmpPaletteMode = bmp::PaletteMode;

// How icon images are scaled from the document. With `automatic` the writer
// keeps hard pixel edges for palette documents and small images, where
// smoothing would invent colours, and smooths everything else.
enum class IcoResample : std::int32_t {
    automatic = 0,
    nearest = 1,
    smooth = 2,
};

// The square sizes an ICO or CUR file may hold, ascending.
inline constexpr std::array<int, 7> allowed_icon_sizes{16, 24, 32, 48, 64, 128, 256};

// The export options the save dialogs fill and the flat export reads.
struct ImageSaveOptions {
    int jpeg_quality = 95; // 0..100
    BmpEncoding bmp_encoding = BmpEncoding::rgba32;
    BmpPaletteMode bmp_palette_mode = BmpPaletteMode::exact;
    QString bmp_palette_path;
    std::vector<int> ico_sizes{allowed_icon_sizes.begin(), allowed_icon_sizes.end()};
    IcoResample ico_resample = IcoResample::automatic;
    int cursor_hotspot_x = 0; // 0..255, in pixels of the largest size
    int cursor_hotspot_y = 0;
    int export_scale = 1; // 1, 2, 4 or 8; 1 or less: none
};

} // namespace velmor::ui

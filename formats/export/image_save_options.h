#pragma once

#include "formats/bmp/bmp_document_io.h"

#include <QString>

#include <vector>

namespace velmor::ui {

// The export options the save dialogs fill and the flat export reads.
struct ImageSaveOptions {
    int jpeg_quality = 95; // 0..100
    bmp::Encoding bmp_encoding = bmp::Encoding::rgba32;
    bmp::PaletteMode bmp_palette_mode = bmp::PaletteMode::exact;
    QString bmp_palette_path;
    std::vector<int> ico_sizes{16, 24, 32, 48, 64, 128, 256};
    int ico_resample = 0; // auto 0, nearest 1, smooth 2
    int cursor_hotspot_x = 0;
    int cursor_hotspot_y = 0;
    int export_scale = 1; // 1 or less: none
};

inline constexpr int ico_resample_auto = 0;
inline constexpr int ico_resample_nearest = 1;
inline constexpr int ico_resample_smooth = 2;

} // namespace velmor::ui

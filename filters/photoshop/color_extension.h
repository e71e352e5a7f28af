#pragma once

#include "filters/engine/filter_types.h"

#include <cstdint>
#include <vector>

namespace velmor::photoshop_detail {

// Where each fully transparent pixel takes its colour from: the nearest pixel
// with alpha above 0 (squared Euclidean distance), so that a window filter
// does not pull invisible colours into visible ones.
struct ColorExtension {
    // The source is empty or has no pixel with alpha above 0.
    bool no_visible_source = false;
    // Row-major, one source pixel index per pixel; empty when no pixel is
    // transparent (or nothing is visible).
    std::vector<std::uint32_t> nearest;
};

// `source` is the RGBA8 render source. Reports the phase in 1,000,000 units
// at stage 0: one step per row of the scan, per row of the row pass and per
// column of the column pass. Ties go right along a row and down a column.
ColorExtension extend_visible_colors(FilterRenderResult const& source, FilterProgress const* progress);

// The pixel whose colour a window filter reads for pixel `index`.
inline std::size_t color_source_index(ColorExtension const& extension, std::uint8_t const* rgba, std::size_t index)
{
    if (!extension.nearest.empty() && rgba[index * 4 + 3] == 0) {
        return extension.nearest[index];
    }
    return index;
}

} // namespace velmor::photoshop_detail

#pragma once

#include "formats/ico/ico_document_io.h"

#include <utility>

namespace velmor::ico {

// Fits a straight-alpha RGBA picture into a transparent size x size square,
// centred, keeping its aspect ratio. Nearest picks the source pixel under each
// target pixel's centre; smooth averages the covered source area weighted by
// alpha, so transparent pixels lend no colour.
RgbaImage fit_into_square(RgbaImage const& source, int size, bool nearest);

// The pixel of that square which shows pixel (x, y) of a width x height
// picture (clamped into the picture): where a cursor's hotspot goes.
std::pair<int, int> point_in_fitted_square(int x, int y, int width, int height, int size);

} // namespace velmor::ico

#pragma once

#include "formats/ico/ico_document_io.h"

namespace velmor::ico {

// Fits a straight-alpha RGBA picture into a transparent size x size square,
// centred, keeping its aspect ratio. Nearest picks the source pixel under each
// target pixel's centre; smooth averages the covered source area weighted by
// alpha, so transparent pixels lend no colour.
RgbaImage fit_into_square(RgbaImage const& source, int size, bool nearest);

} // namespace velmor::ico

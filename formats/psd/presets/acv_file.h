#pragma once

// Photoshop Curves presets (.acv) and the payload of a document's curves
// adjustment block. Every fault throws std::runtime_error with a sentence.

#include "core/adjust/curves.h"

#include <filesystem>
#include <span>
#include <vector>

namespace velmor::acv {

// A version 4 preset, or a version 1 payload (curve bitmap, optional "Crv "
// block); at most 4096 bytes.
CurvesAdjustment read(std::span<const unsigned char> data);
CurvesAdjustment read_file(std::filesystem::path const& path);

// Version 4 with five curves: composite, red, green, blue and an identity
// curve. The curves are checked before anything is written.
std::vector<unsigned char> write(CurvesAdjustment const& curves);
// Through a temporary file beside the target, so a failed save leaves the
// old file whole.
void write_file(std::filesystem::path const& path, CurvesAdjustment const& curves);

} // namespace velmor::acv

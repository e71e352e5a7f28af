#pragma once

#include "core/model/document.h"
#include "formats/registry/format_registry.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::heif {

// HEIF pictures are decoded by the toolkit's image reader (through the HEIF
// image plugin); this side only recognises them.

// "heic", "heif", "hif": lower case, without dots.
const std::vector<std::string>& heif_extensions();
// Any case, with or without the leading dot.
bool is_heif_extension(std::string_view extension);
// An ISO base media file type box whose major or compatible brand is a HEIF brand.
bool sniff(std::span<const std::uint8_t> bytes);
// A format handler's read callable: always throws std::runtime_error, so the
// open command falls back to the toolkit's reader.
FormatReadResult read_heif(std::span<const std::uint8_t> bytes);

struct OrientedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// RGBA pixels turned upright by an Exif orientation (1..8; others count as 1).
OrientedImage apply_exif_orientation(std::span<const std::uint8_t> rgba, int width, int height, int orientation);

} // namespace velmor::heif

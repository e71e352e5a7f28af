#pragma once

#include "core/model/document.h"
#include "core/pixels/colors.h"

#include <filesystem>
#include <span>
#include <vector>

namespace velmor::gif {

// A single-frame GIF89a stream. A transparent index outside the palette writes
// no graphic control extension. Throws std::runtime_error for sizes outside
// 1..65535, a palette of 0 or more than 256 colours, an index count other than
// width x height, or an index beyond the palette.
std::vector<unsigned char> encode(int width, int height, std::span<const RgbColor> palette,
                                  std::span<const unsigned char> indices, int transparent_index);

// The document's own palette in palette mode, else a quantized one of at most
// 256 colours (alpha below 128 becomes a last, transparent entry).
std::vector<unsigned char> write(const Document& document);
// Encodes first; writes through a temporary file so a failure keeps the old file.
void write_file(const Document& document, const std::filesystem::path& path);

} // namespace velmor::gif

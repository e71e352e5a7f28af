#pragma once

#include "formats/ico/ico_document_io.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmor::ui {

// PNG streams inside icon and cursor files, through the toolkit's PNG support.
// A stream that does not decode gives an empty image; a failed encode gives
// no bytes.
ico::RgbaImage decode_ico_png(std::span<const std::uint8_t> png);
std::vector<std::uint8_t> encode_ico_png(const ico::RgbaImage& image);

// Installs the two hooks above for the icon reader and writer.
void install_ico_png_codec();

} // namespace velmor::ui

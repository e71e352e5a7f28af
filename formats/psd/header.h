#pragma once

#include <cstdint>
#include <string>

#include "core/pixels/pixel_format.h"
#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// The 26-byte file header of PSD (version 1) and PSB (version 2) files.
struct Header {
    bool psb = false;
    std::uint16_t channels = 3;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint16_t depth = 8;
    std::uint16_t color_mode = 3;
};

// Throws "Not a PSD/PSB file" or "Unsupported PSD/PSB version"; sizes,
// depth and mode are judged by format_from_header.
Header read_header(BigEndianReader& reader);
void write_header(BigEndianWriter& writer, const Header& header);

std::string color_mode_name(std::uint16_t mode);
// rgb8 for every header this program opens (RGB and CMYK at 8 bits, at most
// 56 channels); otherwise throws the refusal sentence.
PixelFormat format_from_header(const Header& header);

bool is_cmyk_color_mode(std::uint16_t mode);
int composite_color_channel_count(std::uint16_t mode);
bool is_source_color_channel(std::uint16_t channel_id, std::uint16_t mode);

} // namespace velmor::psd

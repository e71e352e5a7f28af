/*
 * Reads and writes the fixed-size header at the start of a PSD or PSB file and answers questions
 * about its colour mode. read_header checks only the signature and version; format_from_header
 * then decides whether the rest can be opened, so it belongs before any use of the sizes or
 * channel count. write_header must put out the same fields in the same order.
 */
#include "formats/psd/header.h"

#include <stdexcept>

namespace velmor::psd {

Header read_header(BigEndianReader& reader)
{
    if (read_signature(reader) != make_key("8BPS")) {
        throw std::runtime_error("Not a PSD/PSB file");
    }
    const std::uint16_t version = reader.read_u16();
    if (version != 1 && version != 2) {
        throw std::runtime_error("Unsupported PSD/PSB version");
    }
    Header header;
    header.psb = version == 2;
    // Six reserved bytes, which write_header fills with zeros as a u32 and a u16.
    reader.skip(6);
    header.channels = reader.read_u16();
    header.height = reader.read_u32();
    header.width = reader.read_u32();
    header.depth = reader.read_u16();
    header.color_mode = reader.read_u16();
    return header;
}

void write_header(BigEndianWriter& writer, const Header& header)
{
    write_signature(writer, make_key("8BPS"));
    writer.write_u16(header.psb ? 2 : 1);
    writer.write_u32(0);
    writer.write_u16(0);
    writer.write_u16(header.channels);
    writer.write_u32(header.height);
    writer.write_u32(header.width);
    writer.write_u16(header.depth);
    writer.write_u16(header.color_mode);
}

std::string color_mode_name(std::uint16_t mode)
{
    switch (mode) {
    case 0: return "Bitmap";
    case 1: return "Grayscale";
    case 2: return "Indexed";
    case 3: return "RGB";
    case 4: return "CMYK";
    case 7: return "Multichannel";
    case 8: return "Duotone";
    case 9: return "Lab";
    default: return "Unknown";
    }
}

PixelFormat format_from_header(const Header& header)
{
    if (header.depth != 8) {
        throw std::runtime_error("The starter PSD reader currently supports 8-bit files only");
    }
    if (header.color_mode != 3 && header.color_mode != 4) {
        throw std::runtime_error("The starter PSD reader currently supports RGB and CMYK files only");
    }
    if (header.channels > 56) {
        throw std::runtime_error("PSD files cannot contain more than 56 channels");
    }
    if (header.color_mode == 3 && header.channels < 3) {
        throw std::runtime_error("RGB PSD file must contain at least 3 channels");
    }
    if (header.color_mode == 4 && header.channels < 4) {
        throw std::runtime_error("CMYK PSD file must contain at least 4 channels");
    }
    // CMYK gets rgb8 too, so the result does not tell how many colour planes the file holds;
    // composite_color_channel_count does.
    return PixelFormat::rgb8();
}

bool is_cmyk_color_mode(std::uint16_t mode)
{
    return mode == 4;
}

int composite_color_channel_count(std::uint16_t mode)
{
    return is_cmyk_color_mode(mode) ? 4 : 3;
}

bool is_source_color_channel(std::uint16_t channel_id, std::uint16_t mode)
{
    // Colour planes come first: id 3 is a colour in CMYK but not in RGB. A -1 held in 16 bits is
    // 65535 and fails the test.
    return channel_id < composite_color_channel_count(mode);
}

} // namespace velmor::psd

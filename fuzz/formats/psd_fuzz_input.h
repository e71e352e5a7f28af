#pragma once

// Fuzz inputs are either whole Photoshop files (so the fixture files seed
// every target) or the bare section a target reads.

#include <cstdint>
#include <optional>

#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/header.h"

namespace velmor::psd::fuzz {

struct Sections {
    Header header;
    ByteSpan image_resources;
    ByteSpan layer_and_mask;
};

// The sections of a file, or nothing when the bytes are no PSD/PSB framing.
inline std::optional<Sections> split_sections(ByteSpan bytes)
{
    try {
        BigEndianReader reader(bytes);
        Sections sections;
        sections.header = read_header(reader);
        skip_length_block(reader, "color mode data");
        sections.image_resources = reader.read_span(read_section_length(reader, "image resources"));
        const std::uint64_t length = sections.header.psb ? read_section_length_u64(reader, "layer and mask information")
                                                         : read_section_length(reader, "layer and mask information");
        sections.layer_and_mask = reader.read_span(length);
        return sections;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace velmor::psd::fuzz

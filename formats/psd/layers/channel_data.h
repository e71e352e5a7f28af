#pragma once

#include <cstdint>

#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// One layer channel ready for a layer record: id as written (0xFFFF is the
// transparency, 0xFFFE the user mask), plane size and the data that follows
// the compression word.
struct EncodedChannel {
    std::uint16_t id = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t compression = 0;
    Bytes data;
};

// One channel's image data after its compression word: raw (0) or RLE (1);
// any other compression throws "Unsupported PSD channel compression" before
// reading. Sizes are checked against the data before anything is allocated.
Bytes read_channel_data(BigEndianReader& reader, std::uint16_t compression, int width, int height, bool psb);

// RLE when strictly smaller than the raw plane, raw otherwise.
EncodedChannel encode_channel(std::uint16_t id, int width, int height, ByteSpan plane, bool psb);

} // namespace velmor::psd

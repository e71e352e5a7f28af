#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

// One channel's plane, checked and cut from the file but not yet decoded.
// Its rows are independent once the row counts are read, so any range of
// them can be decoded on its own thread, straight into the target: byte x of
// row y lands at target[(y * width + x) * stride].
struct ChannelPlane {
    int width = 0;
    int height = 0;
    bool rle = false;
    ByteSpan data;                          // the raw plane, or every packed row
    std::vector<std::uint64_t> row_offsets; // RLE: where each row starts in data, and the end
    std::uint8_t* target = nullptr;
    std::size_t stride = 1;
};

// Makes the same checks as read_channel_data, in the same order, and leaves
// the reader after the channel's data.
ChannelPlane prepare_channel_plane(BigEndianReader& reader, std::uint16_t compression, int width, int height, bool psb);

// Decodes rows first_row .. end_row - 1 of `plane` into its target.
void decode_channel_rows(const ChannelPlane& plane, int first_row, int end_row);

// The threads worth starting for `bytes` of decoded output: one a megabyte,
// at most `threads` (0: the machine's, up to eight). Starting a thread costs
// about as much as decoding a few tens of kilobytes, and a small file read on
// a busy machine waits for the slowest of them.
int decoding_threads_for(std::size_t bytes, unsigned threads);

// Decodes every plane in bands of rows on up to `threads` of the shared
// workers (0: the machine's). The first damaged row, in plane and row order,
// is rethrown once all bands have run.
void decode_channel_planes(const std::vector<ChannelPlane>& planes, unsigned threads);

// RLE when strictly smaller than the raw plane, raw otherwise.
EncodedChannel encode_channel(std::uint16_t id, int width, int height, ByteSpan plane, bool psb);

} // namespace velmor::psd

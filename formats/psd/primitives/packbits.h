#pragma once

// The PackBits run-length codec of PSD channel rows (also used by the preset
// files and the IFF image formats).

#include <cstddef>
#include <cstdint>

#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// Decodes one row to exactly `expected` bytes and stops there; bytes after
// the row are left alone and `consumed` (may be null) says how many were used.
Bytes decode_packbits(ByteSpan input, std::size_t expected, std::size_t* consumed);

// The same row decoded in place: byte i lands at out[i * stride], so a plane
// goes straight into interleaved pixels. Throws as decode_packbits does and
// returns how many input bytes were used.
std::size_t decode_packbits_into(ByteSpan input, std::uint8_t* out, std::size_t expected, std::size_t stride);

// Runs of three or more become repeat packets, everything else literal
// packets of at most 128 bytes; the no-operation byte is never written.
Bytes encode_packbits_row(ByteSpan input);
// The same packets appended to `output`, so that the rows of a plane can go
// into one buffer.
void append_packbits_row(ByteSpan input, Bytes& output);
// The most bytes a row of `size` bytes packs into (a literal packet's
// header for every 128 bytes, one more for a short last packet).
inline std::size_t packbits_row_bound(std::size_t size)
{
    return size == 0 ? 0 : size + size / 128 + 1;
}

// The RLE form of `planes` planes of width x height bytes: every row's byte
// count (u16 in a PSD, u32 in a PSB), plane by plane, then every encoded row.
Bytes encode_rle_planes(ByteSpan planes_bytes, int width, int height, int planes, bool psb);

} // namespace velmor::psd

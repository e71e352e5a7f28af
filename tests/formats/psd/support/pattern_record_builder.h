#pragma once

// Builds pattern records by hand (the block form and the PAT form), so tests
// can state fields the writer never produces: other modes, 16-bit planes,
// partial rectangles, PackBits rows, hostile lengths.

#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/primitives/packbits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmor::psd::test {

struct PlaneSpec {
    std::uint32_t index = 0; // entry index in the array
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 1;
    std::int32_t right = 1;
    std::uint16_t depth = 8;
    std::uint8_t compression = 0;
    Bytes data; // raw samples, or the row table and rows for PackBits
};

struct RecordSpec {
    std::uint32_t version = 1;
    std::uint32_t mode = 3;
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    std::string name = "P";
    std::string id = "id";
    Bytes palette;                          // indexed: 768 bytes
    std::optional<std::uint16_t> pat_transparent_index; // PAT form of an indexed record
    std::uint32_t channel_count = 24;
    std::vector<PlaneSpec> planes; // in index order
};

inline void write_utf16_name(BigEndianWriter& w, const std::string& ascii)
{
    w.write_u32(static_cast<std::uint32_t>(ascii.size() + 1));
    for (char c : ascii) {
        w.write_u16(static_cast<std::uint16_t>(static_cast<unsigned char>(c)));
    }
    w.write_u16(0);
}

inline Bytes virtual_memory_array(const RecordSpec& spec)
{
    BigEndianWriter body;
    body.write_u32(0);
    body.write_u32(0);
    body.write_u32(spec.height);
    body.write_u32(spec.width);
    body.write_u32(spec.channel_count);
    std::size_t next = 0;
    for (std::uint32_t i = 0; i <= spec.channel_count + 1; ++i) {
        if (next < spec.planes.size() && spec.planes[next].index == i) {
            const PlaneSpec& plane = spec.planes[next++];
            body.write_u32(1);
            body.write_u32(static_cast<std::uint32_t>(23 + plane.data.size()));
            body.write_u32(plane.depth);
            write_i32(body, plane.top);
            write_i32(body, plane.left);
            write_i32(body, plane.bottom);
            write_i32(body, plane.right);
            body.write_u16(plane.depth);
            body.write_u8(plane.compression);
            body.write_bytes(plane.data);
        } else {
            body.write_u32(0);
        }
    }
    BigEndianWriter array;
    array.write_u32(3);
    array.write_u32(static_cast<std::uint32_t>(body.size()));
    array.write_bytes(body.bytes());
    return array.bytes();
}

// From the version field to the end of the array.
inline Bytes record_body(const RecordSpec& spec)
{
    BigEndianWriter w;
    w.write_u32(spec.version);
    w.write_u32(spec.mode);
    w.write_u16(spec.height);
    w.write_u16(spec.width);
    write_utf16_name(w, spec.name);
    write_pascal_string(w, spec.id, 0);
    w.write_bytes(spec.palette);
    if (spec.pat_transparent_index) {
        w.write_u16(0);
        w.write_u16(*spec.pat_transparent_index);
    }
    w.write_bytes(virtual_memory_array(spec));
    return w.bytes();
}

// The length-prefixed, padded form of pattern blocks.
inline Bytes block_record(const Bytes& body)
{
    BigEndianWriter w;
    w.write_u32(static_cast<std::uint32_t>(body.size()));
    w.write_bytes(body);
    w.write_zeros((4 - body.size() % 4) % 4);
    return w.bytes();
}

inline Bytes pat_file(const std::vector<Bytes>& bodies, std::optional<std::uint32_t> count = std::nullopt)
{
    BigEndianWriter w;
    write_signature(w, make_key("8BPT"));
    w.write_u16(1);
    w.write_u32(count.value_or(static_cast<std::uint32_t>(bodies.size())));
    for (const Bytes& body : bodies) {
        w.write_bytes(body);
    }
    return w.bytes();
}

inline PlaneSpec filled_plane(std::uint32_t index, int width, int height, std::uint8_t value)
{
    PlaneSpec plane;
    plane.index = index;
    plane.bottom = height;
    plane.right = width;
    plane.data.assign(static_cast<std::size_t>(width) * height, value);
    return plane;
}

// A PackBits plane of one value: small on disk however large it is.
inline PlaneSpec packbits_plane(std::uint32_t index, int width, int height, std::uint8_t value)
{
    PlaneSpec plane;
    plane.index = index;
    plane.bottom = height;
    plane.right = width;
    plane.compression = 1;
    const Bytes row = encode_packbits_row(Bytes(static_cast<std::size_t>(width), value));
    BigEndianWriter w;
    for (int y = 0; y < height; ++y) {
        w.write_u16(static_cast<std::uint16_t>(row.size()));
    }
    for (int y = 0; y < height; ++y) {
        w.write_bytes(row);
    }
    plane.data = w.bytes();
    return plane;
}

} // namespace velmor::psd::test

/*
 * Writes smart-object payloads field by field in big-endian order, so that tests can feed the
 * readers exact bytes. Filter effects are nested: a body goes into a record, after which a mask
 * part may follow, and the records go into a payload. A linked record is likewise built first and
 * then appended to a payload with its length and padding. Lengths normally come from the data
 * itself, while versions and the linked data length can be set by hand to produce unusual or
 * damaged input.
 */
#pragma once

// Small builders of the smart-object payloads the tests feed the readers:
// filter-effects records, linked-file records and placed-layer descriptors.

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/primitives/big_endian.h"
#include "tests/formats/psd/support/descriptor_builder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::psd::test {

// The rectangle and depth only fill the header. The three data bytes in the first slot stay the
// same whatever size is set here.
struct EffectsBody {
    std::int32_t top = 0, left = 0, bottom = 2, right = 3;
    std::uint32_t depth = 8;
    std::uint32_t slots = 0; // N: N + 2 slots are written, all empty but the first
};

inline void put_rect(BigEndianWriter& w, std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right)
{
    write_i32(w, top);
    write_i32(w, left);
    write_i32(w, bottom);
    write_i32(w, right);
}

inline Bytes effects_body(EffectsBody const& body)
{
    BigEndianWriter w;
    put_rect(w, body.top, body.left, body.bottom, body.right);
    w.write_u32(body.depth);
    w.write_u32(body.slots);
    w.write_u32(1);
    w.write_u64(3);
    w.write_bytes(Bytes{0, 1, 2});
    // Starts at 1 because the first slot is already written. With slots at 0 there are 0 + 2 = 2
    // slots, so one empty one follows.
    for (std::uint32_t i = 1; i < body.slots + 2; ++i) {
        w.write_u32(0);
    }
    return w.bytes();
}

// A raw (uncompressed) mask part of w x h bytes of `value`.
inline Bytes raw_mask_part(std::int32_t top, std::int32_t left, int width, int height, std::uint8_t value,
                           std::uint8_t flag = 1)
{
    BigEndianWriter w;
    w.write_u8(flag);
    put_rect(w, top, left, top + height, left + width);
    // The length counts the two-byte compression field as well as the pixels, so a part of 3 x 2
    // pixels declares 2 + 6 = 8.
    w.write_u64(2 + std::uint64_t(width) * height);
    w.write_u16(0);
    w.write_bytes(Bytes(std::size_t(width) * height, value));
    return w.bytes();
}

// The id's length takes one byte, so the id can have at most 255 characters. The stated body size
// leaves out the mask part, which simply follows the body.
inline Bytes effects_record(std::string const& id, Bytes const& body, Bytes const& mask_part = {},
                            std::uint32_t version = 1)
{
    BigEndianWriter w;
    w.write_u8(static_cast<std::uint8_t>(id.size()));
    w.write_bytes(ByteSpan(reinterpret_cast<unsigned char const*>(id.data()), id.size()));
    w.write_u32(version);
    w.write_u64(body.size());
    w.write_bytes(body);
    w.write_bytes(mask_part);
    return w.bytes();
}

// Records follow each other without padding, unlike the linked records below. The tail is added as
// it is, with no length of its own.
inline Bytes effects_payload(std::vector<Bytes> const& records, std::uint32_t version = 3, Bytes const& tail = {})
{
    BigEndianWriter w;
    w.write_u32(version);
    for (Bytes const& record : records) {
        w.write_u64(record.size());
        w.write_bytes(record);
    }
    w.write_bytes(tail);
    return w.bytes();
}

struct LinkedRecord {
    std::string type = "liFD";
    std::uint32_t version = 7;
    std::string id = "uuid-1";
    std::string name = "a.png";
    std::string file_type = "png ";
    Bytes data{1, 2, 3};
    // All ones is the marker for "use the real size", so that one value can't be written as a
    // false length.
    std::uint64_t declared_data = ~0ull; // the data length field; the data size when all ones
    bool external_descriptor = false;     // liFE: a linked-file descriptor with fullPath
    std::string full_path;
    DescriptorValue desc_version = long_value(2); // the linked-file descriptor's "descVersion"
    bool dated = false;
};

inline Bytes linked_record_bytes(LinkedRecord const& r)
{
    BigEndianWriter w;
    // Neither this type nor the file type below has a length in front or padding behind, so both
    // strings must be exactly four characters to keep the later fields in place.
    for (char c : r.type) {
        w.write_u8(static_cast<std::uint8_t>(c));
    }
    w.write_u32(r.version);
    w.write_u8(static_cast<std::uint8_t>(r.id.size()));
    w.write_bytes(ByteSpan(reinterpret_cast<unsigned char const*>(r.id.data()), r.id.size()));
    write_descriptor_unicode_string(w, r.name);
    for (char c : r.file_type) {
        w.write_u8(static_cast<std::uint8_t>(c));
    }
    w.write_bytes(Bytes{'8', 'B', 'I', 'M'});
    w.write_u64(r.declared_data == ~0ull ? r.data.size() : r.declared_data);
    w.write_u8(0);
    if (r.type == "liFD") {
        w.write_bytes(r.data);
    }
    if (r.type == "liFE" && r.external_descriptor) {
        w.write_u32(16);
        write_descriptor(w, Obj("ExternalFileLink").set("descVersion", r.desc_version).set("fullPath", text_value(r.full_path)).object());
        if (r.dated) {
            w.write_u32(2024);
            w.write_bytes(Bytes{5, 6, 7, 8});
            write_f64(w, 9.5);
            w.write_u64(12345);
        }
    }
    // The trailing fields build up with the version: 4 has none, 5 has the string, 6 adds the
    // double and 7 adds the last byte as well.
    if (r.version >= 5) {
        write_descriptor_unicode_string(w, "child");
    }
    if (r.version >= 6) {
        write_f64(w, 1.25);
    }
    if (r.version >= 7) {
        w.write_u8(1);
    }
    return w.bytes();
}

inline void append_linked_record(Bytes& payload, Bytes const& record)
{
    BigEndianWriter w;
    w.write_u64(record.size());
    w.write_bytes(record);
    // The padding is not part of the length written above. A record of 10 bytes gets 2 zeros, and
    // the outer remainder turns 4 into 0 for one of 12 bytes.
    w.write_zeros((4 - record.size() % 4) % 4);
    payload.insert(payload.end(), w.bytes().begin(), w.bytes().end());
}

inline DescriptorValue doubles(std::vector<double> const& values)
{
    DescriptorValue list;
    list.kind = DescriptorValueKind::List;
    for (double v : values) {
        list.list.push_back(double_value(v));
    }
    return list;
}

// One unit applies to the whole list, whereas doubles() above makes a separate value object for
// each number.
inline DescriptorValue unit_floats(std::vector<double> const& values)
{
    DescriptorValue list;
    list.kind = DescriptorValueKind::UnitFloatList;
    list.unit = "#Pxl";
    list.unit_floats = values;
    return list;
}

// "soLD", the version, descriptor version 16 and the descriptor.
inline Bytes sold_payload(DescriptorObject const& descriptor, std::uint32_t version = 4)
{
    BigEndianWriter w;
    w.write_bytes(Bytes{'s', 'o', 'L', 'D'});
    w.write_u32(version);
    w.write_u32(16);
    write_descriptor(w, descriptor);
    return w.bytes();
}

inline DescriptorObject read_sold_descriptor(Bytes const& payload)
{
    BigEndianReader r(payload);
    // Skips the 4 + 4 + 4 bytes that sold_payload() puts before the descriptor, without checking
    // them.
    r.skip(12);
    return read_descriptor(r);
}

} // namespace velmor::psd::test

/*
 * Builds brush files in memory from samples described as plain structs. raw_sample() and
 * packbits_sample() prepare the pixel data, and write_sample() puts it behind its bounds, depth
 * and compression for both file layouts. legacy_abr() wraps each sample in a typed entry, while
 * sectioned_abr() collects samples and an optional descriptor in tagged sections. Inner parts are
 * written to a buffer of their own first, because their length has to come before them.
 */
#pragma once

// Builds ABR brush files by hand in the public layouts: legacy entries
// (versions 1 and 2) and sectioned files with "samp" and "desc" sections
// (versions 6, 7 and 10).

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/primitives/packbits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::psd::test {

// Bottom and right lie one past the last row and column, so the defaults describe a single pixel.
// Nothing checks that the data fits the bounds, so whoever fills the struct must keep them in
// step.
struct AbrSample {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 1;
    std::int32_t right = 1;
    std::uint16_t depth = 8;
    std::uint8_t compression = 0;
    Bytes data;
};

// Raw 8-bit rows of the given pixels.
inline AbrSample raw_sample(int width, int height, const Bytes& pixels)
{
    AbrSample sample;
    sample.bottom = height;
    sample.right = width;
    sample.data = pixels;
    return sample;
}

// A PackBits sample of zeros with one painted pixel at (x, y).
inline AbrSample packbits_sample(int width, int height, int x, int y)
{
    AbrSample sample;
    sample.bottom = height;
    sample.right = width;
    sample.compression = 1;
    std::vector<Bytes> rows;
    for (int r = 0; r < height; ++r) {
        Bytes row(static_cast<std::size_t>(width), 0);
        // x must be less than the width. A y outside the image matches no row and gives a sample
        // that is entirely zero.
        if (r == y) {
            row[static_cast<std::size_t>(x)] = 255;
        }
        rows.push_back(encode_packbits_row(row));
    }
    BigEndianWriter w;
    // The sizes of all rows come before the first row's data, which is why the rows are encoded
    // and kept before anything is written.
    for (const Bytes& row : rows) {
        w.write_u16(static_cast<std::uint16_t>(row.size()));
    }
    for (const Bytes& row : rows) {
        w.write_bytes(row);
    }
    sample.data = w.bytes();
    return sample;
}

// Writes no length for the sample, so the entry around it must supply one.
inline void write_sample(BigEndianWriter& w, const AbrSample& sample)
{
    write_i32(w, sample.top);
    write_i32(w, sample.left);
    write_i32(w, sample.bottom);
    write_i32(w, sample.right);
    w.write_u16(sample.depth);
    w.write_u8(sample.compression);
    w.write_bytes(sample.data);
}

struct LegacyEntry {
    std::uint16_t type = 2;
    std::uint16_t spacing = 25;
    std::string name; // version 2
    AbrSample sample;
};

inline Bytes legacy_abr(std::uint16_t version, const std::vector<LegacyEntry>& entries)
{
    BigEndianWriter w;
    w.write_u16(version);
    w.write_u16(static_cast<std::uint16_t>(entries.size()));
    for (const LegacyEntry& entry : entries) {
        BigEndianWriter body;
        body.write_u32(0);
        body.write_u16(entry.spacing);
        // Version 1 entries have no name field, so a name set on such an entry is left out.
        if (version == 2) {
            write_descriptor_unicode_string(body, entry.name);
        }
        body.write_zeros(9);
        write_sample(body, entry.sample);
        w.write_u16(entry.type);
        write_length_prefixed_block(w, body.bytes());
    }
    return w.bytes();
}

inline Bytes samples_section(std::uint16_t subversion, const std::vector<AbrSample>& samples)
{
    BigEndianWriter w;
    for (const AbrSample& sample : samples) {
        // The skipped bytes begin with the sample's id, a Pascal string of
        // 36 characters, as Photoshop writes them.
        BigEndianWriter entry;
        write_pascal_string(entry, "00000000-0000-4000-8000-000000000000", 0);
        // With the id's 1 + 36 bytes in front, the sample starts at byte 47 of the entry for
        // subversion 1 and at byte 301 otherwise.
        entry.write_zeros(subversion == 1 ? 10 : 264);
        write_sample(entry, sample);
        write_length_prefixed_block(w, entry.bytes());
        // The zeros align the next entry to four bytes and stay outside the length just written,
        // so a reader has to step over them separately.
        w.write_zeros((4 - entry.size() % 4) % 4);
    }
    return w.bytes();
}

inline Bytes descriptor_section(const DescriptorObject& root, std::uint32_t version = 16)
{
    BigEndianWriter w;
    w.write_u32(version);
    write_descriptor(w, root);
    return w.bytes();
}

// The array type accepts only literals of four characters plus the terminating null, so a key of
// another length doesn't compile.
inline void write_section(BigEndianWriter& w, const char (&key)[5], const Bytes& body)
{
    write_signature(w, make_key("8BIM"));
    write_signature(w, make_key(key));
    write_length_prefixed_block(w, body);
    w.write_zeros((4 - body.size() % 4) % 4);
}

// An empty sample list or descriptor leaves out its whole section. With both empty the file is
// just the four bytes of version and subversion.
inline Bytes sectioned_abr(std::uint16_t version, std::uint16_t subversion, const std::vector<AbrSample>& samples,
                           const Bytes& descriptor = {})
{
    BigEndianWriter w;
    w.write_u16(version);
    w.write_u16(subversion);
    if (!samples.empty()) {
        write_section(w, "samp", samples_section(subversion, samples));
    }
    if (!descriptor.empty()) {
        write_section(w, "desc", descriptor);
    }
    return w.bytes();
}

} // namespace velmor::psd::test

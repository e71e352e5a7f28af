/*
 * Builds a complete little-endian DNG in memory from a small spec. The directory entries are
 * listed first, then laid out as the directory proper plus an area for values too long to sit in
 * it. The pixel strip comes last, so its offset is patched into the directory once the size of
 * everything before it is known.
 */
#pragma once

// A minimal uncompressed Bayer DNG (RGGB, 16 bits a sample) written in code,
// so the develop tests and benchmarks need no camera file: a smooth colour
// ramp with a chosen camera make and model.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace velmor::test {

struct DngSpec {
    int width = 64;
    int height = 48;
    std::string make = "Velmor";
    std::string model = "Test Camera";
    // Scales the samples and is also written into the directory, so the two stay in step when it
    // changes.
    std::uint16_t white_level = 4095;
};

inline std::vector<std::uint8_t> make_test_dng(DngSpec const& spec)
{
    std::vector<std::uint8_t> out{'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    };
    auto put32 = [&](std::vector<std::uint8_t>& v, std::uint32_t x) {
        put16(v, x & 0xFFFF);
        put16(v, x >> 16);
    };
    // The count is in values, not bytes: nine signed rationals have a count of 9 but 72 bytes of
    // data.
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count;
        std::vector<std::uint8_t> data; // little-endian value bytes
    };
    auto shorts = [&](std::initializer_list<std::uint32_t> values) {
        std::vector<std::uint8_t> v;
        for (auto x : values) put16(v, x);
        return v;
    };
    auto longs = [&](std::initializer_list<std::uint32_t> values) {
        std::vector<std::uint8_t> v;
        for (auto x : values) put32(v, x);
        return v;
    };
    // The closing NUL is part of a TIFF string, which is why the entries count size() + 1.
    auto text = [](std::string const& s) {
        std::vector<std::uint8_t> v(s.begin(), s.end());
        v.push_back(0);
        return v;
    };
    auto srational = [&](std::initializer_list<int> numerators, int denominator) {
        std::vector<std::uint8_t> v;
        for (int n : numerators) {
            // The cast keeps the two's complement bits, so -2000 over 10000 reads back as -0.2.
            put32(v, static_cast<std::uint32_t>(n));
            put32(v, static_cast<std::uint32_t>(denominator));
        }
        return v;
    };
    std::size_t const pixel_bytes = static_cast<std::size_t>(spec.width) * spec.height * 2;
    // TIFF wants entries in ascending tag order, so a new one has to go in at its sorted place.
    std::vector<Entry> entries{
        {254, 4, 1, longs({0})},
        {256, 4, 1, longs({static_cast<std::uint32_t>(spec.width)})},
        {257, 4, 1, longs({static_cast<std::uint32_t>(spec.height)})},
        {258, 3, 1, shorts({16})},
        {259, 3, 1, shorts({1})},
        {262, 3, 1, shorts({32803})},
        {271, 2, static_cast<std::uint32_t>(spec.make.size() + 1), text(spec.make)},
        {272, 2, static_cast<std::uint32_t>(spec.model.size() + 1), text(spec.model)},
        {273, 4, 1, longs({0})}, // strip offset, patched below
        {274, 3, 1, shorts({1})},
        {277, 3, 1, shorts({1})},
        {278, 4, 1, longs({static_cast<std::uint32_t>(spec.height)})},
        {279, 4, 1, longs({static_cast<std::uint32_t>(pixel_bytes)})},
        {284, 3, 1, shorts({1})},
        {33421, 3, 2, shorts({2, 2})},
        {33422, 1, 4, {0, 1, 1, 2}},
        {50706, 1, 4, {1, 4, 0, 0}},
        {50708, 2, static_cast<std::uint32_t>(spec.model.size() + 1), text(spec.model)},
        {50717, 3, 1, shorts({spec.white_level})},
        {50721, 10, 9, srational({8000, -2000, -1000, -4000, 12000, 1500, -500, 1500, 6000}, 10000)},
        {50728, 5, 3, longs({1000, 2000, 1000, 1000, 1000, 1500})},
        {50778, 3, 1, shorts({21})},
    };
    std::size_t const ifd_size = 2 + entries.size() * 12 + 4;
    // Offsets count from the start of the file: 8 header bytes plus 2 + 22 * 12 + 4 = 270 for the
    // directory put the first long value at 278.
    std::size_t extra_at = 8 + ifd_size;
    std::vector<std::uint8_t> ifd;
    std::vector<std::uint8_t> extra;
    put16(ifd, static_cast<std::uint32_t>(entries.size()));
    std::size_t strip_entry = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry const& e = entries[i];
        put16(ifd, e.tag);
        put16(ifd, e.type);
        put32(ifd, e.count);
        if (e.tag == 273) {
            strip_entry = ifd.size();
        }
        // Values of up to 4 bytes sit in the entry itself, padded with zeros; longer ones leave
        // their offset there. The padding byte keeps offsets even: "Velmor" with its NUL takes 7
        // bytes at 278, and the next value starts at 286.
        if (e.data.size() <= 4) {
            std::vector<std::uint8_t> value = e.data;
            value.resize(4, 0);
            ifd.insert(ifd.end(), value.begin(), value.end());
        } else {
            put32(ifd, static_cast<std::uint32_t>(extra_at + extra.size()));
            extra.insert(extra.end(), e.data.begin(), e.data.end());
            if (extra.size() % 2) extra.push_back(0);
        }
    }
    // A next-directory offset of 0 ends the chain.
    put32(ifd, 0);
    std::uint32_t const strip_at = static_cast<std::uint32_t>(extra_at + extra.size());
    // Copies the number in the host's byte order, which must be little-endian to match the header.
    // With the default spec the strip starts at 406.
    std::memcpy(ifd.data() + strip_entry, &strip_at, 4);
    out.insert(out.end(), ifd.begin(), ifd.end());
    out.insert(out.end(), extra.begin(), extra.end());
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            bool const red = y % 2 == 0 && x % 2 == 0;
            bool const blue = y % 2 == 1 && x % 2 == 1;
            // Red rises to the right, blue falls to the right and green rises downwards. The + 1
            // keeps red above 0 in the first column: at width 64 it is 1/64 * 0.8 * 4095, cut to
            // 51. No level exceeds 0.8, so no sample reaches the white level.
            double const ramp = (x + 1.0) / spec.width;
            double const level = red ? ramp * 0.8 : blue ? (1.0 - ramp) * 0.6 : 0.25 + 0.5 * y / spec.height;
            put16(out, static_cast<std::uint32_t>(level * spec.white_level));
        }
    }
    return out;
}

} // namespace velmor::test

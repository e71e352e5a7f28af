#pragma once

// Small icon files assembled byte by byte, so each test shows the one field
// it is about.

#include "formats/shared/little_endian.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmor::test {

struct IcoEntrySpec {
    std::vector<std::uint8_t> data;
    std::uint16_t field_x = 1;  // planes, or the cursor hotspot x
    std::uint16_t field_y = 32; // bits, or the cursor hotspot y
    std::int64_t offset = -1;   // -1: after the previous entry
};

inline std::vector<std::uint8_t> ico_file(std::vector<IcoEntrySpec> const& entries, std::uint16_t type = 1)
{
    std::vector<std::uint8_t> out;
    formats::append_u16_le(out, 0);
    formats::append_u16_le(out, type);
    formats::append_u16_le(out, static_cast<std::uint16_t>(entries.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (auto const& e : entries) {
        out.insert(out.end(), {0, 0, 0, 0});
        formats::append_u16_le(out, e.field_x);
        formats::append_u16_le(out, e.field_y);
        formats::append_u32_le(out, static_cast<std::uint32_t>(e.data.size()));
        formats::append_u32_le(out, e.offset >= 0 ? static_cast<std::uint32_t>(e.offset) : offset);
        offset += static_cast<std::uint32_t>(e.data.size());
    }
    for (auto const& e : entries) {
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

// A 32-bit bitmap entry; `pixel(x, y)` gives R, G, B, A of picture row y (top
// first) and `masked(x, y)` its AND mask bit. `header_height` is written as it
// is (twice the height announces the mask).
template <typename PixelFn, typename MaskFn>
std::vector<std::uint8_t> bitmap32(int width, int height, std::int32_t header_height, PixelFn pixel, MaskFn masked,
                                   bool with_mask = true)
{
    std::vector<std::uint8_t> out;
    formats::append_u32_le(out, 40);
    formats::append_u32_le(out, static_cast<std::uint32_t>(width));
    formats::append_u32_le(out, static_cast<std::uint32_t>(header_height));
    formats::append_u16_le(out, 1);
    formats::append_u16_le(out, 32);
    for (int i = 0; i < 6; ++i) {
        formats::append_u32_le(out, 0);
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            auto const p = pixel(x, y);
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    if (with_mask) {
        std::size_t const row_bytes = ((width + 31) / 32) * 4;
        for (int y = height - 1; y >= 0; --y) {
            std::vector<std::uint8_t> row(row_bytes, 0);
            for (int x = 0; x < width; ++x) {
                if (masked(x, y)) {
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            }
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

// An opaque square of one colour with an empty mask.
inline std::vector<std::uint8_t> solid_square(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return bitmap32(
        size, size, 2 * size, [&](int, int) { return std::array<std::uint8_t, 4>{r, g, b, 255}; },
        [](int, int) { return false; });
}

} // namespace velmor::test

/*
 * Stores and loads 16-bit and 32-bit numbers by shifting, so the result does not depend on the
 * host's byte order.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace velmor::formats {

// Lowest byte first: the byte order of every little-endian file writer.
inline void append_u16_le(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void append_u32_le(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 16) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 24));
}

// No bounds check: the caller guarantees two readable bytes. 0x34 0x12 gives 0x1234.
inline std::uint16_t load_u16_le(std::uint8_t const* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t load_u32_le(std::uint8_t const* p)
{
    // Widened before shifting, because a top byte of 0x80 or more would overflow int.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

} // namespace velmor::formats

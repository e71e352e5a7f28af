#pragma once

#include <cstdint>
#include <vector>

namespace velmor::formats {

// Lowest byte first: every little-endian writer builds its file with these.
void append_u16_le(std::vector<std::uint8_t>& bytes, std::uint16_t value);
void append_u32_le(std::vector<std::uint8_t>& bytes, std::uint32_t value);

} // namespace velmor::formats

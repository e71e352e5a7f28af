#pragma once

// Finds "8BIM" tagged blocks of the given keys inside a whole Photoshop
// document by their framing alone, so that the fixture documents seed the
// targets that read one kind of block.

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

namespace velmor::psd::fuzz {

inline bool is_psd_document(std::span<const std::uint8_t> data)
{
    return data.size() >= 4 && std::memcmp(data.data(), "8BPS", 4) == 0;
}

inline void for_each_block(std::span<const std::uint8_t> data, std::initializer_list<std::string_view> keys,
                           const std::function<void(std::span<const std::uint8_t>)>& visit)
{
    for (std::size_t i = 0; i + 12 <= data.size(); ++i) {
        if (std::memcmp(&data[i], "8BIM", 4) != 0) {
            continue;
        }
        const std::string_view key(reinterpret_cast<const char*>(&data[i + 4]), 4);
        bool wanted = false;
        for (std::string_view k : keys) {
            wanted = wanted || k == key;
        }
        if (!wanted) {
            continue;
        }
        const std::uint32_t length = (std::uint32_t(data[i + 8]) << 24) | (std::uint32_t(data[i + 9]) << 16) |
                                     (std::uint32_t(data[i + 10]) << 8) | std::uint32_t(data[i + 11]);
        if (length > data.size() - i - 12) {
            continue;
        }
        visit(data.subspan(i + 12, length));
        i += 11 + length;
    }
}

} // namespace velmor::psd::fuzz

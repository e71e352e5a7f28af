#pragma once

// Finds tagged blocks inside a whole Photoshop file by their signature and
// key, without the document reader, so that the fixture files seed the
// targets of single block readers. A PSB stores the long-length keys with an
// 8-byte length.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd::fuzz {

inline bool is_photoshop_file(ByteSpan bytes)
{
    return bytes.size() >= 6 && std::memcmp(bytes.data(), "8BPS", 4) == 0;
}

inline void for_each_tagged_block(ByteSpan data, const std::function<bool(const std::string&)>& wanted,
                                  const std::function<void(const std::string&, ByteSpan)>& visit)
{
    const bool psb = data.size() >= 6 && data[4] == 0 && data[5] == 2;
    for (std::size_t i = 0; i + 12 <= data.size(); ++i) {
        const bool short_signature = std::memcmp(&data[i], "8BIM", 4) == 0;
        if (!short_signature && std::memcmp(&data[i], "8B64", 4) != 0) {
            continue;
        }
        const std::string key(reinterpret_cast<const char*>(&data[i + 4]), 4);
        if (!wanted(key)) {
            continue;
        }
        const bool long_length = !short_signature || (psb && tagged_block_length_is_u64(key));
        const std::size_t header = long_length ? 16 : 12;
        if (i + header > data.size()) {
            continue;
        }
        std::uint64_t length = 0;
        for (std::size_t b = 8; b < header; ++b) {
            length = (length << 8) | data[i + b];
        }
        if (length > data.size() - i - header) {
            continue;
        }
        visit(key, data.subspan(i + header, static_cast<std::size_t>(length)));
        i += header + static_cast<std::size_t>(length) - 1;
    }
}

} // namespace velmor::psd::fuzz

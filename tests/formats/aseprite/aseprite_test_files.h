/*
 * Assembles a one-frame Aseprite file in memory. The layer, cel and palette calls each pack a
 * payload and hand it to chunk(), which frames it and appends it to one shared buffer, so chunks
 * stand in the file in the order of the calls. bytes() then puts the file header and the frame
 * header in front of that buffer; it changes nothing, so a test can call it, add more and call it
 * again.
 */
#pragma once

// Sprite files assembled chunk by chunk, so each test shows the field it is about.

#include "formats/shared/little_endian.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmor::test {

class AseBuilder {
public:
    AseBuilder(int width, int height, int depth = 32, std::uint32_t flags = 3)
        : width_(width), height_(height), depth_(depth), flags_(flags)
    {
    }

    // Goes into the header only: bytes() writes one frame whatever this says.
    std::uint16_t frames = 1;
    std::uint8_t transparent_index = 0;

    AseBuilder& layer(std::string const& name, std::uint16_t level = 0, std::uint16_t type = 0,
                      std::uint16_t blend = 0, std::uint8_t opacity = 255, std::uint16_t flags = 1)
    {
        std::vector<std::uint8_t> p;
        formats::append_u16_le(p, flags);
        formats::append_u16_le(p, type);
        formats::append_u16_le(p, level);
        formats::append_u16_le(p, 0);
        formats::append_u16_le(p, 0);
        formats::append_u16_le(p, blend);
        p.push_back(opacity);
        p.insert(p.end(), 3, 0);
        formats::append_u16_le(p, static_cast<std::uint16_t>(name.size()));
        p.insert(p.end(), name.begin(), name.end());
        return chunk(0x2004, p);
    }

    // type 0 raw, 2 compressed, 1 linked (no image).
    AseBuilder& cel(std::uint16_t layer, std::int16_t x, std::int16_t y, int w, int h,
                    std::vector<std::uint8_t> const& pixels, std::uint16_t type = 2, std::uint8_t opacity = 255)
    {
        std::vector<std::uint8_t> p;
        formats::append_u16_le(p, layer);
        // The cast keeps the bit pattern of a negative position: -3 is stored as 0xFFFD.
        formats::append_u16_le(p, static_cast<std::uint16_t>(x));
        formats::append_u16_le(p, static_cast<std::uint16_t>(y));
        p.push_back(opacity);
        formats::append_u16_le(p, type);
        p.insert(p.end(), 7, 0);
        if (type == 1) {
            // A linked cel ends with the frame it points to, here frame 0; size and pixels are
            // ignored.
            formats::append_u16_le(p, 0);
            return chunk(0x2005, p);
        }
        formats::append_u16_le(p, static_cast<std::uint16_t>(w));
        formats::append_u16_le(p, static_cast<std::uint16_t>(h));
        if (type == 0) {
            p.insert(p.end(), pixels.begin(), pixels.end());
        } else {
            // compressBound gives the worst case; compress then sets length to the bytes really
            // used, and only those are copied.
            uLongf length = compressBound(static_cast<uLong>(pixels.size()));
            std::vector<std::uint8_t> z(length);
            compress(z.data(), &length, pixels.data(), static_cast<uLong>(pixels.size()));
            p.insert(p.end(), z.begin(), z.begin() + static_cast<std::ptrdiff_t>(length));
        }
        return chunk(0x2005, p);
    }

    // Entries past `alphas` are opaque.
    AseBuilder& palette(std::vector<std::array<std::uint8_t, 3>> const& colors, std::vector<std::uint8_t> const& alphas = {})
    {
        std::vector<std::uint8_t> p;
        formats::append_u32_le(p, static_cast<std::uint32_t>(colors.size()));
        formats::append_u32_le(p, 0);
        // The last index is inclusive, so two colours give 2, 0, 1. The list must not be empty, or
        // size() - 1 wraps.
        formats::append_u32_le(p, static_cast<std::uint32_t>(colors.size() - 1));
        p.insert(p.end(), 8, 0);
        for (std::size_t i = 0; i < colors.size(); ++i) {
            formats::append_u16_le(p, 0);
            auto const& c = colors[i];
            p.insert(p.end(), {c[0], c[1], c[2], i < alphas.size() ? alphas[i] : std::uint8_t(255)});
        }
        return chunk(0x2019, p);
    }

    // One packet, no skip.
    AseBuilder& old_palette(std::uint16_t type, std::vector<std::array<std::uint8_t, 3>> const& colors)
    {
        std::vector<std::uint8_t> p;
        formats::append_u16_le(p, 1);
        p.push_back(0);
        // The count is one byte: 256 colours become 0, which the format reads as 256.
        p.push_back(static_cast<std::uint8_t>(colors.size()));
        for (auto const& c : colors) {
            p.insert(p.end(), c.begin(), c.end());
        }
        return chunk(type, p);
    }

    AseBuilder& chunk(std::uint16_t type, std::vector<std::uint8_t> const& payload)
    {
        // The stored size counts its own 4 bytes and the 2 of the type, so a 16-byte payload gives
        // 22.
        formats::append_u32_le(chunks_, static_cast<std::uint32_t>(payload.size() + 6));
        formats::append_u16_le(chunks_, type);
        chunks_.insert(chunks_.end(), payload.begin(), payload.end());
        ++count_;
        return *this;
    }

    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out;
        // 144 is the 128-byte file header plus the 16-byte frame header.
        formats::append_u32_le(out, static_cast<std::uint32_t>(144 + chunks_.size()));
        formats::append_u16_le(out, 0xA5E0);
        formats::append_u16_le(out, frames);
        formats::append_u16_le(out, static_cast<std::uint16_t>(width_));
        formats::append_u16_le(out, static_cast<std::uint16_t>(height_));
        formats::append_u16_le(out, static_cast<std::uint16_t>(depth_));
        formats::append_u32_le(out, flags_);
        // Pads from byte 18, so that the transparent index lands at byte 28.
        out.resize(28, 0);
        out.push_back(transparent_index);
        out.resize(128, 0);
        formats::append_u32_le(out, static_cast<std::uint32_t>(16 + chunks_.size()));
        formats::append_u16_le(out, 0xF1FA);
        // The frame holds the count twice, first in 16 bits and then in 32; above 65535 only the
        // second is right.
        formats::append_u16_le(out, static_cast<std::uint16_t>(count_));
        formats::append_u32_le(out, 0);
        formats::append_u32_le(out, count_);
        out.insert(out.end(), chunks_.begin(), chunks_.end());
        return out;
    }

private:
    int width_;
    int height_;
    int depth_;
    std::uint32_t flags_;
    std::vector<std::uint8_t> chunks_;
    std::uint32_t count_ = 0;
};

} // namespace velmor::test

/*
 * Stores record parts as text in the layer's metadata and rebuilds them from it. Each kind has a
 * keep function and a matching reader that must agree on the layout: group-end blocks are one run
 * of binary entries in hex, while a rendered mask is split into a readable placement and hex pixel
 * data. The mask's pixels pass through the same channel encoder and decoder as file data, so their
 * size checks apply here too.
 */
#include "formats/psd/layers/kept_record_parts.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "formats/psd/layers/channel_data.h"
#include "formats/psd/layers/layer_tree_reader.h"

namespace velmor::psd {

namespace {

constexpr const char* group_end_blocks_key = "velmor.psd.group_end_blocks";     // hex: key, long flag, u64 size, payload
constexpr const char* rendered_mask_key = "velmor.psd.rendered_mask";           // "left top width height colour flags"
constexpr const char* rendered_mask_rows_key = "velmor.psd.rendered_mask_rows"; // hex: compression word, then the plane

const std::string* metadata_text(const Layer& layer, const char* key)
{
    const auto it = layer.metadata().find(key);
    return it == layer.metadata().end() ? nullptr : &it->second;
}

} // namespace

void keep_group_end_blocks(Layer& group, const std::vector<UnknownPsdBlock>& blocks)
{
    // With no blocks nothing is written, and an entry already in the metadata stays as it is.
    if (blocks.empty()) {
        return;
    }
    BigEndianWriter writer;
    for (const UnknownPsdBlock& block : blocks) {
        // The reader takes exactly four key bytes, so a key of another length would shift
        // everything after it; such a block is left out.
        if (block.key.size() != 4) {
            continue;
        }
        writer.write_bytes(ByteSpan(reinterpret_cast<const unsigned char*>(block.key.data()), 4));
        writer.write_u8(block.long_length ? 1 : 0);
        // The size is 64 bits whatever the long flag says, so an entry takes 13 bytes plus its
        // payload: 16 bytes for a payload of 3.
        writer.write_u64(block.data.size());
        writer.write_bytes(block.data);
    }
    group.metadata()[group_end_blocks_key] = hex_string(writer.bytes());
}

std::vector<UnknownPsdBlock> kept_group_end_blocks(const Layer& group)
{
    std::vector<UnknownPsdBlock> blocks;
    const std::string* text = metadata_text(group, group_end_blocks_key);
    if (!text) {
        return blocks;
    }
    const Bytes bytes = bytes_from_hex(*text);
    BigEndianReader reader(bytes);
    try {
        while (reader.remaining() > 0) {
            UnknownPsdBlock block;
            const ByteSpan key = reader.read_span(4);
            block.key.assign(key.begin(), key.end());
            block.long_length = reader.read_u8() != 0;
            block.data = reader.read_bytes(reader.read_u64());
            // Reached only once the whole payload has been read, so a truncated entry is dropped
            // entirely and never returned in part.
            blocks.push_back(std::move(block));
        }
    } catch (const std::runtime_error&) {
        // A damaged entry ends the list; what came before it still goes back.
    }
    return blocks;
}

void keep_rendered_mask(Layer& layer, const LayerMask& mask, std::uint8_t flags)
{
    const Rect& bounds = mask.bounds;
    // Decoding takes the plane's size from this text, not from the pixel buffer, so the bounds
    // must have the same width and height as the pixels.
    layer.metadata()[rendered_mask_key] = std::to_string(bounds.x) + " " + std::to_string(bounds.y) + " " +
                                          std::to_string(bounds.width) + " " + std::to_string(bounds.height) + " " +
                                          std::to_string(mask.default_color) + " " + std::to_string(flags);
    // Packed as a file packs it: the copy of a vector mask is mostly flat.
    const EncodedChannel plane =
        encode_channel(0xFFFE, mask.pixels.width(), mask.pixels.height(), mask.pixels.data(), false);
    BigEndianWriter writer;
    writer.write_u16(plane.compression);
    writer.write_bytes(plane.data);
    layer.metadata()[rendered_mask_rows_key] = hex_string(writer.bytes());
}

bool has_kept_rendered_mask(const Layer& layer)
{
    // Looks only for the placement, without decoding: it can be true where kept_rendered_mask
    // gives nothing because the rows are absent or damaged.
    return metadata_text(layer, rendered_mask_key) != nullptr;
}

std::optional<KeptRenderedMask> kept_rendered_mask(const Layer& layer)
{
    const std::string* placement = metadata_text(layer, rendered_mask_key);
    const std::string* rows = metadata_text(layer, rendered_mask_rows_key);
    if (!placement || !rows) {
        return std::nullopt;
    }
    // Read into wide types so that the range tests see the stored numbers before they are narrowed
    // to int and to bytes.
    long long x = 0, y = 0, width = 0, height = 0;
    unsigned color = 0, flags = 0;
    if (std::sscanf(placement->c_str(), "%lld %lld %lld %lld %u %u", &x, &y, &width, &height, &color, &flags) != 6 ||
        width < 0 || height < 0 || width > 300000 || height > 300000 || color > 255 || flags > 255 ||
        x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
        return std::nullopt;
    }
    KeptRenderedMask kept;
    kept.flags = static_cast<std::uint8_t>(flags);
    kept.mask.bounds = Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
    kept.mask.default_color = static_cast<std::uint8_t>(color);
    // The switch is derived from the flags, not stored apart: flags of 10 (binary 1010) contain
    // bit 2 and give a disabled mask, flags of 8 do not.
    kept.mask.disabled = (flags & 0x02) != 0;
    try {
        const Bytes packed = bytes_from_hex(*rows);
        BigEndianReader reader(packed);
        const std::uint16_t compression = reader.read_u16();
        // Fails unless the rows fill the stated size: "10 20 64 32 0 8" needs 2048 decoded bytes.
        // The pixel buffer is made only afterwards, so the copy fits it exactly.
        const Bytes plane =
            read_channel_data(reader, compression, static_cast<int>(width), static_cast<int>(height), false);
        kept.mask.pixels = PixelBuffer(static_cast<int>(width), static_cast<int>(height), PixelFormat::gray8());
        std::copy(plane.begin(), plane.end(), kept.mask.pixels.data().begin());
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    return kept;
}

} // namespace velmor::psd

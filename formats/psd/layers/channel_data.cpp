#include "formats/psd/layers/channel_data.h"

#include <stdexcept>

#include "formats/psd/primitives/packbits.h"

namespace velmor::psd {

Bytes read_channel_data(BigEndianReader& reader, std::uint16_t compression, int width, int height, bool psb)
{
    if (compression > 1) {
        throw std::runtime_error("Unsupported PSD channel compression");
    }
    if (width < 0 || height < 0) {
        throw std::runtime_error("PSD channel dimensions cannot be negative");
    }
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    if (compression == 0) {
        if (h != 0 && w > reader.remaining() / h) {
            throw std::runtime_error("Unexpected end of PSD data");
        }
        return reader.read_bytes(w * h);
    }
    const std::size_t count_size = psb ? 4 : 2;
    // Every row needs its count and at least one byte of packets when it is
    // not empty: refuse a plane the data cannot hold before allocating it.
    if (h > reader.remaining() / count_size) {
        throw std::runtime_error("Unexpected end of PSD data");
    }
    std::vector<std::uint32_t> counts(h);
    std::uint64_t total = 0;
    for (std::size_t row = 0; row < h; ++row) {
        counts[row] = psb ? reader.read_u32() : reader.read_u16();
        total += counts[row];
    }
    if (total > reader.remaining()) {
        throw std::runtime_error("Unexpected end of PSD data");
    }
    // Two PackBits bytes expand to at most 128: a plane larger than 64 times
    // its packed bytes cannot decode, so it is refused before allocating.
    if (static_cast<std::uint64_t>(w) * h > total * 64) {
        throw std::runtime_error("PSD PackBits row decoded to the wrong length");
    }
    Bytes plane;
    plane.reserve(w * h);
    for (std::size_t row = 0; row < h; ++row) {
        const Bytes decoded = decode_packbits(reader.read_span(counts[row]), w, nullptr);
        plane.insert(plane.end(), decoded.begin(), decoded.end());
    }
    return plane;
}

EncodedChannel encode_channel(std::uint16_t id, int width, int height, ByteSpan plane, bool psb)
{
    EncodedChannel channel;
    channel.id = id;
    channel.width = width;
    channel.height = height;
    Bytes rle = encode_rle_planes(plane, width, height, 1, psb);
    if (rle.size() < plane.size()) {
        channel.compression = 1;
        channel.data = std::move(rle);
    } else {
        channel.compression = 0;
        channel.data.assign(plane.begin(), plane.end());
    }
    return channel;
}

} // namespace velmor::psd

/*
 * Decodes and encodes the pixel planes of single layer channels, in two stages. Preparing a plane
 * reads from the shared reader in file order, checks sizes and records where each row starts;
 * decoding then touches only the plane, so rows can run on several threads. Between the two the
 * caller must set the target, and the stride if the bytes are interleaved. The planes only view
 * the file's bytes, which have to outlive the decoding.
 */
#include "formats/psd/layers/channel_data.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "core/transform/parallel_jobs.h"
#include "formats/psd/primitives/packbits.h"

namespace velmor::psd {

ChannelPlane prepare_channel_plane(BigEndianReader& reader, std::uint16_t compression, int width, int height, bool psb)
{
    if (compression > 1) {
        throw std::runtime_error("Unsupported PSD channel compression");
    }
    if (width < 0 || height < 0) {
        throw std::runtime_error("PSD channel dimensions cannot be negative");
    }
    ChannelPlane plane;
    plane.width = width;
    plane.height = height;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    if (compression == 0) {
        // Dividing instead of multiplying keeps huge dimensions from overflowing the test. With 95
        // bytes left and 10 rows the quotient is 9, so a width of 9 passes and 10 is refused. The
        // zero test guards the division.
        if (h != 0 && w > reader.remaining() / h) {
            throw std::runtime_error("Unexpected end of PSD data");
        }
        plane.data = reader.read_span(w * h);
        return plane;
    }
    plane.rle = true;
    const std::size_t count_size = psb ? 4 : 2;
    // Every row needs its count and at least one byte of packets when it is
    // not empty: refuse a plane the data cannot hold before allocating it.
    if (h > reader.remaining() / count_size) {
        throw std::runtime_error("Unexpected end of PSD data");
    }
    // Turns the stored row lengths into running offsets with one extra entry: lengths 5, 3 and 7
    // become 0, 5, 8, 15. Row i is then the bytes from entry i up to entry i + 1, the last row
    // included.
    plane.row_offsets.resize(h + 1);
    std::uint64_t total = 0;
    for (std::size_t row = 0; row < h; ++row) {
        plane.row_offsets[row] = total;
        total += psb ? reader.read_u32() : reader.read_u16();
    }
    plane.row_offsets[h] = total;
    if (total > reader.remaining()) {
        throw std::runtime_error("Unexpected end of PSD data");
    }
    // Two PackBits bytes expand to at most 128: a plane larger than 64 times
    // its packed bytes cannot decode, so it is refused before allocating.
    if (static_cast<std::uint64_t>(w) * h > total * 64) {
        throw std::runtime_error("PSD PackBits row decoded to the wrong length");
    }
    plane.data = reader.read_span(static_cast<std::size_t>(total));
    return plane;
}

void decode_channel_rows(const ChannelPlane& plane, int first_row, int end_row)
{
    const std::size_t w = static_cast<std::size_t>(plane.width);
    // An empty plane may still have a null target, so leave before doing any arithmetic on it.
    if (w == 0) {
        return;
    }
    for (int row = first_row; row < end_row; ++row) {
        // Rows have separate output ranges, which is what lets bands run at the same time without
        // locks. With width 4 and stride 3, row 2 starts at byte 24 and writes bytes 24, 27, 30
        // and 33.
        std::uint8_t* out = plane.target + static_cast<std::size_t>(row) * w * plane.stride;
        if (plane.rle) {
            const std::uint64_t begin = plane.row_offsets[static_cast<std::size_t>(row)];
            const std::uint64_t end = plane.row_offsets[static_cast<std::size_t>(row) + 1];
            decode_packbits_into(plane.data.subspan(begin, end - begin), out, w, plane.stride);
            continue;
        }
        const std::uint8_t* in = plane.data.data() + static_cast<std::size_t>(row) * w;
        if (plane.stride == 1) {
            std::memcpy(out, in, w);
        } else {
            // Only every stride-th byte is written, so planes of one interleaved image can fill
            // the same buffer from different starting offsets.
            for (std::size_t x = 0; x < w; ++x) {
                out[x * plane.stride] = in[x];
            }
        }
    }
}

namespace {

struct RowBand {
    std::size_t plane = 0;
    int first_row = 0;
    int end_row = 0;
};

// Bands of about a quarter of a million bytes: a single large layer keeps
// every worker busy, and twenty small ones do not drown in scheduling.
std::vector<RowBand> row_bands(const std::vector<ChannelPlane>& planes)
{
    constexpr std::size_t band_bytes = std::size_t(1) << 18;
    std::vector<RowBand> bands;
    for (std::size_t index = 0; index < planes.size(); ++index) {
        const ChannelPlane& plane = planes[index];
        // Skipping empty planes also protects the division by the width below.
        if (plane.width == 0 || plane.height == 0) {
            continue;
        }
        // A width of 1000 gives 262 rows a band, so 600 rows split into 0-262, 262-524 and
        // 524-600. Rows wider than a band would give 0 and loop forever, hence the minimum of one.
        const int rows = static_cast<int>(std::max<std::size_t>(1, band_bytes / static_cast<std::size_t>(plane.width)));
        for (int row = 0; row < plane.height; row += std::min(rows, plane.height - row)) {
            bands.push_back(RowBand{index, row, row + std::min(rows, plane.height - row)});
        }
    }
    return bands;
}

} // namespace

int decoding_threads_for(std::size_t bytes, unsigned threads)
{
    // hardware_concurrency may return 0 when the count is unknown; the inner maximum keeps the
    // upper bound of the clamp below at 1 or more.
    const unsigned machine = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t allowed = threads == 0 ? machine : threads;
    // The shift rounds down: 3.5 megabytes of output gets 3 threads, and anything under 2
    // megabytes gets one. An explicit thread count is not held to the limit of eight.
    return static_cast<int>(std::clamp<std::size_t>(bytes >> 20, 1, allowed));
}

void decode_channel_planes(const std::vector<ChannelPlane>& planes, unsigned threads)
{
    const std::vector<RowBand> bands = row_bands(planes);
    std::size_t bytes = 0;
    for (const ChannelPlane& plane : planes) {
        bytes += static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height);
    }
    // Job order is plane order and then row order, which gives "first damaged row" its meaning.
    // Every non-empty plane needs its target by now, and no two planes may write the same bytes.
    detail::run_jobs_in_parallel(
        bands.size(),
        [&](std::size_t index) {
            const RowBand& band = bands[index];
            decode_channel_rows(planes[band.plane], band.first_row, band.end_row);
        },
        decoding_threads_for(bytes, threads));
}

Bytes read_channel_data(BigEndianReader& reader, std::uint16_t compression, int width, int height, bool psb)
{
    ChannelPlane plane = prepare_channel_plane(reader, compression, width, height, psb);
    // Allocated only after the plane has passed its checks, so a false size in the file fails
    // before it costs memory.
    Bytes bytes(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height));
    plane.target = bytes.data();
    decode_channel_rows(plane, 0, plane.height);
    return bytes;
}

EncodedChannel encode_channel(std::uint16_t id, int width, int height, ByteSpan plane, bool psb)
{
    EncodedChannel channel;
    channel.id = id;
    channel.width = width;
    channel.height = height;
    Bytes rle = encode_rle_planes(plane, width, height, 1, psb);
    // An empty plane can never be beaten, so it is stored raw with no data.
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

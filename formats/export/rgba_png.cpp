#include "formats/export/rgba_png.h"

#include "core/threads/worker_pool.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace velmor::ui {

namespace {

// About a mebibyte of rows a band: enough bands for every core of a large
// picture, few enough that the per-band stream overhead stays a few bytes.
constexpr std::size_t band_target_bytes = std::size_t(1) << 20;
// deflate looks back at most 32 KiB: a band primed with that much of the
// band before it compresses as if the stream had never been cut.
constexpr std::size_t deflate_window = 32768;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value >> 24));
    out.push_back(std::uint8_t(value >> 16));
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void put_chunk(std::vector<std::uint8_t>& out, char const (&type)[5], std::uint8_t const* data, std::size_t size)
{
    put_u32(out, std::uint32_t(size));
    std::size_t const type_at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, out.data() + type_at, uInt(4));
    if (size > 0) { // a null buffer would reset the checksum
        crc = crc32_z(crc, data, size);
    }
    put_u32(out, std::uint32_t(crc));
}

// The filters' bytes of one row, each a plain loop the compiler vectorises.
// `left` and `upper_left` read `bpp` bytes behind, as zero before the row's start.
std::uint64_t signed_magnitude_sum(std::uint8_t const* bytes, std::size_t size)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t const v = bytes[i];
        sum += v < 128 ? v : 256 - v;
    }
    return sum;
}

void filter_sub(std::uint8_t const* row, std::size_t size, std::size_t bpp, std::uint8_t* out)
{
    for (std::size_t i = 0; i < bpp; ++i) {
        out[i] = row[i];
    }
    for (std::size_t i = bpp; i < size; ++i) {
        out[i] = std::uint8_t(row[i] - row[i - bpp]);
    }
}

void filter_up(std::uint8_t const* row, std::uint8_t const* above, std::size_t size, std::uint8_t* out)
{
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = std::uint8_t(row[i] - above[i]);
    }
}

void filter_average(std::uint8_t const* row, std::uint8_t const* above, std::size_t size, std::size_t bpp,
    std::uint8_t* out)
{
    for (std::size_t i = 0; i < bpp; ++i) {
        out[i] = std::uint8_t(row[i] - (above[i] >> 1));
    }
    for (std::size_t i = bpp; i < size; ++i) {
        out[i] = std::uint8_t(row[i] - ((unsigned(row[i - bpp]) + above[i]) >> 1));
    }
}

void filter_paeth(std::uint8_t const* row, std::uint8_t const* above, std::size_t size, std::size_t bpp,
    std::uint8_t* out)
{
    for (std::size_t i = 0; i < bpp; ++i) {
        out[i] = std::uint8_t(row[i] - above[i]); // a and c are 0: the predictor is b
    }
    for (std::size_t i = bpp; i < size; ++i) {
        int const a = row[i - bpp];
        int const b = above[i];
        int const c = above[i - bpp];
        int const pa = std::abs(b - c);
        int const pb = std::abs(a - c);
        int const pc = std::abs(a + b - 2 * c);
        int const predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        out[i] = std::uint8_t(row[i] - predictor);
    }
}

// One row filtered as libpng's adaptive choice does: each of the five
// filters is tried and the one whose bytes, read as signed, sum smallest is
// kept (the lowest filter number on a tie). `above` is null for the
// picture's first row, which has no row above: Up and Paeth then equal None
// and Sub, and Average halves nothing.
void filter_row(std::uint8_t const* row, std::uint8_t const* above, std::size_t row_bytes, int bpp,
    std::uint8_t* out, std::vector<std::uint8_t>& scratch)
{
    std::size_t const step = std::size_t(bpp);
    scratch.resize(row_bytes * 4);
    std::uint8_t* const sub = scratch.data();
    std::uint8_t* const up = sub + row_bytes;
    std::uint8_t* const average = up + row_bytes;
    std::uint8_t* const paeth = average + row_bytes;
    std::vector<std::uint8_t> blank;
    if (above == nullptr) {
        blank.assign(row_bytes, 0);
        above = blank.data();
    }
    filter_sub(row, row_bytes, step, sub);
    filter_up(row, above, row_bytes, up);
    filter_average(row, above, row_bytes, step, average);
    filter_paeth(row, above, row_bytes, step, paeth);
    std::uint8_t const* const candidates[5] = {row, sub, up, average, paeth};
    int best = 0;
    std::uint64_t best_sum = signed_magnitude_sum(row, row_bytes);
    for (int f = 1; f < 5; ++f) {
        std::uint64_t const sum = signed_magnitude_sum(candidates[f], row_bytes);
        if (sum < best_sum) {
            best = f;
            best_sum = sum;
        }
    }
    out[0] = std::uint8_t(best);
    std::memcpy(out + 1, candidates[best], row_bytes);
}

struct Band {
    int first_row = 0;
    int end_row = 0;
    std::vector<std::uint8_t> deflated;
    uLong adler = 1;
    std::size_t filtered_size = 0;
};

void filter_rows(QImage const& image, int first, int end, std::size_t row_bytes, int bpp,
    std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& scratch)
{
    out.resize(std::size_t(end - first) * (row_bytes + 1));
    for (int y = first; y < end; ++y) {
        filter_row(image.constScanLine(y), y > 0 ? image.constScanLine(y - 1) : nullptr, row_bytes, bpp,
            out.data() + std::size_t(y - first) * (row_bytes + 1), scratch);
    }
}

void deflate_band(QImage const& image, Band& band, bool last, std::size_t row_bytes, int bpp, int level)
{
    std::vector<std::uint8_t> scratch;
    std::vector<std::uint8_t> filtered;
    filter_rows(image, band.first_row, band.end_row, row_bytes, bpp, filtered, scratch);
    band.filtered_size = filtered.size();
    band.adler = adler32_z(1L, filtered.data(), filtered.size());

    z_stream stream{};
    // Raw deflate: the zlib header and the checksum are written once, around all bands.
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) {
        throw std::runtime_error("The PNG image could not be compressed.");
    }
    struct Ender {
        z_stream* s;
        ~Ender() { deflateEnd(s); }
    } const ender{&stream};
    if (band.first_row > 0) {
        // The filtered bytes of the rows just above, as the stream before this band ends.
        std::size_t const rows_needed = std::min<std::size_t>(std::size_t(band.first_row),
            (deflate_window + row_bytes) / (row_bytes + 1));
        std::vector<std::uint8_t> dictionary;
        filter_rows(image, band.first_row - int(rows_needed), band.first_row, row_bytes, bpp, dictionary, scratch);
        std::size_t const take = std::min(dictionary.size(), deflate_window);
        if (deflateSetDictionary(&stream, dictionary.data() + dictionary.size() - take, uInt(take)) != Z_OK) {
            throw std::runtime_error("The PNG image could not be compressed.");
        }
    }
    band.deflated.resize(deflateBound(&stream, uLong(filtered.size())) + 16);
    stream.next_in = filtered.data();
    stream.avail_in = uInt(filtered.size());
    stream.next_out = band.deflated.data();
    stream.avail_out = uInt(band.deflated.size());
    // A sync flush ends every band but the last on a byte boundary with no
    // final block, so the bands read back as one stream.
    int const result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    if ((last && result != Z_STREAM_END) || (!last && result != Z_OK) || stream.avail_in != 0) {
        throw std::runtime_error("The PNG image could not be compressed.");
    }
    band.deflated.resize(band.deflated.size() - stream.avail_out);
}

} // namespace

std::optional<std::vector<std::uint8_t>> encode_rgba_png(QImage const& image, int level)
{
    int bpp = 0;
    if (image.format() == QImage::Format_RGBA8888) {
        bpp = 4;
    } else if (image.format() == QImage::Format_RGB888) {
        bpp = 3;
    } else {
        return std::nullopt;
    }
    if (image.width() <= 0 || image.height() <= 0) {
        throw std::runtime_error("An image of no pixels cannot be saved as PNG.");
    }
    std::size_t const row_bytes = std::size_t(image.width()) * std::size_t(bpp);
    // Each band is deflated in one call, whose input length zlib counts in a uInt.
    if (row_bytes + 1 > std::numeric_limits<uInt>::max() / 2) {
        throw std::overflow_error("The image is too wide to be saved as PNG.");
    }

    int const rows_per_band = int(std::clamp<std::size_t>(band_target_bytes / (row_bytes + 1), 1, std::size_t(image.height())));
    std::vector<Band> bands;
    for (int first = 0; first < image.height(); first += rows_per_band) {
        Band band;
        band.first_row = first;
        band.end_row = std::min(first + rows_per_band, image.height());
        bands.push_back(std::move(band));
    }
    run_on_workers(bands.size(), [&](std::size_t index) {
        deflate_band(image, bands[index], index + 1 == bands.size(), row_bytes, bpp, level);
    }, hardware_thread_count());

    std::vector<std::uint8_t> stream;
    std::size_t total = 6;
    for (Band const& band : bands) {
        total += band.deflated.size();
    }
    stream.reserve(total);
    // CMF/FLG: deflate with a 32 KiB window; the level bits say "default".
    stream.push_back(0x78);
    stream.push_back(0x9C);
    uLong adler = 1;
    for (Band const& band : bands) {
        stream.insert(stream.end(), band.deflated.begin(), band.deflated.end());
        adler = adler32_combine(adler, band.adler, z_off_t(band.filtered_size));
    }
    put_u32(stream, std::uint32_t(adler));

    std::vector<std::uint8_t> out;
    out.reserve(stream.size() + 128);
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), signature, signature + 8);
    std::vector<std::uint8_t> header;
    put_u32(header, std::uint32_t(image.width()));
    put_u32(header, std::uint32_t(image.height()));
    header.push_back(8);                       // bit depth
    header.push_back(bpp == 4 ? 6 : 2);        // colour type: RGBA or RGB
    header.push_back(0);                       // deflate
    header.push_back(0);                       // adaptive filtering
    header.push_back(0);                       // not interlaced
    put_chunk(out, "IHDR", header.data(), header.size());
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        std::vector<std::uint8_t> density;
        put_u32(density, std::uint32_t(image.dotsPerMeterX()));
        put_u32(density, std::uint32_t(image.dotsPerMeterY()));
        density.push_back(1); // the unit is the metre
        put_chunk(out, "pHYs", density.data(), density.size());
    }
    // IDAT chunks of at most a mebibyte, as readers that buffer a chunk whole expect.
    constexpr std::size_t idat_bytes = std::size_t(1) << 20;
    for (std::size_t at = 0; at < stream.size(); at += idat_bytes) {
        put_chunk(out, "IDAT", stream.data() + at, std::min(idat_bytes, stream.size() - at));
    }
    put_chunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace velmor::ui

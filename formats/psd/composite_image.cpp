/*
 * Reads and writes the merged picture of a PSD or PSB file, builds that picture from a document,
 * and converts CMYK to RGB. The readers share one routine that validates sizes against the
 * remaining bytes before allocating planes, then decodes the RLE channels together on the workers.
 * The writers share another that splits RGB pixels into planes, encodes each on its own, and
 * stores whichever of RLE and raw is smaller. Reading advances the caller's reader, which must
 * stand just after the compression word, while writing emits that word itself.
 */
#include "formats/psd/composite_image.h"
#include "core/threads/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "core/pixels/layer_alpha.h"
#include "formats/psd/layers/channel_data.h"
#include "formats/psd/primitives/packbits.h"
#include "render/flatten/compositor.h"
#include "render/flatten/flatten_rgba8.h"

namespace velmor::psd {

namespace {

// The clamp comes after rounding and before the cast, so out-of-range values end at 0 or 255:
// 127.5 gives 128 and 300 gives 255.
std::uint8_t round_channel(double value)
{
    const double rounded = std::round(value); // halves away from zero
    return static_cast<std::uint8_t>(std::clamp(rounded, 0.0, 255.0));
}

// Stored bytes run opposite to ink: no ink gives 255, full ink gives 0, and an ink of 0.25 gives
// 191.25, rounded to 191.
std::uint8_t stored_ink_byte(double ink)
{
    return round_channel((1.0 - std::clamp(ink, 0.0, 1.0)) * 255.0);
}

std::size_t plane_size(const Header& header)
{
    // Widened before multiplying, because a 70,000 x 70,000 picture has 4.9 billion pixels, more
    // than 32 bits hold.
    return static_cast<std::size_t>(header.width) * header.height;
}

// Row counts of every channel; the reader is left at the first packed row.
std::vector<std::uint32_t> read_row_counts(BigEndianReader& reader, const Header& header)
{
    const std::size_t rows = static_cast<std::size_t>(header.channels) * header.height;
    const std::size_t count_size = header.psb ? 4 : 2;
    // Dividing the remaining bytes avoids a product that could overflow, and the test comes before
    // the allocation, so a header with huge dimensions and little data fails cheaply.
    if (rows > reader.remaining() / count_size) {
        throw std::runtime_error("Unexpected end of PSD data");
    }
    std::vector<std::uint32_t> counts(rows);
    for (auto& count : counts) {
        count = header.psb ? reader.read_u32() : reader.read_u16();
    }
    return counts;
}

// Checks one channel's rows and cuts them from the reader; they are decoded
// later, with the other channels', into `plane`.
ChannelPlane prepare_rle_plane(
    BigEndianReader& reader, const Header& header, const std::uint32_t* counts, Bytes& plane, bool allocate = true)
{
    // The sum is kept in 64 bits, since row counts can be 32-bit values and many of them would
    // wrap a narrower total.
    std::uint64_t total = 0;
    for (std::uint32_t row = 0; row < header.height; ++row) {
        total += counts[row];
    }
    if (total > reader.remaining()) {
        throw std::runtime_error("Unexpected end of PSD data");
    }
    // PackBits turns two bytes into at most 128, a ratio of 64. A channel of 1000 x 10 pixels thus
    // needs at least 157 packed bytes; fewer are refused before the plane is allocated.
    if (static_cast<std::uint64_t>(header.width) * header.height > total * 64) {
        throw std::runtime_error("PSD PackBits row decoded to the wrong length");
    }
    ChannelPlane rows;
    rows.width = static_cast<int>(header.width);
    rows.height = static_cast<int>(header.height);
    rows.rle = true;
    // One more offset than rows, so row r spans offsets r to r + 1 without a special case for the
    // last. Counts of 3 and 5 give 0, 3, 8.
    rows.row_offsets.resize(static_cast<std::size_t>(header.height) + 1);
    std::uint64_t offset = 0;
    for (std::uint32_t row = 0; row < header.height; ++row) {
        rows.row_offsets[row] = offset;
        offset += counts[row];
    }
    rows.row_offsets[header.height] = offset;
    // This moves the reader on to the next channel's rows, so channels have to be prepared in file
    // order.
    rows.data = reader.read_span(static_cast<std::size_t>(total));
    if (allocate) {
        // The target pointer is used after this function returns, so the plane must be neither
        // resized nor moved before decoding. The caller sizes its list of planes beforehand for
        // that reason.
        plane.resize(plane_size(header));
        rows.target = plane.data();
    }
    return rows;
}

Bytes read_raw_plane(BigEndianReader& reader, const Header& header)
{
    // The height test guards the division. With 1000 bytes left and 30 rows the quotient is 33: a
    // width of 33 needs 990 bytes and passes, while 34 would need 1020 and fails.
    if (header.height != 0 && header.width > reader.remaining() / header.height) {
        throw std::runtime_error("Unexpected end of PSD data");
    }
    return reader.read_bytes(plane_size(header));
}

// Converts pixels begin .. end - 1 of the planes into `pixels` (`stride`
// bytes a pixel) through the scratch buffers, which hold a chunk.
void convert_range(std::uint8_t* pixels, std::size_t stride, const std::uint8_t* c, const std::uint8_t* m,
                   const std::uint8_t* y, const std::uint8_t* k, std::size_t begin, std::size_t end,
                   const CmykToRgbTransform& transform, std::vector<unsigned char>& cmyk,
                   std::vector<unsigned char>& rgb)
{
    // The range must not be empty or reversed, as the size is an unsigned difference. Reusing the
    // buffers for later chunks of the same or a smaller size needs no new allocation.
    const std::size_t n = end - begin;
    cmyk.resize(n * 4);
    rgb.resize(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        cmyk[i * 4] = c[begin + i];
        cmyk[i * 4 + 1] = m[begin + i];
        cmyk[i * 4 + 2] = y[begin + i];
        cmyk[i * 4 + 3] = k[begin + i];
    }
    transform.convert(cmyk.data(), rgb.data(), static_cast<unsigned long>(n));
    for (std::size_t i = 0; i < n; ++i) {
        // Only the first three bytes of a pixel are written, so a fourth channel in the output
        // keeps its value.
        std::uint8_t* p = pixels + (begin + i) * stride;
        p[0] = rgb[i * 3];
        p[1] = rgb[i * 3 + 1];
        p[2] = rgb[i * 3 + 2];
    }
}

void write_planes(BigEndianWriter& writer, const PixelBuffer& rgb8, std::span<const ByteSpan> extra, bool psb)
{
    if (rgb8.format() != PixelFormat::rgb8()) {
        throw std::runtime_error("PSD composite export requires RGB8 pixels");
    }
    // Every extra plane must have exactly this many bytes, because planes are later found at
    // multiples of it.
    const std::size_t size = static_cast<std::size_t>(rgb8.width()) * rgb8.height();
    for (const ByteSpan plane : extra) {
        if (plane.size() != size) {
            throw std::runtime_error("PSD saved channel dimensions do not match the document");
        }
    }
    const std::size_t plane_count = 3 + extra.size();
    // One buffer holds all planes end to end: two pixels RGB RGB become RR GG BB, followed by the
    // extra planes in the order given.
    Bytes planes(size * plane_count);
    const std::uint8_t* source = rgb8.data().data();
    for (std::size_t i = 0; i < size; ++i) {
        planes[i] = source[i * 3];
        planes[size + i] = source[i * 3 + 1];
        planes[2 * size + i] = source[i * 3 + 2];
    }
    for (std::size_t e = 0; e < extra.size(); ++e) {
        std::copy(extra[e].begin(), extra[e].end(), planes.begin() + static_cast<std::ptrdiff_t>((3 + e) * size));
    }
    // Planes encode independently: large pictures encode them side by side
    // and join the row counts, then the rows, in plane order.
    const std::size_t count_bytes = static_cast<std::size_t>(rgb8.height()) * (psb ? 4 : 2);
    std::vector<Bytes> encoded(plane_count);
    // Each job reads its own part of the buffer and fills its own slot, so no lock is needed. The
    // result is one plane's row counts followed by its packed rows.
    auto encode_plane = [&](std::size_t p) {
        encoded[p] = encode_rle_planes(ByteSpan(planes).subspan(p * size, size), rgb8.width(), rgb8.height(), 1, psb);
    };
    // Below a million pixels a single job limit is passed; above it, no more than one per plane or
    // hardware thread.
    run_on_workers(plane_count, encode_plane, size >= 1000000 ? std::min(plane_count, hardware_thread_count()) : 1);
    Bytes rle;
    std::size_t total = 0;
    for (const Bytes& plane : encoded) {
        total += plane.size();
    }
    rle.reserve(total);
    // The file wants the counts of all planes before the first packed row, so each encoded plane
    // is split at count_bytes and joined in two passes.
    for (const Bytes& plane : encoded) {
        rle.insert(rle.end(), plane.begin(), plane.begin() + static_cast<std::ptrdiff_t>(count_bytes));
    }
    for (const Bytes& plane : encoded) {
        rle.insert(rle.end(), plane.begin() + static_cast<std::ptrdiff_t>(count_bytes), plane.end());
    }
    // RLE is kept only if it is strictly smaller, row counts included. The compression word, 1 for
    // RLE or 0 for raw, has to match the bytes that follow.
    if (rle.size() < planes.size()) {
        writer.write_u16(1);
        writer.write_bytes(rle);
    } else {
        writer.write_u16(0);
        writer.write_bytes(planes);
    }
}

// With `rgb8`, RLE channels 0 .. 2 decode straight into it, allocated once
// their data have been checked.
std::vector<Bytes> read_flat_channels(BigEndianReader& reader, const Header& header, std::uint16_t compression,
                                      std::uint16_t first_channel, PixelBuffer* rgb8, unsigned threads)
{
    // An index equal to the channel count is allowed and gives an empty list.
    if (first_channel > header.channels) {
        throw std::runtime_error("Invalid PSD saved channel index");
    }
    if (compression > 1) {
        throw std::runtime_error("Unsupported PSD composite compression");
    }
    std::vector<Bytes> planes;
    if (compression == 1) {
        const std::vector<std::uint32_t> counts = read_row_counts(reader, header);
        // The packed size of the unwanted channels is the sum of their row counts. Testing it at
        // each step stops the loop as soon as the sum passes the end of the data.
        std::uint64_t skipped = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(first_channel) * header.height; ++i) {
            skipped += counts[i];
            if (counts[i] > reader.remaining() || skipped > reader.remaining()) {
                throw std::runtime_error("PSD composite channel data is truncated");
            }
        }
        reader.skip(skipped);
        // Channels are checked in order; a damaged one stops the checks, and
        // the rows before it still decode so that an earlier row's error wins.
        planes.resize(header.channels - first_channel);
        // Entries follow channel order. After a damaged channel the list is shorter than the
        // planes, so its size tells how many channels can be decoded.
        std::vector<ChannelPlane> rows;
        std::exception_ptr damaged;
        try {
            for (std::uint16_t channel = first_channel; channel < header.channels; ++channel) {
                const std::uint32_t* channel_counts = counts.data() + std::size_t(channel) * header.height;
                const bool into_pixels = rgb8 != nullptr && channel < 3;
                rows.push_back(prepare_rle_plane(
                    reader, header, channel_counts, planes[channel - first_channel], !into_pixels));
            }
        } catch (...) {
            damaged = std::current_exception();
        }
        // If the very first channel fails its checks there is nothing to decode, and the picture
        // is not allocated.
        if (rgb8 != nullptr && !rows.empty()) {
            *rgb8 = PixelBuffer(static_cast<int>(header.width), static_cast<int>(header.height), PixelFormat::rgb8());
            std::uint8_t* const pixels = rgb8->data().data();
            for (std::size_t channel = 0; channel < std::min<std::size_t>(rows.size(), 3); ++channel) {
                // A stride of 3 interleaves while decoding: green starts at byte 1 and continues
                // at 4 and 7. Using the list position as the channel number holds because the only
                // caller that passes rgb8 starts at channel 0.
                rows[channel].target = pixels + channel;
                rows[channel].stride = 3;
            }
        }
        decode_channel_planes(rows, threads);
        // An error thrown by the decoding leaves before this point, so the stored one surfaces
        // only when the earlier rows were sound.
        if (damaged) {
            std::rethrow_exception(damaged);
        }
        return planes;
    }
    // Raw planes all have the same size, so the earlier ones are skipped by arithmetic alone; rgb8
    // is not touched on this path.
    const std::uint64_t skipped = static_cast<std::uint64_t>(plane_size(header)) * first_channel;
    if (skipped > reader.remaining()) {
        throw std::runtime_error("PSD composite channel data is truncated");
    }
    reader.skip(skipped);
    for (std::uint16_t channel = first_channel; channel < header.channels; ++channel) {
        planes.push_back(read_raw_plane(reader, header));
    }
    return planes;
}

} // namespace

RgbColor CmykColorConverter::convert(double c, double m, double y, double k) const
{
    if (!transform) {
        return rgb_from_cmyk_ink_fractions(c, m, y, k);
    }
    // The transform takes stored bytes, where 255 means no ink, while the plain formula takes ink
    // fractions, so only this branch inverts the values.
    return transform->convert_single(stored_ink_byte(c), stored_ink_byte(m), stored_ink_byte(y), stored_ink_byte(k));
}

std::vector<Bytes> read_flat_image_channels(BigEndianReader& reader, const Header& header, std::uint16_t compression,
                                            unsigned threads)
{
    return read_flat_image_channels_from(reader, header, compression, 0, threads);
}

std::vector<Bytes> read_flat_image_channels_from(BigEndianReader& reader, const Header& header,
                                                 std::uint16_t compression, std::uint16_t first_channel,
                                                 unsigned threads)
{
    return read_flat_channels(reader, header, compression, first_channel, nullptr, threads);
}

std::vector<Bytes> read_flat_image_channels_into_rgb8(BigEndianReader& reader, const Header& header,
                                                      std::uint16_t compression, PixelBuffer& rgb8, unsigned threads)
{
    return read_flat_channels(reader, header, compression, 0, &rgb8, threads);
}

void write_rgb8_image_data(BigEndianWriter& writer, const PixelBuffer& rgb8, bool psb)
{
    write_planes(writer, rgb8, {}, psb);
}

void write_rgb8_image_data_with_extra_channels(BigEndianWriter& writer, const PixelBuffer& rgb8,
                                               std::span<const ByteSpan> extra_planes, bool psb)
{
    write_planes(writer, rgb8, extra_planes, psb);
}

std::optional<MergedComposite> document_alpha_composite(const Document& document)
{
    const Layer* alpha_layer = document_alpha_layer(document);
    // Without a layer holding the file's alpha, or with an active Blend If, the result is empty
    // and the caller needs another way to get the picture.
    if (alpha_layer == nullptr || render_detail::layers_have_active_blend_if(document.layers())) {
        return std::nullopt;
    }
    const auto& mask = alpha_layer->mask();
    const PixelBuffer& pixels = alpha_layer->pixels();
    MergedComposite picture;
    picture.pixels = PixelBuffer(document.width(), document.height(), PixelFormat::rgb8());
    const std::size_t count = static_cast<std::size_t>(document.width()) * document.height();
    const std::size_t stride = pixels.format().channels;
    const std::uint8_t* source = pixels.data().data();
    std::uint8_t* target = picture.pixels.data().data();
    // Layer and document are walked in step, so the layer must match the document's size and have
    // at least three channels. Anything past the third is left out.
    for (std::size_t i = 0; i < count; ++i) {
        std::copy(source + i * stride, source + i * stride + 3, target + i * 3);
    }
    // Pixels outside the mask's bounds keep its default value; the loops below overwrite only the
    // part the mask covers.
    picture.transparency.assign(count, mask->default_color);
    const Rect bounds = mask->bounds;
    for (int row = 0; row < bounds.height; ++row) {
        const int y = bounds.y + row;
        if (y < 0 || y >= document.height()) {
            continue;
        }
        for (int column = 0; column < bounds.width; ++column) {
            // Mask bounds may lie partly outside the document. With bounds.x at -10, columns 0 to
            // 9 are dropped and column 10 lands on x = 0.
            const int x = bounds.x + column;
            if (x >= 0 && x < document.width()) {
                picture.transparency[std::size_t(y) * document.width() + x] = *mask->pixels.pixel(column, row);
            }
        }
    }
    picture.channel_name = "Alpha 1";
    return picture;
}

MergedComposite merged_flatten_composite(const Document& document)
{
    MergedComposite picture;
    Bytes coverage;
    picture.pixels = Compositor().flatten_rgb8(document, &coverage);
    // A fully covered picture returns with empty transparency and no channel name, which marks it
    // as opaque.
    if (std::all_of(coverage.begin(), coverage.end(), [](unsigned char v) { return v == 255; })) {
        return picture;
    }
    std::uint8_t* pixels = picture.pixels.data().data();
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        const unsigned alpha = coverage[i];
        for (int c = 0; c < 3; ++c) {
            std::uint8_t& value = pixels[i * 3 + c];
            // Adding 127 rounds the division to the nearest value. A colour of 10 at alpha 100
            // gives 1000 + 39525 = 40525, and (40525 + 127) / 255 is 159; without the 127 it would
            // be 158.
            value = static_cast<std::uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    picture.transparency = std::move(coverage);
    picture.channel_name = "Transparency";
    return picture;
}

RgbColor rgb_from_cmyk_ink_fractions(double c, double m, double y, double k)
{
    auto channel = [&](double ink) {
        const double clamped_ink = std::clamp(ink, 0.0, 1.0);
        const double clamped_k = std::clamp(k, 0.0, 1.0);
        // An ink of 0.5 with black at 0.2 gives 0.5 x 0.8 x 255 = 102. Full black gives 0 whatever
        // the other inks are.
        return round_channel((1.0 - clamped_ink) * (1.0 - clamped_k) * 255.0);
    };
    return RgbColor{channel(c), channel(m), channel(y)};
}

void convert_cmyk_planes_to_rgb(PixelBuffer& out, const std::uint8_t* c, const std::uint8_t* m,
                                const std::uint8_t* y, const std::uint8_t* k, std::size_t count,
                                const CmykToRgbTransform* transform)
{
    if (count == 0) {
        return;
    }
    if (!transform) {
        const std::size_t stride = out.format().channels;
        std::uint8_t* pixels = out.data().data();
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t* p = pixels + i * stride;
            // Stored bytes already count down from no ink, so multiplying them needs no inversion.
            // The division drops the fraction: 200 with black at 130 gives 26000 / 255 = 101.
            p[0] = static_cast<std::uint8_t>(unsigned(k[i]) * c[i] / 255);
            p[1] = static_cast<std::uint8_t>(unsigned(k[i]) * m[i] / 255);
            p[2] = static_cast<std::uint8_t>(unsigned(k[i]) * y[i] / 255);
        }
        return;
    }
    // Taken once here: a writable access counts a write, which threads must
    // not make on one buffer object at the same time.
    std::uint8_t* const pixels = out.data().data();
    const std::size_t stride = out.format().channels;
    // Threads take chunks from a shared counter, so one that the system
    // holds back does not hold up the picture; every chunk is converted
    // alone, and a pixel's colour does not depend on its chunk.
    constexpr std::size_t chunk = 65536;
    // Rounded up, so a partial chunk at the end is counted: 65,537 pixels make two chunks, the
    // second with a single pixel.
    const std::size_t chunks = (count + chunk - 1) / chunk;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        std::vector<unsigned char> cmyk;
        std::vector<unsigned char> rgb;
        // Each fetch_add hands out a different index, so chunks never overlap and the pixel writes
        // need no lock. A job ends when it draws an index past the last chunk.
        for (std::size_t index; (index = next.fetch_add(1)) < chunks;) {
            const std::size_t begin = index * chunk;
            convert_range(pixels, stride, c, m, y, k, begin, std::min(count, begin + chunk), *transform, cmyk, rgb);
        }
    };
    // Small pictures stay on this thread, where handing them to workers costs
    // more than it saves. Each job converts chunks until none are left, so
    // its scratch rows are allocated once.
    const std::size_t tasks = count < 0x400000 ? 1 : std::min<std::size_t>(hardware_thread_count(), chunks);
    // The job number is ignored because the shared counter deals out the work. The lambda refers
    // to locals of this function, so the call has to finish all jobs before it returns.
    run_on_workers(tasks, [&](std::size_t) { work(); }, tasks);
}

} // namespace velmor::psd

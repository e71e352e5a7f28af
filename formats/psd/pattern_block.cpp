/*
 * Converts between pattern records and RGBA8 pictures. parse_patterns_block walks the records,
 * reads each needed channel into a Plane through read_plane, then merges the planes into one pixel
 * buffer according to the colour mode. serialize_patterns_block goes the other way, but writes
 * only uncompressed 8-bit RGB with an optional alpha plane. pattern_ids_in_block walks the same
 * records without touching their pixels. All three rely on one framing: a length that counts
 * neither itself nor the padding, the body, and zero to three bytes up to a multiple of four.
 */
#include "formats/psd/pattern_block.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "formats/psd/primitives/packbits.h"
#include "formats/psd/primitives/unicode_text.h"

namespace velmor::psd {

namespace {

// 64 Mi pixels, reached by 8192 x 8192; the side limit of 30000 alone would let 900 million
// through. The writer tests the same bound, so it emits no record that the parser would skip for
// its size.
constexpr std::uint64_t max_pattern_pixels = 67108864;

[[noreturn]] void fail(const char* message)
{
    throw std::runtime_error(message);
}

// The descriptor form of a unicode string: a count of UTF-16 units, the
// units, usually ending in a zero unit that is dropped.
std::string read_unicode_name(BigEndianReader& reader)
{
    const std::uint32_t count = reader.read_u32();
    // Halving the remaining bytes instead of doubling the count keeps the test right for counts of
    // 2^31 and above, whose double would wrap in 32 bits.
    if (count > reader.remaining() / 2) {
        fail("PSD descriptor string is truncated");
    }
    return read_utf16_units(reader, count);
}

void write_unicode_name(BigEndianWriter& writer, const std::string& text)
{
    // The count includes the closing zero unit: a name of two letters is written as 3, the letters
    // and 0, and an empty name as a count of 1 and a single zero.
    std::vector<std::uint16_t> units = utf8_to_utf16(text);
    units.push_back(0);
    writer.write_u32(static_cast<std::uint32_t>(units.size()));
    for (std::uint16_t unit : units) {
        writer.write_u16(unit);
    }
}

// Zeros at the end would otherwise become part of the id. An id made of zeros alone ends up empty,
// which both readers treat as having none.
std::string strip_trailing_zeros(std::string id)
{
    while (!id.empty() && id.back() == '\0') {
        id.pop_back();
    }
    return id;
}

// One decoded channel with its own rectangle, which need not match the size of the pattern. The
// samples run row by row from the rectangle's top left corner.
struct Plane {
    bool filled = false;
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    Bytes samples;

    // Takes pattern coordinates and gives nothing for an unfilled plane or a point outside the
    // rectangle, so that the caller picks the value for a missing sample. With left 2 and width 4,
    // x = 5 reads column 3 and x = 6 gives nothing.
    std::optional<std::uint8_t> at(int x, int y) const
    {
        if (!filled || x < left || y < top || x >= left + width || y >= top + height) {
            return std::nullopt;
        }
        return samples[static_cast<std::size_t>(y - top) * width + (x - left)];
    }
};

Plane read_plane(BigEndianReader& entry)
{
    const std::uint32_t depth = entry.read_u32();
    Plane plane;
    const std::int32_t top = read_i32(entry);
    const std::int32_t left = read_i32(entry);
    const std::int32_t bottom = read_i32(entry);
    const std::int32_t right = read_i32(entry);
    // 64-bit, since the difference of two 32-bit edges can leave the 32-bit range.
    const std::int64_t width = std::int64_t(right) - left;
    const std::int64_t height = std::int64_t(bottom) - top;
    if (width < 1 || width > 30000 || height < 1 || height > 30000) {
        fail("PSD pattern channel rectangle is invalid");
    }
    if (static_cast<std::uint64_t>(width * height) > max_pattern_pixels) {
        fail("PSD pattern channel has too many pixels");
    }
    const std::uint16_t sample_depth = entry.read_u16();
    const std::uint8_t compression = entry.read_u8();
    if ((depth != 8 && depth != 16) || (sample_depth != 8 && sample_depth != 16)) {
        fail("PSD pattern channel depth is unsupported");
    }
    // The inner sample depth sets the bytes per sample; the outer depth is only checked to be 8 or
    // 16.
    const std::size_t sample_width = sample_depth / 8;
    const std::size_t row_bytes = static_cast<std::size_t>(width) * sample_width;
    Bytes data;
    if (compression == 1) {
        if (entry.remaining() < static_cast<std::size_t>(height) * 2) {
            fail("PSD pattern RLE table is truncated");
        }
        std::vector<std::uint16_t> counts(static_cast<std::size_t>(height));
        for (auto& count : counts) {
            count = entry.read_u16();
        }
        // PackBits turns 2 bytes into at most 128, so 64 times the remaining input bounds the real
        // output. A small entry with a huge rectangle therefore cannot reserve memory that it
        // could never fill.
        data.reserve(std::min<std::size_t>(row_bytes * height, entry.remaining() * 64));
        for (std::uint16_t count : counts) {
            if (count > entry.remaining()) {
                fail("PSD pattern RLE row is truncated");
            }
            const Bytes row = decode_packbits(entry.read_span(count), row_bytes, nullptr);
            data.insert(data.end(), row.begin(), row.end());
        }
    } else if (compression == 0) {
        if (row_bytes * static_cast<std::size_t>(height) > entry.remaining()) {
            fail("PSD pattern channel data is truncated");
        }
        const ByteSpan raw = entry.read_span(row_bytes * static_cast<std::size_t>(height));
        data.assign(raw.begin(), raw.end());
    } else {
        fail("PSD pattern compression mode is unsupported");
    }
    plane.filled = true;
    plane.top = top;
    plane.left = left;
    plane.width = static_cast<int>(width);
    plane.height = static_cast<int>(height);
    plane.samples = eight_bit_pattern_samples(std::move(data), sample_width);
    return plane;
}

} // namespace

Bytes eight_bit_pattern_samples(Bytes samples, std::size_t sample_width)
{
    if (sample_width == 1) {
        return samples;
    }
    // The divisor is 32768, not 65535: Photoshop's 16-bit range ends at 32768.
    Bytes narrow(samples.size() / 2);
    // 32768 gives 255 and 16384 gives 128; values above 32768 would pass 255 and are capped. An
    // odd last byte is dropped by the halved size.
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        const unsigned v = (unsigned(samples[i * 2]) << 8) | samples[i * 2 + 1];
        narrow[i] = static_cast<std::uint8_t>(std::min(255u, (v * 255 + 16384) >> 15));
    }
    return narrow;
}

std::vector<PatternResource> parse_patterns_block(ByteSpan block, const CmykToRgbTransform* transform)
{
    std::vector<PatternResource> patterns;
    BigEndianReader reader(block);
    while (reader.remaining() >= 16) {
        const std::uint32_t length = reader.read_u32();
        // Version, mode, height, width and the name's count take 4 + 4 + 2 + 2 + 4 = 16 bytes, so
        // no record can be shorter.
        if (length < 16 || length > reader.remaining()) {
            fail("PSD pattern length is invalid");
        }
        // The name and id are read up to the block end, not the record end, so
        // that a name running past its record is told apart from a cut block;
        // the position is checked against the record end before any
        // "bytes before the record end" is computed, which would wrap.
        BigEndianReader record(reader.rest());
        const std::uint32_t version = record.read_u32();
        const std::uint32_t mode = record.read_u32();
        const std::uint16_t height = record.read_u16();
        const std::uint16_t width = record.read_u16();
        PatternResource pattern;
        pattern.name = read_unicode_name(record);
        pattern.id = strip_trailing_zeros(read_pascal_string(record, 0));
        pattern.origin = 0;
        std::array<std::uint8_t, 768> palette{};
        // The palette of 256 three-byte colours stands between the id and the channel data, so it
        // must be consumed before the array header is read.
        if (version == 1 && mode == 2) {
            const ByteSpan bytes = record.read_span(768);
            std::copy(bytes.begin(), bytes.end(), palette.begin());
        }
        // Records that fail this test are framed well enough to step over, so they are left out
        // instead of failing the block.
        const bool decodable = version == 1 && mode >= 1 && mode <= 4 && width >= 1 && width <= 30000 &&
                               height >= 1 && height <= 30000 &&
                               std::uint64_t(width) * height <= max_pattern_pixels && !pattern.id.empty();
        const std::size_t padding = (4 - length % 4) % 4;
        // `reader` still stands at the start of the record body, because `record` is a separate
        // reader over the same bytes; this moves it past body and padding. A length of 18 has 2
        // padding bytes, and the cap lets the last record end without them.
        auto next_record = [&] {
            reader.skip(length);
            reader.skip(std::min(padding, reader.remaining()));
        };
        if (!decodable) {
            next_record();
            continue;
        }
        if (record.position() > length || length - record.position() < 8) {
            fail("PSD pattern VMA header is truncated");
        }
        const std::uint32_t array_version = record.read_u32();
        const std::uint32_t array_length = record.read_u32();
        // The array must end within the record and not just within the block, or its channels
        // could run into the next record. The minimum of 20 is the 16 skipped bytes and the
        // channel count.
        if (array_version != 3 || array_length < 20 || array_length > record.remaining() ||
            array_length > length - record.position()) {
            fail("PSD pattern VMA header is invalid");
        }
        BigEndianReader array(record.read_span(array_length));
        array.skip(16);
        const std::uint32_t channel_count = array.read_u32();
        if (channel_count > 64) {
            fail("PSD pattern channel count is invalid");
        }
        const std::uint32_t colour_planes = mode == 3 ? 3 : mode == 4 ? 4 : 1;
        std::vector<Plane> colours(colour_planes);
        Plane transparency;
        // The list has channel_count + 2 slots and the last one is the transparency: with a count
        // of 24 in mode 3, the colours are slots 0 to 2 and alpha is slot 25. A list that ends
        // early is accepted and leaves the remaining planes unfilled.
        for (std::uint32_t i = 0; i <= channel_count + 1 && array.remaining() > 0; ++i) {
            if (array.remaining() < 4) {
                fail("PSD pattern channel list is truncated");
            }
            // An unused slot is just this zero word, with no length after it.
            if (array.read_u32() == 0) {
                continue;
            }
            if (array.remaining() < 4) {
                fail("PSD pattern channel length is truncated");
            }
            const std::uint32_t entry_length = array.read_u32();
            if (entry_length == 0) {
                continue;
            }
            if (entry_length < 23 || entry_length > array.remaining()) {
                fail("PSD pattern channel is truncated");
            }
            // The entry's bytes are taken from `array` before the slot is judged, so passing over
            // an unneeded slot still leaves the next flag in the right place.
            BigEndianReader entry(array.read_span(entry_length));
            if (i >= colour_planes && i != channel_count + 1) {
                continue;
            }
            Plane plane = read_plane(entry);
            if (i < colour_planes) {
                colours[i] = std::move(plane);
            } else {
                transparency = std::move(plane);
            }
        }
        // With no colour plane at all the record is left out. A partly filled set is kept, and its
        // gaps get the default values below.
        if (std::none_of(colours.begin(), colours.end(), [](const Plane& p) { return p.filled; })) {
            next_record();
            continue;
        }
        pattern.pixels = PixelBuffer(width, height, PixelFormat::rgba8());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = pattern.pixels.pixel(x, y);
                p[3] = transparency.at(x, y).value_or(255);
                if (mode == 1 || mode == 2) {
                    const std::uint8_t v = colours[0].at(x, y).value_or(0);
                    if (mode == 1) {
                        p[0] = p[1] = p[2] = v;
                    } else {
                        p[0] = palette[v * 3u];
                        p[1] = palette[v * 3u + 1];
                        p[2] = palette[v * 3u + 2];
                    }
                } else if (mode == 3) {
                    for (int c = 0; c < 3; ++c) {
                        p[c] = colours[c].at(x, y).value_or(0);
                    }
                } else {
                    // 255 stands for no ink, as the plain formula below shows, so a missing plane
                    // adds none.
                    const std::uint8_t c = colours[0].at(x, y).value_or(255);
                    const std::uint8_t m = colours[1].at(x, y).value_or(255);
                    const std::uint8_t ye = colours[2].at(x, y).value_or(255);
                    const std::uint8_t k = colours[3].at(x, y).value_or(255);
                    if (transform) {
                        const RgbColor rgb = transform->convert_single(c, m, ye, k);
                        p[0] = rgb.r;
                        p[1] = rgb.g;
                        p[2] = rgb.b;
                    } else {
                        // With c = 128 and k = 128 this gives 16384 / 255 = 64; with 255 for both
                        // it gives 255.
                        p[0] = static_cast<std::uint8_t>(unsigned(k) * c / 255);
                        p[1] = static_cast<std::uint8_t>(unsigned(k) * m / 255);
                        p[2] = static_cast<std::uint8_t>(unsigned(k) * ye / 255);
                    }
                }
            }
        }
        patterns.push_back(std::move(pattern));
        next_record();
    }
    return patterns;
}

std::vector<std::string> pattern_ids_in_block(ByteSpan block)
{
    std::vector<std::string> ids;
    BigEndianReader reader(block);
    // Damage ends the walk, and the ids found so far are returned. Version, mode and size are not
    // tested, so the list can hold ids of records that parse_patterns_block skips.
    try {
        while (reader.remaining() > 15) {
            const std::uint32_t length = reader.read_u32();
            if (length < 16 || length > reader.remaining()) {
                break;
            }
            BigEndianReader record(reader.rest());
            record.skip(12);
            const std::uint32_t units = record.read_u32();
            if (units > record.remaining() / 2) {
                break;
            }
            record.skip(std::size_t(units) * 2);
            std::string id = strip_trailing_zeros(read_pascal_string(record, 0));
            if (!id.empty()) {
                ids.push_back(std::move(id));
            }
            reader.skip(length);
            reader.skip(std::min<std::size_t>((4 - length % 4) % 4, reader.remaining()));
        }
    } catch (const std::runtime_error&) {
    }
    return ids;
}

Bytes serialize_patterns_block(std::span<const PatternResource> patterns)
{
    BigEndianWriter out;
    for (const PatternResource& pattern : patterns) {
        const PixelBuffer& pixels = pattern.pixels;
        // The id is written behind a one-byte length, hence 255, and both sides go into 16-bit
        // fields, which 30000 fits.
        if (pixels.empty() || pixels.format() != PixelFormat::rgba8() || pattern.id.empty() || pattern.id.size() > 255 ||
            pixels.width() > 30000 || pixels.height() > 30000 ||
            std::uint64_t(pixels.width()) * pixels.height() > max_pattern_pixels) {
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(pixels.width()) * pixels.height();
        const std::uint8_t* data = pixels.data().data();
        bool translucent = false;
        // An opaque pattern gets no alpha plane, which the parser reads back as 255 everywhere;
        // one pixel below 255 is enough to need it.
        for (std::size_t i = 0; i < n && !translucent; ++i) {
            translucent = data[i * 4 + 3] != 255;
        }
        const std::uint32_t planes = translucent ? 4 : 3;
        BigEndianWriter body;
        body.write_u32(1);
        body.write_u32(3);
        body.write_u16(static_cast<std::uint16_t>(pixels.height()));
        body.write_u16(static_cast<std::uint16_t>(pixels.width()));
        write_unicode_name(body, pattern.name);
        write_pascal_string(body, pattern.id, 0);
        body.write_u32(3);
        // Counts the bytes after this field: 16 for the rectangle, 4 for the channel count and 4
        // for the first word of each of 26 slots make 124. Each written plane adds 4 for its
        // length, 23 of header and n samples. One opaque pixel gives 3 * 28 + 124 = 208.
        body.write_u32(static_cast<std::uint32_t>(planes * (n + 27) + 124));
        body.write_u32(0);
        body.write_u32(0);
        body.write_u32(static_cast<std::uint32_t>(pixels.height()));
        body.write_u32(static_cast<std::uint32_t>(pixels.width()));
        body.write_u32(24);
        auto write_plane = [&](int channel) {
            body.write_u32(1);
            // The 23 bytes are depth (4), rectangle (16), sample depth (2) and compression (1).
            body.write_u32(static_cast<std::uint32_t>(n + 23));
            body.write_u32(8);
            body.write_u32(0);
            body.write_u32(0);
            body.write_u32(static_cast<std::uint32_t>(pixels.height()));
            body.write_u32(static_cast<std::uint32_t>(pixels.width()));
            body.write_u16(8);
            body.write_u8(0);
            for (std::size_t i = 0; i < n; ++i) {
                body.write_u8(data[i * 4 + static_cast<std::size_t>(channel)]);
            }
        };
        for (int c = 0; c < 3; ++c) {
            write_plane(c);
        }
        // Empty slots keep alpha in its place: 3 + 22 = 25 slots come before it, so it lands in
        // slot 25, the channel count plus 1. Without alpha, 3 + 23 fills all 26. These numbers,
        // the count of 24 and the length above must change together.
        for (int i = 0; i < (translucent ? 22 : 23); ++i) {
            body.write_u32(0);
        }
        if (translucent) {
            write_plane(3);
        }
        out.write_u32(static_cast<std::uint32_t>(body.size()));
        out.write_bytes(body.bytes());
        out.write_zeros((4 - body.size() % 4) % 4);
    }
    return std::move(out.bytes());
}

} // namespace velmor::psd

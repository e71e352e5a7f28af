/*
 * Turns the bytes of a pattern preset file into decoded patterns by rewriting each record into the
 * length-prefixed form that parse_patterns_block takes. read_pat checks the file header, then
 * moves record by record through fixed steps: locate the parts, check the header fields, charge
 * the pixels, count the plane samples, decode. A PatRecord only views the caller's bytes for its
 * palette and planes, so these are not copied until block_record builds the block. Helpers report
 * trouble by throwing runtime_error, which read_pat turns into a warning for that pattern or, when
 * no pattern has been read yet, possibly into the error.
 */
#include "formats/psd/presets/pat_file.h"

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/pattern_block.h"
#include "formats/psd/presets/preset_values.h"
#include "formats/psd/primitives/packbits.h"

#include <algorithm>
#include <stdexcept>

namespace velmor::psd {

namespace {

constexpr std::uint32_t max_patterns = 4096;
constexpr std::int64_t max_side = 16384;
// Tighter than the side limit alone: 16384 x 512 is exactly 8388608 and passes, while 16384 x 513
// does not.
constexpr std::uint64_t max_pattern_pixels = 8388608;
constexpr std::uint64_t max_record_bytes = 33554432;
// Summed over the records of one file, so two patterns of the largest allowed size use it up: 2 x
// 8388608 = 16777216.
constexpr std::uint64_t max_file_pixels = 16777216;
// Five times max_file_pixels. A mode 4 record counts at most five planes, its four colour planes
// and the last entry. The limit applies both to one record and to the file's running total.
constexpr std::uint64_t max_file_samples = 83886080;
constexpr std::uint32_t max_channels = 64;

[[noreturn]] void fail(const std::string& message)
{
    throw std::runtime_error(message);
}

// One pattern record as it stands in the file, located but not decoded.
struct PatRecord {
    std::uint32_t version = 0;
    std::uint32_t mode = 0;
    std::uint16_t height = 0;
    std::uint16_t width = 0;
    std::string name;
    std::string id;
    // This span and the ones below point into the data given to read_pat and are valid only as
    // long as that data is.
    ByteSpan fixed_fields; // version, mode, height, width
    ByteSpan name_bytes;   // count and units as stored
    ByteSpan palette;      // indexed only
    // The default lies above 255, so records of other modes never enter the transparent index
    // steps.
    std::uint32_t transparent_index = 65535;
    std::uint32_t array_version = 0;
    ByteSpan array; // version, length and the array's bytes
    std::size_t size = 0; // from the version field to the array end
};

// Reads the fields in file order and leaves the reader just after the array, where the next record
// starts. Records carry no total length, so if this throws, the position of the next record is
// unknown.
PatRecord read_record(BigEndianReader& reader)
{
    PatRecord record;
    const std::size_t start = reader.position();
    // Taken before the first read, so that every span below can be cut from it by its offset from
    // start.
    const ByteSpan rest = reader.rest();
    record.version = reader.read_u32();
    record.mode = reader.read_u32();
    record.height = reader.read_u16();
    record.width = reader.read_u16();
    // Four fields of 4 + 4 + 2 + 2 = 12 bytes. The reads above have already thrown if fewer were
    // left.
    record.fixed_fields = rest.subspan(0, 12);
    const std::size_t name_start = reader.position();
    record.name = read_descriptor_unicode_string(reader);
    record.name_bytes = rest.subspan(name_start - start, reader.position() - name_start);
    std::string id = read_pascal_string(reader, 0);
    // Trailing NULs are dropped, so an id made only of NULs becomes empty and read_pat replaces
    // it.
    while (!id.empty() && id.back() == '\0') {
        id.pop_back();
    }
    record.id = std::move(id);
    // Only mode 2 stores these bytes. Reading them for another mode, or missing them here, would
    // shift every later field and every later record.
    if (record.mode == 2) {
        record.palette = reader.read_span(768);
        // These two bytes and the index after them stay out of the palette span, so block_record
        // does not pass them on.
        reader.skip(2);
        record.transparent_index = reader.read_u16();
    }
    if (reader.remaining() < 8) {
        fail("PAT pattern record is truncated");
    }
    const std::size_t array_start = reader.position();
    record.array_version = reader.read_u32();
    const std::uint32_t array_length = reader.read_u32();
    // Checked before skipping so that the message names the array instead of the reader's general
    // end of data text.
    if (array_length > reader.remaining()) {
        fail("PAT pattern VMA is truncated");
    }
    reader.skip(array_length);
    // Starts at the version field, so its size is 8 + array_length. precheck_array and
    // decode_index_plane both expect to read version and length again.
    record.array = rest.subspan(array_start - start, reader.position() - array_start);
    record.size = reader.position() - start;
    return record;
}

// The 64-bit fields hold the difference of any two 32-bit coordinates: 2147483647 - (-2147483648)
// = 4294967295 would overflow a 32-bit integer.
struct PlaneRect {
    std::int64_t top = 0;
    std::int64_t left = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Reads top, left, bottom, right, in that order, and keeps the size instead of the far edges. For
// 2, 3, 12, 23 the result is width 20 and height 10. The two texts let each caller name its own
// context in the failure.
PlaneRect read_plane_rect(BigEndianReader& entry, const char* invalid, const char* too_many)
{
    PlaneRect rect;
    rect.top = read_i32(entry);
    rect.left = read_i32(entry);
    const std::int64_t bottom = read_i32(entry);
    const std::int64_t right = read_i32(entry);
    rect.width = right - rect.left;
    rect.height = bottom - rect.top;
    if (rect.width < 1 || rect.width > max_side || rect.height < 1 || rect.height > max_side) {
        fail(invalid);
    }
    // The sides are already within 1..16384, so the product is positive and the cast cannot change
    // it.
    if (static_cast<std::uint64_t>(rect.width * rect.height) > max_pattern_pixels) {
        fail(too_many);
    }
    return rect;
}

// What precheck_array found out about one record: its cost in samples, and whether the last entry
// holds a plane.
struct ArrayCheck {
    std::uint64_t samples = 0;
    bool has_transparency = false;
};

// Walks the array's entries as the decoder will and counts the samples it
// will produce, so that a file cannot make the decoder allocate or work
// past the limits.
ArrayCheck precheck_array(ByteSpan array, std::uint32_t mode, std::uint32_t transparent_index)
{
    BigEndianReader reader(array);
    if (reader.read_u32() != 3) {
        fail("PAT pattern VMA version is unsupported");
    }
    const std::uint32_t length = reader.read_u32();
    // The 16 bytes skipped below and the 4-byte channel count make 20, the least a body can hold.
    if (length < 20 || length > reader.remaining()) {
        fail("PAT pattern VMA length is invalid");
    }
    BigEndianReader body(reader.read_span(length));
    body.skip(16);
    const std::uint32_t channels = body.read_u32();
    if (channels > max_channels) {
        fail("PAT pattern channel count is invalid");
    }
    // Modes 3 and 4 use that many leading entries as colour, the others one. With mode 3 and 24
    // channels the loop visits entries 0 to 25 and counts 0, 1, 2 and 25.
    const std::uint32_t colour_planes = mode == 3 ? 3 : mode == 4 ? 4 : 1;
    ArrayCheck check;
    std::uint64_t first_plane_samples = 0;
    auto add_samples = [&](std::uint64_t samples) {
        check.samples += samples;
        if (check.samples > max_file_samples) {
            fail("PAT pattern plane sample count is too large");
        }
    };
    // Every one of the C + 2 entries must be there: an array that ends
    // before them is a pattern cut short, whose missing planes would
    // otherwise come out empty.
    for (std::uint32_t i = 0; i <= channels + 1; ++i) {
        if (body.remaining() < 4) {
            fail("PAT pattern channel list is truncated");
        }
        // A zero here means the entry ends with this field; no length follows, so the next four
        // bytes belong to the next entry.
        if (body.read_u32() == 0) {
            continue;
        }
        const std::uint32_t entry_length = body.read_u32();
        // A filled entry opens with 23 bytes: depth 4, rectangle 16, sample depth 2, compression
        // 1. Lengths 1 to 22 would cut that header, while 0 is a valid empty entry.
        if (entry_length > body.remaining() || (entry_length >= 1 && entry_length <= 22)) {
            fail("PAT pattern channel is truncated");
        }
        if (entry_length == 0) {
            continue;
        }
        // Reading the whole entry through its own reader moves body to the next entry even when
        // the contents are not looked at.
        BigEndianReader entry(body.read_span(entry_length));
        if (i == 0 || i < colour_planes || i == channels + 1) {
            entry.skip(4);
            const PlaneRect rect =
                read_plane_rect(entry, "PAT pattern channel rectangle is invalid", "PAT pattern channel has too many pixels");
            const std::uint64_t samples = static_cast<std::uint64_t>(rect.width * rect.height);
            add_samples(samples);
            if (i == 0) {
                first_plane_samples = samples;
            }
            if (i == channels + 1) {
                check.has_transparency = true;
            }
        }
    }
    // In this case read_pat decodes the first plane a second time through decode_index_plane, so
    // it is charged twice: a 100 x 100 plane counts 10000 + 10000. The condition must match the
    // one in read_pat.
    if (mode == 2 && !check.has_transparency && transparent_index <= 255) {
        add_samples(first_plane_samples);
    }
    return check;
}

// The first plane of an indexed pattern, row by row in the rectangle's own width, with one byte
// per pixel as apply_transparent_index looks it up.
struct IndexPlane {
    PlaneRect rect;
    Bytes samples;
};

// Decodes only entry 0 of the array to raw palette indices, because the decoded pattern holds
// colours and no longer tells which index a pixel had.
IndexPlane decode_index_plane(ByteSpan array)
{
    BigEndianReader reader(array);
    if (reader.read_u32() != 3) {
        fail("PAT pattern VMA version is unsupported");
    }
    const std::uint32_t length = reader.read_u32();
    // The least is 24 here, not 20, because entry 0's first field must be present as well.
    if (length < 24 || length > reader.remaining()) {
        fail("PAT pattern VMA length is invalid");
    }
    BigEndianReader body(reader.read_span(length));
    body.skip(20);
    if (body.read_u32() == 0) {
        fail("PAT indexed pattern has no color plane");
    }
    const std::uint32_t entry_length = body.remaining() >= 4 ? body.read_u32() : 0;
    if (entry_length < 23 || entry_length > body.remaining()) {
        fail("PAT indexed channel is truncated");
    }
    BigEndianReader entry(body.read_span(entry_length));
    const std::uint32_t depth = entry.read_u32();
    IndexPlane plane;
    plane.rect = read_plane_rect(entry, "PAT indexed channel rectangle is invalid", "PAT indexed channel has too many pixels");
    const std::uint16_t sample_depth = entry.read_u16();
    const std::uint8_t compression = entry.read_u8();
    if ((depth != 8 && depth != 16) || (sample_depth != 8 && sample_depth != 16)) {
        fail("PAT indexed channel depth is unsupported");
    }
    const std::size_t sample_width = sample_depth / 8;
    // Bytes, not pixels: a 10 pixel row takes 10 bytes at sample depth 8 and 20 at 16.
    const std::size_t row_bytes = static_cast<std::size_t>(plane.rect.width) * sample_width;
    const std::size_t rows = static_cast<std::size_t>(plane.rect.height);
    Bytes data;
    // The byte counts of all rows come first, two bytes each, followed by the packed rows. A 3 row
    // plane has a 6 byte table.
    if (compression == 1) {
        if (entry.remaining() < rows * 2) {
            fail("PAT indexed RLE table is truncated");
        }
        std::vector<std::uint16_t> counts(rows);
        std::size_t total = 0;
        for (auto& count : counts) {
            count = entry.read_u16();
            total += count;
        }
        // The sum is checked before the output is reserved, so a cut plane fails before that
        // memory is taken.
        if (total > entry.remaining()) {
            fail("PAT indexed RLE row is truncated");
        }
        data.reserve(row_bytes * rows);
        for (std::uint16_t count : counts) {
            const Bytes row = decode_packbits(entry.read_span(count), row_bytes, nullptr);
            data.insert(data.end(), row.begin(), row.end());
        }
    } else if (compression == 0) {
        if (row_bytes * rows > entry.remaining()) {
            fail("PAT indexed channel data is truncated");
        }
        const ByteSpan raw = entry.read_span(row_bytes * rows);
        data.assign(raw.begin(), raw.end());
    } else {
        fail("PAT indexed compression mode is unsupported");
    }
    plane.samples = eight_bit_pattern_samples(std::move(data), sample_width);
    return plane;
}

// The record in the length-prefixed form of a pattern block, with the final
// id in its id field so a replaced id never stops decoding.
Bytes block_record(const PatRecord& record, const std::string& id)
{
    const std::uint64_t body_size = record.fixed_fields.size() + record.name_bytes.size() + 1 + id.size() +
                                    record.palette.size() + record.array.size();
    if (body_size > 0xFFFFFFFFull) {
        fail("PAT pattern record is too large");
    }
    BigEndianWriter out;
    out.write_u32(static_cast<std::uint32_t>(body_size));
    out.write_bytes(record.fixed_fields);
    out.write_bytes(record.name_bytes);
    write_pascal_string(out, id, 0);
    out.write_bytes(record.palette);
    out.write_bytes(record.array);
    // Pads to a multiple of four without counting the padding in the length field: a body of 13
    // bytes gets 3 zeros, one of 16 gets none.
    out.write_zeros((4 - body_size % 4) % 4);
    return std::move(out.bytes());
}

// Clears the alpha of each pixel whose palette index equals transparent_index and leaves its
// colour as it was.
void apply_transparent_index(PatternResource& pattern, const IndexPlane& plane, std::uint32_t transparent_index)
{
    PixelBuffer& pixels = pattern.pixels;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // Pattern coordinates are moved into the plane's own. With left 2, top 1 and width 10,
            // pixel (5, 3) becomes (3, 2) and reads sample 2 * 10 + 3 = 23.
            const std::int64_t px = x - plane.rect.left;
            const std::int64_t py = y - plane.rect.top;
            // A pixel outside the plane counts as index 0, so it turns transparent only when the
            // transparent index is 0.
            std::uint32_t index = 0;
            if (px >= 0 && py >= 0 && px < plane.rect.width && py < plane.rect.height) {
                index = plane.samples[static_cast<std::size_t>(py * plane.rect.width + px)];
            }
            if (index == transparent_index) {
                pixels.pixel(x, y)[3] = 0;
            }
        }
    }
}

// Returns the text to append to the pattern's label, or an empty string when the record may be
// decoded. It runs after the whole record was located, so a refused record can be skipped and the
// next one still read.
std::string check_record(const PatRecord& record)
{
    if (record.version != 1) {
        return ": unsupported record version " + std::to_string(record.version);
    }
    if (record.mode < 1 || record.mode > 4) {
        return ": unsupported image mode " + std::to_string(record.mode);
    }
    if (record.array_version != 3) {
        return ": unsupported VMA version " + std::to_string(record.array_version);
    }
    if (record.width == 0 || record.height == 0) {
        return ": empty dimensions";
    }
    if (record.width > max_side || record.height > max_side) {
        return ": dimensions exceed " + std::to_string(max_side) + "px";
    }
    if (std::uint64_t(record.width) * record.height > max_pattern_pixels) {
        return ": pixel count exceeds the import limit";
    }
    if (record.size > max_record_bytes) {
        return ": record is too large";
    }
    return {};
}

} // namespace

std::optional<PatReadResult> read_pat(ByteSpan data, std::string& error, const CmykToRgbTransform* transform)
{
    error.clear();
    PatReadResult result;
    try {
        BigEndianReader reader(data);
        if (key_string(read_signature(reader)) != "8BPT") {
            error = "Not a Photoshop PAT file";
            return std::nullopt;
        }
        const std::uint16_t version = reader.read_u16();
        if (version != 1) {
            error = "Unsupported PAT version " + std::to_string(version);
            return std::nullopt;
        }
        const std::uint32_t count = reader.read_u32();
        if (count == 0) {
            error = "The file contains no patterns";
            return std::nullopt;
        }
        if (count > max_patterns) {
            error = "PAT pattern count exceeds " + std::to_string(max_patterns);
            return std::nullopt;
        }
        std::uint64_t total_pixels = 0;
        std::uint64_t total_samples = 0;
        // The count comes from the file, so the reservation is capped; the vector still grows
        // beyond 256 when the patterns are really there.
        result.patterns.reserve(std::min<std::uint32_t>(count, 256));
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string number = std::to_string(i + 1);
            PatRecord record;
            try {
                record = read_record(reader);
            } catch (const std::runtime_error& failure) {
                const std::string text = "Stopped at unreadable pattern " + number + ": " + failure.what();
                if (result.patterns.empty()) {
                    error = text;
                    return std::nullopt;
                }
                result.warnings.push_back(text);
                // Without a known start for the next record the loop must end, but the patterns
                // read so far are kept.
                break;
            }
            const std::string label = "Pattern " + (record.name.empty() ? number : "\"" + record.name + "\"");
            if (const std::string problem = check_record(record); !problem.empty()) {
                result.warnings.push_back(label + problem);
                continue;
            }
            const std::uint64_t pixels = std::uint64_t(record.width) * record.height;
            // Skips only this pattern. A smaller one later in the file may still fit.
            if (total_pixels + pixels > max_file_pixels) {
                result.warnings.push_back(label + ": skipped because the file exceeds the total pixel limit");
                continue;
            }
            // Charged before decoding, so a record that fails further down still uses up its
            // share. The sample total works the same way.
            total_pixels += pixels;
            std::string id = record.id;
            if (id.empty() || id.size() > 255 || !is_well_formed_utf8(id)) {
                id = generate_pattern_uuid();
                result.warnings.push_back(label + ": missing, oversized, or invalid UTF-8 pattern id was replaced");
            }
            ArrayCheck check;
            try {
                check = precheck_array(record.array, record.mode, record.transparent_index);
            } catch (const std::runtime_error& failure) {
                result.warnings.push_back(label + ": skipped unreadable pattern: " + failure.what());
                continue;
            }
            if (total_samples + check.samples > max_file_samples) {
                result.warnings.push_back(label + ": skipped because the file exceeds the cumulative plane sample limit");
                continue;
            }
            total_samples += check.samples;
            try {
                // The precheck must come first, as it bounds the planes that this call will
                // decode.
                std::vector<PatternResource> decoded = parse_patterns_block(block_record(record, id), transform);
                if (decoded.size() != 1) {
                    // Thrown into the catch just below, which makes it a warning for this pattern.
                    fail("channel data could not be decoded");
                }
                PatternResource pattern = std::move(decoded.front());
                pattern.id = id;
                pattern.name = record.name;
                pattern.origin = 1;
                // A stored transparency plane takes precedence over the transparent index.
                if (record.mode == 2 && !check.has_transparency && record.transparent_index <= 255) {
                    apply_transparent_index(pattern, decode_index_plane(record.array), record.transparent_index);
                }
                result.patterns.push_back(std::move(pattern));
            } catch (const std::runtime_error& failure) {
                result.warnings.push_back(label + ": skipped unreadable pattern: " + failure.what());
            }
        }
    } catch (const std::exception& failure) {
        error = std::string("Could not read PAT file: ") + failure.what();
        return std::nullopt;
    }
    // Reached when every record was skipped. The warnings are lost with the result, and only this
    // text remains.
    if (result.patterns.empty()) {
        error = "The file contains no supported patterns";
        return std::nullopt;
    }
    return result;
}

} // namespace velmor::psd

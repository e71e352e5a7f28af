/*
 * Parses blocks of filter-effects records, replaces the mask of one record, builds new records and
 * writes blocks back. Parsing keeps the source bytes in a shared buffer, and each record points
 * into it by offset and length, so what is not understood can still be written unchanged. A block
 * with its raw buffer is written from that buffer alone; an edit must therefore drop it, after
 * which the block is rebuilt from its records. Edits go through the same parser again before they
 * reach the store.
 */
#include "formats/psd/smart_objects/filter_effects_block.h"

#include "formats/psd/primitives/packbits.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace velmor::psd {

namespace {

constexpr std::int64_t max_side = 300000;
// 67,108,864 pixels. Two sides within max_side can still multiply to 90,000,000,000, so the area
// needs a limit of its own before memory is reserved for a plane.
constexpr std::int64_t max_plane_pixels = 64ll << 20;

bool is_filter_effects_key(std::string_view key)
{
    return key == "FEid" || key == "FXid";
}

bool is_known_version(std::uint32_t version)
{
    return version >= 1 && version <= 3;
}

// Top, left, bottom, right as stored; differences taken in 64 bits.
std::optional<Rect> read_checked_rect(BigEndianReader& reader)
{
    const std::int64_t top = read_i32(reader);
    const std::int64_t left = read_i32(reader);
    const std::int64_t bottom = read_i32(reader);
    const std::int64_t right = read_i32(reader);
    const std::int64_t width = right - left;
    const std::int64_t height = bottom - top;
    if (width < 1 || width > max_side || height < 1 || height > max_side) {
        return std::nullopt;
    }
    return Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(width),
                static_cast<std::int32_t>(height)};
}

// The mask plane: raw, or PackBits rows with u32 row counts.
std::optional<Bytes> decode_filter_mask_plane(ByteSpan plane, Rect rect)
{
    const std::int64_t size = std::int64_t(rect.width) * rect.height;
    if (size < 1 || size > max_plane_pixels || plane.size() < 2) {
        return std::nullopt;
    }
    BigEndianReader reader(plane);
    const std::uint16_t compression = reader.read_u16();
    if (compression == 0) {
        if (reader.remaining() != static_cast<std::size_t>(size)) {
            return std::nullopt;
        }
        return reader.read_bytes(reader.remaining());
    }
    if (compression != 1) {
        return std::nullopt;
    }
    const auto rows = static_cast<std::size_t>(rect.height);
    // Each row needs a four-byte count, so this bounds the table by the real data before it is
    // allocated.
    if (reader.remaining() / 4 < rows) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> counts(rows);
    for (std::uint32_t& count : counts) {
        count = reader.read_u32();
    }
    Bytes pixels;
    pixels.reserve(static_cast<std::size_t>(size));
    for (const std::uint32_t count : counts) {
        if (count > reader.remaining()) {
            return std::nullopt;
        }
        const ByteSpan packed = reader.read_span(count);
        std::size_t consumed = 0;
        const Bytes row = decode_packbits(packed, static_cast<std::size_t>(rect.width), &consumed);
        // decode_packbits stops once the row is full and ignores what follows. Comparing the bytes
        // used with the stored count catches a row whose count is too large.
        if (consumed != count || row.size() != static_cast<std::size_t>(rect.width)) {
            return std::nullopt;
        }
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    if (reader.remaining() != 0 || pixels.size() != static_cast<std::size_t>(size)) {
        return std::nullopt;
    }
    return pixels;
}

// Fills `record` as far as its bytes allow; returns when a check fails,
// leaving `decoded` false.
void decode_record_fields(SmartFilterEffectsRecord& record, ByteSpan bytes)
{
    BigEndianReader reader(bytes);
    const std::uint8_t id_length = reader.read_u8();
    const ByteSpan id = reader.read_span(id_length);
    record.id.assign(reinterpret_cast<const char*>(id.data()), id.size());
    // raw_id remembers the id as it stands in the bytes. When `id` is changed later, the
    // difference tells filter_effects_record_bytes to rewrite the prefix.
    record.raw_id = record.id;
    if (reader.remaining() < 4) {
        return;
    }
    record.record_version = reader.read_u32();
    if (record.record_version != 1 || reader.remaining() < 8) {
        return;
    }
    const std::uint64_t body_length = reader.read_u64();
    if (body_length > reader.remaining()) {
        return;
    }
    // The body gets its own reader, so a wrong plane length cannot run on into the mask that
    // follows it.
    BigEndianReader body(reader.read_span(static_cast<std::size_t>(body_length)));
    // 24 bytes hold the rectangle's four values, the depth and the channel count.
    if (body.remaining() < 24) {
        return;
    }
    const std::optional<Rect> bounds = read_checked_rect(body);
    record.depth = body.read_u32();
    record.channel_count = body.read_u32();
    // There are two slots more than channels, and an empty slot still takes four bytes. With 24
    // channels, 26 slots need at least 104 bytes. The sum is 64 bits wide so that a huge channel
    // count cannot wrap before it is rejected.
    const std::uint64_t slots = std::uint64_t(record.channel_count) + 2;
    if (!bounds || record.channel_count > 64 || body.remaining() / 4 < slots) {
        return;
    }
    for (std::uint64_t slot = 0; slot < slots; ++slot) {
        const std::uint32_t present = body.read_u32();
        if (present == 0) {
            continue;
        }
        if (present != 1 || body.remaining() < 8) {
            return;
        }
        const std::uint64_t plane_length = body.read_u64();
        if (plane_length > body.remaining()) {
            return;
        }
        // Planes are only stepped over, never unpacked; planes_valid thus vouches for their
        // framing, not for their contents.
        body.skip(static_cast<std::size_t>(plane_length));
    }
    if (body.remaining() != 0) {
        return;
    }
    record.bounds = *bounds;
    record.planes_valid = true;
    // Other depths keep their valid planes but stay undecoded, which also bars them from mask
    // replacement.
    if (record.depth != 8) {
        return;
    }
    // A record may end right after its body. That counts as decoded without a mask, the same as a
    // zero flag with nothing behind it.
    if (reader.remaining() == 0) {
        record.decoded = true;
        return;
    }
    const std::uint8_t flag = reader.read_u8();
    if (flag == 0) {
        record.decoded = reader.remaining() == 0;
        return;
    }
    // Set before the mask is checked, so has_mask can be true while `mask` is empty; in that case
    // `decoded` is false.
    record.has_mask = true;
    if (flag != 1 || reader.remaining() < 24) {
        return;
    }
    const std::optional<Rect> mask_rect = read_checked_rect(reader);
    const std::uint64_t plane_length = reader.read_u64();
    if (!mask_rect || plane_length > reader.remaining()) {
        return;
    }
    const ByteSpan plane = reader.read_span(static_cast<std::size_t>(plane_length));
    if (reader.remaining() != 0) {
        return;
    }
    std::optional<Bytes> pixels = decode_filter_mask_plane(plane, *mask_rect);
    if (!pixels) {
        return;
    }
    record.mask = SmartFilterEffectsMaskPlane{*mask_rect, std::make_shared<const Bytes>(std::move(*pixels))};
    record.decoded = true;
}

// The caller must have checked that offset and length lie within the buffer. The record shares
// ownership of the buffer, so it stays readable after the block lets go of it. `unique` is left
// for the caller to settle.
SmartFilterEffectsRecord parse_filter_effects_record(const SmartFilterEffectsBlock& block, const SharedBytes& buffer,
                                                     std::size_t offset, std::size_t length)
{
    SmartFilterEffectsRecord record;
    record.block_key = block.key;
    record.block_version = block.version;
    record.block_long_length = block.long_length;
    record.raw = buffer;
    record.body_offset = offset;
    record.body_length = length;
    try {
        decode_record_fields(record, ByteSpan(buffer->data() + offset, length));
    } catch (const std::exception&) {
        // A record that runs out of bytes or whose rows do not decode is
        // only left undecoded; its bytes are still written back.
        record.decoded = false;
    }
    return record;
}

// Counts first and marks second, because a duplicate may come later in the list. Every holder of a
// repeated id is marked not unique, and an empty id never is unique. Only this block is
// considered.
void mark_unique_within_block(SmartFilterEffectsBlock& block)
{
    std::map<std::string, std::size_t> uses;
    for (const SmartFilterEffectsRecord& record : block.records) {
        ++uses[record.id];
    }
    for (SmartFilterEffectsRecord& record : block.records) {
        record.unique = !record.id.empty() && uses[record.id] == 1;
    }
}

void pad_to_four(BigEndianWriter& writer)
{
    // The outer remainder turns 4 into 0 for sizes that already fit: 10 bytes get two zeros, 8 get
    // none.
    writer.write_zeros((4 - writer.size() % 4) % 4);
}

// Mirrors read_checked_rect: top, left, bottom, right. The edge sums are plain int additions, so
// callers first make sure with fits_i32 that both fit.
void write_rect(BigEndianWriter& writer, Rect rect)
{
    write_i32(writer, rect.y);
    write_i32(writer, rect.x);
    write_i32(writer, rect.y + rect.height);
    write_i32(writer, rect.x + rect.width);
}

// u16 1, every row's encoded length as u32, then the rows, appended to
// `writer`.
void append_filter_effects_plane(ByteSpan samples, int width, int height, BigEndianWriter& writer)
{
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    writer.write_u16(1);
    const std::size_t counts = writer.size();
    // Row lengths are known only after packing, so the table is first laid down as zeros and then
    // patched row by row. `counts` is a position in the whole writer, which lets a plane follow
    // data already written there.
    writer.write_zeros(4 * h);
    // This is the writer's own buffer: rows packed into `out` move the writer's size along and
    // need no second copy.
    Bytes& out = writer.bytes();
    out.reserve(out.size() + h * packbits_row_bound(w));
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t before = out.size();
        append_packbits_row(samples.subspan(y * w, w), out);
        writer.patch_u32(counts + 4 * y, checked_u32(out.size() - before, "filter-effects row"));
    }
}

Bytes encode_filter_effects_plane(const Bytes& samples, int width, int height)
{
    BigEndianWriter writer;
    append_filter_effects_plane(samples, width, height, writer);
    return std::move(writer.bytes());
}

// A plane's slot: u32 1, the plane's length as u64, then the plane.
void append_filter_effects_plane_slot(ByteSpan samples, int width, int height, BigEndianWriter& writer)
{
    writer.write_u32(1);
    const std::size_t length = writer.size();
    writer.write_u64(0);
    append_filter_effects_plane(samples, width, height, writer);
    // The stored length covers the plane only, so the eight bytes of the length field itself are
    // taken off.
    writer.patch_u64(length, writer.size() - length - 8);
}

bool fits_i32(std::int64_t value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// An empty mask is valid here because it asks for removal. Otherwise the limits match those the
// parser applies, so that an accepted mask can be read back, and the edges must fit the 32-bit
// fields of write_rect.
bool valid_new_mask(const SmartFilterMask& mask)
{
    if (mask.pixels.empty()) {
        return true;
    }
    const Rect b = mask.bounds;
    if (mask.pixels.format() != PixelFormat::gray8() || b.empty() || b.width != mask.pixels.width() ||
        b.height != mask.pixels.height() || b.width > max_side || b.height > max_side ||
        !fits_i32(std::int64_t(b.x) + b.width) || !fits_i32(std::int64_t(b.y) + b.height)) {
        return false;
    }
    const std::int64_t size = std::int64_t(b.width) * b.height;
    // The byte count must equal the area exactly, as the encoder takes rows of `width` bytes with
    // no padding between them.
    return size >= 1 && size <= max_plane_pixels && mask.pixels.data().size() == static_cast<std::size_t>(size);
}

// The length is compared with what remains after the offset, since adding the two could wrap. A
// body_length of the maximum value, which raw_filter_effects_record_body reads as "to the end", is
// refused here.
bool record_bytes_reachable(const SmartFilterEffectsRecord& record)
{
    return record.raw && record.body_offset <= record.raw->size() &&
           record.body_length <= record.raw->size() - record.body_offset;
}

} // namespace

SmartFilterEffectsBlock parse_filter_effects_block(std::string key, SharedBytes bytes, bool long_length,
                                                   std::uint64_t source_index)
{
    SmartFilterEffectsBlock block;
    block.key = std::move(key);
    block.long_length = long_length;
    block.source_index = source_index;
    block.raw = bytes;
    // Stands for blocks whose version is never read. Unknown keys and missing bytes make the block
    // opaque: no records, only `raw` to write back.
    block.version = 3;
    if (!bytes || !is_filter_effects_key(block.key)) {
        block.opaque = true;
        return block;
    }
    BigEndianReader reader(*bytes);
    // Must be read before the records, because each one copies the block's version and later edits
    // compare the two.
    block.version = reader.read_u32();
    if (!is_known_version(block.version)) {
        block.opaque = true;
        return block;
    }
    while (reader.remaining() > 0) {
        if (reader.remaining() < 8) {
            const ByteSpan tail = reader.rest();
            // Up to three zero bytes are the padding that pad_to_four adds. Any other short tail
            // means the framing was misread, so the records found so far are dropped and the block
            // is kept as raw bytes only.
            if (tail.size() < 4 && std::all_of(tail.begin(), tail.end(), [](unsigned char b) { return b == 0; })) {
                break;
            }
            block.records.clear();
            block.opaque = true;
            return block;
        }
        const std::uint64_t length = reader.read_u64();
        if (length > reader.remaining()) {
            block.records.clear();
            block.opaque = true;
            return block;
        }
        block.records.push_back(
            parse_filter_effects_record(block, bytes, reader.position(), static_cast<std::size_t>(length)));
        // Skips by the stored length whether or not the record decoded, so one unreadable record
        // does not hide those after it.
        reader.skip(static_cast<std::size_t>(length));
    }
    mark_unique_within_block(block);
    return block;
}

// Copies the bytes first: the records keep pointing into the buffer, so it has to outlive the
// caller's span.
SmartFilterEffectsBlock parse_filter_effects_block(std::string_view key, ByteSpan bytes, bool long_length,
                                                   std::uint64_t source_index)
{
    return parse_filter_effects_block(std::string(key), std::make_shared<const Bytes>(bytes.begin(), bytes.end()),
                                      long_length, source_index);
}

// The result is a view into the record's buffer and lasts only as long as that buffer is held. A
// body_length of the maximum value means everything from the offset to the end. A range that does
// not fit gives an empty span, not an exception.
ByteSpan raw_filter_effects_record_body(const SmartFilterEffectsRecord& record)
{
    if (!record.raw || record.body_offset > record.raw->size()) {
        return {};
    }
    const std::uint64_t available = record.raw->size() - record.body_offset;
    const std::uint64_t length =
        record.body_length == std::numeric_limits<std::uint64_t>::max() ? available : record.body_length;
    if (length > available) {
        return {};
    }
    return ByteSpan(record.raw->data() + record.body_offset, static_cast<std::size_t>(length));
}

// Returns the stored bytes unchanged while the id is unchanged. After a renaming it swaps just the
// length byte and the id, leaving the rest as stored: going from a 3-byte to a 5-byte id turns 100
// bytes into 102. A range outside the buffer throws, where raw_filter_effects_record_body would
// return nothing.
Bytes filter_effects_record_bytes(const SmartFilterEffectsRecord& record)
{
    if (!record.raw || record.body_offset > record.raw->size() ||
        (record.body_length != std::numeric_limits<std::uint64_t>::max() &&
         record.body_length > record.raw->size() - record.body_offset)) {
        throw std::runtime_error("PSD filter-effects record has no raw body");
    }
    const ByteSpan stored = raw_filter_effects_record_body(record);
    if (record.id == record.raw_id) {
        return Bytes(stored.begin(), stored.end());
    }
    // The new id must fit its one-byte length, and the old prefix must really be there, since
    // exactly 1 + raw_id.size() bytes are cut off below.
    if (record.id.size() > 255 || stored.empty() || stored.size() <= record.raw_id.size() ||
        stored[0] != record.raw_id.size()) {
        throw std::runtime_error("PSD filter-effects record cannot be rekeyed safely");
    }
    if (std::memcmp(stored.data() + 1, record.raw_id.data(), record.raw_id.size()) != 0) {
        throw std::runtime_error("PSD filter-effects record id does not match its raw body");
    }
    Bytes bytes;
    bytes.reserve(stored.size() + record.id.size());
    bytes.push_back(static_cast<unsigned char>(record.id.size()));
    bytes.insert(bytes.end(), record.id.begin(), record.id.end());
    bytes.insert(bytes.end(), stored.begin() + 1 + static_cast<std::ptrdiff_t>(record.raw_id.size()), stored.end());
    return bytes;
}

Bytes serialize_filter_effects_block(const SmartFilterEffectsBlock& block)
{
    // The raw buffer wins over the records, so a change to a record shows up only once `raw` has
    // been cleared.
    if (block.raw) {
        return *block.raw;
    }
    if (block.opaque || !is_filter_effects_key(block.key) || !is_known_version(block.version)) {
        throw std::runtime_error("PSD filter-effects block cannot be regenerated");
    }
    BigEndianWriter writer;
    writer.write_u32(block.version);
    for (const SmartFilterEffectsRecord& record : block.records) {
        const Bytes bytes = filter_effects_record_bytes(record);
        writer.write_u64(bytes.size());
        writer.write_bytes(bytes);
    }
    // The padding belongs to no record length; the parser accepts it as a tail of fewer than four
    // zeros.
    pad_to_four(writer);
    return std::move(writer.bytes());
}

// True means the store now holds the wanted mask, including when it already did; an empty mask
// removes the stored one. The store is touched only after every check has passed, so false, also
// after an exception, leaves it as it was.
bool replace_filter_effects_mask(SmartFilterEffectsStore& store, std::string_view id, const SmartFilterMask& mask)
{
    try {
        if (id.empty() || !valid_new_mask(mask)) {
            return false;
        }
        const SmartFilterEffectsRecord* target = nullptr;
        std::size_t target_block = 0;
        std::size_t target_index = 0;
        std::size_t count = 0;
        for (std::size_t b = 0; b < store.blocks.size(); ++b) {
            const SmartFilterEffectsBlock& block = store.blocks[b];
            // One block that cannot be read stops the edit even if the id is found elsewhere,
            // because uniqueness across the store could not be shown.
            if (block.opaque || !is_filter_effects_key(block.key) || !is_known_version(block.version)) {
                return false;
            }
            for (std::size_t r = 0; r < block.records.size(); ++r) {
                if (block.records[r].id == id) {
                    ++count;
                    target = &block.records[r];
                    target_block = b;
                    target_index = r;
                }
            }
        }
        if (count != 1) {
            return false;
        }
        const SmartFilterEffectsBlock& block = store.blocks[target_block];
        // The record's copy of the block's key, version and length form must still agree with the
        // block that holds it.
        if (!target->decoded || !target->unique || !record_bytes_reachable(*target) ||
            target->block_key != block.key || target->block_version != block.version ||
            target->block_long_length != block.long_length) {
            return false;
        }
        const bool new_mask = !mask.pixels.empty();
        if (!new_mask && !target->has_mask) {
            return true;
        }
        if (new_mask && target->mask && target->mask->bounds == mask.bounds && target->mask->pixels &&
            std::equal(target->mask->pixels->begin(), target->mask->pixels->end(), mask.pixels.data().begin(),
                       mask.pixels.data().end())) {
            // With nothing to change, the raw buffer is kept and the block is still written byte
            // for byte as it was read.
            return true;
        }
        // Every record of the block must still be writable once its raw
        // buffer is gone.
        std::vector<Bytes> all;
        for (const SmartFilterEffectsRecord& record : block.records) {
            all.push_back(filter_effects_record_bytes(record));
        }
        const auto current = std::make_shared<const Bytes>(std::move(all[target_index]));
        // filter_effects_record_bytes has applied any pending renaming, so the positions are taken
        // from a fresh parse of these bytes, not from the old record.
        const SmartFilterEffectsRecord reread = parse_filter_effects_record(block, current, 0, current->size());
        if (!reread.decoded || reread.id != id || reread.record_version != 1) {
            return false;
        }
        BigEndianReader reader(*current);
        // Steps over the length byte, the id and the u32 version to reach the body length. For a
        // 36-byte id that is 41 bytes, and the body starts at 49.
        reader.skip(1 + reread.id.size() + 4);
        const std::uint64_t body_length = reader.read_u64();
        const std::size_t body_end = reader.position() + static_cast<std::size_t>(body_length);
        BigEndianWriter writer;
        // Everything up to the end of the body is copied as it is; the old mask behind it is left
        // out. When no new mask follows, the record simply ends here, which the parser takes as
        // having none.
        writer.write_bytes(ByteSpan(current->data(), body_end));
        if (new_mask) {
            writer.write_u8(1);
            write_rect(writer, mask.bounds);
            const Bytes samples(mask.pixels.data().begin(), mask.pixels.data().end());
            const Bytes plane = encode_filter_effects_plane(samples, mask.bounds.width, mask.bounds.height);
            writer.write_u64(plane.size());
            writer.write_bytes(plane);
        }
        const auto replaced_bytes = std::make_shared<const Bytes>(std::move(writer.bytes()));
        // Reading the result back proves that it decodes, and the comparison below proves that it
        // yields the same mask pixels.
        SmartFilterEffectsRecord replaced = parse_filter_effects_record(block, replaced_bytes, 0, replaced_bytes->size());
        if (!replaced.decoded || replaced.id != id || replaced.has_mask != new_mask) {
            return false;
        }
        if (new_mask) {
            if (!replaced.mask || replaced.mask->bounds != mask.bounds || !replaced.mask->pixels ||
                !std::equal(replaced.mask->pixels->begin(), replaced.mask->pixels->end(), mask.pixels.data().begin(),
                            mask.pixels.data().end())) {
                return false;
            }
        }
        // The parser does not set this flag; the search above found the id exactly once in the
        // store.
        replaced.unique = true;
        SmartFilterEffectsBlock& changed = store.blocks[target_block];
        changed.records[target_index] = std::move(replaced);
        // Forces serialize_filter_effects_block to rebuild from the records. The others still hold
        // the old buffer through their own `raw`, so their bytes remain available.
        changed.raw = nullptr;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Builds a complete record over `bounds` from 8-bit pixels with three or four channels and a mask,
// each of which may cover only part of that area or reach beyond it. Unsuitable input gives no
// result. Both are first laid out on the grid of `bounds`, then packed.
std::optional<SmartFilterEffectsRecord> author_filter_effects_record(std::string_view id, Rect bounds,
    const PixelBuffer& pixels, Rect pixels_rect, const SmartFilterMask& mask)
{
    const PixelFormat format = pixels.format();
    if (id.empty() || id.size() > 255 || bounds.empty() || pixels.empty() || bounds.width > max_side ||
        bounds.height > max_side || format.bit_depth != BitDepth::bits_8 || (format.channels != 3 && format.channels != 4) ||
        pixels_rect.width != pixels.width() || pixels_rect.height != pixels.height()) {
        return std::nullopt;
    }
    if (!mask.pixels.empty() && (mask.pixels.format() != PixelFormat::gray8() ||
                                 mask.bounds.width != mask.pixels.width() || mask.bounds.height != mask.pixels.height())) {
        return std::nullopt;
    }
    if (!fits_i32(std::int64_t(bounds.x) + bounds.width) || !fits_i32(std::int64_t(bounds.y) + bounds.height)) {
        return std::nullopt;
    }
    const std::int64_t area = std::int64_t(bounds.width) * bounds.height;
    if (area >= max_plane_pixels + 1) {
        return std::nullopt;
    }
    const auto w = static_cast<std::size_t>(bounds.width);
    const auto h = static_cast<std::size_t>(bounds.height);
    const std::size_t stride = format.channels;
    // Red, green, blue and alpha. The zeros remain wherever the pixels do not reach, leaving those
    // places black and transparent.
    std::vector<Bytes> planes(4, Bytes(w * h, 0));
    Bytes mask_samples(w * h, 0);
    const std::uint8_t* source = pixels.data().data();
    const std::uint8_t* mask_source = mask.pixels.empty() ? nullptr : mask.pixels.data().data();
    const std::uint8_t outside = mask.extend_with_white ? 255 : mask.fill_value;
    // The columns of the record's rows that a rectangle starting at `left`,
    // `width` wide, covers: [first, end), empty when it covers none.
    auto covered_columns = [&](std::int64_t left, std::int64_t width, std::size_t& first, std::size_t& end) {
        // With bounds.x 10 and w 100, a rectangle at -5 that is 40 wide gives from 0 and to 25, so
        // columns 0 to 24 are covered. One lying wholly to either side gives first equal to end.
        const std::int64_t from = std::clamp<std::int64_t>(left - bounds.x, 0, std::int64_t(w));
        const std::int64_t to = std::clamp<std::int64_t>(left + width - bounds.x, 0, std::int64_t(w));
        first = static_cast<std::size_t>(from);
        end = static_cast<std::size_t>(std::max(from, to));
    };
    std::size_t pixels_first = 0;
    std::size_t pixels_end = 0;
    covered_columns(pixels_rect.x, pixels_rect.width, pixels_first, pixels_end);
    std::size_t mask_first = 0;
    std::size_t mask_end = 0;
    covered_columns(mask.bounds.x, mask.bounds.width, mask_first, mask_end);
    for (std::size_t row = 0; row < h; ++row) {
        const std::int64_t y = std::int64_t(bounds.y) + static_cast<std::int64_t>(row);
        const std::size_t at = row * w;
        const std::int64_t py = y - pixels_rect.y;
        if (py >= 0 && py < pixels_rect.height && pixels_first < pixels_end) {
            // Turns the first covered column back into a source column: in the example above, 10 +
            // 0 + 5 skips the 15 pixels left of `bounds`.
            const std::uint8_t* pixel = source
                + (static_cast<std::size_t>(py) * static_cast<std::size_t>(pixels.width())
                      + static_cast<std::size_t>(std::int64_t(bounds.x) + std::int64_t(pixels_first) - pixels_rect.x))
                    * stride;
            std::uint8_t* r = planes[0].data() + at;
            std::uint8_t* g = planes[1].data() + at;
            std::uint8_t* b = planes[2].data() + at;
            std::uint8_t* a = planes[3].data() + at;
            for (std::size_t col = pixels_first; col < pixels_end; ++col, pixel += stride) {
                r[col] = pixel[0];
                g[col] = pixel[1];
                b[col] = pixel[2];
                // Pixels without an alpha channel count as fully opaque.
                a[col] = stride >= 4 ? pixel[3] : 255;
            }
        }
        std::uint8_t* mask_row = mask_samples.data() + at;
        // The row is filled with the outside value first and the covered part copied over it. An
        // empty mask has no source, so its whole plane keeps that value.
        std::memset(mask_row, outside, w);
        const std::int64_t my = y - mask.bounds.y;
        if (mask_source && my >= 0 && my < mask.bounds.height && mask_first < mask_end) {
            std::memcpy(mask_row + mask_first,
                mask_source + static_cast<std::size_t>(my) * static_cast<std::size_t>(mask.bounds.width)
                    + static_cast<std::size_t>(std::int64_t(bounds.x) + std::int64_t(mask_first) - mask.bounds.x),
                mask_end - mask_first);
        }
    }

    // Lengths are written as the parts after them are: the whole record
    // goes into one buffer, reserved for the most the planes can pack to.
    BigEndianWriter writer;
    // Five planes are written, four of pixels and the mask, each with a u16, a table of row counts
    // and its packed rows. The fixed fields add up to 198 bytes, which the 256 covers.
    writer.bytes().reserve(256 + id.size() + 5 * (2 + 4 * h + h * packbits_row_bound(w)));
    writer.write_u8(static_cast<std::uint8_t>(id.size()));
    writer.write_bytes(ByteSpan(reinterpret_cast<const unsigned char*>(id.data()), id.size()));
    writer.write_u32(1);
    const std::size_t body_length = writer.size();
    writer.write_u64(0);
    write_rect(writer, bounds);
    writer.write_u32(8);
    // 24 channels make the parser expect 26 slots: three colour planes, the 22 empty ones written
    // by the second loop, and alpha last. Changing one of these numbers means changing the others.
    writer.write_u32(24);
    for (int c = 0; c < 3; ++c) {
        append_filter_effects_plane_slot(planes[static_cast<std::size_t>(c)], bounds.width, bounds.height, writer);
    }
    for (int slot = 3; slot < 25; ++slot) {
        writer.write_u32(0);
    }
    append_filter_effects_plane_slot(planes[3], bounds.width, bounds.height, writer);
    writer.patch_u64(body_length, writer.size() - body_length - 8);
    writer.write_u8(1);
    // The mask is stored with the record's rectangle, not its own, because mask_samples already
    // covers all of `bounds`.
    write_rect(writer, bounds);
    const std::size_t mask_length = writer.size();
    writer.write_u64(0);
    append_filter_effects_plane(mask_samples, bounds.width, bounds.height, writer);
    writer.patch_u64(mask_length, writer.size() - mask_length - 8);
    // The record is kept with the document and its undo history: planes that
    // packed well leave no reservation behind.
    if (writer.bytes().capacity() - writer.size() > writer.size() / 4) {
        // Has to happen before the buffer moves into a const shared one, which can no longer be
        // changed. With 10 MB used, spare room above 2.5 MB is given back.
        writer.bytes().shrink_to_fit();
    }

    // These fields are set by hand to match the bytes just written and must change along with
    // them. No store is consulted, so `unique` holds only for an id that is not yet in use. The
    // key, version and length form have to equal those of the block that takes the record, or
    // replace_filter_effects_mask will refuse it.
    SmartFilterEffectsRecord record;
    record.block_key = "FEid";
    record.block_version = 3;
    record.block_long_length = false;
    record.id = std::string(id);
    record.raw_id = record.id;
    record.record_version = 1;
    record.raw = std::make_shared<const Bytes>(std::move(writer.bytes()));
    record.body_offset = 0;
    record.body_length = record.raw->size();
    record.bounds = bounds;
    record.depth = 8;
    record.channel_count = 24;
    record.planes_valid = true;
    record.has_mask = true;
    record.mask = SmartFilterEffectsMaskPlane{bounds, std::make_shared<const Bytes>(std::move(mask_samples))};
    record.decoded = true;
    record.unique = true;
    return record;
}

} // namespace velmor::psd

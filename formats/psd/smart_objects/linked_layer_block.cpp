/*
 * Converts linked-layer blocks between their payload bytes and a list of smart object sources.
 * Parsing cuts the payload into length-prefixed records, reads the fields of each one and attaches
 * the record's exact bytes as `raw`. Serializing relies on those bytes and on the `reencode` flag:
 * a source that still has its bytes and is not flagged is copied back, while others are built anew
 * by embedded_record or external_record. The builders and read_source_fields must agree on field
 * order, because the format is positional.
 */
#include "formats/psd/smart_objects/linked_layer_block.h"

#include "formats/psd/descriptors/descriptor_io.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace velmor::psd {

namespace {

std::string four_character_text(BigEndianReader& reader)
{
    return key_string(read_signature(reader));
}

// A missing key or a value of another kind gives an empty string, so a link descriptor without one
// of its paths still parses.
std::string text_item(const DescriptorObject& object, std::string_view key)
{
    const DescriptorValue* value = descriptor_value(object, key);
    return value && value->kind == DescriptorValueKind::Text ? value->text : std::string();
}

// The linked-file descriptor's version as a 32-bit integer, cut towards
// zero; a value beyond that range is pinned to its nearest end (a cast would
// be undefined for it), and one that is no number gives the default 2.
std::int32_t whole_descriptor_version(const DescriptorObject& link)
{
    const DescriptorValue* value = descriptor_value(link, "descVersion");
    if (!value || (value->kind != DescriptorValueKind::Long && value->kind != DescriptorValueKind::Double &&
                   value->kind != DescriptorValueKind::UnitFloat && value->kind != DescriptorValueKind::Comp)) {
        return 2;
    }
    // Truncation comes before the clamp: 2.9 gives 2, and 1e12 is pinned to 2147483647.
    const double number = std::trunc(descriptor_number(link, "descVersion", 2));
    if (std::isnan(number)) {
        return 2;
    }
    return static_cast<std::int32_t>(std::clamp(number, double(std::numeric_limits<std::int32_t>::min()),
                                                 double(std::numeric_limits<std::int32_t>::max())));
}

// The record's fields; throws on any overrun or unknown type or version.
SmartObjectSource read_source_fields(ByteSpan record)
{
    BigEndianReader reader(record);
    SmartObjectSource source;
    // Marks the source as unchanged since it was read, which lets the serializer reuse its kept
    // bytes.
    source.reencode = false;
    const std::string type = four_character_text(reader);
    if (type == "liFD") {
        source.kind = SmartObjectSourceKind::embedded;
    } else if (type == "liFE") {
        source.kind = SmartObjectSourceKind::external;
    } else if (type == "liFA") {
        source.kind = SmartObjectSourceKind::alias;
    } else {
        throw std::runtime_error("Unknown PSD linked-layer record type");
    }
    const std::uint32_t version = reader.read_u32();
    if (version < 1 || version > 32) {
        throw std::runtime_error("Unsupported PSD linked-layer record version");
    }
    const std::uint8_t id_length = reader.read_u8();
    const ByteSpan id = reader.read_span(id_length);
    source.uuid.assign(reinterpret_cast<const char*>(id.data()), id.size());
    source.name = read_descriptor_unicode_string(reader);
    source.file_type = four_character_text(reader);
    source.creator = four_character_text(reader);
    // Read for every record type to keep the position right, but only embedded records use it to
    // take file data.
    const std::uint64_t data_length = reader.read_u64();
    // A nonzero flag announces a 32-bit word and a descriptor. Both are read only to move past
    // them; their content survives just in the record's kept bytes.
    if (reader.read_u8() != 0) {
        reader.read_u32();
        (void)read_descriptor(reader);
    }
    if (source.kind == SmartObjectSourceKind::embedded) {
        // Checked while still 64 bits wide, so the cast to size_t below cannot cut off an
        // oversized length.
        if (data_length > reader.remaining()) {
            throw std::runtime_error("PSD linked-layer file data exceeds its record");
        }
        const ByteSpan data = reader.read_span(static_cast<std::size_t>(data_length));
        // The file data is copied, so the source does not depend on the lifetime of the payload
        // buffer.
        source.data = std::make_shared<const Bytes>(data.begin(), data.end());
    }
    if (source.kind == SmartObjectSourceKind::external) {
        if (reader.remaining() >= 4) {
            reader.read_u32();
            const DescriptorObject link = read_descriptor(reader);
            // A negative version is stored as its unsigned bit pattern, -1 as 4294967295, and
            // external_record casts it back before writing.
            source.desc_version = static_cast<std::uint32_t>(whole_descriptor_version(link));
            source.full_path = text_item(link, "fullPath");
            source.original_path = text_item(link, "originalPath");
            source.relative_path = text_item(link, "relPath");
        }
        if (version >= 4) {
            // The date takes 4 bytes for the year, 4 single bytes and 8 for the seconds, 16 in
            // all. A record too short for it leaves the source's date fields at their defaults.
            if (reader.remaining() >= 16) {
                source.year = reader.read_u32();
                source.month = reader.read_u8();
                source.day = reader.read_u8();
                source.hour = reader.read_u8();
                source.minute = reader.read_u8();
                source.seconds = read_f64(reader);
            }
            if (reader.remaining() >= 8) {
                source.file_size = reader.read_u64();
            }
        }
    }
    // The trailing fields need both a high enough version and enough bytes left, so a record that
    // ends early is still accepted. Their order is fixed: child document id, modification time,
    // lock flag.
    if (version >= 5 && reader.remaining() >= 4) {
        source.child_document_id = read_descriptor_unicode_string(reader);
    }
    if (version >= 6 && reader.remaining() >= 8) {
        source.asset_mod_time = read_f64(reader);
    }
    if (version >= 7 && reader.remaining() >= 1) {
        source.asset_locked = reader.read_u8();
    }
    return source;
}

// Writes exactly four bytes, because the field has no length of its own: "ab" is padded with two
// spaces, and longer text is cut after its fourth character.
void write_four_characters(BigEndianWriter& writer, std::string_view text)
{
    for (std::size_t i = 0; i < 4; ++i) {
        writer.write_u8(i < text.size() ? static_cast<unsigned char>(text[i]) : 0x20);
    }
}

void write_unique_id(BigEndianWriter& writer, std::string_view id)
{
    // The length is stored in one byte, so a longer id is cut to 255 bytes to keep the count and
    // the bytes in agreement.
    const std::size_t length = std::min<std::size_t>(id.size(), 255);
    writer.write_u8(static_cast<std::uint8_t>(length));
    writer.write_bytes(ByteSpan(reinterpret_cast<const unsigned char*>(id.data()), length));
}

DescriptorValue long_item(std::int32_t value)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::Long;
    item.long_value = value;
    return item;
}

DescriptorValue text_value(std::string text)
{
    DescriptorValue item;
    item.kind = DescriptorValueKind::Text;
    item.text = std::move(text);
    return item;
}

// Fills both the key order and the item map, which must stay in step. The key is copied into the
// order list first, since the second statement moves it away.
void add_item(DescriptorObject& object, std::string key, DescriptorValue value)
{
    object.key_order.push_back(DescriptorKey{key, false});
    object.items[std::move(key)] = std::move(value);
}

Bytes embedded_record(const SmartObjectSource& source)
{
    BigEndianWriter writer;
    write_signature(writer, make_key("liFD"));
    writer.write_u32(7);
    write_unique_id(writer, source.uuid);
    write_descriptor_unicode_string(writer, source.name);
    write_four_characters(writer, source.file_type);
    write_four_characters(writer, source.creator);
    // Must equal the number of data bytes written below, because the reader takes exactly that
    // many; a source without data gets 0.
    writer.write_u64(source.data ? source.data->size() : 0);
    // Flag 0 says no descriptor follows, so the reader goes straight to the file data.
    writer.write_u8(0);
    if (source.data) {
        writer.write_bytes(*source.data);
    }
    // These three writes fill the trailing places that the reader expects from versions 5, 6 and
    // 7, in that order.
    writer.write_u32(0);
    write_f64(writer, 0.0);
    writer.write_u8(0);
    return std::move(writer.bytes());
}

Bytes external_record(const SmartObjectSource& source)
{
    BigEndianWriter writer;
    write_signature(writer, make_key("liFE"));
    writer.write_u32(7);
    write_unique_id(writer, source.uuid);
    write_descriptor_unicode_string(writer, source.name);
    write_four_characters(writer, source.file_type);
    // Four zero bytes take the place of the creator code, and the zero data length after them says
    // that no file content is stored in the record.
    writer.write_u32(0);
    writer.write_u64(0);
    // Flag 1 announces the word and the descriptor written next; read_source_fields skips over
    // both.
    writer.write_u8(1);

    DescriptorObject comp_info;
    comp_info.class_id = "null";
    add_item(comp_info, "compID", long_item(-1));
    add_item(comp_info, "originalCompID", long_item(-1));
    DescriptorObject open;
    open.class_id = "null";
    DescriptorValue comp_value;
    comp_value.kind = DescriptorValueKind::Object;
    comp_value.object = std::make_shared<DescriptorObject>(std::move(comp_info));
    add_item(open, "compInfo", std::move(comp_value));
    writer.write_u32(16);
    write_descriptor(writer, open);

    DescriptorObject link;
    link.class_id = "ExternalFileLink";
    link.class_id_long = true;
    add_item(link, "descVersion", long_item(static_cast<std::int32_t>(source.desc_version)));
    add_item(link, "Nm  ", text_value(source.name));
    add_item(link, "fullPath", text_value(source.full_path));
    add_item(link, "originalPath", text_value(source.original_path));
    add_item(link, "relPath", text_value(source.relative_path));
    // This word stands before the link descriptor, where the reader consumes four bytes before it
    // parses the paths.
    writer.write_u32(16);
    write_descriptor(writer, link);

    // From here the order and widths mirror the reader: 16 bytes of date, 8 of file size, then the
    // fields of versions 5 to 7.
    writer.write_u32(source.year);
    writer.write_u8(source.month);
    writer.write_u8(source.day);
    writer.write_u8(source.hour);
    writer.write_u8(source.minute);
    write_f64(writer, source.seconds);
    writer.write_u64(source.file_size);
    write_descriptor_unicode_string(writer, source.child_document_id);
    write_f64(writer, source.asset_mod_time);
    writer.write_u8(source.asset_locked);
    return std::move(writer.bytes());
}

// True when `raw` can be copied out as it is. An edited embedded or external source gives false
// and is rebuilt, as does any source without kept bytes.
bool written_from_kept_bytes(const SmartObjectSource& source)
{
    // An alias has no record form of its own: its kept bytes go back even
    // after an edit, so the link it names is never lost.
    return source.raw && (!source.reencode || source.kind == SmartObjectSourceKind::alias);
}

} // namespace

bool is_linked_layer_block_key(std::string_view key)
{
    // Only the first letter may vary in case and the fourth character is free: "lnk2" and "Lnk2"
    // match, "LNK2" does not.
    return key.size() == 4 && (key.substr(0, 3) == "lnk" || key.substr(0, 3) == "Lnk");
}

std::optional<std::vector<SmartObjectSource>> parse_linked_layer_records(ByteSpan payload,
                                                                         std::vector<std::size_t>* skipped)
{
    // Any standard exception, a failed allocation included, becomes an empty result, which keeps
    // the no-throw promise.
    try {
        BigEndianReader reader(payload);
        std::vector<SmartObjectSource> sources;
        // A record needs at least its 8-byte length. One to seven bytes left over end the loop and
        // make the whole payload fail below.
        while (reader.remaining() >= 8) {
            const std::size_t start = reader.position();
            const std::uint64_t length = reader.read_u64();
            if (length > reader.remaining()) {
                return std::nullopt;
            }
            const ByteSpan record = reader.read_span(static_cast<std::size_t>(length));
            // Records are padded to a multiple of 4: a length of 10 skips 2 bytes, a length of 12
            // none. The minimum lets the last record go without its padding.
            reader.skip(std::min<std::size_t>(static_cast<std::size_t>((4 - length % 4) % 4), reader.remaining()));
            SmartObjectSource source;
            // The fields are read from the record's own span, so a failure inside cannot disturb
            // the outer reader, which already stands at the next record.
            try {
                source = read_source_fields(record);
            } catch (const std::exception&) {
                // Kept as bytes only, under no uuid, so that no layer shows
                // it and an edited block still writes it back.
                source = SmartObjectSource{};
                source.reencode = false;
                // The type is taken from the raw bytes because the failed read left no kind
                // behind. Marked as an alias, the source is written from its kept bytes whatever
                // its `reencode` flag says.
                if (record.size() >= 4 && std::string_view(reinterpret_cast<const char*>(record.data()), 4) == "liFA") {
                    source.kind = SmartObjectSourceKind::alias;
                }
                if (skipped) {
                    // The source is not yet in the list, so the current size is the index it is
                    // about to get.
                    skipped->push_back(sources.size());
                }
            }
            // The kept bytes run from the length field through the padding, so the serializer can
            // copy them without adding either.
            source.raw = std::make_shared<const Bytes>(payload.begin() + static_cast<std::ptrdiff_t>(start),
                                                       payload.begin() + static_cast<std::ptrdiff_t>(reader.position()));
            sources.push_back(std::move(source));
        }
        if (reader.remaining() != 0) {
            return std::nullopt;
        }
        return sources;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<SmartObjectSource>> parse_linked_layer_block(ByteSpan payload)
{
    std::vector<std::size_t> skipped;
    std::optional<std::vector<SmartObjectSource>> sources = parse_linked_layer_records(payload, &skipped);
    // Stricter than the per-record parser: one unreadable record rejects the whole block, even
    // though the others were read.
    if (!skipped.empty()) {
        return std::nullopt;
    }
    return sources;
}

Bytes serialize_linked_layer_block(const SmartObjectLinkBlock& block)
{
    // The block's own bytes are reusable only while every source has its kept bytes and none is
    // flagged; a source added without `raw` counts as a change.
    bool unchanged = block.raw != nullptr;
    for (const SmartObjectSource& source : block.sources) {
        if (source.reencode || !source.raw) {
            unchanged = false;
        }
    }
    // An opaque block with kept bytes is returned as stored, whatever the state of its sources.
    if (unchanged || (block.opaque && block.raw)) {
        return *block.raw;
    }
    if (block.sources.empty()) {
        return block.raw ? *block.raw : Bytes{};
    }
    BigEndianWriter writer;
    for (const SmartObjectSource& source : block.sources) {
        // These bytes already hold the length and padding, so the framing below is bypassed.
        if (written_from_kept_bytes(source)) {
            writer.write_bytes(*source.raw);
            continue;
        }
        Bytes record;
        if (source.kind == SmartObjectSourceKind::embedded) {
            record = embedded_record(source);
        } else if (source.kind == SmartObjectSourceKind::external) {
            record = external_record(source);
        } else {
            continue;
        }
        // The stored length leaves out the padding. For a 10-byte record it is 10, followed by the
        // record and 2 zeros; the outer % 4 turns a padding of 4 into 0.
        writer.write_u64(record.size());
        writer.write_bytes(record);
        writer.write_zeros((4 - record.size() % 4) % 4);
    }
    return std::move(writer.bytes());
}

} // namespace velmor::psd

/*
 * Walks a PSD or PSB file from front to back and copies its parts into a PsdLayout that owns its
 * data. parse_psd_layout cuts the file into sections, each a Cursor with its own end, and the
 * helpers read records and blocks from them, so a bad length throws at the section's edge instead
 * of running into the next part. Order matters throughout: each length is read just before the
 * bytes it counts, and channel data can be read only once the records have listed the channel
 * lengths. Payloads and channel data are kept as stored, not decoded.
 */
#include "tests/formats/psd/support/psd_layout.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "formats/psd/primitives/big_endian.h"
#include "tests/formats/psd/support/fixture_blocks.h"

namespace velmor::psd::test {

namespace {

// A bounded big-endian reader over part of a byte vector. It keeps at_ <= end_ <= bytes_.size(),
// and the reading methods call need() before they touch a byte. It holds a reference, so the
// vector must outlive the cursor and those made by section().
class Cursor {
public:
    Cursor(std::vector<std::uint8_t> const& bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), at_(begin), end_(end)
    {
        if (end > bytes.size() || begin > end) {
            throw std::runtime_error("section runs past the file");
        }
    }

    // Reads up to eight bytes, most significant first: 01 02 gives 0x0102 = 258.
    std::uint64_t number(int size)
    {
        need(static_cast<std::size_t>(size));
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = (value << 8) | bytes_[at_++];
        }
        return value;
    }
    std::vector<std::uint8_t> take(std::uint64_t size)
    {
        need(size);
        std::vector<std::uint8_t> out(bytes_.begin() + std::ptrdiff_t(at_), bytes_.begin() + std::ptrdiff_t(at_ + size));
        at_ += size;
        return out;
    }
    std::string text(std::size_t size)
    {
        const std::vector<std::uint8_t> raw = take(size);
        return std::string(raw.begin(), raw.end());
    }
    // The next `size` bytes as a section of their own; this cursor moves past them.
    Cursor section(std::uint64_t size)
    {
        need(size);
        Cursor inner(bytes_, at_, at_ + size);
        at_ += size;
        return inner;
    }
    void skip(std::uint64_t size)
    {
        need(size);
        at_ += size;
    }
    std::uint8_t peek() const
    {
        need(1);
        return bytes_[at_];
    }
    std::size_t at() const { return at_; }
    std::size_t left() const { return end_ - at_; }

private:
    void need(std::uint64_t size) const
    {
        // Compares with what is left instead of adding to at_, since a huge 64-bit length from a
        // PSB could wrap the sum and pass.
        if (size > end_ - at_) {
            throw std::runtime_error("field runs past its section at byte " + std::to_string(at_));
        }
    }

    std::vector<std::uint8_t> const& bytes_;
    std::size_t at_;
    std::size_t end_;
};

// Layer edges may be negative: FF FF FF FF reads as -1.
std::int32_t signed32(Cursor& cursor)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(cursor.number(4)));
}

// One block: signature, key, the length field (eight bytes for the long
// form) and the payload it counts.
LayoutBlock read_block(Cursor& cursor, bool psb, const char* what)
{
    const std::string signature = cursor.text(4);
    if (signature != "8BIM" && signature != "8B64") {
        throw std::runtime_error(std::string(what) + " signature missing at byte " + std::to_string(cursor.at() - 4));
    }
    LayoutBlock block;
    block.key = cursor.text(4);
    // In a PSB the width of the length field depends on the key, so the key has to be read first.
    // The 8B64 signature asks for eight bytes in either kind of file.
    const bool long_length = signature == "8B64" || (psb && tagged_block_length_is_u64(block.key));
    block.length = cursor.number(long_length ? 8 : 4);
    block.payload = cursor.take(block.length);
    return block;
}

// Blocks follow each other by their length fields alone, as strict readers
// step through them: a length that leaves out padding derails the walk.
std::vector<LayoutBlock> read_blocks(Cursor& extra, bool psb, BlockSpacing spacing)
{
    std::vector<LayoutBlock> blocks;
    while (extra.left() > 0) {
        // Twelve bytes are the least a block can take: signature, key and a four-byte length.
        // Strict spacing has no such way out, so leftover bytes are read as a block and throw.
        if (spacing == BlockSpacing::tolerant && extra.left() < 12) {
            break; // padding at the end of the record
        }
        blocks.push_back(read_block(extra, psb, "tagged block"));
        // Only a zero byte is taken as padding. A block begins with the character 8, so when the
        // writer added no padding the next signature stays untouched.
        if (spacing == BlockSpacing::tolerant && blocks.back().length % 2 != 0 && extra.left() > 0 && extra.peek() == 0) {
            extra.skip(1);
        }
    }
    return blocks;
}

// The document-wide blocks: each padded to a multiple of four bytes that
// its length does not count.
std::vector<LayoutBlock> read_global_blocks(Cursor& section, bool psb)
{
    std::vector<LayoutBlock> blocks;
    while (section.left() >= 12) {
        blocks.push_back(read_block(section, psb, "document-wide block"));
        // A length of 10 is followed by two bytes of padding, a length of 8 by none. The limit to
        // what is left accepts a last block whose padding is cut off.
        section.skip(std::min<std::uint64_t>((4 - blocks.back().length % 4) % 4, section.left()));
    }
    return blocks;
}

// Reads one layer record, leaving each channel's compression and data empty for parse_psd_layout
// to fill in. The variable part is read through its own cursor, so the outer one lands on the next
// record whatever the blocks hold.
LayoutRecord read_record(Cursor& cursor, bool psb, BlockSpacing spacing)
{
    LayoutRecord record;
    record.top = signed32(cursor);
    record.left = signed32(cursor);
    record.bottom = signed32(cursor);
    record.right = signed32(cursor);
    const auto count = cursor.number(2);
    for (std::uint64_t i = 0; i < count; ++i) {
        LayoutChannel channel;
        // Ids are signed: FF FF becomes -1.
        channel.id = static_cast<std::int16_t>(cursor.number(2));
        channel.length = cursor.number(psb ? 8 : 4);
        record.channels.push_back(channel);
    }
    if (cursor.text(4) != "8BIM") {
        throw std::runtime_error("blend mode signature missing");
    }
    cursor.skip(8); // blend key, opacity, clipping, flags, filler
    record.extra_length = static_cast<std::uint32_t>(cursor.number(4));
    Cursor extra = cursor.section(record.extra_length);
    record.mask_data = extra.take(extra.number(4));
    extra.skip(extra.number(4)); // blending ranges
    const auto name_length = extra.number(1);
    record.name = extra.text(name_length);
    // The length byte and the name together fill a multiple of four: a name of 5 takes 6 bytes, so
    // 2 are skipped.
    extra.skip((4 - (name_length + 1) % 4) % 4);
    record.blocks = read_blocks(extra, psb, spacing);
    return record;
}

} // namespace

// Returns the first block with that key, or null. The pointer refers into blocks and lasts only as
// long as that vector is left unchanged.
LayoutBlock const* LayoutRecord::block(std::string const& key) const
{
    for (LayoutBlock const& candidate : blocks) {
        if (candidate.key == key) {
            return &candidate;
        }
    }
    return nullptr;
}

LayoutChannel const* LayoutRecord::channel(std::int16_t id) const
{
    for (LayoutChannel const& candidate : channels) {
        if (candidate.id == id) {
            return &candidate;
        }
    }
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> PsdLayout::resource(std::uint16_t id) const
{
    for (auto const& [resource_id, payload] : resources) {
        if (resource_id == id) {
            return payload;
        }
    }
    return std::nullopt;
}

// Throws when no name matches, so callers need no null check. The reference points into records.
LayoutRecord const& PsdLayout::record(std::string const& name) const
{
    for (LayoutRecord const& candidate : records) {
        if (candidate.name == name) {
            return candidate;
        }
    }
    throw std::runtime_error("no layer record named " + name);
}

PsdLayout parse_psd_layout(std::vector<std::uint8_t> const& file, BlockSpacing spacing)
{
    Cursor cursor(file, 0, file.size());
    if (cursor.text(4) != "8BPS") {
        throw std::runtime_error("not a PSD file");
    }
    PsdLayout layout;
    // Version 2 marks a PSB, which widens the section and channel lengths read below to eight
    // bytes.
    layout.psb = cursor.number(2) == 2;
    cursor.skip(6);
    layout.channels = static_cast<std::uint16_t>(cursor.number(2));
    cursor.skip(12); // height, width, depth, mode
    cursor.skip(cursor.number(4)); // colour mode data
    Cursor resources = cursor.section(cursor.number(4));
    while (resources.left() > 0) {
        if (resources.text(4) != "8BIM") {
            throw std::runtime_error("image resource signature missing");
        }
        const auto id = static_cast<std::uint16_t>(resources.number(2));
        const auto name_length = resources.number(1);
        // The name and its length byte together take an even number of bytes: an empty name skips
        // 1, a name of 4 skips 5.
        resources.skip(name_length + (name_length + 1) % 2);
        const auto size = resources.number(4);
        layout.resources.emplace_back(id, resources.take(size));
        // The padding byte after an odd payload is not counted in its size.
        resources.skip(size % 2);
    }
    const int length_size = layout.psb ? 8 : 4;
    Cursor layer_and_mask = cursor.section(cursor.number(length_size));
    // A file without layer data is valid here and gives a layout with only its header fields and
    // resources.
    if (layer_and_mask.left() == 0) {
        return layout;
    }
    const std::uint64_t info_length = layer_and_mask.number(length_size);
    Cursor info = layer_and_mask.section(info_length);
    if (info_length % 2 != 0 && layer_and_mask.left() > 0) {
        layer_and_mask.skip(1);
    }
    if (layer_and_mask.left() >= 4) {
        layer_and_mask.skip(layer_and_mask.number(4)); // global layer mask information
        // Read before the check for empty layer info, because a file without layers can still
        // carry document-wide blocks.
        layout.global_blocks = read_global_blocks(layer_and_mask, layout.psb);
    }
    if (info.left() == 0) {
        return layout;
    }
    layout.record_count = static_cast<std::int16_t>(info.number(2));
    // The sign is only a flag, so the number of records is the magnitude: -3 means three records.
    // Negating happens in int, where even -32768 fits.
    const int count = layout.record_count < 0 ? -layout.record_count : layout.record_count;
    for (int i = 0; i < count; ++i) {
        layout.records.push_back(read_record(info, layout.psb, spacing));
    }
    // The image data follows the last record, in the order of the records and of the channels
    // within each, so it needs a second pass over the same lists.
    for (LayoutRecord& record : layout.records) {
        for (LayoutChannel& channel : record.channels) {
            // The length includes the two-byte compression word. A smaller value would wrap in the
            // subtraction below; exactly 2 gives empty data.
            if (channel.length < 2) {
                throw std::runtime_error("channel shorter than its compression word in " + record.name);
            }
            channel.compression = static_cast<std::uint16_t>(info.number(2));
            channel.data = info.take(channel.length - 2);
        }
    }
    return layout;
}

std::vector<std::uint8_t> read_fixture_bytes(std::filesystem::path const& relative)
{
    std::ifstream in(psd_fixture_dir() / relative, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + relative.string());
    }
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace velmor::psd::test

/*
 * Edits the cached smart-filter records held in a document's blocks, addressing each by an id that
 * must be unique across all blocks. The editing methods check everything first, so a false result
 * means nothing changed. After an edit they drop the touched block's `raw`, since those bytes no
 * longer match its records, and recompute the `unique` flags of the whole store. One opaque block
 * stops lookups and edits alike, because the ids inside it are unknown.
 */
#include "core/model/smart_filter_effects_store.h"

#include <cstddef>
#include <map>
#include <optional>
#include <utility>

namespace velmor {
namespace {

bool any_block_opaque(std::vector<SmartFilterEffectsBlock> const& blocks)
{
    for (auto const& block : blocks) {
        if (block.opaque)
            return true;
    }
    return false;
}

std::size_t count_records_with_id(std::vector<SmartFilterEffectsBlock> const& blocks, std::string_view id)
{
    std::size_t count = 0;
    for (auto const& block : blocks) {
        for (auto const& record : block.records) {
            if (record.id == id)
                ++count;
        }
    }
    return count;
}

// The record's body range lies inside its buffer and its spelled id is
// known, so a writer can rebuild the record from it.
bool usable_as_source(SmartFilterEffectsRecord const& record)
{
    if (!record.raw || record.raw_id.empty())
        return false;
    std::uint64_t const size = record.raw->size();
    // Subtracting avoids the wrap-around that adding offset and length could cause. With 100 bytes
    // and offset 90, a length of 10 passes and 11 fails.
    return record.body_offset <= size && record.body_length <= size - record.body_offset;
}

bool is_filter_effects_key(std::string_view key)
{
    return key == "FEid" || key == "FXid";
}

bool is_known_version(std::uint32_t version)
{
    return version >= 1 && version <= 3;
}

// Indexes rather than pointers, so a position stays usable when a vector reallocates; inserting or
// erasing in front of it still shifts it.
struct RecordPosition {
    std::size_t block = 0;
    std::size_t record = 0;
};

// Where the single record with this id sits; nothing when there is none or
// more than one.
std::optional<RecordPosition> locate_unique(std::vector<SmartFilterEffectsBlock> const& blocks,
                                            std::string_view id)
{
    std::optional<RecordPosition> found;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        auto const& records = blocks[b].records;
        for (std::size_t r = 0; r < records.size(); ++r) {
            if (records[r].id != id)
                continue;
            // A second match settles the answer, so the search ends without visiting the rest.
            if (found)
                return std::nullopt;
            found = RecordPosition{b, r};
        }
    }
    return found;
}

// A record repeats its block's key, version and length form; this keeps the two in agreement when
// a record enters a block.
void take_block_identity(SmartFilterEffectsRecord& record, SmartFilterEffectsBlock const& block)
{
    record.block_key = block.key;
    record.block_version = block.version;
    record.block_long_length = block.long_length;
}

SmartFilterEffectsBlock new_block(std::string key, std::uint32_t version, bool long_length)
{
    SmartFilterEffectsBlock block;
    block.key = std::move(key);
    block.version = version;
    block.long_length = long_length;
    return block;
}

void refresh_unique_flags(std::vector<SmartFilterEffectsBlock>& blocks)
{
    bool const opaque = any_block_opaque(blocks);
    // The keys are views into the records' own ids, so no id may change while the map is in use.
    // The second loop writes only the flags.
    std::map<std::string_view, std::size_t> uses;
    for (auto const& block : blocks) {
        for (auto const& record : block.records)
            ++uses[record.id];
    }
    for (auto& block : blocks) {
        // All records are revisited because one change can affect others: adding a second "a" also
        // clears the flag of the first.
        for (auto& record : block.records)
            record.unique = !opaque && !record.id.empty() && uses[record.id] == 1;
    }
}

} // namespace

void SmartFilterEffectsStore::add_block(SmartFilterEffectsBlock block)
{
    // Duplicate ids and opaque blocks are accepted here, and `raw` stays as given. Their effect
    // shows in the flags and in what later lookups and edits refuse.
    blocks.push_back(std::move(block));
    refresh_unique_flags(blocks);
}

SmartFilterEffectsRecord const* SmartFilterEffectsStore::find_unique(std::string_view id) const
{
    if (id.empty() || blocks.empty() || any_block_opaque(blocks))
        return nullptr;
    auto const position = locate_unique(blocks, id);
    if (!position)
        return nullptr;
    // Points into the vectors, so adding or removing blocks or records can invalidate it.
    return &blocks[position->block].records[position->record];
}

SmartFilterEffectsRecord* SmartFilterEffectsStore::find_unique(std::string_view id)
{
    // The cast is sound because this overload runs on a non-const store; it lets both forms share
    // one lookup.
    return const_cast<SmartFilterEffectsRecord*>(std::as_const(*this).find_unique(id));
}

bool SmartFilterEffectsStore::clone_rekey(std::string_view id, std::string new_id)
{
    // The new id must be unused, which also rules out cloning a record onto its own id.
    if (id.empty() || new_id.empty() || count_records_with_id(blocks, new_id) != 0)
        return false;
    if (blocks.empty() || any_block_opaque(blocks))
        return false;
    auto const position = locate_unique(blocks, id);
    if (!position)
        return false;
    auto& block = blocks[position->block];
    // Copied out before the insertion, which may move the source record. The body bytes stay
    // shared through `raw`.
    SmartFilterEffectsRecord copy = block.records[position->record];
    if (!usable_as_source(copy))
        return false;
    // `raw_id` keeps the old spelling, because the shared body still begins with it; the
    // difference tells a writer to substitute the new id.
    copy.id = std::move(new_id);
    copy.unique = true;
    block.raw = nullptr;
    block.records.insert(block.records.begin() + static_cast<std::ptrdiff_t>(position->record + 1),
                         std::move(copy));
    refresh_unique_flags(blocks);
    return true;
}

bool SmartFilterEffectsStore::adopt(SmartFilterEffectsRecord const& record, std::string new_id)
{
    // Only the new id has to be free; the record's own id may already occur here and then guides
    // the placement.
    if (new_id.empty() || count_records_with_id(blocks, new_id) != 0)
        return false;
    if (!usable_as_source(record) || any_block_opaque(blocks))
        return false;
    if (!is_filter_effects_key(record.block_key) || !is_known_version(record.block_version))
        return false;

    // A record that already has a sister in a matching block (the same
    // source id) goes right after it; otherwise to the end of the first
    // matching block, or into a new one.
    std::optional<std::size_t> first_candidate;
    std::optional<RecordPosition> sister;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        auto const& block = blocks[b];
        // The length form is not compared, so the chosen block may differ in it from the record.
        if (block.opaque || block.key != record.block_key || block.version != record.block_version)
            continue;
        if (!first_candidate)
            first_candidate = b;
        for (std::size_t r = 0; r < block.records.size(); ++r) {
            if (block.records[r].id != record.id)
                continue;
            // Two sisters leave no single place to insert. Refusing here is still clean, since no
            // block has been touched yet.
            if (sister)
                return false;
            // The insertion index, one past the sister: a sister at 2 gives 3.
            sister = RecordPosition{b, r + 1};
        }
    }
    RecordPosition target;
    if (sister) {
        target = *sister;
    } else if (first_candidate) {
        target = RecordPosition{*first_candidate, blocks[*first_candidate].records.size()};
    } else {
        blocks.push_back(new_block(record.block_key, record.block_version, record.block_long_length));
        target = RecordPosition{blocks.size() - 1, 0};
    }

    auto& block = blocks[target.block];
    SmartFilterEffectsRecord copy = record;
    // Overwrites the source block's values, which matters when the length forms differ.
    take_block_identity(copy, block);
    copy.id = std::move(new_id);
    copy.unique = true;
    block.raw = nullptr;
    block.records.insert(block.records.begin() + static_cast<std::ptrdiff_t>(target.record), std::move(copy));
    refresh_unique_flags(blocks);
    return true;
}

bool SmartFilterEffectsStore::upsert_authored(SmartFilterEffectsRecord record)
{
    if (record.id.empty() || !usable_as_source(record))
        return false;

    std::optional<RecordPosition> existing;
    if (!blocks.empty()) {
        if (any_block_opaque(blocks))
            return false;
        std::size_t const count = count_records_with_id(blocks, record.id);
        // With several records of this id, there is no telling which one to replace.
        if (count > 1)
            return false;
        if (count == 1)
            existing = locate_unique(blocks, record.id);
    }

    SmartFilterEffectsBlock* target = nullptr;
    // An existing record is replaced where it stands, whatever its block's key and version. A new
    // one goes to the end of the first plain "FEid" version 3 block.
    if (existing) {
        target = &blocks[existing->block];
    } else {
        for (auto& block : blocks) {
            if (!block.opaque && block.key == "FEid" && block.version == 3 && !block.long_length) {
                target = &block;
                break;
            }
        }
        if (!target) {
            blocks.push_back(new_block("FEid", 3, false));
            // Taken after push_back, which may move the blocks and would leave an earlier pointer
            // dangling.
            target = &blocks.back();
        }
    }

    take_block_identity(record, *target);
    // Equal ids mean a writer substitutes nothing, so the body passed in must already begin with
    // this id.
    record.raw_id = record.id;
    record.unique = true;
    target->raw = nullptr;
    if (existing)
        target->records[existing->record] = std::move(record);
    else
        target->records.push_back(std::move(record));
    refresh_unique_flags(blocks);
    return true;
}

bool SmartFilterEffectsStore::remove(std::string_view id)
{
    if (id.empty() || blocks.empty() || any_block_opaque(blocks))
        return false;
    auto const position = locate_unique(blocks, id);
    if (!position)
        return false;
    auto& block = blocks[position->block];
    block.records.erase(block.records.begin() + static_cast<std::ptrdiff_t>(position->record));
    block.raw = nullptr;
    // A block left without records is dropped entirely. The reference `block` must not be used
    // after this erase.
    if (block.records.empty())
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(position->block));
    refresh_unique_flags(blocks);
    return true;
}

} // namespace velmor

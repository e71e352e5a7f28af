/*
 * Looks up, adds, removes and copies the linked-file sources of a document, which sit inside
 * blocks. Adding or removing a source also drops the owning block's `raw` bytes, which tells a
 * writer to rebuild that block, while the other blocks keep theirs.
 * collect_referenced_smart_object_sources walks a layer tree and gathers copies of the sources it
 * shows, in the form that adopt takes.
 */
#include "core/model/smart_object_store.h"

#include "core/model/layer.h"
#include "core/model/random_id.h"
#include "core/model/smart_object_metadata.h"

#include <algorithm>
#include <utility>

namespace velmor {
namespace {

// New sources go into the first readable "lnk2" block, or a new one; the
// chosen block is then rebuilt from its sources when written.
SmartObjectLinkBlock& block_for_new_source(std::vector<SmartObjectLinkBlock>& blocks)
{
    for (auto& block : blocks) {
        if (block.key == "lnk2" && !block.opaque) {
            // Cleared as soon as the block is chosen, so call this only when a source is certain
            // to be added.
            block.raw = nullptr;
            return block;
        }
    }
    // A default block already has the key "lnk2" and no `raw`.
    blocks.emplace_back();
    return blocks.back();
}

bool holds_source(std::vector<SmartObjectSource> const& sources, std::string_view uuid)
{
    return std::any_of(sources.begin(), sources.end(),
                       [uuid](SmartObjectSource const& source) { return source.uuid == uuid; });
}

} // namespace

SmartObjectSource const* SmartObjectStore::find(std::string_view uuid) const
{
    // Records a reader could not decode are kept under no uuid, for writing
    // back only: nothing may find them.
    if (uuid.empty())
        return nullptr;
    for (auto const& block : blocks) {
        for (auto const& source : block.sources) {
            if (source.uuid == uuid)
                return &source;
        }
    }
    return nullptr;
}

SmartObjectSource* SmartObjectStore::find(std::string_view uuid)
{
    // The cast is sound because this overload runs on a non-const store. The lookup leaves the
    // block's `raw` as it was.
    return const_cast<SmartObjectSource*>(std::as_const(*this).find(uuid));
}

SmartObjectSource& SmartObjectStore::add_embedded(std::string uuid, std::string name, std::string file_type,
                                                  SharedBytes bytes)
{
    SmartObjectSource source;
    source.kind = SmartObjectSourceKind::embedded;
    source.uuid = std::move(uuid);
    source.name = std::move(name);
    source.file_type = std::move(file_type);
    source.data = std::move(bytes);
    SmartObjectLinkBlock& block = block_for_new_source(blocks);
    block.sources.push_back(std::move(source));
    // The reference points into the block's vector, so adding or removing a source there can
    // invalidate it.
    return block.sources.back();
}

bool SmartObjectStore::remove(std::string_view uuid)
{
    for (auto& block : blocks) {
        auto const found = std::find_if(block.sources.begin(), block.sources.end(),
                                        [uuid](SmartObjectSource const& source) { return source.uuid == uuid; });
        if (found != block.sources.end()) {
            block.sources.erase(found);
            block.raw = nullptr;
            return true;
        }
    }
    return false;
}

void SmartObjectStore::adopt(SmartObjectSource const& source)
{
    // Every block is searched before block_for_new_source runs, so a duplicate leaves the store
    // and its `raw` bytes unchanged.
    if (std::any_of(blocks.begin(), blocks.end(),
                    [&](SmartObjectLinkBlock const& block) { return holds_source(block.sources, source.uuid); }))
        return;
    block_for_new_source(blocks).sources.push_back(source);
}

void collect_referenced_smart_object_sources(Layer const& layer, SmartObjectStore const& store,
                                             std::vector<SmartObjectSource>& out)
{
    auto const entry = layer.metadata().find(smart_object_key);
    if (entry != layer.metadata().end()) {
        SmartObjectSource const* source = store.find(entry->second);
        // Checking `out` itself lets a caller pass the same vector for several layers without
        // duplicates. A uuid missing from the store is skipped, and the children are still
        // visited.
        if (source && !holds_source(out, entry->second))
            out.push_back(*source);
    }
    for (auto const& child : layer.children())
        collect_referenced_smart_object_sources(child, store, out);
}

std::string generate_smart_object_uuid()
{
    // Seeded once, on the first call; later calls continue the same sequence.
    static std::mt19937_64 engine = detail::engine_seeded_from_system_random_device();
    std::string id = detail::random_uuid_text(engine);
    // Index 19 is the first digit of the fourth group (8+1+4+1+4+1), where a UUID holds its
    // variant. The mask yields 0 to 3, so 2 picks 'a'.
    id[19] = "89ab"[engine() & 3];
    return id;
}

} // namespace velmor

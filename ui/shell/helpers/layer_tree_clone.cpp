/*
 * Copies a layer and everything below it so that the copy can stand in the same document as its
 * source. The public clone function prepares an id allocator and a snapshot of the effects store,
 * then a recursive helper copies each layer before its children and gives up at the first failure.
 * A separate check walks the same tree without changing anything, so a caller can learn beforehand
 * whether the effect records are there.
 */
#include "ui/shell/helpers/layer_tree_clone.h"

#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_store.h"

#include <limits>

namespace velmor::ui {

namespace {

constexpr std::uint32_t highest_id = std::numeric_limits<std::uint32_t>::max();

// Wraps from the highest id to 1, skipping 0, which is never handed out.
std::uint32_t after(std::uint32_t id)
{
    return id == highest_id ? 1 : id + 1;
}

void collect_ids(Layer const& layer, std::set<std::uint32_t>& ids)
{
    if (std::optional<std::uint32_t> const id = photoshop_layer_id(layer)) {
        ids.insert(*id);
    }
    for (Layer const& child : layer.children()) {
        collect_ids(child, ids);
    }
}

// Reads on past the first match to notice a duplicate. The result points into `pending`, so it
// holds only while that vector is unchanged.
SmartFilterEffectsRecord const* single_pending_record(
    std::vector<SmartFilterEffectsRecord> const& pending, std::string const& id)
{
    SmartFilterEffectsRecord const* found = nullptr;
    for (SmartFilterEffectsRecord const& record : pending) {
        if (record.id == id) {
            if (found != nullptr) {
                return nullptr; // two with the same id: neither is the one
            }
            found = &record;
        }
    }
    return found;
}

bool record_clonable(SmartFilterEffectsRecord const* record)
{
    // The offset is checked against the size first, so the unsigned subtraction cannot wrap. With
    // 100 bytes and an offset of 40, a length of 60 passes and 61 fails.
    return record != nullptr && !record->raw_id.empty() && record->raw != nullptr
        && record->raw->size() >= record->body_offset
        && record->raw->size() - record->body_offset >= record->body_length;
}

std::optional<Layer> clone_subtree(Document& document, Layer const& source,
    std::vector<SmartFilterEffectsRecord> const* pending, PhotoshopLayerIdAllocator& allocator)
{
    Layer copy = source.clone_with_id(document.allocate_layer_id());
    // The loop below adds each child as a clone with its own new ids; children left here from the
    // source would stand beside them.
    copy.children().clear();
    if (photoshop_layer_id(source)) {
        std::optional<std::uint32_t> const id = allocator.allocate();
        if (!id) {
            return std::nullopt;
        }
        set_photoshop_layer_id(copy, *id);
    }
    std::string const old_uuid = smart_object_placed_uuid(source);
    if (layer_is_smart_object(source) && !old_uuid.empty()) {
        std::string const new_uuid = generate_smart_object_uuid();
        if (source.smart_filter_stack() != nullptr) {
            SmartFilterEffectsStore& store = document.metadata().smart_filter_effects;
            if (pending != nullptr) {
                SmartFilterEffectsRecord const* record = single_pending_record(*pending, old_uuid);
                // The record must go into the store under the same new UUID the layer is given
                // below, or the copy would not find its effects.
                if (record == nullptr || !store.adopt(*record, new_uuid)) {
                    return std::nullopt;
                }
            } else if (!store.clone_rekey(old_uuid, new_uuid)) {
                return std::nullopt;
            }
        }
        copy.metadata()["velmor.smart_object.placed"] = new_uuid;
        mark_layer_smart_object_block_dirty(copy);
    }
    for (Layer const& child : source.children()) {
        std::optional<Layer> child_copy = clone_subtree(document, child, pending, allocator);
        if (!child_copy) {
            return std::nullopt;
        }
        copy.add_child(std::move(*child_copy));
    }
    return copy;
}

} // namespace

PhotoshopLayerIdAllocator PhotoshopLayerIdAllocator::from_document(Document const& document)
{
    PhotoshopLayerIdAllocator allocator;
    for (Layer const& layer : document.layers()) {
        collect_ids(layer, allocator.used_ids);
    }
    // Ids 5 and 9 make the search start at 10. When the highest possible id is taken, it starts at
    // 1 and looks for gaps instead.
    if (!allocator.used_ids.empty() && *allocator.used_ids.rbegin() != highest_id) {
        allocator.next_id = *allocator.used_ids.rbegin() + 1;
    }
    return allocator;
}

std::optional<std::uint32_t> PhotoshopLayerIdAllocator::allocate()
{
    // One more try than there are used ids is enough to meet a free one, as the candidates differ.
    // With 1, 2 and the highest id used, the search from 1 finds 3 on its third of four tries.
    std::size_t const attempts = used_ids.size() + 1;
    std::uint32_t candidate = next_id == 0 ? 1 : next_id;
    for (std::size_t i = 0; i < attempts; ++i) {
        next_id = after(candidate);
        if (used_ids.insert(candidate).second) {
            return candidate;
        }
        candidate = next_id;
    }
    return std::nullopt;
}

bool smart_filter_records_available_for_clone(Layer const& layer, SmartFilterEffectsStore const& store,
    std::vector<SmartFilterEffectsRecord> const* pending)
{
    if (layer.smart_filter_stack() != nullptr) {
        std::string const uuid = smart_object_placed_uuid(layer);
        SmartFilterEffectsRecord const* record =
            pending != nullptr ? single_pending_record(*pending, uuid) : store.find_unique(uuid);
        if (uuid.empty() || !record_clonable(record)) {
            return false;
        }
    }
    for (Layer const& child : layer.children()) {
        if (!smart_filter_records_available_for_clone(child, store, pending)) {
            return false;
        }
    }
    return true;
}

std::optional<Layer> clone_layer_tree_with_document_ids(Document& document, Layer const& source,
    std::vector<SmartFilterEffectsRecord> const* pending, PhotoshopLayerIdAllocator* allocator)
{
    // An allocator made here knows only the ids in the document. A caller cloning several layers
    // before inserting them needs to pass one shared allocator, or two detached copies could get
    // the same Photoshop id.
    PhotoshopLayerIdAllocator own;
    if (allocator == nullptr) {
        own = PhotoshopLayerIdAllocator::from_document(document);
        allocator = &own;
    }
    // Records adopted for layers copied before a failure would otherwise stay
    // in the store and be saved with the document, belonging to nothing.
    SmartFilterEffectsStore const store_before = document.metadata().smart_filter_effects;
    std::optional<Layer> copy = clone_subtree(document, source, pending, *allocator);
    // Only the store is put back; ids already drawn from the allocator stay marked as used.
    if (!copy) {
        document.metadata().smart_filter_effects = store_before;
    }
    return copy;
}

} // namespace velmor::ui

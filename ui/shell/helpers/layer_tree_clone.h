#pragma once

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/model/smart_filter_effects.h"
#include "core/model/smart_filter_effects_store.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace velmor::ui {

// Hands out Photoshop layer ids (the 32-bit "lyid" numbers) that no layer of
// the document uses yet, nor any id handed out before. 0 is never given.
struct PhotoshopLayerIdAllocator {
    std::set<std::uint32_t> used_ids;
    std::uint32_t next_id = 1;

    static PhotoshopLayerIdAllocator from_document(Document const& document);
    std::optional<std::uint32_t> allocate();
};

// Whether every smart-filter stack in the layer's tree has a whole effect
// record to copy: in `pending` (records travelling with copied layers) when
// given, else in the store.
bool smart_filter_records_available_for_clone(Layer const& layer, SmartFilterEffectsStore const& store,
    std::vector<SmartFilterEffectsRecord> const* pending);

// A detached copy of the subtree for the same document: new layer ids at every
// level, fresh Photoshop layer ids, new placed UUIDs for smart objects with
// their effect records copied under them. Nothing when any part cannot be
// copied; the document's store is then as it was before the call.
std::optional<Layer> clone_layer_tree_with_document_ids(Document& document, Layer const& source,
    std::vector<SmartFilterEffectsRecord> const* pending, PhotoshopLayerIdAllocator* allocator);

} // namespace velmor::ui

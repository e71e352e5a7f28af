#pragma once

#include "core/model/smart_object_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmor {

class Layer;

// The document's smart-object sources, kept in their linked-layer blocks so
// that untouched blocks write back byte for byte. Refusals return false or
// null; nothing here throws for its own reasons.
struct SmartObjectStore {
    std::vector<SmartObjectLinkBlock> blocks;

    bool empty() const { return blocks.empty(); }

    // The first source with this uuid, blocks and sources in order; null when
    // absent or empty. Valid until the store next changes.
    SmartObjectSource const* find(std::string_view uuid) const;
    SmartObjectSource* find(std::string_view uuid);

    // Appends a new embedded source; the uuid is not checked for reuse, so
    // callers pass a fresh generate_smart_object_uuid().
    SmartObjectSource& add_embedded(std::string uuid, std::string name, std::string file_type,
                                    SharedBytes bytes);
    // Removes the first source with this uuid; its block stays, even empty.
    bool remove(std::string_view uuid);
    // Stores a copy unless a source with the same uuid is already stored.
    void adopt(SmartObjectSource const& source);
};

// Appends, once each, the stored sources the layer and its descendants show,
// in depth-first order.
void collect_referenced_smart_object_sources(Layer const& layer, SmartObjectStore const& store,
                                             std::vector<SmartObjectSource>& out);

// A new id of UUID shape: 36 lower-case hex digits and dashes, with index 19
// one of 8, 9, a, b.
std::string generate_smart_object_uuid();

} // namespace velmor

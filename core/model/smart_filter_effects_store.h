#pragma once

#include "core/model/smart_filter_effects.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The document's cached smart-filter results, kept block by block so that an
// untouched block writes back byte for byte. Edits refuse by returning false
// and leaving the store as it was; they never throw.
struct SmartFilterEffectsStore {
    std::vector<SmartFilterEffectsBlock> blocks;

    bool empty() const { return blocks.empty(); }

    // Appends the block as given, then refreshes the records' unique flags.
    void add_block(SmartFilterEffectsBlock block);

    // The one record with this id; null when the id is empty, missing,
    // repeated, or any block is opaque. Valid until the store next changes.
    SmartFilterEffectsRecord const* find_unique(std::string_view id) const;
    SmartFilterEffectsRecord* find_unique(std::string_view id);

    // Copies the record found by `id` under `new_id`, directly after it.
    bool clone_rekey(std::string_view id, std::string new_id);
    // Stores a copy of a record from another document under `new_id`.
    bool adopt(SmartFilterEffectsRecord const& record, std::string new_id);
    // Stores a freshly authored record, replacing the one with the same id.
    bool upsert_authored(SmartFilterEffectsRecord record);
    // Deletes the record found by `id`; a block left empty goes with it.
    bool remove(std::string_view id);
};

} // namespace velmor

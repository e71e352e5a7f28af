#pragma once

#include "core/pixels/rect.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmor {

using SharedBytes = std::shared_ptr<std::vector<std::uint8_t> const>;

// The mask stored with a cached smart-filter result: 8 bits per pixel,
// bounds.width * bounds.height bytes.
struct SmartFilterEffectsMaskPlane {
    Rect bounds;
    SharedBytes pixels;
};

// One cached smart-filter result of a smart object, keyed by the object's
// placed-layer id. The body lives in `raw` (for a record read from a file, the
// whole block's bytes, shared with its sister records) at
// [body_offset, body_offset + body_length).
struct SmartFilterEffectsRecord {
    std::string block_key = "FEid";
    std::uint32_t block_version = 3;
    bool block_long_length = false;
    std::string id;
    // The id as spelled at the start of the body; a writer substitutes `id`
    // for it when the two differ.
    std::string raw_id;
    std::uint32_t record_version = 0;
    SharedBytes raw;
    std::uint64_t body_offset = 0;
    std::uint64_t body_length = 0;
    Rect bounds;
    std::uint32_t depth = 0;
    std::uint32_t channel_count = 0;
    bool planes_valid = false;
    bool has_mask = false;
    std::optional<SmartFilterEffectsMaskPlane> mask;
    bool decoded = false;
    // True exactly when `id` is non-empty and no other record of the store
    // has it; the store keeps it up to date.
    bool unique = false;
};

inline constexpr std::uint64_t block_made_by_program = std::numeric_limits<std::uint64_t>::max();

// One "FEid" or "FXid" global block of a Photoshop document.
struct SmartFilterEffectsBlock {
    std::string key;
    bool long_length = false;
    // Position among the file's global blocks, so a writer can put it back.
    std::uint64_t source_index = block_made_by_program;
    std::uint32_t version = 3;
    std::vector<SmartFilterEffectsRecord> records;
    // The bytes as read; null once the block was edited, so a writer
    // regenerates it from `records`.
    SharedBytes raw;
    // Not understood: no records, written back from `raw` verbatim.
    bool opaque = false;
};

} // namespace velmor

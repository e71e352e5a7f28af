#pragma once

#include "core/model/smart_filter_effects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmor {

// Stored in documents: the numbers never change.
enum class SmartObjectSourceKind : std::uint32_t {
    embedded = 0, // "liFD"
    external = 1, // "liFE"
    alias = 2,    // "liFA"
};

// One linked-file record: the file a smart object shows, embedded in the
// document or linked by path. Copies share the byte buffers.
struct SmartObjectSource {
    SmartObjectSourceKind kind = SmartObjectSourceKind::embedded;
    // The value of "velmor.smart_object" on every layer that shows it.
    std::string uuid;
    std::string name;
    std::string file_type;
    std::string creator = "8BIM";
    SharedBytes data;
    std::string full_path;
    std::string original_path;
    std::string relative_path;
    std::uint32_t desc_version = 2;
    std::uint32_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    double seconds = 0;
    std::uint64_t file_size = 0;
    std::string child_document_id;
    double asset_mod_time = 0;
    std::uint8_t asset_locked = 0;
    // The record's bytes as read.
    SharedBytes raw;
    // Write from the fields rather than from `raw`.
    bool reencode = true;
};

// One linked-layer global block ("lnk2" and its sister keys).
struct SmartObjectLinkBlock {
    std::string key = "lnk2";
    bool long_length = false;
    std::uint64_t source_index = block_made_by_program;
    std::vector<SmartObjectSource> sources;
    // The bytes as read; null once the store changed the block, so a writer
    // rebuilds it from `sources`.
    SharedBytes raw;
    // Not understood: no sources, written back from `raw` verbatim.
    bool opaque = false;
};

} // namespace velmor

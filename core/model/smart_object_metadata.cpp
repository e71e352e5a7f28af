/*
 * Reads, writes and erases the smart-object state that a layer carries as string metadata. The
 * presence of the base key decides whether a layer counts as a smart object, and the lock value
 * then separates linked and preview-only layers from the rest. Corner transforms travel as text
 * through a matching serialize and parse pair. Stripping a layer clears the metadata first and
 * then drops the kept placed-layer blocks.
 */
#include "core/model/smart_object_metadata.h"

#include "core/model/layer.h"
#include "core/model/metadata_numbers.h"

#include <algorithm>
#include <cstring>

namespace velmor {
namespace {

// A missing key and an empty value both come back as an empty string; has_metadata tells them
// apart.
std::string metadata_value(Layer const& layer, char const* key)
{
    auto const entry = layer.metadata().find(key);
    return entry == layer.metadata().end() ? std::string() : entry->second;
}

bool has_metadata(Layer const& layer, char const* key)
{
    return layer.metadata().count(key) != 0;
}

// The comparison is case-sensitive, so "PlLd" and "plLd" are listed as separate keys.
bool is_placed_layer_block(std::string const& key)
{
    return key == "SoLd" || key == "SoLE" || key == "PlLd" || key == "plLd";
}

} // namespace

bool layer_is_smart_object(Layer const& layer)
{
    return has_metadata(layer, smart_object_key);
}

std::string smart_object_source_uuid(Layer const& layer)
{
    return metadata_value(layer, smart_object_key);
}

std::string smart_object_placed_uuid(Layer const& layer)
{
    return metadata_value(layer, smart_object_placed_key);
}

std::string smart_object_lock_reason(Layer const& layer)
{
    return metadata_value(layer, smart_object_lock_key);
}

bool smart_object_is_preview_only(Layer const& layer)
{
    if (!layer_is_smart_object(layer)) {
        return false;
    }
    std::string const reason = smart_object_lock_reason(layer);
    // Lock "warp" gives true; "external" or no lock gives false.
    return !reason.empty() && reason != smart_object_linked_lock_reason;
}

bool smart_object_is_linked(Layer const& layer)
{
    return layer_is_smart_object(layer) && smart_object_lock_reason(layer) == smart_object_linked_lock_reason;
}

bool layer_smart_object_block_dirty(Layer const& layer)
{
    return has_metadata(layer, smart_object_block_dirty_key);
}

void mark_layer_smart_object_block_dirty(Layer& layer)
{
    // Tested before the mutable metadata() call below, because that call counts as a change to the
    // layer.
    if (!layer_is_smart_object(layer) || layer_smart_object_block_dirty(layer))
        return;
    layer.metadata().emplace(smart_object_block_dirty_key, "1");
}

std::string serialize_smart_object_transform(std::array<double, 8> const& corners)
{
    std::string text;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (i > 0)
            text.push_back(' ');
        text += format_metadata_number(corners[i]);
    }
    return text;
}

std::optional<std::array<double, 8>> parse_smart_object_transform(std::string_view text)
{
    std::array<double, 8> corners{};
    for (double& corner : corners) {
        std::size_t consumed = 0;
        auto const value = read_metadata_number(text, consumed);
        // With seven numbers the eighth read fails here, so the caller gets nothing rather than a
        // partly filled array.
        if (!value)
            return std::nullopt;
        corner = *value;
        text.remove_prefix(consumed);
    }
    return corners;
}

void clear_layer_smart_object_metadata(Layer& layer)
{
    if (!layer_is_smart_object(layer))
        return;
    layer.clear_smart_filter_stack();
    // Every key of the smart-object family, including ones a later version
    // may add, starts with the bare key itself.
    std::size_t const prefix_length = std::strlen(smart_object_key);
    LayerMetadata& metadata = layer.metadata();
    // The keys are sorted, so the family forms one contiguous run: lower_bound lands on its first
    // key and the first key without the prefix ends the loop. erase returns the following entry,
    // which keeps the iterator usable.
    for (auto entry = metadata.lower_bound(smart_object_key); entry != metadata.end();) {
        if (entry->first.compare(0, prefix_length, smart_object_key) != 0)
            break;
        entry = metadata.erase(entry);
    }
}

void strip_layer_smart_object_data(Layer& layer)
{
    // Does nothing for a layer without the base key, yet the placed-layer blocks below are dropped
    // in that case too.
    clear_layer_smart_object_metadata(layer);
    // Read through the const accessor first, so a layer with no such block never reaches the
    // mutable one.
    auto const& kept = std::as_const(layer).unknown_psd_blocks();
    if (std::none_of(kept.begin(), kept.end(), [](UnknownPsdBlock const& block) { return is_placed_layer_block(block.key); }))
        return;
    auto& blocks = layer.unknown_psd_blocks();
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [](UnknownPsdBlock const& block) { return is_placed_layer_block(block.key); }),
                 blocks.end());
}

} // namespace velmor

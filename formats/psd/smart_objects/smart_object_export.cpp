/*
 * Collects the smart-object blocks to write for a document and for single layers. Document-wide
 * blocks are serialized from the metadata each time. For a layer there are two paths: one without
 * a placed-layer block gets a newly authored one, while one that has such blocks gets them
 * regenerated, but only when it is marked dirty. Data that cannot be carried over fully leads to a
 * fallback block and a warning, not to a failed save.
 */
#include "formats/psd/smart_objects/smart_object_export.h"

#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/smart_object_store.h"
#include "core/warp/smart_object_warp.h"
#include "formats/psd/smart_objects/filter_effects_block.h"
#include "formats/psd/smart_objects/linked_layer_block.h"
#include "formats/psd/smart_objects/placed_layer_authoring.h"
#include "formats/psd/smart_objects/placed_layer_block.h"
#include "formats/psd/smart_objects/placed_layer_regeneration.h"

#include <algorithm>
#include <limits>

namespace velmor::psd {

namespace {

// Converts an unsigned source index to the signed order field. Index 7 stays 7; the marker for
// blocks made by the program, and values too large for the signed type, become the largest signed
// value instead of turning negative in the cast.
std::int64_t written_order(std::uint64_t source_index)
{
    return source_index == block_made_by_program || source_index > std::uint64_t(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(source_index);
}

// Callers may pass null when they do not collect warnings; the text is then dropped.
void warn(std::vector<std::string>* warnings, std::string text)
{
    if (warnings) {
        warnings->push_back(std::move(text));
    }
}

bool has_placed_layer_block(const Layer& layer)
{
    const auto& blocks = layer.unknown_psd_blocks();
    return std::any_of(blocks.begin(), blocks.end(),
                       [](const UnknownPsdBlock& block) { return is_placed_layer_block_key(block.key); });
}

// Chooses what happens to "filterFX" in a kept payload: no stack removes the item, a stack with
// unsupported parts leaves it as read, and any other stack rewrites it. The edit only borrows the
// stack pointer, so it must not outlive the layer's stack.
SmartFilterDescriptorEdit edit_for(const Layer& layer)
{
    SmartFilterDescriptorEdit edit;
    const SmartFilterStack* stack = layer.smart_filter_stack();
    edit.stack = stack;
    if (!stack) {
        edit.mode = SmartFilterDescriptorEdit::Mode::remove;
    } else if (stack->unsupported != 0) {
        edit.mode = SmartFilterDescriptorEdit::Mode::keep;
    } else {
        edit.mode = SmartFilterDescriptorEdit::Mode::rewrite;
    }
    return edit;
}

} // namespace

// Linked-layer blocks come first, then filter-effects blocks, each group in metadata order; the
// source position travels along in the order field.
std::vector<UnknownPsdBlock> smart_object_global_blocks(const Document& document)
{
    std::vector<UnknownPsdBlock> blocks;
    for (const SmartObjectLinkBlock& link : document.metadata().smart_objects.blocks) {
        Bytes payload = serialize_linked_layer_block(link);
        blocks.push_back(UnknownPsdBlock{link.key, std::move(payload), link.long_length, written_order(link.source_index)});
    }
    for (const SmartFilterEffectsBlock& effects : document.metadata().smart_filter_effects.blocks) {
        blocks.push_back(UnknownPsdBlock{effects.key, serialize_filter_effects_block(effects), effects.long_length,
                                         written_order(effects.source_index)});
    }
    return blocks;
}

// Applies the same key and dirty tests as placed_layer_blocks_for_writing, so the two must be
// changed together.
bool placed_layer_block_is_regenerated(const Layer& layer, const UnknownPsdBlock& block)
{
    return is_placed_layer_block_key(block.key) && layer_smart_object_block_dirty(layer);
}

// An empty result has several causes: the layer is no smart object, a new one lacks a placement or
// source id, or its kept blocks are not dirty.
std::vector<UnknownPsdBlock> placed_layer_blocks_for_writing(const Layer& layer, std::vector<std::string>* warnings)
{
    std::vector<UnknownPsdBlock> blocks;
    if (!layer_is_smart_object(layer)) {
        return blocks;
    }
    const std::optional<SmartObjectPlacement> placement = smart_object_placement_from_layer(layer);
    if (!has_placed_layer_block(layer)) {
        // A smart object made here: it needs a block of its own to reopen as
        // one.
        if (!placement || placement->source_uuid.empty()) {
            return blocks;
        }
        std::string placed = smart_object_placed_uuid(layer);
        if (placed.empty()) {
            // The new id goes into this payload only; the layer is const and does not receive it.
            placed = generate_smart_object_uuid();
        }
        const SmartFilterStack* stack = layer.smart_filter_stack();
        Bytes payload;
        try {
            // Authoring can throw when the filters cannot be written. The second attempt passes no
            // stack, so the smart object survives without its filters; an exception from that
            // attempt leaves the function.
            payload = author_placed_layer_sold_payload(*placement, placed, stack);
        } catch (const std::runtime_error&) {
            payload = author_placed_layer_sold_payload(*placement, placed, nullptr);
            warn(warnings, "The smart filters of layer '" + layer.name() +
                               "' cannot be stored in a PSD file; the smart object was saved without them.");
        }
        blocks.push_back(UnknownPsdBlock{"SoLd", std::move(payload), false, -1});
        return blocks;
    }
    if (!layer_smart_object_block_dirty(layer)) {
        return blocks;
    }
    const std::optional<SmartObjectWarp> warp = smart_object_warp_from_layer(layer);
    const std::string placed = smart_object_placed_uuid(layer);
    const SmartFilterDescriptorEdit edit = edit_for(layer);
    // Collected over the loop so that a layer with several failing blocks gives one warning, not
    // one per block.
    bool stale = false;
    for (const UnknownPsdBlock& kept : layer.unknown_psd_blocks()) {
        if (!is_placed_layer_block_key(kept.key)) {
            continue;
        }
        std::optional<Bytes> regenerated;
        // Without a placement there is nothing to regenerate from, so every placed-layer block
        // takes the fallback below.
        if (placement) {
            regenerated = regenerate_placed_layer_payload(kept.key, kept.data, *placement, warp ? &*warp : nullptr,
                                                          placed, edit);
        }
        if (regenerated) {
            // Key and length form are taken over from the kept block; only the payload is new.
            blocks.push_back(UnknownPsdBlock{kept.key, std::move(*regenerated), kept.long_length, -1});
        } else {
            // The old block is passed on whole, since leaving it out would lose the smart object's
            // data.
            blocks.push_back(kept);
            stale = true;
        }
    }
    if (stale) {
        warn(warnings, "The smart-object data of layer '" + layer.name() +
                           "' could not be updated; it was saved as it was read, so its placement, warp or smart "
                           "filters may reopen as before the edit.");
    }
    return blocks;
}

} // namespace velmor::psd

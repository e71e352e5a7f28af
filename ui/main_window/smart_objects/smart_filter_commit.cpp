/*
 * Works out a smart-filter stack change against a const document and writes it in a separate
 * second step. The preparation checks that the layer may be edited, renders its new pixels,
 * regenerates its placed-layer blocks and edits a copy of the filter-effects store; any failure
 * ends it with no result. Applying moves those parts into the layer and the document. Blocks are
 * matched by position, so the layer's block list must not change between the two steps.
 */
#include "ui/main_window/smart_objects/smart_filter_commit.h"

#include "core/model/document.h"
#include "core/model/layer_locks.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/warp/smart_object_warp.h"
#include "formats/psd/smart_objects/filter_effects_block.h"
#include "formats/psd/smart_objects/placed_layer_regeneration.h"
#include "ui/main_window/smart_objects/smart_object_previews.h"

#include <utility>

namespace velmor::ui {

namespace {

// A mask for one bit of the lock flags: flags of 3 contain it and refuse the edit, flags of 5 do
// not.
constexpr unsigned int image_lock_bit = 2;

bool is_placed_layer_block(UnknownPsdBlock const& block)
{
    return block.key == "SoLd" || block.key == "SoLE";
}

} // namespace

std::optional<PreparedSmartFilterCommit> prepare_smart_filter_commit(
    Document const& document, SmartFilterCommitRequest request)
{
    if ((layer_effective_lock_flags(document.layers(), request.layer_id) & image_lock_bit) != 0) {
        return std::nullopt;
    }
    Layer const* layer = document.find_layer(request.layer_id);
    if (layer == nullptr || !layer_is_smart_object(*layer)) {
        return std::nullopt;
    }
    std::string const lock = smart_object_lock_reason(*layer);
    if (!lock.empty() && lock != smart_object_linked_lock_reason) {
        return std::nullopt;
    }
    SmartFilterStack const* current = layer->smart_filter_stack();
    // This holds for a removal as well, since the test does not look at what the request asks for.
    if (current != nullptr && current->unsupported != 0) {
        return std::nullopt;
    }
    // Removal is asked for by passing no stack; a stack without entries is an error, not another
    // way to say the same.
    if (request.stack && (request.stack->unsupported != 0 || request.stack->entries.empty())) {
        return std::nullopt;
    }

    PreparedSmartFilterCommit prepared;
    prepared.layer_id = request.layer_id;
    // Filled only when a stack is requested, and needed only when a first stack has its cache
    // record authored below.
    PixelBuffer unfiltered{0, 0, PixelFormat::rgba8()};
    Rect unfiltered_bounds;
    if (request.stack) {
        // The requested stack is passed in explicitly, because the layer still carries the old one
        // at this point.
        std::optional<SmartObjectLayerPreview> preview = render_smart_object_layer_preview(
            document, *layer, request.interpolation, &*request.stack, request.document_folder);
        if (!preview) {
            return std::nullopt;
        }
        unfiltered = std::move(preview->unfiltered_pixels);
        unfiltered_bounds = preview->unfiltered_bounds;
        prepared.pixels = std::move(preview->pixels);
        prepared.bounds = preview->bounds;
    } else {
        // Once the stack is gone, the plain placed contents become the layer's pixels.
        std::optional<SmartObjectRaster> raster = render_smart_object_unfiltered_layer_preview(
            document, *layer, request.interpolation, request.document_folder);
        if (!raster) {
            return std::nullopt;
        }
        prepared.pixels = std::move(raster->pixels);
        prepared.bounds = raster->bounds;
    }
    std::optional<SmartObjectPlacement> const placement = smart_object_placement_from_layer(*layer);
    if (!placement) {
        return std::nullopt;
    }
    std::string const placed = smart_object_placed_uuid(*layer);
    SmartFilterEffectsStore const& stored_effects = document.metadata().smart_filter_effects;
    if (current != nullptr) {
        // A layer that already has a stack must have exactly one decoded cache record under its
        // placed id. This is demanded even when the cache is to be kept.
        SmartFilterEffectsRecord const* record = stored_effects.find_unique(placed);
        if (record == nullptr || !record->decoded || !record->unique) {
            return std::nullopt;
        }
    }

    std::optional<SmartObjectWarp> const warp = smart_object_warp_from_layer(*layer);
    psd::SmartFilterDescriptorEdit edit;
    edit.mode = request.stack ? psd::SmartFilterDescriptorEdit::Mode::rewrite : psd::SmartFilterDescriptorEdit::Mode::remove;
    // This points into the request, so request.stack must stay where it is until the blocks are
    // regenerated; it is moved out only at the very end.
    edit.stack = request.stack ? &*request.stack : nullptr;
    edit.source_indices = request.origin_indices;
    std::vector<UnknownPsdBlock> const& blocks = layer->unknown_psd_blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!is_placed_layer_block(blocks[i])) {
            continue;
        }
        // Each block gets its own copy of the edit, which leaves the original intact for the next
        // one. If a single block fails, the whole change is refused, so the blocks cannot end up
        // describing different stacks.
        std::optional<psd::Bytes> payload = regenerate_placed_layer_payload(blocks[i].key,
            psd::ByteSpan(blocks[i].data.data(), blocks[i].data.size()), *placement, warp ? &*warp : nullptr, placed,
            psd::SmartFilterDescriptorEdit(edit));
        if (!payload) {
            return std::nullopt;
        }
        prepared.blocks.emplace_back(i, std::vector<std::uint8_t>(payload->begin(), payload->end()));
    }
    // Without a placed-layer block the new stack would have no descriptor to be stored in.
    if (prepared.blocks.empty()) {
        return std::nullopt;
    }

    prepared.effects = stored_effects;
    Rect const canvas = Rect::from_size(document.width(), document.height());
    // A first stack gets a new record, which already includes its mask, so this case comes before
    // the mask replacement. A removed stack takes its record with it. Any other edit of an
    // existing stack matches no branch and keeps the record as copied.
    if (request.stack && current == nullptr) {
        std::optional<SmartFilterEffectsRecord> record
            = psd::author_filter_effects_record(placed, canvas, unfiltered, unfiltered_bounds, request.stack->mask);
        if (!record || !prepared.effects.upsert_authored(std::move(*record))) {
            return std::nullopt;
        }
    } else if (request.replace_mask) {
        if (!request.stack || !psd::replace_filter_effects_mask(prepared.effects, placed, request.stack->mask)) {
            return std::nullopt;
        }
    } else if (current != nullptr && !request.stack && !prepared.effects.remove(placed)) {
        return std::nullopt;
    }
    prepared.old_bounds = layer->bounds();
    prepared.stack = std::move(request.stack);
    return prepared;
}

void apply_smart_filter_commit(Document& document, PreparedSmartFilterCommit prepared)
{
    Layer* layer = document.find_layer(prepared.layer_id);
    if (layer == nullptr) {
        return;
    }
    std::vector<UnknownPsdBlock>& blocks = layer->unknown_psd_blocks();
    for (auto& [index, payload] : prepared.blocks) {
        // Payloads go back to the positions they were read from; other blocks stay untouched, and
        // a position beyond the list is skipped.
        if (index < blocks.size()) {
            blocks[index].data = std::move(payload);
        }
    }
    document.metadata().smart_filter_effects = std::move(prepared.effects);
    if (prepared.stack) {
        layer->set_smart_filter_stack(std::move(*prepared.stack));
    } else {
        layer->clear_smart_filter_stack();
    }
    layer->set_pixels(std::move(prepared.pixels));
    layer->set_bounds(prepared.bounds);
    mark_layer_smart_object_block_dirty(*layer);
    layer->metadata()[smart_object_raster_status_key] = "velmor_raster";
}

} // namespace velmor::ui

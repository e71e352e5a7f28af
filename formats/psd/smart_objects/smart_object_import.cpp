/*
 * Smart-object import runs in two stages, because a layer block names its source only by id while
 * the sources sit in document-wide blocks. The per-layer functions first pick one placed-layer
 * block into the LayerRecord, then turn it into layer metadata, a filter stack and a warp. The
 * document-wide reader fills the two stores in the document's metadata and notes the ids of
 * unreadable records in SmartObjectImport. The finishing pass needs the whole layer tree and both
 * stores, so it runs last. The lock reason in the layer metadata carries state between the stages:
 * when empty, the layer counts as editable.
 */
#include "formats/psd/smart_objects/smart_object_import.h"

#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/warp/smart_object_warp.h"
#include "formats/psd/layers/layer_record.h"
#include "formats/psd/smart_objects/filter_effects_block.h"
#include "formats/psd/smart_objects/linked_layer_block.h"
#include "formats/psd/smart_objects/placed_layer_block.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace velmor::psd {

namespace {

// A null list drops the message, so callers need not test for one.
void warn(std::vector<std::string>* warnings, std::string text)
{
    if (warnings) {
        warnings->push_back(std::move(text));
    }
}

// The id of a linked-file record whose other fields could not be read:
// type, version, then a length byte and the id.
std::string record_id_of(const SmartObjectSource& source)
{
    // The length byte sits at offset 16, so a record needs at least 17 bytes before it can be
    // read.
    if (!source.raw || source.raw->size() < 8 + 9) {
        return {};
    }
    const Bytes& raw = *source.raw;
    const std::size_t length = raw[8 + 8];
    // A length byte of 36 needs 8 + 9 + 36 = 53 bytes; a shorter record gives an empty id, which
    // the caller does not store.
    if (8 + 9 + length > raw.size()) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(raw.data()) + 8 + 9, length);
}

// Recurses into a layer's children before visiting the layer itself. The loops hold references
// into the layer vectors, so a visitor may change a layer but must not add or remove layers.
template <typename Visit>
void visit_children_first(std::vector<Layer>& layers, const Visit& visit)
{
    for (Layer& layer : layers) {
        visit_children_first(layer.children(), visit);
        visit(layer);
    }
}

// Works on a copy of the layer's filter stack and sets it back at the end, since the layer hands
// out a const pointer. A layer without a stack is left untouched.
void apply_cached_filter_result(Layer& layer, const SmartFilterEffectsStore& store)
{
    const SmartFilterStack* current = layer.smart_filter_stack();
    if (!current) {
        return;
    }
    SmartFilterStack stack = *current;
    const SmartFilterEffectsRecord* record = store.find_unique(smart_object_placed_uuid(layer));
    if (!record || !record->decoded || !record->unique) {
        stack.unsupported = 1;
    } else if (record->has_mask) {
        // The pixel buffer is sized from the bounds while the copy runs over the record's pixels,
        // so both must agree: a 10 by 20 mask needs exactly 200 bytes. On a mismatch the stack is
        // marked unsupported instead of being filled in part.
        const auto& mask = record->mask;
        if (mask && mask->pixels && !mask->bounds.empty() &&
            mask->pixels->size() == static_cast<std::size_t>(mask->bounds.width) * mask->bounds.height) {
            stack.mask.bounds = mask->bounds;
            stack.mask.pixels = PixelBuffer(mask->bounds.width, mask->bounds.height, PixelFormat::gray8());
            std::copy(mask->pixels->begin(), mask->pixels->end(), stack.mask.pixels.data().begin());
        } else {
            stack.unsupported = 1;
        }
    }
    // Taken before the stack is moved away on the next line. A stack that arrived here already
    // marked unsupported stays so, and its layer keeps its lock.
    const bool renderable = stack.unsupported == 0;
    layer.set_smart_filter_stack(std::move(stack));
    // A lock set for another reason must survive, because cached filter data does not remove that
    // reason.
    if (renderable && smart_object_lock_reason(layer) == "filters") {
        layer.metadata().erase(smart_object_lock_key);
    }
}

// A count of 1 gives "1 smart object layer", while 0 and 3 take the plural "s".
std::string counted(std::size_t count, const char* what)
{
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

} // namespace

// The choice between blocks spans several calls for one record, so it is kept in the record's two
// flags rather than in locals.
void interpret_placed_layer_block(LayerRecord& record, const UnknownPsdBlock& block)
{
    const std::string& key = block.key;
    if (key == "SoLd" || key == "SoLE") {
        // A later readable descriptor replaces an earlier one. It also outweighs an earlier
        // unreadable one, because apply_placed_layer_record looks at placed_block before the
        // unreadable flag.
        if (auto parsed = parse_placed_layer_block(key, block.data)) {
            record.placed_block = std::move(*parsed);
            record.placed_block_key = key;
            record.placed_from_descriptor = true;
        } else if (!record.placed_from_descriptor) {
            // Drops a legacy block that an earlier call may have stored, so it cannot stand in for
            // the unreadable descriptor.
            record.placed_block.reset();
            record.placed_descriptor_unreadable = true;
        }
    } else if (key == "PlLd" || key == "plLd") {
        if (!record.placed_from_descriptor && !record.placed_descriptor_unreadable) {
            if (auto parsed = parse_placed_layer_block(key, block.data)) {
                record.placed_block = std::move(*parsed);
                record.placed_block_key = key;
            }
        }
    }
}

void apply_placed_layer_record(Layer& layer, const LayerRecord& record, std::vector<std::string>* warnings)
{
    if (record.placed_block) {
        const PlacedLayerBlock& block = *record.placed_block;
        set_layer_smart_object_metadata(layer, block.placement, block.placed_uuid, record.placed_block_key,
                                        block.lock_reason, "psd_raster_preview");
        if (block.smart_filters) {
            layer.set_smart_filter_stack(*block.smart_filters);
        }
        // A locked layer gets no warp entry in its metadata, even when its block held one.
        if (block.warp && block.lock_reason.empty()) {
            layer.metadata()[smart_object_warp_key] = serialize_smart_object_warp(*block.warp);
        }
        return;
    }
    if (record.placed_descriptor_unreadable) {
        // The empty id together with the "unparsed" lock lets finish_smart_object_import count
        // this layer as preview-only without looking for a source.
        layer.metadata()[smart_object_key] = "";
        layer.metadata()[smart_object_lock_key] = "unparsed";
        layer.metadata()[smart_object_raster_status_key] = "psd_raster_preview";
        warn(warnings, "Layer '" + record.name +
                           "' has a smart-object block that could not be read; its stored preview is shown and the "
                           "block is saved back unchanged.");
    }
}

bool read_smart_object_global_block(Document& document, UnknownPsdBlock& block, SmartObjectImport& import,
                                     std::vector<std::string>* warnings)
{
    // A negative index becomes 0, since casting -1 to unsigned would turn it into a huge position.
    const auto index = static_cast<std::uint64_t>(std::max<std::int64_t>(block.source_index, 0));
    if (is_linked_layer_block_key(block.key)) {
        SmartObjectLinkBlock link;
        link.key = block.key;
        link.long_length = block.long_length;
        link.source_index = index;
        // The bytes are moved out, so the caller's block is spent once this function returns true.
        // For a foreign key the block is not touched.
        link.raw = std::make_shared<const Bytes>(std::move(block.data));
        std::vector<std::size_t> skipped;
        if (auto sources = parse_linked_layer_records(*link.raw, &skipped)) {
            link.sources = std::move(*sources);
            // The skipped positions index link.sources, so this loop has to follow the move into
            // it.
            for (const std::size_t at : skipped) {
                const std::string id = record_id_of(link.sources[at]);
                if (!id.empty()) {
                    import.unreadable_sources.insert(id);
                }
            }
            if (!skipped.empty()) {
                warn(warnings, counted(skipped.size(), "linked-file record") + " of the document's '" + link.key +
                                   "' block could not be read; smart objects using them show their stored "
                                   "previews, and the records are saved back unchanged.");
            }
        } else {
            link.opaque = true;
            warn(warnings, "The document's linked-file block '" + link.key +
                               "' could not be read; it was kept unchanged and its smart objects show their stored "
                               "previews.");
        }
        document.metadata().smart_objects.blocks.push_back(std::move(link));
        return true;
    }
    if (block.key == "FEid" || block.key == "FXid") {
        // The shared pointer is made before parsing because block.data is empty after the move;
        // the handler below still needs the bytes to keep the block.
        auto bytes = std::make_shared<const Bytes>(std::move(block.data));
        SmartFilterEffectsBlock effects;
        try {
            effects = parse_filter_effects_block(block.key, bytes, block.long_length, index);
        } catch (const std::exception&) {
            // Shorter than its version word: kept as it is.
            effects = SmartFilterEffectsBlock{};
            effects.key = block.key;
            effects.long_length = block.long_length;
            effects.source_index = index;
            effects.raw = bytes;
            effects.opaque = true;
        }
        // Covers both ways to become opaque: set by the parser, or set in the handler above.
        if (effects.opaque) {
            warn(warnings, "The document's smart-filter block '" + block.key +
                               "' could not be read; it was kept unchanged and its smart filters show their stored "
                               "results.");
        }
        document.metadata().smart_filter_effects.add_block(std::move(effects));
        return true;
    }
    return false;
}

void finish_smart_object_import(Document& document, const SmartObjectImport& import,
                                std::vector<std::string>* warnings)
{
    const SmartFilterEffectsStore& effects = document.metadata().smart_filter_effects;
    // The filter pass comes first because it may erase a "filters" lock, and the next pass reads
    // that lock to decide how the layer is counted.
    visit_children_first(document.layers(), [&](Layer& layer) { apply_cached_filter_result(layer, effects); });

    std::size_t editable = 0;
    std::size_t preview_only = 0;
    std::size_t external = 0;
    std::size_t missing = 0;
    const SmartObjectStore& store = document.metadata().smart_objects;
    visit_children_first(document.layers(), [&](Layer& layer) {
        if (!layer_is_smart_object(layer)) {
            return;
        }
        const std::string uuid = smart_object_source_uuid(layer);
        std::string lock = smart_object_lock_reason(layer);
        if (uuid.empty() && lock == "unparsed") {
            ++preview_only;
            return;
        }
        const SmartObjectSource* source = store.find(uuid);
        if (!source) {
            if (import.unreadable_sources.count(uuid) != 0) {
                // The source is in the file but could not be read: keep the
                // smart object, shown as its stored preview.
                layer.metadata()[smart_object_lock_key] = "unparsed";
                ++preview_only;
                return;
            }
            // The id is neither in the store nor among the unreadable ones, so the smart-object
            // metadata is removed and the layer stays as an ordinary one.
            clear_layer_smart_object_metadata(layer);
            ++missing;
            return;
        }
        // An existing lock is kept, so a warped or filtered layer that is already locked counts as
        // preview-only even when its source is not embedded.
        if (source->kind != SmartObjectSourceKind::embedded && lock.empty()) {
            lock = "external";
            layer.metadata()[smart_object_lock_key] = lock;
        }
        if (lock.empty()) {
            ++editable;
        } else if (lock == "external") {
            ++external;
        } else {
            ++preview_only;
        }
    });
    if (editable) {
        warn(warnings, "Imported " + counted(editable, "smart object layer") +
                           "; click a layer's smart-object badge to edit its embedded contents.");
    }
    if (preview_only) {
        warn(warnings, counted(preview_only, "smart object layer") +
                           " use warp, perspective, smart filters, or unsupported data; Photoshop's preview is shown "
                           "(rasterize the layer to edit it in Velmor).");
    }
    if (external) {
        warn(warnings, counted(external, "smart object layer") + " reference external files; the embedded preview is shown.");
    }
    if (missing) {
        warn(warnings, counted(missing, "smart object layer") +
                           " reference missing source data and were imported as regular layers.");
    }
}

} // namespace velmor::psd

/*
 * Builds the clipboard record for the copy commands and reports through an outcome how far it got.
 * copy_document_content first reduces the given ids to layers, then either copies whole layers
 * with the resources they reference or hands pixel layers to the clipboard_pixels helpers.
 * copy_merged_content takes no ids and renders the document directly. An early return leaves the
 * record empty, so a caller must look at the outcome before using it.
 */
#include "ui/main_window/commands/clipboard_copy.h"

#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_store.h"
#include "core/paint/edit_options.h"
#include "formats/bridge/image_bridge.h"
#include "render/screen/document_render.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/clipboard_pixels.h"

#include <algorithm>
#include <map>
#include <new>

namespace velmor::ui {

namespace {

// Each layer's position in the stored depth-first order (bottom first).
void number_layers(std::vector<Layer> const& layers, std::map<std::uint64_t, std::size_t>& order)
{
    // The map's size before insertion serves as the next number, and a folder is numbered before
    // its children. Bottom layer A, folder F holding B, then top layer C get 0, 1, 2 and 3.
    for (Layer const& layer : layers) {
        order.emplace(layer.id(), order.size());
        number_layers(layer.children(), order);
    }
}

// Filters the ids in two passes: first zero, unknown and repeated ids go, then root_drop_layer_ids
// reduces the rest. The returned pointers refer to layers inside the document, so they hold only
// while its layer tree stays unchanged.
std::vector<Layer const*> resolve_copied_layers(Document const& document, std::vector<std::uint64_t> const& ids)
{
    std::vector<unsigned long long> known;
    for (std::uint64_t id : ids) {
        if (id != 0 && find_layer_in_tree(document.layers(), id) != nullptr
            && std::find(known.begin(), known.end(), id) == known.end()) {
            known.push_back(id);
        }
    }
    std::vector<Layer const*> layers;
    for (std::uint64_t id : root_drop_layer_ids(document.layers(), known)) {
        if (Layer const* layer = find_layer_in_tree(document.layers(), id)) {
            layers.push_back(layer);
        }
    }
    return layers;
}

} // namespace

void collect_referenced_smart_filter_records(Layer const& layer, SmartFilterEffectsStore const& store,
    std::vector<SmartFilterEffectsRecord>& records)
{
    // The key is looked up only for a layer that has a filter stack, but the recursion below runs
    // either way, since a folder without one may hold layers that have one.
    if (layer.smart_filter_stack() != nullptr) {
        std::string const key = smart_object_placed_uuid(layer);
        bool const listed = std::any_of(
            records.begin(), records.end(), [&](SmartFilterEffectsRecord const& record) { return record.id == key; });
        // The list is shared by successive calls, so a record already added for an earlier layer
        // is not added twice. A key without a match in the store is passed over silently.
        if (!listed) {
            if (SmartFilterEffectsRecord const* record = store.find_unique(key)) {
                records.push_back(*record);
            }
        }
    }
    for (Layer const& child : layer.children()) {
        collect_referenced_smart_filter_records(child, store, records);
    }
}

CopyResult copy_document_content(Document const& document, std::vector<std::uint64_t> const& ids,
    CommandSelection const& selection)
{
    CopyResult result;
    std::vector<Layer const*> const layers = resolve_copied_layers(document, ids);
    // The outcome is still the default no_layer here.
    if (layers.empty()) {
        return result;
    }
    // A single folder or other non-pixel layer among the named ones turns the whole command into a
    // layer copy, even with a selection.
    bool const all_pixel
        = std::all_of(layers.begin(), layers.end(), [](Layer const* layer) { return layer->kind() == LayerKind::pixel; });
    if (!all_pixel || selection.empty()) {
        DocumentMetadata const& metadata = document.metadata();
        // The three collectors append to the same lists for each layer in turn, so the record
        // carries what the layers need when pasted into another document.
        for (Layer const* layer : layers) {
            result.record.layers.push_back(*layer);
            collect_referenced_smart_object_sources(*layer, metadata.smart_objects, result.record.smart_object_sources);
            collect_referenced_smart_filter_records(
                *layer, metadata.smart_filter_effects, result.record.smart_filter_records);
            collect_referenced_pattern_resources(*layer, metadata.patterns, result.record.patterns);
        }
        result.outcome = CopyOutcome::layer_copy;
        result.layer_count = static_cast<int>(layers.size());
        return result;
    }
    std::vector<Layer const*> sources;
    // Hidden layers contribute no pixels and are not counted: three named layers with one hidden
    // give a layer_count of 2.
    std::copy_if(layers.begin(), layers.end(), std::back_inserter(sources),
        [](Layer const* layer) { return layer->visible() && layer->kind() == LayerKind::pixel; });
    if (sources.empty()) {
        result.outcome = CopyOutcome::nothing_editable;
        return result;
    }
    // The selection is not empty past the layer-copy branch, which the dereference of bounds()
    // relies on. Clipping to the canvas keeps pixels beyond the document's edge out of the copy.
    Rect const rect = intersect_rect(*selection.bounds(), canvas_rect(document));
    if (rect.empty()) {
        result.outcome = CopyOutcome::nothing_to_copy;
        return result;
    }
    // One layer is read directly, without going through the renderer.
    if (sources.size() == 1) {
        result.record.pixels = layer_pixels_in_document_rect(*sources.front(), rect, &selection);
    } else {
        // Composited as they stack in the document, whatever order they were named in.
        std::map<std::uint64_t, std::size_t> order;
        number_layers(document.layers(), order);
        // Ascending order puts the bottom layer first, as the compositing expects. at() finds each
        // id because the sources come from the same tree that was just numbered.
        std::sort(sources.begin(), sources.end(),
            [&](Layer const* a, Layer const* b) { return order.at(a->id()) < order.at(b->id()); });
        result.record.pixels = composite_pixels_in_document_rect(document, sources, rect, selection);
    }
    // The origin is the clipped rectangle's corner, so the pixels can later be put back where they
    // were taken from.
    result.record.origin = PointI32{rect.x, rect.y};
    result.outcome = CopyOutcome::pixel_copy;
    result.layer_count = static_cast<int>(sources.size());
    result.rect = rect;
    return result;
}

CopyResult copy_merged_content(Document const& document, CommandSelection const& selection)
{
    CopyResult result;
    Rect rect = canvas_rect(document);
    // Without a selection the canvas rectangle stands. On an 800 by 600 canvas, bounds of 200 by
    // 200 at (700, 500) are cut to 100 by 100.
    if (std::optional<Rect> const bounds = selection.bounds()) {
        rect = intersect_rect(rect, *bounds);
    }
    if (rect.empty()) {
        result.outcome = CopyOutcome::nothing_to_copy;
        return result;
    }
    QImage const image = qimage_from_document_rect(document, to_qrect(rect), true);
    // The rectangle is known to be non-empty, so a null image is treated as a failed allocation
    // and not as an empty result.
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    result.record.pixels = pixels_from_image_rgba(image);
    result.record.origin = PointI32{rect.x, rect.y};
    result.outcome = CopyOutcome::pixel_copy;
    result.rect = rect;
    return result;
}

} // namespace velmor::ui

/*
 * Walks a document's layer tree and gives the smart objects of one source a new picture. For each
 * matching layer the lock is checked against the mode, the placement, warp and ids are brought up
 * to date, and the preview is rendered and installed. The order matters: the install files its
 * effects record under the layer's current placed id, so a new id has to be set before it and the
 * old record removed after it. One failed layer ends the walk.
 */
#include "ui/main_window/smart_objects/smart_object_rebinding.h"

#include "core/model/document.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/smart_object_store.h"
#include "core/warp/smart_object_warp.h"
#include "core/warp/warp_styles.h"
#include "ui/main_window/smart_objects/smart_object_previews.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace velmor::ui {

namespace {

// A skipped layer is left as it is and the walk goes on; a failed one makes the whole walk return
// false.
enum class LayerOutcome { rebound, skipped, failed };

// Layers of one walk that show the new picture the same way (the same
// corners, mesh and smart-filter stack) get the same rendering: made once,
// its pixels shared, so twenty copies of a layer cost one. A rendering
// without smart filters is the layer's pixels, so keeping it costs nothing;
// of those with filters only the last is kept, since each holds unfiltered
// pixels no layer keeps.
class SharedRenders {
public:
    // The key holds neither the picture nor the canvas, so one instance must serve a single
    // picture and document.
    std::optional<SmartObjectLayerPreview> render(QImage const& picture, SmartObjectPlacement const& placement,
        std::optional<SmartObjectWarp> const& warp, SmartFilterStack const* stack, Rect canvas)
    {
        for (Made const& made : made_) {
            // Stacks are compared by address, so equal filters held in two separate stacks are
            // rendered twice. Two null stacks match.
            if (made.corners == placement.transform && made.warp == warp && made.stack == stack) {
                return made.preview;
            }
        }
        if (stack != nullptr) {
            // Dropped before the new rendering is made, so that two filtered ones are not held
            // here at once.
            std::erase_if(made_, [](Made const& made) { return made.stack != nullptr; });
        }
        std::optional<SmartObjectLayerPreview> preview
            = render_smart_object_image_preview(picture, placement, warp, TransformInterpolation::Bicubic, stack, canvas);
        if (preview) {
            made_.push_back(Made{placement.transform, warp, stack, *preview});
        }
        return preview;
    }

private:
    struct Made {
        decltype(SmartObjectPlacement::transform) corners;
        std::optional<SmartObjectWarp> warp;
        SmartFilterStack const* stack;
        SmartObjectLayerPreview preview;
    };
    std::vector<Made> made_;
};

// Relinking takes only layers locked as linked and replacing only unlocked ones. Refreshing takes
// unlocked layers, and linked ones when include_linked is set.
bool lock_allows(SmartObjectRebind const& rebind, std::string const& lock)
{
    switch (rebind.mode) {
    case SmartObjectRebindMode::relink:
        return lock == smart_object_linked_lock_reason;
    case SmartObjectRebindMode::replace:
        return lock.empty();
    case SmartObjectRebindMode::refresh:
        break;
    }
    return lock.empty() || (rebind.include_linked && lock == smart_object_linked_lock_reason);
}

// A layer the walk cannot handle ends it when the contents are new data (or
// change source): leaving it behind would keep it showing what is gone.
LayerOutcome cannot_rebind(SmartObjectRebind const& rebind)
{
    bool const must = rebind.mode != SmartObjectRebindMode::refresh || rebind.renew_placed_ids
        || !rebind.new_source_uuid.empty();
    return must ? LayerOutcome::failed : LayerOutcome::skipped;
}

std::optional<SmartObjectWarp> scaled_warp(
    std::optional<SmartObjectWarp> const& warp, SmartObjectPlacement const& stored, double width, double height)
{
    if (!warp) {
        return std::nullopt;
    }
    // The stored size is held at 1 or more to avoid dividing by zero. A stored width of 200 and a
    // new one of 300 scale the warp by 1.5 across.
    SmartObjectWarp scaled
        = scaled_smart_object_warp(*warp, width / std::max(stored.width, 1.0), height / std::max(stored.height, 1.0));
    // A mesh generated from a style is made again for the scaled bounds. If that yields none, the
    // scaled points stay in use.
    if (scaled.generated) {
        std::optional<WarpMeshGrid> const mesh = generate_style_warp_mesh(scaled.style, scaled.bend,
            scaled.orientation == "Vrtc", scaled.right - scaled.left, scaled.bottom - scaled.top);
        if (mesh) {
            scaled.u_order = mesh->columns;
            scaled.v_order = mesh->rows;
            scaled.xs = mesh->xs;
            scaled.ys = mesh->ys;
        }
    }
    return scaled;
}

// Drops the folders and the last extension: "art/cat.v2.psd" gives "cat.v2", and a name without a
// dot stays whole.
std::string base_name(std::string const& file_name)
{
    std::size_t const slash = file_name.find_last_of('/');
    std::string const name = slash == std::string::npos ? file_name : file_name.substr(slash + 1);
    std::size_t const dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void rename_after_new_contents(Layer& layer, std::string const& old_base, std::string const& new_base)
{
    // Only the leading part changes: with "cat" replaced by "dog", "cat copy" becomes "dog copy".
    // An empty old base would match each name, so it renames nothing.
    if (!old_base.empty() && layer.name().starts_with(old_base)) {
        layer.set_name(new_base + layer.name().substr(old_base.size()));
    }
}

LayerOutcome rebind_layer(Document& document, Layer& layer, SmartObjectRebind const& rebind, SharedRenders& renders)
{
    if (!lock_allows(rebind, smart_object_lock_reason(layer))) {
        return cannot_rebind(rebind);
    }
    std::optional<SmartObjectPlacement> const stored = smart_object_placement_from_layer(layer);
    if (!stored) {
        return cannot_rebind(rebind);
    }
    // Read before the id is renewed below, as it is needed at the end to find the old effects
    // record.
    std::string const old_placed = smart_object_placed_uuid(layer);
    std::optional<SmartObjectWarp> warp = smart_object_warp_from_layer(layer);
    bool const general = rebind.mode == SmartObjectRebindMode::refresh;
    double const width = rebind.picture.width();
    double const height = rebind.picture.height();
    // Differences up to half a pixel count as the same size: 800.4 against 800 is unchanged, 801
    // is resized.
    bool const resized = std::abs(stored->width - width) > 0.5 || std::abs(stored->height - height) > 0.5;

    SmartObjectPlacement placement = *stored;
    if (resized || !general) {
        double resolution = rebind.source_dpi;
        // Replacing takes the given resolution even when it is zero or less; the other modes then
        // fall back on the stored one.
        if (rebind.mode != SmartObjectRebindMode::replace && resolution <= 0) {
            resolution = stored->resolution;
        }
        placement = rescaled_smart_object_placement(*stored, width, height, resolution);
    }
    if (resized) {
        warp = scaled_warp(warp, *stored, width, height);
        if (warp) {
            layer.metadata()[smart_object_warp_key] = serialize_smart_object_warp(*warp);
        }
    }
    if (!rebind.new_source_uuid.empty()) {
        placement.source_uuid = rebind.new_source_uuid;
        // The source id has its own key and is written here because a refresh at the same size
        // does not store the placement.
        layer.metadata()[smart_object_key] = rebind.new_source_uuid;
    }
    if (!general || rebind.renew_placed_ids) {
        layer.metadata()[smart_object_placed_key] = generate_smart_object_uuid();
    }
    if (resized || !general) {
        store_smart_object_placement(layer, placement);
    }
    // A plain refresh at the same size changes none of these fields, so its block is not marked.
    if (resized || !general || !rebind.new_source_uuid.empty() || rebind.renew_placed_ids) {
        mark_layer_smart_object_block_dirty(layer);
    }
    if (!general) {
        rename_after_new_contents(layer, rebind.old_base, rebind.new_base);
    }

    std::optional<SmartObjectLayerPreview> preview = renders.render(rebind.picture, placement, warp,
        layer.smart_filter_stack(), Rect::from_size(document.width(), document.height()));
    // The effects record is authored anew, since a stored one would describe the previous
    // contents.
    if (!preview || !install_smart_object_layer_preview(document, layer, std::move(*preview), true)) {
        return LayerOutcome::failed;
    }
    bool const renews = !general || rebind.renew_placed_ids;
    if (renews && !old_placed.empty() && old_placed != smart_object_placed_uuid(layer)) {
        SmartFilterEffectsStore& effects = document.metadata().smart_filter_effects;
        // Having no record under the old id is fine; only one that is found and cannot be removed
        // is a failure.
        if (effects.find_unique(old_placed) != nullptr && !effects.remove(old_placed)) {
            return LayerOutcome::failed;
        }
    }
    return LayerOutcome::rebound;
}

// Each list bottom to top, a group's children before the group.
bool rebind_list(
    Document& document, std::vector<Layer>& layers, SmartObjectRebind const& rebind, SharedRenders& renders)
{
    for (Layer& layer : layers) {
        // The const children() serves for the emptiness test, so mutable access is asked for only
        // where there are children to walk.
        if (!std::as_const(layer).children().empty() && !rebind_list(document, layer.children(), rebind, renders)) {
            return false;
        }
        // The layer is tested even after its children were walked, and a skipped outcome does not
        // stop the loop.
        if (layer_is_smart_object(layer) && smart_object_source_uuid(layer) == rebind.source_uuid
            && rebind_layer(document, layer, rebind, renders) == LayerOutcome::failed) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string smart_object_file_base_name(std::string const& file_name)
{
    return base_name(file_name);
}

bool rebind_smart_object_layers(Document& document, SmartObjectRebind const& rebind)
{
    if (rebind.picture.isNull()) {
        return false;
    }
    // Made anew for each walk, since its entries are valid only for this picture.
    SharedRenders renders;
    return rebind_list(document, document.layers(), rebind, renders);
}

bool refresh_smart_object_layers_for_source(Document& document, std::string const& source_uuid,
    QImage const& picture, double source_dpi, bool include_linked, bool renew_placed_ids,
    std::string_view new_source_uuid)
{
    // The mode and the two base names are not set here and keep the defaults of SmartObjectRebind.
    SmartObjectRebind rebind;
    rebind.source_uuid = source_uuid;
    rebind.picture = picture;
    rebind.source_dpi = source_dpi;
    rebind.include_linked = include_linked;
    rebind.renew_placed_ids = renew_placed_ids;
    rebind.new_source_uuid = std::string(new_source_uuid);
    return rebind_smart_object_layers(document, rebind);
}

} // namespace velmor::ui

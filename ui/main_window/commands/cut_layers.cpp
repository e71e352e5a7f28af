/*
 * Splits Cut into a planning pass that only reads the document and a clearing pass that writes to
 * it. The plan carries layer ids, not pointers, so the clearing pass looks each one up again and
 * skips those that no longer qualify.
 */
#include "ui/main_window/commands/cut_layers.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"
#include "core/paint/clear_rect.h"
#include "ui/main_window/commands/pixel_locks.h"

#include <algorithm>

namespace velmor::ui {

namespace {

void collect_candidates(Document const& document, std::vector<Layer> const& layers,
    std::vector<std::uint64_t> const& ids, CutPlan& plan)
{
    for (Layer const& layer : layers) {
        bool const named = std::find(ids.begin(), ids.end(), layer.id()) != ids.end();
        if (named && layer.kind() == LayerKind::pixel && layer.visible()
            && !layer_id_locks_image_pixels(document, layer.id())) {
            plan.candidates.push_back(layer.id());
            plan.has_text_or_smart = plan.has_text_or_smart || layer_is_text(layer) || layer_is_smart_object(layer);
        }
        // The descent does not depend on whether this layer matched, so a named layer inside an
        // unnamed folder is still tested.
        collect_candidates(document, layer.children(), ids, plan);
    }
}

} // namespace

CutPlan plan_cut(Document const& document, std::vector<std::uint64_t> const& ids)
{
    CutPlan plan;
    collect_candidates(document, document.layers(), ids, plan);
    // Looks at all the named ids, not just the candidates, so it can be true while there are still
    // layers to cut.
    plan.any_named_locked = std::any_of(
        ids.begin(), ids.end(), [&](std::uint64_t id) { return layer_id_locks_image_pixels(document, id); });
    return plan;
}

Rect clear_cut_layers(Document& document, std::vector<std::uint64_t> const& candidates, EditOptions options)
{
    Rect changed;
    for (std::uint64_t id : candidates) {
        Layer const* layer = find_layer_in_tree(std::as_const(document).layers(), id);
        if (layer == nullptr || layer->kind() != LayerKind::pixel || !layer->visible()) {
            continue;
        }
        // The options were taken by value, so this flag can be set afresh for each layer without
        // reaching the caller.
        options.lock_transparent = layer_effectively_locks_transparent_pixels(document.layers(), id);
        Rect const cleared = clear_rect(document, id, layer->bounds(), options);
        if (!cleared.empty()) {
            // The first cleared rectangle replaces the empty start value; later ones are united
            // with it.
            changed = changed.empty() ? cleared : unite_rect(changed, cleared);
        }
    }
    return changed;
}

} // namespace velmor::ui

/*
 * Carries out Clear in three steps that share one LayerClearPlan: planning sorts the named layers
 * into jobs and removals, prediction narrows each job to what would change, and applying edits the
 * document. The first two steps only read the document, so a caller can look at the plan and stop
 * before anything is touched. Prediction has to come before applying, because a job's change
 * rectangle is empty until then and the clear works on that rectangle.
 */
#include "ui/main_window/commands/clear_layers.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"
#include "core/paint/clear_rect.h"
#include "ui/main_window/commands/pixel_locks.h"

#include <algorithm>

namespace velmor::ui {

namespace {

long long area_of(Rect r)
{
    // Widened before multiplying: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
    return r.empty() ? 0 : static_cast<long long>(r.width) * static_cast<long long>(r.height);
}

} // namespace

LayerClearPlan plan_layer_clear(Document const& document, std::vector<std::uint64_t> const& ids,
    EditOptions const& options, bool text_editor_open)
{
    LayerClearPlan plan;
    std::vector<std::uint64_t> const unlocked = layer_ids_without_image_pixel_lock(document, ids);
    if (all_layer_pixels_locked(ids, unlocked)) {
        plan.all_locked = true;
        return plan;
    }
    for (std::uint64_t id : unlocked) {
        Layer const* layer = find_layer_in_tree(document.layers(), id);
        if (layer == nullptr) {
            continue;
        }
        if (layer_is_text(*layer) || layer_is_smart_object(*layer)) {
            plan.special_ids.push_back(id);
            continue;
        }
        if (layer->kind() != LayerKind::pixel) {
            continue;
        }
        Rect reach = intersect_rect(layer->bounds(), canvas_rect(document));
        if (options.selection_bounds) {
            reach = intersect_rect(reach, *options.selection_bounds);
        }
        if (reach.empty()) {
            continue;
        }
        long long area = 0;
        if (options.selection_rects.empty()) {
            area = area_of(reach);
        } else {
            // Sums the overlap with each selection rectangle: a 100 x 100 reach with a 10 x 10 and
            // a 20 x 5 rectangle inside it gives 200. A layer that lies within the selection's
            // bounds but between its rectangles gets 0 and no job.
            for (Rect const& rect : options.selection_rects) {
                area += area_of(intersect_rect(reach, rect));
            }
        }
        plan.affected_pixels += area;
        if (area > 0) {
            plan.jobs.push_back(ClearJob{id, layer->bounds(),
                layer_effectively_locks_transparent_pixels(document.layers(), id), Rect{}});
        }
    }
    if (!text_editor_open && !options.selection_bounds) {
        plan.removals = plan.special_ids;
    }
    return plan;
}

void predict_layer_clear(Document const& document, LayerClearPlan& plan, EditOptions options)
{
    for (ClearJob& job : plan.jobs) {
        // The options are a by-value copy, so each job can write its own transparency lock without
        // changing the caller's.
        options.lock_transparent = job.lock_transparent;
        job.change = clear_rect_change_bounds(document, job.id, job.bounds, options);
    }
    std::erase_if(plan.jobs, [](ClearJob const& job) { return job.change.empty(); });
}

Rect apply_layer_clear(Document& document, LayerClearPlan const& plan, EditOptions options)
{
    Rect changed;
    for (ClearJob const& job : plan.jobs) {
        options.lock_transparent = job.lock_transparent;
        Rect const cleared = clear_rect(document, job.id, job.change, options);
        if (!cleared.empty()) {
            changed = changed.empty() ? cleared : unite_rect(changed, cleared);
        }
    }
    // Removed layers add nothing to the returned rectangle: a plan with removals alone returns an
    // empty one although the document has changed.
    for (std::uint64_t id : plan.removals) {
        document.remove_layer(id);
    }
    return changed;
}

} // namespace velmor::ui

/*
 * Decides which layers a fill may paint, then paints them. plan_layer_fill narrows the given ids
 * by lock, by visibility and by kind, and stops at the first step that leaves none, which becomes
 * the refusal. fill_layers does not repeat these checks, so it relies on being given the targets
 * of a plan made for the same document.
 */
#include "ui/main_window/commands/fill_layers.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"
#include "core/paint/fill_rect.h"
#include "ui/shell/imaging/image_conversion.h"
#include "ui/main_window/commands/pixel_locks.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmor::ui {

EditColor fill_color_with_opacity(QColor const& color, int fill_opacity)
{
    EditColor result = edit_color(color);
    // Alpha 255 at 50 percent gives 127.5, rounded to 128. The clamp below keeps an opacity
    // outside 0..100 from wrapping in the 8-bit cast.
    double const alpha = std::round(double(color.alpha()) * double(fill_opacity) / 100.0);
    result.a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 255.0));
    return result;
}

double fill_feather_radius(int fill_softness)
{
    return double(std::clamp(fill_softness, 0, 100)) / 100.0 * 50.0;
}

LayerFillPlan plan_layer_fill(Document const& document, std::vector<std::uint64_t> const& ids)
{
    LayerFillPlan plan;
    if (ids.empty()) {
        plan.refusal = LayerFillRefusal::no_layers;
        return plan;
    }
    std::vector<std::uint64_t> const unlocked = layer_ids_without_image_pixel_lock(document, ids);
    if (all_layer_pixels_locked(ids, unlocked)) {
        plan.refusal = LayerFillRefusal::all_locked;
        return plan;
    }
    std::vector<std::uint64_t> shown;
    std::copy_if(unlocked.begin(), unlocked.end(), std::back_inserter(shown),
        [&](std::uint64_t id) { return !layer_id_hidden(document, id); });
    // Locks were tested first, so a layer that is both locked and hidden never counts as hidden
    // here.
    if (shown.empty()) {
        plan.refusal = LayerFillRefusal::all_hidden;
        return plan;
    }
    for (std::uint64_t id : shown) {
        Layer const* layer = find_layer_in_tree(document.layers(), id);
        if (layer != nullptr && layer->kind() == LayerKind::pixel && !layer_is_text(*layer)
            && !layer_is_smart_object(*layer)) {
            plan.targets.push_back(id);
        }
    }
    if (plan.targets.empty()) {
        plan.refusal = LayerFillRefusal::no_pixel_layer;
    }
    return plan;
}

Rect fill_layers(Document& document, std::vector<std::uint64_t> const& targets, EditOptions options)
{
    Rect changed;
    for (std::uint64_t id : targets) {
        Layer const* layer = find_layer_in_tree(std::as_const(document).layers(), id);
        if (layer == nullptr) {
            continue;
        }
        // Set anew for each layer, so one layer's lock does not carry over to the next; options is
        // a by-value copy, so the caller's stays unchanged.
        options.lock_transparent = layer_effectively_locks_transparent_pixels(document.layers(), id);
        Rect const area = options.selection_bounds ? *options.selection_bounds : layer->bounds();
        Rect const filled = fill_rect(document, id, area, options);
        if (!filled.empty()) {
            // The first non-empty rectangle is taken as it is, so the default Rect never enters
            // the union.
            changed = changed.empty() ? filled : unite_rect(changed, filled);
        }
    }
    return changed;
}

} // namespace velmor::ui

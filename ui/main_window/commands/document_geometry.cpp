/*
 * Decides whether a flip may run, and builds flipped, cropped or turned copies of a document. The
 * functions take the document as const and change only their own copy, so the caller chooses
 * whether to keep the result.
 */
#include "ui/main_window/commands/document_geometry.h"

#include "core/model/layer_tree.h"
#include "core/transform/document_transforms.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/shell/helpers/layer_predicates.h"

#include <algorithm>

namespace velmor::ui {

FlipPlan plan_layer_flip(Document const& document, std::vector<std::uint64_t> const& ids)
{
    FlipPlan plan;
    if (ids.empty()) {
        plan.refusal = FlipRefusal::no_layers;
        return plan;
    }
    // Comes before the lock check, so a smart object is the reason given even when all the named
    // layers are locked too. Ids that are not in the tree are passed over.
    bool const smart = std::any_of(ids.begin(), ids.end(), [&](std::uint64_t id) {
        Layer const* layer = find_layer_in_tree(document.layers(), id);
        return layer != nullptr && layer_tree_contains_smart_object(*layer);
    });
    if (smart) {
        plan.refusal = FlipRefusal::smart_object;
        return plan;
    }
    // Filled only past the first two refusals; after those the list is empty.
    plan.unlocked = layer_ids_without_image_pixel_lock(document, ids);
    if (all_layer_pixels_locked(ids, plan.unlocked)) {
        plan.refusal = FlipRefusal::all_locked;
    }
    return plan;
}

FlippedDocument flipped_document(Document const& document, std::vector<std::uint64_t> const& ids,
    FlipDirection direction)
{
    FlippedDocument result{document, Rect{}};
    for (std::uint64_t id : ids) {
        // The flips build up in the one copy, so each id is looked up in the result of the flips
        // before it.
        Rect const flipped = direction == FlipDirection::horizontal ? flip_layer_horizontal(result.document, id)
                                                                    : flip_layer_vertical(result.document, id);
        if (!flipped.empty()) {
            result.changed = result.changed.empty() ? flipped : unite_rect(result.changed, flipped);
        }
    }
    return result;
}

std::optional<Document> cropped_document(Document const& document, Rect rect)
{
    Document result = document;
    // On failure the copy is dropped and the caller gets no document at all.
    if (!crop_document(result, rect)) {
        return std::nullopt;
    }
    return result;
}

Document rotated_document(Document const& document, bool clockwise)
{
    Document result = document;
    if (clockwise) {
        rotate_document_clockwise(result);
    } else {
        rotate_document_counterclockwise(result);
    }
    return result;
}

} // namespace velmor::ui

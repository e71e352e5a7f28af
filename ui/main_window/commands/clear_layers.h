#pragma once

#include "core/model/document.h"
#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <vector>

namespace velmor::ui {

// From this many affected pixels on, Clear shows its busy dialog.
inline constexpr long long clear_progress_dialog_pixels = 250000;

struct ClearJob {
    std::uint64_t id = 0;
    Rect bounds;                 // the layer's bounds when planned
    bool lock_transparent = false;
    Rect change;                 // what the clear will change, once predicted
};

struct LayerClearPlan {
    bool all_locked = false;                 // "Layer pixels are locked."
    std::vector<std::uint64_t> special_ids;  // unlocked text layers and smart objects
    std::vector<std::uint64_t> removals;     // those Delete removes instead of clearing
    std::vector<ClearJob> jobs;              // pixel layers with something in reach
    long long affected_pixels = 0;           // summed over the jobs
};

// What Clear does to the named layers. Plain pixel layers are cleared over
// their bounds on the canvas, within the selection's bounds; text layers and
// smart objects cannot be cleared and are removed instead, but only without
// a selection and while no text is being typed.
LayerClearPlan plan_layer_clear(Document const& document, std::vector<std::uint64_t> const& ids,
    EditOptions const& options, bool text_editor_open);

// Predicts each job's change and drops the jobs that would change nothing,
// so a Clear over empty pixels takes no undo step.
void predict_layer_clear(Document const& document, LayerClearPlan& plan, EditOptions options);

// Clears the predicted jobs and removes the planned removals; the union of
// the cleared rectangles.
Rect apply_layer_clear(Document& document, LayerClearPlan const& plan, EditOptions options);

} // namespace velmor::ui

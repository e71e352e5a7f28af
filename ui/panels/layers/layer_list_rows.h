#pragma once

#include "core/model/document.h"
#include "ui/panels/layers/layer_row_widget.h"

#include <cstdint>
#include <optional>
#include <set>

namespace velmor::ui {

class LayerListWidget;

// What a rebuild of the Layers list reads besides the document.
struct LayerListRebuildInputs {
    Document const* document = nullptr; // null: the list is left empty
    // The session's collapsed folders; ids of groups that no longer exist are
    // erased, so the set only ever names existing groups.
    std::set<unsigned long long>* collapsed_groups = nullptr;
    int edit_target = 0; // the canvas's layer edit target (0 pixels, 1 mask, 6 smart-filter mask)
    LayerRowCallbacks callbacks;
};

// Rebuilds the rows from the model, top layer first, children of expanded
// folders under their folder, with signals blocked. Rows whose layer and
// state did not change keep their widgets (a rebuild after one property
// change touches one row); moved rows are moved, not rebuilt. Afterwards
// only the active layer's row is selected and current (none when it has no
// row), the rows are restyled and fitted, and both scroll values are kept.
// Returns the active layer's row, or -1.
int rebuild_layer_list_rows(LayerListWidget* list, LayerListRebuildInputs const& inputs);

// Sets "layerTargetActive" on every row's thumbnails for the active layer's
// edit target and re-polishes them, without a rebuild.
void update_layer_target_styles(QListWidget* list, std::optional<std::uint64_t> active_layer_id, int edit_target);

} // namespace velmor::ui

#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace velmor::ui {

// Puts the layer directly above the anchor, inside the anchor's folder; on
// top of the document without an anchor or when the anchor is not found.
void insert_layer_above(Document& document, Layer layer, std::optional<std::uint64_t> anchor_id);

// Moves every listed top-level layer one place up (step > 0) or down
// (step < 0); runs of listed layers move as one block and a listed layer
// at the end stays. Layers inside folders never move here.
void move_top_level_layers_one_step(std::vector<Layer>& layers, std::set<std::uint64_t> const& ids, int step);

// Moves the listed layers (panel order, top first) into `folder` and puts
// the folder where the topmost of them stood when they share one list, else
// on top of the document. Ids are reduced to roots first; with none left
// the folder is added empty. The folder's id is returned.
std::uint64_t place_layers_in_new_folder(Document& document, std::vector<std::uint64_t> const& ids, Layer folder);

} // namespace velmor::ui

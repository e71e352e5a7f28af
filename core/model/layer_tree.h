#pragma once

#include "core/model/layer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace velmor {

// Lists are stored bottom to top; searches go depth-first in stored order, a
// layer before its children and its children before its next sibling, and
// the first match wins.

enum class LayerDropPosition : std::int32_t {
    into = 0,  // into the target group, on top of its children
    above = 1, // directly above the target in its list
    below = 2, // directly below it
};

struct LayerDropRequest {
    std::vector<unsigned long long> layer_ids; // top to bottom as the panel lists them; 0 is ignored
    std::optional<unsigned long long> target_layer_id; // absent for a drop on empty space
    LayerDropPosition position = LayerDropPosition::above;
};

using LayerTreeSignature = std::vector<std::pair<unsigned long long, unsigned long long>>;

template <typename List>
using LayerLocation = std::optional<std::pair<List*, std::size_t>>;

std::size_t layer_descendant_count(Layer const& layer);
std::size_t layer_tree_count(std::vector<Layer> const& layers);

// The layer to activate after opening a document: the top-most visible,
// editable content layer, else the top-most visible editable adjustment
// layer, else the top-most content layer, else the top-most adjustment layer.
std::optional<unsigned long long> default_non_group_layer_id(std::vector<Layer> const& layers);

void collect_layer_group_ids(std::vector<Layer> const& layers, std::set<unsigned long long>& ids);
void collect_initially_collapsed_layer_groups(std::vector<Layer> const& layers, std::set<unsigned long long>& ids);
// Appends the enclosing groups, innermost first; true when the id was found.
bool collect_layer_ancestor_groups(std::vector<Layer> const& layers, unsigned long long id,
    std::vector<unsigned long long>& groups);

// Whether the layer shows: its own eye and that of every folder around it
// are on. An unknown id counts as shown.
bool layer_shown_through_tree(std::vector<Layer> const& layers, unsigned long long id);

// Finding is not changing: neither form renews any revision. A caller that
// writes through the result renews the found layer's own revisions.
Layer const* find_layer_in_tree(std::vector<Layer> const& layers, unsigned long long id);
Layer* find_layer_in_tree(std::vector<Layer>& layers, unsigned long long id);
bool layer_contains_descendant(Layer const& layer, unsigned long long id);

// The ids whose layers are not inside another listed layer, in input order;
// empty when any id is not in the tree.
std::vector<unsigned long long> root_drop_layer_ids(std::vector<Layer> const& layers,
    std::vector<unsigned long long> const& ids);

// Every member whose children are searched counts as changed.
std::optional<Layer> take_layer_from_tree(std::vector<Layer>& layers, unsigned long long id);

// The mutable form reaches the holding list through the writable children
// accessors of the enclosing layers, so those count as changed: the list can
// be edited through the result.
LayerLocation<std::vector<Layer> const> find_layer_location(std::vector<Layer> const& layers, unsigned long long id);
LayerLocation<std::vector<Layer>> find_layer_location(std::vector<Layer>& layers, unsigned long long id);

// The pixel layer or group that the layer at `index` is clipped to, or null.
Layer const* effective_clip_base(std::vector<Layer> const& layers, std::size_t index);

LayerTreeSignature layer_tree_signature(std::vector<Layer> const& layers, unsigned long long root_parent_id);

// Refuses (false, nothing changed) a drop with no known layers, onto an
// unknown target, or of a group onto itself or into its own descendants.
bool move_layers_for_drop(std::vector<Layer>& layers, LayerDropRequest const& request);

} // namespace velmor

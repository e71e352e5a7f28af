/*
 * Searches, summarises and rearranges the layer tree, a vector of layers in which each layer holds
 * a vector of children. Lists run from the bottom of the stack to the top, so a higher index is
 * drawn higher. Lookups go by id, depth first, and return the first match. Layers are held by
 * value, so taking or inserting one can invalidate pointers and indices into its list;
 * move_layers_for_drop therefore checks first, then takes layers out, and only then locates the
 * target.
 */
#include "core/model/layer_tree.h"

#include "core/model/layer_metadata_flags.h"

#include <algorithm>
#include <iterator>

namespace velmor {
namespace {

// Indices from the top list down to the layer: the last one is its index in
// the list that holds it.
bool find_layer_path(std::vector<Layer> const& layers, unsigned long long id, std::vector<std::size_t>& path)
{
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // The index is pushed before descending and popped when the branch fails, so on success
        // the path holds only the way to the layer, and on failure it is as it was on entry.
        path.push_back(i);
        if (layers[i].id() == id || find_layer_path(layers[i].children(), id, path)) {
            return true;
        }
        path.pop_back();
    }
    return false;
}

bool is_content_layer(Layer const& layer)
{
    // A layer carrying the text metadata key counts as content whatever its kind.
    return layer.kind() == LayerKind::pixel || layer.kind() == LayerKind::text || layer_is_text(layer);
}

// The first layer met in each class during one walk, so the preference between classes can be
// applied afterwards.
struct ActivationCandidates {
    std::optional<unsigned long long> editable_content;
    std::optional<unsigned long long> editable_adjustment;
    std::optional<unsigned long long> any_content;
    std::optional<unsigned long long> any_adjustment;
};

void note_first(std::optional<unsigned long long>& slot, unsigned long long id)
{
    if (!slot) {
        slot = id;
    }
}

// From the top of the stack down, a group's children right after the group.
void walk_for_activation(std::vector<Layer> const& layers, bool visible, bool image_locked,
    ActivationCandidates& found)
{
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Layer const& layer = *it;
        // Visibility and the image lock are inherited: a visible, unlocked layer inside a hidden
        // or image-locked group is not editable.
        bool const reachable = visible && layer.visible();
        // Bit 2 is layer_lock_image_pixels of layer_locks.h; the other lock bits do not matter
        // here.
        bool const locked = image_locked || (layer.lock_flags() & 2u) != 0;
        bool const editable = reachable && !locked;
        if (layer.kind() != LayerKind::group && is_content_layer(layer)) {
            note_first(found.any_content, layer.id());
            if (editable) {
                note_first(found.editable_content, layer.id());
            }
        } else if (layer.kind() == LayerKind::adjustment) {
            note_first(found.any_adjustment, layer.id());
            if (editable) {
                note_first(found.editable_adjustment, layer.id());
            }
        }
        walk_for_activation(layer.children(), reachable, locked, found);
    }
}

void append_signature(std::vector<Layer> const& layers, unsigned long long parent, LayerTreeSignature& signature)
{
    for (Layer const& layer : layers) {
        // Each layer is recorded with its parent before its children, so a change in order,
        // nesting or ids changes the signature.
        signature.emplace_back(layer.id(), parent);
        append_signature(layer.children(), layer.id(), signature);
    }
}

} // namespace

std::size_t layer_descendant_count(Layer const& layer)
{
    return layer_tree_count(layer.children());
}

std::size_t layer_tree_count(std::vector<Layer> const& layers)
{
    // Counts this list, then adds what lies below each member through layer_descendant_count,
    // which calls back here. A group with two children, one of them holding three layers, has five
    // descendants.
    std::size_t count = layers.size();
    for (Layer const& layer : layers) {
        count += layer_descendant_count(layer);
    }
    return count;
}

std::optional<unsigned long long> default_non_group_layer_id(std::vector<Layer> const& layers)
{
    ActivationCandidates found;
    walk_for_activation(layers, true, false, found);
    // An editable adjustment is preferred to content that is hidden or locked. The result is empty
    // only when the tree has neither content nor adjustment layers, for instance when it holds
    // just empty groups.
    if (found.editable_content) {
        return found.editable_content;
    }
    if (found.editable_adjustment) {
        return found.editable_adjustment;
    }
    if (found.any_content) {
        return found.any_content;
    }
    return found.any_adjustment;
}

void collect_layer_group_ids(std::vector<Layer> const& layers, std::set<unsigned long long>& ids)
{
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::group) {
            ids.insert(layer.id());
        }
        collect_layer_group_ids(layer.children(), ids);
    }
}

void collect_initially_collapsed_layer_groups(std::vector<Layer> const& layers, std::set<unsigned long long>& ids)
{
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::group && !layer_group_expanded(layer)) {
            ids.insert(layer.id());
        }
        // Descends into collapsed groups as well, so groups nested inside them are reported too.
        collect_initially_collapsed_layer_groups(layer.children(), ids);
    }
}

bool collect_layer_ancestor_groups(std::vector<Layer> const& layers, unsigned long long id,
    std::vector<unsigned long long>& groups)
{
    for (Layer const& layer : layers) {
        if (layer.id() == id) {
            return true;
        }
        if (collect_layer_ancestor_groups(layer.children(), id, groups)) {
            // Groups are added while the recursion unwinds, so the innermost comes first and the
            // top one last. The layer itself is not added, even when it is a group.
            if (layer.kind() == LayerKind::group) {
                groups.push_back(layer.id());
            }
            return true;
        }
    }
    return false;
}

bool layer_shown_through_tree(std::vector<Layer> const& layers, unsigned long long id)
{
    for (Layer const& layer : layers) {
        if (layer.id() == id) {
            return layer.visible();
        }
        if (find_layer_in_tree(layer.children(), id) != nullptr) {
            // Every layer on the way down must be visible as well as the layer itself.
            return layer.visible() && layer_shown_through_tree(layer.children(), id);
        }
    }
    // An id that is not in the tree counts as shown.
    return true;
}

Layer const* find_layer_in_tree(std::vector<Layer> const& layers, unsigned long long id)
{
    for (Layer const& layer : layers) {
        if (layer.id() == id) {
            return &layer;
        }
        if (Layer const* found = find_layer_in_tree(layer.children(), id)) {
            return found;
        }
    }
    return nullptr;
}

// as_const selects the const overload; without it this function would call itself without end.
Layer* find_layer_in_tree(std::vector<Layer>& layers, unsigned long long id)
{
    // The tree is the caller's to change; only the search itself is read-only.
    return const_cast<Layer*>(find_layer_in_tree(std::as_const(layers), id));
}

bool layer_contains_descendant(Layer const& layer, unsigned long long id)
{
    // The search starts at the children, so a layer does not contain itself.
    return find_layer_in_tree(layer.children(), id) != nullptr;
}

// Reduces a selection to the layers that have to be moved, in the order given. Zero and repeated
// ids are skipped, but one unknown id empties the whole result, so a drop is never carried out in
// part.
std::vector<unsigned long long> root_drop_layer_ids(std::vector<Layer> const& layers,
    std::vector<unsigned long long> const& ids)
{
    std::vector<unsigned long long> roots;
    for (unsigned long long id : ids) {
        if (id == 0 || std::find(roots.begin(), roots.end(), id) != roots.end()) {
            continue;
        }
        if (!find_layer_in_tree(layers, id)) {
            return {};
        }
        // With group 5 holding layer 7, the ids {7, 5} give {5}: layer 7 travels inside its group
        // and must not be taken out separately.
        bool const inside_another = std::any_of(ids.begin(), ids.end(), [&](unsigned long long other) {
            if (other == 0 || other == id) {
                return false;
            }
            Layer const* other_layer = find_layer_in_tree(layers, other);
            return other_layer && layer_contains_descendant(*other_layer, id);
        });
        if (!inside_another) {
            roots.push_back(id);
        }
    }
    return roots;
}

std::optional<Layer> take_layer_from_tree(std::vector<Layer>& layers, unsigned long long id)
{
    auto hit = std::find_if(layers.begin(), layers.end(), [id](Layer const& layer) { return layer.id() == id; });
    if (hit != layers.end()) {
        // Moved out before the erase, which destroys the slot and shifts the later siblings down
        // by one.
        Layer taken = std::move(*hit);
        layers.erase(hit);
        return taken;
    }
    for (Layer& layer : layers) {
        if (auto taken = take_layer_from_tree(layer.children(), id)) {
            return taken;
        }
    }
    return std::nullopt;
}

// Gives the list that holds the layer and its index there. For the path {2, 0, 1} that is the
// children of the first child of layers[2], with index 1. Both hold only until that list, or one
// above it, is changed.
LayerLocation<std::vector<Layer> const> find_layer_location(std::vector<Layer> const& layers, unsigned long long id)
{
    std::vector<std::size_t> path;
    if (!find_layer_path(layers, id, path)) {
        return std::nullopt;
    }
    std::vector<Layer> const* list = &layers;
    // Stops one short of the end, because the last entry is an index into the list and not a list
    // to enter.
    for (std::size_t depth = 0; depth + 1 < path.size(); ++depth) {
        list = &(*list)[path[depth]].children();
    }
    return std::make_pair(list, path.back());
}

LayerLocation<std::vector<Layer>> find_layer_location(std::vector<Layer>& layers, unsigned long long id)
{
    std::vector<std::size_t> path;
    if (!find_layer_path(layers, id, path)) {
        return std::nullopt;
    }
    std::vector<Layer>* list = &layers;
    for (std::size_t depth = 0; depth + 1 < path.size(); ++depth) {
        list = &(*list)[path[depth]].children();
    }
    return std::make_pair(list, path.back());
}

Layer const* effective_clip_base(std::vector<Layer> const& layers, std::size_t index)
{
    // The bottom layer of a list has nothing beneath it to clip to.
    if (index >= layers.size() || index == 0) {
        return nullptr;
    }
    // As the compositor draws it: the clipped layers and groups above a base
    // all clip to it, and an unclipped pixel layer or group is a base.
    for (std::size_t i = index; i-- > 0;) {
        Layer const& layer = layers[i];
        if (layer.clipped()) {
            continue;
        }
        // The search ends at the first unclipped layer. If that is of another kind, such as an
        // adjustment, there is no base, and layers further down are not tried.
        return layer.kind() == LayerKind::pixel || layer.kind() == LayerKind::group ? &layer : nullptr;
    }
    return nullptr;
}

LayerTreeSignature layer_tree_signature(std::vector<Layer> const& layers, unsigned long long root_parent_id)
{
    LayerTreeSignature signature;
    append_signature(layers, root_parent_id, signature);
    return signature;
}

// Everything that can refuse the drop is checked before the first layer is taken, so a false
// result leaves the tree's structure unchanged.
bool move_layers_for_drop(std::vector<Layer>& layers, LayerDropRequest const& request)
{
    std::vector<unsigned long long> const roots = root_drop_layer_ids(layers, request.layer_ids);
    if (roots.empty()) {
        return false;
    }
    if (request.target_layer_id) {
        unsigned long long const target = *request.target_layer_id;
        if (!find_layer_in_tree(std::as_const(layers), target)) {
            return false;
        }
        for (unsigned long long root : roots) {
            Layer const* layer = find_layer_in_tree(std::as_const(layers), root);
            // A layer cannot be dropped on itself or into its own subtree: the target would leave
            // the tree together with the layer.
            if (root == target || layer_contains_descendant(*layer, target)) {
                return false;
            }
        }
    }

    std::vector<Layer> moved;
    moved.reserve(roots.size());
    for (unsigned long long root : roots) {
        // The dereference relies on root_drop_layer_ids: each root was found in the tree and none
        // lies inside another, so taking one cannot remove the next.
        moved.push_back(std::move(*take_layer_from_tree(layers, root)));
    }
    // Bottom to top, the first root (the panel's topmost) ends highest.
    std::reverse(moved.begin(), moved.end());
    auto insert_block = [&moved](std::vector<Layer>& list, std::size_t index) {
        index = std::min(index, list.size());
        list.insert(list.begin() + std::ptrdiff_t(index), std::make_move_iterator(moved.begin()),
            std::make_move_iterator(moved.end()));
    };

    // Without a target the block goes to the bottom of the top list.
    if (!request.target_layer_id) {
        insert_block(layers, 0);
        return true;
    }
    // Located only now, since taking layers out shifts indices. In [A, B, C], dropping A below C
    // first leaves [B, C] with C at 1, and inserting at 1 gives [B, A, C].
    auto location = find_layer_location(layers, *request.target_layer_id);
    auto& [list, index] = *location;
    Layer& target = (*list)[index];
    if (request.position == LayerDropPosition::into && target.kind() == LayerKind::group) {
        std::vector<Layer>& children = target.children();
        // The end of the children is the top of the group's stack.
        insert_block(children, children.size());
    } else if (request.position == LayerDropPosition::below) {
        insert_block(*list, index);
    } else {
        // Directly above the target. A drop into a target that is not a group also ends here.
        insert_block(*list, index + 1);
    }
    return true;
}

} // namespace velmor

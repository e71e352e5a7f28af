/*
 * Changes the order and nesting of layers inside the document's tree. Lists run from bottom to
 * top, so a higher index means a higher layer, while callers hand in ids with the top one first.
 * Layers are moved, not copied, and places are worked out before anything is taken out, because
 * each removal shifts the indices after it. Undo snapshots and repainting are left to the caller.
 */
#include "ui/main_window/commands/layers/layer_stack_edits.h"

#include "core/model/layer_tree.h"

#include <algorithm>

namespace velmor::ui {
namespace {

// Searches depth first and moves from `layer` only at the moment the anchor is found. After a
// false result the layer is still whole, and insert_layer_above relies on that to add it on top
// instead.
bool insert_above_in(std::vector<Layer>& layers, Layer& layer, std::uint64_t anchor)
{
    for (std::size_t index = 0; index < layers.size(); ++index) {
        if (layers[index].id() == anchor) {
            layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(layer));
            return true;
        }
        if (!std::as_const(layers[index]).children().empty()) {
            // Only the list that holds the anchor is written through.
            if (layer_contains_descendant(layers[index], anchor)
                && insert_above_in(layers[index].children(), layer, anchor)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

void insert_layer_above(Document& document, Layer layer, std::optional<std::uint64_t> anchor_id)
{
    if (anchor_id && insert_above_in(document.layers(), layer, *anchor_id)) {
        return;
    }
    document.add_layer(std::move(layer));
}

void move_top_level_layers_one_step(std::vector<Layer>& layers, std::set<std::uint64_t> const& ids, int step)
{
    std::size_t const n = layers.size();
    if (step == 0 || n < 2) {
        return;
    }
    if (step > 0) {
        // Goes from the top down so that a layer moves once per call. With B and C listed in A B C
        // D, C passes D first, then B passes D, giving A D B C. Going upwards, a lone B would be
        // met again after its swap and carried to the end.
        for (std::size_t i = n - 1; i-- > 0;) {
            if (ids.contains(layers[i].id()) && !ids.contains(layers[i + 1].id())) {
                std::swap(layers[i], layers[i + 1]);
            }
        }
    } else {
        // The mirror case, from the bottom up. The neighbour test keeps a block together at the
        // end: with A and B listed in A B C, A has no place below it and B does not pass A.
        for (std::size_t i = 1; i < n; ++i) {
            if (ids.contains(layers[i].id()) && !ids.contains(layers[i - 1].id())) {
                std::swap(layers[i], layers[i - 1]);
            }
        }
    }
}

std::uint64_t place_layers_in_new_folder(Document& document, std::vector<std::uint64_t> const& ids, Layer folder)
{
    std::vector<unsigned long long> const wanted(ids.begin(), ids.end());
    std::vector<unsigned long long> const roots = root_drop_layer_ids(document.layers(), wanted);

    // Where the folder goes, worked out before anything moves: the place of
    // the topmost listed layer once they are all taken out of their list.
    std::optional<std::uint64_t> parent_id; // empty: the top level
    std::optional<std::size_t> place;
    if (!roots.empty()) {
        std::vector<Layer> const& top = std::as_const(document).layers();
        std::vector<Layer> const* shared = nullptr;
        std::vector<std::size_t> indices;
        bool one_list = true;
        for (unsigned long long id : roots) {
            auto const location = find_layer_location(top, id);
            // Layers share a list when their locations point at the same vector; one stray or
            // unknown layer sends the folder to the top of the document.
            if (!location || (shared != nullptr && location->first != shared)) {
                one_list = false;
                break;
            }
            shared = location->first;
            indices.push_back(location->second);
        }
        if (one_list && shared != nullptr) {
            std::size_t const highest = *std::max_element(indices.begin(), indices.end());
            // Each listed layer below the highest one lowers its index by one when taken out. For
            // indices 1, 3 and 4 the highest is 4 with two below it, so the folder goes to index 2
            // of what remains.
            auto const below = static_cast<std::size_t>(
                std::count_if(indices.begin(), indices.end(), [&](std::size_t i) { return i < highest; }));
            place = highest - below;
            if (shared != &top) {
                // Find the folder whose children are that list.
                std::vector<unsigned long long> ancestors;
                collect_layer_ancestor_groups(top, roots.front(), ancestors);
                if (!ancestors.empty()) {
                    parent_id = ancestors.front();
                }
            }
        }
    }

    std::vector<Layer> taken;
    for (unsigned long long id : roots) {
        if (std::optional<Layer> layer = take_layer_from_tree(document.layers(), id)) {
            taken.push_back(std::move(*layer));
        }
    }
    // Added from last to first, so the lowest layer enters the folder first and the old order is
    // kept.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        folder.add_child(std::move(*it));
    }
    // Read now, because the folder is moved away below.
    std::uint64_t const folder_id = folder.id();
    std::vector<Layer>* target = nullptr;
    if (place) {
        if (!parent_id) {
            target = &document.layers();
        } else if (Layer* parent = find_layer_in_tree(document.layers(), *parent_id)) {
            target = &parent->children();
        }
    }
    if (target != nullptr) {
        std::size_t const index = std::min(*place, target->size());
        target->insert(target->begin() + static_cast<std::ptrdiff_t>(index), std::move(folder));
    } else {
        document.add_layer(std::move(folder));
    }
    return folder_id;
}

} // namespace velmor::ui

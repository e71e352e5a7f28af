/*
 * Checks the functions that count, search, take from, describe and rearrange a tree of layers held
 * as nested vectors. Small builders make trees with known ids, and the tests run the functions
 * over them. Lists run from bottom to top, so a later element lies above an earlier one. Structure
 * is mostly compared through layer_tree_signature, which gives pairs of layer id and parent id, a
 * parent before its children. A matching signature therefore proves order and nesting, but says
 * nothing about names, pixels or flags.
 */
#include "core/model/layer_tree.h"

#include "core/model/layer_metadata_flags.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace velmor {
namespace {

std::string tree_numbered(char const* prefix, unsigned long long id)
{
    std::string name = prefix;
    name += std::to_string(id);
    return name;
}

Layer tree_pixel_layer(unsigned long long id)
{
    return Layer(id, tree_numbered("L", id), PixelBuffer(1, 1, PixelFormat::rgba8()));
}

Layer layer_of_kind(unsigned long long id, LayerKind kind)
{
    return Layer(id, tree_numbered("K", id), kind);
}

// Children are added in the order given, so the first one ends up at the bottom of the group. The
// list is taken by value, which lets the loop move the layers out without touching anything the
// caller keeps.
Layer tree_group_of(unsigned long long id, std::vector<Layer> children)
{
    Layer group(id, tree_numbered("G", id), LayerKind::group);
    for (Layer& child : children) {
        group.add_child(std::move(child));
    }
    return group;
}

// An empty target stands for a drop on no layer at all, which the move handles as a case of its
// own.
LayerDropRequest drop(std::vector<unsigned long long> ids, std::optional<unsigned long long> target,
    LayerDropPosition position)
{
    LayerDropRequest request;
    request.layer_ids = std::move(ids);
    request.target_layer_id = target;
    request.position = position;
    return request;
}

// Reads one list only and does not descend into children, unlike the signature.
std::vector<unsigned long long> ids_of(std::vector<Layer> const& layers)
{
    std::vector<unsigned long long> ids;
    for (Layer const& layer : layers) {
        ids.push_back(layer.id());
    }
    return ids;
}

// [A(1), G(2){B(3), H(4){C(5)}}, D(6)]
std::vector<Layer> sample_tree()
{
    std::vector<Layer> tree;
    tree.push_back(tree_pixel_layer(1));
    tree.push_back(tree_group_of(2, {tree_pixel_layer(3), tree_group_of(4, {tree_pixel_layer(5)})}));
    tree.push_back(tree_pixel_layer(6));
    return tree;
}

TEST(LayerTree, CountsSearchesAndCollections)
{
    std::vector<Layer> tree = sample_tree();
    EXPECT_EQ(layer_tree_count(tree), 6u);
    EXPECT_EQ(layer_descendant_count(tree[1]), 3u);
    // as_const picks the const overload; the next line calls the mutable one, which gives null for
    // an unknown id.
    EXPECT_EQ(find_layer_in_tree(std::as_const(tree), 5)->id(), 5u);
    EXPECT_EQ(find_layer_in_tree(tree, 42), nullptr);
    EXPECT_TRUE(layer_contains_descendant(tree[1], 5));
    // A layer does not count as its own descendant.
    EXPECT_FALSE(layer_contains_descendant(tree[1], 2));

    // The 99 put in beforehand shows that ids are appended, not written over. The nearest group
    // comes first: layer 5 sits in 4, which sits in 2, giving 99, 4, 2.
    std::vector<unsigned long long> ancestors{99};
    EXPECT_TRUE(collect_layer_ancestor_groups(tree, 5, ancestors));
    EXPECT_EQ(ancestors, (std::vector<unsigned long long>{99, 4, 2}));
    std::vector<unsigned long long> none;
    EXPECT_FALSE(collect_layer_ancestor_groups(tree, 42, none));
    EXPECT_TRUE(none.empty());

    std::set<unsigned long long> groups{77};
    collect_layer_group_ids(tree, groups);
    EXPECT_EQ(groups, (std::set<unsigned long long>{2, 4, 77}));
    // Only group 4 is collapsed, so group 2 must stay out of the next set although it encloses 4.
    set_layer_group_expanded(*find_layer_in_tree(tree, 4), false);
    std::set<unsigned long long> collapsed;
    collect_initially_collapsed_layer_groups(tree, collapsed);
    EXPECT_EQ(collapsed, (std::set<unsigned long long>{4}));

    EXPECT_EQ(layer_tree_signature(tree, 0), (LayerTreeSignature{{1, 0}, {2, 0}, {3, 2}, {4, 2}, {5, 4}, {6, 0}}));
    // The second argument is the parent id reported for the list passed in. Group 2's children
    // with parent 2 start with {3, 2}, just as they appear in the signature of the whole tree.
    EXPECT_EQ(layer_tree_signature(tree[1].children(), 2).front(), (std::pair<unsigned long long, unsigned long long>{3, 2}));

    auto location = find_layer_location(std::as_const(tree), 5);
    // ASSERT ends the test here if nothing was found, since dereferencing an empty optional is
    // undefined.
    ASSERT_TRUE(location.has_value());
    // The location is the address of the list that directly holds the layer, here the children of
    // group 4, together with the index in that list.
    EXPECT_EQ(location->first, &tree[1].children()[1].children());
    EXPECT_EQ(location->second, 0u);
    EXPECT_FALSE(find_layer_location(std::as_const(tree), 42).has_value());
}

TEST(LayerTree, MutableLocationRenewsTheEnclosingGroupsOnly)
{
    std::vector<Layer> tree = sample_tree();
    std::uint64_t const outer = tree[1].content_revision();
    std::uint64_t const sibling = tree[0].content_revision();
    auto location = find_layer_location(tree, 5);
    ASSERT_TRUE(location.has_value());
    // The new layer goes straight into the child list, not through add_child, yet the outer
    // group's revision must still rise. Layer 1 encloses nothing that changed, so its revision has
    // to stay equal. The count of 7 shows that the pointer leads into the tree itself and not to a
    // copy.
    location->first->push_back(tree_pixel_layer(7));
    EXPECT_GT(tree[1].content_revision(), outer);
    EXPECT_EQ(tree[0].content_revision(), sibling);
    EXPECT_EQ(layer_tree_count(tree), 7u);
}

TEST(LayerTree, TakingALayerKeepsTheOthersInOrder)
{
    std::vector<Layer> tree = sample_tree();
    auto taken = take_layer_from_tree(tree, 4);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->id(), 4u);
    EXPECT_EQ(taken->children().size(), 1u);
    // Group 4 leaves with its child 5 still inside, so both ids vanish from the signature and four
    // of the six layers remain.
    EXPECT_EQ(layer_tree_signature(tree, 0), (LayerTreeSignature{{1, 0}, {2, 0}, {3, 2}, {6, 0}}));
    EXPECT_FALSE(take_layer_from_tree(tree, 42).has_value());
    EXPECT_EQ(layer_tree_count(tree), 4u);
}

TEST(LayerTree, ClipBaseIsTheFirstUnclippedLayerBelowWhenItHoldsPixels)
{
    // Takes the layer by value, changes that copy and returns it, so it can wrap a builder call
    // inside a case.
    auto clipped = [](Layer layer) {
        layer.set_clipped(true);
        return layer;
    };
    struct Case {
        char const* name;
        std::vector<Layer> list;
        std::size_t index;
        std::optional<unsigned long long> expected;
    };
    // The search starts just below the index and passes over clipped layers until it meets an
    // unclipped one. That layer settles the result: a pixel layer or group is returned, while text
    // or an adjustment gives none, and the search does not go on below it. With index 2 over [1,
    // clipped 2, clipped 3], layer 2 is skipped and 1 is the base. An index equal to the list size
    // gives none, even though an unclipped pixel layer lies below.
    std::vector<Case> cases;
    cases.push_back({"pixel base", {tree_pixel_layer(1), clipped(tree_pixel_layer(2)), clipped(tree_pixel_layer(3))}, 2, 1});
    cases.push_back({"text base", {layer_of_kind(1, LayerKind::text), clipped(tree_pixel_layer(2)), clipped(tree_pixel_layer(3))}, 2, std::nullopt});
    cases.push_back({"clipped group passed over", {tree_pixel_layer(1), clipped(tree_group_of(2, {})), clipped(tree_pixel_layer(3))}, 2, 1});
    cases.push_back({"group base", {tree_group_of(1, {}), clipped(tree_pixel_layer(2))}, 1, 1});
    cases.push_back({"adjustment base", {layer_of_kind(1, LayerKind::adjustment), clipped(tree_pixel_layer(2))}, 1, std::nullopt});
    cases.push_back({"index 0", {tree_pixel_layer(1), clipped(tree_pixel_layer(2))}, 0, std::nullopt});
    cases.push_back({"past the end", {tree_pixel_layer(1), clipped(tree_pixel_layer(2))}, 2, std::nullopt});
    cases.push_back({"all clipped", {clipped(tree_pixel_layer(1)), clipped(tree_pixel_layer(2))}, 1, std::nullopt});
    cases.push_back({"unclipped layer itself not looked at", {tree_pixel_layer(1), tree_pixel_layer(2)}, 1, 1});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Layer const* base = effective_clip_base(c.list, c.index);
        // Turns a null result into an empty optional, so one comparison covers both outcomes and
        // null is never dereferenced.
        EXPECT_EQ(base ? std::optional(base->id()) : std::nullopt, c.expected);
    }
}

TEST(LayerTree, LayerToActivateAfterOpening)
{
    auto hidden = [](Layer layer) {
        layer.set_visible(false);
        return layer;
    };
    auto locked = [](Layer layer) {
        layer.set_lock_flags(2);
        return layer;
    };
    struct Case {
        char const* name;
        std::vector<Layer> list;
        std::optional<unsigned long long> expected;
    };
    // Pixel, text and smart object layers are preferred, from the top down, with a group's
    // children tried before the siblings below it. Hiding or locking a group also rules out the
    // layers inside it at first. An adjustment layer that is visible and unlocked comes next, as
    // in the locked group case, where 1 beats 3. If all pixel layers are hidden, the topmost is
    // still chosen. Vector layers and empty groups alone give no id.
    std::vector<Case> cases;
    cases.push_back({"hidden top", {tree_pixel_layer(1), hidden(tree_pixel_layer(2))}, 1});
    cases.push_back({"all hidden", {hidden(tree_pixel_layer(1)), hidden(tree_pixel_layer(2))}, 2});
    cases.push_back({"adjustments only", {layer_of_kind(1, LayerKind::adjustment), locked(layer_of_kind(2, LayerKind::adjustment)),
        hidden(layer_of_kind(3, LayerKind::adjustment))}, 1});
    cases.push_back({"inside a hidden group", {tree_pixel_layer(1), hidden(tree_group_of(2, {tree_pixel_layer(3)}))}, 1});
    cases.push_back({"inside a locked group", {layer_of_kind(1, LayerKind::adjustment), locked(tree_group_of(2, {tree_pixel_layer(3)}))}, 1});
    cases.push_back({"group children before lower siblings", {tree_pixel_layer(1), tree_group_of(2, {tree_pixel_layer(3), tree_pixel_layer(4)})}, 4});
    cases.push_back({"text and smart objects", {tree_pixel_layer(1), layer_of_kind(2, LayerKind::smart_object), layer_of_kind(3, LayerKind::text)}, 3});
    cases.push_back({"vector and groups only", {layer_of_kind(1, LayerKind::vector), tree_group_of(2, {})}, std::nullopt});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(default_non_group_layer_id(c.list), c.expected);
    }
}

TEST(LayerTree, RootsOfADragLeaveOutLayersInsideOtherDraggedOnes)
{
    std::vector<Layer> const tree = sample_tree();
    using Ids = std::vector<unsigned long long>;
    // Layer 5 goes because its ancestor 2 is dragged too. The roots keep the order of the request,
    // not that of the tree.
    EXPECT_EQ(root_drop_layer_ids(tree, Ids{5, 2, 6}), (Ids{2, 6}));
    // Id 0 and the repeated 6 are dropped without spoiling the rest.
    EXPECT_EQ(root_drop_layer_ids(tree, Ids{0, 6, 6, 1}), (Ids{6, 1}));
    // One unknown id empties the whole result, even though 3 exists.
    EXPECT_EQ(root_drop_layer_ids(tree, Ids{3, 42}), Ids{});
    EXPECT_EQ(root_drop_layer_ids(tree, Ids{4, 5, 3}), (Ids{4, 3}));
}

TEST(LayerTree, DropsMoveTheDraggedLayersAndKeepEveryOtherWhereItWas)
{
    // Bottom to top [B(1), A(2), T(3), X(4)], with group Y(5){Z(6)} on top.
    auto tree = [] {
        std::vector<Layer> list;
        for (unsigned long long id : {1, 2, 3, 4}) {
            list.push_back(tree_pixel_layer(id));
        }
        list.push_back(tree_group_of(5, {tree_pixel_layer(6)}));
        return list;
    };
    struct Case {
        char const* name;
        LayerDropRequest request;
        LayerTreeSignature expected;
    };
    using P = LayerDropPosition;
    // Dragged layers land in tree order whatever order the request names them in: {2, 1} above 3
    // gives 3, 1, 2, 4. The place is found relative to the target among the layers left behind.
    // With no target, 6 and 4 go to the bottom as 4, 6, and group 5 stays behind empty.
    std::vector<Case> const cases = {
        {"above", drop({2, 1}, 3, P::above), {{3, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 5}}},
        {"below", drop({2, 1}, 3, P::below), {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 5}}},
        {"into a group on top of its children", drop({2, 1}, 5, P::into), {{3, 0}, {4, 0}, {5, 0}, {6, 5}, {1, 5}, {2, 5}}},
        {"into a pixel layer is above", drop({4}, 1, P::into), {{1, 0}, {4, 0}, {2, 0}, {3, 0}, {5, 0}, {6, 5}}},
        {"unknown position is above", drop({4}, 1, LayerDropPosition(9)), {{1, 0}, {4, 0}, {2, 0}, {3, 0}, {5, 0}, {6, 5}}},
        {"no target goes to the bottom", drop({6, 4}, std::nullopt, P::above), {{4, 0}, {6, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 0}}},
        {"out of a group next to a child's target", drop({3}, 6, P::below), {{1, 0}, {2, 0}, {4, 0}, {5, 0}, {3, 5}, {6, 5}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case, because the move changes the list in place.
        std::vector<Layer> list = tree();
        EXPECT_TRUE(move_layers_for_drop(list, c.request));
        EXPECT_EQ(layer_tree_signature(list, 0), c.expected);
    }
}

TEST(LayerTree, RefusedDropsChangeNothing)
{
    std::vector<Layer> const original = sample_tree();
    using P = LayerDropPosition;
    // A refusal covers the whole request. In the third case layer 6 could move by itself, but 5
    // lies inside the dragged group 2, so neither moves. Id 0 leaves no layer to drag, which also
    // counts as a refusal.
    std::vector<std::pair<char const*, LayerDropRequest>> const refusals = {
        {"group into itself", drop({2}, 2, P::into)},
        {"group into its descendant", drop({2}, 4, P::into)},
        {"group above its descendant", drop({2, 6}, 5, P::above)},
        {"unknown dragged id", drop({1, 42}, 6, P::above)},
        {"unknown target", drop({1}, 42, P::above)},
        {"nothing dragged", drop({0}, 6, P::above)},
    };
    for (auto const& [name, request] : refusals) {
        SCOPED_TRACE(name);
        std::vector<Layer> list = original;
        EXPECT_FALSE(move_layers_for_drop(list, request));
        EXPECT_EQ(layer_tree_signature(list, 0), layer_tree_signature(original, 0));
    }

    // Dragging a group and its child together moves the group with the child inside.
    std::vector<Layer> list = original;
    EXPECT_TRUE(move_layers_for_drop(list, drop({5, 4}, 1, P::below)));
    EXPECT_EQ(layer_tree_signature(list, 0),
        (LayerTreeSignature{{4, 0}, {5, 4}, {1, 0}, {2, 0}, {3, 2}, {6, 0}}));
    // Layer 5 is missing here because it is still inside group 4 and not in the top list.
    EXPECT_EQ(ids_of(list), (std::vector<unsigned long long>{4, 1, 2, 6}));
}

} // namespace
} // namespace velmor

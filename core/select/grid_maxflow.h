#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmor::detail {

// Minimum s-t cut of an 8-connected grid whose cells are all joined to a source
// and a sink terminal, by the search-tree method of Boykov and Kolmogorov,
// after one pass that sends what it can along single edges. When the search
// turns out to walk long paths again and again, it stops once to move the
// flow by push-relabel, then finishes from what that leaves; either way the
// source side is what the source still reaches, the smallest minimum cut. Edges
// are implicit in the grid, so every per-node array is flat and indexed by node.
//
// Direction codes: 0 (+1, 0), 1 (-1, 0), 2 (0, -1), 3 (0, +1), 4 (+1, -1),
// 5 (-1, -1), 6 (+1, +1), 7 (-1, +1).
//
// Build once (capacities through set_terminal_caps and set_neighbor_cap), solve
// once, then read is_source_side. Node indices and direction codes are the
// caller's responsibility.
struct GridMaxflow {
    GridMaxflow(int width, int height);
    // Makes this the fresh graph of a width x height grid, keeping the memory
    // it already holds, so a caller solving again and again faults no new pages.
    void reset(int width, int height);

    int neighbor(int node, int dir) const;
    // Replaces the node's terminal capacity by source - sink and pre-pays
    // min(source, sink) into the flow, since that much must cross either way.
    void set_terminal_caps(int node, float source, float sink);
    // One undirected edge of equal capacity both ways; nothing happens when the
    // two cells are not neighbours.
    void set_neighbor_cap(int node, int other, float cap);
    // The same edge given by its direction from `node`, which must have a
    // neighbour there.
    void set_neighbor_cap_towards(int node, int dir, float value)
    {
        cap(node, dir) = value;
        cap(node + offsets_[dir], reverse(dir)) = value;
    }
    bool is_source_side(int node) const { return tree[static_cast<std::size_t>(node)] == 1; }
    // The state a solve leaves, whatever the layout inside.
    std::uint8_t tree_of(int node) const { return tree[static_cast<std::size_t>(node)]; }
    float residual(int node, int dir) const { return cap(node, dir); }
    float terminal_residual(int node) const { return terminal_caps[static_cast<std::size_t>(node)]; }

    double solve();
    // Whether the last solve moved flow by pushing excess (see solve).
    bool pushed_excess = false;

    // The steps of solve.
    void grow(int& node, int& dir);
    // Returns how many nodes the two tree paths hold.
    int augment(int node, int dir);
    // Makes every node with terminal room a root of its tree and frees the rest.
    void plant_trees();
    void process_orphan(int node);
    void adopt();
    bool has_root_path(int node);
    // Every node's steps to the nearest node that drains to the sink along
    // edges with room, as the pushes first measure them, for a graph not
    // yet solved: no_height() where none is within farthest_push_height().
    std::vector<std::uint8_t> heights_towards_sink();
    static constexpr std::int32_t farthest_push_height() { return push_reach; }
    static constexpr std::uint8_t no_height() { return unreachable_height; }

    // The code of the opposite direction.
    static constexpr int reverse(int dir)
    {
        // 0 <-> 1 and 2 <-> 3 flip the low bit, 4 <-> 7 and 5 <-> 6 the low
        // two: arithmetic, so that no table is kept on the stack in the walks.
        return dir ^ (1 + ((dir >> 1) & 2));
    }

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t node_count = 0;
    std::vector<float> neighbor_caps;  // eight a node, entry k towards direction k
    std::vector<float> terminal_caps;  // > 0 from the source, < 0 towards the sink
    std::vector<std::uint8_t> tree;    // 0 free, 1 source tree, 2 sink tree
    // A node's parent as one number: the index step to it times eight plus
    // the direction towards it, or no_link / root_link. Walking to the root
    // then loads one number a node for both the step and the edge.
    std::vector<std::int32_t> link;
    static constexpr std::int32_t no_link = INT32_MIN;
    static constexpr std::int32_t root_link = INT32_MIN + 8;
    // When a node's path to the root was last confirmed and how long it was
    // then, side by side: the root checks read both of every node they pass.
    struct Mark {
        std::uint32_t stamp = 0;
        std::int32_t dist = 0;
    };
    std::vector<Mark> marks;
    std::vector<std::int32_t> active;
    std::size_t active_head = 0;
    std::vector<std::int32_t> orphans;
    std::uint32_t time = 0;
    double flow = 0.0;

private:
    void make_orphan(int node);
    // The neighbour of (x, y) in direction dir, or -1 off the grid, without the
    // divisions of neighbor().
    int neighbor_at(int node, int x, int y, int dir) const;
    void set_parent(int node, int dir) { link[static_cast<std::size_t>(node)] = offsets_[dir] * 8 + dir; }

    int offsets_[8] = {};
    // The last path walked in each tree, in walk order: entry 0 is where the
    // walk started, entry j hangs from entry j + 1 and the last is the root.
    // A walk from the same node while the tree has kept its parents takes it
    // again instead of loading parent after parent; successive augmenting
    // paths often start at the same node, since the search goes on from the
    // node where the trees last met.
    // Room for a path of every node: left uninitialised, since a path
    // touches only its first entries and zero-filling the rest would fault in
    // memory that is never used.
    struct PathBuffer {
        std::unique_ptr<std::int32_t[]> entries;
        std::size_t size = 0;
        void ensure(std::size_t n)
        {
            if (n > size) {
                entries.reset(new std::int32_t[n]);
                size = n;
            }
        }
        std::int32_t* data() const { return entries.get(); }
    };
    struct PathMemo {
        PathBuffer nodes;     // the start first, the root last
        // For every entry but the root, the capacities of the edge between it
        // and the next entry (its parent), as indices into neighbor_caps: the
        // one in the tree's direction (that the flow uses up) and the one back.
        PathBuffer forward;
        PathBuffer backward;
        int length = 0;
        // tree_version_ when the path was walked.
        std::uint64_t version = 0;
    };
    PathMemo source_memo_;
    PathMemo sink_memo_;
    // Walks from `start` to its tree's root, taking the bottleneck of the
    // tree edges into f in walk order, and leaves the path in the memo;
    // returns its length (root included).
    template <bool Source>
    int walk_to_root(int start, float& f, PathMemo& memo);
    // Pushes f along the first `length` entries of a walked path.
    void push_along(PathMemo const& memo, int length, float f);
    PathBuffer check_path_;
    // Raised whenever a node of the tree (1 source, 2 sink) changes or loses
    // its parent, so that a walked path is known to be still the tree's path.
    // New leaves lie on no existing path and raise nothing.
    std::uint64_t tree_version_[3] = {};
    // Bit k of open_[n]: the edge from n in direction k has room (above 0);
    // bit 8 + k: the edge from that neighbour back to n has. The search reads
    // one number a node instead of eight scattered capacities; only
    // directions inside the grid are ever set. Not bytes, so that the
    // compiler need not fear they overwrite the capacities.
    std::vector<std::uint16_t> open_;
    void note_open_edges();
    // Keeps the bits of the edge from node in direction dir true when its
    // residual capacity goes from `before` to `after`; only a capacity that
    // fills up or empties (rare) touches them.
    void note_open(int node, int dir, float before, float after)
    {
        if ((before > 0.0f) == (after > 0.0f))
            return;
        std::uint16_t* const bits = open_.data();
        bits[node] = static_cast<std::uint16_t>(bits[node] ^ (1u << dir));
        int const back = 8 + reverse(dir);
        std::uint16_t& in = bits[node + offsets_[dir]];
        in = static_cast<std::uint16_t>(in ^ (1u << back));
    }
    void forget_walked_paths();
    // Sends what can go from a source-fed node straight to a sink-fed
    // neighbour, before the search.
    void push_between_neighbours();
    // Moves source excess towards the nodes that drain to the sink by pushes
    // and relabels, first in first out, until no excess can move or about
    // `work_limit` edges have been looked at.
    void push_excess_towards_sink(long work_limit);
    // Every node's fewest steps to a node that drains to the sink, along
    // edges with room, into heights_ (unreachable_height where there is none
    // or where it is more than push_reach).
    void measure_heights();
    // The directions whose neighbour of the node at `at` (in height_at_)
    // stands at height `down`, whether or not the edge is in the grid.
    unsigned edges_down(std::uint8_t const* at, std::int32_t down) const
    {
        unsigned bits = 0;
        for (int k = 0; k < 8; ++k)
            bits |= static_cast<unsigned>(at[offsets_[k]] == down) << k;
        return bits;
    }
    // A byte a node: no height passes push_reach, and the pushes read the
    // height of every neighbour they look at, so the smaller array stays in
    // cache where one of four bytes a node would not. A row and one more
    // entry of padding on either side let a node's eight neighbours be read
    // without a test for the grid's edge; what is read off the grid is
    // masked out by the open-edge bits.
    std::vector<std::uint8_t> heights_;
    std::uint8_t* height_at_ = nullptr;  // heights_ past the leading padding
    static constexpr std::uint8_t unreachable_height = 255;
    std::vector<std::int32_t> height_order_;
    std::vector<std::int32_t> excess_ring_;
    std::vector<std::uint8_t> in_ring_;
    // The search switches to pushing excess once its tree paths have held
    // this many nodes for every node of the grid, and the pushes may look at
    // this many edges a node.
    static constexpr long switch_walk_per_node = 2;
    static constexpr long push_work_per_node = 40;
    // Excess is pushed only from nodes at most this many steps from a node
    // that drains to the sink; farther excess is left to the search. Moving
    // flow far node by node costs a push at every node for every wave that
    // passes, and the heights that steer it climb one relabel at a time,
    // while the search sends it along a tree path it grows once.
    static constexpr std::int32_t push_reach = 64;
    static_assert(push_reach < unreachable_height);
    std::int32_t highest_push_height() const { return std::min(push_reach, node_count - 1); }
    float& cap(int node, int dir) { return neighbor_caps[static_cast<std::size_t>(node) * 8 + static_cast<std::size_t>(dir)]; }
    float cap(int node, int dir) const { return neighbor_caps[static_cast<std::size_t>(node) * 8 + static_cast<std::size_t>(dir)]; }
};

} // namespace velmor::detail

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor::test {

// The grid max-flow solver exactly as it stood before it was tuned for speed,
// kept frozen so that the tuned solver can be shown to do the same arithmetic
// in the same order: the same flow, residual capacities and trees, bit for bit.
// Do not change it; it is the yardstick, not code in use.
//
// Direction codes: 0 (+1, 0), 1 (-1, 0), 2 (0, -1), 3 (0, +1), 4 (+1, -1),
// 5 (-1, -1), 6 (+1, +1), 7 (-1, +1).
//
// Build once (capacities through set_terminal_caps and set_neighbor_cap), solve
// once, then read is_source_side. Node indices and direction codes are the
// caller's responsibility.
struct ReferenceGridMaxflow {
    ReferenceGridMaxflow(int width, int height);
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

    double solve();

    // The steps of solve.
    void grow(int& node, int& dir);
    void augment(int node, int dir);
    void process_orphan(int node);
    void adopt();
    bool has_root_path(int node);

    // The code of the opposite direction.
    static constexpr int reverse(int dir)
    {
        constexpr int opposite[8] = {1, 0, 3, 2, 7, 6, 5, 4};
        return opposite[dir];
    }

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t node_count = 0;
    std::vector<float> neighbor_caps;  // eight a node, entry k towards direction k
    std::vector<float> terminal_caps;  // > 0 from the source, < 0 towards the sink
    std::vector<std::uint8_t> tree;    // 0 free, 1 source tree, 2 sink tree
    std::vector<std::int8_t> parent;   // -1 none, -2 root, else direction to the parent
    // Where a node's parent lies, as an index step, kept with every direction
    // to a parent: walking to the root then loads one number a node, not a
    // direction and then its step.
    std::vector<std::int32_t> parent_offset;
    std::vector<std::uint32_t> timestamp;
    std::vector<std::int32_t> dist;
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
    // The parent of a node with a direction to one, which always lies inside the grid.
    int up_from(int node) const { return node + parent_offset[static_cast<std::size_t>(node)]; }
    void set_parent(int node, int dir)
    {
        parent[static_cast<std::size_t>(node)] = static_cast<std::int8_t>(dir);
        parent_offset[static_cast<std::size_t>(node)] = offsets_[dir];
    }

    int offsets_[8] = {};
    float& cap(int node, int dir) { return neighbor_caps[static_cast<std::size_t>(node) * 8 + static_cast<std::size_t>(dir)]; }
    float cap(int node, int dir) const { return neighbor_caps[static_cast<std::size_t>(node) * 8 + static_cast<std::size_t>(dir)]; }
};

} // namespace velmor::test

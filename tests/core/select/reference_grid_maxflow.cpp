/*
 * Computes the maximum flow through a grid graph by growing a source tree and a sink tree until
 * they meet. Once the capacities are set, solve repeats three steps: grow finds an edge joining
 * the trees, augment pushes the bottleneck through it, and adopt finds new parents for the nodes
 * cut off or frees them. The steps pass work on through the active and orphan queues and share the
 * tree, parent, timestamp and distance arrays.
 */
#include "tests/core/select/reference_grid_maxflow.h"

#include <algorithm>
#include <climits>

namespace velmor::test {

namespace {

constexpr int direction_dx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int direction_dy[8] = {0, 0, -1, 1, -1, -1, 1, 1};
constexpr std::int8_t no_parent = -1;
constexpr std::int8_t terminal_parent = -2;

} // namespace

ReferenceGridMaxflow::ReferenceGridMaxflow(int w, int h)
{
    reset(w, h);
}

void ReferenceGridMaxflow::reset(int w, int h)
{
    // If either size is zero or negative both become 0, so the graph has no nodes and solve
    // returns 0.
    width = w > 0 && h > 0 ? w : 0;
    height = w > 0 && h > 0 ? h : 0;
    node_count = width * height;
    for (int k = 0; k < 8; ++k)
        offsets_[k] = direction_dy[k] * width + direction_dx[k];
    auto const n = static_cast<std::size_t>(node_count);
    neighbor_caps.assign(n * 8, 0.0f);
    terminal_caps.assign(n, 0.0f);
    tree.assign(n, 0);
    parent.assign(n, no_parent);
    parent_offset.assign(n, 0);
    timestamp.assign(n, 0);
    dist.assign(n, 0);
    active.clear();
    active_head = 0;
    orphans.clear();
    time = 0;
    flow = 0.0;
}

int ReferenceGridMaxflow::neighbor(int node, int dir) const
{
    // Column and row are tested apart because a bare index step would wrap: at width 5, node 4
    // towards +x gives x = 5 and so -1, not node 5 on the next row.
    int const x = node % width + direction_dx[dir];
    int const y = node / width + direction_dy[dir];
    if (x < 0 || y < 0 || x >= width || y >= height)
        return -1;
    return y * width + x;
}

// Always inline: the search asks it eight times a node it visits.
[[gnu::always_inline]] inline int ReferenceGridMaxflow::neighbor_at(int node, int x, int y, int dir) const
{
    int const nx = x + direction_dx[dir];
    int const ny = y + direction_dy[dir];
    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
        return -1;
    return node + offsets_[dir];
}

void ReferenceGridMaxflow::set_terminal_caps(int node, float source, float sink)
{
    // With source 5 and sink 3 the flow gains 3 and the node keeps 2. The flow is added to, so set
    // a node once per graph.
    flow += static_cast<double>(std::min(source, sink));
    terminal_caps[static_cast<std::size_t>(node)] = source - sink;
}

void ReferenceGridMaxflow::set_neighbor_cap(int node, int other, float value)
{
    for (int k = 0; k < 8; ++k) {
        if (neighbor(node, k) == other) {
            cap(node, k) = value;
            cap(other, reverse(k)) = value;
            return;
        }
    }
}

double ReferenceGridMaxflow::solve()
{
    active.clear();
    orphans.clear();
    active_head = 0;
    time = 0;
    // The queue only grows during a solve; starting with room for every node
    // once saves most of the regrowth copies.
    active.reserve(static_cast<std::size_t>(node_count));
    for (int node = 0; node < node_count; ++node) {
        float const t = terminal_caps[static_cast<std::size_t>(node)];
        auto const i = static_cast<std::size_t>(node);
        if (!(t > 0.0f) && !(t < 0.0f)) {  // zero or not a number
            tree[i] = 0;
            continue;
        }
        tree[i] = t > 0.0f ? 1 : 2;
        parent[i] = terminal_parent;
        timestamp[i] = 0;
        dist[i] = 1;
        active.push_back(node);
    }
    for (;;) {
        int node = -1;
        int dir = -1;
        grow(node, dir);
        if (node < 0)
            return flow;
        // A new time voids the root checks of the round before, as augment is about to cut some of
        // those paths.
        ++time;
        augment(node, dir);
        adopt();
    }
}

void ReferenceGridMaxflow::grow(int& node, int& dir)
{
    while (active_head < active.size()) {
        int const p = active[active_head];
        auto const pi = static_cast<std::size_t>(p);
        std::uint8_t const t = tree[pi];
        // process_orphan frees nodes without taking them out of the queue, so stale entries are
        // passed over here.
        if (t == 0) {
            ++active_head;
            continue;
        }
        int const px = p % width;
        int const py = p / width;
        for (int j = 0; j < 8; ++j) {
            int const q = neighbor_at(p, px, py, j);
            if (q < 0)
                continue;
            // Residual capacity counts in the direction of flow: out of p in the source tree, into
            // p in the sink tree.
            float const c = t == 1 ? cap(p, j) : cap(q, reverse(j));
            if (!(c > 0.0f))
                continue;
            auto const qi = static_cast<std::size_t>(q);
            if (tree[qi] == 0) {
                tree[qi] = t;
                set_parent(q, reverse(j));
                timestamp[qi] = timestamp[pi];
                dist[qi] = dist[pi] + 1;
                active.push_back(q);
            } else if (tree[qi] != t) {
                // The edge is reported from its source-tree end, as augment expects. The head
                // stays on p, so the next grow scans its edges again.
                if (t == 1) {
                    node = p;
                    dir = j;
                } else {
                    node = q;
                    dir = reverse(j);
                }
                return;
            } else if (timestamp[qi] <= timestamp[pi] && dist[qi] > dist[pi] + 1) {
                // p offers a shorter way to the root on distances at least as recent: with dist 2
                // at p and 5 at q, q moves under p at 3.
                set_parent(q, reverse(j));
                timestamp[qi] = timestamp[pi];
                dist[qi] = dist[pi] + 1;
            }
        }
        ++active_head;
    }
    active.clear();
    active_head = 0;
    node = -1;
    dir = -1;
}

void ReferenceGridMaxflow::make_orphan(int node)
{
    parent[static_cast<std::size_t>(node)] = no_parent;
    orphans.push_back(node);
}

void ReferenceGridMaxflow::augment(int a, int d)
{
    int const b = neighbor(a, d);

    // With 4 on the joining edge, 3 on a tree edge, 5 at the source root and -2 at the sink root,
    // f ends as 2; the sink root then reaches 0 and is orphaned.
    float f = cap(a, d);
    int n = a;
    while (parent[static_cast<std::size_t>(n)] != terminal_parent) {
        int const k = parent[static_cast<std::size_t>(n)];
        int const up = up_from(n);
        f = std::min(f, cap(up, reverse(k)));
        n = up;
    }
    f = std::min(f, terminal_caps[static_cast<std::size_t>(n)]);
    n = b;
    while (parent[static_cast<std::size_t>(n)] != terminal_parent) {
        int const k = parent[static_cast<std::size_t>(n)];
        f = std::min(f, cap(n, k));
        n = up_from(n);
    }
    f = std::min(f, -terminal_caps[static_cast<std::size_t>(n)]);

    cap(a, d) -= f;
    cap(b, reverse(d)) += f;

    // Parent codes point from child to parent. On the source side flow runs against them, from up
    // to n; on the sink side it runs along them.
    n = a;
    for (;;) {
        int const k = parent[static_cast<std::size_t>(n)];
        if (k == terminal_parent) {
            float& t = terminal_caps[static_cast<std::size_t>(n)];
            t -= f;
            if (t <= 0.0f)
                make_orphan(n);
            break;
        }
        int const up = up_from(n);
        cap(up, reverse(k)) -= f;
        cap(n, k) += f;
        if (cap(up, reverse(k)) <= 0.0f)
            make_orphan(n);
        n = up;
    }

    n = b;
    for (;;) {
        int const k = parent[static_cast<std::size_t>(n)];
        if (k == terminal_parent) {
            float& t = terminal_caps[static_cast<std::size_t>(n)];
            t += f;
            if (t >= 0.0f)
                make_orphan(n);
            break;
        }
        int const up = up_from(n);
        cap(n, k) -= f;
        cap(up, reverse(k)) += f;
        if (cap(n, k) <= 0.0f)
            make_orphan(n);
        n = up;
    }

    flow += static_cast<double>(f);
}

void ReferenceGridMaxflow::adopt()
{
    // process_orphan appends to this vector during the walk, so the loop goes by index and reads
    // the size afresh each turn.
    for (std::size_t i = 0; i < orphans.size(); ++i) {
        int const node = orphans[i];
        auto const ni = static_cast<std::size_t>(node);
        if (tree[ni] != 0 && parent[ni] == no_parent)
            process_orphan(node);
    }
    orphans.clear();
}

void ReferenceGridMaxflow::process_orphan(int p)
{
    auto const pi = static_cast<std::size_t>(p);
    std::uint8_t const t = tree[pi];
    int const px = p % width;
    int const py = p / width;
    int best_dir = -1;
    std::int32_t best_dist = INT32_MAX;
    for (int j = 0; j < 8; ++j) {
        int const q = neighbor_at(p, px, py, j);
        if (q < 0 || tree[static_cast<std::size_t>(q)] != t)
            continue;
        float const c = t == 1 ? cap(q, reverse(j)) : cap(p, j);
        // has_root_path must run before the distance is read, since it rewrites dist along the
        // path. On equal distances the lower direction code wins.
        if (!(c > 0.0f) || !has_root_path(q))
            continue;
        if (dist[static_cast<std::size_t>(q)] < best_dist) {
            best_dist = dist[static_cast<std::size_t>(q)];
            best_dir = j;
        }
    }
    if (best_dir >= 0) {
        set_parent(p, best_dir);
        timestamp[pi] = time;
        dist[pi] = best_dist + 1;
        return;
    }
    for (int j = 0; j < 8; ++j) {
        int const q = neighbor_at(p, px, py, j);
        if (q < 0 || tree[static_cast<std::size_t>(q)] != t)
            continue;
        // A neighbour whose parent code points back at p is its child and loses its root with it.
        if (parent[static_cast<std::size_t>(q)] == reverse(j))
            make_orphan(q);
        float const c = t == 1 ? cap(q, reverse(j)) : cap(p, j);
        // This neighbour could still reach p, so it turns active again and may take p back once p
        // is free.
        if (c > 0.0f)
            active.push_back(q);
    }
    tree[pi] = 0;
    parent[pi] = no_parent;
}

bool ReferenceGridMaxflow::has_root_path(int q)
{
    if (timestamp[static_cast<std::size_t>(q)] == time)
        return true;
    // The first walk writes nothing, so a path that ends at an orphan leaves no stamps behind.
    int steps = 0;
    std::int32_t base = 1;
    int n = q;
    for (;;) {
        int const k = parent[static_cast<std::size_t>(n)];
        if (k == terminal_parent) {
            base = 1;
            break;
        }
        if (k == no_parent)
            return false;
        n = up_from(n);
        ++steps;
        if (timestamp[static_cast<std::size_t>(n)] == time) {
            base = dist[static_cast<std::size_t>(n)];
            break;
        }
    }
    // The second walk stamps the path so that later checks stop early: q two steps below a root
    // gets 1 + 2 = 3, its parent 2, the root 1.
    n = q;
    int remaining = steps;
    for (;;) {
        auto const ni = static_cast<std::size_t>(n);
        timestamp[ni] = time;
        dist[ni] = base + remaining;
        int const k = parent[ni];
        if (k == terminal_parent)
            break;
        n = up_from(n);
        --remaining;
        if (timestamp[static_cast<std::size_t>(n)] == time)
            break;
    }
    return true;
}

} // namespace velmor::test

#include "core/select/grid_maxflow.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace velmor::detail {

namespace {

constexpr int direction_dx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int direction_dy[8] = {0, 0, -1, 1, -1, -1, 1, 1};

// The bits of the directions whose step satisfies `leads`.
template <typename Leads>
constexpr unsigned directions_where(Leads leads)
{
    unsigned bits = 0;
    for (int j = 0; j < 8; ++j) {
        if (leads(direction_dx[j], direction_dy[j]))
            bits |= 1u << j;
    }
    return bits;
}

} // namespace

GridMaxflow::GridMaxflow(int w, int h)
{
    reset(w, h);
}

void GridMaxflow::reset(int w, int h)
{
    width = w > 0 && h > 0 ? w : 0;
    height = w > 0 && h > 0 ? h : 0;
    node_count = width * height;
    for (int k = 0; k < 8; ++k)
        offsets_[k] = direction_dy[k] * width + direction_dx[k];
    auto const n = static_cast<std::size_t>(node_count);
    neighbor_caps.assign(n * 8, 0.0f);
    terminal_caps.assign(n, 0.0f);
    tree.assign(n, 0);
    link.assign(n, no_link);
    marks.assign(n, Mark{});
    active.clear();
    active_head = 0;
    orphans.clear();
    time = 0;
    flow = 0.0;
    // A tree path visits each node at most once.
    for (PathMemo* memo : {&source_memo_, &sink_memo_}) {
        memo->nodes.ensure(n + 1);
        memo->forward.ensure(n + 1);
        memo->backward.ensure(n + 1);
    }
    check_path_.ensure(n + 1);
    forget_walked_paths();
}

void GridMaxflow::note_open_edges()
{
    auto const n = static_cast<std::size_t>(node_count);
    open_.resize(n);
    float const* const caps = neighbor_caps.data();
    std::uint16_t* const bits = open_.data();
    // The directions of each border that lead off the grid.
    constexpr unsigned off_left = directions_where([](int dx, int) { return dx < 0; });
    constexpr unsigned off_right = directions_where([](int dx, int) { return dx > 0; });
    constexpr unsigned off_top = directions_where([](int, int dy) { return dy < 0; });
    constexpr unsigned off_bottom = directions_where([](int, int dy) { return dy > 0; });
    auto inside = [&](int x, int y) {
        unsigned m = 0xFFu;
        if (x == 0)
            m &= ~off_left;
        if (x + 1 == width)
            m &= ~off_right;
        if (y == 0)
            m &= ~off_top;
        if (y + 1 == height)
            m &= ~off_bottom;
        return m;
    };
    // First each node's own edges, read in one stream ...
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto const node = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            float const* const c = caps + node * 8;
            unsigned out = 0;
            for (int j = 0; j < 8; ++j)
                out |= static_cast<unsigned>(c[j] > 0.0f) << j;
            bits[node] = static_cast<std::uint16_t>(out & inside(x, y));
        }
    }
    // ... then the edges back to it, which are its neighbours' own: on the
    // grid's edge only from the neighbours inside it, everywhere else from
    // all eight, without a test each.
    auto edges_back = [&](int node, unsigned m) {
        unsigned in = 0;
        for (int j = 0; j < 8; ++j) {
            if (((m >> j) & 1u) == 0)
                continue;
            unsigned const theirs = bits[static_cast<std::size_t>(node + offsets_[j])];
            in |= ((theirs >> reverse(j)) & 1u) << j;
        }
        return in;
    };
    for (int y = 0; y < height; ++y) {
        bool const edge_row = y == 0 || y + 1 == height;
        for (int x = 0; x < width; ++x) {
            int const node = y * width + x;
            unsigned in = 0;
            if (edge_row || x == 0 || x + 1 == width) {
                in = edges_back(node, inside(x, y));
            } else {
                for (int j = 0; j < 8; ++j)
                    in |= ((static_cast<unsigned>(bits[static_cast<std::size_t>(node + offsets_[j])]) >> reverse(j)) & 1u) << j;
            }
            bits[static_cast<std::size_t>(node)] = static_cast<std::uint16_t>(bits[static_cast<std::size_t>(node)] | (in << 8));
        }
    }
}

void GridMaxflow::forget_walked_paths()
{
    source_memo_.length = 0;
    sink_memo_.length = 0;
}

template <bool Source>
int GridMaxflow::walk_to_root(int start, float& f, PathMemo& memo)
{
    std::int32_t* const nodes = memo.nodes.data();
    std::int32_t* const forward = memo.forward.data();
    std::int32_t* const backward = memo.backward.data();
    float const* const caps = neighbor_caps.data();
    std::int32_t const* const links = link.data();
    std::uint64_t const version = tree_version_[Source ? 1 : 2];
    int const length = memo.length;
    if (length > 0 && nodes[0] == start && memo.version == version) {
        // The same path as last time: only the capacities are read anew, in
        // walk order.
        for (int i = 0; i + 1 < length; ++i)
            f = std::min(f, caps[forward[i]]);
        return length;
    }
    // The path is noted as it is walked, so that every node's link is
    // loaded once.
    int steps = 0;
    int n = start;
    for (;;) {
        std::int32_t const l = links[static_cast<std::size_t>(n)];
        if (l == root_link)
            break;
        int const k = l & 7;
        int const up = n + (l >> 3);
        int const to_child = up * 8 + reverse(k);
        int const to_parent = n * 8 + k;
        int const used = Source ? to_child : to_parent;
        f = std::min(f, caps[used]);
        nodes[steps] = n;
        forward[steps] = used;
        backward[steps] = Source ? to_parent : to_child;
        ++steps;
        n = up;
    }
    nodes[steps] = n;
    memo.length = steps + 1;
    memo.version = version;
    return memo.length;
}

int GridMaxflow::neighbor(int node, int dir) const
{
    int const x = node % width + direction_dx[dir];
    int const y = node / width + direction_dy[dir];
    if (x < 0 || y < 0 || x >= width || y >= height)
        return -1;
    return y * width + x;
}

// Always inline: the search asks it eight times a node it visits.
[[gnu::always_inline]] inline int GridMaxflow::neighbor_at(int node, int x, int y, int dir) const
{
    int const nx = x + direction_dx[dir];
    int const ny = y + direction_dy[dir];
    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
        return -1;
    return node + offsets_[dir];
}

void GridMaxflow::set_terminal_caps(int node, float source, float sink)
{
    flow += static_cast<double>(std::min(source, sink));
    terminal_caps[static_cast<std::size_t>(node)] = source - sink;
}

void GridMaxflow::set_neighbor_cap(int node, int other, float value)
{
    for (int k = 0; k < 8; ++k) {
        if (neighbor(node, k) == other) {
            cap(node, k) = value;
            cap(other, reverse(k)) = value;
            return;
        }
    }
}

void GridMaxflow::push_between_neighbours()
{
    // Flow from a node the source feeds straight into a neighbour that
    // drains to the sink takes a path of one edge; sending it before the
    // trees grow spares the search those many short paths and the orphans
    // each of them would leave behind. The open-edge bits must be current.
    float* const caps = neighbor_caps.data();
    float* const terms = terminal_caps.data();
    std::uint16_t const* const bits = open_.data();
    for (int p = 0; p < node_count; ++p) {
        if (!(terms[p] > 0.0f))
            continue;
        for (unsigned open = bits[p] & 0xFFu; open != 0 && terms[p] > 0.0f; open &= open - 1) {
            int const j = std::countr_zero(open);
            int const q = p + offsets_[j];
            if (!(terms[q] < 0.0f))
                continue;
            std::size_t const used = static_cast<std::size_t>(p) * 8 + static_cast<std::size_t>(j);
            std::size_t const back = static_cast<std::size_t>(q) * 8 + static_cast<std::size_t>(reverse(j));
            float const room = caps[used];
            float const back_before = caps[back];
            float const f = std::min(std::min(terms[p], -terms[q]), room);
            terms[p] -= f;
            terms[q] += f;
            caps[used] = room - f;
            caps[back] = back_before + f;
            note_open(p, j, room, caps[used]);
            note_open(q, reverse(j), back_before, caps[back]);
            flow += static_cast<double>(f);
        }
    }
}

void GridMaxflow::plant_trees()
{
    // Every node with terminal room is a root of its tree; all others are free.
    active.clear();
    active_head = 0;
    forget_walked_paths();
    ++tree_version_[1];
    ++tree_version_[2];
    for (int node = 0; node < node_count; ++node) {
        float const t = terminal_caps[static_cast<std::size_t>(node)];
        auto const i = static_cast<std::size_t>(node);
        if (!(t > 0.0f) && !(t < 0.0f)) {  // zero or not a number
            tree[i] = 0;
            continue;
        }
        tree[i] = t > 0.0f ? 1 : 2;
        link[i] = root_link;
        marks[i] = Mark{time, 1};
        active.push_back(node);
    }
}

double GridMaxflow::solve()
{
    orphans.clear();
    time = 0;
    pushed_excess = false;
    // The queue only grows during a solve; starting with room for every node
    // once saves most of the regrowth copies.
    active.reserve(static_cast<std::size_t>(node_count));
    note_open_edges();
    push_between_neighbours();
    plant_trees();
    // Tree paths walked far past the size of the grid mean flow that fans out
    // from its sources into many small sinks, each reached by its own long
    // path: then the rest of it is moved node to node as excess, once, and
    // the search only finishes what that leaves.
    long const walk_limit = switch_walk_per_node * static_cast<long>(node_count);
    long walked = 0;
    for (;;) {
        int node = -1;
        int dir = -1;
        grow(node, dir);
        if (node < 0)
            return flow;
        ++time;
        walked += augment(node, dir);
        adopt();
        if (!pushed_excess && walked > walk_limit) {
            pushed_excess = true;
            push_excess_towards_sink(push_work_per_node * static_cast<long>(node_count));
            ++time;
            plant_trees();
        }
    }
}

void GridMaxflow::grow(int& node, int& dir)
{
    // Plain pointers: stores to the byte arrays would otherwise make the
    // compiler load every array's address again after each one.
    std::uint8_t* const trees = tree.data();
    Mark* const mark = marks.data();
    std::uint16_t const* const open_bits = open_.data();
    while (active_head < active.size()) {
        int const p = active[active_head];
        auto const pi = static_cast<std::size_t>(p);
        std::uint8_t const t = trees[pi];
        if (t == 0) {
            ++active_head;
            continue;
        }
        std::uint32_t const p_stamp = mark[pi].stamp;
        std::int32_t const below = mark[pi].dist + 1;
        // The directions, lowest first, whose edge has room in the tree's
        // direction (away from the source, towards the sink).
        unsigned const bits = open_bits[pi];
        unsigned open = t == 1 ? bits & 0xFFu : bits >> 8;
        while (open != 0) {
            int const j = std::countr_zero(open);
            open &= open - 1;
            int const q = p + offsets_[j];
            auto const qi = static_cast<std::size_t>(q);
            std::uint8_t const tq = trees[qi];
            if (tq == 0) {
                trees[qi] = t;
                set_parent(q, reverse(j));
                mark[qi] = Mark{p_stamp, below};
                active.push_back(q);
            } else if (tq != t) {
                if (t == 1) {
                    node = p;
                    dir = j;
                } else {
                    node = q;
                    dir = reverse(j);
                }
                return;
            } else if (mark[qi].stamp <= p_stamp && mark[qi].dist > below) {
                ++tree_version_[t];
                set_parent(q, reverse(j));
                mark[qi] = Mark{p_stamp, below};
            }
        }
        ++active_head;
    }
    active.clear();
    active_head = 0;
    node = -1;
    dir = -1;
}

void GridMaxflow::make_orphan(int node)
{
    ++tree_version_[tree[static_cast<std::size_t>(node)]];
    link[static_cast<std::size_t>(node)] = no_link;
    orphans.push_back(node);
}

int GridMaxflow::augment(int a, int d)
{
    int const b = a + offsets_[d];

    // The bottleneck walks are the only ones that must follow parents one
    // load after the other; they leave the paths noted, so that the updates
    // below touch the same edges, in the same order, without walking again.
    float f = cap(a, d);
    int const source_length = walk_to_root<true>(a, f, source_memo_);
    int const source_root = source_memo_.nodes.data()[source_length - 1];
    f = std::min(f, terminal_caps[static_cast<std::size_t>(source_root)]);
    int const sink_length = walk_to_root<false>(b, f, sink_memo_);
    int const sink_root = sink_memo_.nodes.data()[sink_length - 1];
    f = std::min(f, -terminal_caps[static_cast<std::size_t>(sink_root)]);

    float const meeting_forward = cap(a, d);
    float const meeting_back = cap(b, reverse(d));
    cap(a, d) = meeting_forward - f;
    cap(b, reverse(d)) = meeting_back + f;
    note_open(a, d, meeting_forward, cap(a, d));
    note_open(b, reverse(d), meeting_back, cap(b, reverse(d)));

    push_along(source_memo_, source_length, f);
    {
        float& t = terminal_caps[static_cast<std::size_t>(source_root)];
        t -= f;
        if (t <= 0.0f)
            make_orphan(source_root);
    }
    push_along(sink_memo_, sink_length, f);
    {
        float& t = terminal_caps[static_cast<std::size_t>(sink_root)];
        t += f;
        if (t >= 0.0f)
            make_orphan(sink_root);
    }

    flow += static_cast<double>(f);
    return source_length + sink_length;
}

void GridMaxflow::push_along(PathMemo const& memo, int length, float f)
{
    // From the path's start up to the root's child: the edge in the tree's
    // direction loses f, the one back gains it, and a child whose edge is
    // used up becomes an orphan.
    float* const caps = neighbor_caps.data();
    std::int32_t const* const nodes = memo.nodes.data();
    std::int32_t const* const forward = memo.forward.data();
    std::int32_t const* const backward = memo.backward.data();
    for (int j = 0; j + 1 < length; ++j) {
        std::int32_t const used = forward[j];
        std::int32_t const back = backward[j];
        float const used_before = caps[used];
        float const back_before = caps[back];
        float const used_after = used_before - f;
        float const back_after = back_before + f;
        caps[used] = used_after;
        caps[back] = back_after;
        // Whether either edge filled up or emptied, with one test.
        bool const used_flips = (used_before > 0.0f) != (used_after > 0.0f);
        bool const back_flips = (back_before > 0.0f) != (back_after > 0.0f);
        if (used_flips | back_flips) [[unlikely]] {
            note_open(used >> 3, used & 7, used_before, used_after);
            note_open(back >> 3, back & 7, back_before, back_after);
        }
        if (used_after <= 0.0f)
            make_orphan(nodes[j]);
    }
}

void GridMaxflow::adopt()
{
    for (std::size_t i = 0; i < orphans.size(); ++i) {
        int const node = orphans[i];
        auto const ni = static_cast<std::size_t>(node);
        if (tree[ni] != 0 && link[ni] == no_link)
            process_orphan(node);
    }
    orphans.clear();
}

void GridMaxflow::process_orphan(int p)
{
    auto const pi = static_cast<std::size_t>(p);
    std::uint8_t* const trees = tree.data();
    Mark const* const mark = marks.data();
    std::uint8_t const t = trees[pi];
    int best_dir = -1;
    std::int32_t best_dist = INT32_MAX;
    // Candidates are neighbours whose edge has room towards p in the tree's
    // direction (from the parent in the source tree, to it in the sink tree).
    unsigned const open = t == 1 ? open_[pi] >> 8 : open_[pi] & 0xFFu;
    for (unsigned bits = open; bits != 0; bits &= bits - 1) {
        int const j = std::countr_zero(bits);
        int const q = p + offsets_[j];
        if (trees[static_cast<std::size_t>(q)] != t || !has_root_path(q))
            continue;
        if (mark[static_cast<std::size_t>(q)].dist < best_dist) {
            best_dist = mark[static_cast<std::size_t>(q)].dist;
            best_dir = j;
        }
    }
    ++tree_version_[t];
    if (best_dir >= 0) {
        set_parent(p, best_dir);
        marks[pi] = Mark{time, best_dist + 1};
        return;
    }
    int const px = p % width;
    int const py = p / width;
    for (int j = 0; j < 8; ++j) {
        int const q = neighbor_at(p, px, py, j);
        if (q < 0 || trees[static_cast<std::size_t>(q)] != t)
            continue;
        if (link[static_cast<std::size_t>(q)] == offsets_[reverse(j)] * 8 + reverse(j))
            make_orphan(q);
        if ((open >> j) & 1u)
            active.push_back(q);
    }
    trees[pi] = 0;
    link[pi] = no_link;
}

bool GridMaxflow::has_root_path(int q)
{
    Mark* const mark = marks.data();
    std::int32_t const* const links = link.data();
    std::uint32_t const now = time;
    if (mark[static_cast<std::size_t>(q)].stamp == now)
        return true;
    // Walk up until the root or a node already confirmed at this time,
    // noting the nodes to confirm on the way.
    std::int32_t* const path = check_path_.data();
    int steps = 0;
    int confirmed = 0;
    std::int32_t base = 1;
    int n = q;
    for (;;) {
        std::int32_t const l = links[static_cast<std::size_t>(n)];
        if (l == root_link) {
            base = 1;
            path[steps] = n;  // the root is confirmed too, at distance 1
            confirmed = steps + 1;
            break;
        }
        if (l == no_link)
            return false;
        path[steps] = n;
        n += l >> 3;
        ++steps;
        if (mark[static_cast<std::size_t>(n)].stamp == now) {
            base = mark[static_cast<std::size_t>(n)].dist;
            confirmed = steps;
            break;
        }
    }
    for (int i = 0; i < confirmed; ++i) {
        auto const ni = static_cast<std::size_t>(path[i]);
        mark[ni] = Mark{now, base + (steps - i)};
    }
    return true;
}

} // namespace velmor::detail

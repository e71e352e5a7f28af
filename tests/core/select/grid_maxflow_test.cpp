#include "core/select/grid_maxflow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <queue>
#include <string>
#include <vector>

namespace velmor::detail {
namespace {

constexpr int neighbour_dx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int neighbour_dy[8] = {0, 0, -1, 1, -1, -1, 1, 1};

// A grid problem in plain numbers, so that the solver and the reference read
// the same capacities.
struct GridProblem {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<float> source;  // per cell
    std::vector<float> sink;    // per cell
    struct Edge {
        int a, b;
        float cap;
    };
    std::vector<Edge> edges;    // undirected
};

// Textbook Edmonds-Karp on a dense matrix: breadth-first augmenting paths.
double edmonds_karp(GridProblem const& p)
{
    int const n = p.width * p.height + 2;
    int const s = n - 2;
    int const t = n - 1;
    std::vector<double> cap(static_cast<std::size_t>(n) * n, 0.0);
    auto c = [&](int u, int v) -> double& { return cap[static_cast<std::size_t>(u) * n + v]; };
    for (int i = 0; i < p.width * p.height; ++i) {
        c(s, i) += p.source[i];
        c(i, t) += p.sink[i];
    }
    for (auto const& e : p.edges) {
        c(e.a, e.b) += e.cap;
        c(e.b, e.a) += e.cap;
    }
    double total = 0.0;
    for (;;) {
        std::vector<int> from(n, -1);
        from[s] = s;
        std::queue<int> queue;
        queue.push(s);
        while (!queue.empty() && from[t] < 0) {
            int const u = queue.front();
            queue.pop();
            for (int v = 0; v < n; ++v) {
                if (from[v] < 0 && c(u, v) > 0.0) {
                    from[v] = u;
                    queue.push(v);
                }
            }
        }
        if (from[t] < 0)
            return total;
        double f = std::numeric_limits<double>::infinity();
        for (int v = t; v != s; v = from[v])
            f = std::min(f, c(from[v], v));
        for (int v = t; v != s; v = from[v]) {
            c(from[v], v) -= f;
            c(v, from[v]) += f;
        }
        total += f;
    }
}

// The capacity of the cut that puts `on_source` on the source side, from the
// original capacities.
double cut_capacity(GridProblem const& p, std::vector<bool> const& on_source)
{
    double total = 0.0;
    for (int i = 0; i < p.width * p.height; ++i)
        total += on_source[i] ? p.sink[i] : p.source[i];
    for (auto const& e : p.edges) {
        if (on_source[e.a] != on_source[e.b])
            total += e.cap;
    }
    return total;
}

struct Lcg {
    std::uint32_t state;
    int next(int bound)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(bound));
    }
};

GridProblem empty_problem(std::string name, int w, int h)
{
    GridProblem p;
    p.name = std::move(name);
    p.width = w;
    p.height = h;
    p.source.assign(static_cast<std::size_t>(w) * h, 0.0f);
    p.sink.assign(static_cast<std::size_t>(w) * h, 0.0f);
    return p;
}

// Every 8-neighbour pair once, with capacities from `cap_of`.
template <typename CapOf>
void connect_all(GridProblem& p, CapOf cap_of)
{
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            for (int k : {0, 3, 6, 7}) {
                int const nx = x + neighbour_dx[k];
                int const ny = y + neighbour_dy[k];
                if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height)
                    continue;
                float const c = cap_of(x, y, nx, ny);
                p.edges.push_back({y * p.width + x, ny * p.width + nx, c});
            }
        }
    }
}

GridProblem random_problem(std::string name, int w, int h, std::uint32_t seed, int max_terminal, int max_edge,
                           int zero_edge_percent)
{
    GridProblem p = empty_problem(std::move(name), w, h);
    Lcg rng{seed};
    for (int i = 0; i < w * h; ++i) {
        int const kind = rng.next(4);
        if (kind == 1)
            p.source[i] = static_cast<float>(rng.next(max_terminal) + 1);
        else if (kind == 2)
            p.sink[i] = static_cast<float>(rng.next(max_terminal) + 1);
        else if (kind == 3) {
            p.source[i] = static_cast<float>(rng.next(max_terminal) + 1);
            p.sink[i] = static_cast<float>(rng.next(max_terminal) + 1);
        }
    }
    connect_all(p, [&](int, int, int, int) {
        return rng.next(100) < zero_edge_percent ? 0.0f : static_cast<float>(rng.next(max_edge) + 1);
    });
    return p;
}

std::vector<GridProblem> problem_table()
{
    std::vector<GridProblem> table;

    table.push_back(empty_problem("no terminal capacity", 4, 3));

    {
        // Source on the left column, sink on the right, joined only through
        // a wall of zero capacity: nothing can flow.
        GridProblem p = empty_problem("disconnected halves", 6, 4);
        for (int y = 0; y < 4; ++y) {
            p.source[y * 6] = 9.0f;
            p.sink[y * 6 + 5] = 9.0f;
        }
        connect_all(p, [](int x, int, int nx, int) { return (x < 3) == (nx < 3) ? 5.0f : 0.0f; });
        table.push_back(p);
    }
    {
        GridProblem p = empty_problem("no neighbour edges", 5, 5);
        Lcg rng{7};
        for (int i = 0; i < 25; ++i) {
            p.source[i] = static_cast<float>(rng.next(6));
            p.sink[i] = static_cast<float>(rng.next(6));
        }
        table.push_back(p);
    }
    {
        // Thin neighbour edges between strong terminals: every edge on the cut saturates.
        GridProblem p = empty_problem("saturated neighbour edges", 6, 5);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x)
                (x < 3 ? p.source : p.sink)[y * 6 + x] = 1000.0f;
        }
        connect_all(p, [](int, int, int, int) { return 1.0f; });
        table.push_back(p);
    }
    {
        // Weak terminals behind a thick mesh: the terminal edges saturate.
        GridProblem p = empty_problem("saturated terminal edges", 5, 4);
        for (int i = 0; i < 20; ++i)
            (i % 2 == 0 ? p.source : p.sink)[i] = static_cast<float>(1 + i % 3);
        connect_all(p, [](int, int, int, int) { return 100.0f; });
        table.push_back(p);
    }
    {
        GridProblem p = empty_problem("a single cell with both terminals", 1, 1);
        p.source[0] = 5.0f;
        p.sink[0] = 3.0f;
        table.push_back(p);
    }
    {
        // A snake: the only source is at one end, the only sink at the other.
        GridProblem p = empty_problem("one row chain", 9, 1);
        p.source[0] = 50.0f;
        p.sink[8] = 50.0f;
        connect_all(p, [](int x, int, int, int) { return static_cast<float>(10 - x); });
        table.push_back(p);
    }
    {
        GridProblem p = empty_problem("diagonal only path", 3, 3);
        p.source[0] = 7.0f;
        p.sink[8] = 7.0f;
        connect_all(p, [](int x, int y, int nx, int ny) { return (nx - x) * (ny - y) == 1 ? 2.0f : 0.0f; });
        table.push_back(p);
    }
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        int const w = 2 + static_cast<int>(seed % 6);
        int const h = 1 + static_cast<int>((seed * 7) % 6);
        table.push_back(random_problem("random " + std::to_string(seed), w, h, seed, 12, 8,
                                       static_cast<int>(seed % 4) * 20));
    }
    // Larger meshes make orphans re-attach and free whole subtrees.
    for (std::uint32_t seed = 21; seed <= 32; ++seed)
        table.push_back(random_problem("random mesh " + std::to_string(seed), 9 + static_cast<int>(seed % 4),
                                       7 + static_cast<int>(seed % 3), seed, 20, 6, 30));
    return table;
}

void set_capacities(GridMaxflow& graph, GridProblem const& p)
{
    for (int i = 0; i < p.width * p.height; ++i)
        graph.set_terminal_caps(i, p.source[i], p.sink[i]);
    for (auto const& e : p.edges)
        graph.set_neighbor_cap(e.a, e.b, e.cap);
}

TEST(GridMaxflow, CutEqualsIndependentMaxflow)
{
    for (GridProblem const& p : problem_table()) {
        SCOPED_TRACE(p.name);
        GridMaxflow graph(p.width, p.height);
        set_capacities(graph, p);

        double const expected = edmonds_karp(p);
        double const flow = graph.solve();
        EXPECT_DOUBLE_EQ(flow, expected);

        // The reported source side must itself be a cut of that capacity.
        std::vector<bool> on_source(static_cast<std::size_t>(p.width) * p.height);
        for (int i = 0; i < p.width * p.height; ++i)
            on_source[i] = graph.is_source_side(i);
        EXPECT_DOUBLE_EQ(cut_capacity(p, on_source), expected);
    }
}

// Large grids with fractional capacities, whose sums round: the flow and a
// hash of the cut were recorded from the solver as it stood before its
// parent steps were kept per node.
TEST(GridMaxflow, FractionalGridsKeepTheirRecordedFlowAndCut)
{
    struct Case {
        int width;
        int height;
        std::uint32_t seed;
        std::uint64_t flow_bits;
        std::uint64_t cut_hash;
    };
    std::vector<Case> const cases = {
        {120, 90, 1, 0x40dc21493d298400ull, 0x7dbc69873d0005c3ull},
        {250, 180, 2, 0x40fd40a8e84929c0ull, 0x121d5fd8d8316ee3ull},
        {333, 301, 3, 0x411051ddfab76820ull, 0x930335adb5fe52b9ull},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        GridProblem p = empty_problem("fractional", c.width, c.height);
        Lcg rng{c.seed};
        for (int i = 0; i < c.width * c.height; ++i) {
            int const kind = rng.next(4);
            if (kind == 1 || kind == 3)
                p.source[i] = static_cast<float>(rng.next(1000) + 1) / 97.0f;
            if (kind == 2 || kind == 3)
                p.sink[i] = static_cast<float>(rng.next(1000) + 1) / 89.0f;
        }
        connect_all(p, [&](int, int, int, int) { return static_cast<float>(rng.next(400)) / 31.0f; });
        GridMaxflow graph(p.width, p.height);
        set_capacities(graph, p);
        double const flow = graph.solve();
        std::uint64_t hash = 1469598103934665603ull;
        for (int i = 0; i < p.width * p.height; ++i)
            hash = (hash ^ (graph.is_source_side(i) ? 1u : 0u)) * 1099511628211ull;
        // The recorded flow is the frozen solver's; a solver that sends the
        // flow in another order rounds its float residuals differently, so
        // the flows agree to float rounding and the cut exactly.
        double recorded = 0.0;
        std::memcpy(&recorded, &c.flow_bits, sizeof recorded);
        EXPECT_NEAR(flow, recorded, 1e-8 * recorded);
        EXPECT_EQ(hash, c.cut_hash);
    }
}

TEST(GridMaxflow, TerminalCapsPrepayTheSharedFlow)
{
    GridMaxflow graph(3, 1);
    graph.set_terminal_caps(0, 5.0f, 3.0f);
    EXPECT_FLOAT_EQ(graph.terminal_caps[0], 2.0f);
    EXPECT_DOUBLE_EQ(graph.flow, 3.0);
    // Replaced, not added to.
    graph.set_terminal_caps(0, 1.0f, 4.0f);
    EXPECT_FLOAT_EQ(graph.terminal_caps[0], -3.0f);
    EXPECT_DOUBLE_EQ(graph.flow, 4.0);

    // Nothing else is connected: the solve adds nothing, the lone sink cell and
    // the untouched cells are not on the source side.
    EXPECT_DOUBLE_EQ(graph.solve(), 4.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(graph.is_source_side(i));
}

TEST(GridMaxflow, TwoCellsJoinedByOneEdge)
{
    GridMaxflow graph(2, 1);
    graph.set_terminal_caps(0, 10.0f, 0.0f);
    graph.set_terminal_caps(1, 0.0f, 10.0f);
    graph.set_neighbor_cap(0, 1, 4.0f);
    EXPECT_DOUBLE_EQ(graph.solve(), 4.0);
    EXPECT_TRUE(graph.is_source_side(0));
    EXPECT_FALSE(graph.is_source_side(1));
}

TEST(GridMaxflow, NeighbourCapsAreSetBothWaysOnlyForNeighbours)
{
    GridMaxflow graph(3, 3);
    struct Case {
        int node, other, dir, reverse_dir;
    };
    // Cell 4 is the centre; codes are (+1,0) (-1,0) (0,-1) (0,+1) (+1,-1) (-1,-1) (+1,+1) (-1,+1).
    Case const cases[] = {{4, 5, 0, 1}, {4, 3, 1, 0}, {4, 1, 2, 3}, {4, 7, 3, 2},
                          {4, 2, 4, 7}, {4, 0, 5, 6}, {4, 8, 6, 5}, {4, 6, 7, 4}};
    float value = 1.0f;
    for (Case const& c : cases) {
        graph.set_neighbor_cap(c.node, c.other, value);
        EXPECT_FLOAT_EQ(graph.neighbor_caps[static_cast<std::size_t>(c.node) * 8 + c.dir], value);
        EXPECT_FLOAT_EQ(graph.neighbor_caps[static_cast<std::size_t>(c.other) * 8 + c.reverse_dir], value);
        EXPECT_EQ(graph.neighbor(c.node, c.dir), c.other);
        value += 1.0f;
    }

    std::vector<float> const before = graph.neighbor_caps;
    graph.set_neighbor_cap(0, 8, 99.0f);  // two cells apart
    graph.set_neighbor_cap(2, 3, 99.0f);  // row wrap, not a neighbour
    EXPECT_EQ(graph.neighbor_caps, before);

    EXPECT_EQ(graph.neighbor(0, 1), -1);
    EXPECT_EQ(graph.neighbor(2, 0), -1);
    EXPECT_EQ(graph.neighbor(8, 6), -1);
}

// Steps to the sink by a plain breadth-first search over the graph's own
// accessors: from every node that drains to the sink, back along edges with
// room, never into a node whose terminal is not a number.
std::vector<int> steps_to_sink(GridMaxflow const& graph)
{
    int const n = graph.node_count;
    std::vector<int> steps(static_cast<std::size_t>(n), -1);
    std::queue<int> queue;
    for (int i = 0; i < n; ++i) {
        if (graph.terminal_residual(i) < 0.0f) {
            steps[i] = 0;
            queue.push(i);
        }
    }
    while (!queue.empty()) {
        int const u = queue.front();
        queue.pop();
        for (int v = 0; v < n; ++v) {
            if (steps[v] >= 0 || std::isnan(graph.terminal_residual(v)))
                continue;
            for (int k = 0; k < 8; ++k) {
                if (graph.neighbor(v, k) == u && graph.residual(v, k) > 0.0f) {
                    steps[v] = steps[u] + 1;
                    queue.push(v);
                }
            }
        }
    }
    return steps;
}

// The pushes steer by these heights; wrong ones would not change the cut,
// only waste the work, so they are checked on their own.
TEST(GridMaxflow, HeightsCountTheStepsToTheSink)
{
    std::vector<GridProblem> table = problem_table();
    {
        // Longer than the pushes reach: the far end has no height.
        GridProblem p = empty_problem("long corridor", 150, 2);
        p.sink[149] = 1.0f;
        p.source[0] = 1.0f;
        connect_all(p, [](int, int y, int, int ny) { return y == 0 && ny == 0 ? 1.0f : 0.0f; });
        table.push_back(p);
    }
    {
        // A node without a number for its terminal blocks the way through it,
        // and most nodes draining to the sink make the first step the largest.
        GridProblem p = random_problem("mostly sinks", 23, 17, 77, 8, 8, 20);
        for (int i = 0; i < 23 * 17; ++i) {
            p.source[i] = static_cast<float>(i % 7 == 0);
            p.sink[i] = static_cast<float>(i % 7 != 0);
        }
        p.source[40] = std::numeric_limits<float>::quiet_NaN();
        p.source[200] = std::numeric_limits<float>::quiet_NaN();
        table.push_back(p);
    }
    for (GridProblem const& p : table) {
        SCOPED_TRACE(p.name);
        GridMaxflow graph(p.width, p.height);
        set_capacities(graph, p);
        std::vector<int> const expected = steps_to_sink(graph);
        std::vector<std::uint8_t> const heights = graph.heights_towards_sink();
        ASSERT_EQ(heights.size(), expected.size());
        int const reach = std::min(GridMaxflow::farthest_push_height(), graph.node_count - 1);
        for (std::size_t i = 0; i < heights.size(); ++i) {
            int const want = expected[i] >= 0 && expected[i] <= reach ? expected[i] : GridMaxflow::no_height();
            EXPECT_EQ(static_cast<int>(heights[i]), want) << "node " << i;
        }
    }
}

TEST(GridMaxflow, EmptyGridSolvesToZero)
{
    GridMaxflow graph(0, 5);
    EXPECT_EQ(graph.node_count, 0);
    EXPECT_TRUE(graph.neighbor_caps.empty());
    EXPECT_DOUBLE_EQ(graph.solve(), 0.0);
}

} // namespace
} // namespace velmor::detail

// The solver is tuned for speed, and it sends flow in another order than the
// frozen solver it replaced, so its float residuals round differently. These
// cases solve the same graphs with both and ask for cuts of the same cost
// (summed in double from the capacities the graph was built with) and flows
// that agree to within the float rounding the frozen solver itself carries.
#include "core/select/grid_maxflow.h"
#include "tests/core/select/grid_cut_cost.h"
#include "tests/core/select/reference_grid_maxflow.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace velmor::detail {
namespace {

constexpr int dx8[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int dy8[8] = {0, 0, -1, 1, -1, -1, 1, 1};

struct Random {
    std::uint32_t state;
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
};

enum class Shape {
    Fractions,   // random reals, a third of the edges absent
    Steps,       // multiples of 0.1: sums that cancel to almost, not exactly, zero
    SmallInts,   // many equal capacities and exact cancellations
    Pinned,      // a pinned source blob and a pinned sink border around colour terms
    Diagonals,   // all eight directions with the diagonal weight of quick select
    FanOut,      // a pinned source disc whose flow spreads into many small sinks
};

struct GraphCase {
    std::string name;
    int width, height;
    Shape shape;
    std::uint32_t seed;
};

template <typename Solver>
void build(Solver& g, GraphCase const& c)
{
    Random random{c.seed * 2654435761u + 1u};
    int const w = c.width;
    int const h = c.height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int const i = y * w + x;
            float source = 0.0f;
            float sink = 0.0f;
            switch (c.shape) {
            case Shape::Fractions:
                source = random.next() % 3 == 0 ? 0.0f : random.unit() * 4.0f;
                sink = random.next() % 3 == 0 ? 0.0f : random.unit() * 4.0f;
                break;
            case Shape::Steps:
                source = static_cast<float>(random.next() % 7) * 0.1f;
                sink = static_cast<float>(random.next() % 7) * 0.1f;
                break;
            case Shape::SmallInts:
                source = static_cast<float>(random.next() % 3);
                sink = static_cast<float>(random.next() % 3);
                break;
            case Shape::FanOut: {
                bool const disc = (x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) <= (w * h) / 100;
                if (disc) {
                    source = 1000000.0f;
                } else {
                    source = random.unit() * 0.6f;
                    sink = random.unit() * 0.9f;
                }
                break;
            }
            case Shape::Pinned:
            case Shape::Diagonals: {
                bool const border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                bool const blob = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) <= (w * h) / 40;
                if (blob)
                    source = 1000000.0f;
                else if (border)
                    sink = 1000000.0f;
                else {
                    source = random.unit() * 10.0f;
                    sink = random.unit() * 30.0f;
                }
                break;
            }
            }
            g.set_terminal_caps(i, source, sink);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int const i = y * w + x;
            for (int dir : {0, 3, 6, 7}) {
                int const nx = x + dx8[dir];
                int const ny = y + dy8[dir];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                bool const diagonal = dir >= 4;
                float cap = 0.0f;
                switch (c.shape) {
                case Shape::Fractions:
                    cap = diagonal || random.next() % 3 == 0 ? 0.0f : random.unit() * 3.0f;
                    break;
                case Shape::Steps:
                    cap = diagonal ? 0.0f : static_cast<float>(random.next() % 5) * 0.1f;
                    break;
                case Shape::SmallInts:
                    cap = diagonal ? 0.0f : static_cast<float>(random.next() % 3);
                    break;
                case Shape::Pinned:
                    cap = diagonal ? 0.0f : 8.0f * (1.0f - 0.85f * random.unit());
                    break;
                case Shape::FanOut:
                case Shape::Diagonals: {
                    double const weight = 8.0 * (1.0 - 0.85 * static_cast<double>(random.unit()));
                    cap = static_cast<float>(diagonal ? weight * 0.7071067811865475 : weight);
                    break;
                }
                }
                g.set_neighbor_cap(i, ny * w + nx, cap);
            }
        }
    }
}

std::vector<GraphCase> cases()
{
    std::vector<GraphCase> list;
    struct Size {
        int w, h;
    };
    Size const sizes[] = {{1, 1}, {1, 40}, {40, 1}, {2, 2}, {7, 5}, {31, 17}, {64, 64}, {120, 90}};
    Shape const shapes[] = {Shape::Fractions, Shape::Steps, Shape::SmallInts, Shape::Pinned, Shape::Diagonals};
    char const* const names[] = {"fractions", "steps", "small ints", "pinned", "diagonals"};
    for (Size const s : sizes)
        for (int k = 0; k < 5; ++k)
            for (std::uint32_t seed = 1; seed <= 3; ++seed)
                list.push_back({std::string(names[k]) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " #"
                                    + std::to_string(seed),
                                s.w, s.h, shapes[k], seed});
    // Larger grids give long tree paths, deep orphan chains and many
    // augmentations through the same edges.
    list.push_back({"pinned 300x240", 300, 240, Shape::Pinned, 7});
    list.push_back({"diagonals 260x260", 260, 260, Shape::Diagonals, 8});
    list.push_back({"fractions 400x150", 400, 150, Shape::Fractions, 9});
    // The flow of a quick-select stroke: from the stroke into the small
    // differences of the colour terms around it, by many long thin paths.
    list.push_back({"fan-out 160x120", 160, 120, Shape::FanOut, 10});
    list.push_back({"fan-out 300x300", 300, 300, Shape::FanOut, 11});
    return list;
}

// The cost of the cut a solver found, summed in double from the capacities
// the graph was built with: the edges from the source side to the sink side
// and the terminal edges the cut severs.
// The cost of the cut a solver found, from the capacities the graph was
// built with.
template <typename Solver>
double cut_cost_of_solved_graph(GraphCase const& c, Solver const& solved)
{
    velmor::test::ReferenceGridMaxflow fresh(c.width, c.height);
    build(fresh, c);
    return velmor::test::grid_cut_cost(fresh, [&](int node) { return solved.is_source_side(node); });
}

// The frozen solver's own flow lies up to 4e-9 (relative) off the cost of its
// own cut, so two solvers that order their float steps differently cannot
// agree on the flow much closer than that; the cuts, which decide the
// selection, must cost the same to 1e-9.
TEST(GridMaxflowEquivalence, TunedSolverFindsACutOfTheFrozenSolversCost)
{
    int pushed = 0;
    for (GraphCase const& c : cases()) {
        SCOPED_TRACE(c.name);
        velmor::test::ReferenceGridMaxflow reference(c.width, c.height);
        GridMaxflow tuned(c.width, c.height);
        build(reference, c);
        build(tuned, c);
        double const expected = reference.solve();
        double const got = tuned.solve();
        double const scale = std::max(std::abs(expected), 1e-6);
        EXPECT_LE(std::abs(got - expected) / scale, 1e-8) << got << " against " << expected;
        double const tuned_cut = cut_cost_of_solved_graph(c, tuned);
        double const frozen_cut = cut_cost_of_solved_graph(c, reference);
        EXPECT_LE(std::abs(tuned_cut - frozen_cut) / scale, 1e-9) << tuned_cut << " against " << frozen_cut;
        // A cut costs what flows across it.
        EXPECT_LE(std::abs(tuned_cut - got) / scale, 1e-8);
        pushed += tuned.pushed_excess ? 1 : 0;
    }
    // Some graphs walk long enough paths for the solver to push excess.
    EXPECT_GT(pushed, 0);
}

// A node whose terminal capacity is not a number has no terminal edge in
// either solver, and flow only passes through it, also when the tuned solver
// pushes excess.
TEST(GridMaxflowEquivalence, NodesWithoutANumberForTerminalOnlyPassFlowOn)
{
    GraphCase const c{"fan-out 160x120 with gaps", 160, 120, Shape::FanOut, 12};
    velmor::test::ReferenceGridMaxflow reference(c.width, c.height);
    GridMaxflow tuned(c.width, c.height);
    build(reference, c);
    build(tuned, c);
    for (int node = 0; node < c.width * c.height; node += 7) {
        if (reference.terminal_caps[static_cast<std::size_t>(node)] < 1000.0f) {
            reference.terminal_caps[static_cast<std::size_t>(node)] = std::nanf("");
            tuned.terminal_caps[static_cast<std::size_t>(node)] = std::nanf("");
        }
    }
    velmor::test::ReferenceGridMaxflow const built = reference;
    double const expected = reference.solve();
    double const got = tuned.solve();
    EXPECT_TRUE(tuned.pushed_excess);
    EXPECT_LE(std::abs(got - expected) / expected, 1e-8) << got << " against " << expected;
    double const tuned_cut = velmor::test::grid_cut_cost(built, [&](int node) { return tuned.is_source_side(node); });
    double const frozen_cut =
        velmor::test::grid_cut_cost(built, [&](int node) { return reference.is_source_side(node); });
    EXPECT_LE(std::abs(tuned_cut - frozen_cut) / frozen_cut, 1e-9) << tuned_cut << " against " << frozen_cut;
}

// A solver reused through reset gives what a fresh one gives, bit for bit.
TEST(GridMaxflowEquivalence, ResetSolverMatchesAFreshOne)
{
    GridMaxflow reused(0, 0);
    for (GraphCase const& c : cases()) {
        SCOPED_TRACE(c.name);
        GridMaxflow fresh(c.width, c.height);
        reused.reset(c.width, c.height);
        build(fresh, c);
        build(reused, c);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(reused.solve()), std::bit_cast<std::uint64_t>(fresh.solve()));
        int mismatches = 0;
        for (int node = 0; node < c.width * c.height; ++node) {
            if (reused.is_source_side(node) != fresh.is_source_side(node)
                || std::bit_cast<std::uint32_t>(reused.terminal_residual(node))
                       != std::bit_cast<std::uint32_t>(fresh.terminal_residual(node)))
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace
} // namespace velmor::detail

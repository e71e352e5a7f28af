// The solver is tuned for speed; a different order of floating-point steps
// could round differently and move the cut. These cases solve the same graphs
// with the frozen solver it replaced and ask for the same flow, the same
// residual capacity on every edge and terminal, and the same trees, bit for bit.
#include "core/select/grid_maxflow.h"
#include "tests/core/select/reference_grid_maxflow.h"

#include <gtest/gtest.h>

#include <bit>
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
    return list;
}

TEST(GridMaxflowEquivalence, TunedSolverDoesTheFrozenSolversArithmetic)
{
    for (GraphCase const& c : cases()) {
        SCOPED_TRACE(c.name);
        velmor::test::ReferenceGridMaxflow reference(c.width, c.height);
        GridMaxflow tuned(c.width, c.height);
        build(reference, c);
        build(tuned, c);
        double const expected = reference.solve();
        double const got = tuned.solve();
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected));
        int mismatches = 0;
        for (int node = 0; node < c.width * c.height; ++node) {
            auto const i = static_cast<std::size_t>(node);
            if (tuned.is_source_side(node) != reference.is_source_side(node)
                || tuned.tree_of(node) != reference.tree[i]
                || std::bit_cast<std::uint32_t>(tuned.terminal_residual(node))
                       != std::bit_cast<std::uint32_t>(reference.terminal_caps[i]))
                ++mismatches;
            for (int dir = 0; dir < 8; ++dir)
                if (std::bit_cast<std::uint32_t>(tuned.residual(node, dir))
                    != std::bit_cast<std::uint32_t>(reference.neighbor_caps[i * 8 + static_cast<std::size_t>(dir)]))
                    ++mismatches;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// A solver reused through reset gives what a fresh one gives.
TEST(GridMaxflowEquivalence, ResetSolverMatchesAFreshOne)
{
    GridMaxflow reused(0, 0);
    for (GraphCase const& c : cases()) {
        SCOPED_TRACE(c.name);
        velmor::test::ReferenceGridMaxflow reference(c.width, c.height);
        reused.reset(c.width, c.height);
        build(reference, c);
        build(reused, c);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(reused.solve()), std::bit_cast<std::uint64_t>(reference.solve()));
        int mismatches = 0;
        for (int node = 0; node < c.width * c.height; ++node)
            if (reused.is_source_side(node) != reference.is_source_side(node))
                ++mismatches;
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace
} // namespace velmor::detail

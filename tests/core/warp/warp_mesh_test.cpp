/*
 * Checks the mesh of control points behind the warps: building a flat one, evaluating it as a
 * Bernstein surface, raising it to cubic degree and distorting it. Points are stored row by row in
 * two parallel vectors, so the point at row r and column c has index r * columns + c. Two to four
 * points per direction can be evaluated, which means degrees one to three. Meshes that break these
 * rules must come back as (0, 0) or unchanged, without reads beyond their vectors.
 */
#include "core/warp/warp_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace velmor {
namespace {

// The generator is taken by reference, so successive calls yield different meshes while the fixed
// seed in each test keeps a failure repeatable.
WarpMeshGrid random_mesh(std::mt19937& random, int columns, int rows)
{
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    WarpMeshGrid mesh{columns, rows, {}, {}};
    for (int i = 0; i < columns * rows; ++i) {
        mesh.xs.push_back(coordinate(random));
        mesh.ys.push_back(coordinate(random));
    }
    return mesh;
}

TEST(WarpMesh, IdentityMeshClampsCountsAndSpacesPointsEvenly)
{
    WarpMeshGrid const mesh = identity_warp_mesh(0, 0, 90, 30, 4, 4);
    EXPECT_EQ(mesh.columns, 4);
    EXPECT_EQ(mesh.rows, 4);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_DOUBLE_EQ(mesh.xs[r * 4 + c], 30.0 * c);
            EXPECT_DOUBLE_EQ(mesh.ys[r * 4 + c], 10.0 * r);
        }
    }

    // One column is raised to 2 and nine rows are cut to 4. The rows then divide 20 to 80 into
    // steps of 20, and the two columns sit on the edges 10 and 30.
    WarpMeshGrid const clamped = identity_warp_mesh(10, 20, 30, 80, 1, 9);
    EXPECT_EQ(clamped.columns, 2);
    EXPECT_EQ(clamped.rows, 4);
    EXPECT_EQ(clamped.xs, (std::vector<double>{10, 30, 10, 30, 10, 30, 10, 30}));
    EXPECT_EQ(clamped.ys, (std::vector<double>{20, 20, 40, 40, 60, 60, 80, 80}));
}

TEST(WarpMesh, IdentityMeshEvaluatesToTheRectangleForEveryCount)
{
    for (int columns = 2; columns <= 4; ++columns) {
        for (int rows = 2; rows <= 4; ++rows) {
            WarpMeshGrid const mesh = identity_warp_mesh(-10, 5, 70, 45, columns, rows);
            // Parameters outside 0 to 1 extrapolate and are not clamped: u = 1.5 gives x = -10 +
            // 1.5 * 80 = 110, beyond the right edge at 70.
            for (double u : {0.0, 0.25, 0.5, 0.9, 1.0, 1.5}) {
                for (double v : {0.0, 0.3, 1.0, -0.5}) {
                    auto const [x, y] = evaluate_warp_mesh(mesh, u, v);
                    EXPECT_NEAR(x, -10 + u * 80, 1e-9) << columns << "x" << rows;
                    EXPECT_NEAR(y, 5 + v * 40, 1e-9) << columns << "x" << rows;
                }
            }
        }
    }
}

TEST(WarpMesh, CornersEvaluateToTheCornerPointsAndBasesMatchBernstein)
{
    std::mt19937 random(7);
    for (int columns = 2; columns <= 4; ++columns) {
        for (int rows = 2; rows <= 4; ++rows) {
            WarpMeshGrid const mesh = random_mesh(random, columns, rows);
            auto corner = [&](int r, int c) {
                return WarpPoint{mesh.xs[r * columns + c], mesh.ys[r * columns + c]};
            };
            // Equality is exact because at 0 and 1 one Bernstein weight is 1 and the others are 0,
            // so no rounding enters.
            EXPECT_EQ(evaluate_warp_mesh(mesh, 0, 0), corner(0, 0));
            EXPECT_EQ(evaluate_warp_mesh(mesh, 1, 0), corner(0, columns - 1));
            EXPECT_EQ(evaluate_warp_mesh(mesh, 1, 1), corner(rows - 1, columns - 1));
            EXPECT_EQ(evaluate_warp_mesh(mesh, 0, 1), corner(rows - 1, 0));
        }
    }

    // Along one row of a quadratic mesh the midpoint is P0/4 + P1/2 + P2/4;
    // across a cubic one at u = 1/2 it is (P0 + 3 P1 + 3 P2 + P3) / 8.
    WarpMeshGrid const quadratic{3, 2, {0, 10, 20, 0, 10, 20}, {0, -40, 0, 10, 10, 10}};
    // y is 0 / 4 - 40 / 2 + 0 / 4 = -20. The bottom row plays no part at v = 0.
    EXPECT_EQ(evaluate_warp_mesh(quadratic, 0.5, 0), (WarpPoint{10, -20}));
    WarpMeshGrid const cubic{4, 2, {0, 1, 2, 3, 0, 1, 2, 3}, {0, 8, -8, 16, 0, 0, 0, 0}};
    // y is (0 + 3 * 8 - 3 * 8 + 16) / 8 = 2. At v = 1/2 it is averaged with the bottom row's 0,
    // which gives the 1 on the next line.
    EXPECT_EQ(evaluate_warp_mesh(cubic, 0.5, 0), (WarpPoint{1.5, 2}));
    EXPECT_EQ(evaluate_warp_mesh(cubic, 0.5, 0.5), (WarpPoint{1.5, 1}));
}

TEST(WarpMesh, ElevationKeepsTheSurface)
{
    std::mt19937 random(11);
    for (int columns = 2; columns <= 4; ++columns) {
        for (int rows = 2; rows <= 4; ++rows) {
            WarpMeshGrid const mesh = random_mesh(random, columns, rows);
            WarpMeshGrid const cubic = elevate_warp_mesh_to_cubic(mesh);
            ASSERT_EQ(cubic.columns, 4);
            ASSERT_EQ(cubic.rows, 4);
            ASSERT_EQ(cubic.xs.size(), 16u);
            ASSERT_EQ(cubic.ys.size(), 16u);
            // Steps of 0.125 are exact in binary, so the loop reaches 1.25 and takes 13 samples
            // per direction. Four would fix a cubic, so agreement here means the same surface,
            // outside the unit square too.
            for (double u = -0.25; u <= 1.25; u += 0.125) {
                for (double v = -0.25; v <= 1.25; v += 0.125) {
                    auto const [x0, y0] = evaluate_warp_mesh(mesh, u, v);
                    auto const [x1, y1] = evaluate_warp_mesh(cubic, u, v);
                    EXPECT_NEAR(x0, x1, 1e-9) << columns << "x" << rows << " at " << u << ", " << v;
                    EXPECT_NEAR(y0, y1, 1e-9) << columns << "x" << rows << " at " << u << ", " << v;
                }
            }
        }
    }

    // A bilinear identity becomes the bicubic identity: points on the thirds.
    WarpMeshGrid const elevated = elevate_warp_mesh_to_cubic(identity_warp_mesh(0, 0, 90, 30, 2, 2));
    WarpMeshGrid const thirds = identity_warp_mesh(0, 0, 90, 30, 4, 4);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(elevated.xs[i], thirds.xs[i], 1e-12);
        EXPECT_NEAR(elevated.ys[i], thirds.ys[i], 1e-12);
    }

    WarpMeshGrid const already = random_mesh(random, 4, 4);
    // A mesh that is cubic already must come back bit for bit, without passing through the
    // elevation arithmetic.
    EXPECT_EQ(elevate_warp_mesh_to_cubic(already), already);
}

// Counts and vectors as a file might hold them: none of these may be read
// past their vectors, and they all evaluate to the degenerate (0, 0).
TEST(WarpMesh, MalformedMeshesAreNeitherEvaluatedNorElevated)
{
    int const big = std::numeric_limits<std::int32_t>::max();
    struct Case {
        char const* name;
        WarpMeshGrid mesh;
    };
    // The first three have vectors that fit their counts and fail on the counts alone. 65536 *
    // 65536 is 2^32, which becomes 0 in 32 bits and would then seem to match the empty vectors, so
    // the size has to be computed in a wider type.
    Case const cases[] = {
        {"five columns", {5, 2, std::vector<double>(10, 1.0), std::vector<double>(10, 1.0)}},
        {"five rows", {2, 5, std::vector<double>(10, 1.0), std::vector<double>(10, 1.0)}},
        {"one column", {1, 4, std::vector<double>(4, 1.0), std::vector<double>(4, 1.0)}},
        {"no columns", {0, 3, {}, {}}},
        {"negative rows", {3, -3, {1, 2, 3}, {1, 2, 3}}},
        {"short xs", {4, 4, std::vector<double>(15, 1.0), std::vector<double>(16, 1.0)}},
        {"short ys", {3, 3, std::vector<double>(9, 1.0), std::vector<double>(2, 1.0)}},
        {"empty vectors", {2, 2, {}, {}}},
        {"counts whose product wraps in 32 bits", {65536, 65536, {}, {}}},
        {"huge counts", {big, big, {1}, {1}}},
    };
    for (auto const& c : cases) {
        EXPECT_FALSE(warp_mesh_is_evaluable(c.mesh)) << c.name;
        EXPECT_EQ(evaluate_warp_mesh(c.mesh, 0.5, 0.5), (WarpPoint{0, 0})) << c.name;
        // u = v = 1 asks for the last control point, the one most likely to lie beyond a short
        // vector.
        EXPECT_EQ(evaluate_warp_mesh(c.mesh, 1, 1), (WarpPoint{0, 0})) << c.name;
        EXPECT_EQ(elevate_warp_mesh_to_cubic(c.mesh), c.mesh) << c.name;
    }

    // Distortion only needs the vectors to hold the counts; a mesh too large
    // for its vectors stays as it is.
    for (int index : {3, 4, 5, 6, 7, 8, 9}) {
        // The indices refer to positions in the table above, from "no columns" to "huge counts". A
        // case inserted before them shifts the list.
        WarpMeshGrid mesh = cases[index].mesh;
        apply_warp_distortion(mesh, 50, 50);
        EXPECT_EQ(mesh, cases[index].mesh) << cases[index].name;
    }
    WarpMeshGrid wide = cases[0].mesh;
    apply_warp_distortion(wide, 0, 100);
    EXPECT_EQ(wide.xs, std::vector<double>(10, 1.0)); // every point is its row's midpoint already

    // The vectors must hold at least columns * rows values; a surplus, here a fifth x, does no
    // harm.
    EXPECT_TRUE(warp_mesh_is_evaluable({2, 2, {1, 2, 3, 4, 5}, {1, 2, 3, 4}}));
}

TEST(WarpMesh, DistortionScalesRowsThenColumns)
{
    WarpMeshGrid unchanged = identity_warp_mesh(0, 0, 90, 30, 4, 2);
    apply_warp_distortion(unchanged, 0, 0);
    EXPECT_EQ(unchanged, identity_warp_mesh(0, 0, 90, 30, 4, 2));

    // The top row collapses onto its midpoint, the bottom row doubles.
    WarpMeshGrid rows = identity_warp_mesh(0, 0, 90, 30, 4, 2);
    // 150 acts as 100, so the row factors are 0 and 2. Unlimited, the top factor would be -0.5 and
    // would send x = 0 to 67.5 instead of 45. In the bottom row x = 0 goes to 45 - 2 * 45 = -45.
    apply_warp_distortion(rows, 0, 150);
    EXPECT_EQ(rows.xs, (std::vector<double>{45, 45, 45, 45, -45, 15, 75, 135}));
    EXPECT_EQ(rows.ys, (std::vector<double>{0, 0, 0, 0, 30, 30, 30, 30}));

    // Vertical by 50 first: top row scaled by 0.5 about (5, 0), bottom by 1.5
    // about (5, 10); then horizontal by 50 about each column's new midpoint.
    WarpMeshGrid both = identity_warp_mesh(0, 0, 10, 10, 2, 2);
    // The vertical step moves the left column to (2.5, 0) and (-2.5, 10), with midpoint (0, 5).
    // The horizontal step halves the distances from it, which gives (1.25, 2.5) and (-1.25, 7.5).
    // In the opposite order the first point would end at (2.5, 1.25), so the two steps cannot be
    // swapped.
    apply_warp_distortion(both, 50, 50);
    EXPECT_EQ(both.xs, (std::vector<double>{1.25, 6.25, -1.25, 13.75}));
    EXPECT_EQ(both.ys, (std::vector<double>{2.5, -2.5, 7.5, 12.5}));

    WarpMeshGrid columns = identity_warp_mesh(0, 0, 10, 10, 2, 2);
    apply_warp_distortion(columns, -100, 0);
    // Vertical distortion 0 leaves x alone. The horizontal -100 doubles the left column about y =
    // 5, to -5 and 15, and collapses the right one onto 5.
    EXPECT_EQ(columns.xs, (std::vector<double>{0, 10, 0, 10}));
    EXPECT_EQ(columns.ys, (std::vector<double>{-5, 5, 15, 5}));
}

} // namespace
} // namespace velmor

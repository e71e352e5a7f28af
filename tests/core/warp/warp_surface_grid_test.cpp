/*
 * Checks how a warp mesh is sampled into a lattice of points, and how a point in a four-cornered
 * cell is turned back into its two parameters. The grid tests start from identity_warp_mesh, in
 * some cases move single control points, and compare the built positions with evaluate_warp_mesh
 * followed by the homography or affine map. Lattices are stored row by row, so point (i, j) is at
 * i * columns + j in both the source and the surface arrays. Refused input shows as an empty
 * optional, which the tests check before they read a result.
 */
#include "core/warp/warp_surface_grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace velmor {
namespace {

double const nan = std::numeric_limits<double>::quiet_NaN();
double const inf = std::numeric_limits<double>::infinity();

// Corners go round the shape as x, y pairs: top left, top right, bottom right, bottom left. The
// values (0, 0, 100, 50) become 0, 0, 100, 0, 100, 50, 0, 50.
Quadrilateral rectangle_quad(double x0, double y0, double x1, double y1)
{
    return {x0, y0, x1, y0, x1, y1, x0, y1};
}

// Returns void because gtest's ASSERT macros need that. The divisors are columns - 1 and rows - 1,
// so a grid needs at least two points each way; with 26 columns over a width of 100 the spacing is
// 4 and the last point falls on 100.
void expect_regular_source_lattice(WarpSurfaceGrid const& grid, double width, double height)
{
    ASSERT_EQ(grid.source_xs.size(), std::size_t(grid.columns) * grid.rows);
    for (int i = 0; i < grid.rows; ++i) {
        for (int j = 0; j < grid.columns; ++j) {
            std::size_t const k = std::size_t(i) * grid.columns + j;
            EXPECT_NEAR(grid.source_xs[k], width * j / (grid.columns - 1), 1e-9);
            EXPECT_NEAR(grid.source_ys[k], height * i / (grid.rows - 1), 1e-9);
        }
    }
}

TEST(WarpSurfaceGrid, IdentityPlacementSamplesAtTheSourcePositions)
{
    WarpMeshGrid const mesh = identity_warp_mesh(0, 0, 100, 50, 4, 4);
    auto const grid = build_warp_surface_grid(mesh, rectangle_quad(0, 0, 100, 50), 100, 50, 4, 128);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->columns, 26); // 100 / 4 = 25 steps
    EXPECT_EQ(grid->rows, 14);    // 50 / 4 = 12.5, rounded up
    ASSERT_EQ(grid->xs.size(), 26u * 14u);
    ASSERT_EQ(grid->ys.size(), 26u * 14u);
    expect_regular_source_lattice(*grid, 100, 50);
    // Mesh, quadrilateral and source share the same 100 x 50 rectangle, so mesh evaluation and
    // placement together must change nothing.
    for (std::size_t k = 0; k < grid->xs.size(); ++k) {
        EXPECT_NEAR(grid->xs[k], grid->source_xs[k], 1e-9);
        EXPECT_NEAR(grid->ys[k], grid->source_ys[k], 1e-9);
    }
}

TEST(WarpSurfaceGrid, StepCountsAreHeldBetweenEightAndTheMaximum)
{
    WarpMeshGrid const mesh = identity_warp_mesh(0, 0, 100, 50, 2, 2);
    Quadrilateral const quad = rectangle_quad(0, 0, 100, 50);
    struct Case {
        double step;
        int max_steps;
        int columns, rows;
    };
    // Counts are points, one more than the steps. Step 100 asks for 1 and 0.5 steps, raised to 8.
    // Step 1 asks for 100 and 50, of which only the 100 is cut to 64. A maximum of 0 or -5 loses
    // to the minimum of 8, while a maximum of 9 cuts 25 and 13 steps to 9. An infinite step makes
    // the quotient 0, which again gives 8.
    Case const cases[] = {
        {100, 128, 9, 9},
        {1, 64, 65, 51},
        {4, 0, 9, 9},
        {4, -5, 9, 9},
        {4, 9, 10, 10},
        {1e-300, 128, 129, 129}, // the quotient leaves every integer range
        {inf, 128, 9, 9},
    };
    for (auto const& c : cases) {
        auto const grid = build_warp_surface_grid(mesh, quad, 100, 50, c.step, c.max_steps);
        ASSERT_TRUE(grid.has_value()) << c.step << " " << c.max_steps;
        EXPECT_EQ(grid->columns, c.columns) << c.step << " " << c.max_steps;
        EXPECT_EQ(grid->rows, c.rows) << c.step << " " << c.max_steps;
        EXPECT_EQ(grid->xs.size(), std::size_t(c.columns) * c.rows);
    }

    // Extents in the billions stay within the bounds as well.
    auto const far = build_warp_surface_grid(mesh, rectangle_quad(-4e9, -4e9, 4e9, 4e9), 100, 50, 1, 128);
    // Each side is 8e9 long, more than a 32-bit int holds, so the limit has to be applied before
    // the quotient becomes an integer.
    ASSERT_TRUE(far.has_value());
    EXPECT_EQ(far->columns, 129);
    EXPECT_EQ(far->rows, 129);
}

TEST(WarpSurfaceGrid, PlacementOnAQuadrilateral)
{
    // A bulging mesh over its own box, placed on a trapezoid.
    WarpMeshGrid mesh = identity_warp_mesh(10, 10, 70, 40, 3, 3);
    // In a 3 x 3 mesh index 4 is row 1, column 1. Its y is now less than that of the top row,
    // which makes the box of the control points taller than the rectangle the mesh was built from.
    mesh.ys[4] = 0; // the centre control point pulled up
    Quadrilateral const quad{0, 0, 300, 0, 250, 150, 50, 150};
    auto const grid = build_warp_surface_grid(mesh, quad, 60, 30, 4, 32);
    ASSERT_TRUE(grid.has_value());
    // At step 4 the 300 wide and 150 high quadrilateral asks for 75 and 38 steps. Both are cut to
    // 32, hence 33 points and the divisor 32.0 below.
    EXPECT_EQ(grid->columns, 33);
    EXPECT_EQ(grid->rows, 33);
    expect_regular_source_lattice(*grid, 60, 30);

    // The homography starts from the box of the moved control points, y 0 to 40. Starting from the
    // original top edge at 10 would shift the expected positions.
    auto const placement = homography_from_rect_to_quad(10, 0, 70, 40, quad);
    ASSERT_TRUE(placement.has_value());
    for (int i = 0; i < grid->rows; i += 8) {
        for (int j = 0; j < grid->columns; j += 4) {
            // The order matters: the mesh first gives a point in its own coordinates, and only
            // then does the homography carry that point onto the quadrilateral.
            auto const [mx, my] = evaluate_warp_mesh(mesh, j / 32.0, i / 32.0);
            auto const [x, y] = apply_homography(*placement, mx, my);
            std::size_t const k = std::size_t(i) * grid->columns + j;
            EXPECT_NEAR(grid->xs[k], x, 1e-9);
            EXPECT_NEAR(grid->ys[k], y, 1e-9);
        }
    }
    // The mesh's bounding box spans y 0..40, so its top-left corner point
    // (10, 10) sits at v = 1/4 of the box. The trapezoid's map has g = 0 and
    // h = 1/2, so on its left side (75 v, 225 v) / (1 + v / 2) = (50 / 3, 50).
    EXPECT_NEAR(grid->xs[0], 50.0 / 3.0, 1e-9);
    // With v = 1/4 the divisor is 1.125, so x is 18.75 / 1.125 = 16.67 and y is 56.25 / 1.125 =
    // 50.
    EXPECT_NEAR(grid->ys[0], 50.0, 1e-9);
}

TEST(WarpSurfaceGrid, DegenerateInputGivesNoGrid)
{
    WarpMeshGrid const good = identity_warp_mesh(0, 0, 100, 50, 4, 4);
    WarpMeshGrid with_nan = good;
    with_nan.xs[5] = nan;
    WarpMeshGrid with_inf = good;
    // Index 15 is the last of the 16 points, so a check for finite values has to run to the end of
    // the vector.
    with_inf.ys[15] = inf;
    WarpMeshGrid short_vectors = good;
    // A 4 x 4 mesh needs 16 values and this leaves 15, so the counts cannot be relied on to index
    // the vector.
    short_vectors.xs.resize(15);
    // The vectors hold 6 x 2 = 12 values, so their sizes agree with the counts.
    WarpMeshGrid too_wide{6, 2, std::vector<double>(12, 1.0), std::vector<double>(12, 2.0)};
    // 65536 x 65536 is 2^32, which is 0 in unsigned 32-bit arithmetic. The product has to be
    // formed in a wider type, or the counts limited first, before it is compared with the two
    // stored values.
    WarpMeshGrid wrapping{65536, 65536, {0, 1}, {0, 1}};
    WarpMeshGrid flat = good;
    // With y at 7 throughout, the box of the control points has no height, so there is no
    // rectangle for a homography to start from.
    std::fill(flat.ys.begin(), flat.ys.end(), 7.0);
    Quadrilateral const quad = rectangle_quad(0, 0, 100, 50);

    struct Case {
        char const* name;
        WarpMeshGrid mesh;
        Quadrilateral quad;
        double width, height, step;
    };
    // A row changes one argument and keeps the others at values that the identity test shows to be
    // accepted, so a failure points to that argument.
    Case const cases[] = {
        {"zero width", good, quad, 0, 50, 4},
        {"negative height", good, quad, 100, -1, 4},
        {"nan width", good, quad, nan, 50, 4},
        {"infinite height", good, quad, 100, inf, 4},
        {"zero step", good, quad, 100, 50, 0},
        {"nan step", good, quad, 100, 50, nan},
        {"empty mesh", WarpMeshGrid{}, quad, 100, 50, 4},
        {"nan in the mesh", with_nan, quad, 100, 50, 4},
        {"infinity in the mesh", with_inf, quad, 100, 50, 4},
        {"short vectors", short_vectors, quad, 100, 50, 4},
        {"six columns", too_wide, quad, 100, 50, 4},
        {"counts whose product wraps", wrapping, quad, 100, 50, 4},
        {"flat mesh box", flat, quad, 100, 50, 4},
        {"nan corner", good, {0, 0, 100, 0, nan, 50, 0, 50}, 100, 50, 4},
        {"infinite corner", good, {0, 0, inf, 0, 100, 50, 0, 50}, 100, 50, 4},
    };
    for (auto const& c : cases) {
        EXPECT_FALSE(build_warp_surface_grid(c.mesh, c.quad, c.width, c.height, c.step, 128).has_value()) << c.name;
    }
}

// As the partial window test shows, entries 0 and 2 scale and shift x, and entries 4 and 5 scale
// and shift y.
AffineMap const identity_map{1, 0, 0, 0, 1, 0};

TEST(WarpSurfaceGrid, OverAWindowEqualToTheBox)
{
    WarpMeshGrid mesh = identity_warp_mesh(0, 0, 80, 40, 4, 4);
    // Indices 5 and 10 are inner points of the 4 x 4 mesh, (1, 1) and (2, 2). The surface bends
    // inside while its border control points stay in place.
    mesh.xs[5] += 15;
    mesh.ys[10] -= 12;
    auto const grid =
        build_warp_surface_grid_over_window(mesh, 0, 0, 80, 40, 0, 0, 80, 40, 160, 80, identity_map, 4, 192);
    ASSERT_TRUE(grid.has_value());
    // The exact counts are left open here. At least 9 points each way also keeps the divisions by
    // columns - 1 and rows - 1 below valid.
    ASSERT_GE(grid->columns, 9);
    ASSERT_GE(grid->rows, 9);
    expect_regular_source_lattice(*grid, 160, 80);
    for (int i = 0; i < grid->rows; ++i) {
        for (int j = 0; j < grid->columns; ++j) {
            // Window and box are equal, so the lattice fraction is itself the mesh parameter. The
            // source size of 160 x 80 affects only the source positions.
            auto const [x, y] = evaluate_warp_mesh(mesh, double(j) / (grid->columns - 1), double(i) / (grid->rows - 1));
            std::size_t const k = std::size_t(i) * grid->columns + j;
            EXPECT_NEAR(grid->xs[k], x, 1e-9);
            EXPECT_NEAR(grid->ys[k], y, 1e-9);
        }
    }
}

TEST(WarpSurfaceGrid, OverAPartialWindowThroughAnAffineMap)
{
    // An identity mesh over the box (100, 200)-(300, 400): the surface is the
    // box itself, so sampling the window gives the window, mapped.
    WarpMeshGrid const mesh = identity_warp_mesh(100, 200, 300, 400, 2, 2);
    AffineMap const map{2, 0, 5, 0, 0.5, -3};
    auto const grid =
        build_warp_surface_grid_over_window(mesh, 100, 200, 300, 400, 150, 300, 350, 340, 50, 10, map, 4, 64);
    ASSERT_TRUE(grid.has_value());
    // Mapped extents: x 305..705 (400 wide), y 147..167 (20 high).
    EXPECT_EQ(grid->columns, 65);
    // At step 4 the mapped 400 x 20 extent asks for 100 and 5 steps, which become 64 and 8.
    // Unmapped, the window is 200 x 40 and would ask for 50 and 10, so the step is measured after
    // the map.
    EXPECT_EQ(grid->rows, 9);
    expect_regular_source_lattice(*grid, 50, 10);
    EXPECT_NEAR(grid->xs.front(), 2 * 150 + 5, 1e-9);
    EXPECT_NEAR(grid->ys.front(), 0.5 * 300 - 3, 1e-9);
    // The window reaches past the box on the right: the surface extrapolates.
    EXPECT_NEAR(grid->xs.back(), 2 * 350 + 5, 1e-9);
    // The last point is at (350 - 100) / 200 = 1.25 of the box's width and 0.7 of its height. The
    // expected x of 705 shows that the parameter is not clamped to 1.
    EXPECT_NEAR(grid->ys.back(), 0.5 * 340 - 3, 1e-9);
}

TEST(WarpSurfaceGrid, OverAWindowRefusesDegenerateInput)
{
    WarpMeshGrid const good = identity_warp_mesh(0, 0, 10, 10, 3, 3);
    WarpMeshGrid with_nan = good;
    with_nan.ys[4] = nan;
    struct Case {
        char const* name;
        WarpMeshGrid mesh;
        // Box and window are both given as left, top, right, bottom.
        double box[4];
        double window[4];
        double width, height;
        AffineMap map;
        double step;
    };
    // Edges must be strictly increasing: a box running from y 10 to y 0 is refused, not read as
    // mirrored.
    Case const cases[] = {
        {"box without width", good, {5, 0, 5, 10}, {0, 0, 10, 10}, 10, 10, identity_map, 4},
        {"inverted box", good, {0, 10, 10, 0}, {0, 0, 10, 10}, 10, 10, identity_map, 4},
        {"window without height", good, {0, 0, 10, 10}, {0, 3, 10, 3}, 10, 10, identity_map, 4},
        {"nan window", good, {0, 0, 10, 10}, {nan, 0, 10, 10}, 10, 10, identity_map, 4},
        {"infinite box edge", good, {-inf, 0, 10, 10}, {0, 0, 10, 10}, 10, 10, identity_map, 4},
        {"zero source width", good, {0, 0, 10, 10}, {0, 0, 10, 10}, 0, 10, identity_map, 4},
        {"nan source height", good, {0, 0, 10, 10}, {0, 0, 10, 10}, 10, nan, identity_map, 4},
        {"negative step", good, {0, 0, 10, 10}, {0, 0, 10, 10}, 10, 10, identity_map, -4},
        {"empty mesh", WarpMeshGrid{}, {0, 0, 10, 10}, {0, 0, 10, 10}, 10, 10, identity_map, 4},
        {"five rows", {2, 5, std::vector<double>(10, 0.0), std::vector<double>(10, 0.0)}, {0, 0, 10, 10},
            {0, 0, 10, 10}, 10, 10, identity_map, 4},
        {"nan in the mesh", with_nan, {0, 0, 10, 10}, {0, 0, 10, 10}, 10, 10, identity_map, 4},
        {"nan in the map", good, {0, 0, 10, 10}, {0, 0, 10, 10}, 10, 10, {1, 0, nan, 0, 1, 0}, 4},
    };
    for (auto const& c : cases) {
        EXPECT_FALSE(build_warp_surface_grid_over_window(c.mesh, c.box[0], c.box[1], c.box[2], c.box[3], c.window[0],
            c.window[1], c.window[2], c.window[3], c.width, c.height, c.map, c.step, 192)
                         .has_value())
            << c.name;
    }
}

TEST(BilinearCell, InvertsPointsOfTheCell)
{
    // On the unit square the parameters are the coordinates themselves. The arguments are the
    // point, then the corners at (0, 0), (1, 0), (1, 1) and (0, 1).
    auto const unit = invert_bilinear_cell(0.3, 0.8, 0, 0, 1, 0, 1, 1, 0, 1);
    ASSERT_TRUE(unit.has_value());
    EXPECT_NEAR(unit->first, 0.3, 1e-12);
    EXPECT_NEAR(unit->second, 0.8, 1e-12);

    struct Cell {
        char const* name;
        double corners[8]; // (0, 0), (1, 0), (1, 1), (0, 1)
    };
    // In the parallelogram the s * t term vanishes and the equations are linear. The trapezoid
    // keeps one pair of parallel sides, and the last two cells have none, so that both coordinates
    // contain the product term.
    Cell const cells[] = {
        {"parallelogram", {0, 0, 10, 2, 13, 9, 3, 7}},
        {"trapezoid", {0, 0, 10, 0, 8, 5, 2, 5}},
        {"skewed", {1, 1, 9, 0, 12, 11, -2, 6}},
        {"tall", {0, 0, 1, 0, 1.5, 20, -0.5, 18}},
    };
    // The fixed seed makes the engine give the same numbers on each run, so a failing point can be
    // met again.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit_interval(0.0, 1.0);
    for (auto const& cell : cells) {
        double const* p = cell.corners;
        for (int k = 0; k < 50; ++k) {
            double const s = unit_interval(random);
            double const t = unit_interval(random);
            // The four weights add up to 1. At s = t = 0.5 the parallelogram gives the mean of its
            // corners, (6.5, 4.5).
            double const x = (1 - s) * (1 - t) * p[0] + s * (1 - t) * p[2] + s * t * p[4] + (1 - s) * t * p[6];
            double const y = (1 - s) * (1 - t) * p[1] + s * (1 - t) * p[3] + s * t * p[5] + (1 - s) * t * p[7];
            auto const found = invert_bilinear_cell(x, y, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            ASSERT_TRUE(found.has_value()) << cell.name << " " << s << ", " << t;
            EXPECT_NEAR(found->first, s, 1e-9) << cell.name;
            EXPECT_NEAR(found->second, t, 1e-9) << cell.name;
        }
    }
}

TEST(BilinearCell, EdgesToleranceAndRefusals)
{
    // Just outside an edge is accepted and clamped; clearly outside is not.
    auto const left = invert_bilinear_cell(-1e-10, 0.5, 0, 0, 1, 0, 1, 1, 0, 1);
    ASSERT_TRUE(left.has_value());
    // The comparison is exact because a clamped parameter is 0.0 itself, not a value close to it.
    EXPECT_EQ(left->first, 0.0);
    auto const bottom = invert_bilinear_cell(0.5, 1 + 1e-10, 0, 0, 1, 0, 1, 1, 0, 1);
    ASSERT_TRUE(bottom.has_value());
    EXPECT_EQ(bottom->second, 1.0);
    // At y = 0 the cell is 10 wide, so this point has a first parameter of about 1 + 1e-11.
    auto const trapezoid_edge = invert_bilinear_cell(10.0 + 1e-10, 0, 0, 0, 10, 0, 8, 5, 2, 5);
    ASSERT_TRUE(trapezoid_edge.has_value());
    EXPECT_EQ(trapezoid_edge->first, 1.0);

    struct Case {
        char const* name;
        double values[10];
    };
    // The point (0.5, 4.9) is within the trapezoid's bounding box, but at that height the left
    // side is at x = 1.96. The line cell does contain (1, 0), yet any second parameter would give
    // that point, so there is no single answer.
    Case const cases[] = {
        {"left of the square", {-0.01, 0.5, 0, 0, 1, 0, 1, 1, 0, 1}},
        {"below the square", {0.5, 1.01, 0, 0, 1, 0, 1, 1, 0, 1}},
        {"outside a trapezoid", {0.5, 4.9, 0, 0, 10, 0, 8, 5, 2, 5}},
        {"a point cell", {0, 0, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"a line cell", {1, 0, 0, 0, 2, 0, 2, 0, 0, 0}},
        {"nan point", {nan, 0.5, 0, 0, 1, 0, 1, 1, 0, 1}},
        {"nan corner", {0.5, 0.5, 0, 0, 1, nan, 1, 1, 0, 1}},
    };
    for (auto const& c : cases) {
        double const* v = c.values;
        EXPECT_FALSE(invert_bilinear_cell(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]).has_value())
            << c.name;
    }
}

} // namespace
} // namespace velmor

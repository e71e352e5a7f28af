/*
 * Checks the generator that turns a style name, a bend, an orientation and a box size into a mesh
 * of control points. General rules are run over a table of styles and their mesh sizes: exact
 * names, positive boxes, limited bends and finite points. Hand-worked coordinates then pin down
 * the individual shapes, and symmetries tie related styles to each other. Meshes start at the
 * origin with y growing downward, and their points are stored row by row.
 */
#include "core/warp/warp_styles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace velmor {
namespace {

// The counts hold for the horizontal orientation; a vertical mesh swaps them, except for
// warpTwist.
struct StyleShape {
    char const* name;
    int columns;
    int rows;
};

StyleShape const styles[] = {
    {"warpArc", 4, 2}, {"warpArcLower", 4, 2}, {"warpArcUpper", 4, 2}, {"warpArch", 4, 2},
    {"warpBulge", 4, 2}, {"warpShellLower", 4, 4}, {"warpShellUpper", 4, 4}, {"warpFlag", 4, 2},
    {"warpWave", 4, 3}, {"warpFish", 4, 2}, {"warpRise", 4, 2}, {"warpFisheye", 4, 4},
    {"warpInflate", 3, 3}, {"warpSqueeze", 3, 3}, {"warpTwist", 4, 4},
};

// ASSERT_TRUE needs a function returning void, so a missing mesh is reported with EXPECT_TRUE and
// replaced by an empty one, which avoids reading an empty optional. The default box of 90 x 30
// puts the flat points of a four by four mesh at multiples of 30 and 10.
WarpMeshGrid style_mesh(char const* style, double bend, double width = 90, double height = 30, bool vertical = false)
{
    auto mesh = generate_style_warp_mesh(style, bend, vertical, width, height);
    EXPECT_TRUE(mesh.has_value()) << style;
    return mesh.value_or(WarpMeshGrid{});
}

// Rows reversed, y mirrored about the box height: written out here rather
// than shared with the generator.
WarpMeshGrid flip(WarpMeshGrid mesh, double height)
{
    // The copy brings the counts and vector sizes along; the loops then overwrite each coordinate.
    WarpMeshGrid result = mesh;
    for (int r = 0; r < mesh.rows; ++r) {
        for (int c = 0; c < mesh.columns; ++c) {
            // With two rows of four, point 1 is taken from point 5. At height 30 a y of 45 turns
            // into 30 - 45 = -15.
            result.xs[r * mesh.columns + c] = mesh.xs[(mesh.rows - 1 - r) * mesh.columns + c];
            result.ys[r * mesh.columns + c] = height - mesh.ys[(mesh.rows - 1 - r) * mesh.columns + c];
        }
    }
    return result;
}

void expect_points_near(WarpMeshGrid const& mesh, std::vector<double> const& xs, std::vector<double> const& ys,
    std::string const& what, double tolerance = 1e-9)
{
    // A wrong size ends this helper before the loop can read past a vector. It ends only the
    // helper, and the calling test goes on.
    ASSERT_EQ(mesh.xs.size(), xs.size()) << what;
    ASSERT_EQ(mesh.ys.size(), ys.size()) << what;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(mesh.xs[i], xs[i], tolerance) << what << " x[" << i << "]";
        EXPECT_NEAR(mesh.ys[i], ys[i], tolerance) << what << " y[" << i << "]";
    }
}

TEST(WarpStyles, NamesAreExactAndBoxesMustBePositive)
{
    for (auto const& style : styles) {
        EXPECT_TRUE(can_generate_style_warp_mesh(style.name)) << style.name;
    }
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // Case and trailing spaces count. warpNone and warpCustom are names used in stored warps, but
    // there is no shape to generate for them.
    for (char const* name : {"warpNone", "warpCustom", "warparc", "warpArc ", "", "WARPTWIST"}) {
        EXPECT_FALSE(can_generate_style_warp_mesh(name)) << name;
        EXPECT_FALSE(generate_style_warp_mesh(name, 50, false, 100, 100).has_value()) << name;
    }
    struct Box {
        double width, height;
    };
    // NaN needs its own entries: width <= 0 is false for it, so a check written that way would let
    // it through.
    for (Box box : {Box{0, 10}, Box{10, 0}, Box{-5, 10}, Box{10, -1}, Box{nan, 10}, Box{10, nan}}) {
        EXPECT_FALSE(generate_style_warp_mesh("warpArc", 50, false, box.width, box.height).has_value())
            << box.width << " x " << box.height;
        // The twist is not mirrored for the vertical orientation, so it is tried with that flag as
        // well.
        EXPECT_FALSE(generate_style_warp_mesh("warpTwist", 50, true, box.width, box.height).has_value());
    }
}

TEST(WarpStyles, EveryStyleBuildsAnEvaluableMeshWithClampedBends)
{
    for (auto const& style : styles) {
        for (double bend : {-100.0, -37.5, 0.0, 1e-12, 12.0, 100.0}) {
            for (bool vertical : {false, true}) {
                WarpMeshGrid const mesh = style_mesh(style.name, bend, 90, 30, vertical);
                // The vertical orientation swaps columns and rows, so a 4 x 2 arc becomes 2 x 4.
                // The twist keeps its shape.
                bool const mirrored = vertical && std::string(style.name) != "warpTwist";
                EXPECT_EQ(mesh.columns, mirrored ? style.rows : style.columns) << style.name;
                EXPECT_EQ(mesh.rows, mirrored ? style.columns : style.rows) << style.name;
                ASSERT_TRUE(warp_mesh_is_evaluable(mesh)) << style.name;
                // Being evaluable would still allow surplus values in the vectors, so the exact
                // size is checked separately.
                EXPECT_EQ(mesh.xs.size(), std::size_t(mesh.columns * mesh.rows));
                for (std::size_t i = 0; i < mesh.xs.size(); ++i) {
                    EXPECT_TRUE(std::isfinite(mesh.xs[i]) && std::isfinite(mesh.ys[i])) << style.name << " " << bend;
                }
                // Evaluating at the parameter corners gives the corner points.
                int const last = mesh.columns * mesh.rows - 1;
                EXPECT_EQ(evaluate_warp_mesh(mesh, 0, 0), (WarpPoint{mesh.xs[0], mesh.ys[0]}));
                EXPECT_EQ(evaluate_warp_mesh(mesh, 1, 1), (WarpPoint{mesh.xs[last], mesh.ys[last]}));
            }
        }
        // Bends beyond 100 in either direction count as 100 or -100, and the meshes have to be
        // identical, not just close.
        EXPECT_EQ(style_mesh(style.name, 150), style_mesh(style.name, 100)) << style.name;
        EXPECT_EQ(style_mesh(style.name, -1e9), style_mesh(style.name, -100)) << style.name;
    }
}

TEST(WarpStyles, NoBendIsFlat)
{
    WarpMeshGrid const identity = identity_warp_mesh(0, 0, 90, 30, 4, 2);
    for (char const* name : {"warpArc", "warpArcLower", "warpArcUpper", "warpArch", "warpBulge"}) {
        EXPECT_EQ(style_mesh(name, 0), identity) << name;
        // The radius of an arc over a fixed chord grows without bound as the bend goes to zero. A
        // tiny bend must therefore give exactly the flat mesh instead of the result of a huge
        // radius.
        EXPECT_EQ(style_mesh(name, 1e-10), identity) << name;
    }
    for (char const* name : {"warpShellLower", "warpShellUpper", "warpFisheye", "warpTwist"}) {
        EXPECT_EQ(style_mesh(name, 0), identity_warp_mesh(0, 0, 90, 30, 4, 4)) << name;
    }
    for (char const* name : {"warpFlag", "warpFish", "warpRise"}) {
        // These three are compared with a tolerance, since only the shape is required to be flat
        // and not each bit of the coordinates.
        expect_points_near(style_mesh(name, 0), identity.xs, identity.ys, name, 1e-12);
    }
    EXPECT_EQ(style_mesh("warpInflate", 0), identity_warp_mesh(0, 0, 90, 30, 3, 3));
}

// Hand-worked meshes over a 90 x 30 box unless said otherwise.
TEST(WarpStyles, StraightRowStyles)
{
    std::vector<double> const xs4 = {0, 30, 60, 90, 0, 30, 60, 90};
    // bend 50: g = 2 * 30 * 50 / 100 = 30.
    expect_points_near(style_mesh("warpFlag", 50), xs4, {0, -30, 30, 0, 30, 0, 60, 30}, "flag");
    // The flag moves the handles of both rows the same way, while the fish moves them in opposite
    // ways. Its bottom handles are therefore 30 + 30 = 60 and 30 - 30 = 0, the reverse of the
    // flag's.
    expect_points_near(style_mesh("warpFish", 50), xs4, {0, -30, 30, 0, 30, 60, 0, 30}, "fish");
    expect_points_near(style_mesh("warpRise", 50), xs4, {30, 30, 0, 0, 60, 60, 30, 30}, "rise");
    // A negative bend lifts the left half instead of lowering the right: the top left goes to -30
    // and the right end stays at 0.
    expect_points_near(style_mesh("warpRise", -50), xs4, {-30, -30, 0, 0, 0, 0, 30, 30}, "rise down");
    // Only the middle row moves, from y = 15 to 15 + 30 = 45 and 15 - 30 = -15 at its inner
    // points. The outer rows stay on the box edges.
    expect_points_near(style_mesh("warpWave", 50), {0, 30, 60, 90, 0, 30, 60, 90, 0, 30, 60, 90},
        {0, 0, 0, 0, 15, 45, -15, 15, 30, 30, 30, 30}, "wave");

    // 200 x 100, bend 40: dx = 40, dy = 20.
    expect_points_near(style_mesh("warpInflate", 40, 200, 100), {0, 100, 200, -40, 100, 240, 0, 100, 200},
        {0, -20, 0, 50, 50, 50, 100, 120, 100}, "inflate");
    // The squeeze differs from the inflate only at the sides, which go inward to 40 and 160
    // instead of outward to -40 and 240. Top and bottom still bulge by 20.
    expect_points_near(style_mesh("warpSqueeze", 40, 200, 100), {0, 100, 200, 40, 100, 160, 0, 100, 200},
        {0, -20, 0, 50, 50, 50, 100, 120, 100}, "squeeze");

    // t = 25 / 50: the inner points go half way to their corners.
    expect_points_near(style_mesh("warpFisheye", 25), {0, 30, 60, 90, 0, 15, 75, 90, 0, 15, 75, 90, 0, 30, 60, 90},
        {0, 0, 0, 0, 10, 5, 5, 10, 20, 25, 25, 20, 30, 30, 30, 30}, "fisheye");

    // 120 x 60, bend 25: dx = 30, dy = 15, inner points at 40, 80 and 20, 40.
    std::vector<double> const tx = {0, 40, 80, 120, 0, 40, 80, 120, 0, 40, 80, 120, 0, 40, 80, 120};
    std::vector<double> const ty = {0, 0, 0, 0, 20, 20, 20, 20, 40, 40, 40, 40, 60, 60, 60, 60};
    // The vector is taken by value, so each call starts from the flat coordinates and tx and ty
    // stay usable for the next check.
    auto moved = [](std::vector<double> v, std::initializer_list<std::pair<int, double>> changes) {
        for (auto [index, delta] : changes) {
            v[index] += delta;
        }
        return v;
    };
    // The four inner points turn clockwise: point 5 goes right from x = 40 to 70, point 6 down
    // from y = 20 to 35, point 10 left from 80 to 50, and point 9 up from 40 to 25. The sixteen x
    // and y values not listed as changes stay flat.
    expect_points_near(style_mesh("warpTwist", 25, 120, 60), moved(tx, {{5, 30}, {10, -30}}),
        moved(ty, {{6, 15}, {9, -15}}), "twist");
    // With the bend reversed the same points turn the other way, so 5 now goes down and 6 goes
    // left.
    expect_points_near(style_mesh("warpTwist", -25, 120, 60), moved(tx, {{6, -30}, {9, 30}}),
        moved(ty, {{5, 15}, {10, -15}}), "twist backwards");
    EXPECT_EQ(style_mesh("warpTwist", 25, 120, 60, true), style_mesh("warpTwist", 25, 120, 60, false));
}

TEST(WarpStyles, ArcStyles)
{
    // Bend 100 is a quarter turn: the bottom row is a half circle from (0, 30)
    // to (200, 30) of radius 100, handles 4/3 of the radius long; the top row
    // ends at (-30, 30) and (230, 30), radius 130.
    double const w = 200;
    double const h = 30;
    WarpMeshGrid const arc = style_mesh("warpArc", 100, w, h);
    expect_points_near(arc, {-30, -30, 230, 230, 0, 0, 200, 200},
        {30, 30 - 130 * 4.0 / 3.0, 30 - 130 * 4.0 / 3.0, 30, 30, 30 - 400.0 / 3.0, 30 - 400.0 / 3.0, 30}, "arc 100");
    // The bottom row's handles lie at y = 30 - 400 / 3, so its midpoint is (30 + 3 * 2 * (30 - 400
    // / 3) + 30) / 8 = -70, one radius above the chord.
    auto const [mx, my] = evaluate_warp_mesh(arc, 0.5, 1);
    EXPECT_NEAR(mx, 100, 1e-9);
    EXPECT_NEAR(my, 30 - 100, 1e-9); // the top of the circle

    // For warpArc a negative bend is the flipped positive one. The upper and lower styles below
    // are flips of each other at the same bend, sign included.
    EXPECT_EQ(style_mesh("warpArc", -40, w, h), flip(style_mesh("warpArc", 40, w, h), h));
    for (double bend : {-70.0, 20.0, 100.0}) {
        EXPECT_EQ(style_mesh("warpArcUpper", bend, w, h), flip(style_mesh("warpArcLower", bend, w, h), h));
        EXPECT_EQ(style_mesh("warpShellUpper", bend, w, h), flip(style_mesh("warpShellLower", bend, w, h), h));
    }

    // Which way each row's inner handles leave the chord: +1 down, -1 up.
    struct Bulges {
        char const* name;
        double bend;
        int top, bottom;
    };
    // The lower arc keeps its top row straight, the arch bows both rows the same way, and the
    // bulge bows them apart. Reversing the bend reverses each direction that is not zero.
    Bulges const bulges[] = {
        {"warpArcLower", 60, 0, 1}, {"warpArcLower", -60, 0, -1},
        {"warpArch", 60, -1, -1}, {"warpArch", -60, 1, 1},
        {"warpBulge", 60, -1, 1}, {"warpBulge", -60, 1, -1},
    };
    for (auto const& b : bulges) {
        WarpMeshGrid const mesh = style_mesh(b.name, b.bend, w, h);
        // Differences up to 1e-9 count as straight, so rounding in a flat row is not taken for a
        // bow.
        auto sign = [](double v) { return v > 1e-9 ? 1 : v < -1e-9 ? -1 : 0; };
        // Each handle is measured from the end of its own row, point 1 from 0 and point 2 from 3,
        // so a row that moved as a whole would not count as bowed.
        EXPECT_EQ(sign(mesh.ys[1] - mesh.ys[0]), b.top) << b.name << " " << b.bend;
        EXPECT_EQ(sign(mesh.ys[2] - mesh.ys[3]), b.top) << b.name << " " << b.bend;
        EXPECT_EQ(sign(mesh.ys[5] - mesh.ys[4]), b.bottom) << b.name << " " << b.bend;
        EXPECT_EQ(mesh.ys[4], h);
    }

    // Shell lower at full bend over 90 x 30: s = 1, cos = 0.
    expect_points_near(style_mesh("warpShellLower", 100),
        {0, 30, 60, 90, 0, 30, 60, 90, -20, 30, 60, 110, -30, -30, 120, 120},
        {0, 0, 0, 0, 10, 10, 10, 10, 0, 20, 20, 0, 0, 100, 100, 0}, "shell lower", 1e-9);
    // This is no mirror image of the positive bend. There the bottom corners rise to y = 0 and
    // spread to -30 and 120; here they stay at (0, 30) and (90, 30), and the handles rise to -30.
    // The upper two rows are flat in both.
    expect_points_near(style_mesh("warpShellLower", -100),
        {0, 30, 60, 90, 0, 30, 60, 90, -10, 30, 60, 100, 0, 0, 90, 90},
        {0, 0, 0, 0, 10, 10, 10, 10, 30, 20, 20, 30, 30, -30, -30, 30}, "shell lower backwards", 1e-9);
}

TEST(WarpStyles, VerticalOrientationMirrorsAcrossTheDiagonal)
{
    for (auto const& style : styles) {
        if (std::string(style.name) == "warpTwist") {
            continue;
        }
        WarpMeshGrid const vertical = style_mesh(style.name, 35, 100, 40, true);
        // The box is swapped along with the axes: a vertical 100 x 40 mesh corresponds to a
        // horizontal one of 40 x 100.
        WarpMeshGrid const built = style_mesh(style.name, 35, 40, 100, false);
        ASSERT_EQ(vertical.columns, built.rows) << style.name;
        ASSERT_EQ(vertical.rows, built.columns) << style.name;
        for (int r = 0; r < vertical.rows; ++r) {
            for (int c = 0; c < vertical.columns; ++c) {
                // Row and column trade places in the index, and x trades with y. In the arc,
                // vertical point 2 (row 1, column 0) comes from built point 1. Mirroring only
                // moves values, so equality is exact.
                EXPECT_EQ(vertical.xs[r * vertical.columns + c], built.ys[c * built.columns + r]) << style.name;
                EXPECT_EQ(vertical.ys[r * vertical.columns + c], built.xs[c * built.columns + r]) << style.name;
            }
        }
    }
    WarpMeshGrid const arc = style_mesh("warpArc", 35, 100, 40, true);
    EXPECT_EQ(arc.columns, 2);
    EXPECT_EQ(arc.rows, 4);
}

} // namespace
} // namespace velmor

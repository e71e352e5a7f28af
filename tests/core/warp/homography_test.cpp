/*
 * Checks that the matrix from a rectangle to a quadrilateral carries the corners over, that its
 * inverse carries them back, and that points are still mapped when the denominator vanishes. A
 * matrix holds nine numbers in row-major order. A quadrilateral lists x, y pairs in the order (x0,
 * y0), (x1, y0), (x1, y1), (x0, y1) of the rectangle's corners. Building and inverting both return
 * an optional, which is empty for degenerate input.
 */
#include "core/warp/homography.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmor {
namespace {

Homography const identity{1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(Homography, RectangleOntoItsOwnCornersIsTheIdentity)
{
    auto const m = homography_from_rect_to_quad(0, 0, 10, 20, {0, 0, 10, 0, 10, 20, 0, 20});
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(*m, identity);
}

TEST(Homography, MapsTheFourCornersOntoTheQuadrilateral)
{
    struct Case {
        char const* name;
        double x0, y0, x1, y1;
        Quadrilateral quad;
    };
    // The parallelogram and the mirrored square need only an affine matrix, because their opposite
    // corners have equal sums; the other two need the projective row. Mirroring maps x to 1 - x,
    // so a negative determinant must not count as degenerate.
    Case const cases[] = {
        {"parallelogram", 0, 0, 4, 2, {10, 10, 18, 12, 20, 20, 12, 18}},
        {"trapezoid", -5, 3, 15, 8, {0, 0, 100, 0, 80, 50, 20, 50}},
        {"general", 10, 20, 110, 70, {3, -7, 201.5, 12, 180, 160, -20, 140}},
        {"mirrored", 0, 0, 1, 1, {1, 0, 0, 0, 0, 1, 1, 1}},
    };
    for (auto const& c : cases) {
        auto const m = homography_from_rect_to_quad(c.x0, c.y0, c.x1, c.y1, c.quad);
        ASSERT_TRUE(m.has_value()) << c.name;
        double const corners[4][2] = {{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}};
        for (int i = 0; i < 4; ++i) {
            auto const [x, y] = apply_homography(*m, corners[i][0], corners[i][1]);
            EXPECT_NEAR(x, c.quad[2 * i], 1e-9) << c.name << " corner " << i;
            EXPECT_NEAR(y, c.quad[2 * i + 1], 1e-9) << c.name << " corner " << i;
        }
        // The inverse takes the corners back.
        auto const inverse = invert_homography(*m);
        ASSERT_TRUE(inverse.has_value()) << c.name;
        for (int i = 0; i < 4; ++i) {
            auto const [x, y] = apply_homography(*inverse, c.quad[2 * i], c.quad[2 * i + 1]);
            EXPECT_NEAR(x, corners[i][0], 1e-9) << c.name;
            EXPECT_NEAR(y, corners[i][1], 1e-9) << c.name;
        }
    }
    auto const parallelogram = homography_from_rect_to_quad(0, 0, 4, 2, {10, 10, 18, 12, 20, 20, 12, 18});
    // Corners 0 and 2 add up to (30, 30), and so do corners 1 and 3. The last row must then be
    // exactly 0, 0, 1, with no rounding left in it.
    EXPECT_EQ((*parallelogram)[6], 0.0);
    EXPECT_EQ((*parallelogram)[7], 0.0);
    EXPECT_EQ((*parallelogram)[8], 1.0);
}

TEST(Homography, DegenerateInputGivesNoMatrix)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    Quadrilateral const square{0, 0, 1, 0, 1, 1, 0, 1};
    struct Case {
        char const* name;
        double x0, y0, x1, y1;
        Quadrilateral quad;
    };
    // In the collinear case three corners lie on y = 0, but the opposite corner sums (2, 5) and
    // (4, 0) differ, so it is no parallelogram and has to be refused as a projective problem.
    Case const cases[] = {
        {"zero width", 5, 0, 5, 10, square},
        {"zero height", 0, 3, 10, 3, square},
        {"nan rectangle", nan, 0, 1, 1, square},
        {"collinear corners, projective case", 0, 0, 1, 1, {0, 5, 1, 0, 2, 0, 3, 0}},
        {"nan corner", 0, 0, 1, 1, {0, 0, 1, nan, 1, 1, 0, 1}},
        {"infinite corner", 0, 0, 1, 1, {0, 0, inf, 0, 1, 1, 0, 1}},
    };
    for (auto const& c : cases) {
        EXPECT_FALSE(homography_from_rect_to_quad(c.x0, c.y0, c.x1, c.y1, c.quad).has_value()) << c.name;
    }

    EXPECT_EQ(invert_homography(identity), identity);
    // The zero matrix is singular, and so is the next one, whose second row is twice its first.
    EXPECT_FALSE(invert_homography(Homography{}).has_value());
    EXPECT_FALSE(invert_homography({1, 2, 3, 2, 4, 6, 0, 0, 1}).has_value()); // rank 2
    EXPECT_FALSE(invert_homography({nan, 0, 0, 0, 1, 0, 0, 0, 1}).has_value());
}

TEST(Homography, ApplyingWithAVanishingDenominator)
{
    // Third row zero: w becomes +1e-12.
    auto const [x, y] = apply_homography({1, 0, 0, 0, 1, 0, 0, 0, 0}, 2, -3);
    EXPECT_DOUBLE_EQ(x, 2e12);
    EXPECT_DOUBLE_EQ(y, -3e12);
    // A tiny negative w is replaced by the positive one too.
    auto const [nx, ny] = apply_homography({1, 0, 0, 0, 1, 0, 0, 0, -1e-13}, 1, 1);
    // Here w is -1e-13. Dividing by it would give -1e13, while the replacement gives 1 / 1e-12 =
    // 1e12 with the sign of the numerator.
    EXPECT_DOUBLE_EQ(nx, 1e12);
    EXPECT_DOUBLE_EQ(ny, 1e12);
    // An ordinary projective point.
    auto const [px, py] = apply_homography({2, 0, 1, 0, 3, 2, 1, 0, 1}, 1, 1);
    // w is 1 * 1 + 0 * 1 + 1 = 2, so x is (2 + 1) / 2 and y is (3 + 2) / 2.
    EXPECT_DOUBLE_EQ(px, 1.5);
    EXPECT_DOUBLE_EQ(py, 2.5);
}

} // namespace
} // namespace velmor

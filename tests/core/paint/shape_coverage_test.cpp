/*
 * Checks how a shape becomes a coverage value per pixel. make_shape_coverage_params turns a Rect
 * and the options into a centre, radii, half stroke and feather, and shape_pixel_coverage uses
 * these to rate one pixel by the distance of its centre from the edge. The expected values fit
 * smootherstep(0.5 + d / feather), clamped to 0..1, where d is the depth inside the painted area.
 * distance_to_ellipse is tested on its own against points whose distance is known.
 */
#include "core/paint/shape_coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velmor {
namespace {

EditOptions shape_options(int size, int softness, bool fill, int corner_radius = 0)
{
    EditOptions options;
    options.size = size;
    options.softness = softness;
    options.fill = fill;
    options.corner_radius = corner_radius;
    return options;
}

TEST(ShapeCoverage, ParamsNormalizeTheRectAndClampTheSettings)
{
    // The negative size spans x 6..10 and y 14..20, hence centre (8, 17) and radii 2 and 3. Size 0
    // counts as 1, softness 150 as 100, and the corner radius is cut to the smaller radius. The
    // feather would be 0.5 * 100 % = 0.5 but is held at a minimum of 1.
    auto const p = make_shape_coverage_params(Rect{10, 20, -4, -6}, shape_options(0, 150, true, 100), ShapeKind::rectangle);
    EXPECT_EQ(p.kind, ShapeKind::rectangle);
    EXPECT_TRUE(p.fill);
    EXPECT_DOUBLE_EQ(p.center_x, 8.0);
    EXPECT_DOUBLE_EQ(p.center_y, 17.0);
    EXPECT_DOUBLE_EQ(p.radius_x, 2.0);
    EXPECT_DOUBLE_EQ(p.radius_y, 3.0);
    EXPECT_DOUBLE_EQ(p.corner_radius, 2.0);
    EXPECT_DOUBLE_EQ(p.half_stroke, 0.5);
    EXPECT_DOUBLE_EQ(p.feather, 1.0);

    // A height of 0 counts as one pixel, so both radii are 0.5. An ellipse drops the corner
    // radius, and the feather is 10 * 50 % = 5.
    auto const q = make_shape_coverage_params(Rect{0, 0, 1, 0}, shape_options(20, 50, false, 7), ShapeKind::ellipse);
    EXPECT_FALSE(q.fill);
    EXPECT_DOUBLE_EQ(q.radius_x, 0.5);
    EXPECT_DOUBLE_EQ(q.radius_y, 0.5);
    EXPECT_DOUBLE_EQ(q.corner_radius, 0.0);
    EXPECT_DOUBLE_EQ(q.half_stroke, 10.0);
    EXPECT_DOUBLE_EQ(q.feather, 5.0);
}

TEST(ShapeCoverage, RectangleCoverageAtTheEdges)
{
    auto const hard_fill = make_shape_coverage_params(Rect{0, 0, 10, 10}, shape_options(1, 0, true), ShapeKind::rectangle);
    // Half of size 10 at full softness gives the feather of 5. The other three have softness 0 and
    // the minimum feather of 1.
    auto const soft_fill = make_shape_coverage_params(Rect{0, 0, 10, 10}, shape_options(10, 100, true), ShapeKind::rectangle);
    auto const rounded = make_shape_coverage_params(Rect{0, 0, 10, 10}, shape_options(1, 0, true, 3), ShapeKind::rectangle);
    auto const outline = make_shape_coverage_params(Rect{0, 0, 10, 10}, shape_options(3, 0, false), ShapeKind::rectangle);
    struct Case {
        char const* name;
        ShapeCoverageParams const& params;
        int x, y;
        float expected;
    };
    // Pixel (0, 5) has its centre 0.5 inside the left edge: with a feather of 5 that is 0.5 + 0.5
    // / 5 = 0.6, with a feather of 1 it is 1, so a hard edge has no partial pixels. For the
    // outline d is 1.5 minus the distance to the edge, so a centre exactly 1.5 away gets 0.5.
    Case const cases[] = {
        {"hard fill, first column", hard_fill, 0, 5, 1.0f},
        {"hard fill, last corner", hard_fill, 9, 9, 1.0f},
        {"hard fill, one out", hard_fill, 10, 5, 0.0f},
        {"hard fill, one above", hard_fill, 4, -1, 0.0f},
        // smootherstep(0.6), (0.4) and (0.2) with a feather of 5
        {"soft fill, edge pixel", soft_fill, 0, 5, 0.68256f},
        {"soft fill, one out", soft_fill, -1, 5, 0.31744f},
        {"soft fill, two out", soft_fill, 11, 5, 0.05792f},
        {"soft fill, three out", soft_fill, 12, 5, 0.0f},
        {"soft fill, deep inside", soft_fill, 5, 5, 1.0f},
        // sqrt(2 * 2.5^2) - 3 = 0.54 outside the rounded corner
        {"rounded, corner pixel", rounded, 0, 0, 0.0f},
        {"rounded, inside the corner arc", rounded, 1, 1, 1.0f},
        {"rounded, straight edge", rounded, 0, 5, 1.0f},
        // width 3 centred on the edge line x = 0
        {"outline, just inside", outline, 0, 5, 1.0f},
        {"outline, centre on the stroke's inner side", outline, 1, 5, 0.5f},
        {"outline, beyond the inner side", outline, 2, 5, 0.0f},
        {"outline, just outside", outline, -1, 5, 1.0f},
        {"outline, centre on the outer side", outline, -2, 5, 0.5f},
        {"outline, centre of the shape", outline, 5, 5, 0.0f},
    };
    for (auto const& c : cases)
        EXPECT_NEAR(shape_pixel_coverage(c.params, c.x, c.y), c.expected, 1e-5) << c.name;
}

TEST(ShapeCoverage, EllipseCoverage)
{
    auto const dot = make_shape_coverage_params(Rect{3, 4, 1, 1}, shape_options(1, 0, true), ShapeKind::ellipse);
    // The pixel's centre coincides with the centre of the shape, where the first-order formula
    // would divide by a zero gradient.
    EXPECT_FLOAT_EQ(shape_pixel_coverage(dot, 3, 4), 1.0f);
    // The first-order distance of the neighbour's centre is (4 - 1) / 8, so it
    // gets smootherstep(0.125); two pixels away there is none.
    EXPECT_NEAR(shape_pixel_coverage(dot, 4, 4), 0.0160522f, 1e-6);
    EXPECT_FLOAT_EQ(shape_pixel_coverage(dot, 5, 4), 0.0f);

    // Centre (100.5, 50.5), radii 100.5 and 50.5: along the row y = 50 and the
    // column x = 100 pixel centres sit a whole number of pixels from the axes.
    auto const ring = make_shape_coverage_params(Rect{0, 0, 201, 101}, shape_options(10, 0, false), ShapeKind::ellipse);
    auto const disc = make_shape_coverage_params(Rect{0, 0, 201, 101}, shape_options(10, 0, true), ShapeKind::ellipse);
    // The distances along this row end in .5, so none comes closer than 0.5 to the stroke's border
    // at 5. With a feather of 1 the coverage is then exactly 0 or 1.
    for (int x = 0; x <= 230; ++x) {
        // Distance to the edge along the major axis is |x - 100 - 100.5|.
        double const distance = std::abs(std::abs(x - 100.0) - 100.5);
        EXPECT_NEAR(shape_pixel_coverage(ring, x, 50), distance < 5.0 ? 1.0f : 0.0f, 1e-6) << "row, x " << x;
        EXPECT_NEAR(shape_pixel_coverage(disc, x, 50), x <= 200 ? 1.0f : 0.0f, 1e-6) << "disc, x " << x;
    }
    // Runs past both ends of the shape, to cover the outer side of the stroke at the top and at
    // the bottom.
    for (int y = -10; y <= 110; ++y) {
        double const distance = std::abs(std::abs(y - 50.0) - 50.5);
        EXPECT_NEAR(shape_pixel_coverage(ring, 100, y), distance < 5.0 ? 1.0f : 0.0f, 1e-6) << "column, y " << y;
    }
    // Far from the ring the coverage is 0 without the exact distance.
    EXPECT_FLOAT_EQ(shape_pixel_coverage(ring, 100, 50), 0.0f);
    EXPECT_FLOAT_EQ(shape_pixel_coverage(ring, 1000, 1000), 0.0f);
}

TEST(ShapeCoverage, DistanceToEllipse)
{
    struct Case {
        double a, b, u, v, expected;
    };
    // Points on the axes and at the centre, inside and outside. The distance has no sign, and from
    // the centre it is the smaller radius. On the circle of radius 4, the point (3, 4) lies at 5,
    // so 1 away.
    Case const axes[] = {{5, 3, 0, 0, 3}, {5, 3, 5, 0, 0}, {5, 3, 10, 0, 5}, {5, 3, 0, 5, 2}, {5, 3, 0, 1, 2},
                         {4, 4, 3, 4, 1}, {4, 4, 2, 0, 2}, {4, 4, 0, 0, 4}};
    for (auto const& c : axes)
        EXPECT_NEAR(distance_to_ellipse(c.a, c.b, c.u, c.v), c.expected, 1e-9)
            << c.a << " " << c.b << " " << c.u << " " << c.v;

    // Points a known distance along the outward normal of points on the ellipse.
    double const a = 7.0;
    double const b = 2.5;
    // Steps of 7.5 degrees from 7.5 to 82.5 keep both coordinates above 0, since the table above
    // covers the axes.
    for (int k = 1; k < 12; ++k) {
        double const theta = std::numbers::pi / 2.0 * double(k) / 12.0;
        double const px = a * std::cos(theta);
        double const py = b * std::sin(theta);
        // The normal follows the gradient of u^2 / a^2 + v^2 / b^2, which at this point is
        // proportional to (cos / a, sin / b). It needs scaling to length 1 before it can serve as
        // a distance.
        double nx = std::cos(theta) / a;
        double ny = std::sin(theta) / b;
        double const length = std::hypot(nx, ny);
        nx /= length;
        ny /= length;
        EXPECT_NEAR(distance_to_ellipse(a, b, px, py), 0.0, 1e-9) << k;
        EXPECT_NEAR(distance_to_ellipse(a, b, px + 3.0 * nx, py + 3.0 * ny), 3.0, 1e-9) << k;
        // Inwards the step must stay below the smallest radius of curvature, b * b / a = 0.89.
        // Beyond that another point of the ellipse can be nearer and the expected value would no
        // longer hold.
        EXPECT_NEAR(distance_to_ellipse(a, b, px - 0.5 * nx, py - 0.5 * ny), 0.5, 1e-9) << k;
    }
}

} // namespace
} // namespace velmor

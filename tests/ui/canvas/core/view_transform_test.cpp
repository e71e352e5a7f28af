/*
 * Checks the mapping between widget and document coordinates as plain arithmetic, with no widget
 * or application object. Each test builds its own view, changes zoom or pan, then reads back the
 * numbers or maps a point through them. The boolean results matter as much as the values: a call
 * that refuses its input or changes nothing returns false and leaves the view as it was. Exact
 * comparisons stand where the result must be bit for bit, and tolerances of 1e-9 or less where
 * division leaves rounding error.
 */
#include "ui/canvas/core/view_transform.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace velmor::ui;

// The level is the number of whole halvings in the zoom: 0.05 is 1/20, between 1/16 and 1/32, so
// level 4. Exactly 0.5 already counts as one halving, while 0.5000001 does not.
TEST(ViewTransform, MipLevelsHalveOncePerOctaveBelowHalfZoom)
{
    struct Case {
        double zoom;
        int level;
    };
    // The tiny zoom 1e-9 would be almost 30 halvings but stops at 24. Zero, negative, infinite and
    // NaN zooms fall back to level 0.
    Case const cases[] = {{1.0, 0}, {0.6, 0}, {0.5000001, 0}, {0.5, 1}, {0.49, 1}, {0.3, 1}, {0.25, 2}, {0.05, 4},
        {1e-9, 24}, {0.0, 0}, {-1.0, 0}, {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (Case const& c : cases) {
        EXPECT_EQ(display_mip_level_for_zoom(c.zoom), c.level) << c.zoom;
    }
    // Grid cycles are stored in 1/32 pixel, so 576 / 32 = 18. A cycle of 0 counts as 1 unit, which
    // keeps the spacing above zero.
    EXPECT_EQ(grid_cycle_pixels(576), 18.0);
    EXPECT_EQ(grid_cycle_pixels(0), 1.0 / 32.0);
}

TEST(ViewTransform, ZoomIsClampedAndBadFactorsChangeNothing)
{
    ViewTransform view;
    EXPECT_EQ(view.zoom(), 1.0);
    EXPECT_EQ(view.pan(), QPointF(40, 40));
    // The result is clamped, not the factor: 1 * 1000 stops at 128, and 128 * 1e-9 then stops at
    // 0.05. Both calls return true because the zoom did move.
    EXPECT_TRUE(view.zoom_at(QPointF(0, 0), 1000));
    EXPECT_EQ(view.zoom(), 128.0);
    EXPECT_TRUE(view.zoom_at(QPointF(0, 0), 1e-9));
    EXPECT_EQ(view.zoom(), 0.05);
    for (double factor : {0.0, -2.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        QPointF const pan = view.pan();
        EXPECT_FALSE(view.zoom_at(QPointF(3, 3), factor));
        EXPECT_EQ(view.zoom(), 0.05);
        EXPECT_EQ(view.pan(), pan);
    }
    // The detour through 0.3 matters: the second call must store 1.0 itself, not a product of
    // factors that only comes near it.
    EXPECT_TRUE(view.zoom_to_at(QPointF(7, 7), 0.3));
    EXPECT_TRUE(view.zoom_to_at(QPointF(7, 7), 1.0));
    EXPECT_EQ(view.zoom(), 1.0) << "an exact zoom keeps the pixel-aligned drawing";
    QPointF const pan = view.pan();
    EXPECT_FALSE(view.zoom_at(QPointF(100, 100), 1.0001)); // moves the zoom by less than 1e-4
    EXPECT_EQ(view.pan(), pan);
}

TEST(ViewTransform, ZoomKeepsTheDocumentPointUnderTheAnchor)
{
    ViewTransform view;
    view.set_pan(QPointF(13.5, -7.25));
    // The factors multiply, giving zooms of 2, 0.74 and 6.66, all inside the limits, so no step is
    // cut short by clamping.
    for (double factor : {2.0, 0.37, 9.0}) {
        QPointF const anchor(321.0, 123.0);
        QPointF const before = view.document_position_f(anchor);
        ASSERT_TRUE(view.zoom_at(anchor, factor));
        QPointF const after = view.document_position_f(anchor);
        EXPECT_NEAR(after.x(), before.x(), 1e-9);
        EXPECT_NEAR(after.y(), before.y(), 1e-9);
    }
}

TEST(ViewTransform, FitsCentresAndZoomsToRectangles)
{
    ViewTransform view;
    ASSERT_TRUE(view.fit(QSize(4000, 3000), QSize(1000, 800)));
    // The tighter side decides. 80 pixels of the view stay free, so the width allows 920 / 4000 =
    // 0.23 and the height 720 / 3000 = 0.24.
    EXPECT_NEAR(view.zoom(), 0.23, 1e-12);
    EXPECT_NEAR(view.pan().x(), (1000 - 4000 * 0.23) / 2, 1e-9);
    EXPECT_NEAR(view.pan().y(), (800 - 3000 * 0.23) / 2, 1e-9);
    EXPECT_FALSE(view.fit(QSize(0, 10), QSize(1000, 800)));

    // A single pixel is too small a rectangle to zoom to. Two columns are enough, and there 420 /
    // 2 = 210 is cut to the limit of 128.
    EXPECT_FALSE(view.zoom_to_rect(QRect(5, 5, 1, 1), QSize(100, 100), QSize(500, 500)));
    ASSERT_TRUE(view.zoom_to_rect(QRect(5, 5, 2, 1), QSize(100, 100), QSize(500, 500)));
    EXPECT_EQ(view.zoom(), 128.0);
    ASSERT_TRUE(view.zoom_to_rect(QRect(10, 20, 42, 21), QSize(100, 100), QSize(500, 500)));
    EXPECT_NEAR(view.zoom(), 420.0 / 42.0, 1e-12);
    // The middle of the rectangle, (31, 30.5), must land in the middle of the 500 pixel view.
    QPointF const centre = view.widget_position_f(QPointF(10 + 21, 20 + 10.5));
    EXPECT_NEAR(centre.x(), 250.0, 1e-9);
    EXPECT_NEAR(centre.y(), 250.0, 1e-9);
}

TEST(ViewTransform, PanKeepsTenPercentOrOnePixelInView)
{
    ViewTransform view;
    view.set_pan(QPointF(100000, -100000));
    EXPECT_TRUE(view.constrain_pan(QSize(500, 300), QSize(800, 600)));
    EXPECT_EQ(view.pan().x(), 800 - 50.0); // 10 % of the 500 visible columns
    EXPECT_EQ(view.pan().y(), 30.0 - 300); // 10 % of the 300 visible rows
    // A second call finds the pan already within bounds and reports no change.
    EXPECT_FALSE(view.constrain_pan(QSize(500, 300), QSize(800, 600)));

    view.set_pan(QPointF(-5000, 5000));
    view.constrain_pan(QSize(5, 5), QSize(800, 600)); // 5 pixels on screen keep 1
    EXPECT_EQ(view.pan().x(), 1.0 - 5);
    EXPECT_EQ(view.pan().y(), 600 - 1.0);
    EXPECT_FALSE(view.constrain_pan(QSize(0, 5), QSize(800, 600)));
}

TEST(ViewTransform, MapsWidgetPointsToTheRoundedPixelEdges)
{
    ViewTransform view;
    view.set_zoom(10.0);
    view.set_pan(QPointF(0.4, 0.4));
    QSize const document(20, 20);
    EXPECT_EQ(view.document_position(QPoint(9, 9), document), QPoint(0, 0));
    // Plain division gives (10 - 0.4) / 10 = 0.96, which is column 0. The lookup must agree with
    // the rounded edges used for drawing, so it answers 1.
    EXPECT_EQ(view.document_position(QPoint(10, 10), document), QPoint(1, 1)); // column 1 starts at round(10.4)
    EXPECT_EQ(view.document_position(QPoint(-3, 0), document), QPoint(-1, 0));
    EXPECT_EQ(view.widget_position(QPoint(1, 2)), QPoint(10, 20));

    ViewTransform plain;
    // The integer overload grows the result by 2 pixels on each side: the pixel covers 40 to 41,
    // and the corners become 38 and 43. The floating point overload below adds no margin.
    EXPECT_EQ(plain.widget_rect_for_document_rect(QRect(0, 0, 1, 1)), QRect(QPoint(38, 38), QPoint(43, 43)));
    EXPECT_EQ(plain.widget_rect_for_document_rect(QRectF(0.5, 0, 2, 1)), QRectF(40.5, 40, 2, 1));
    plain.set_pan(QPointF(-0.5, 0.5));
    EXPECT_EQ(plain.widget_position(QPoint(0, 0)), QPoint(-1, 1)); // halves away from zero
}

TEST(ViewTransform, PanEqualityIsRelative)
{
    EXPECT_TRUE(view_values_equal(0.0, 1e-13));
    EXPECT_FALSE(view_values_equal(0.0, 1e-11));
    // The same gap of 1e-7 would be far too large near 1; at a million it is one part in 1e13.
    EXPECT_TRUE(view_values_equal(1e6, 1e6 + 1e-7));
    EXPECT_FALSE(view_values_equal(1.0, 1.0 + 1e-9));
}

} // namespace

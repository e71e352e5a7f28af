/*
 * Checks the selection helpers as plain functions, without a canvas, mainly through small tables
 * and hand-made masks with known results. Mask pixels count from the corner of the rectangle
 * passed along with the mask, while regions and points are in document coordinates, and several
 * checks depend on keeping the two apart.
 */
#include "ui/canvas/selection/selection_geometry.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace velmor::ui;

// A ratio box fits inside the drag: with 2:1, a drag of 10 by 10 keeps the width and gets height
// 5, while one of 30 by 5 keeps the height and gets width 10. The start corner stays put when
// dragging left or up, so (30, 30) to (20, 20) spans y 25 to 30.
TEST(SelectionGeometry, MarqueeRectanglesFollowStyleCentreAndSquare)
{
    struct Case {
        char const* name;
        QPoint start;
        QPoint current;
        MarqueeStyle style;
        // Holds a ratio or a size in pixels, depending on style; the Normal cases pass a value
        // that must have no effect.
        QSize fixed;
        bool from_centre;
        bool square;
        // A QRect made of two points includes both, so (10, 10) to (20, 15) is 11 by 6 pixels,
        // whereas the square cases expect the plain distance: a drag of 20 by 5 gives side 5.
        QRect expected;
    };
    QSize const doc(100, 80);
    Case const cases[] = {
        {"click is one pixel", {10, 10}, {10, 10}, MarqueeStyle::Normal, {4, 3}, false, false, QRect(10, 10, 1, 1)},
        {"normal drag is inclusive", {10, 10}, {20, 15}, MarqueeStyle::Normal, {4, 3}, false, false,
            QRect(QPoint(10, 10), QPoint(20, 15))},
        {"drag up and left", {20, 15}, {10, 10}, MarqueeStyle::Normal, {4, 3}, false, false,
            QRect(QPoint(10, 10), QPoint(20, 15))},
        {"2:1 width follows", {10, 10}, {20, 20}, MarqueeStyle::FixedRatio, {2, 1}, false, false,
            QRect(QPoint(10, 10), QPoint(20, 15))},
        {"2:1 height follows", {10, 10}, {40, 15}, MarqueeStyle::FixedRatio, {2, 1}, false, false,
            QRect(QPoint(10, 10), QPoint(20, 15))},
        {"2:1 dragged left", {30, 30}, {20, 20}, MarqueeStyle::FixedRatio, {2, 1}, false, false,
            QRect(QPoint(20, 25), QPoint(30, 30))},
        {"fixed size ignores the drag", {10, 10}, {0, 0}, MarqueeStyle::FixedSize, {5, 4}, false, false,
            QRect(10, 10, 5, 4)},
        {"fixed size from the centre", {10, 10}, {0, 0}, MarqueeStyle::FixedSize, {5, 4}, true, false,
            QRect(8, 8, 5, 4)},
        {"fixed size beyond the document", {98, 78}, {98, 78}, MarqueeStyle::FixedSize, {5, 4}, false, false,
            QRect(98, 78, 5, 4)},
        {"square takes the shorter side", {10, 10}, {30, 15}, MarqueeStyle::Normal, {4, 3}, false, true,
            QRect(10, 10, 5, 5)},
        {"square up and left", {10, 10}, {0, 4}, MarqueeStyle::Normal, {4, 3}, false, true, QRect(4, 4, 6, 6)},
        {"centred normal", {10, 10}, {13, 12}, MarqueeStyle::Normal, {4, 3}, true, false,
            QRect(QPoint(7, 8), QPoint(12, 11))},
        {"centred click keeps a pixel", {10, 10}, {10, 10}, MarqueeStyle::Normal, {4, 3}, true, false,
            QRect(10, 10, 1, 1)},
    };
    for (Case const& c : cases) {
        MarqueeRectInput input{c.start, c.current, c.style, c.fixed, c.from_centre, c.square, doc};
        EXPECT_EQ(marquee_rect(input), c.expected) << c.name;
    }
}

TEST(SelectionGeometry, CoverageCombinesByMaxSubtractionAndMin)
{
    struct Case {
        int a;
        int b;
        SelectionMode mode;
        int expected;
    };
    // Subtract scales a by the share that b leaves free: 200 less 100 is 200 * 155 / 255, which
    // integer division cuts to 121. New ignores a and yields b.
    Case const cases[] = {
        {100, 200, SelectionMode::Add, 200},
        {200, 100, SelectionMode::Add, 200},
        {255, 100, SelectionMode::Subtract, 155},
        {200, 100, SelectionMode::Subtract, 200 * 155 / 255},
        {7, 255, SelectionMode::Subtract, 0},
        {100, 200, SelectionMode::Intersect, 100},
        {100, 200, SelectionMode::New, 200},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(combine_coverage(c.a, c.b, c.mode), c.expected) << c.a << " " << c.b << " " << int(c.mode);
    }
}

TEST(SelectionGeometry, RegionsCombineWithAnEmptyBaseAndModifiersNeedASelection)
{
    QRegion const base(0, 0, 10, 10);
    QRegion const shape(5, 5, 10, 10);
    EXPECT_EQ(combine_regions(base, shape, SelectionMode::Add), base + shape);
    EXPECT_EQ(combine_regions(base, shape, SelectionMode::Subtract), base - shape);
    EXPECT_EQ(combine_regions(base, shape, SelectionMode::Intersect), base & shape);
    // An empty shape leaves the base as it was even for New, and an empty base under Intersect
    // yields the shape itself rather than nothing.
    EXPECT_EQ(combine_regions(base, QRegion(), SelectionMode::New), base);
    EXPECT_EQ(combine_regions(QRegion(), shape, SelectionMode::Intersect), shape);
    EXPECT_TRUE(combine_regions(QRegion(), shape, SelectionMode::Subtract).isEmpty());

    SelectionMode const current = SelectionMode::New;
    // The first flag tells whether a selection exists; without one the other two are ignored and
    // the current mode comes back. Both of those set together mean Intersect.
    EXPECT_EQ(selection_mode_for_modifiers(current, true, true, false), SelectionMode::Add);
    EXPECT_EQ(selection_mode_for_modifiers(current, true, false, true), SelectionMode::Subtract);
    EXPECT_EQ(selection_mode_for_modifiers(current, true, true, true), SelectionMode::Intersect);
    EXPECT_EQ(selection_mode_for_modifiers(current, false, true, true), SelectionMode::New);
    EXPECT_EQ(selection_mode_for_modifiers(SelectionMode::Add, true, false, false), SelectionMode::Add);
}

TEST(SelectionGeometry, ThresholdRegionsAndMaskValuesStayInsideTheirRectangle)
{
    QImage mask(4, 2, QImage::Format_Grayscale8);
    mask.fill(0);
    mask.scanLine(0)[1] = 127;
    mask.scanLine(0)[2] = 128;
    mask.scanLine(1)[3] = 255;
    QRect const rect(10, 20, 4, 2);
    // The threshold itself counts as inside: 128 passes at 128 and 127 does not, while at 1 both
    // pass and form a run two pixels wide.
    EXPECT_EQ(region_from_mask_threshold(mask, rect, 128), QRegion(12, 20, 1, 1) + QRegion(13, 21, 1, 1));
    EXPECT_EQ(region_from_mask_threshold(mask, rect, 1), QRegion(11, 20, 2, 1) + QRegion(13, 21, 1, 1));
    EXPECT_TRUE(region_from_mask_threshold(mask, QRect(10, 20, 5, 2), 1).isEmpty()); // size mismatch
    EXPECT_EQ(mask_value_at(mask, rect, QPoint(12, 20)), 128);
    // The point is in document coordinates, so (2, 0) lies outside the rectangle and reads 0,
    // although mask pixel (2, 0) holds 128.
    EXPECT_EQ(mask_value_at(mask, rect, QPoint(2, 0)), 0);
    EXPECT_TRUE(mask_has_partial_values(mask));
    QImage hard(2, 2, QImage::Format_Grayscale8);
    hard.fill(255);
    EXPECT_FALSE(mask_has_partial_values(hard));
}

// The square dilation on a byte map must give the same pixels as uniting
// every translated copy of the region.
TEST(SelectionGeometry, SquareDilationEqualsTheUnionOfOffsets)
{
    std::mt19937 random(7);
    QRect const clip(0, 0, 60, 40);
    for (int round = 0; round < 6; ++round) {
        QRegion region;
        for (int i = 0; i < 6; ++i) {
            region += QRect(int(random() % 70) - 5, int(random() % 50) - 5, 1 + int(random() % 8), 1 + int(random() % 5));
        }
        for (int radius : {1, 2, 5}) {
            QRegion expected;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    expected += region.translated(dx, dy);
                }
            }
            // The clip comes after the growing: a pixel at x -2 lies outside it, yet with radius 5
            // it reaches x 3.
            EXPECT_EQ(dilate_region_square(region, radius, clip), expected & clip) << round << " r " << radius;
        }
    }
    EXPECT_EQ(dilate_region_square(QRegion(5, 5, 1, 1), 0, clip), QRegion(5, 5, 1, 1));
    EXPECT_TRUE(dilate_region_square(QRegion(), 3, clip).isEmpty());
}

} // namespace

namespace {
TEST(SelectionGeometry, PathMasksCoverTheirShape)
{
    QPainterPath path;
    path.addRect(QRectF(12, 12, 10, 10));
    QImage const hard = velmor::ui::render_path_mask(path, QRect(10, 10, 14, 14), 0, false);
    // The mask's corner stands at (10, 10), so its pixel (5, 5) is (15, 15), inside the path, and
    // (1, 1) is (11, 11), outside it.
    ASSERT_EQ(hard.size(), QSize(14, 14));
    EXPECT_EQ(hard.pixelColor(5, 5).red(), 255);
    EXPECT_EQ(hard.pixelColor(1, 1).red(), 0);
    QImage const soft = velmor::ui::render_path_mask(path, QRect(10, 10, 14, 14), 3, false);
    EXPECT_TRUE(velmor::ui::mask_has_partial_values(soft));
}
} // namespace

#include "ui/dialogs/export/tile_view_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace velmor::ui;

TEST(TileViewGeometry, FitPutsThreeTilesAcrossTheTighterDirection)
{
    QSize const view(600, 300);
    double const scale = tile_view_scale(0, view, QSize(200, 200));
    EXPECT_DOUBLE_EQ(scale, 0.5);
    QSize const tile = tile_view_tile_size(scale, QSize(200, 200));
    EXPECT_EQ(tile, QSize(100, 100));
    // Pan (0, 0): the 3 x 3 block is centred, so a tile edge sits at 150.
    QPoint const origin = tile_view_origin(tile, QPoint(), view);
    EXPECT_EQ(origin, QPoint(-50, 0));
    EXPECT_EQ(tile_view_centre_tile(tile, origin, view), QRect(250, 100, 100, 100));
    // The scale never drops below 0.01 and a tile side never below 1.
    EXPECT_DOUBLE_EQ(tile_view_scale(0, QSize(3, 3), QSize(5000, 5000)), 0.01);
    EXPECT_EQ(tile_view_tile_size(0.01, QSize(10, 250)), QSize(1, 2));
    EXPECT_DOUBLE_EQ(tile_view_scale(250, view, QSize(7, 7)), 2.5);
}

// A fit that enlarges keeps every image pixel the same whole number of
// screen pixels wide; one that shrinks keeps its exact fraction.
TEST(TileViewGeometry, FitEnlargesByWholeNumbers)
{
    struct Case {
        QSize view;
        QSize image;
        double scale;
    };
    for (Case const& c : {Case{{600, 480}, {25, 25}, 6.0}, Case{{576, 576}, {24, 24}, 8.0},
             Case{{599, 599}, {200, 200}, 599.0 / 600.0}, Case{{300, 300}, {99, 99}, 1.0},
             Case{{301, 300}, {50, 100}, 1.0}}) {
        double const scale = tile_view_scale(0, c.view, c.image);
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.view.width() << " x " << c.view.height();
        if (scale >= 1.0) {
            EXPECT_EQ(tile_view_tile_size(scale, c.image), c.image * static_cast<int>(scale));
        }
    }
}

TEST(TileViewGeometry, OriginStaysWithinOneTileOfTheTopLeftForAnyPan)
{
    QSize const tile(37, 23);
    for (QPoint pan : {QPoint(0, 0), QPoint(500, -700), QPoint(-1, 1), QPoint(36, 22), QPoint(-100000, 99999)}) {
        QPoint const origin = tile_view_origin(tile, pan, QSize(480, 360));
        EXPECT_GT(origin.x(), -37) << pan.x();
        EXPECT_LE(origin.x(), 0) << pan.x();
        EXPECT_GT(origin.y(), -23) << pan.y();
        EXPECT_LE(origin.y(), 0) << pan.y();
        QPoint const moved = tile_view_origin(tile, pan + QPoint(37, 23), QSize(480, 360));
        EXPECT_EQ(moved, origin) << "a pan of a whole tile looks the same";
    }
}

TEST(TileViewGeometry, WheelStepsByAQuarterWithinTheLimits)
{
    QSize const view(480, 480);
    QSize const image(64, 64);
    std::vector<int> in;
    std::vector<int> out;
    double percent = 100;
    for (int i = 0; i < 3; ++i) {
        in.push_back(tile_view_wheel_zoom(percent, true, view, image));
        percent = in.back();
    }
    percent = 100;
    for (int i = 0; i < 3; ++i) {
        out.push_back(tile_view_wheel_zoom(percent, false, view, image));
        percent = out.back();
    }
    EXPECT_EQ(in, (std::vector<int>{125, 156, 195}));
    EXPECT_EQ(out, (std::vector<int>{80, 64, 51}));

    QSize const large(5000, 5000);
    EXPECT_EQ(tile_view_wheel_zoom(3, true, view, large), 4);
    EXPECT_EQ(tile_view_wheel_zoom(2, false, view, large), 1);
    EXPECT_EQ(tile_view_wheel_zoom(1500, true, view, large), 1600);
    EXPECT_EQ(tile_view_wheel_zoom(1600, true, view, large), 1600);
    // 24 tiles of a 10 x 10 image fill 480 pixels at 200 %.
    EXPECT_EQ(tile_view_wheel_zoom(250, false, view, QSize(10, 10)), 200);
    EXPECT_EQ(tile_view_wheel_zoom(200, false, view, QSize(10, 10)), 200);
    // Above the top limit the lower limit itself caps at 1600.
    EXPECT_EQ(tile_view_wheel_zoom(1700, false, view, QSize(1, 1)), 1600);
}

TEST(TileViewGeometry, ZoomKeepsTheImagePointUnderTheCursor)
{
    QSize const view(400, 400);
    QSize const image(50, 50);
    QPointF const cursor(230, 171);
    QSize const old_tile = tile_view_tile_size(1.0, image);
    QSize const new_tile = tile_view_tile_size(2.0, image);
    QPoint const pan = tile_view_pan_keeping_cursor(QPoint(7, -3), old_tile, new_tile, cursor, view);
    // The cursor's offset inside its tile, as a fraction of the tile, stays.
    auto fraction = [&](QSize tile, QPoint at_pan, double c, bool horizontal) {
        QPoint const origin = tile_view_origin(tile, at_pan, view);
        double const edge = horizontal ? origin.x() : origin.y();
        int const side = horizontal ? tile.width() : tile.height();
        double offset = std::fmod(c - edge, side);
        return offset / side;
    };
    EXPECT_NEAR(fraction(old_tile, QPoint(7, -3), cursor.x(), true), fraction(new_tile, pan, cursor.x(), true), 0.02);
    EXPECT_NEAR(fraction(old_tile, QPoint(7, -3), cursor.y(), false), fraction(new_tile, pan, cursor.y(), false), 0.02);
}

} // namespace

#include "ui/main_window/floating/float_window_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

// A new float's whole frame, title bar included, lies beside the docks (in
// the workspace) where the least window fits there, else on the screen.
TEST(FloatWindowGeometryTest, NewFloatsAreAtLeastTheMinimumAndTheirFrameFitsBesideTheDocks)
{
    QRect const screen(0, 0, 1920, 1080);
    QRect const workspace(100, 50, 1400, 900);
    QMargins const framed(1, 22, 1, 1);
    struct Case {
        char const* what;
        QRect workspace;
        QSize canvas;
        int floating_before;
        std::optional<QRect> screen;
        QMargins frame;
        QRect expected;
    };
    Case const cases[] = {
        {"small canvas", workspace, QSize(100, 80), 0, screen, {}, QRect(124, 74, 320, 240)},
        {"third float", workspace, QSize(400, 300), 2, screen, {}, QRect(188, 138, 400, 300)},
        {"huge canvas", workspace, QSize(6000, 5000), 0, screen, {}, QRect(100, 50, 1400, 900)},
        {"no screen", workspace, QSize(6000, 5000), 1, std::nullopt, {}, QRect(156, 106, 6000, 5000)},
        {"workspace too narrow", QRect(700, 50, 100, 500), QSize(400, 300), 0, QRect(0, 0, 800, 600), {},
            QRect(400, 74, 400, 300)},
        {"as large as the workspace, framed", QRect(42, 120, 1240, 760), QSize(1234, 728), 0, QRect(0, 0, 1600, 900),
            framed, QRect(47, 151, 1234, 728)},
        {"huge on a small screen, framed", QRect(0, 0, 800, 600), QSize(6000, 5000), 0, QRect(0, 0, 800, 600), framed,
            QRect(25, 46, 720, 540)},
    };
    for (Case const& c : cases) {
        QRect const client = floated_window_geometry(c.canvas, c.workspace, c.floating_before, c.screen, c.frame);
        EXPECT_EQ(client, c.expected) << c.what;
        if (c.screen) {
            QRect const whole = client.marginsAdded(c.frame);
            EXPECT_TRUE(c.screen->contains(whole)) << c.what;
            if (c.workspace.width() >= 400) {
                EXPECT_TRUE(c.workspace.contains(whole)) << c.what << ": the frame covers the docks";
            }
        }
    }
}

TEST(FloatWindowGeometryTest, DockingReturnsToTheOldIndexClampedToTheTabsThereAre)
{
    EXPECT_EQ(dock_insertion_index(5, 2), 2);
    EXPECT_EQ(dock_insertion_index(1, 3), 1);
    EXPECT_EQ(dock_insertion_index(-1, 3), 0);
    EXPECT_EQ(dock_insertion_index(0, 0), 0);
}

TEST(FloatWindowGeometryTest, TileCutsTheWorkspaceIntoColumnsAndRows)
{
    QMargins const frame(4, 30, 4, 4);
    std::vector<QRect> const five = tiled_client_geometries(QRect(0, 0, 1200, 800), std::vector<QMargins>(5, frame));
    ASSERT_EQ(five.size(), 5U);
    // Three columns of 400, two rows of 400.
    EXPECT_EQ(five[0], QRect(4, 30, 392, 366));
    EXPECT_EQ(five[2], QRect(804, 30, 392, 366));
    EXPECT_EQ(five[3], QRect(4, 430, 392, 366));
    EXPECT_EQ(five[4], QRect(404, 430, 392, 366));

    for (QRect const& client : tiled_client_geometries(QRect(10, 10, 200, 100), std::vector<QMargins>(5, frame))) {
        EXPECT_GE(client.width(), 120);
        EXPECT_GE(client.height(), 90);
    }
    EXPECT_TRUE(tiled_client_geometries(QRect(0, 0, 100, 100), {}).empty());
}

TEST(FloatWindowGeometryTest, CascadeStepsUntilAWindowWouldStickOutThenStartsOver)
{
    QRect const workspace(0, 0, 1000, 800); // windows of 600 x 480: nine steps fit
    std::vector<QRect> const clients = cascaded_client_geometries(workspace, std::vector<QMargins>(11, QMargins()));
    for (int index = 0; index < 9; ++index) {
        EXPECT_EQ(clients[static_cast<std::size_t>(index)], QRect(36 * index, 36 * index, 600, 480)) << index;
    }
    EXPECT_EQ(clients[9].topLeft(), QPoint(0, 0)) << "starts over at the corner";
    EXPECT_EQ(clients[10].topLeft(), QPoint(36, 36)) << "the next one is one step in";

    std::vector<QRect> const framed =
        cascaded_client_geometries(QRect(50, 40, 100, 100), std::vector<QMargins>(2, QMargins(3, 20, 3, 3)));
    EXPECT_EQ(framed[0], QRect(53, 60, 120, 90)) << "a tiny workspace still gets 120 x 90 clients";
}

TEST(FloatWindowGeometryTest, DockZoneFollowsTheTabBar)
{
    QRect const tabs(100, 200, 800, 600);
    QRect const bar(100, 200, 300, 28);
    QRect const zone = float_dock_zone(tabs, bar);
    EXPECT_EQ(zone, QRect(QPoint(100, 192), QPoint(899, 235)));
    EXPECT_TRUE(zone.contains(QPoint(850, 234)));
    EXPECT_FALSE(zone.contains(QPoint(850, 236)));
    EXPECT_EQ(float_dock_zone(tabs, std::nullopt), QRect(100, 200, 800, 48));
}

} // namespace

/*
 * These tests feed regions to the outline tracing functions and compare the resulting loops with
 * corner lists, bounds or counts worked out independently. Fixed shapes settle the conventions
 * first: corner order, the direction of holes, and what becomes of cells that touch at a corner.
 * Later tests move to device space with a zoom, an offset and a clip, and then to the split of
 * loops into two painter paths. The last two compare a reused trace with a fresh one over a series
 * of pans, and check random regions against a brute-force count of boundary edges.
 */
#include "ui/canvas/selection/selection_outline.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace velmor::ui;

QPolygonF polygon(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

TEST(SelectionOutline, TracesRectanglesShapesRingsAndCornerNeighbours)
{
    EXPECT_TRUE(trace_selection_outlines(QRegion()).empty());

    // A QRect built from two points includes both corners, so this one is 4 wide and 5 high. The
    // outline runs along pixel edges, one past the last column and row: x from 2 to 6 and y from 3
    // to 8.
    std::vector<OutlineLoop> one = trace_selection_outlines(QRegion(QRect(QPoint(2, 3), QPoint(5, 7))));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].points, polygon({{2, 3}, {6, 3}, {6, 8}, {2, 8}}));
    EXPECT_EQ(one[0].bounds, QRect(QPoint(2, 3), QPoint(5, 7)));

    // The two rectangles share the edge y = 2 from x = 0 to 2. That edge is interior and must
    // vanish, which leaves one loop with six corners.
    QRegion const l_shape = QRegion(QRect(0, 0, 4, 2)) + QRegion(QRect(0, 2, 2, 2));
    std::vector<OutlineLoop> l_loops = trace_selection_outlines(l_shape);
    ASSERT_EQ(l_loops.size(), 1u);
    EXPECT_EQ(l_loops[0].points, polygon({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}));

    QRegion const ring = QRegion(QRect(0, 0, 5, 5)) - QRegion(QRect(1, 1, 3, 3));
    std::vector<OutlineLoop> rings = trace_selection_outlines(ring);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].points, polygon({{0, 0}, {5, 0}, {5, 5}, {0, 5}})); // clockwise on screen
    EXPECT_EQ(rings[1].points, polygon({{1, 1}, {1, 4}, {4, 4}, {4, 1}})); // the hole runs the other way
    EXPECT_EQ(rings[1].bounds, QRect(1, 1, 3, 3));

    // The two cells meet at the point (1, 1) and share no edge. They have to come out as two loops
    // of four points, not as one loop that passes through the point twice.
    QRegion const corners = QRegion(QRect(0, 0, 1, 1)) + QRegion(QRect(1, 1, 1, 1));
    std::vector<OutlineLoop> apart = trace_selection_outlines(corners);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart[0].points.size(), 4);
    EXPECT_EQ(apart[1].points.size(), 4);
}

TEST(SelectionOutline, DeviceLoopsKeepTinySelectionsVisibleInsideTheClip)
{
    QRectF const clip(0, 0, 100, 100);
    // At zoom 0.01 the pixel covers 5.00 to 5.01 on the device, a hundredth of a device pixel, yet
    // it still yields a whole cell at (5, 5). The pixel at 50000 lands at 500, beyond the clip,
    // and yields nothing.
    std::vector<OutlineLoop> tiny = trace_device_selection_outlines(QRegion(QRect(500, 500, 1, 1)), 0.01, QPointF(), clip);
    ASSERT_EQ(tiny.size(), 1u);
    EXPECT_EQ(tiny[0].bounds, QRect(5, 5, 1, 1));
    EXPECT_TRUE(trace_device_selection_outlines(QRegion(QRect(50000, 50000, 1, 1)), 0.01, QPointF(), clip).empty());
    // A plain square at half size traces as its device-pixel square.
    std::vector<OutlineLoop> half = trace_device_selection_outlines(QRegion(QRect(0, 0, 20, 20)), 0.5, QPointF(10, 10), clip);
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0].bounds, QRect(10, 10, 10, 10));
}

TEST(SelectionOutline, ScreenPathsSplitLongAndShortLoops)
{
    auto const empty = build_selection_outline_screen_paths({}, 1.0, QPointF(), QRectF(0, 0, 10, 10));
    EXPECT_TRUE(empty.first.isEmpty());
    EXPECT_TRUE(empty.second.isEmpty());
    // The first path takes the loop at a screen perimeter of exactly 8. At zoom 0.9875 the
    // perimeter is 8 * 0.9875 = 7.9 and the loop goes to the second path instead.
    std::vector<OutlineLoop> const square = trace_selection_outlines(QRegion(QRect(0, 0, 2, 2))); // perimeter 8
    auto const at_one = build_selection_outline_screen_paths(square, 1.0, QPointF(), QRectF(0, 0, 50, 50));
    EXPECT_FALSE(at_one.first.isEmpty());
    EXPECT_TRUE(at_one.second.isEmpty());
    auto const smaller = build_selection_outline_screen_paths(square, 0.9875, QPointF(), QRectF(0, 0, 50, 50)); // 7.9
    EXPECT_TRUE(smaller.first.isEmpty());
    EXPECT_FALSE(smaller.second.isEmpty());
    auto const outside = build_selection_outline_screen_paths(square, 1.0, QPointF(), QRectF(100, 100, 5, 5));
    EXPECT_TRUE(outside.first.isEmpty() && outside.second.isEmpty());
}

// Compares loops index by index and point by point after moving b, so the order of the loops and
// the starting corner of each must agree too, not just the shapes.
bool same_loops(std::vector<OutlineLoop> const& a, std::vector<OutlineLoop> const& b, QPoint shift_of_b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].points != b[i].points.translated(QPointF(shift_of_b)) || a[i].bounds != b[i].bounds.translated(shift_of_b)) {
            return false;
        }
    }
    return true;
}

TEST(SelectionOutline, AKeptDeviceTraceGivesTheLoopsOfAFreshTraceAfterEveryPan)
{
    // A sequence of views per selection and zoom: whole-pixel pans with the
    // selection in view (reused), pans that push it against the clip and
    // fractional pans (traced again). Every step must give exactly the
    // loops of a fresh trace.
    QList<QRect> cells;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 15; ++column) {
            // The height depends on the row alone, and the cells are 40 apart but at most 22 wide.
            // This keeps the list in the form QRegion::setRects requires: sorted by y then x,
            // equal heights within a band, no overlapping or touching neighbours.
            cells.append(QRect(column * 40 + 5, row * 30 + 5, 20 + (column % 3), 15 - (row % 4)));
        }
    }
    QRegion grid;
    grid.setRects(cells.constData(), static_cast<int>(cells.size()));
    QRegion const ring = QRegion(QRect(10, 10, 500, 300)) - QRegion(QRect(60, 40, 300, 200));
    QRegion const specks = QRegion(3, 3, 1, 1) + QRegion(200, 150, 2, 1);
    QRectF const clip(-2, -2, 304, 204);
    struct Case {
        char const* name;
        QRegion region;
        double zoom;
    };
    for (Case const& c : {Case{"grid at a third", grid, 1.0 / 3.0}, Case{"grid at 0.45", grid, 0.45},
             Case{"ring at 0.2", ring, 0.2}, Case{"ring at 0.77", ring, 0.77}, Case{"specks at 0.05", specks, 0.05}}) {
        SCOPED_TRACE(c.name);
        DeviceOutlineTrace kept;
        int reused = 0;
        QPointF offset(33.3, 12.7);
        QPointF const steps[] = {{7, 0}, {-7, 0}, {0, 5}, {-120, 0}, {-150, -90}, {0.5, 0}, {7, 0}, {400, 300}, {-7, -3}, {3, 0}};
        for (QPointF const step : steps) {
            // Steps add up, so a fraction stays in the offset: after the 0.5 step x is -236.2, and
            // the next whole step of 7 takes it to -229.2.
            offset += step;
            std::uint64_t const serial = kept.serial;
            QPoint const shift = trace_device_selection_outlines_reusing(c.region, c.zoom, offset, clip, kept);
            // An unchanged serial means the kept loops were reused; the returned shift then
            // carries them to the new offset for the comparison below.
            reused += kept.serial == serial ? 1 : 0;
            EXPECT_TRUE(same_loops(trace_device_selection_outlines(c.region, c.zoom, offset, clip), kept.loops, shift))
                << offset.x() << ", " << offset.y();
        }
        if (c.region == grid) {
            EXPECT_GT(reused, 0); // the whole-pixel pans in view were not traced again
        }
    }
}

TEST(SelectionOutline, LoopsOfRandomRegionsWalkEveryBoundaryEdgeOnce)
{
    // Regions of random rectangles, wide and narrow, so that boundaries fall
    // on every column of the scan: the loops together are as long as the
    // region's boundary, and each edge they walk separates a selected cell
    // from an empty one.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        QRegion region;
        int const count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            // Columns end at 59 + 24 = 83 and rows at 39 + 8 = 47 at the latest, so the scan from
            // -1 to 90 and -1 to 50 has an empty margin on all sides.
            region += QRect(static_cast<int>(random() % 60), static_cast<int>(random() % 40),
                1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 9));
        }
        auto const selected = [&](int x, int y) { return region.contains(QPoint(x, y)); };
        long boundary = 0;
        for (int y = -1; y <= 50; ++y) {
            for (int x = -1; x <= 90; ++x) {
                // A cell is compared just with its right and lower neighbours, so a unit edge is
                // counted once. Starting at -1 brings in the edges at x = 0 and y = 0.
                boundary += selected(x, y) != selected(x + 1, y) ? 1 : 0;
                boundary += selected(x, y) != selected(x, y + 1) ? 1 : 0;
            }
        }
        long walked = 0;
        for (OutlineLoop const& loop : trace_selection_outlines(region)) {
            for (qsizetype i = 0; i < loop.points.size(); ++i) {
                QPoint const a = loop.points[i].toPoint();
                // The modulo joins the last point back to the first, since the loops don't repeat
                // their starting point.
                QPoint const b = loop.points[(i + 1) % loop.points.size()].toPoint();
                walked += std::abs(b.x() - a.x()) + std::abs(b.y() - a.y());
                if (a.y() == b.y()) { // horizontal: the cell below the edge differs from the one above
                    int const x = std::min(a.x(), b.x());
                    // The unit at the left end of the edge is tested. For an edge from (2, 3) to
                    // (6, 3) that compares the cells (2, 2) and (2, 3).
                    EXPECT_NE(selected(x, a.y() - 1), selected(x, a.y()));
                } else {
                    int const y = std::min(a.y(), b.y());
                    EXPECT_NE(selected(a.x() - 1, y), selected(a.x(), y));
                }
            }
        }
        EXPECT_EQ(walked, boundary) << "round " << round;
    }
}

} // namespace

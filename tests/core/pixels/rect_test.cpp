/*
 * Covers Rect queries, intersection, union and outset, including zero or negative sizes and edges
 * near the limits of int. Right and bottom edges are exclusive.
 */
#include "core/pixels/rect.h"

#include <gtest/gtest.h>

#include <climits>

namespace velmor {
namespace {

TEST(Rect, EmptyAndContains)
{
    EXPECT_TRUE((Rect{0, 0, 0, 5}).empty());
    EXPECT_TRUE((Rect{0, 0, 5, -1}).empty());
    EXPECT_FALSE((Rect{0, 0, 1, 1}).empty());
    Rect const r{0, 0, 10, 10};
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(9, 9));
    EXPECT_FALSE(r.contains(10, 9));
    EXPECT_FALSE(r.contains(9, 10));
    EXPECT_FALSE(r.contains(-1, 0));
    EXPECT_FALSE((Rect{5, 5, -3, -3}).contains(4, 4));
    EXPECT_EQ(Rect::from_size(7, 8), (Rect{0, 0, 7, 8}));
    // The right edge, INT_MAX - 1 + 10, does not fit in an int, so the edge has to be computed in
    // a wider type or avoided.
    EXPECT_TRUE((Rect{INT_MAX - 1, 0, 10, 1}).contains(INT_MAX - 1, 0));
}

TEST(Rect, IntersectAndUnite)
{
    struct Case {
        Rect a, b, intersection, uni;
    };
    // Disjoint rectangles give a zero-sized intersection that keeps a position, such as {20, 0, 0,
    // 5}. A negative size reaches backwards for both operations: {10, 10, -4, -4} covers 6 to 10,
    // so it meets 0 to 8 in {6, 6, 2, 2}. A rectangle of zero size adds nothing to a union.
    Case const cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}, {0, 0, 25, 10}},
        {{10, 10, -4, -4}, {0, 0, 8, 8}, {6, 6, 2, 2}, {0, 0, 10, 10}},
        {{0, 0, 0, 0}, {3, 4, 5, 6}, {3, 4, 0, 0}, {3, 4, 5, 6}},
        {{0, 0, 2, 2}, {5, 5, 1, 1}, {5, 5, 0, 0}, {0, 0, 6, 6}},
        {{3, 4, 5, 6}, {0, 0, 0, 0}, {3, 4, 0, 0}, {3, 4, 5, 6}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(intersect_rect(c.a, c.b), c.intersection);
        EXPECT_EQ(unite_rect(c.a, c.b), c.uni);
    }
    EXPECT_TRUE(intersect_rect({0, 0, 10, 10}, {20, 0, 5, 5}).empty());
}

TEST(Rect, Outset)
{
    EXPECT_EQ(outset_rect({10, 20, 5, 6}, 3), (Rect{7, 17, 11, 12}));
    EXPECT_EQ(outset_rect({10, 20, 5, 6}, -2), (Rect{12, 22, 1, 2}));
    EXPECT_EQ(outset_rect({10, 20, 5, 6}, 0), (Rect{10, 20, 5, 6}));
}

TEST(Rect, ExtremeEdgesSaturateInsteadOfWrapping)
{
    Rect const huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    // The edges run from INT_MIN to INT_MAX, a distance no int can hold, so the width stops at
    // INT_MAX while x stays exact.
    Rect const u = unite_rect(huge, {0, 0, INT_MAX, INT_MAX});
    EXPECT_EQ(u.x, INT_MIN);
    EXPECT_EQ(u.width, INT_MAX);
    // Both right edges lie beyond INT_MAX. The nearer one is INT_MAX + 90, and 90 + 5 = 95 comes
    // out only if the edges are not clamped before subtracting.
    EXPECT_EQ(intersect_rect({INT_MAX - 5, 0, 100, 1}, {INT_MAX - 10, 0, 100, 1}), (Rect{INT_MAX - 5, 0, 95, 1}));
}

} // namespace
} // namespace velmor

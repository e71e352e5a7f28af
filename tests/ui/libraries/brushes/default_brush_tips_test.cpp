/*
 * Generates the factory brush tips and checks their order, their coverage bytes and the dynamics
 * that come with them. One generated set is cached and shared by the tests, which look tips up by
 * name and read single pixels from the row-by-row coverage array. Repeatability is tested by
 * generating a second set and comparing it with the cached one.
 */
#include "ui/libraries/brushes/default_brush_tips.h"

#include "ui/libraries/brushes/brush_dynamics_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace velmor;
using namespace velmor::ui;

namespace {

// Generated on the first call and kept for the whole run, so the references handed out by
// tip_named stay valid.
std::vector<DefaultBrushTip> const& factory()
{
    static std::vector<DefaultBrushTip> const tips = generate_default_brush_tips();
    return tips;
}

// The name must exist. A function that returns a value cannot use ASSERT, so a wrong name is
// reported but does not stop the test.
DefaultBrushTip const& tip_named(char const* name)
{
    auto const& tips = factory();
    auto it = std::find_if(tips.begin(), tips.end(), [&](DefaultBrushTip const& t) { return t.name == name; });
    EXPECT_NE(it, tips.end()) << name;
    return *it;
}

// Coverage is stored row by row: in a tip 128 wide, (3, 2) is index 2 * 128 + 3 = 259. The
// coordinates are not checked, and an x past the width would read from a later row.
int at(DefaultBrushTip const& tip, int x, int y)
{
    return tip.tip.coverage.at(std::size_t(y) * std::size_t(tip.tip.width) + std::size_t(x));
}

} // namespace

TEST(DefaultBrushTips, ThirtySixTipsInFactoryOrderAndTheSameBytesEveryCall)
{
    auto const& tips = factory();
    ASSERT_EQ(tips.size(), 36u);
    EXPECT_EQ(tips.front().name, "Chalk");
    EXPECT_EQ(tips[15].name, "Grass");
    EXPECT_EQ(tips[16].name, "Dotted Line");
    EXPECT_EQ(tips.back().name, "Wexlan Logo");
    for (std::size_t i = 0; i < tips.size(); ++i) {
        // Indices 0 to 15, Chalk to Grass, carry version 1; from index 16, Dotted Line, it is 3. A
        // tip inserted in the middle would break this split.
        EXPECT_EQ(tips[i].introduced_in_version, i < 16 ? 1 : 3) << i;
        EXPECT_EQ(tips[i].tip.spacing, tips[i].spacing) << i;
        EXPECT_EQ(tips[i].tip.coverage.size(), std::size_t(tips[i].tip.width) * std::size_t(tips[i].tip.height));
        EXPECT_TRUE(std::any_of(tips[i].tip.coverage.begin(), tips[i].tip.coverage.end(), [](auto v) { return v > 0; }))
            << tips[i].name.toStdString() << " draws something";
    }
    auto const again = generate_default_brush_tips();
    for (std::size_t i = 0; i < tips.size(); ++i) {
        EXPECT_EQ(again[i].tip, tips[i].tip) << i;
    }
    EXPECT_EQ(default_brush_tips_folder_name(), "Velmor Defaults");
}

TEST(DefaultBrushTips, ShapesMeetTheirEdges)
{
    DefaultBrushTip const& square = tip_named("Square");
    EXPECT_EQ(at(square, 48, 48), 255);
    // Column 6 is the half-covered edge: 0.5 * 255 = 127.5, rounded up to 128. One column further
    // out there is nothing.
    EXPECT_EQ(at(square, 6, 48), 128);
    EXPECT_EQ(at(square, 5, 48), 0);

    DefaultBrushTip const& dotted = tip_named("Dotted Line");
    EXPECT_EQ(at(dotted, 48, 8), 255);
    EXPECT_EQ(at(dotted, 48, 7), 0);

    DefaultBrushTip const& confetti = tip_named("Confetti");
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Coverage may lie in columns and rows 13 to 51, so nothing is cut by the tip's
            // border.
            if (x < 13 || x > 51 || y < 13 || y > 51) {
                ASSERT_EQ(at(confetti, x, y), 0) << x << "," << y;
            }
        }
    }

    // The set keeps each coverage value once, so its size is the number of distinct levels, 0 and
    // 255 included.
    std::set<int> heart_values(tip_named("Heart").tip.coverage.begin(), tip_named("Heart").tip.coverage.end());
    EXPECT_LE(heart_values.size(), 17u);

    auto const& cobble = tip_named("Cobblestone").tip.coverage;
    EXPECT_LE(*std::max_element(cobble.begin(), cobble.end()), 252);
    auto const& smoke = tip_named("Smoke").tip.coverage;
    EXPECT_LE(*std::max_element(smoke.begin(), smoke.end()), 148);
}

TEST(DefaultBrushTips, CobblestoneTilesHorizontally)
{
    // A stone cut by the right edge continues at the left one: the two edge
    // columns are neighbours in a tiled row, so they differ no more than
    // neighbouring columns inside the tip do.
    DefaultBrushTip const& cobble = tip_named("Cobblestone");
    // Sums the differences between columns 0 and 127 over the 128 rows; the loop below does the
    // same for the inner pairs 0|1 to 125|126 and keeps the largest sum.
    int seam = 0;
    for (int y = 0; y < 128; ++y) {
        seam += std::abs(at(cobble, 0, y) - at(cobble, 127, y));
    }
    int worst_inner = 0;
    for (int x = 1; x < 127; ++x) {
        int sum = 0;
        for (int y = 0; y < 128; ++y) {
            sum += std::abs(at(cobble, x, y) - at(cobble, x - 1, y));
        }
        worst_inner = std::max(worst_inner, sum);
    }
    // An empty tip would give 0 on both sides and pass the comparison below, so some inner
    // difference is required first.
    EXPECT_GT(worst_inner, 0);
    EXPECT_LE(seam, worst_inner);
}

TEST(DefaultBrushTips, FactoryDynamicsFollowTheTable)
{
    using C = BrushDynamicsControl;
    EXPECT_TRUE(brush_dynamics_is_default(tip_named("Canvas").dynamics));
    EXPECT_TRUE(brush_dynamics_is_default(tip_named("Square").dynamics));
    EXPECT_TRUE(brush_dynamics_is_default(tip_named("Wexlan Logo").dynamics));
    EXPECT_EQ(tip_named("Bristle").dynamics.angle_control, C::direction);
    EXPECT_EQ(tip_named("Footprints").dynamics.angle_control, C::direction);
    BrushDynamics const& leaf = tip_named("Leaf").dynamics;
    // Compared exactly with double literals: a value that had passed through float would fail,
    // since 0.4f is not equal to 0.4.
    EXPECT_EQ(leaf.size_jitter, 0.4);
    EXPECT_EQ(leaf.minimum_diameter, 0.3);
    EXPECT_TRUE(leaf.flip_x_jitter);
    EXPECT_FALSE(leaf.flip_y_jitter);
    EXPECT_EQ(leaf.count, 2);
    EXPECT_TRUE(leaf.scatter_both_axes);
    BrushDynamics const& crosshatch = tip_named("Crosshatch").dynamics;
    EXPECT_TRUE(crosshatch.flip_x_jitter && crosshatch.flip_y_jitter);
    EXPECT_EQ(tip_named("Confetti").dynamics.scatter, 4.0);
    EXPECT_EQ(tip_named("Grass").dynamics.opacity_jitter, 0.0);
}

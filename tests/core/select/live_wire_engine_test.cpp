/*
 * Checks the live-wire engine on small painted pictures whose right answer can be worked out by
 * hand. A test paints RGBA bytes, attaches them to an engine, usually sets parameters and an
 * anchor, then asks for a path, a snapped point or a cost field. Anchor and parameters live in the
 * engine between calls, so the order of calls matters: path_to runs from the last anchor, and a
 * built field is kept or dropped depending on what is set next. Where tracing is impossible or
 * pointless, the expected result is the straight line or the bare points.
 */
#include "core/select/live_wire_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <array>
#include <algorithm>
#include <functional>
#include <vector>

namespace velmor {
namespace {

// Tightly packed picture: rows from top to bottom, four bytes per pixel in the order R, G, B, A,
// with no padding between rows.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Calls `color` once for each pixel and stores its four bytes at (y * width + x) * 4. In an
// 8-pixel-wide picture, pixel (3, 2) starts at byte (2 * 8 + 3) * 4 = 76.
Picture paint(int width, int height, std::function<std::array<std::uint8_t, 4>(int, int)> const& color)
{
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto const c = color(x, y);
            std::copy(c.begin(), c.end(), &p.rgba[(static_cast<std::size_t>(y) * width + x) * 4]);
        }
    }
    return p;
}

// The engine gets a pointer into the picture's own buffer, and the last argument is the row stride
// in bytes. The tests declare the picture before the engine, so the buffer outlives the engine.
void attach(LiveWireEngine& engine, Picture const& p)
{
    engine.set_image(p.rgba.data(), p.width, p.height, p.width * 4L);
}

// Passes when the path starts and ends at the given points and each step goes to one of the eight
// neighbours. The dx + dy > 0 part rejects a point repeated in a row. The ASSERT guards front()
// and back() against an empty path, but it leaves only this helper; the calling test carries on.
void expect_connected(std::vector<PointI32> const& path, PointI32 from, PointI32 to)
{
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), from);
    EXPECT_EQ(path.back(), to);
    for (std::size_t i = 1; i < path.size(); ++i) {
        int const dx = std::abs(path[i].x - path[i - 1].x);
        int const dy = std::abs(path[i].y - path[i - 1].y);
        EXPECT_TRUE(dx <= 1 && dy <= 1 && dx + dy > 0) << "gap at point " << i;
    }
}

// A bright disc on a dark ground: the wire from the top of the circle to its
// right side must run along the arc, where the chord would cut inside.
TEST(LiveWireEngine, FollowsACurvedEdge)
{
    int const cx = 100, cy = 100, radius = 60;
    Picture const picture = paint(200, 200, [&](int x, int y) -> std::array<std::uint8_t, 4> {
        bool const inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
        std::uint8_t const v = inside ? 220 : 30;
        return {v, v, v, 255};
    });
    LiveWireEngine engine;
    attach(engine, picture);
    engine.set_params(MagneticLassoParams{});
    // The requested point (100, 42) lies two pixels inside the disc, where the colour is flat and
    // the gradient is 0. The threshold check on the anchor below therefore holds only if snap
    // moves it to the rim.
    PointI32 const anchor = engine.snap(PointI32{cx, cy - radius + 2});
    engine.set_anchor(anchor);
    PointI32 const target = engine.snap(PointI32{cx + radius - 2, cy});
    std::vector<PointI32> const path = engine.path_to(target);

    expect_connected(path, anchor, target);
    EXPECT_GE(engine.gradient_g8(anchor.x, anchor.y), engine.edge_threshold());
    // Largest distance from the circle, rounded to whole pixels. The chord's midpoint (130, 70) is
    // 42.4 from the centre, so it would score 18 and fail the limit of 2.
    int worst = 0;
    for (PointI32 const& p : path)
        worst = std::max(worst, static_cast<int>(std::lround(std::abs(std::hypot(p.x - cx, p.y - cy) - radius))));
    EXPECT_LE(worst, 2);
    // An 8-connected quarter arc takes about radius * sqrt(2) points; the chord
    // would take one more than the larger of its sides, under 62.
    EXPECT_GT(path.size(), 75u);
}

TEST(LiveWireEngine, FollowsAStraightEdgeAcrossAWindowAroundBothPoints)
{
    // A vertical step at x = 300 of a 600-pixel-tall picture: the target lies
    // beyond the centred window, so the field covers both points plus a margin.
    Picture const picture = paint(400, 600, [](int x, int) -> std::array<std::uint8_t, 4> {
        return x < 300 ? std::array<std::uint8_t, 4>{20, 40, 200, 255} : std::array<std::uint8_t, 4>{230, 200, 20, 255};
    });
    LiveWireEngine engine;
    attach(engine, picture);
    engine.set_params(MagneticLassoParams{});
    engine.set_anchor(PointI32{300, 10});
    std::vector<PointI32> const path = engine.path_to(PointI32{300, 590});
    expect_connected(path, PointI32{300, 10}, PointI32{300, 590});
    // The colour step lies between columns 299 and 300 and is equally strong in both, so a correct
    // trace may use either.
    for (PointI32 const& p : path)
        EXPECT_TRUE(p.x == 299 || p.x == 300) << p.x << ", " << p.y;
    // x from 300 - 32 to 300 + 32 inclusive; y from 10 - 32 and 590 + 32, cut by the border.
    EXPECT_EQ(engine.window(), (LiveWireEngine::Window{268, 0, 65, 600}));
}

TEST(LiveWireEngine, DegenerateRequestsStillGiveAPath)
{
    Picture const uniform = paint(50, 40, [](int, int) -> std::array<std::uint8_t, 4> { return {90, 90, 90, 255}; });

    {
        SCOPED_TRACE("no image: the anchor and the target as given");
        LiveWireEngine engine;
        engine.set_anchor(PointI32{3, 4});
        std::vector<PointI32> const path = engine.path_to(PointI32{-7, 500});
        // With no image the path is expected to start at (0, 0), not at the (3, 4) given to
        // set_anchor, while the target comes back unclamped.
        EXPECT_EQ(path, (std::vector<PointI32>{PointI32{0, 0}, PointI32{-7, 500}}));
        EXPECT_EQ(engine.snap(PointI32{-7, 500}), (PointI32{-7, 500}));
    }
    {
        SCOPED_TRACE("the anchor twice");
        LiveWireEngine engine;
        attach(engine, uniform);
        engine.set_anchor(PointI32{10, 10});
        // A target equal to the anchor gives one point, not the same point twice.
        EXPECT_EQ(engine.path_to(PointI32{10, 10}), (std::vector<PointI32>{PointI32{10, 10}}));
    }
    {
        SCOPED_TRACE("a target outside the image clamps onto the corner anchor");
        LiveWireEngine engine;
        attach(engine, uniform);
        engine.set_anchor(PointI32{-30, -2});
        EXPECT_EQ(engine.anchor(), (PointI32{0, 0}));
        EXPECT_EQ(engine.path_to(PointI32{-5, -9}), (std::vector<PointI32>{PointI32{0, 0}}));
    }
    {
        SCOPED_TRACE("both anchors outside the image, no edge between them");
        LiveWireEngine engine;
        attach(engine, uniform);
        engine.set_anchor(PointI32{-100, 300});
        std::vector<PointI32> const path = engine.path_to(PointI32{400, 2});
        // Each axis clamps on its own to the 50 x 40 picture: (-100, 300) becomes (0, 39), and the
        // target (400, 2) becomes (49, 2).
        EXPECT_EQ(engine.anchor(), (PointI32{0, 39}));
        // No edge anywhere: the straight line from corner to corner.
        EXPECT_EQ(path, LiveWireEngine::straight_line_path(PointI32{0, 39}, PointI32{49, 2}));
        // The longer side spans 49 steps, against 37 vertically, which gives 49 + 1 points.
        EXPECT_EQ(path.size(), 50u);
        expect_connected(path, PointI32{0, 39}, PointI32{49, 2});
    }
}

TEST(LiveWireEngine, StraightLineIsBresenham)
{
    struct Case {
        PointI32 a, b;
        std::vector<PointI32> expected;
    };
    // Covers a shallow slope, the same line backwards, a vertical, a diagonal and a single point.
    // From (0, 0) to (5, 2) the exact heights at x = 1 to 4 are 0.4, 0.8, 1.2 and 1.6, which round
    // to 0, 1, 1 and 2. The reversed line visits the same pixels.
    Case const cases[] = {
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {{2, 2}, {2, -1}, {{2, 2}, {2, 1}, {2, 0}, {2, -1}}},
        {{0, 0}, {-3, 3}, {{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}}},
        {{7, 7}, {7, 7}, {{7, 7}}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(LiveWireEngine::straight_line_path(c.a, c.b), c.expected);
}

TEST(LiveWireEngine, WindowOverTheLimitDropsTheField)
{
    Picture const picture = paint(300, 300, [](int x, int) -> std::array<std::uint8_t, 4> {
        std::uint8_t const v = x < 150 ? 0 : 255;
        return {v, v, v, 255};
    });
    LiveWireEngine engine;
    attach(engine, picture);
    // The values are width, edge contrast and the limit on window pixels; 1024 is also the lowest
    // limit that set_params keeps.
    engine.set_params(MagneticLassoParams{10, 10, 1024});
    engine.set_anchor(PointI32{150, 150});
    // The 33 x 33 window around the anchor holds 1089 pixels, over the limit.
    std::vector<PointI32> const near = engine.path_to(PointI32{150, 160});
    // The straight line runs along the brightness step too, so the path alone would not prove the
    // fallback. The invalid field and empty window checked next do.
    EXPECT_EQ(near, LiveWireEngine::straight_line_path(PointI32{150, 150}, PointI32{150, 160}));
    EXPECT_FALSE(engine.field_valid());
    EXPECT_EQ(engine.window(), LiveWireEngine::Window{});

    // In a corner the image border cuts the window to 17 x 17 pixels, which fits.
    engine.set_anchor(PointI32{0, 0});
    // Sixteen pixels to each side of (0, 0) leaves columns and rows 0 to 16, so 17 * 17 = 289
    // pixels, and the target (10, 10) is already inside.
    std::vector<PointI32> const corner = engine.path_to(PointI32{10, 10});
    expect_connected(corner, PointI32{0, 0}, PointI32{10, 10});
    EXPECT_TRUE(engine.field_valid());
    EXPECT_EQ(engine.window(), (LiveWireEngine::Window{0, 0, 17, 17}));
}

TEST(LiveWireEngine, FieldLivesUntilTheAnchorMoves)
{
    Picture const picture = paint(100, 100, [](int x, int) -> std::array<std::uint8_t, 4> {
        std::uint8_t const v = x < 50 ? 0 : 255;
        return {v, v, v, 255};
    });
    LiveWireEngine engine;
    attach(engine, picture);
    engine.set_anchor(PointI32{50, 20});
    engine.path_to(PointI32{50, 80});
    // An ASSERT, because the checks after it mean nothing unless a field exists to be kept or
    // dropped.
    ASSERT_TRUE(engine.field_valid());
    // Setting the same anchor again must keep the field; moving it by a single pixel, as below,
    // must drop it.
    engine.set_anchor(PointI32{50, 20});
    EXPECT_TRUE(engine.field_valid());
    engine.set_anchor(PointI32{50, 21});
    EXPECT_FALSE(engine.field_valid());
    engine.path_to(PointI32{50, 80});
    ASSERT_TRUE(engine.field_valid());
    // Setting parameters drops the field even though the anchor has not moved.
    engine.set_params(MagneticLassoParams{});
    EXPECT_FALSE(engine.field_valid());
}

TEST(LiveWireEngine, SettingsAreClamped)
{
    struct Case {
        MagneticLassoParams given, stored;
    };
    // Width is held to 1..256 and contrast to 1..100, while the pixel limit is raised to at least
    // 1024. Values already in range pass unchanged.
    Case const cases[] = {
        {{0, 0, 10}, {1, 1, 1024}},
        {{1000, 250, 600000}, {256, 100, 600000}},
        {{-5, -5, -5}, {1, 1, 1024}},
        {{12, 40, 5000}, {12, 40, 5000}},
    };
    for (Case const& c : cases) {
        LiveWireEngine engine;
        engine.set_params(c.given);
        EXPECT_EQ(engine.params().width, c.stored.width);
        EXPECT_EQ(engine.params().edge_contrast, c.stored.edge_contrast);
        EXPECT_EQ(engine.params().max_window_pixels, c.stored.max_window_pixels);
    }
    LiveWireEngine engine;
    engine.set_params(MagneticLassoParams{10, 10, 600000});
    // Both thresholds match contrast * 255 / 100 rounded down: 25.5 gives 25, and 2.55 gives 2.
    EXPECT_EQ(engine.edge_threshold(), 25);
    engine.set_params(MagneticLassoParams{10, 1, 600000});
    EXPECT_EQ(engine.edge_threshold(), 2);
}

TEST(LiveWireEngine, EdgeStrengthAndStepCosts)
{
    // A red step from 0 to 255 at x = 4; every other byte is constant.
    Picture const step = paint(8, 8, [](int x, int) -> std::array<std::uint8_t, 4> {
        // Only red changes, so the strength must come from a colour channel and not from luma.
        // Luma steps from 35 to 111, which would give a strength of just 76.
        return {static_cast<std::uint8_t>(x < 4 ? 0 : 255), 50, 50, 255};
    });
    LiveWireEngine engine;
    attach(engine, step);
    // Beside the step Gx = 255 + 2 * 255 + 255 = 1020, and 1020 >> 2 = 255.
    EXPECT_EQ(engine.gradient_g8(3, 4), 255);
    // The top row must be as strong as the interior. Leaving out the missing row above would give
    // 3 * 255 = 765, and 765 >> 2 = 191.
    EXPECT_EQ(engine.gradient_g8(4, 0), 255);
    EXPECT_EQ(engine.gradient_g8(1, 4), 0);
    // A flat spot on the bottom row: the picture border must not count as an edge.
    EXPECT_EQ(engine.gradient_g8(6, 7), 0);
    EXPECT_EQ(engine.luma(7, 0), (299 * 255 + 587 * 50 + 114 * 50) / 1000);

    struct Case {
        char const* name;
        std::uint8_t alpha;
        std::uint16_t cost;
    };
    // Uniform pictures: no edge (1021), no Laplacian (0) and the alpha term.
    Case const cases[] = {{"opaque", 255, 1021}, {"transparent", 0, 1400 + 1021}, {"half", 128, 127 * 1400 / 255 + 1021}};
    // The alpha term grows with transparency as (255 - alpha) * 1400 / 255 in integers. For alpha
    // 128 that is 177800 / 255 = 697, so each pixel costs 697 + 1021 = 1718.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Picture const flat = paint(20, 20, [&](int, int) -> std::array<std::uint8_t, 4> { return {10, 200, 30, c.alpha}; });
        LiveWireEngine e;
        attach(e, flat);
        e.set_anchor(PointI32{5, 5});
        // Building the field directly fixes the window to the whole picture, so the index y * 20 +
        // x below addresses picture pixels.
        ASSERT_TRUE(e.build_field(LiveWireEngine::Window{0, 0, 20, 20}));
        for (std::uint16_t cost : e.costs())
            ASSERT_EQ(cost, c.cost);
        // Four straight steps of 5 * cost from the anchor.
        EXPECT_EQ(e.distances()[5 * 20 + 9], 4u * 5u * c.cost);
        EXPECT_EQ(e.distances()[5 * 20 + 5], 0u);
    }
}

TEST(LiveWireEngine, BuildFieldRefusesBadWindows)
{
    Picture const picture = paint(40, 30, [](int, int) -> std::array<std::uint8_t, 4> { return {1, 2, 3, 255}; });
    LiveWireEngine engine;
    attach(engine, picture);
    engine.set_params(MagneticLassoParams{10, 10, 1024});
    engine.set_anchor(PointI32{5, 5});
    LiveWireEngine::Window const bad[] = {
        {0, 0, 0, 10},      // empty
        {0, 0, 40, 30},     // 1200 pixels, over the limit
        {-1, 0, 10, 10},    // off the image
        {35, 25, 10, 10},   // off the image
        {10, 10, 10, 10},   // without the anchor
    };
    for (LiveWireEngine::Window const& w : bad) {
        EXPECT_FALSE(engine.build_field(w));
        EXPECT_FALSE(engine.field_valid());
    }
    // Accepted: 32 * 30 = 960 pixels is within the limit, the last row touches the bottom border
    // exactly, and the anchor (5, 5) is inside.
    EXPECT_TRUE(engine.build_field(LiveWireEngine::Window{0, 0, 32, 32 - 2}));
}

TEST(LiveWireEngine, SnapPrefersTheOpaqueSideOfAnEdge)
{
    // An opaque white square in a transparent black picture.
    Picture const picture = paint(40, 40, [](int x, int y) -> std::array<std::uint8_t, 4> {
        bool const inside = x >= 20 && x < 30 && y >= 10 && y < 30;
        return inside ? std::array<std::uint8_t, 4>{255, 255, 255, 255} : std::array<std::uint8_t, 4>{0, 0, 0, 0};
    });
    LiveWireEngine engine;
    attach(engine, picture);
    engine.set_params(MagneticLassoParams{10, 10, 600000});
    // From two pixels left of the square's left side, halfway down.
    PointI32 const snapped = engine.snap(PointI32{18, 20});
    // Columns 19 and 20 have the same gradient, and 19 is nearer to the request, so only the
    // preference for opaque pixels leads to column 20.
    EXPECT_EQ(snapped, (PointI32{20, 20}));
    // Nothing strong enough within reach: the point itself, clamped.
    EXPECT_EQ(engine.snap(PointI32{5, 20}), (PointI32{5, 20}));
    EXPECT_EQ(engine.snap(PointI32{-50, 20}), (PointI32{0, 20}));
}

} // namespace
} // namespace velmor

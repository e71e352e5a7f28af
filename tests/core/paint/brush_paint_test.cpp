/*
 * Paints on small in-memory documents and checks the exact pixels, changed rectangles and stroke
 * state that result. Strokes take different routes depending on the options: a one-pixel line, a
 * capsule for a round brush, a row of dabs for an elliptical one, and spaced dabs for a bitmap
 * tip. Tip strokes carry spacing, direction and dab index from segment to segment in a state
 * object that the caller keeps. The later tests cover erasing, selections, locked transparency,
 * palettes, layers that cannot be edited, and endpoints that are far away or not finite.
 */
#include "core/paint/brush_paint.h"

#include "core/model/document.h"
#include "core/model/layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmor {
namespace {

using Point = std::pair<int, int>;

struct Canvas {
    // Must stay declared before id: members are initialised in declaration order, and id comes
    // from adding a layer to this document.
    Document document;
    unsigned long long id;

    // The format applies to the layer alone; the document is rgba8 in every case.
    Canvas(int width, int height, PixelFormat format = PixelFormat::rgba8())
        : document(width, height, PixelFormat::rgba8()),
          id(document.add_pixel_layer("Layer", PixelBuffer(width, height, format)).id())
    {
    }

    // Looks the layer up on each call instead of keeping a pointer, so it stays correct if
    // painting replaces or reallocates the layer. The id must exist, as the result is dereferenced
    // unchecked.
    Layer const& layer() const { return *document.find_layer(id); }
    // Takes buffer coordinates and reads the fourth byte of the pixel, so it suits 8-bit layers
    // with an alpha channel.
    int alpha(int x, int y) const { return layer().pixels().pixel(x, y)[3]; }

    // Adds the layer's offset, so the points are in document coordinates even if the layer does
    // not start at the origin.
    std::set<Point> painted() const
    {
        std::set<Point> points;
        PixelBuffer const& pixels = layer().pixels();
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (pixels.pixel(x, y)[3] != 0) {
                    points.insert({x + layer().bounds().x, y + layer().bounds().y});
                }
            }
        }
        return points;
    }

    // Returns a copy, which lets a caller compare results after the canvas itself is gone.
    std::vector<std::uint8_t> bytes() const
    {
        auto const& pixels = layer().pixels().const_bytes();
        return {pixels.begin(), pixels.end()};
    }
};

// Full coverage everywhere with the centre at half the extent, so an odd size such as 5 reaches
// two pixels to either side of its dab position.
ScaledBrushTip solid_tip(int width, int height)
{
    ScaledBrushTip tip;
    tip.width = width;
    tip.height = height;
    tip.center_x = width / 2.0;
    tip.center_y = height / 2.0;
    tip.coverage.assign(std::size_t(width) * std::size_t(height), 255);
    return tip;
}

// A one-pixel tip paints exactly the pixel of each integer dab position.
ScaledBrushTip dot_tip()
{
    return solid_tip(1, 1);
}

// Size 4 with the dot tip: a spacing of 1 puts dab positions 4 pixels apart.
EditOptions dot_options(ScaledBrushTip const& tip, double spacing = 0.25)
{
    EditOptions options;
    // Stores a plain pointer: the tip has to outlive the options, which is why the tests keep it
    // in a named local.
    options.tip = &tip;
    options.size = 4;
    // Spacing is a fraction of the size, so the default 0.25 steps 0.25 * 4 = 1 pixel.
    options.spacing = spacing;
    return options;
}

TEST(RoundDabCoverage, HardSoftAndElliptical)
{
    struct Case {
        char const* name;
        int radius;
        int softness;
        int roundness;
        double angle;
        double dx;
        double dy;
        float expected;
    };
    // The radius is 10 in most rows. Full softness falls linearly from the centre, so (3, 4) at
    // distance 5 gives 0.5. Softness 50 keeps a solid core out to 5 and falls over the rest,
    // giving 0.5 at 7.5. Roundness 50 halves the minor radius to 5, and an angle of 90 swaps which
    // axis is the long one.
    std::vector<Case> const cases{
        {"point at centre", 0, 0, 100, 0, 0, 0, 1.0f},
        {"point elsewhere", 0, 0, 100, 0, 0.5, 0, 0.0f},
        // A hard dab is the open disc: a rim point would stand alone on its
        // row, a nub; radii of one and two keep theirs, which are their shape.
        {"hard just inside", 10, 0, 100, 0, 9.999, 0, 1.0f},
        {"hard rim", 10, 0, 100, 0, 10, 0, 0.0f},
        {"hard rim of radius three", 3, 0, 100, 0, 0, 3, 0.0f},
        {"hard rim of radius two", 2, 0, 100, 0, 0, 2, 1.0f},
        {"hard rim of radius one", 1, 0, 100, 0, 1, 0, 1.0f},
        {"hard outside", 10, 0, 100, 0, 10, 1, 0.0f},
        {"soft centre", 10, 100, 100, 0, 0, 0, 1.0f},
        {"soft half way", 10, 100, 100, 0, 3, 4, 0.5f},
        {"soft rim", 10, 100, 100, 0, 10, 0, 0.0f},
        {"half soft core", 10, 50, 100, 0, 5, 0, 1.0f},
        {"half soft band middle", 10, 50, 100, 0, 7.5, 0, 0.5f},
        {"ellipse minor axis", 10, 0, 50, 0, 0, 4.9, 1.0f},
        {"ellipse minor rim", 10, 0, 50, 0, 0, 5, 0.0f},
        {"ellipse beyond minor", 10, 0, 50, 0, 0, 6, 0.0f},
        {"ellipse major axis", 10, 0, 50, 0, 9, 0, 1.0f},
        {"turned ellipse", 10, 0, 50, 90, 0, 9, 1.0f},
        {"turned ellipse across", 10, 0, 50, 90, 6, 0, 0.0f},
    };
    for (Case const& c : cases) {
        EditOptions options;
        options.softness = c.softness;
        options.roundness = c.roundness;
        options.angle = c.angle;
        EXPECT_NEAR(round_dab_coverage(c.radius, options, c.dx, c.dy), c.expected, 1e-6) << c.name;
    }
}

TEST(PaintBrushDab, HardRoundDabAndItsRect)
{
    Canvas canvas(12, 12);
    EditOptions options;
    options.size = 4;
    Rect const changed = paint_brush_dab(canvas.document, canvas.id, 5.0, 5.0, options, false);
    // Size 4 means radius 2, so the dab spans 3 to 7 on both axes: five pixels, not four.
    EXPECT_EQ(changed, (Rect{3, 3, 5, 5}));
    std::set<Point> expected;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Includes distance 2 itself, because a radius of two keeps its rim; for larger hard
            // dabs this comparison would have to be strict.
            if ((x - 5) * (x - 5) + (y - 5) * (y - 5) <= 4) {
                expected.insert({x, y});
            }
        }
    }
    EXPECT_EQ(canvas.painted(), expected);
}

TEST(PaintBrushDab, SizeOnePaintsOnlyAnExactCentre)
{
    Canvas canvas(8, 8);
    EditOptions options;
    options.size = 1;
    // Size 1 has radius 0 and covers a single mathematical point. At x = 2.5 that point lies
    // between pixel positions, so nothing is painted and the returned rectangle is empty.
    EXPECT_TRUE(paint_brush_dab(canvas.document, canvas.id, 2.5, 3.0, options, false).empty());
    EXPECT_TRUE(canvas.painted().empty());
    EXPECT_EQ(paint_brush(canvas.document, canvas.id, 2, 3, options, false), (Rect{2, 3, 1, 1}));
    EXPECT_EQ(canvas.painted(), (std::set<Point>{{2, 3}}));
}

TEST(PaintBrushSegment, PixelLineFollowsBresenham)
{
    Canvas canvas(8, 8);
    EditOptions options;
    options.size = 1;
    EXPECT_EQ(paint_brush_segment(canvas.document, canvas.id, 0, 0, 3, 1, options, false), (Rect{0, 0, 4, 2}));
    // The ideal height at x = 0 to 3 is 0, 0.33, 0.67 and 1, which rounds to rows 0, 0, 1, 1.
    EXPECT_EQ(canvas.painted(), (std::set<Point>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
}

TEST(PaintBrushSegment, CapsuleWritesEachPixelOnce)
{
    Canvas canvas(30, 20);
    EditOptions options;
    options.size = 9;
    // Half-transparent paint makes repeated writes visible: blending 128 over 128 would give about
    // 192.
    options.color = EditColor{10, 20, 30, 128};
    std::map<Point, int> writes;
    // Counts how often each pixel is offered for painting while letting all of them through.
    options.pixel_filter = [&writes](int x, int y) {
        ++writes[{x, y}];
        return true;
    };
    paint_brush_segment(canvas.document, canvas.id, 5.0, 10.0, 15.0, 10.0, options, false);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            // The nearest point on the stroke's axis; measuring from it describes a capsule with
            // rounded ends. Size 9 gives radius 4, and the strict comparison with 16 leaves out
            // the rim.
            double const nx = std::clamp(double(x), 5.0, 15.0);
            bool const inside = (x - nx) * (x - nx) + (y - 10) * (y - 10) < 16.0;
            // The ends are not darker than the middle: one write, one alpha.
            EXPECT_EQ(canvas.alpha(x, y), inside ? 128 : 0) << x << "," << y;
            Point const at{x, y};
            // Asks count first because operator[] would insert an entry for a pixel that was never
            // written.
            EXPECT_EQ(writes.count(at) ? writes[at] : 0, inside ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(PaintBrushSegment, EllipticalBrushIsPaintedAsDabs)
{
    Canvas canvas(45, 20);
    EditOptions options;
    options.size = 20;
    options.roundness = 50;
    paint_brush_segment(canvas.document, canvas.id, 10.0, 10.0, 30.0, 10.0, options, false);
    // r = 10 along x, 5 across: the band |dy| <= 4 is solid between the ends,
    // nothing lies farther than 5 from the line.
    for (int x = 10; x <= 30; ++x) {
        for (int y = 6; y <= 14; ++y) {
            EXPECT_EQ(canvas.alpha(x, y), 255) << x << "," << y;
        }
        // Rows 4 and 16 are 6 away from the line, beyond the minor radius of 5. Row 5 and row 15
        // lie on the rim and are not checked.
        EXPECT_EQ(canvas.alpha(x, 4), 0) << x;
        EXPECT_EQ(canvas.alpha(x, 16), 0) << x;
    }
    // The end dabs are centred at x = 10 and x = 30 with a major radius of 10, so 1 and 39 are the
    // outermost painted columns while 0 and 40 sit on the open rim.
    EXPECT_EQ(canvas.alpha(1, 10), 255);
    EXPECT_EQ(canvas.alpha(0, 10), 0) << "the rim of the first dab";
    EXPECT_EQ(canvas.alpha(39, 10), 255);
    EXPECT_EQ(canvas.alpha(40, 10), 0);
}

TEST(PaintTipSegment, SpacingCarriesAcrossSegmentJoints)
{
    Canvas canvas(30, 10);
    ScaledBrushTip const tip = dot_tip();
    EditOptions options = dot_options(tip, 1.0);
    BrushTipStrokeState state;
    paint_tip_segment(canvas.document, canvas.id, 0.0, 5.0, 10.0, 5.0, options, false, state);
    // The carry is the distance still to go until the next dab. Dabs fall at 0, 4 and 8, the next
    // is due at 12, and the segment ends at 10, which leaves 2.
    EXPECT_DOUBLE_EQ(state.carry, 2.0);
    paint_tip_segment(canvas.document, canvas.id, 10.0, 5.0, 20.0, 5.0, options, false, state);
    // The second segment begins with those 2 pixels, so its dabs fall at 12, 16 and 20. A dab
    // exactly on the end is painted, and a full spacing of 4 remains.
    EXPECT_DOUBLE_EQ(state.carry, 4.0);
    EXPECT_EQ(canvas.painted(), (std::set<Point>{{0, 5}, {4, 5}, {8, 5}, {12, 5}, {16, 5}, {20, 5}}));
    EXPECT_EQ(state.context.dab_index, 6u);
}

TEST(PaintTipSegment, ZeroLengthSegments)
{
    Canvas canvas(10, 10);
    ScaledBrushTip const tip = dot_tip();
    EditOptions options = dot_options(tip);
    BrushTipStrokeState state;
    // A click without movement still has to leave a mark, so the first zero-length segment of a
    // stroke paints one dab and sets the carry to a full spacing.
    EXPECT_EQ(paint_brush_segment(canvas.document, canvas.id, 3.0, 3.0, 3.0, 3.0, options, false, state),
        (Rect{3, 3, 1, 1}));
    EXPECT_TRUE(state.started);
    EXPECT_DOUBLE_EQ(state.carry, 1.0);
    BrushTipStrokeState const before = state;
    // Once the stroke has started, a segment without length covers no distance. It paints nothing
    // and leaves index and carry alone, even at a new position.
    EXPECT_TRUE(paint_brush_segment(canvas.document, canvas.id, 6.0, 6.0, 6.0, 6.0, options, false, state).empty());
    EXPECT_EQ(state.context.dab_index, before.context.dab_index);
    EXPECT_EQ(state.carry, before.carry);
    EXPECT_EQ(canvas.painted(), (std::set<Point>{{3, 3}}));
}

TEST(PaintTipSegment, StatelessSegmentsStartWithADab)
{
    Canvas canvas(10, 10);
    ScaledBrushTip const tip = dot_tip();
    EditOptions options = dot_options(tip, 1.0);
    paint_brush_segment(canvas.document, canvas.id, 1.0, 2.0, 3.0, 2.0, options, false);
    paint_brush_segment(canvas.document, canvas.id, 3.0, 2.0, 5.0, 2.0, options, false);
    // Both segments are 2 long, shorter than the spacing of 4, so each shows just its starting
    // dab. With a shared state the dabs would fall at x = 1 and x = 5 instead.
    EXPECT_EQ(canvas.painted(), (std::set<Point>{{1, 2}, {3, 2}}));
}

TEST(PaintTipSegment, CountPaintsSeveralDabsPerPosition)
{
    Canvas canvas(10, 10);
    ScaledBrushTip const tip = dot_tip();
    EditOptions options = dot_options(tip);
    options.dynamics.count = 3;
    int writes = 0;
    options.pixel_writer = [&writes](int, int, std::uint8_t* pixel, std::uint16_t, float) {
        ++writes;
        pixel[3] = 255;
        return true;
    };
    BrushTipStrokeState state;
    paint_tip_segment(canvas.document, canvas.id, 4.0, 4.0, 4.0, 4.0, options, false, state);
    // Three dabs hit the same pixel and each is written, yet the index below moves by one because
    // it counts positions.
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(state.context.dab_index, 1u);
}

TEST(PaintTipSegment, SameSeedSameBytes)
{
    // A tip that is wider than it is high makes the angle jitter show up in the pixels.
    ScaledBrushTip const tip = solid_tip(9, 5);
    EditOptions options;
    options.tip = &tip;
    options.size = 9;
    options.color = EditColor{200, 40, 90, 180};
    options.dynamics.size_jitter = 0.8;
    options.dynamics.angle_jitter = 1.0;
    options.dynamics.scatter = 1.5;
    options.dynamics.opacity_jitter = 0.7;
    options.dynamics.count = 2;
    auto stroke = [&](std::uint32_t seed) {
        options.dynamics.seed = seed;
        // Canvas and state are new for each run, so nothing but the seed can differ. Within a run
        // the state lives across the three segments, as in a real stroke.
        Canvas canvas(80, 60);
        BrushTipStrokeState state;
        std::vector<std::pair<double, double>> const points{{10, 10}, {40, 15}, {60, 50}, {20, 45}};
        for (std::size_t i = 1; i < points.size(); ++i) {
            paint_brush_segment(canvas.document, canvas.id, points[i - 1].first, points[i - 1].second,
                points[i].first, points[i].second, options, false, state);
        }
        return canvas.bytes();
    };
    std::vector<std::uint8_t> const first = stroke(42);
    EXPECT_EQ(stroke(42), first);
    EXPECT_NE(stroke(43), first);
}

TEST(PaintBrush, ErasingGivesTheLayerAlpha)
{
    for (bool with_tip : {false, true}) {
        // An rgb8 layer has nowhere to store transparency, so erasing has to convert it to rgba8
        // first.
        Canvas canvas(10, 10, PixelFormat::rgb8());
        canvas.document.find_layer(canvas.id)->pixels().clear(100);
        ScaledBrushTip const tip = solid_tip(3, 3);
        EditOptions options;
        options.size = 3;
        options.tip = with_tip ? &tip : nullptr;
        paint_brush(canvas.document, canvas.id, 5, 5, options, true);
        Layer const& layer = canvas.layer();
        // Has to hold before byte 3 of a pixel is read: in a three-byte format that byte belongs
        // to the next pixel.
        ASSERT_EQ(layer.pixels().format(), PixelFormat::rgba8()) << with_tip;
        std::uint8_t const* erased = layer.pixels().pixel(5, 5);
        // Erasing lowers the alpha and keeps the colour, and the conversion gives untouched pixels
        // full alpha, as the corner pixel shows.
        EXPECT_EQ((std::vector<int>{erased[0], erased[1], erased[2], erased[3]}), (std::vector<int>{100, 100, 100, 0}));
        EXPECT_EQ(layer.pixels().pixel(0, 0)[3], 255);
    }
}

TEST(PaintBrush, SelectionAndTransparencyLockLimitThePaint)
{
    Canvas canvas(20, 10);
    EditOptions options;
    options.size = 8;
    options.selection_bounds = Rect{0, 0, 10, 10};
    paint_brush_segment(canvas.document, canvas.id, 2.0, 5.0, 18.0, 5.0, options, false);
    EXPECT_EQ(canvas.alpha(9, 5), 255);
    // The selection starts at 0 and is 10 wide, so column 9 is the last one inside it.
    EXPECT_EQ(canvas.alpha(10, 5), 0);

    options.selection_bounds.reset();
    options.selection_coverage = [](int x, int) { return x < 10 ? 1.0f : 0.5f; };
    options.color = EditColor{0, 0, 255, 255};
    options.lock_transparent = true;
    Rect const changed = paint_brush_segment(canvas.document, canvas.id, 2.0, 5.0, 18.0, 5.0, options, false);
    // Pixels from x = 10 on are still transparent after the first stroke. The lock skips them
    // although the selection lets half the paint through there, so the changed area ends at 10.
    EXPECT_EQ(changed.x + changed.width, 10);
    std::uint8_t const* p = canvas.layer().pixels().pixel(5, 5);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(canvas.alpha(12, 5), 0);
}

TEST(PaintBrush, PaintThatChangesNothingKeepsTheRevisions)
{
    Canvas canvas(10, 10);
    std::uint64_t const revision = canvas.layer().pixel_revision();
    EditOptions options;
    options.size = 1;
    // Merely fetching the layer for editing must not count as a change, since the revision is
    // compared further down.
    EXPECT_NE(editable_layer(canvas.document, canvas.id), nullptr);
    EXPECT_TRUE(paint_brush_dab(canvas.document, canvas.id, 2.5, 2.5, options, false).empty());
    options.size = 5;
    options.selection_bounds = Rect{0, 0, 1, 1};
    // A dab of radius 2 around (6, 6) covers 4 to 8 and misses the selection, which is the single
    // pixel (0, 0).
    EXPECT_TRUE(paint_brush_dab(canvas.document, canvas.id, 6.0, 6.0, options, false).empty());
    EXPECT_EQ(canvas.layer().pixel_revision(), revision);
    // The same options at the origin do reach the selected pixel, which proves that the revision
    // moves when something is painted.
    EXPECT_FALSE(paint_brush_dab(canvas.document, canvas.id, 0.0, 0.0, options, false).empty());
    EXPECT_NE(canvas.layer().pixel_revision(), revision);
}

TEST(PaintBrush, NonEditableTargetsAreLeftAlone)
{
    Document document(10, 10, PixelFormat::rgb16());
    unsigned long long const deep = document.add_pixel_layer("16", PixelBuffer(10, 10, PixelFormat::rgb16())).id();
    unsigned long long const group_id = document.allocate_layer_id();
    document.add_layer(Layer(group_id, "group", LayerKind::group));
    ScaledBrushTip const tip = solid_tip(3, 3);
    EditOptions with_tip;
    with_tip.tip = &tip;
    // A 16-bit layer, a group without pixels of its own, and an id that no layer has.
    for (unsigned long long id : {deep, group_id, 12345ull}) {
        BrushTipStrokeState state;
        EXPECT_TRUE(paint_brush_dab(document, id, 5.0, 5.0, EditOptions{}, false).empty());
        EXPECT_TRUE(paint_brush_segment(document, id, 1.0, 1.0, 8.0, 8.0, EditOptions{}, false).empty());
        EXPECT_TRUE(paint_tip_segment(document, id, 1.0, 1.0, 8.0, 8.0, with_tip, false, state).empty());
        // A refused segment may not start the stroke, or the first valid one would lose its
        // opening dab.
        EXPECT_FALSE(state.started);
    }
    // Three channels of two bytes make 6 bytes per pixel, all still zero.
    EXPECT_EQ(document.find_layer(deep)->pixels().const_bytes(), std::vector<std::uint8_t>(10 * 10 * 6, 0));
}

TEST(PaintBrush, PaletteModeLeavesTheFaintEdgeAndSnapsTheRest)
{
    Canvas canvas(21, 21);
    PaletteLut lut;
    std::vector<RgbColor> const palette{RgbColor{0, 0, 0}, RgbColor{255, 0, 0}};
    lut.build(palette);
    PaletteSnapContext context;
    // The context points to the table, and the options point to the context, so both locals must
    // live until the paint call is done.
    context.lut = &lut;
    context.coverage_threshold = 0.5f;
    EditOptions options;
    options.size = 20;
    options.softness = 100;
    options.color = EditColor{250, 10, 10, 255};
    options.palette_snap = &context;
    paint_brush(canvas.document, canvas.id, 10, 10, options, false);
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            // Coverage falls to one half at distance 5 of the radius 10.
            bool const painted = (x - 10) * (x - 10) + (y - 10) * (y - 10) <= 25;
            std::uint8_t const* p = canvas.layer().pixels().pixel(x, y);
            // Coverage at or above the threshold of 0.5 paints at full strength with the nearest
            // palette entry, so (250, 10, 10) becomes (255, 0, 0) with alpha 255. Anything fainter
            // leaves the pixel untouched, so no blended colours appear.
            std::vector<int> const expected = painted ? std::vector<int>{255, 0, 0, 255} : std::vector<int>{0, 0, 0, 0};
            ASSERT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), expected) << x << "," << y;
        }
    }
}

// Pointer positions far outside the canvas: the work is bounded by the canvas
// and the part of the stroke on the canvas is painted as usual.
TEST(PaintBrush, FarEndpointsAreClippedToTheCanvas)
{
    ScaledBrushTip const tip = solid_tip(5, 5);
    struct Case {
        char const* name;
        int size;
        int roundness;
        ScaledBrushTip const* tip;
        // The capsule has radius 4 with an open rim, giving 3. The ellipse has a minor radius of
        // 5, giving 4, and the 5-pixel tip reaches 2 rows either way.
        int half_band; // rows y = 50 +- half_band are solid across the canvas
    };
    for (Case const& c : std::vector<Case>{
             {"capsule", 9, 100, nullptr, 3},
             {"ellipse", 20, 50, nullptr, 4},
             {"pixel line", 1, 100, nullptr, 0},
             {"tip", 5, 100, &tip, 2},
         }) {
        // At these lengths, stepping through every dab or pixel from the start would take far too
        // long or never end, so the test also fails if clipping is lost.
        for (double far : {1e6, 1e12, 1e300}) {
            Canvas canvas(100, 100);
            EditOptions options;
            options.size = c.size;
            options.roundness = c.roundness;
            options.tip = c.tip;
            options.spacing = 0.2;
            BrushTipStrokeState state;
            Rect const changed =
                paint_brush_segment(canvas.document, canvas.id, -far, 50.0, far, 50.0, options, false, state);
            EXPECT_EQ(changed.x, 0) << c.name << " " << far;
            EXPECT_EQ(changed.width, 100) << c.name << " " << far;
            for (int x = 0; x < 100; ++x) {
                for (int dy = -c.half_band; dy <= c.half_band; ++dy) {
                    ASSERT_EQ(canvas.alpha(x, 50 + dy), 255) << c.name << " " << far << " " << x << "," << dy;
                }
                ASSERT_EQ(canvas.alpha(x, 50 + c.half_band + 2), 0) << c.name << " " << far << " " << x;
            }
        }
    }
}

TEST(PaintTipSegment, FarStartKeepsTheSpacingPhase)
{
    Canvas canvas(100, 10);
    ScaledBrushTip const tip = dot_tip();
    EditOptions options = dot_options(tip, 1.0);
    BrushTipStrokeState state;
    // Starts at a multiple of 4, so the dabs on the canvas must fall on multiples of 4 as well.
    // Skipping the part outside has to advance the phase as if those dabs had been painted.
    paint_tip_segment(canvas.document, canvas.id, -1e6, 5.0, 1e6 + 1.0, 5.0, options, false, state);
    std::set<Point> expected;
    for (int x = 0; x < 100; x += 4) {
        expected.insert({x, 5});
    }
    EXPECT_EQ(canvas.painted(), expected);
    // The last dab falls at 1000000 and the next is due 4 further on, while the segment ends after
    // 1, which leaves 3.
    EXPECT_DOUBLE_EQ(state.carry, 3.0);
    // 2000000 / 4 steps plus the opening dab. The skipped dabs count too, so that a fade would be
    // just as far along.
    EXPECT_EQ(state.context.dab_index, 500001u);
}

TEST(PaintBrush, NonFiniteCoordinatesPaintNothing)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    ScaledBrushTip const tip = solid_tip(3, 3);
    // Kinds 0 to 3 select the pixel line, the elliptical brush, the capsule and the bitmap tip, so
    // each painting route gets the same bad coordinates.
    for (int kind = 0; kind < 4; ++kind) {
        EditOptions options;
        options.size = kind == 0 ? 1 : 9;
        options.roundness = kind == 1 ? 50 : 100;
        options.tip = kind == 3 ? &tip : nullptr;
        for (auto [x, y] : std::vector<std::pair<double, double>>{{nan, 5}, {5, inf}, {-inf, 5}, {5, nan}}) {
            Canvas canvas(10, 10);
            BrushTipStrokeState state;
            EXPECT_TRUE(paint_brush_dab(canvas.document, canvas.id, x, y, options, false).empty()) << kind;
            EXPECT_TRUE(paint_brush_segment(canvas.document, canvas.id, 5.0, 5.0, x, y, options, false).empty());
            EXPECT_TRUE(paint_brush_segment(canvas.document, canvas.id, x, y, 5.0, 5.0, options, false, state).empty());
            // The state has to stay unstarted, so that the next finite segment still begins the
            // stroke.
            EXPECT_FALSE(state.started);
            EXPECT_TRUE(canvas.painted().empty()) << kind;
        }
        // A finite segment whose length overflows is refused the same way.
        Canvas canvas(10, 10);
        // Both ends are finite, but their difference of 3.4e308 exceeds the largest double and
        // becomes infinite. Checking the endpoints alone would let this through.
        EXPECT_TRUE(paint_brush_segment(canvas.document, canvas.id, -1.7e308, 5.0, 1.7e308, 5.0, options, false).empty());
    }
}

} // namespace
} // namespace velmor

/*
 * Pins down how a bevel's relief is computed, from a three-sample smoothing step, through turning
 * coverage into heights, to the complete height map of a layer. The lower stages are compared with
 * hand-worked numbers and with a reference profile and blur from the test support code. The map
 * tests then feed the returned source_coverage back into bevel_height_from_coverage, or compare
 * with a map built with an option off, so that mask, strokes, fold, contour and texture are each
 * judged alone. Tests share no state, but several change one BevelEffect step by step, so later
 * checks depend on the fields set before them.
 */
#include "render/effects/bevel_height_map.h"

#include "core/pixels/layer_alpha.h"
#include "core/adjust/style_contour.h"
#include "core/adjust/style_gradient_sampling.h"
#include "render/effects/stroke_effect.h"

#include "tests/render/effects/bevel_test_support.h"
#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace velmor {
namespace {

using namespace render_detail;

// A width x height plane whose columns left of `edge` are covered, the rest
// empty: a straight vertical edge, the same on every row.
std::vector<float> vertical_edge(int width, int height, int edge)
{
    // Starts empty, so only the covered columns need writing. The caller must keep edge within
    // width: a larger value would spill a row's covered pixels into the start of the next row.
    std::vector<float> plane(std::size_t(width * height), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < edge; ++x) {
            plane[std::size_t(y * width + x)] = 1.0f;
        }
    }
    return plane;
}

// Each line is averaged on its own, and an end sample takes the mean of the two values it has. In
// the first plane 1 becomes (1 + 2) / 2 = 1.5 and 4 becomes (4 + 5) / 2 = 4.5, without drawing on
// the 3 stored just before it.
TEST(Smooth3Tap, AveragesNeighboursAlongOneDirectionFromTheOldValues)
{
    std::vector<float> rows{1, 2, 3, 4, 5, 6};
    smooth_3tap(rows, 3, 2, PlaneDirection::rows);
    EXPECT_EQ(rows, (std::vector<float>{1.5f, 2.0f, 2.5f, 4.5f, 5.0f, 5.5f}));

    // With two rows, both samples of a column are end samples and get the same mean: (1 + 4) / 2 =
    // 2.5 in the first column of either row.
    std::vector<float> columns{1, 2, 3, 4, 5, 6};
    smooth_3tap(columns, 3, 2, PlaneDirection::columns);
    EXPECT_EQ(columns, (std::vector<float>{2.5f, 3.5f, 4.5f, 2.5f, 3.5f, 4.5f}));

    // A spike spreads to both neighbours; reusing updated values would not.
    std::vector<float> spike{0, 3, 0, 0};
    // From the old values, index 1 gives (0 + 3 + 0) / 3 = 1. Had index 0 already been overwritten
    // with 1.5, the result would be (1.5 + 3 + 0) / 3 = 1.5.
    smooth_3tap(spike, 4, 1, PlaneDirection::rows);
    EXPECT_EQ(spike, (std::vector<float>{1.5f, 1.0f, 1.0f, 0.0f}));

    // Lines of length 1 keep their value.
    std::vector<float> single{7, 9};
    smooth_3tap(single, 1, 2, PlaneDirection::rows);
    EXPECT_EQ(single, (std::vector<float>{7, 9}));
    // The same two values now form one row, so it is the columns that have length 1.
    smooth_3tap(single, 2, 1, PlaneDirection::columns);
    EXPECT_EQ(single, (std::vector<float>{7, 9}));
}

// The height is 0.5 at the edge itself and changes by 1 / (2 x size) per pixel. With size 4 that
// is 0.125, which gives 0.625 one pixel inside and 0.375 one pixel outside.
TEST(BevelHeightFromCoverage, ChiselHardRisesLinearlyAcrossSizePixelsOnEitherSide)
{
    int const width = 20;
    int const height = 5;
    BevelEffect bevel;
    bevel.technique = BevelTechnique::chisel_hard;
    bevel.size = 4.0f;
    std::vector<float> const h = bevel_height_from_coverage(vertical_edge(width, height, 10), width, height, bevel);
    ASSERT_EQ(h.size(), std::size_t(width * height));
    // The edge sits between columns 9 and 10.
    EXPECT_FLOAT_EQ(h[2 * width + 9], 0.625f);
    EXPECT_FLOAT_EQ(h[2 * width + 10], 0.375f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Signed distance from the edge, positive inside. Column 9 gets 1 and column 10 gets
            // -1. No column gets 0, because the edge lies between two pixels.
            int const depth = x < 10 ? 10 - x : 9 - x;
            EXPECT_FLOAT_EQ(h[std::size_t(y * width + x)], float(test::chisel_profile(depth, 4.0))) << x << "," << y;
        }
    }

    // A half-covered edge pixel mixes the outer (distance 0) and inner
    // (distance 1) heights by its coverage: 0.5 x 0.5 + 0.5 x 0.625.
    std::vector<float> soft = vertical_edge(width, height, 9);
    // Column 9 lies just past an edge at 9, so setting it to half coverage makes it the one soft
    // pixel of each row.
    for (int y = 0; y < height; ++y) {
        soft[std::size_t(y * width + 9)] = 0.5f;
    }
    EXPECT_FLOAT_EQ(bevel_height_from_coverage(soft, width, height, bevel)[2 * width + 9], 0.5625f);
}

// Every row of the plane is the same, so blurring down the columns changes nothing and a single
// line, blurred in one dimension, can serve as the reference for all rows.
TEST(BevelHeightFromCoverage, SmoothAndSoftenedProfilesAreBoxBlursOfTheEdgeOverTheReliefSize)
{
    int const width = 24;
    int const height = 3;
    std::vector<float> const edge = vertical_edge(width, height, 12);
    std::vector<double> edge_line(width, 0.0);
    // The chisel reference is fixed at size 3. Cases that use it must therefore have an effective
    // relief size of 3, whatever their nominal size is.
    std::vector<double> chisel_line(width, 0.0);
    for (int x = 0; x < width; ++x) {
        edge_line[std::size_t(x)] = x < 12 ? 1.0 : 0.0;
        chisel_line[std::size_t(x)] = test::chisel_profile(x < 12 ? 12 - x : 11 - x, 3.0);
    }
    struct Case {
        std::string name;
        BevelTechnique technique;
        float size;
        float soften;
        std::vector<double> start;
        std::vector<int> passes; // box radii, in order
        // Rows in the table below that leave the style out get inner_bevel, so only the other
        // styles have to be spelled out.
        BevelStyle style = BevelStyle::inner_bevel;
    };
    // Emboss and pillow emboss put half the size on each side, so emboss at size 8 expects the
    // passes of size 4, and chisel emboss at size 6 the unblurred size 3 profile. Outer bevel
    // keeps the full size. Softening adds its blur after the technique's own passes, and a
    // negative amount adds none. The pillow row expects an unfolded height, since folding belongs
    // to compute_bevel_height_map.
    std::vector<Case> const cases{
        {"smooth size 1", BevelTechnique::smooth, 1.0f, 0.0f, edge_line, {1}},
        {"smooth size 2", BevelTechnique::smooth, 2.0f, 0.0f, edge_line, {1, 1}},
        {"smooth size 4", BevelTechnique::smooth, 4.0f, 0.0f, edge_line, {2, 2}},
        {"smooth size 7", BevelTechnique::smooth, 7.0f, 0.0f, edge_line, {3, 3}},
        {"smooth size 3.2", BevelTechnique::smooth, 3.2f, 0.0f, edge_line, {1, 1}},
        {"smooth size 2, soften 1", BevelTechnique::smooth, 2.0f, 1.0f, edge_line, {1, 1, 1}},
        {"smooth emboss size 8", BevelTechnique::smooth, 8.0f, 0.0f, edge_line, {2, 2}, BevelStyle::emboss},
        {"smooth pillow emboss size 3", BevelTechnique::smooth, 3.0f, 0.0f, edge_line, {1},
            BevelStyle::pillow_emboss},
        {"smooth outer bevel size 4", BevelTechnique::smooth, 4.0f, 0.0f, edge_line, {2, 2},
            BevelStyle::outer_bevel},
        {"smooth size 1, soften -2", BevelTechnique::smooth, 1.0f, -2.0f, edge_line, {1}},
        {"chisel soft size 3", BevelTechnique::chisel_soft, 3.0f, 0.0f, chisel_line, {1}},
        {"chisel hard size 3, soften 2", BevelTechnique::chisel_hard, 3.0f, 2.0f, chisel_line, {1, 1}},
        {"chisel hard emboss size 6", BevelTechnique::chisel_hard, 6.0f, 0.0f, chisel_line, {},
            BevelStyle::emboss},
    };
    for (Case const& c : cases) {
        // A new effect for each case keeps one row's settings from leaking into the next.
        BevelEffect bevel;
        bevel.technique = c.technique;
        bevel.size = c.size;
        bevel.soften = c.soften;
        bevel.bevel_style = c.style;
        std::vector<double> expected = c.start;
        for (int radius : c.passes) {
            expected = test::box_average_line(expected, radius);
        }
        std::vector<float> const h = bevel_height_from_coverage(edge, width, height, bevel);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                EXPECT_NEAR(h[std::size_t(y * width + x)], expected[std::size_t(x)], 1e-6) << c.name << " at " << x;
            }
        }
    }
}

TEST(BevelHeightFromCoverage, ValuesStayWithinZeroAndOne)
{
    // Coverage beyond 0..1, as a damaged layer might hand in.
    std::vector<float> const plane{-2.0f, 3.0f, 1.0f, 0.0f, 5.0f, -1.0f};
    for (BevelTechnique technique :
         {BevelTechnique::smooth, BevelTechnique::chisel_hard, BevelTechnique::chisel_soft}) {
        BevelEffect bevel;
        bevel.technique = technique;
        // Less than one pixel, so the range has to hold for a very small relief size as well.
        bevel.size = 0.5f;
        for (float v : bevel_height_from_coverage(plane, 3, 2, bevel)) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
    }
}

// An opaque 10x10 square standing at (8, 8), and a mask rect well around it.
struct SquareLayer {
    Layer layer = test::alpha_layer(5, 10, 10, [](int, int) { return std::uint8_t(255); });
    Rect rect{8, 8, 10, 10};
    Rect mask_rect{0, 0, 26, 26};
};

// Turns document coordinates into a row-major index into a plane that covers r. For r = {1, 1, 14,
// 14}, the point (4, 4) gives 3 x 14 + 3 = 45. The point must lie inside r; one to the left of it
// would land in the row above.
std::size_t at(Rect r, int x, int y)
{
    return std::size_t(y - r.y) * std::size_t(r.width) + std::size_t(x - r.x);
}

TEST(BevelHeightMap, CoverageIsTheLayerAlphaWithItsMaskAndPillowFoldsTheHeight)
{
    SquareLayer square;
    PixelBuffer mask_pixels(10, 10, PixelFormat::gray8());
    mask_pixels.clear(255);
    for (int y = 0; y < 10; ++y) {
        mask_pixels.pixel(0, y)[0] = 0;
        // 102 / 255 = 0.4, the coverage expected in document column 9.
        mask_pixels.pixel(1, y)[0] = 102;
    }
    LayerMask mask;
    mask.pixels = mask_pixels;
    // The mask has the same bounds as the square, so mask column 0 falls on document column 8 and
    // column 1 on column 9.
    mask.bounds = square.rect;
    square.layer.set_mask(mask);

    BevelEffect bevel;
    bevel.technique = BevelTechnique::chisel_hard;
    bevel.size = 3.0f;
    StyleMaskEntry const entry = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect,
        square.mask_rect, std::nullopt, bevel, nullptr, nullptr, false);
    ASSERT_EQ(entry.source_coverage.size(), std::size_t(26 * 26));
    EXPECT_FLOAT_EQ(entry.source_coverage[at(square.mask_rect, 8, 12)], 0.0f);
    EXPECT_FLOAT_EQ(entry.source_coverage[at(square.mask_rect, 9, 12)], 0.4f);
    EXPECT_FLOAT_EQ(entry.source_coverage[at(square.mask_rect, 10, 12)], 1.0f);
    EXPECT_FLOAT_EQ(entry.source_coverage[at(square.mask_rect, 7, 12)], 0.0f);
    // The comparison is exact, without tolerance: with contour and texture off, an inner bevel's
    // map must be the plain coverage height with no further arithmetic.
    EXPECT_EQ(entry.values,
        bevel_height_from_coverage(entry.source_coverage, square.mask_rect.width, square.mask_rect.height, bevel));
    // Far inside: full height; far outside: none.
    EXPECT_FLOAT_EQ(entry.values[at(square.mask_rect, 14, 13)], 1.0f);
    EXPECT_FLOAT_EQ(entry.values[at(square.mask_rect, 2, 2)], 0.0f);

    // A pillow turns 0 and 1 into 1 and 0.5 into 0, folding the relief it
    // raises across the edge.
    bevel.bevel_style = BevelStyle::pillow_emboss;
    StyleMaskEntry const pillow = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect,
        square.mask_rect, std::nullopt, bevel, nullptr, nullptr, false);
    EXPECT_EQ(pillow.source_coverage, entry.source_coverage);
    // The raised heights are computed again with the pillow style set, because that style halves
    // the relief size. Folding entry.values, made with the inner bevel, would give different
    // slopes.
    std::vector<float> const raised =
        bevel_height_from_coverage(entry.source_coverage, square.mask_rect.width, square.mask_rect.height, bevel);
    for (std::size_t i = 0; i < entry.values.size(); ++i) {
        EXPECT_FLOAT_EQ(pillow.values[i], std::abs(2.0f * raised[i] - 1.0f));
    }
    // Far inside and far outside both fold to 1; the pillow dips only around the edge.
    EXPECT_FLOAT_EQ(pillow.values[at(square.mask_rect, 14, 13)], 1.0f);
    EXPECT_FLOAT_EQ(pillow.values[at(square.mask_rect, 2, 2)], 1.0f);
}

// Heights from 0 up to the range are stretched over the whole contour table, and heights at or
// above the range take its last entry. The unshaped map serves as input to the expected lookup.
TEST(BevelHeightMap, ShapeContourMapsTheRangeOntoTheWholeCurve)
{
    SquareLayer square;
    BevelEffect bevel;
    bevel.technique = BevelTechnique::chisel_hard;
    bevel.size = 4.0f;
    StyleMaskEntry const plain = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect,
        square.mask_rect, std::nullopt, bevel, nullptr, nullptr, false);

    bevel.use_contour = true;
    bevel.contour.points = {{0.0f, 0.0f}, {255.0f, 128.0f}};
    bevel.contour_range = 0.5f;
    StyleContourLut const table = build_style_contour_lut(bevel.contour);
    StyleMaskEntry const shaped = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect,
        square.mask_rect, std::nullopt, bevel, nullptr, nullptr, false);
    int halves_and_above = 0;
    for (std::size_t i = 0; i < plain.values.size(); ++i) {
        float const h = plain.values[i];
        if (h >= 0.5f) {
            ++halves_and_above;
            EXPECT_FLOAT_EQ(shaped.values[i], float(table[255]) / 255.0f);
        } else {
            // Nearest entry of the table at h / 0.5 of its length.
            int const entry = int(std::floor(double(h) * 2.0 * 255.0 + 0.5));
            EXPECT_FLOAT_EQ(shaped.values[i], float(table[std::size_t(entry)]) / 255.0f) << "height " << h;
        }
    }
    // Makes sure the branch for heights at or above the range was really reached.
    EXPECT_GT(halves_and_above, 0);

    // A linear contour, or the option off, shapes nothing.
    bevel.contour.points = {{0.0f, 0.0f}, {255.0f, 255.0f}};
    // The contour is still on and the range still 0.5, so a linear curve must bypass the range as
    // well. Otherwise a height of 0.25 would be stretched to about 0.5.
    EXPECT_EQ(compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect, square.mask_rect,
                  std::nullopt, bevel, nullptr, nullptr, false)
                  .values,
        plain.values);
}

// The id doubles as the name, so a test needs just one string to refer to its pattern.
PatternStore store_with(std::string const& id, PixelBuffer pixels)
{
    PatternStore store;
    PatternResource resource;
    resource.id = id;
    resource.name = id;
    resource.pixels = std::move(pixels);
    store.patterns.push_back(resource);
    return store;
}

// With one colour everywhere, the brightness is the same whichever texel is sampled, so scaling
// and smoothing cannot alter it. Alpha runs 0, 40, 80 across the columns and would show up as
// stripes if it were used.
PixelBuffer uniform_pattern(int r, int g, int b)
{
    PixelBuffer pixels(3, 2, PixelFormat::rgba8());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = std::uint8_t(r);
            p[1] = std::uint8_t(g);
            p[2] = std::uint8_t(b);
            p[3] = std::uint8_t(40 * x); // alpha plays no part
        }
    }
    return pixels;
}

// A pattern darker than mid grey raises the surface and a brighter one lowers it, in proportion to
// depth. Here the relief is 0.5 - 0.3846 = 0.1154; at depth 1 and full weight that adds 0.346, so
// a height of 1 becomes about 1.346. Textured heights are not limited to 0..1.
TEST(BevelHeightMap, TextureLiftsTheHeightByThePatternsBrightness)
{
    SquareLayer square;
    BevelEffect bevel;
    bevel.size = 3.0f;
    StyleMaskEntry const plain = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect,
        square.mask_rect, std::nullopt, bevel, nullptr, nullptr, false);
    PatternStore const store = store_with("tex", uniform_pattern(51, 102, 204));
    // Luminance of the pattern colour: (299 x 51 + 590 x 102 + 111 x 204) / 255000.
    double const lum = 98073.0 / 255000.0;

    struct Case {
        std::string name;
        BevelStyle style;
        bool invert;
        float depth;
        float scale;
    };
    for (Case const& c : {Case{"inner", BevelStyle::inner_bevel, false, 1.0f, 1.0f},
             Case{"inner inverted", BevelStyle::inner_bevel, true, 0.5f, 1.0f},
             Case{"emboss, negative depth", BevelStyle::emboss, false, -2.0f, 1.0f},
             Case{"outer, scale 0.5", BevelStyle::outer_bevel, false, 1.0f, 0.5f},
             Case{"outer, scale 1.7", BevelStyle::outer_bevel, true, 1.0f, 1.7f}}) {
        bevel.bevel_style = c.style;
        // The previous case left the texture on. The base is also rebuilt for each case because
        // the style changes the height itself.
        bevel.use_texture = false;
        StyleMaskEntry const base = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect,
            square.mask_rect, std::nullopt, bevel, &store, nullptr, false);
        bevel.use_texture = true;
        bevel.texture_pattern_id = "tex";
        bevel.texture_invert = c.invert;
        bevel.texture_depth = c.depth;
        bevel.texture_scale = c.scale;
        StyleMaskEntry const textured = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect,
            square.mask_rect, std::nullopt, bevel, &store, nullptr, false);
        double const relief = c.invert ? lum - 0.5 : 0.5 - lum;
        for (std::size_t i = 0; i < base.values.size(); ++i) {
            double const h = base.values[i];
            // An inner bevel carries the texture wherever the layer covers. The other styles carry
            // it only on the slope: the weight is 1 at h = 0.5, 0.5 at h = 0.75, and 0 on flat
            // ground at 0 or 1.
            double weight = c.style == BevelStyle::inner_bevel ? base.source_coverage[i]
                                                               : 1.0 - std::abs(2.0 * h - 1.0);
            // The factor 3 is fixed and only happens to equal the bevel size here; the stripes
            // test uses size 2 with the same factor.
            double const expected = h + relief * c.depth * 3.0 * weight;
            EXPECT_NEAR(textured.values[i], expected, 1e-5) << c.name << " at " << i;
        }
        EXPECT_EQ(textured.source_coverage, base.source_coverage);
        EXPECT_NE(textured.values, base.values) << c.name;
    }

    // Depth 0, a missing pattern, no store or the option off change nothing.
    bevel.bevel_style = BevelStyle::inner_bevel;
    // The loop ends with an outer bevel at scale 1.7, so both are put back before comparing with
    // plain. The texture stays on, which means the unchanged results below come from the depth or
    // the pattern.
    bevel.texture_scale = 1.0f;
    bevel.texture_depth = 0.0f;
    EXPECT_EQ(compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect, square.mask_rect,
                  std::nullopt, bevel, &store, nullptr, false)
                  .values,
        plain.values);
    // Depth is non-zero again, so only the unusable pattern can be the reason that nothing
    // changes.
    bevel.texture_depth = 1.0f;
    PatternStore const empty_pattern = store_with("tex", PixelBuffer(0, 0, PixelFormat::rgba8()));
    // The cast gives all three tuples the same type. A bare nullptr would make the list's types
    // differ, and the loop would not compile.
    for (auto const& [name, patterns, id] :
         {std::tuple{"unknown id", &store, "other"}, std::tuple{"no store", static_cast<PatternStore const*>(nullptr), "tex"},
             std::tuple{"empty pattern", &empty_pattern, "tex"}}) {
        bevel.texture_pattern_id = id;
        EXPECT_EQ(compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect, square.mask_rect,
                      std::nullopt, bevel, patterns, nullptr, false)
                      .values,
            plain.values)
            << name;
    }
}

// Shows where the pattern lands, which a uniform colour cannot. Only document columns 4 to 11 are
// covered, and there the heights alternately move by 1/6 x 0.25 x 3 = 0.125 down and up.
TEST(BevelHeightMap, TextureFollowsThePatternGridAndIsSmoothed)
{
    // Black and white columns, one texel each, at 100 %: texel (0, 0) at
    // the origin, so even document columns are black (+0.5), odd ones white
    // (-0.5). Smoothed along rows a black column takes two white neighbours
    // (-1/6) and a white one two black (+1/6); the mask rect's end columns
    // average two samples (0). Columns then change nothing.
    Layer layer = test::alpha_layer(5, 8, 8, [](int, int) { return std::uint8_t(255); });
    Rect const rect{4, 4, 8, 8};
    Rect const mask_rect{1, 1, 14, 14};
    PixelBuffer stripes(2, 1, PixelFormat::rgb8());
    stripes.clear(0);
    std::uint8_t* white = stripes.pixel(1, 0);
    white[0] = white[1] = white[2] = 255;
    PatternStore const store = store_with("stripes", stripes);
    BevelEffect bevel;
    bevel.size = 2.0f;
    bevel.bevel_style = BevelStyle::inner_bevel;
    StyleMaskEntry const base =
        compute_bevel_height_map(layer.pixels(), layer, rect, mask_rect, std::nullopt, bevel, &store, nullptr, false);
    bevel.use_texture = true;
    bevel.texture_pattern_id = "stripes";
    bevel.texture_depth = 0.25f;
    bevel.texture_link_with_layer = false;

    // Captures by reference, so each call sees the bevel and layer as last changed. The shift is
    // the number of pixels the grid is expected to have moved to the right.
    auto check = [&](double shift, std::string const& name) {
        StyleMaskEntry const textured = compute_bevel_height_map(
            layer.pixels(), layer, rect, mask_rect, std::nullopt, bevel, &store, nullptr, false);
        for (int y = mask_rect.y; y < mask_rect.y + mask_rect.height; ++y) {
            for (int x = mask_rect.x; x < mask_rect.x + mask_rect.width; ++x) {
                double relief = 0.0;
                if (x > mask_rect.x && x < mask_rect.x + mask_rect.width - 1) {
                    // In C++ the remainder takes the sign of the dividend, so -1 % 2 is -1. Adding
                    // 2 and reducing again gives 1, which keeps the parity right for columns left
                    // of the shifted origin.
                    bool const black = (((x - int(shift)) % 2) + 2) % 2 == 0;
                    relief = black ? -1.0 / 6.0 : 1.0 / 6.0;
                }
                std::size_t const i = at(mask_rect, x, y);
                double const expected = base.values[i] + relief * 0.25 * 3.0 * base.source_coverage[i];
                EXPECT_NEAR(textured.values[i], expected, 1e-6) << name << " at " << x << "," << y;
            }
        }
    };
    check(0.0, "phase 0");
    // A phase of one pixel moves the grid by one.
    bevel.texture_phase_x = 1.0f;
    check(1.0, "phase 1");
    // Linked with the layer, the layer's reference point moves it as well.
    bevel.texture_link_with_layer = true;
    // Phase and reference point add up to 2. The stripes repeat every two pixels, so black returns
    // to the even columns, which tells this result apart from the phase alone.
    set_layer_effects_reference_point(layer, 1.0, 0.0);
    check(2.0, "phase 1 and reference point 1");
}

// For this style the coverage comes from the strokes instead of the layer's alpha. Each enabled
// stroke's mask is scaled by its opacity and laid over those before it in the list.
TEST(BevelHeightMap, StrokeEmbossRaisesTheEnabledStrokesLaidOverOneAnother)
{
    SquareLayer square;
    BevelEffect bevel;
    bevel.bevel_style = BevelStyle::stroke_emboss;
    bevel.size = 2.0f;
    StrokeEffect wide;
    wide.size = 3.0f;
    wide.opacity = 0.5f;
    StrokeEffect inner;
    inner.size = 2.0f;
    inner.position = StrokePosition::inside;
    inner.opacity = 0.8f;
    StrokeEffect disabled;
    disabled.enabled = false;
    disabled.size = 9.0f;
    StrokeEffect empty;
    empty.size = 0.0f;
    std::vector<StrokeEffect> const strokes{wide, disabled, inner, empty};

    StyleMaskEntry const entry = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect,
        square.mask_rect, std::nullopt, bevel, nullptr, &strokes, true);
    // Hand values: 2 pixels out the wide stroke covers fully (x 0.5); 5
    // out nothing; inside, 1 and 2 deep the inner stroke (0.8), 4 deep
    // nothing. The corner pixel at (6, 6) is 2.83 out: full.
    Rect const m = square.mask_rect;
    EXPECT_FLOAT_EQ(entry.source_coverage[at(m, 6, 12)], 0.5f);
    EXPECT_FLOAT_EQ(entry.source_coverage[at(m, 6, 6)], 0.5f);
    EXPECT_FLOAT_EQ(entry.source_coverage[at(m, 3, 12)], 0.0f);
    EXPECT_FLOAT_EQ(entry.source_coverage[at(m, 8, 12)], 0.8f);
    EXPECT_FLOAT_EQ(entry.source_coverage[at(m, 9, 12)], 0.8f);
    EXPECT_FLOAT_EQ(entry.source_coverage[at(m, 11, 12)], 0.0f);

    // In general: the strokes' masks combined in list order.
    std::vector<float> const a = compute_stroke_mask(square.layer.pixels(), square.layer, square.rect, m,
        StrokePosition::outside, std::nullopt, 3.0f, true);
    std::vector<float> const b = compute_stroke_mask(square.layer.pixels(), square.layer, square.rect, m,
        StrokePosition::inside, std::nullopt, 2.0f, true);
    for (std::size_t i = 0; i < a.size(); ++i) {
        float const first = a[i] * 0.5f;
        float const second = b[i] * 0.8f;
        // The later stroke covers the earlier one rather than adding to it. Where both masks were
        // full, the result would be 0.5 x 0.2 + 0.8 = 0.9, not 1.3, so coverage stays within 1.
        EXPECT_FLOAT_EQ(entry.source_coverage[i], first * (1.0f - second) + second);
    }
    EXPECT_EQ(entry.values, bevel_height_from_coverage(entry.source_coverage, m.width, m.height, bevel));

    // No strokes, or none enabled: no coverage at all.
    std::vector<StrokeEffect> const off{disabled, empty};
    for (std::vector<StrokeEffect> const* list : {static_cast<std::vector<StrokeEffect> const*>(nullptr), &off}) {
        StyleMaskEntry const none = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect, m,
            std::nullopt, bevel, nullptr, list, true);
        for (float v : none.source_coverage) {
            EXPECT_EQ(v, 0.0f);
        }
    }
}

TEST(BevelHeightMap, StrokeEmbossTakesTheGradientsOpacity)
{
    // A gradient stroke whose opacity falls from 1 at the left of its rect
    // to 0 at the right: its relief fades the same way.
    SquareLayer square;
    StrokeEffect stroke;
    stroke.size = 2.0f;
    stroke.fill_type = StrokeFillType::gradient;
    stroke.gradient.opacity_stops = {{0.0f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.5f}};
    stroke.gradient.angle = 0.0f;
    // Without alignment to the layer, the gradient spans the stroke's own box, which is what the
    // expected values below use.
    stroke.gradient.align_with_layer = false;
    std::vector<StrokeEffect> const strokes{stroke};
    BevelEffect bevel;
    bevel.bevel_style = BevelStyle::stroke_emboss;
    Rect const m = square.mask_rect;
    StyleMaskEntry const entry = compute_bevel_height_map(square.layer.pixels(), square.layer, square.rect, m,
        std::nullopt, bevel, nullptr, &strokes, true);
    std::vector<float> const mask = compute_stroke_mask(square.layer.pixels(), square.layer, square.rect, m,
        StrokePosition::outside, std::nullopt, 2.0f, true);
    // The stroke's own box is the square grown by 3, one pixel more than the stroke size of 2. A
    // different margin would shift every gradient position and so the expected opacity.
    Rect const own = outset_rect(square.rect, 3);
    for (int y = m.y; y < m.y + m.height; ++y) {
        for (int x = m.x; x < m.x + m.width; ++x) {
            float const b = mask[at(m, x, y)];
            float const expected =
                b > 0.0f ? b * gradient_stop_opacity(stroke.gradient, gradient_position(stroke.gradient, own, x, y))
                         : 0.0f;
            EXPECT_FLOAT_EQ(entry.source_coverage[at(m, x, y)], expected) << x << "," << y;
        }
    }
    // Columns 6 and 19 both lie two pixels outside the square, on opposite sides, so the stroke
    // covers them alike and the difference comes from the gradient.
    EXPECT_GT(entry.source_coverage[at(m, 6, 12)], entry.source_coverage[at(m, 19, 12)]);
}

} // namespace
} // namespace velmor

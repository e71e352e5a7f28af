#include "render/effects/bevel_emboss.h"

#include "render/cache/style_mask_cache.h"

#include "tests/render/effects/bevel_test_support.h"
#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmor {
namespace {

using namespace render_detail;

using test::Drawn;
using test::DrawnMap;

constexpr RgbColor highlight_color{250, 240, 200};
constexpr RgbColor shadow_color{10, 20, 60};

BevelEffect bevel_with(BevelStyle style, BevelTechnique technique, float size)
{
    BevelEffect bevel;
    bevel.bevel_style = style;
    bevel.technique = technique;
    bevel.size = size;
    bevel.highlight_color = highlight_color;
    bevel.shadow_color = shadow_color;
    return bevel;
}

struct Scene {
    Layer layer;
    Rect layer_rect;
    Rect document;
    PatternStore const* patterns = nullptr;
    std::vector<StrokeEffect> const* strokes = nullptr;
};

// Everything one bevel draws over the scene's document, gathered from bands
// of `band_height` rows (0: one render) and, when given, tiles `tile_width`
// wide. Each pixel is written at most once and only inside its part.
DrawnMap draw(Scene const& scene, BevelEffect const& bevel, int band_height = 0,
    StyleMaskProvider const* provider = nullptr, int tile_width = 0)
{
    DrawnMap drawn;
    Rect const document = scene.document;
    int const step = band_height > 0 ? band_height : document.height;
    int const across = tile_width > 0 ? tile_width : document.width;
    for (int top = document.y; top < document.y + document.height; top += step) {
        for (int left = document.x; left < document.x + document.width; left += across) {
            Rect const part{left, top, std::min(across, document.x + document.width - left),
                std::min(step, document.y + document.height - top)};
            render_bevel_emboss(
                [&](int x, int y, RgbColor color, BlendMode mode, float amount) {
                    EXPECT_TRUE(part.contains(x, y));
                    EXPECT_FALSE(drawn.contains({x, y}));
                    drawn[{x, y}] = Drawn{color, mode, amount};
                },
                scene.layer, scene.layer.pixels(), part, scene.layer_rect, bevel, std::nullopt, provider, 0,
                scene.patterns, scene.strokes);
        }
    }
    return drawn;
}

// Signed amount at a pixel: highlight positive, shadow negative, 0 untouched.
float lit(DrawnMap const& drawn, int x, int y)
{
    auto const it = drawn.find({x, y});
    if (it == drawn.end()) {
        return 0.0f;
    }
    return it->second.color == highlight_color ? it->second.amount : -it->second.amount;
}

// An opaque 24x24 square at (10, 10) in a 44x44 document.
Scene square_scene()
{
    return Scene{test::alpha_layer(7, 24, 24, [](int, int) { return std::uint8_t(255); }), Rect{10, 10, 24, 24},
        Rect{0, 0, 44, 44}};
}

// The shade of a pixel on a row of even height (no vertical slope) whose
// left neighbour stands `difference` higher than its right one, under the
// default light (angle 120, altitude 30) with steepness k, worked out in
// double: twice the change in lighting from flat ground.
double shade_for_left_to_right_difference(double difference, double k)
{
    double const pi = 3.14159265358979;
    double const t = (180.0 - 120.0) * pi / 180.0;
    double const e = 30.0 * pi / 180.0;
    double const lx = -std::cos(t) * std::cos(e);
    double const lz = std::sin(e);
    double const gx = k * difference;
    double const z = std::sqrt(gx * gx + 1.0);
    return 2.0 * (gx / z * lx + (1.0 / z - 1.0) * lz);
}

TEST(BevelLight, AngleAndAltitudePlaceTheLight)
{
    BevelLight const upper_left = bevel_light(120.0f, 30.0f);
    EXPECT_NEAR(upper_left.x, -0.5 * std::cos(3.14159265358979 / 6.0), 1e-6);
    EXPECT_NEAR(upper_left.y, -std::sin(3.14159265358979 / 3.0) * std::cos(3.14159265358979 / 6.0), 1e-6);
    EXPECT_NEAR(upper_left.z, 0.5, 1e-6);
    BevelLight const overhead = bevel_light(120.0f, 90.0f);
    EXPECT_NEAR(overhead.x, 0.0, 1e-6);
    EXPECT_NEAR(overhead.y, 0.0, 1e-6);
    EXPECT_FLOAT_EQ(overhead.z, 1.0f);
    // Altitudes outside 0..90 act as the nearer bound.
    EXPECT_EQ(bevel_light(120.0f, 135.0f).z, overhead.z);
    EXPECT_EQ(bevel_light(120.0f, -20.0f).x, bevel_light(120.0f, 0.0f).x);
    EXPECT_EQ(bevel_light(120.0f, -20.0f).z, 0.0f);
    // Angle 0: from the right, level with the layer.
    EXPECT_NEAR(bevel_light(0.0f, 0.0f).x, 1.0, 1e-6);
    EXPECT_NEAR(bevel_light(0.0f, 0.0f).y, 0.0, 1e-6);
}

TEST(BevelEmboss, InnerBevelLightsTheEdgesFacingTheLight)
{
    Scene const scene = square_scene();
    BevelEffect bevel = bevel_with(BevelStyle::inner_bevel, BevelTechnique::smooth, 4.0f);
    for (bool up : {true, false}) {
        bevel.direction_up = up;
        DrawnMap const drawn = draw(scene, bevel);
        float const towards = up ? 1.0f : -1.0f;
        // Left and top inside edges, then right and bottom ones.
        EXPECT_GT(lit(drawn, 11, 22) * towards, 0.0f) << "up " << up;
        EXPECT_GT(lit(drawn, 22, 11) * towards, 0.0f) << "up " << up;
        EXPECT_LT(lit(drawn, 32, 22) * towards, 0.0f) << "up " << up;
        EXPECT_LT(lit(drawn, 22, 32) * towards, 0.0f) << "up " << up;
        // Flat ground far from the edges gets neither.
        EXPECT_EQ(lit(drawn, 22, 22), 0.0f);
        EXPECT_FALSE(drawn.contains({21, 21}));
        // Blend modes of the record.
        auto const highlighted = drawn.find(up ? std::pair{11, 22} : std::pair{32, 22});
        ASSERT_NE(highlighted, drawn.end());
        EXPECT_EQ(highlighted->second.mode, BlendMode::screen);
        auto const shaded = drawn.find(up ? std::pair{32, 22} : std::pair{11, 22});
        ASSERT_NE(shaded, drawn.end());
        EXPECT_EQ(shaded->second.mode, BlendMode::multiply);
    }
}

TEST(BevelEmboss, AnOverheadLightOnlyShadesSlopes)
{
    Scene const scene = square_scene();
    BevelEffect bevel = bevel_with(BevelStyle::inner_bevel, BevelTechnique::chisel_hard, 4.0f);
    bevel.altitude = 90.0f;
    DrawnMap const drawn = draw(scene, bevel);
    ASSERT_FALSE(drawn.empty());
    for (auto const& [point, value] : drawn) {
        EXPECT_EQ(value.color, shadow_color) << point.first << "," << point.second;
    }
    // On the middle row: twice nz - 1 of the 0.125-per-pixel slope, which
    // stands half the size high over its two-pixel difference.
    double const k = 4.0 / 2.0;
    double const gx = k * 0.25;
    EXPECT_NEAR(lit(drawn, 12, 22), -2.0 * (1.0 - 1.0 / std::sqrt(gx * gx + 1.0)) * 0.75, 1e-5);
}

TEST(BevelEmboss, TechniquesGiveTheirOwnProfiles)
{
    Scene const scene = square_scene();
    // The middle row y = 22 of the height map, which starts at x = 3 (7
    // pixels left of the layer); the left edge lies between x = 9 and 10.
    // Only the left half is read, so the right edge plays no part.
    auto height_line = [](BevelTechnique technique) {
        std::vector<double> line(24, 0.0);
        for (int i = 0; i < 24; ++i) {
            int const x = i + 3;
            line[std::size_t(i)] = technique == BevelTechnique::smooth
                ? (x >= 10 ? 1.0 : 0.0)
                : test::chisel_profile(x >= 10 ? x - 9 : x - 10, 2.0);
        }
        // An emboss of size 4 rises 2 pixels on each side of the edge.
        // Smooth: box passes of 1 and 1; chisel soft: one of 1.
        std::vector<int> const passes = technique == BevelTechnique::smooth ? std::vector<int>{1, 1}
            : technique == BevelTechnique::chisel_soft                       ? std::vector<int>{1}
                                                                             : std::vector<int>{};
        for (int radius : passes) {
            line = test::box_average_line(line, radius);
        }
        return line;
    };
    std::map<BevelTechnique, DrawnMap> drawn;
    for (BevelTechnique technique :
         {BevelTechnique::chisel_hard, BevelTechnique::chisel_soft, BevelTechnique::smooth}) {
        drawn[technique] = draw(scene, bevel_with(BevelStyle::emboss, technique, 4.0f));
        std::vector<double> const h = height_line(technique);
        for (int x = 4; x <= 16; ++x) {
            double const difference = h[std::size_t(x - 4)] - h[std::size_t(x - 2)];
            double const expected = shade_for_left_to_right_difference(difference, 2.0 / 2.0) * 0.75;
            EXPECT_NEAR(lit(drawn[technique], x, 22), expected, 1e-5)
                << "technique " << int(technique) << " at " << x;
        }
    }
    // The hard chisel's even slope: equal light one pixel either side of
    // the edge and again two pixels out, where the smooth and soft profiles
    // curve differently.
    DrawnMap const& hard = drawn[BevelTechnique::chisel_hard];
    EXPECT_FLOAT_EQ(lit(hard, 9, 22), lit(hard, 10, 22));
    EXPECT_FLOAT_EQ(lit(hard, 8, 22), lit(hard, 11, 22));
    EXPECT_NE(lit(drawn[BevelTechnique::smooth], 9, 22), lit(hard, 9, 22));
    EXPECT_NE(lit(drawn[BevelTechnique::chisel_soft], 10, 22), lit(hard, 10, 22));
}

TEST(BevelEmboss, EachStyleDrawsOnItsSideOfTheEdge)
{
    Scene const scene = square_scene();
    struct Case {
        BevelStyle style;
        bool inside;
        bool outside;
    };
    for (Case const c : {Case{BevelStyle::inner_bevel, true, false}, Case{BevelStyle::outer_bevel, false, true},
             Case{BevelStyle::emboss, true, true}, Case{BevelStyle::pillow_emboss, true, true}}) {
        for (BevelTechnique technique : {BevelTechnique::smooth, BevelTechnique::chisel_hard}) {
            DrawnMap const drawn = draw(scene, bevel_with(c.style, technique, 5.0f));
            int inside = 0;
            int outside = 0;
            for (auto const& [point, value] : drawn) {
                (scene.layer_rect.contains(point.first, point.second) ? inside : outside) += 1;
                // Never further out than the size and one pixel of slope.
                EXPECT_TRUE(outset_rect(scene.layer_rect, 6).contains(point.first, point.second));
            }
            EXPECT_EQ(inside > 0, c.inside) << "style " << int(c.style);
            EXPECT_EQ(outside > 0, c.outside) << "style " << int(c.style);
        }
    }
    // A pillow emboss lights the outer side like an inner bevel and the inner
    // side the other way round: the left edge's outside is shaded.
    DrawnMap const pillow = draw(scene, bevel_with(BevelStyle::pillow_emboss, BevelTechnique::smooth, 5.0f));
    DrawnMap const emboss = draw(scene, bevel_with(BevelStyle::emboss, BevelTechnique::smooth, 5.0f));
    EXPECT_GT(lit(emboss, 8, 22), 0.0f);
    EXPECT_LT(lit(pillow, 8, 22), 0.0f);
    EXPECT_GT(lit(pillow, 12, 22), 0.0f);
}

TEST(BevelEmboss, DisabledEmptyOrInvisibleBevelsDrawNothing)
{
    Scene scene = square_scene();
    std::vector<std::pair<std::string, std::function<void(BevelEffect&)>>> const nothing{
        {"disabled", [](BevelEffect& b) { b.enabled = false; }},
        {"size 0", [](BevelEffect& b) { b.size = 0.0f; }},
        {"negative size", [](BevelEffect& b) { b.size = -3.0f; }},
        {"both opacities 0", [](BevelEffect& b) { b.highlight_opacity = b.shadow_opacity = 0.0f; }},
        {"unknown style", [](BevelEffect& b) { b.bevel_style = BevelStyle(9); }},
        {"stroke emboss without strokes", [](BevelEffect& b) { b.bevel_style = BevelStyle::stroke_emboss; }},
    };
    for (auto const& [name, change] : nothing) {
        for (BevelStyle style : {BevelStyle::inner_bevel, BevelStyle::emboss}) {
            BevelEffect bevel = bevel_with(style, BevelTechnique::smooth, 4.0f);
            change(bevel);
            EXPECT_TRUE(draw(scene, bevel).empty()) << name;
        }
    }
    // Opacity 0 on one side only keeps the other.
    BevelEffect only_shadow = bevel_with(BevelStyle::inner_bevel, BevelTechnique::smooth, 4.0f);
    only_shadow.highlight_opacity = 0.0f;
    DrawnMap const drawn = draw(scene, only_shadow);
    ASSERT_FALSE(drawn.empty());
    for (auto const& [point, value] : drawn) {
        EXPECT_EQ(value.color, shadow_color);
    }
    // A render rect away from the layer draws nothing either.
    scene.document = Rect{60, 60, 10, 10};
    EXPECT_TRUE(draw(scene, bevel_with(BevelStyle::emboss, BevelTechnique::smooth, 4.0f)).empty());
}

TEST(BevelEmboss, OpacitiesScaleTheAmounts)
{
    Scene scene = square_scene();
    BevelEffect bevel = bevel_with(BevelStyle::inner_bevel, BevelTechnique::chisel_hard, 4.0f);
    DrawnMap const full = draw(scene, bevel);
    bevel.highlight_opacity = 0.375f;
    bevel.shadow_opacity = 0.25f;
    scene.layer.set_opacity(0.5f);
    DrawnMap const faint = draw(scene, bevel);
    ASSERT_EQ(faint.size(), full.size());
    for (auto const& [point, value] : full) {
        float const factor = value.color == highlight_color ? 0.5f * 0.5f : 0.25f / 0.75f * 0.5f;
        EXPECT_NEAR(faint.at(point).amount, value.amount * factor, 1e-6) << point.first << "," << point.second;
    }
}

// Linear Burn and Linear Dodge take their amount inside the blend: the
// colour is faded toward white (burn) or black (dodge) by the amount and
// drawn at the layer's opacity; the other modes keep the colour and amount.
TEST(BevelEmboss, LinearBurnAndDodgeFadeTheColourByTheAmount)
{
    Scene scene = square_scene();
    scene.layer.set_opacity(0.5f);
    BevelEffect bevel = bevel_with(BevelStyle::inner_bevel, BevelTechnique::chisel_hard, 4.0f);
    DrawnMap const plain = draw(scene, bevel);
    bevel.highlight_blend_mode = BlendMode::linear_dodge;
    bevel.shadow_blend_mode = BlendMode::linear_burn;
    DrawnMap const faded = draw(scene, bevel);
    ASSERT_EQ(faded.size(), plain.size());
    bool saw_highlight = false;
    bool saw_shadow = false;
    for (auto const& [point, value] : plain) {
        Drawn const& got = faded.at(point);
        bool const highlight = value.color == highlight_color;
        saw_highlight = saw_highlight || highlight;
        saw_shadow = saw_shadow || !highlight;
        float const f = value.amount / 0.5f;
        float const neutral = highlight ? 0.0f : 255.0f;
        RgbColor const c = value.color;
        auto toward = [&](std::uint8_t v) { return std::uint8_t(std::lround(neutral + (float(v) - neutral) * f)); };
        EXPECT_EQ(got.color, (RgbColor{toward(c.r), toward(c.g), toward(c.b)})) << point.first << "," << point.second;
        EXPECT_FLOAT_EQ(got.amount, 0.5f);
        EXPECT_EQ(got.mode, highlight ? BlendMode::linear_dodge : BlendMode::linear_burn);
    }
    EXPECT_TRUE(saw_highlight);
    EXPECT_TRUE(saw_shadow);
}

TEST(BevelEmboss, StrokeEmbossRaisesTheStrokeAndNeedsAnEnabledOne)
{
    Scene scene = square_scene();
    BevelEffect const bevel = bevel_with(BevelStyle::stroke_emboss, BevelTechnique::smooth, 3.0f);
    StrokeEffect stroke;
    stroke.size = 3.0f;
    StrokeEffect disabled = stroke;
    disabled.enabled = false;
    StrokeEffect transparent = stroke;
    transparent.opacity = 0.0f;
    std::vector<StrokeEffect> const unusable{disabled, transparent};
    scene.strokes = &unusable;
    EXPECT_TRUE(draw(scene, bevel).empty());

    std::vector<StrokeEffect> const strokes{disabled, stroke};
    scene.strokes = &strokes;
    DrawnMap const drawn = draw(scene, bevel);
    ASSERT_FALSE(drawn.empty());
    double furthest = 0.0;
    for (auto const& [point, value] : drawn) {
        auto const [x, y] = point;
        // Only where the outside stroke covers: outside the square, less
        // than four pixels (three and one of edge) from it.
        EXPECT_FALSE(scene.layer_rect.contains(x, y));
        int const dx = x < 10 ? 10 - x : (x > 33 ? x - 33 : 0);
        int const dy = y < 10 ? 10 - y : (y > 33 ? y - 33 : 0);
        double const distance = std::sqrt(double(dx * dx + dy * dy));
        EXPECT_LT(distance, 4.0) << x << "," << y;
        furthest = std::max(furthest, distance);
    }
    // The relief reaches the stroke's outer edge.
    EXPECT_GE(furthest, 3.0);
    EXPECT_NE(lit(drawn, 7, 22), 0.0f);
}

TEST(BevelEmboss, GlossContourRemapsTheShade)
{
    Scene const scene = square_scene();
    BevelEffect bevel = bevel_with(BevelStyle::inner_bevel, BevelTechnique::smooth, 4.0f);
    DrawnMap const plain = draw(scene, bevel);
    // An inverted gloss turns highlights into shadows and back; read with
    // interpolation, flat ground (shade 0, the table's middle) stays unlit.
    bevel.gloss_contour.points = {{0.0f, 255.0f}, {255.0f, 0.0f}};
    bevel.gloss_anti_aliased = true;
    StyleContourLut const table = build_style_contour_lut(bevel.gloss_contour);
    ASSERT_EQ(table[127], 128);
    ASSERT_EQ(table[128], 127);
    DrawnMap const inverted = draw(scene, bevel);
    EXPECT_LT(lit(inverted, 11, 22), 0.0f);
    EXPECT_GT(lit(inverted, 32, 22), 0.0f);
    EXPECT_EQ(lit(inverted, 22, 22), 0.0f);
    for (auto const& [point, value] : plain) {
        EXPECT_NEAR(lit(inverted, point.first, point.second), -lit(plain, point.first, point.second), 0.01)
            << point.first << "," << point.second;
    }
    // A linear contour changes nothing.
    bevel.gloss_contour.points = {{0.0f, 0.0f}, {255.0f, 255.0f}};
    EXPECT_EQ(draw(scene, bevel), plain);
}

TEST(BevelEmboss, ATextureWithoutItsPatternDrawsAsWithoutTexture)
{
    Scene scene = square_scene();
    BevelEffect bevel = bevel_with(BevelStyle::emboss, BevelTechnique::smooth, 4.0f);
    DrawnMap const plain = draw(scene, bevel);
    bevel.use_texture = true;
    bevel.texture_pattern_id = "missing";
    PatternStore store;
    PatternResource noise;
    noise.id = "noise";
    noise.pixels = PixelBuffer(5, 3, PixelFormat::rgb8());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            std::uint8_t* p = noise.pixels.pixel(x, y);
            p[0] = p[1] = p[2] = std::uint8_t((x * 97 + y * 53) % 256);
        }
    }
    store.patterns.push_back(noise);
    EXPECT_EQ(draw(scene, bevel), plain);
    scene.patterns = &store;
    EXPECT_EQ(draw(scene, bevel), plain);
    bevel.texture_pattern_id = "noise";
    EXPECT_NE(draw(scene, bevel), plain);
}

TEST(BevelEmboss, LayerMaskHidesTheBevelOnlyWhenTheStyleSaysSo)
{
    Scene scene = square_scene();
    PixelBuffer mask_pixels(44, 44, PixelFormat::gray8());
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 44; ++x) {
            mask_pixels.pixel(x, y)[0] = x < 22 ? 0 : 255;
        }
    }
    LayerMask mask;
    mask.pixels = mask_pixels;
    mask.bounds = Rect{0, 0, 44, 44};
    scene.layer.set_mask(mask);
    BevelEffect const bevel = bevel_with(BevelStyle::outer_bevel, BevelTechnique::smooth, 4.0f);
    auto drawn_left_of_mask_edge = [&] {
        int count = 0;
        for (auto const& [point, value] : draw(scene, bevel)) {
            count += point.first < 22 ? 1 : 0;
        }
        return count;
    };
    // Without the option the mask only cuts the shape: the outer bevel
    // follows the cut, drawing into the hidden half.
    EXPECT_GT(drawn_left_of_mask_edge(), 0);
    scene.layer.layer_style().mask_hides_effects = true;
    EXPECT_EQ(drawn_left_of_mask_edge(), 0);
}

TEST(BevelEmboss, FollowsTheGivenPixelsAndMaskPlacement)
{
    // The pixels drawn for the layer (a substitute, say) shape the bevel,
    // not the layer's own; a mask placement moves the mask that hides it.
    Scene scene = square_scene();
    Layer const blank = test::alpha_layer(7, 24, 24, [](int, int) { return std::uint8_t(0); });
    BevelEffect bevel = bevel_with(BevelStyle::inner_bevel, BevelTechnique::smooth, 4.0f);
    DrawnMap own;
    render_bevel_emboss([&](int x, int y, RgbColor c, BlendMode m, float a) { own[{x, y}] = Drawn{c, m, a}; },
        blank, scene.layer.pixels(), scene.document, scene.layer_rect, bevel, std::nullopt, nullptr, 0, nullptr,
        nullptr);
    EXPECT_EQ(own, draw(scene, bevel));

    PixelBuffer hidden(10, 44, PixelFormat::gray8());
    hidden.clear(0);
    LayerMask mask;
    mask.pixels = hidden;
    mask.bounds = Rect{0, 0, 10, 44}; // left of the square, hiding nothing of it
    scene.layer.set_mask(mask);
    scene.layer.layer_style().mask_hides_effects = true;
    DrawnMap const unmoved = draw(scene, bevel);
    EXPECT_EQ(unmoved, own);
    // Placed over the square's left part, it cuts the shape there: the
    // bevel follows the new left edge at x = 18.
    DrawnMap moved;
    render_bevel_emboss([&](int x, int y, RgbColor c, BlendMode m, float a) { moved[{x, y}] = Drawn{c, m, a}; },
        scene.layer, scene.layer.pixels(), scene.document, scene.layer_rect, bevel, Rect{8, 0, 10, 44}, nullptr, 0,
        nullptr, nullptr);
    ASSERT_FALSE(moved.empty());
    for (auto const& [point, value] : moved) {
        EXPECT_GE(point.first, 18) << point.first << "," << point.second;
    }
    EXPECT_TRUE(moved.contains({32, 22}));
    EXPECT_GT(lit(moved, 18, 22), 0.0f);
    EXPECT_EQ(lit(unmoved, 18, 22), 0.0f);
}

// A soft blob with a hole and a ragged edge, at (20, 18), far enough from
// the document's edges for every effect rect to be cached.
Scene soft_scene()
{
    Layer layer = test::alpha_layer(9, 30, 22, [](int x, int y) {
        double const dx = x - 14.5;
        double const dy = y - 10.5;
        double const r = std::sqrt(dx * dx + dy * dy);
        if (r < 3.0) {
            return std::uint8_t(0);
        }
        double const edge = 10.0 + 1.5 * std::sin(x * 0.9);
        double const a = std::clamp((edge - r) * 0.6, 0.0, 1.0);
        return std::uint8_t(std::lround(a * 255.0));
    });
    return Scene{std::move(layer), Rect{20, 18, 30, 22}, Rect{0, 0, 80, 64}};
}

TEST(BevelEmboss, BandsTilesAndCachedMasksDrawTheWholeRenderExactly)
{
    Scene scene = soft_scene();
    PatternStore store;
    PatternResource pattern;
    pattern.id = "grain";
    pattern.pixels = PixelBuffer(7, 5, PixelFormat::rgba8());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            std::uint8_t* p = pattern.pixels.pixel(x, y);
            p[0] = std::uint8_t(x * 36);
            p[1] = std::uint8_t(y * 60);
            p[2] = std::uint8_t((x + y) * 20);
            p[3] = 255;
        }
    }
    store.patterns.push_back(pattern);
    scene.patterns = &store;
    StrokeEffect stroke;
    stroke.size = 2.5f;
    stroke.position = StrokePosition::center;
    StrokeEffect gradient_stroke;
    gradient_stroke.size = 4.0f;
    gradient_stroke.opacity = 0.7f;
    gradient_stroke.fill_type = StrokeFillType::gradient;
    gradient_stroke.gradient.opacity_stops = {{0.0f, 1.0f, 0.5f}, {1.0f, 0.2f, 0.5f}};
    std::vector<StrokeEffect> const strokes{stroke, gradient_stroke};
    scene.strokes = &strokes;

    std::vector<std::pair<std::string, BevelEffect>> cases;
    cases.emplace_back("inner smooth", bevel_with(BevelStyle::inner_bevel, BevelTechnique::smooth, 5.0f));
    BevelEffect outer = bevel_with(BevelStyle::outer_bevel, BevelTechnique::chisel_hard, 3.5f);
    outer.soften = 2.0f;
    cases.emplace_back("outer chisel hard, soften", outer);
    BevelEffect emboss = bevel_with(BevelStyle::emboss, BevelTechnique::chisel_soft, 4.0f);
    emboss.use_texture = true;
    emboss.texture_pattern_id = "grain";
    emboss.texture_scale = 0.5f;
    emboss.texture_depth = -0.8f;
    cases.emplace_back("emboss chisel soft, shrunk texture", emboss);
    BevelEffect pillow = bevel_with(BevelStyle::pillow_emboss, BevelTechnique::smooth, 6.0f);
    pillow.use_contour = true;
    pillow.contour.points = {{0.0f, 0.0f}, {128.0f, 255.0f}, {255.0f, 0.0f}};
    pillow.gloss_contour.points = {{0.0f, 30.0f}, {255.0f, 200.0f}};
    pillow.use_texture = true;
    pillow.texture_pattern_id = "grain";
    pillow.texture_scale = 1.7f;
    cases.emplace_back("pillow with contours and enlarged texture", pillow);
    BevelEffect stroke_emboss = bevel_with(BevelStyle::stroke_emboss, BevelTechnique::chisel_hard, 2.0f);
    stroke_emboss.soften = 1.5f;
    stroke_emboss.use_texture = true;
    stroke_emboss.texture_pattern_id = "grain";
    cases.emplace_back("stroke emboss", stroke_emboss);
    // Size and soften each round up on their own: the two blurs reach one
    // pixel further than their sum rounded up.
    BevelEffect fractions = bevel_with(BevelStyle::emboss, BevelTechnique::smooth, 2.3f);
    fractions.soften = 1.4f;
    cases.emplace_back("fractional size and soften", fractions);
    BevelEffect negative_soften = bevel_with(BevelStyle::emboss, BevelTechnique::smooth, 6.0f);
    negative_soften.soften = -4.0f;
    cases.emplace_back("negative soften", negative_soften);

    for (auto const& [name, bevel] : cases) {
        DrawnMap const whole = draw(scene, bevel);
        ASSERT_FALSE(whole.empty()) << name;
        for (int band : {1, 3, 7, 16}) {
            EXPECT_EQ(draw(scene, bevel, band), whole) << name << ", bands of " << band;
        }
        EXPECT_EQ(draw(scene, bevel, 9, nullptr, 11), whole) << name << ", tiles";
        StyleMaskCache cache;
        ui::DocumentStyleMaskProvider const provider(scene.document, {}, &cache);
        EXPECT_EQ(draw(scene, bevel, 0, &provider), whole) << name << ", cached";
        EXPECT_EQ(cache.element_count(), 1u) << name;
        EXPECT_EQ(draw(scene, bevel, 5, &provider), whole) << name << ", warm cache, bands";
        StyleMaskCache fresh;
        ui::DocumentStyleMaskProvider const cold(scene.document, {}, &fresh);
        EXPECT_EQ(draw(scene, bevel, 4, &cold, 13), whole) << name << ", cold cache, tiles";
    }
}

TEST(BevelEmboss, NegativeOrUndefinedSoftenActsAsNone)
{
    // Soften below 0 (or not a number, from a damaged file) blurs nothing;
    // it must not shrink the bevel's reach either, which would clip an outer
    // bevel and let bands disagree.
    Scene const scene = square_scene();
    for (BevelStyle style : {BevelStyle::outer_bevel, BevelStyle::emboss}) {
        BevelEffect bevel = bevel_with(style, BevelTechnique::smooth, 6.0f);
        DrawnMap const none = draw(scene, bevel);
        for (float soften : {-5.0f, std::nanf("")}) {
            bevel.soften = soften;
            EXPECT_EQ(draw(scene, bevel), none) << soften;
            EXPECT_EQ(draw(scene, bevel, 2), none) << soften;
        }
    }
}

} // namespace
} // namespace velmor

#include "render/effects/stroke_effect.h"

#include "core/adjust/style_gradient_sampling.h"
#include "render/cache/style_mask_cache.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace velmor {
namespace {

using namespace render_detail;

using test::Drawn;
using test::DrawnMap;

// Everything a stroke draws over `document`, gathered from bands of
// `band_height` rows (0: one render) and, when given, tiles `tile_width` wide.
DrawnMap draw(Layer const& layer, Rect layer_rect, StrokeEffect const& stroke, Rect document, int band_height = 0,
    StyleMaskProvider const* provider = nullptr, int tile_width = 0, StrokePass pass = StrokePass::over_pixels)
{
    DrawnMap drawn;
    int const step = band_height > 0 ? band_height : document.height;
    int const across = tile_width > 0 ? tile_width : document.width;
    for (int top = document.y; top < document.y + document.height; top += step) {
        for (int left = document.x; left < document.x + document.width; left += across) {
            Rect const part{left, top, std::min(across, document.x + document.width - left),
                std::min(step, document.y + document.height - top)};
            render_stroke(
                [&](int x, int y, RgbColor color, BlendMode mode, float amount) {
                    EXPECT_TRUE(part.contains(x, y));
                    EXPECT_FALSE(drawn.contains({x, y}));
                    drawn[{x, y}] = Drawn{color, mode, amount};
                },
                layer, layer.pixels(), part, layer_rect, stroke, std::nullopt, provider, 0, pass);
        }
    }
    return drawn;
}

// What the stroke draws beneath the layer's pixels.
DrawnMap draw_under(Layer const& layer, Rect layer_rect, StrokeEffect const& stroke, Rect document)
{
    return draw(layer, layer_rect, stroke, document, 0, nullptr, 0, StrokePass::under_pixels);
}

float amount_at(DrawnMap const& drawn, int x, int y)
{
    auto const it = drawn.find({x, y});
    return it == drawn.end() ? 0.0f : it->second.amount;
}

float clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Euclidean distance from (x, y) to the nearest pixel of `rect` (0 inside).
float distance_to_rect(Rect rect, int x, int y)
{
    int const dx = x < rect.x ? rect.x - x : (x >= rect.x + rect.width ? x - (rect.x + rect.width - 1) : 0);
    int const dy = y < rect.y ? rect.y - y : (y >= rect.y + rect.height ? y - (rect.y + rect.height - 1) : 0);
    return std::sqrt(float(dx * dx + dy * dy));
}

// Distance from a pixel inside `rect` to the nearest pixel outside it.
float depth_in_rect(Rect rect, int x, int y)
{
    int const to_edge = std::min({x - rect.x, rect.x + rect.width - 1 - x, y - rect.y, rect.y + rect.height - 1 - y});
    return float(to_edge + 1);
}

TEST(SquaredDistanceTransform, MatchesBruteForceAndLeavesSourcelessPlanesFar)
{
    struct Case {
        int width;
        int height;
        std::vector<std::pair<int, int>> sources;
    };
    std::vector<Case> const cases{
        {7, 5, {{0, 0}}},
        {9, 6, {{1, 4}, {7, 0}, {4, 2}}},
        {1, 6, {{0, 3}}},
        {6, 1, {{5, 0}}},
        {5, 5, {{2, 2}, {2, 3}, {3, 2}}},
    };
    for (Case const& c : cases) {
        std::vector<float> plane(std::size_t(c.width * c.height), 1e20f);
        for (auto [x, y] : c.sources) {
            plane[std::size_t(y * c.width + x)] = 0.0f;
        }
        squared_distance_transform(plane, c.width, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                int best = std::numeric_limits<int>::max();
                for (auto [sx, sy] : c.sources) {
                    best = std::min(best, (x - sx) * (x - sx) + (y - sy) * (y - sy));
                }
                EXPECT_EQ(plane[std::size_t(y * c.width + x)], float(best)) << c.width << "x" << c.height << " at "
                                                                          << x << "," << y;
            }
        }
    }
    std::vector<float> empty(12, 1e20f);
    squared_distance_transform(empty, 4, 3);
    for (float v : empty) {
        EXPECT_GE(v, 1e19f);
    }
    std::vector<float> untouched{5.0f};
    squared_distance_transform(untouched, 0, 1);
    EXPECT_EQ(untouched[0], 5.0f);
}

TEST(Stroke, OutsideInsideAndCentreBandsAroundAnOpaqueSquare)
{
    // An opaque 6x6 square filling its layer rect at (10, 10).
    Rect const square{10, 10, 6, 6};
    Layer const layer = test::alpha_layer(3, 6, 6, [](int, int) { return std::uint8_t(255); });
    Rect const document{0, 0, 30, 30};
    struct Case {
        StrokePosition position;
        float size;
        float outside; // width of the band outside the edge
        float inside;  // width inside
    };
    for (Case const c : {Case{StrokePosition::outside, 3.0f, 3.0f, 0.0f}, Case{StrokePosition::inside, 3.0f, 0.0f, 3.0f},
             Case{StrokePosition::center, 4.0f, 2.0f, 2.0f}, Case{StrokePosition::outside, 0.5f, 0.5f, 0.0f},
             Case{StrokePosition::outside, 1.5f, 1.5f, 0.0f}}) {
        StrokeEffect stroke;
        stroke.position = c.position;
        stroke.size = c.size;
        stroke.color = RgbColor{0, 0, 255};
        stroke.blend_mode = BlendMode::multiply;
        DrawnMap const drawn = draw(layer, square, stroke, document);
        for (int y = 0; y < document.height; ++y) {
            for (int x = 0; x < document.width; ++x) {
                float expected = 0.0f;
                if (square.contains(x, y)) {
                    expected = c.inside > 0.0f ? clamp01(c.inside + 1.0f - depth_in_rect(square, x, y)) : 0.0f;
                } else if (c.outside > 0.0f) {
                    expected = clamp01(c.outside + 1.0f - distance_to_rect(square, x, y));
                }
                EXPECT_NEAR(amount_at(drawn, x, y), expected, 1e-6f)
                    << "position " << int(c.position) << " size " << c.size << " at " << x << "," << y;
            }
        }
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.begin()->second.color, (RgbColor{0, 0, 255}));
        EXPECT_EQ(drawn.begin()->second.mode, BlendMode::multiply);
    }

    // Worked points of the outside stroke of size 3: three pixels straight
    // out is full, four is nothing; (2, 2) off the corner is 2.83 away and
    // full, (3, 2) is 3.61 away and gets 4 - 3.61.
    StrokeEffect outside;
    DrawnMap const drawn = draw(layer, square, outside, document);
    EXPECT_FLOAT_EQ(amount_at(drawn, 18, 12), 1.0f);
    EXPECT_FLOAT_EQ(amount_at(drawn, 19, 12), 0.0f);
    EXPECT_FLOAT_EQ(amount_at(drawn, 17, 17), 1.0f);
    EXPECT_NEAR(amount_at(drawn, 18, 17), 4.0f - std::sqrt(13.0f), 1e-6f);
    EXPECT_FLOAT_EQ(amount_at(drawn, 12, 12), 0.0f);
}

TEST(Stroke, PartlyTransparentEdgesMixTheInnerAndOuterBands)
{
    // One row: opaque pixels x 0..2, a half-covered pixel at 3. The inside
    // stroke of size 1 reaches one pixel in; the half pixel takes half of its
    // inner coverage (1 pixel deep: full) and half of its outer (it counts
    // as a source of the outside distances, so distance 0: full).
    Layer const layer = test::alpha_layer(3, 4, 1, [](int x, int) { return std::uint8_t(x < 3 ? 255 : 128); });
    Rect const rect{5, 5, 4, 1};
    StrokeEffect stroke;
    stroke.size = 1.0f;
    stroke.position = StrokePosition::inside;
    DrawnMap const inside = draw(layer, rect, stroke, Rect{0, 0, 16, 12});
    float const a = 128.0f / 255.0f;
    // Inside only: the half pixel gets a x 1; the outer part adds nothing.
    EXPECT_FLOAT_EQ(amount_at(inside, 8, 5), a);
    EXPECT_FLOAT_EQ(amount_at(inside, 7, 5), 1.0f); // one row high: every pixel touches the edge
    EXPECT_TRUE(draw_under(layer, rect, stroke, Rect{0, 0, 16, 12}).empty());
    stroke.position = StrokePosition::outside;
    DrawnMap const outside = draw(layer, rect, stroke, Rect{0, 0, 16, 12});
    // Outside only: the half pixel's share of the band, (1 - a) x clamp(1 +
    // 1 - 0), goes beneath the layer's pixels, laid down at (1 - a) / (1 - a)
    // so that the pixels drawn over it at a leave exactly that share: the
    // pixel ends as the layer's colour for a and the stroke's for the rest,
    // with nothing of what lay beneath. The pixel beyond it, one away from a
    // rim only half covered, gets a over everything: the band's outer
    // boundary keeps the rim's anti-aliasing.
    DrawnMap const beneath = draw_under(layer, rect, stroke, Rect{0, 0, 16, 12});
    EXPECT_EQ(beneath.size(), 1u);
    EXPECT_FLOAT_EQ(amount_at(beneath, 8, 5), 1.0f);
    EXPECT_FLOAT_EQ(amount_at(outside, 8, 5), 0.0f);
    EXPECT_NEAR(amount_at(outside, 9, 5), a, 1e-6f);
    EXPECT_FLOAT_EQ(amount_at(outside, 10, 5), 0.0f);
    EXPECT_FLOAT_EQ(amount_at(outside, 7, 5), 0.0f);
    // At half fill opacity and half layer opacity the pixels cover a / 4 of
    // the pixel; the stroke's share, (1 - a) / 2 with the layer's opacity,
    // is laid down at that over 1 - a / 4.
    Layer faded = layer;
    faded.set_fill_opacity(0.5f);
    faded.set_opacity(0.5f);
    EXPECT_NEAR(amount_at(draw_under(faded, rect, stroke, Rect{0, 0, 16, 12}), 8, 5),
        0.5f * (1.0f - a) / (1.0f - a * 0.25f), 1e-6f);
    // A centred stroke reaches over the whole half pixel from both sides: one
    // coat over the pixels, nothing beneath.
    stroke.position = StrokePosition::center;
    stroke.size = 2.0f;
    EXPECT_FLOAT_EQ(amount_at(draw(layer, rect, stroke, Rect{0, 0, 16, 12}), 8, 5), 1.0f);
    EXPECT_TRUE(draw_under(layer, rect, stroke, Rect{0, 0, 16, 12}).empty());
    stroke.size = 1.0f;

    // Seen from inside, a pixel that is not fully opaque is where the edge
    // begins: an opaque pixel next to a rim of alpha 250 is only 5/255 of a
    // pixel from the edge, so an inside stroke of size 1 reaches it with
    // 1 + 5/255 - 1.
    Layer const faint = test::alpha_layer(3, 3, 3, [](int x, int) { return std::uint8_t(x == 2 ? 250 : 255); });
    stroke.position = StrokePosition::inside;
    DrawnMap const near_rim = draw(faint, Rect{5, 5, 3, 3}, stroke, Rect{0, 0, 16, 12});
    EXPECT_NEAR(amount_at(near_rim, 6, 6), 5.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(amount_at(near_rim, 5, 6), 1.0f);
}

TEST(Stroke, OpacitiesScaleAndDisabledOrEmptyStrokesDrawNothing)
{
    Layer layer = test::alpha_layer(3, 3, 3, [](int, int) { return std::uint8_t(255); });
    layer.set_opacity(0.5f);
    Rect const rect{4, 4, 3, 3};
    StrokeEffect stroke;
    stroke.opacity = 0.5f;
    EXPECT_FLOAT_EQ(amount_at(draw(layer, rect, stroke, Rect{0, 0, 12, 12}), 7, 5), 0.25f);

    std::vector<std::pair<std::string, std::function<void(StrokeEffect&)>>> const nothing{
        {"disabled", [](StrokeEffect& s) { s.enabled = false; }},
        {"opacity 0", [](StrokeEffect& s) { s.opacity = 0.0f; }},
        {"size 0", [](StrokeEffect& s) { s.size = 0.0f; }},
        {"negative size", [](StrokeEffect& s) { s.size = -2.0f; }},
    };
    for (auto const& [name, change] : nothing) {
        StrokeEffect s;
        change(s);
        EXPECT_TRUE(draw(layer, rect, s, Rect{0, 0, 12, 12}).empty()) << name;
    }
    // A render rect away from the stroke: nothing.
    EXPECT_TRUE(draw(layer, rect, StrokeEffect{}, Rect{20, 20, 5, 5}).empty());
    // An inside stroke never paints outside the layer rect.
    StrokeEffect inside;
    inside.position = StrokePosition::inside;
    for (auto const& [point, value] : draw(layer, rect, inside, Rect{0, 0, 12, 12})) {
        EXPECT_TRUE(rect.contains(point.first, point.second));
    }
}

TEST(Stroke, TheLayerMaskShapesOrHidesTheStroke)
{
    // A 6x6 opaque square at (0, 0); the mask hides columns 3 and up, and
    // is half grey on row 0.
    Layer layer = test::alpha_layer(3, 6, 6, [](int, int) { return std::uint8_t(255); });
    PixelBuffer mask_pixels(12, 12, PixelFormat::gray8());
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            mask_pixels.pixel(x, y)[0] = x >= 3 ? 0 : (y == 0 ? 128 : 255);
        }
    }
    LayerMask mask;
    mask.pixels = mask_pixels;
    mask.bounds = Rect{0, 0, 12, 12};
    layer.set_mask(mask);
    Rect const rect{0, 0, 6, 6};
    Rect const document{0, 0, 12, 12};
    StrokeEffect stroke;
    stroke.size = 2.0f;

    // Without the option the stroke outlines the visible part x 0..2: it
    // lies on x 3 and 4, fully, and x 5 not at all (3 away).
    DrawnMap const outlined = draw(layer, rect, stroke, document);
    EXPECT_FLOAT_EQ(amount_at(outlined, 3, 2), 1.0f);
    EXPECT_FLOAT_EQ(amount_at(outlined, 4, 2), 1.0f);
    EXPECT_FLOAT_EQ(amount_at(outlined, 5, 2), 0.0f);
    // The half-grey row still counts as fully opaque: nothing drawn on it.
    EXPECT_FLOAT_EQ(amount_at(outlined, 1, 0), 0.0f);
    EXPECT_FLOAT_EQ(amount_at(outlined, 1, 7), 1.0f);

    // With it the stroke is built on the whole square and the mask hides
    // whatever it covers.
    layer.layer_style().mask_hides_effects = true;
    DrawnMap const hidden = draw(layer, rect, stroke, document);
    EXPECT_FLOAT_EQ(amount_at(hidden, 3, 2), 0.0f);
    EXPECT_FLOAT_EQ(amount_at(hidden, 7, 2), 0.0f);
    EXPECT_FLOAT_EQ(amount_at(hidden, 1, 7), 1.0f);
    EXPECT_FLOAT_EQ(amount_at(hidden, 2, 6), 1.0f);
}

TEST(Stroke, GradientFillTakesColourAndStopOpacityFromTheGradient)
{
    Layer layer = test::alpha_layer(3, 4, 4, [](int x, int y) { return std::uint8_t(x >= 1 && x < 3 && y >= 1 && y < 3 ? 255 : 0); });
    Rect const rect{10, 10, 4, 4};
    StrokeEffect stroke;
    stroke.size = 2.0f;
    stroke.fill_type = StrokeFillType::gradient;
    // One colour all along and half opacity everywhere: every stroke pixel
    // gets that colour at half its coverage.
    stroke.gradient.color_stops = {{0.0f, RgbColor{10, 200, 30}}, {1.0f, RgbColor{10, 200, 30}}};
    stroke.gradient.opacity_stops = {{0.0f, 0.5f}, {1.0f, 0.5f}};
    DrawnMap const flat = draw(layer, rect, stroke, Rect{0, 0, 24, 24});
    ASSERT_FALSE(flat.empty());
    for (auto const& [point, drawn] : flat) {
        EXPECT_EQ(drawn.color, (RgbColor{10, 200, 30}));
        EXPECT_LE(drawn.amount, 0.5f);
    }
    EXPECT_FLOAT_EQ(amount_at(flat, 9, 11), 0.5f); // two pixels left of the shape

    // Black to white across: the stroke is darker on the left than on the right.
    stroke.gradient.color_stops = {{0.0f, RgbColor{0, 0, 0}}, {1.0f, RgbColor{255, 255, 255}}};
    stroke.gradient.opacity_stops.clear();
    stroke.gradient.angle = 0.0f;
    DrawnMap const ramp = draw(layer, rect, stroke, Rect{0, 0, 24, 24});
    EXPECT_LT(ramp.at({9, 11}).color.r, ramp.at({14, 11}).color.r);

    // Aligned with a layer that shows nothing, the reference is the layer rect.
    Layer const clear = test::alpha_layer(3, 4, 4, [](int, int) { return std::uint8_t(0); });
    StrokeEffect inside = stroke;
    inside.position = StrokePosition::inside;
    EXPECT_TRUE(draw(clear, rect, inside, Rect{0, 0, 24, 24}).empty());
    PixelBuffer rgb(4, 4, PixelFormat::rgb8());
    Layer const opaque(4, "Flat", rgb);
    DrawnMap const flat_inside = draw(opaque, rect, inside, Rect{0, 0, 24, 24});
    RgbColor const left =
        gradient_color_dithered(inside.gradient, gradient_position_at(inside.gradient, rect, 10.0f, 11.0f), 10, 11);
    EXPECT_EQ(flat_inside.at({10, 11}).color, left);
}

TEST(Stroke, AnAlignedGradientSpansTheStrokedBoundsLessOnePixelEachSide)
{
    // Saved pictures lay an aligned gradient of an outside stroke of 3 over
    // a layer 36 rows high across 40 rows centred on the layer, sampled at
    // each pixel's top-left corner: black to white upwards, the row two above
    // the layer is white, the row two below its last one black, the middle
    // row half grey, one step of 255 / 40 per row.
    Layer const layer = test::alpha_layer(3, 4, 36, [](int, int) { return std::uint8_t(255); });
    Rect const rect{20, 11, 4, 36};
    StrokeEffect stroke;
    stroke.size = 3.0f;
    stroke.fill_type = StrokeFillType::gradient;
    stroke.gradient.color_stops = {{0.0f, RgbColor{0, 0, 0}}, {1.0f, RgbColor{255, 255, 255}}};
    stroke.gradient.smoothness = 0;
    stroke.gradient.angle = 90.0f;
    DrawnMap const drawn = draw(layer, rect, stroke, Rect{0, 0, 40, 64});
    struct Row {
        int y;
        std::uint8_t grey;
    };
    for (Row const row : {Row{9, 255}, Row{29, 128}, Row{30, 121}, Row{49, 0}}) {
        ASSERT_TRUE(drawn.contains({19, row.y})) << row.y;
        EXPECT_EQ(drawn.at({19, row.y}).color, (RgbColor{row.grey, row.grey, row.grey})) << row.y;
    }
}

// A ring, a soft blob and a faint speck, so that bands cut across partial
// coverage, both sides of edges and empty stretches.
Layer band_layer()
{
    return test::alpha_layer(3, 30, 40, [](int x, int y) -> std::uint8_t {
        bool const ring = x >= 2 && x < 16 && y >= 3 && y < 30 && !(x >= 6 && x < 12 && y >= 8 && y < 24);
        if (ring) {
            return 255;
        }
        if (x >= 20 && x < 27 && y >= 10 && y < 18) {
            return std::uint8_t(60 + 20 * (x - 20));
        }
        return x == 25 && y == 35 ? 30 : 0;
    });
}

TEST(Stroke, AnyBandSplitTilingAndTheCacheGiveTheWholeRendersBytes)
{
    Layer const layer = band_layer();
    Rect const rect{12, 10, 30, 40};
    Rect const document{0, 0, 60, 64};
    for (auto [position, size] : {std::pair{StrokePosition::outside, 4.5f}, std::pair{StrokePosition::inside, 3.0f},
             std::pair{StrokePosition::center, 6.0f}}) {
        StrokeEffect stroke;
        stroke.position = position;
        stroke.size = size;
        for (StrokePass pass : {StrokePass::over_pixels, StrokePass::under_pixels}) {
            DrawnMap const whole = draw(layer, rect, stroke, document, 0, nullptr, 0, pass);
            if (pass == StrokePass::over_pixels || position == StrokePosition::outside) {
                ASSERT_FALSE(whole.empty());
            }
            std::string const what = std::to_string(int(position)) + (pass == StrokePass::over_pixels ? " over" : " under");
            for (int band : {1, 3, 7, 16}) {
                EXPECT_EQ(draw(layer, rect, stroke, document, band, nullptr, 0, pass), whole) << what << ", bands of " << band;
            }
            EXPECT_EQ(draw(layer, rect, stroke, document, 9, nullptr, 11, pass), whole) << what << ", tiles";
            StyleMaskCache cache;
            ui::DocumentStyleMaskProvider const provider(document, {}, &cache);
            EXPECT_EQ(draw(layer, rect, stroke, document, 5, &provider, 0, pass), whole) << what << ", cached";
            EXPECT_EQ(draw(layer, rect, stroke, document, 2, &provider, 0, pass), whole) << what << ", cache warm";
            EXPECT_GE(cache.element_count(), 1u);
        }
    }
}

} // namespace
} // namespace velmor

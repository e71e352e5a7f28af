#include "render/screen/document_render.h"
#include "render/flatten/flatten_rgba8.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace velmor;
using test::Rgba;

namespace {

// A one-row document holding `layers` over nothing.
Document row_document(int width, std::vector<Layer> layers)
{
    return test::document_of(width, std::move(layers));
}

// An opaque red layer `width` pixels wide at the document's left edge.
Layer red_layer(unsigned long long id, int width)
{
    return test::pixel_layer(id, test::solid_row(width, {255, 0, 0, 255}));
}

// A hard shadow: the layer's alpha moved `distance` pixels to the right.
DropShadowEffect hard_shadow(RgbColor color, float distance)
{
    DropShadowEffect shadow;
    shadow.blend_mode = BlendMode::normal;
    shadow.color = color;
    shadow.opacity = 1.0f;
    shadow.angle = 180.0f;
    shadow.distance = distance;
    shadow.size = 0.0f;
    return shadow;
}

Rgba flat_pixel(PixelBuffer const& flat, int x)
{
    std::uint8_t const* p = flat.pixel(x, 0);
    return {p[0], p[1], p[2], p[3]};
}

std::vector<Rgba> flat_row(PixelBuffer const& flat)
{
    std::vector<Rgba> row;
    for (int x = 0; x < flat.width(); ++x) {
        row.push_back(flat_pixel(flat, x));
    }
    return row;
}

std::vector<Rgba> screen_row(QImage const& image)
{
    QImage const rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<Rgba> row;
    for (int x = 0; x < rgba.width(); ++x) {
        uchar const* p = rgba.constScanLine(0) + x * 4;
        row.push_back({p[0], p[1], p[2], p[3]});
    }
    return row;
}

using test::clear;
using test::red;
using test::blue;
using test::green;

} // namespace

TEST(LayerStylePipeline, ListRecordsDrawFirstToLastUnderThePixels)
{
    Layer layer = red_layer(1, 2);
    layer.layer_style().drop_shadows = {hard_shadow({0, 0, 255}, 1.0f), hard_shadow({0, 255, 0}, 2.0f)};
    Document const document = row_document(6, {layer});

    // The second shadow lies over the first; the layer over both.
    std::vector<Rgba> const expected{red, red, green, green, clear, clear};
    EXPECT_EQ(flat_row(flatten_document_rgba8(document)), expected);
    EXPECT_EQ(screen_row(ui::qimage_from_document(document, true)), expected);
}

TEST(LayerStylePipeline, HiddenEffectsLeaveOnlyThePixels)
{
    Layer layer = red_layer(1, 2);
    layer.layer_style().drop_shadows = {hard_shadow({0, 0, 255}, 2.0f)};
    layer.layer_style().show_effects = false;
    Document const document = row_document(5, {layer});
    std::vector<Rgba> const expected{red, red, clear, clear, clear};
    EXPECT_EQ(flat_row(flatten_document_rgba8(document)), expected);
}

TEST(LayerStylePipeline, FillOpacityZeroKeepsTheEffectsAtFullStrength)
{
    Layer layer = red_layer(1, 2);
    layer.set_fill_opacity(0.0f);
    layer.layer_style().drop_shadows = {hard_shadow({0, 0, 255}, 2.0f)};
    Document const document = row_document(5, {layer});
    std::vector<Rgba> const expected{clear, clear, blue, blue, clear};
    EXPECT_EQ(flat_row(flatten_document_rgba8(document)), expected);

    // Layer opacity does scale the effects.
    layer.set_opacity(0.5f);
    PixelBuffer const half = flatten_document_rgba8(row_document(5, {layer}));
    EXPECT_EQ(flat_pixel(half, 2), (Rgba{0, 0, 255, 128}));
}

TEST(LayerStylePipeline, AShadowReachingIntoTheRenderedRectIsDrawnWithoutTheLayer)
{
    Layer layer = red_layer(1, 2);
    layer.layer_style().drop_shadows = {hard_shadow({0, 0, 255}, 3.0f)};
    Document const document = row_document(6, {layer});
    QImage const part = ui::qimage_from_document_rect(document, QRect(3, 0, 3, 1), true);
    EXPECT_EQ(screen_row(part), (std::vector<Rgba>{blue, blue, clear}));
}

TEST(LayerStylePipeline, ABlendIfBackdropIsTakenBeforeTheLayersOwnShadow)
{
    Layer background = test::pixel_layer(1, test::solid_row(4, {255, 255, 255, 255}));
    Layer layer = red_layer(2, 4);
    LayerBlendIf blend_if;
    blend_if.gray_underlying = BlendIfThresholds{128, 128, 255, 255}; // only over light pixels
    layer.set_blend_if(blend_if, true);
    layer.layer_style().drop_shadows = {hard_shadow({0, 0, 0}, 1.0f)};
    Document const document = row_document(4, {background, layer});
    // The shadow darkens the backdrop under the layer, but the underlying test
    // still sees the white that lay there before the layer began to draw.
    std::vector<Rgba> const expected(4, red);
    EXPECT_EQ(flat_row(flatten_document_rgba8(document)), expected);
    EXPECT_EQ(screen_row(ui::qimage_from_document(document, true)), expected);
}

TEST(LayerStylePipeline, StrokesLieOverTheLayer)
{
    Layer layer = red_layer(1, 2);
    StrokeEffect stroke;
    stroke.color = {0, 255, 0};
    stroke.size = 1.0f;
    stroke.position = StrokePosition::inside;
    layer.layer_style().strokes = {stroke};
    Document const document = row_document(4, {layer});
    PixelBuffer const flat = flatten_document_rgba8(document);
    // A one-pixel inside stroke covers both pixels of a two-pixel-wide layer.
    EXPECT_EQ(flat_pixel(flat, 0), green);
    EXPECT_EQ(flat_pixel(flat, 1), green);
    EXPECT_EQ(flat_pixel(flat, 2), clear);
}

namespace {

LayerStyleGradient solid_gradient(RgbColor color)
{
    LayerStyleGradient gradient;
    gradient.color_stops = {{0.0f, color}, {1.0f, color}};
    gradient.opacity_stops = {{0.0f, 1.0f}, {1.0f, 1.0f}};
    return gradient;
}

} // namespace

TEST(LayerStylePipeline, ColourOverGradientOverPatternWhateverWasAddedFirst)
{
    Document document = row_document(2, {red_layer(1, 2)});
    PixelBuffer green_texel = test::solid_row(1, green);
    document.metadata().patterns.adopt(PatternResource{"green-id", "Green", green_texel});

    PatternOverlayEffect pattern;
    pattern.pattern_id = "green-id";
    GradientOverlayEffect gradient;
    gradient.gradient = solid_gradient({0, 0, 255});
    ColorOverlayEffect color;
    color.color = {250, 250, 0};

    struct Case {
        bool with_pattern, with_gradient, with_color;
        Rgba expected;
    };
    Case const cases[] = {
        {true, true, true, {250, 250, 0, 255}},
        {true, true, false, blue},
        {true, false, false, green},
        {false, false, false, red},
    };
    for (Case const& c : cases) {
        LayerStyle& style = document.layers()[0].layer_style();
        style = LayerStyle{};
        // The lists are filled colour first: the drawing order does not follow.
        if (c.with_color) {
            style.color_overlays = {color};
        }
        if (c.with_gradient) {
            style.gradient_overlays = {gradient};
        }
        if (c.with_pattern) {
            style.pattern_overlays = {pattern};
        }
        EXPECT_EQ(flat_pixel(flatten_document_rgba8(document), 0), c.expected);
        EXPECT_EQ(screen_row(ui::qimage_from_document(document, true))[1], c.expected);
    }
}

// Gray backdrop, a white Screen layer over x = 0..3 and a hard black satin
// whose mask is 1 at the layer's two ends and 0 between them.
TEST(LayerStylePipeline, SatinTintsTheColourBeforeTheModeUnlessFillOpacityIsLowered)
{
    Layer backdrop = test::pixel_layer(1, test::solid_row(6, {100, 100, 100, 255}));
    Layer layer = test::pixel_layer(2, test::solid_row(4, {255, 255, 255, 255}));
    layer.set_blend_mode(BlendMode::screen);
    SatinEffect satin;
    satin.blend_mode = BlendMode::normal;
    satin.color = {0, 0, 0};
    satin.opacity = 1.0f;
    satin.angle = 180.0f;
    satin.distance = 1.0f;
    satin.size = 0.0f;
    satin.invert = false;
    layer.layer_style().satins = {satin};

    // Mixed in: the end pixels are black before Screen, which leaves the gray.
    PixelBuffer const mixed = flatten_document_rgba8(row_document(6, {backdrop, layer}));
    EXPECT_EQ(flat_pixel(mixed, 0), (Rgba{100, 100, 100, 255}));
    EXPECT_EQ(flat_pixel(mixed, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(flat_pixel(mixed, 3), (Rgba{100, 100, 100, 255}));

    // Drawn on its own over the screened pixels: black at full strength there.
    layer.set_fill_opacity(0.99f);
    PixelBuffer const separate = flatten_document_rgba8(row_document(6, {backdrop, layer}));
    EXPECT_EQ(flat_pixel(separate, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(flat_pixel(separate, 1), (Rgba{253, 253, 253, 255})); // 255 x 0.99 + 100 x 0.01
    EXPECT_EQ(flat_pixel(separate, 3), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(flat_pixel(separate, 4), (Rgba{100, 100, 100, 255}));
}

/*
 * Draws one-row documents whose layers carry layer styles and compares the pixels with rows worked
 * out by hand. Small builders make the document, an opaque red layer at its left edge and an
 * unblurred shadow. The flat and screen helpers then turn the two kinds of render result into the
 * same list of RGBA pixels, so that where a case renders both ways, one expected row serves for
 * both.
 */
#include "render/document_render.h"
#include "render/flatten_rgba8.h"

#include "render_test_support.h"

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
    // Size 0 leaves no soft edge and opacity 1 no mixing, so with a whole distance a pixel takes
    // exactly the shadow's colour or none of it, and rows can be compared for equality.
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
    // Whatever format the render chose, the conversion gives unpremultiplied R, G, B, A bytes, the
    // layout the flat buffer is read in.
    QImage const rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<Rgba> row;
    for (int x = 0; x < rgba.width(); ++x) {
        uchar const* p = rgba.constScanLine(0) + x * 4;
        row.push_back({p[0], p[1], p[2], p[3]});
    }
    return row;
}

// Equality with this asks for zero colour bytes as well as zero alpha.
constexpr Rgba clear{0, 0, 0, 0};
constexpr Rgba red{255, 0, 0, 255};
constexpr Rgba blue{0, 0, 255, 255};
constexpr Rgba green{0, 255, 0, 255};

} // namespace

TEST(LayerStylePipeline, ListRecordsDrawFirstToLastUnderThePixels)
{
    Layer layer = red_layer(1, 2);
    // Red fills pixels 0 and 1, blue falls on 1 and 2, green on 2 and 3. The shadows meet on pixel
    // 2, which would be blue if the list were drawn the other way round.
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
    // If shown, this shadow would fill pixels 2 and 3.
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
    // The first document holds a copy of the layer, so the new opacity needs a second one. Half of
    // 255 is 127.5, rounded to 128; the blue stays 255 because the colour is not premultiplied.
    PixelBuffer const half = flatten_document_rgba8(row_document(5, {layer}));
    EXPECT_EQ(flat_pixel(half, 2), (Rgba{0, 0, 255, 128}));
}

TEST(LayerStylePipeline, AShadowReachingIntoTheRenderedRectIsDrawnWithoutTheLayer)
{
    Layer layer = red_layer(1, 2);
    layer.layer_style().drop_shadows = {hard_shadow({0, 0, 255}, 3.0f)};
    Document const document = row_document(6, {layer});
    // The rect starts at pixel 3, past the layer's own pixels 0 and 1. Skipping the layer by its
    // bounds alone would lose the shadow on 3 and 4.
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
    // The black shadow falls on pixels 1 to 3. Tested against it, their gray of 0 would miss the
    // range that starts at 128, and the red would vanish there.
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
    // An inside stroke must not spill past the layer's edge.
    EXPECT_EQ(flat_pixel(flat, 2), clear);
}

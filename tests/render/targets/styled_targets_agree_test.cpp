// Every target runs a layer's style in the same order with the same
// arithmetic: the screen (in any band split, with or without the style-mask
// cache), the RGBA8 flattener and the strip-parallel RGB8 flattener give the
// same pixels for one styled document.
#include "render/flatten/compositor.h"
#include "render/screen/document_render.h"
#include "render/flatten/flatten_rgba8.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace velmor;

namespace {

constexpr int doc_width = 64;
constexpr int doc_height = 48;

// An anti-aliased ellipse of one colour in a w x h buffer.
PixelBuffer ellipse(int w, int h, RgbColor color)
{
    PixelBuffer pixels(w, h, PixelFormat::rgba8());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Adding 0.5 samples the centre of the pixel. Dividing by the half width and half
            // height puts the edge of the ellipse at distance 1.
            double const dx = (x + 0.5 - w / 2.0) / (w / 2.0);
            double const dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            // Roughly the distance to the edge in pixels, positive inside, plus a half, so alpha
            // falls from full to none over about one pixel. On the edge itself it is 0.5, which
            // becomes 127.5 and rounds to 128; the corner of a 30 x 22 buffer gives about -3.4,
            // clamped to 0.
            double const inside = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(w, h) / 2.0 + 0.5;
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = std::uint8_t(std::lround(std::clamp(inside, 0.0, 1.0) * 255.0));
        }
    }
    return pixels;
}

// An opaque white document to draw on.
Document paper_document()
{
    Document document(doc_width, doc_height, PixelFormat::rgba8());
    PixelBuffer white(doc_width, doc_height, PixelFormat::rgba8());
    // Clearing to 255 sets the alpha byte as well. The paper must be opaque because the
    // comparisons drop alpha, and the RGB8 flattener has none to give.
    white.clear(255);
    document.add_layer(Layer(1, "paper", white));
    return document;
}

Document styled_document()
{
    Document document = paper_document();

    Layer first(2, "first", ellipse(30, 22, {200, 40, 40}));
    // This layer covers columns 6 to 35 and rows 5 to 26, and the second one starts at column 26
    // and row 18. They overlap, so the second style is also composited over the results of the
    // first.
    first.set_bounds(Rect{6, 5, 30, 22});
    LayerStyle& a = first.layer_style();
    DropShadowEffect shadow;
    shadow.size = 3.0f;
    shadow.spread = 20.0f;
    a.drop_shadows = {shadow};
    OuterGlowEffect glow;
    glow.size = 4.0f;
    a.outer_glows = {glow};
    StrokeEffect stroke;
    stroke.size = 2.0f;
    a.strokes = {stroke};
    BevelEffect bevel;
    bevel.size = 4.0f;
    a.bevels = {bevel};
    document.add_layer(first);

    Layer second(3, "second", ellipse(34, 26, {30, 90, 220}));
    second.set_bounds(Rect{26, 18, 34, 26});
    second.set_opacity(0.8f);
    LayerStyle& b = second.layer_style();
    // Default effects take their settings from the types, so new defaults change the picture but
    // not the demand that the targets agree on it.
    b.inner_shadows = {InnerShadowEffect{}};
    b.inner_glows = {InnerGlowEffect{}};
    ColorOverlayEffect overlay;
    overlay.blend_mode = BlendMode::multiply;
    overlay.opacity = 0.5f;
    overlay.color = {250, 200, 20};
    b.color_overlays = {overlay};
    GradientOverlayEffect gradient;
    gradient.opacity = 0.4f;
    b.gradient_overlays = {gradient};
    SatinEffect satin;
    satin.size = 6.0f;
    satin.distance = 5.0f;
    b.satins = {satin};
    BevelEffect emboss;
    emboss.bevel_style = BevelStyle::emboss;
    emboss.size = 3.0f;
    BevelEffect stroke_emboss;
    stroke_emboss.bevel_style = BevelStyle::stroke_emboss;
    stroke_emboss.size = 2.0f;
    // Two bevels in one list bring the order of several effects of one kind into the comparison.
    b.bevels = {stroke_emboss, emboss};
    StrokeEffect inside;
    inside.size = 2.0f;
    inside.position = StrokePosition::center;
    inside.color = {20, 160, 60};
    b.strokes = {inside};
    document.add_layer(second);
    return document;
}

std::vector<std::uint8_t> rgb_of_rgba(std::uint8_t const* bytes, std::size_t stride, int w, int h)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The stride skips any padding at the end of a row, and the copy leaves out alpha. The
            // result is tightly packed, 64 x 48 x 3 = 9216 bytes for these documents, so buffers
            // with different layouts can be compared directly.
            std::uint8_t const* p = bytes + std::size_t(y) * stride + std::size_t(x) * 4;
            rgb.insert(rgb.end(), p, p + 3);
        }
    }
    return rgb;
}

std::vector<std::uint8_t> screen_rgb(QImage const& image)
{
    // The conversion fixes the byte order as red, green, blue, alpha, whatever format the renderer
    // returned.
    QImage const rgba = image.convertToFormat(QImage::Format_RGBA8888);
    return rgb_of_rgba(rgba.constBits(), std::size_t(rgba.bytesPerLine()), rgba.width(), rgba.height());
}

std::vector<std::uint8_t> flattened_rgb(Document const& document)
{
    PixelBuffer const flat = flatten_document_rgba8(document);
    return rgb_of_rgba(flat.data().data(), flat.stride_bytes(), flat.width(), flat.height());
}

} // namespace

TEST(StyledTargetsAgree, ScreenFlattenersAndStripsGiveTheSamePixels)
{
    Document const document = styled_document();
    std::vector<std::uint8_t> const reference = flattened_rgb(document);

    // The effects did draw: the document is more than its two plain shapes.
    Document plain = document;
    for (Layer& layer : plain.layers()) {
        layer.layer_style() = LayerStyle{};
    }
    // Without this check, targets that all ignored the styles would agree and the test would pass.
    // It is fatal, as the comparisons below mean little once it fails.
    ASSERT_NE(flattened_rgb(plain), reference);

    EXPECT_EQ(screen_rgb(ui::qimage_from_document(document, false)), reference) << "screen";
    QRect const whole(0, 0, doc_width, doc_height);
    // The document has 48 rows, so 5 bands cannot be equal in height and 48 bands are as many as
    // there are rows. Shadows, glows and bevels depend on pixels some rows away, so a band that
    // looked just at its own rows would differ.
    for (int bands : {1, 2, 5, 16, doc_height}) {
        SCOPED_TRACE(bands);
        EXPECT_EQ(screen_rgb(render_detail::render_document_rect_with_workers(document, whole, false, nullptr, bands)),
            reference);
        PixelBuffer const strips = render_detail::flatten_rgb8_with_workers(document, nullptr, bands);
        // The strip buffer is compared as it stands, which relies on its rows being packed without
        // padding, like the reference.
        EXPECT_EQ(std::vector<std::uint8_t>(strips.data().begin(), strips.data().end()), reference);
    }
}

TEST(StyledTargetsAgree, PrivateMasksGiveTheCachedMasksPixels)
{
    // The switch is read once per process: the uncached screen renders in a
    // child of its own and compares with the flattener, which never caches.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("VELMOR_STYLE_MASK_CACHE_OFF", "1", 1);
            Document const document = styled_document();
            bool const same = screen_rgb(ui::qimage_from_document(document, false)) == flattened_rgb(document);
            std::exit(same ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(StyledTargetsAgree, LayersWithOnlyOverlaysAndStrokesToo)
{
    // Full and half layer opacity are both tried, as the layer opacity has to combine with the
    // overlay's own 0.6 in the same way on the screen and in the flattener.
    for (float opacity : {1.0f, 0.5f}) {
        SCOPED_TRACE(opacity);
        Document document = paper_document();
        Layer shape(2, "shape", ellipse(30, 22, {200, 40, 40}));
        shape.set_bounds(Rect{10, 9, 30, 22});
        shape.set_opacity(opacity);
        ColorOverlayEffect overlay;
        overlay.color = {10, 200, 90};
        overlay.opacity = 0.6f;
        shape.layer_style().color_overlays = {overlay};
        shape.layer_style().strokes = {StrokeEffect{}};
        document.add_layer(shape);

        std::vector<std::uint8_t> const reference = flattened_rgb(document);
        EXPECT_EQ(screen_rgb(ui::qimage_from_document(document, false)), reference) << "screen";
        // Neither split may change the picture; 48 rows do not divide evenly by 7, so those bands
        // differ in height.
        for (int bands : {2, 7}) {
            EXPECT_EQ(screen_rgb(render_detail::render_document_rect_with_workers(
                          document, QRect(0, 0, doc_width, doc_height), false, nullptr, bands)),
                reference)
                << bands << " bands";
        }
    }
}

/*
 * Checks the gradient drawing against positions worked out by hand. With no stops given, the
 * gradient runs from options.color to options.secondary_color, so black to white turns a pixel's
 * position directly into its gray value. The other tests set their own stops, weigh the result by
 * selection and opacity, and place layers partly off the canvas. The returned Rect is the area
 * worked on, whether or not its pixels changed.
 */
#include "core/paint/gradient_fill.h"

#include "tests/core/pixel_art.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmor {
namespace {

using testing::document_with_layer;
using testing::layer_one;
using testing::pixel_at;

using testing::black;
using testing::white;

PixelBuffer opaque_white(int width, int height)
{
    PixelBuffer buffer(width, height, PixelFormat::rgba8());
    buffer.clear(255);
    return buffer;
}

// Black to white over opaque pixels at full strength sets each pixel to the
// gray of its position.
std::uint8_t gray_at(double position)
{
    // Positions outside 0..1 hold the end colours. lround takes halves upwards here, so 0.5 gives
    // 127.5 and then 128.
    return std::uint8_t(std::lround(255.0 * std::clamp(position, 0.0, 1.0)));
}

TEST(GradientFill, PositionsOfLinearAndRadialGradients)
{
    struct Case {
        char const* name;
        GradientMethod method;
        bool reverse;
        PointI32 from, to;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        double (*position)(int x, int y);
    };
    // The linear position is the offset from the start projected on the direction and divided by
    // the squared length. On the diagonal from (2, 2) to (8, 8), pixel (5, 5) gives (18 + 18) / 72
    // = 0.5. An unknown method paints the first colour everywhere.
    Case const cases[] = {
        {"linear along x", GradientMethod::linear, false, {0, 0}, {10, 0},
         [](int x, int) { return x / 10.0; }},
        {"linear along a diagonal", GradientMethod::linear, false, {2, 2}, {8, 8},
         [](int x, int y) { return ((x - 2) * 6 + (y - 2) * 6) / 72.0; }},
        {"linear reversed", GradientMethod::linear, true, {0, 0}, {10, 0},
         [](int x, int) { return 1.0 - std::clamp(x / 10.0, 0.0, 1.0); }},
        {"radial", GradientMethod::radial, false, {0, 0}, {10, 0},
         [](int x, int y) { return std::sqrt(double(x * x + y * y)) / 10.0; }},
        {"equal points give the first colour", GradientMethod::linear, false, {4, 4}, {4, 4},
         [](int, int) { return 0.0; }},
        {"equal points reversed give the last", GradientMethod::radial, true, {4, 4}, {4, 4},
         [](int, int) { return 1.0; }},
        {"unknown method", GradientMethod(7), false, {0, 0}, {10, 0}, [](int, int) { return 0.0; }},
    };
    for (auto const& c : cases) {
        Document document = document_with_layer(12, 12, opaque_white(12, 12));
        GradientOptions gradient;
        gradient.method = c.method;
        gradient.reverse = c.reverse;
        EditOptions options;
        options.color = black;
        options.secondary_color = white;
        // The full area comes back even for "equal points reversed give the last", which paints
        // white over white.
        EXPECT_EQ(draw_gradient(document, 1, c.from.x, c.from.y, c.to.x, c.to.y, options, gradient),
                  (Rect{0, 0, 12, 12})) << c.name;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                std::uint8_t const g = gray_at(c.position(x, y));
                // ASSERT ends the test at the first wrong pixel instead of reporting up to 144 of
                // them per case.
                ASSERT_EQ(pixel_at(layer_one(document).pixels(), x, y), (EditColor{g, g, g, 255}))
                    << c.name << " at " << x << "," << y;
            }
    }
    // The worked examples: x = 5 is half way; (0, 10) and (6, 8) are on the radius.
    EXPECT_EQ(gray_at(5 / 10.0), 128);
    EXPECT_EQ(gray_at(std::sqrt(36.0 + 64.0) / 10.0), 255);
}

TEST(GradientFill, OpacitySelectionAndTransparentStops)
{
    Document document = document_with_layer(4, 2, opaque_white(4, 2));
    GradientOptions gradient;
    // Transparent on the left half, opaque black on the right.
    gradient.stops = {{0.5f, EditColor{0, 0, 0, 0}}, {0.5f, EditColor{0, 0, 0, 0}}, {0.6f, black}};
    EditOptions options;
    options.selection_coverage = [](int, int y) { return y == 0 ? 1.0f : 0.5f; };
    // Positions along the row are x / 4, so column 1 lies at 0.25, before the first stop, and
    // column 3 at 0.75, past the last one. The Rect includes the columns that stay white.
    EXPECT_EQ(draw_gradient(document, 1, 0, 0, 4, 0, options, gradient), (Rect{0, 0, 4, 2}));
    PixelBuffer const& pixels = layer_one(document).pixels();
    EXPECT_EQ(pixel_at(pixels, 0, 0), white) << "alpha-0 stops leave pixels alone";
    EXPECT_EQ(pixel_at(pixels, 1, 1), white);
    EXPECT_EQ(pixel_at(pixels, 3, 0), black);
    // Half selected: black at strength 0.5 over opaque white.
    EXPECT_EQ(pixel_at(pixels, 3, 1), (EditColor{128, 128, 128, 255}));

    // The gradient opacity scales the stops; on transparent pixels it is the alpha.
    Document empty = document_with_layer(2, 1, PixelBuffer(2, 1, PixelFormat::rgba8()));
    GradientOptions faint;
    faint.opacity = 0.5f;
    // One stop colours the whole length. Its alpha becomes 255 * 0.5 = 127.5, rounded to 128, and
    // its colour stays unmixed because the pixels below are transparent.
    faint.stops = {{0.0f, EditColor{10, 20, 30, 255}}};
    EXPECT_EQ(draw_gradient(empty, 1, 0, 0, 1, 0, EditOptions{}, faint), (Rect{0, 0, 2, 1}));
    EXPECT_EQ(pixel_at(layer_one(empty).pixels(), 1, 0), (EditColor{10, 20, 30, 128}));
}

TEST(GradientFill, WorksOnlyOverTheLayersOwnPixels)
{
    // An offset layer reaching past the canvas: the area is its clipped bounds.
    Document document = document_with_layer(10, 10, opaque_white(6, 3), {6, 8});
    EditOptions options;
    options.selection_bounds = Rect{0, 0, 9, 9};
    // The layer spans columns 6..11 and rows 8..10. The canvas cuts that to columns 6..9 and rows
    // 8..9, and the selection to columns 6..8 and row 8. Equal points then paint the first colour,
    // black by default.
    EXPECT_EQ(draw_linear_gradient(document, 1, 0, 0, 0, 0, options), (Rect{6, 8, 3, 1}));
    EXPECT_EQ(layer_one(document).bounds(), (Rect{6, 8, 6, 3})) << "never grows";
    // pixel_at counts from the layer's corner: (2, 0) is document (8, 8), the last selected
    // column, and (3, 0) is just outside the selection.
    EXPECT_EQ(pixel_at(layer_one(document).pixels(), 2, 0), black);
    EXPECT_EQ(pixel_at(layer_one(document).pixels(), 3, 0), white);

    Document hollow(10, 10, PixelFormat::rgba8());
    // A layer with no pixels gives the gradient nothing to paint on, and the call must not
    // allocate any.
    hollow.add_layer(Layer(1, "Empty", PixelBuffer()));
    EXPECT_EQ(draw_linear_gradient(hollow, 1, 0, 0, 9, 9, EditOptions{}), Rect{});
    EXPECT_TRUE(layer_one(hollow).pixels().empty());
}

} // namespace
} // namespace velmor

// In palette mode the fills, clears, gradients and shapes are hard-edged: a
// pixel whose strength is below the context's threshold is left alone, any
// other is written at full strength.
#include "core/paint/clear_rect.h"
#include "core/paint/fill_rect.h"
#include "core/paint/gradient_fill.h"
#include "core/palette/palette_lut.h"
#include "core/paint/shape_drawing.h"

#include "tests/core/pixel_art.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using testing::document_with_layer;
using testing::layer_one;
using testing::pixel_at;

using testing::red;
using testing::white;

// A one-colour palette of the paint colour: snapping a pixel painted in full
// leaves it as it is.
struct RedPalette {
    PaletteLut lut;
    PaletteSnapContext context;
    RedPalette()
    {
        lut.build(std::vector<RgbColor>{RgbColor{255, 0, 0}});
        context.lut = &lut;
        context.alpha_threshold = 128;
        context.coverage_threshold = 0.5f;
    }
};

PixelBuffer opaque_white(int width, int height)
{
    PixelBuffer buffer(width, height, PixelFormat::rgba8());
    buffer.clear(255);
    return buffer;
}

TEST(PaletteModeFills, StrengthBelowTheThresholdLeavesPixelsAloneTheRestArePaintedFully)
{
    RedPalette palette;
    EditOptions options;
    options.color = red;
    options.palette_snap = &palette.context;
    // Columns 0..3 are selected at 0.3, 0.5, 0.9 and 1.
    options.selection_coverage = [](int x, int) { return x == 0 ? 0.3f : x == 1 ? 0.5f : x == 2 ? 0.9f : 1.0f; };

    Document filled = document_with_layer(4, 1, opaque_white(4, 1));
    fill_rect(filled, 1, Rect{0, 0, 4, 1}, options);
    Document graded = document_with_layer(4, 1, opaque_white(4, 1));
    GradientOptions gradient;
    gradient.stops = {{0.0f, red}};
    draw_gradient(graded, 1, 0, 0, 3, 0, options, gradient);
    for (Document const* document : {&filled, &graded}) {
        PixelBuffer const& pixels = layer_one(*document).pixels();
        EXPECT_EQ(pixel_at(pixels, 0, 0), white);
        EXPECT_EQ(pixel_at(pixels, 1, 0), red);
        EXPECT_EQ(pixel_at(pixels, 2, 0), red) << "not blended at 0.9";
        EXPECT_EQ(pixel_at(pixels, 3, 0), red);
    }

    Document cleared = document_with_layer(4, 1, opaque_white(4, 1));
    EXPECT_EQ(clear_rect(cleared, 1, Rect{0, 0, 4, 1}, options), (Rect{0, 0, 4, 1}));
    EXPECT_EQ(layer_one(cleared).pixels().pixel(0, 0)[3], 255);
    EXPECT_EQ(layer_one(cleared).pixels().pixel(1, 0)[3], 0);
    EXPECT_EQ(layer_one(cleared).pixels().pixel(2, 0)[3], 0);
}

TEST(PaletteModeFills, SoftShapeEdgesBecomeHard)
{
    RedPalette palette;
    EditOptions options;
    options.color = red;
    options.fill = true;
    options.size = 10;
    options.softness = 100; // a 5-pixel ramp without palette mode
    options.palette_snap = &palette.context;
    Document document = document_with_layer(20, 20, opaque_white(20, 20));
    draw_ellipse(document, 1, Rect{3, 3, 14, 14}, options, false);
    int painted = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            EditColor const c = pixel_at(layer_one(document).pixels(), x, y);
            ASSERT_TRUE(c == red || c == white) << x << "," << y;
            painted += c == red;
        }
    EXPECT_GT(painted, 100);
}

} // namespace
} // namespace velmor

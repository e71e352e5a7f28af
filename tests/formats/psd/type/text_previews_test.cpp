#include "formats/psd/type/text_previews.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

using namespace velmor;
using namespace velmor::psd;

namespace {

PixelBuffer with_inked_rows(int height, std::vector<std::pair<int, int>> const& ranges)
{
    PixelBuffer pixels(4, height, PixelFormat::rgba8());
    pixels.clear(0);
    for (auto [first, last] : ranges) {
        for (int y = first; y <= last; ++y) {
            pixels.pixel(1, y)[3] = 200;
        }
    }
    return pixels;
}

} // namespace

TEST(TextPreviews, PlaceholderGlyphLayout)
{
    const PixelBuffer hi = render_placeholder_text("Hi", 10, 10);
    EXPECT_EQ(hi.width(), 36);
    EXPECT_EQ(hi.height(), 28);
    // "H" has its left column set on row 0; "I" starts its top bar one column in.
    EXPECT_EQ(hi.pixel(2, 4)[3], 255);
    EXPECT_EQ(hi.pixel(3, 5)[3], 255);
    EXPECT_EQ(hi.pixel(14, 4)[3], 0);
    EXPECT_EQ(hi.pixel(16, 4)[3], 255);
    EXPECT_EQ(render_placeholder_text(std::string(100, 'x'), 0, 0).width(), 904);
    // Only one line fits in 28 rows.
    const PixelBuffer two = render_placeholder_text("A\nA", 0, 0);
    EXPECT_FALSE(visible_pixel_local_bounds(two)->height > 14);
    EXPECT_TRUE(std::ranges::equal(render_placeholder_text("a", 0, 0).data(), render_placeholder_text("A", 0, 0).data()));
    EXPECT_FALSE(has_visible_alpha(render_placeholder_text("", 5, 5)));
    EXPECT_FALSE(has_visible_alpha(render_placeholder_text("\xC3\xA9", 5, 5)));
}

TEST(TextPreviews, VisibilityBoundsAndSizeEstimate)
{
    PixelBuffer pixels(6, 5, PixelFormat::rgba8());
    pixels.clear(0);
    EXPECT_FALSE(has_visible_alpha(pixels));
    EXPECT_EQ(visible_pixel_local_bounds(pixels), std::nullopt);
    EXPECT_EQ(estimate_text_size_from_alpha(pixels), 48);
    pixels.pixel(1, 2)[3] = 1;
    pixels.pixel(4, 3)[3] = 9;
    EXPECT_TRUE(has_visible_alpha(pixels));
    EXPECT_EQ(visible_pixel_local_bounds(pixels), (Rect{1, 2, 4, 2}));
    EXPECT_EQ(visible_pixel_local_bounds(PixelBuffer(3, 2, PixelFormat::rgb8())), (Rect{0, 0, 3, 2}));

    EXPECT_EQ(estimate_text_size_from_alpha(with_inked_rows(30, {{0, 9}, {12, 21}})), 30);
    EXPECT_EQ(estimate_text_size_from_alpha(with_inked_rows(30, {{0, 9}, {13, 22}})), 14);
    EXPECT_EQ(estimate_text_size_from_alpha(with_inked_rows(30, {{0, 2}})), 8);
}

TEST(TextPreviews, TextSpaceBoundsInvertTheTransform)
{
    PixelBuffer inked(10, 10, PixelFormat::rgba8());
    inked.clear(255);
    Layer layer(1, "t", inked);
    layer.set_bounds(Rect{10, 20, 10, 10});
    const auto bounds = visible_text_local_bounds_from_layer_pixels(layer, Rect{0, 0, 4, 2}, {2, 0, 0, 2, 10, 30});
    ASSERT_TRUE(bounds);
    EXPECT_EQ(*bounds, (PsdTextBoundsD{0, -5, 2, -4}));
    EXPECT_EQ(visible_text_local_bounds_from_layer_pixels(layer, Rect{0, 0, 4, 2}, {1, 1, 1, 1, 0, 0}), std::nullopt);

    // A turned line of ink: the box around its pixels, not around the
    // empty corners of its rectangle.
    PixelBuffer diagonal(4, 4, PixelFormat::rgba8());
    diagonal.clear(0);
    for (int i = 0; i < 4; ++i) {
        diagonal.pixel(i, i)[3] = 255;
    }
    Layer turned(2, "t", diagonal);
    const double c = std::sqrt(0.5);
    const auto line = visible_text_local_bounds_from_layer_pixels(turned, Rect{0, 0, 4, 4}, {c, c, -c, c, 0, 0});
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->right - line->left, 4 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(line->bottom - line->top, std::sqrt(2.0), 1e-9);
    EXPECT_EQ(visible_text_local_bounds_from_layer_pixels(Layer(3, "t", PixelBuffer(4, 4, PixelFormat::rgba8())),
                  Rect{0, 0, 4, 4}, {1, 0, 0, 1, 0, 0}),
        std::nullopt)
        << "no ink, no box";
}

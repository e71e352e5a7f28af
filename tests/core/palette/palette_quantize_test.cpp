/*
 * Checks reducing an image to a palette of at most 256 colours. Pixels are counted per colour,
 * those under the alpha threshold left out, and the counts, in key order, feed the median cut;
 * exact palettes are expected when the colours are few enough. Images are built here from literal
 * pixels or a regular colour grid, so the expected palettes and sizes can be worked by hand.
 */
#include "core/palette/palette_quantize.h"

#include "core/palette/palette_lut.h"
#include "core/pixels/pixel_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <vector>

namespace velmor {
namespace {

struct SamplePx {
    std::uint8_t r, g, b, a;
};

// One row of pixels; alpha is used only with four channels.
PixelBuffer row_buffer(std::initializer_list<SamplePx> pixels, PixelFormat format)
{
    PixelBuffer buffer(int(pixels.size()), 1, format);
    int x = 0;
    for (SamplePx const& p : pixels) {
        std::uint8_t* dst = buffer.pixel(x++, 0);
        dst[0] = p.r;
        // Channels the format lacks are skipped; writing them would run into the next pixel.
        if (format.channels >= 3) {
            dst[1] = p.g;
            dst[2] = p.b;
        }
        if (format.channels >= 4)
            dst[3] = p.a;
    }
    return buffer;
}

// Every combination of `levels` levels per channel, each colour on
// `repeat` pixels.
PixelBuffer many_colors(int levels, int repeat)
{
    // Levels must be at least 2, since the step is 255 / (levels - 1). The index i is read as
    // three digits in base levels: with 7 levels the step is 42 and i = 100 has digits 2, 0, 2,
    // giving (84, 0, 84).
    int const distinct = levels * levels * levels;
    PixelBuffer buffer(distinct, repeat, PixelFormat::rgb8());
    for (int y = 0; y < repeat; ++y)
        for (int i = 0; i < distinct; ++i) {
            std::uint8_t* p = buffer.pixel(i, y);
            p[0] = std::uint8_t(i / (levels * levels) * (255 / (levels - 1)));
            p[1] = std::uint8_t(i / levels % levels * (255 / (levels - 1)));
            p[2] = std::uint8_t(i % levels * (255 / (levels - 1)));
        }
    return buffer;
}

// The call's parentheses shield the commas of a braced list, which the EXPECT_EQ macro would
// otherwise take for further arguments.
std::vector<PaletteColorCount> counts_of(std::initializer_list<PaletteColorCount> list)
{
    return std::vector<PaletteColorCount>(list);
}

TEST(CollectColorCounts, CountsByKeyAndSkipsPixelsUnderTheAlphaThreshold)
{
    // Alpha 128 is counted and 127 is not, so the threshold itself passes. The result follows the
    // key, not first appearance: (0, 0, 5) precedes (9, 0, 0).
    PixelBuffer const rgba = row_buffer({{9, 0, 0, 255}, {0, 0, 5, 255}, {9, 0, 0, 128}, {0, 0, 5, 127}, {1, 1, 1, 0}},
                                        PixelFormat::rgba8());
    EXPECT_EQ(collect_color_counts(rgba, 128),
              counts_of({{{0, 0, 5}, 1}, {{9, 0, 0}, 2}}));
    EXPECT_EQ(collect_color_counts(rgba, 0),
              counts_of({{{0, 0, 5}, 2}, {{1, 1, 1}, 1}, {{9, 0, 0}, 2}}));

    // Without an alpha channel the threshold has no effect, even at 255.
    PixelBuffer const rgb = row_buffer({{9, 0, 0, 0}, {0, 0, 5, 0}, {9, 0, 0, 0}}, PixelFormat::rgb8());
    EXPECT_EQ(collect_color_counts(rgb, 255), counts_of({{{0, 0, 5}, 1}, {{9, 0, 0}, 2}}));

    EXPECT_TRUE(collect_color_counts(row_buffer({{9, 0, 0, 0}}, PixelFormat::gray8()), 0).empty());
    EXPECT_TRUE(collect_color_counts(PixelBuffer(), 0).empty());
}

TEST(MedianCutPalette, HandWorkedSplits)
{
    struct Case {
        char const* what;
        std::vector<PaletteColorCount> counts;
        unsigned long n;
        std::vector<RgbColor> expected;
    };
    RgbColor const black{0, 0, 0};
    RgbColor const white{255, 255, 255};
    // Means are (sum + total / 2) / total: 10 black and 10 white give 2560 / 20 = 128. In the
    // weighted split the lower box holds one black and two blue, so its blue is (510 + 1) / 3 =
    // 170. In the larger-total case the upper box averages (600 + 210 + 2) / 4 = 203.
    Case const cases[] = {
        {"two colours", {{black, 10}, {white, 10}}, 2, {black, white}},
        {"mean rounds half up", {{black, 10}, {white, 10}}, 1, {{128, 128, 128}}},
        {"one colour stays itself", {{{40, 50, 60}, 3}}, 8, {{40, 50, 60}}},
        {"n zero", {{black, 10}}, 0, {}},
        {"no counts", {}, 4, {}},
        {"enough boxes give the colours in key order",
         {{{0, 9, 0}, 1}, {{5, 0, 0}, 7}, {{0, 0, 3}, 2}},
         3,
         {{0, 0, 3}, {0, 9, 0}, {5, 0, 0}}},
        // Red axis; half of 4 is reached after black and blue.
        {"weighted split", {{{255, 0, 0}, 1}, {black, 1}, {{0, 0, 255}, 2}}, 2, {{0, 0, 170}, {255, 0, 0}}},
        // Ranges 10 and 10 after the first split: the box with the larger total
        // (5 against 4) is split next.
        {"larger total first",
         {{black, 3}, {{10, 0, 0}, 2}, {{200, 0, 0}, 3}, {{210, 0, 0}, 1}},
         3,
         {black, {10, 0, 0}, {203, 0, 0}}},
        // Equal ranges and totals (4 and 4): the earlier box is split.
        {"earlier box first",
         {{black, 2}, {{10, 0, 0}, 2}, {{200, 0, 0}, 3}, {{210, 0, 0}, 1}},
         3,
         {black, {10, 0, 0}, {203, 0, 0}}},
        // Green and blue ranges tie at 100 above red: the split runs along green.
        {"green wins a tie with blue",
         {{black, 1}, {{0, 20, 90}, 1}, {{0, 90, 20}, 1}, {{0, 100, 100}, 1}},
         2,
         {{0, 10, 45}, {0, 95, 60}}},
        // Blue range 100 beats green 90: blue axis.
        {"blue when its range is larger",
         {{black, 1}, {{0, 90, 10}, 1}, {{0, 10, 100}, 1}, {{0, 80, 90}, 1}},
         2,
         {{0, 45, 5}, {0, 45, 95}}},
        // A box whose counts are all zero averages its colours unweighted.
        {"zero counts", {{{10, 20, 30}, 0}, {{20, 40, 61}, 0}}, 1, {{15, 30, 46}}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(median_cut_palette(c.counts, c.n), c.expected) << c.what;
}

TEST(MedianCutPalette, GivesAtMostNAndNeverMoreThan256Colours)
{
    PixelBuffer const image = many_colors(7, 2); // 343 distinct colours
    std::vector<PaletteColorCount> const counts = collect_color_counts(image, 0);
    // Stops here on a wrong count, as the sizes below rely on more than 256 colours being
    // available.
    ASSERT_EQ(counts.size(), 343u);
    for (unsigned long n : {1ul, 2ul, 7ul, 64ul, 255ul, 256ul, 257ul, 1000ul}) {
        std::vector<RgbColor> const palette = median_cut_palette(counts, n);
        EXPECT_EQ(palette.size(), std::min(n, 256ul)) << n;
        std::vector<std::uint32_t> keys;
        for (RgbColor c : palette)
            keys.push_back(palette_color_key(c));
        // A set drops repeats, so equal sizes prove that no palette entry occurs twice.
        EXPECT_EQ(std::set<std::uint32_t>(keys.begin(), keys.end()).size(), keys.size()) << n;
    }
}

TEST(ExactPalette, TheColoursWhenFewEnough)
{
    PixelBuffer const three = row_buffer({{9, 9, 9, 255}, {0, 0, 1, 255}, {9, 9, 9, 255}, {5, 0, 0, 255}, {7, 7, 7, 3}},
                                         PixelFormat::rgba8());
    std::vector<RgbColor> const in_key_order = {{0, 0, 1}, {5, 0, 0}, {9, 9, 9}};
    // The limit is inclusive: three colours fit 3 but not 2. With no counted pixel the result is
    // nullopt, not an empty palette.
    EXPECT_EQ(exact_palette_from_pixels(three, 3, 128), in_key_order);
    EXPECT_EQ(exact_palette_from_pixels(three, 2, 128), std::nullopt);
    EXPECT_EQ(exact_palette_from_pixels(three, 3, 0), std::nullopt); // the faint pixel counts now
    EXPECT_EQ(exact_palette_from_pixels(three, 0, 128), std::nullopt);
    EXPECT_EQ(exact_palette_from_pixels(row_buffer({{1, 1, 1, 0}}, PixelFormat::rgba8()), 16, 1), std::nullopt);

    // More than 256 colours never form an exact 8-bit palette, whatever the limit.
    EXPECT_EQ(exact_palette_from_pixels(many_colors(7, 1), 1000, 0), std::nullopt);
    EXPECT_EQ(exact_palette_from_pixels(many_colors(6, 1), 1000, 0)->size(), 216u);
}

TEST(QuantizeToPalette, ClampsNToOneThrough256)
{
    PixelBuffer const three = row_buffer({{30, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 90, 0}}, PixelFormat::rgb8());
    EXPECT_EQ(quantize_to_palette(three, 16, 0), (std::vector<RgbColor>{{0, 0, 90}, {0, 60, 0}, {30, 0, 0}}));
    // A request for 0 is treated as 1, giving the rounded mean: (30 + 1) / 3 = 10, (60 + 1) / 3 =
    // 20, (90 + 1) / 3 = 30.
    EXPECT_EQ(quantize_to_palette(three, 0, 0), (std::vector<RgbColor>{{10, 20, 30}}));
    EXPECT_EQ(quantize_to_palette(three, 1, 0), (std::vector<RgbColor>{{10, 20, 30}}));

    PixelBuffer const many = many_colors(7, 1);
    EXPECT_EQ(quantize_to_palette(many, 1000, 0).size(), 256u);
    EXPECT_EQ(quantize_to_palette(many, 300, 0).size(), 256u);
    EXPECT_EQ(quantize_to_palette(many, 12, 0).size(), 12u);
    // Raising n does not invent a colour: with no counted pixel the palette stays empty.
    EXPECT_TRUE(quantize_to_palette(row_buffer({{1, 1, 1, 0}}, PixelFormat::rgba8()), 8, 1).empty());
}

} // namespace
} // namespace velmor

#include "core/presets/builtin_palette_presets.h"
#include "core/palette/palette_lut.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace velmor {
namespace {

// Brute-force nearest colour, written independently of the lookup.
std::size_t brute_nearest(int r, int g, int b, std::vector<RgbColor> const& palette)
{
    std::size_t best = 0;
    long best_d = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
        long const d = long(r - palette[i].r) * (r - palette[i].r) + long(g - palette[i].g) * (g - palette[i].g)
            + long(b - palette[i].b) * (b - palette[i].b);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

std::vector<RgbColor> distinct_colors(std::size_t n)
{
    std::vector<RgbColor> colors;
    for (std::size_t i = 0; i < n; ++i)
        colors.push_back(RgbColor{std::uint8_t(i * 37 % 256), std::uint8_t(i / 256 * 91 + i % 7 * 11),
                                  std::uint8_t(i)});
    return colors;
}

TEST(PaletteColorKey, OrdersRedThenGreenThenBlueAndRoundTrips)
{
    struct Case {
        RgbColor color;
        std::uint32_t key;
    };
    Case const cases[] = {
        {{1, 2, 3}, 66051},
        {{0, 0, 0}, 0},
        {{255, 255, 255}, 16777215},
        {{0, 0, 255}, 255},
        {{0, 1, 0}, 256},
        {{1, 0, 0}, 65536},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(palette_color_key(c.color), c.key);
        EXPECT_EQ(palette_color_from_key(c.key), c.color);
    }
    EXPECT_EQ(palette_color_from_key(0xff010203u), (RgbColor{1, 2, 3})); // bits above 23 ignored
}

TEST(NearestPaletteIndex, FirstOfEqualDistancesAndOnlyTheFirst256)
{
    std::vector<RgbColor> const black_grey = {{0, 0, 0}, {20, 20, 20}};
    EXPECT_EQ(nearest_palette_index({10, 10, 10}, black_grey), 0u);
    EXPECT_EQ(nearest_palette_index({11, 10, 10}, black_grey), 1u);
    EXPECT_EQ(nearest_palette_index({10, 10, 10}, {}), 0u);

    // An exact match past entry 255 cannot be addressed by an 8-bit index.
    std::vector<RgbColor> many(300, RgbColor{0, 0, 0});
    many[10] = {100, 0, 0};
    many[299] = {200, 200, 200};
    EXPECT_EQ(nearest_palette_index({200, 200, 200}, many), 10u);
}

TEST(PaletteLut, SnapsByCellCentreAndKeepsMembersExact)
{
    PaletteLut lut;
    std::vector<RgbColor> const bw = {{0, 0, 0}, {255, 255, 255}};
    lut.build(bw);
    EXPECT_EQ(lut.snap(127, 127, 127), (RgbColor{0, 0, 0}));       // cell centre 124
    EXPECT_EQ(lut.snap(128, 128, 128), (RgbColor{255, 255, 255})); // cell centre 132
    EXPECT_EQ(lut.snap(255, 255, 255), (RgbColor{255, 255, 255}));
    EXPECT_EQ(lut.index_for(128, 128, 128), 1);
    EXPECT_TRUE(lut.contains({255, 255, 255}));
    EXPECT_FALSE(lut.contains({254, 255, 255}));

    // A member that its own cell would not pick still snaps to itself; a
    // non-member of that cell takes the cell's colour.
    std::vector<RgbColor> const close = {{4, 4, 4}, {7, 7, 7}};
    lut.build(close);
    EXPECT_EQ(lut.snap(7, 7, 7), (RgbColor{7, 7, 7}));
    EXPECT_EQ(lut.snap(6, 6, 6), (RgbColor{4, 4, 4}));
    EXPECT_EQ(lut.snap(0, 1, 2), (RgbColor{4, 4, 4}));
}

TEST(PaletteLut, CubeHoldsTheColourNearestEachCellCentre)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<RgbColor> palette;
    for (int i = 0; i < 23; ++i)
        palette.push_back(RgbColor{std::uint8_t(byte(rng)), std::uint8_t(byte(rng)), std::uint8_t(byte(rng))});
    palette.push_back(palette[3]); // a repeat never wins over its first occurrence

    PaletteLut lut;
    lut.build(palette);
    ASSERT_EQ(lut.cube.size(), 32768u);
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 32; ++g)
            for (int b = 0; b < 32; ++b) {
                std::size_t const expected = brute_nearest(r * 8 + 4, g * 8 + 4, b * 8 + 4, palette);
                ASSERT_EQ(lut.cube[std::size_t(r) * 1024 + std::size_t(g) * 32 + std::size_t(b)], expected)
                    << r << ' ' << g << ' ' << b;
            }
    // Any two non-members of one cell snap alike.
    EXPECT_EQ(lut.snap(17, 200, 41), lut.snap(23, 207, 46));
}

TEST(PaletteLut, KeepsTheFirst256ColoursSoIndicesNeverWrap)
{
    std::vector<RgbColor> const colors = distinct_colors(300);
    PaletteLut lut;
    lut.build(colors);
    ASSERT_EQ(lut.colors.size(), 256u);
    EXPECT_EQ(lut.exact_keys.size(), 256u);
    EXPECT_EQ(lut.colors.back(), colors[255]);
    EXPECT_FALSE(lut.contains(colors[299]));
    EXPECT_TRUE(lut.contains(colors[255]));
    RgbColor const dropped = colors[299];
    RgbColor const snapped = lut.snap(dropped.r, dropped.g, dropped.b);
    EXPECT_EQ(snapped, colors[brute_nearest(dropped.r / 8 * 8 + 4, dropped.g / 8 * 8 + 4, dropped.b / 8 * 8 + 4,
                                            colors)]);
}

TEST(PaletteLut, EmptyAndRebuiltFromItself)
{
    PaletteLut lut;
    EXPECT_TRUE(lut.cube.empty());
    EXPECT_EQ(lut.index_for(9, 9, 9), 0);
    EXPECT_EQ(lut.snap(9, 8, 7), (RgbColor{9, 8, 7}));

    lut.build(std::vector<RgbColor>{{10, 0, 0}, {0, 10, 0}, {0, 0, 10}});
    lut.build(std::span<RgbColor const>(lut.colors).first(2)); // aliases the lookup's own colours
    EXPECT_EQ(lut.colors, (std::vector<RgbColor>{{10, 0, 0}, {0, 10, 0}}));
    EXPECT_EQ(lut.exact_keys.size(), 2u);
    EXPECT_EQ(lut.snap(0, 0, 10), (RgbColor{10, 0, 0}));

    lut.build({});
    EXPECT_TRUE(lut.colors.empty());
    EXPECT_TRUE(lut.exact_keys.empty());
    EXPECT_EQ(lut.snap(0, 0, 10), (RgbColor{0, 0, 10}));
}

TEST(PaletteLut, EveryPresetBuildsOneExactKeyPerColour)
{
    for (BuiltinPalettePreset const& preset : builtin_palette_presets()) {
        PaletteLut lut;
        lut.build(preset.color_span());
        EXPECT_EQ(lut.exact_keys.size(), preset.color_count) << preset.id;
        for (RgbColor c : preset.color_span())
            EXPECT_EQ(lut.snap(c.r, c.g, c.b), c) << preset.id;
    }
}

TEST(SnapPixelToPalette, SnapsColourAndThresholdsAlpha)
{
    PaletteLut lut;
    lut.build(std::vector<RgbColor>{{0, 0, 0}, {255, 255, 255}});
    PaletteLut empty;

    struct Case {
        char const* what;
        PaletteLut const* lut;
        unsigned short channels;
        std::array<unsigned char, 5> before;
        std::array<unsigned char, 5> after;
    };
    Case const cases[] = {
        {"rgba below threshold", &lut, 4, {200, 200, 200, 100, 9}, {255, 255, 255, 0, 9}},
        {"rgba at threshold", &lut, 4, {20, 20, 20, 128, 9}, {0, 0, 0, 255, 9}},
        {"rgb", &lut, 3, {200, 10, 200, 100, 9}, {255, 255, 255, 100, 9}},
        {"five channels keep the fifth", &lut, 5, {1, 2, 3, 255, 77}, {0, 0, 0, 255, 77}},
        {"two channels", &lut, 2, {200, 200, 200, 100, 9}, {200, 200, 200, 100, 9}},
        {"no lookup", nullptr, 4, {200, 200, 200, 100, 9}, {200, 200, 200, 100, 9}},
        {"empty palette", &empty, 4, {200, 200, 200, 100, 9}, {200, 200, 200, 100, 9}},
    };
    for (Case const& c : cases) {
        std::array<unsigned char, 5> pixel = c.before;
        PaletteSnapContext const context{c.lut, 128, 0.5f};
        snap_pixel_to_palette(pixel.data(), c.channels, context);
        EXPECT_EQ(pixel, c.after) << c.what;
    }
}

} // namespace
} // namespace velmor

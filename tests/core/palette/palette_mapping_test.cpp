/*
 * Checks how pixels are mapped onto a palette and how an already mapped image is recognised. Small
 * helpers paint a buffer and build a PaletteLut; a test then maps the buffer in place and compares
 * bytes, and in several cases the returned rectangle of changed pixels. Expected values are worked
 * by hand except for error diffusion on noise, where ReferenceMapper applies the same rule in a
 * plainer way. Alpha is settled against the threshold before colour is snapped, so transparent
 * pixels keep their colour bytes.
 */
#include "core/palette/palette_mapping.h"

#include "core/palette/palette_lut.h"
#include "core/pixels/pixel_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <vector>

namespace velmor {
namespace {

// Copies the first format.channels bytes of value into each pixel and ignores the rest, which is
// why callers pass a trailing 0 for rgb8. The format must have at most four channels, the size of
// value.
PixelBuffer filled(int width, int height, PixelFormat format, std::array<std::uint8_t, 4> value)
{
    PixelBuffer buffer(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::copy_n(value.begin(), format.channels, buffer.pixel(x, y));
    return buffer;
}

// The engine's sequence is fixed by the standard but the distribution's mapping is not, so one
// seed may give other bytes with another standard library. Compare results with each other, not
// with literal bytes.
PixelBuffer noise(int width, int height, PixelFormat format, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    PixelBuffer buffer(width, height, format);
    for (std::uint8_t& b : buffer.data())
        b = std::uint8_t(byte(rng));
    return buffer;
}

PaletteLut grey_ramp()
{
    std::vector<RgbColor> greys;
    for (int i = 0; i < 256; ++i)
        greys.push_back(RgbColor{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
    PaletteLut lut;
    lut.build(greys);
    return lut;
}

PaletteLut lut_of(std::vector<RgbColor> const& colors)
{
    PaletteLut lut;
    lut.build(colors);
    return lut;
}

// An independent model of the mapping: full-image error grid instead of two
// rolling rows, brute-force snapping instead of the cube.
struct ReferenceMapper {
    // Order matters: equal distances go to the earlier colour.
    std::vector<RgbColor> palette;

    // Needs a non-empty palette, because the result is read from index 0 even when no colour was
    // compared.
    RgbColor snap(int r, int g, int b) const
    {
        // Exact members win before any distance is measured. With a palette of greys 0 and 5, grey
        // 0 would otherwise be judged from its cell centre 4 and come out as 5.
        for (RgbColor c : palette)
            if (c.r == r && c.g == g && c.b == b)
                return c;
        // Each channel is replaced by the centre of its 8-wide cell: 30 becomes 24 + 4 = 28 and
        // 255 becomes 252. Two non-members in the same cell therefore get the same answer.
        int const cr = r / 8 * 8 + 4, cg = g / 8 * 8 + 4, cb = b / 8 * 8 + 4;
        std::size_t best = 0;
        int best_d = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < palette.size(); ++i) {
            int const d = (cr - palette[i].r) * (cr - palette[i].r) + (cg - palette[i].g) * (cg - palette[i].g)
                + (cb - palette[i].b) * (cb - palette[i].b);
            if (d < best_d) {
                best_d = d;
                best = i;
            }
        }
        return palette[best];
    }

    // Walks the rows in alternating directions, adding stored error to a pixel, snapping it and
    // sharing the new error among neighbours not yet visited. Alters the buffer in place, alpha
    // included.
    void floyd_steinberg(PixelBuffer& buffer, int threshold) const
    {
        int const w = buffer.width(), h = buffer.height(), ch = buffer.format().channels;
        // Cells hold error in sixteenths, undivided. The extra row takes the downward shares of
        // the last image row, so y + 1 needs no bounds check.
        std::vector<std::array<int, 3>> error(std::size_t(w * (h + 1)), {0, 0, 0});
        // Null for a column outside the image, which drops that share instead of wrapping it into
        // a neighbouring row.
        auto at = [&](int x, int y) -> std::array<int, 3>* {
            return x < 0 || x >= w ? nullptr : &error[std::size_t(y * w + x)];
        };
        for (int y = 0; y < h; ++y) {
            // Odd rows run right to left, and d also mirrors the weights, so the 7/16 share lands
            // on the pixel visited next.
            int const d = y % 2 == 0 ? 1 : -1;
            for (int i = 0; i < w; ++i) {
                int const x = d == 1 ? i : w - 1 - i;
                std::uint8_t* p = buffer.pixel(x, y);
                if (ch >= 4) {
                    bool const opaque = p[3] >= threshold;
                    p[3] = opaque ? 255 : 0;
                    // A transparent pixel keeps its colour, and the error gathered in its cell is
                    // dropped, not passed on.
                    if (!opaque)
                        continue;
                }
                int v[3];
                // The sum is divided once, truncating toward zero: 700 / 16 gives 43 and -10 / 16
                // gives 0. Dividing share by share would round differently.
                for (int c = 0; c < 3; ++c)
                    v[c] = std::clamp(p[c] + (*at(x, y))[c] / 16, 0, 255);
                RgbColor const s = snap(v[0], v[1], v[2]);
                int const e[3] = {v[0] - s.r, v[1] - s.g, v[2] - s.b};
                p[0] = s.r;
                p[1] = s.g;
                p[2] = s.b;
                struct Share {
                    int dx, dy, weight;
                };
                // The weights add up to 16, so inside the image the full error is handed on; at
                // the left and right edges part of it is lost.
                for (Share const share : {Share{d, 0, 7}, Share{d, 1, 1}, Share{-d, 1, 3}, Share{0, 1, 5}})
                    if (auto* cell = at(x + share.dx, y + share.dy))
                        for (int c = 0; c < 3; ++c)
                            (*cell)[c] += e[c] * share.weight;
            }
        }
    }
};

TEST(ApplyPaletteToPixels, AlphaThresholdDecidesBeforeSnapping)
{
    PaletteLut const lut = lut_of({{0, 0, 0}, {255, 255, 255}});
    PixelBuffer buffer(3, 2, PixelFormat::rgba8());
    auto set = [&](int x, int y, std::array<std::uint8_t, 4> v) { std::copy_n(v.begin(), 4, buffer.pixel(x, y)); };
    set(0, 0, {0, 0, 0, 255});     // already clean
    set(1, 0, {0, 0, 0, 0});       // already clean
    set(2, 0, {255, 255, 255, 255}); // already clean
    set(0, 1, {90, 91, 92, 100});  // faint: transparent, colour kept
    set(1, 1, {200, 200, 200, 200}); // becomes opaque white
    set(2, 1, {255, 255, 255, 255});

    // Row 0 and pixel (2, 1) already meet the rule, so the rectangle covers just x 0..1 of row 1.
    // Alpha 100 falls under 128 and becomes 0; 200 passes, and its cell centre 204 lies nearer to
    // white.
    Rect const changed = apply_palette_to_pixels(buffer, lut, PaletteDither::none, 128);
    EXPECT_EQ(changed, (Rect{0, 1, 2, 1}));
    auto px = [&](int x, int y) {
        std::uint8_t const* p = std::as_const(buffer).pixel(x, y);
        return std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(0, 1), (std::array<std::uint8_t, 4>{90, 91, 92, 0}));
    EXPECT_EQ(px(1, 1), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_TRUE(pixels_are_palette_clean(buffer, lut));

    // Mapping a clean image again changes nothing, even with diffusion: members snap to themselves
    // and leave no error to spread.
    EXPECT_EQ(apply_palette_to_pixels(buffer, lut, PaletteDither::floyd_steinberg, 128), Rect{});
}

TEST(ApplyPaletteToPixels, OrderedDitherOffsetsByPosition)
{
    PaletteLut const greys = grey_ramp(); // every grey is a member: the offset shows as is
    struct Case {
        PaletteDither dither;
        int x, y;
        int expected;
    };
    // For 4x4 the offset is (96 * entry - 720) / 32, truncated toward zero: entry 0 gives -22.5,
    // hence 100 - 22 = 78, and entry 5 gives -7.5, hence 93. Positions wrap by the matrix size, so
    // (9, 8) reads the 8x8 cell (1, 0).
    Case const cases[] = {
        {PaletteDither::ordered_4x4, 0, 0, 78},  // entry 0: -22
        {PaletteDither::ordered_4x4, 2, 2, 81},  // entry 1: -19
        {PaletteDither::ordered_4x4, 1, 0, 101}, // entry 8: +1
        {PaletteDither::ordered_4x4, 3, 3, 93},  // entry 5: -7
        {PaletteDither::ordered_4x4, 0, 3, 122}, // entry 15: +22
        {PaletteDither::ordered_4x4, 4, 4, 78},  // repeats every four
        {PaletteDither::ordered_8x8, 0, 0, 77},  // entry 0: -23
        {PaletteDither::ordered_8x8, 0, 7, 123}, // entry 63: +23
        {PaletteDither::ordered_8x8, 1, 0, 100}, // entry 32: 0
        {PaletteDither::ordered_8x8, 4, 4, 78},  // entry 1: -22
        {PaletteDither::ordered_8x8, 9, 8, 100}, // repeats every eight
    };
    for (Case const& c : cases) {
        PixelBuffer buffer = filled(10, 10, PixelFormat::rgb8(), {100, 100, 100, 0});
        apply_palette_to_pixels(buffer, greys, c.dither, 0);
        std::uint8_t const* p = std::as_const(buffer).pixel(c.x, c.y);
        EXPECT_EQ(int(p[0]), c.expected) << int(c.dither) << " at " << c.x << ',' << c.y;
        EXPECT_EQ(p[1], p[0]);
        EXPECT_EQ(p[2], p[0]);
    }

    // Clamped to the byte range before snapping.
    PixelBuffer dark = filled(4, 4, PixelFormat::rgb8(), {10, 10, 10, 0});
    // Without clamping, 250 + 22 = 272 would wrap to 16 in a byte.
    PixelBuffer light = filled(4, 4, PixelFormat::rgb8(), {250, 250, 250, 0});
    apply_palette_to_pixels(dark, greys, PaletteDither::ordered_4x4, 0);
    apply_palette_to_pixels(light, greys, PaletteDither::ordered_4x4, 0);
    EXPECT_EQ(std::as_const(dark).pixel(0, 0)[0], 0);    // 10 - 22
    EXPECT_EQ(std::as_const(light).pixel(0, 3)[0], 255); // 250 + 22
}

TEST(ApplyPaletteToPixels, FloydSteinbergOneRowCarriesErrorRight)
{
    // Grey 100 against black and white: 100 -> black (error 100); 100 + 43 ->
    // white (error -112); 100 - 49 -> black (error 51); 100 + 22 -> black.
    PaletteLut const lut = lut_of({{0, 0, 0}, {255, 255, 255}});
    PixelBuffer buffer = filled(4, 1, PixelFormat::rgb8(), {100, 100, 100, 0});
    Rect const changed = apply_palette_to_pixels(buffer, lut, PaletteDither::floyd_steinberg, 128);
    EXPECT_EQ(changed, (Rect{0, 0, 4, 1}));
    std::vector<int> reds;
    for (int x = 0; x < 4; ++x)
        reds.push_back(std::as_const(buffer).pixel(x, 0)[0]);
    EXPECT_EQ(reds, (std::vector<int>{0, 255, 0, 0}));
}

TEST(ApplyPaletteToPixels, FloydSteinbergMatchesAnIndependentModel)
{
    std::vector<RgbColor> const palette = {{0, 0, 0},     {255, 255, 255}, {200, 30, 30}, {30, 160, 60},
                                           {40, 40, 190}, {240, 220, 40},  {120, 120, 120}};
    PaletteLut const lut = lut_of(palette);
    ReferenceMapper const reference{palette};
    for (PixelFormat format : {PixelFormat::rgb8(), PixelFormat::rgba8()}) {
        PixelBuffer const source = noise(37, 23, format, 11);
        PixelBuffer actual = source;
        PixelBuffer expected = source;
        expected.mutable_bytes(); // detach before the reference writes
        apply_palette_to_pixels(actual, lut, PaletteDither::floyd_steinberg, 90);
        reference.floyd_steinberg(expected, 90);
        EXPECT_EQ(actual.const_bytes(), expected.const_bytes()) << format.channels << " channels";
    }
}

TEST(ApplyPaletteToPixels, EveryDitherUsesOnlyPaletteColours)
{
    std::vector<RgbColor> const palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    PaletteLut const lut = lut_of(palette);
    PixelBuffer const source = noise(40, 30, PixelFormat::rgba8(), 3);
    PixelBuffer undithered = source;
    apply_palette_to_pixels(undithered, lut, PaletteDither::none, 128);
    // Plain integers are cast so that the loop can also pass 9, which is expected to give the same
    // bytes as none.
    for (int value : {0, 1, 2, 3, 9}) {
        PixelBuffer buffer = source;
        apply_palette_to_pixels(buffer, lut, static_cast<PaletteDither>(value), 128);
        EXPECT_TRUE(pixels_are_palette_clean(buffer, lut)) << value;
        for (int y = 0; y < buffer.height(); ++y)
            for (int x = 0; x < buffer.width(); ++x) {
                std::uint8_t const* p = std::as_const(buffer).pixel(x, y);
                std::uint8_t const* before = source.pixel(x, y);
                if (before[3] < 128) { // transparent: colour untouched
                    ASSERT_TRUE(std::equal(p, p + 3, before)) << value << " at " << x << ',' << y;
                }
            }
        if (value == 9) { // unknown values behave as none
            EXPECT_EQ(buffer.const_bytes(), undithered.const_bytes());
        }
    }
}

TEST(ApplyPaletteToPixels, NothingHappensWithoutPaletteOrColourChannels)
{
    PaletteLut const empty;
    PaletteLut const lut = lut_of({{0, 0, 0}});
    PixelBuffer rgb = filled(3, 3, PixelFormat::rgb8(), {7, 8, 9, 0});
    PixelBuffer gray = filled(3, 3, PixelFormat::gray8(), {7, 0, 0, 0});
    PixelBuffer none;
    PixelBuffer const rgb_before = rgb;
    PixelBuffer const gray_before = gray;
    EXPECT_EQ(apply_palette_to_pixels(rgb, empty, PaletteDither::floyd_steinberg, 128), Rect{});
    EXPECT_EQ(apply_palette_to_pixels(gray, lut, PaletteDither::none, 128), Rect{});
    EXPECT_EQ(apply_palette_to_pixels(none, lut, PaletteDither::ordered_8x8, 128), Rect{});
    EXPECT_EQ(rgb.const_bytes(), rgb_before.const_bytes());
    EXPECT_EQ(gray.const_bytes(), gray_before.const_bytes());
}

// The rule per pixel: with alpha, either 0 with whatever colour or 255 with a member colour; with
// three channels, a member; with gray, no demand at all.
TEST(PixelsArePaletteClean, OpaqueMembersOrFullyTransparent)
{
    PaletteLut const lut = lut_of({{10, 20, 30}});
    struct Case {
        char const* what;
        PixelFormat format;
        std::array<std::uint8_t, 4> pixel;
        bool clean;
    };
    Case const cases[] = {
        {"opaque member", PixelFormat::rgba8(), {10, 20, 30, 255}, true},
        {"transparent anything", PixelFormat::rgba8(), {1, 2, 3, 0}, true},
        {"half alpha member", PixelFormat::rgba8(), {10, 20, 30, 128}, false},
        {"opaque non-member", PixelFormat::rgba8(), {10, 20, 31, 255}, false},
        {"rgb member", PixelFormat::rgb8(), {10, 20, 30, 0}, true},
        {"rgb non-member", PixelFormat::rgb8(), {11, 20, 30, 0}, false},
        {"gray", PixelFormat::gray8(), {99, 0, 0, 0}, true},
    };
    for (Case const& c : cases)
        EXPECT_EQ(pixels_are_palette_clean(filled(2, 2, c.format, c.pixel), lut), c.clean) << c.what;
    // An empty buffer has no pixel to break the rule, while against an empty table an rgb pixel
    // cannot be a member.
    EXPECT_TRUE(pixels_are_palette_clean(PixelBuffer(), lut));
    EXPECT_FALSE(pixels_are_palette_clean(filled(1, 1, PixelFormat::rgb8(), {10, 20, 30, 0}), PaletteLut{}));
}

} // namespace
} // namespace velmor

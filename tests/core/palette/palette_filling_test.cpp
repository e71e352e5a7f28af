#include "core/palette/palette_filling.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

// A 2 x 1 picture: one pixel of `first`, one of `second` with `alpha`.
PixelBuffer two_pixels(RgbColor first, RgbColor second, std::uint8_t alpha)
{
    PixelBuffer picture(2, 1, PixelFormat::rgba8());
    std::uint8_t* p = picture.pixel(0, 0);
    p[0] = first.r, p[1] = first.g, p[2] = first.b, p[3] = 255;
    p = picture.pixel(1, 0);
    p[0] = second.r, p[1] = second.g, p[2] = second.b, p[3] = alpha;
    return picture;
}

TEST(PaletteFilling, TrailingBlackThatAddsNoColourIsDropped)
{
    RgbColor const red{200, 0, 0};
    RgbColor const blue{0, 0, 200};
    RgbColor const black{};
    struct Case {
        std::string name;
        std::vector<RgbColor> colors;
        PixelBuffer picture;
        std::vector<RgbColor> expected;
    };
    std::vector<Case> const cases{
        {"filling no pixel shows", {red, blue, black, black, black}, two_pixels(red, blue, 255), {red, blue}},
        {"a black the picture shows stays once", {red, blue, black, black}, two_pixels(red, black, 255),
            {red, blue, black}},
        {"a clear black pixel shows nothing", {red, black, black}, two_pixels(red, black, 0), {red}},
        {"black inside the palette stays; its repeats go", {black, red, black, black}, two_pixels(red, blue, 255),
            {black, red}},
        {"no filling", {red, blue}, two_pixels(red, blue, 255), {red, blue}},
        {"a palette of black alone keeps one entry", {black, black}, two_pixels(red, blue, 255), {black}},
    };
    for (Case const& c : cases) {
        std::vector<RgbColor> colors = c.colors;
        drop_palette_filling(colors, c.picture);
        EXPECT_EQ(colors, c.expected) << c.name;
    }
}

} // namespace
} // namespace velmor

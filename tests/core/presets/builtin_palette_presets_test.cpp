/*
 * Pins the built-in palette table: its rows, their order and the exact colours a preset hands out.
 * Tests mostly fetch a palette by id through colors_of, which copies the preset's colours into a
 * vector, and compare it with values written as 0xRRGGBB and converted by hex. key goes the other
 * way, packing a colour into one integer for the duplicate and ordering checks. Where a test
 * slices a palette, a fatal size assertion comes first, so a short palette ends the test there.
 */
#include "core/presets/builtin_palette_presets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace velmor {
namespace {

// Gives every colour its own number, since the weights leave eight bits per channel: {1, 2, 3}
// becomes 65536 + 512 + 3 = 66051. Comparing two keys compares red first, then green, then blue.
std::uint32_t key(RgbColor c)
{
    return std::uint32_t(c.r) * 65536u + std::uint32_t(c.g) * 256u + std::uint32_t(c.b);
}

RgbColor hex(std::uint32_t rrggbb)
{
    // The narrowing casts drop the bits above each channel: for 0x1d2b53 the shift by 8 leaves
    // 0x1d2b, and the cast keeps 0x2b.
    return RgbColor{std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb)};
}

std::vector<RgbColor> hex_list(std::initializer_list<std::uint32_t> values)
{
    std::vector<RgbColor> colors;
    for (auto v : values) {
        colors.push_back(hex(v));
    }
    return colors;
}

std::vector<RgbColor> colors_of(char const* id)
{
    BuiltinPalettePreset const* preset = find_builtin_palette_preset(id);
    if (!preset) {
        // ADD_FAILURE records the miss without leaving the function; a fatal ASSERT needs a void
        // function and would not compile here. The caller carries on with an empty vector.
        ADD_FAILURE() << "no preset " << id;
        return {};
    }
    auto const span = preset->color_span();
    return {span.begin(), span.end()};
}

TEST(BuiltinPalettePresets, ThirteenRowsInMenuOrderWithDistinctColours)
{
    struct Row {
        char const* id;
        char const* name;
        std::size_t count;
    };
    Row const rows[] = {
        {"nes", "NES", 54},
        {"c64", "Commodore 64", 16},
        {"gameboy", "Game Boy", 4},
        {"pico8", "PICO-8", 16},
        {"cga", "CGA / EGA 16", 16},
        {"ega64", "EGA 64", 64},
        {"vga256", "DOS / VGA 256", 246},
        {"zx_spectrum", "ZX Spectrum", 15},
        {"msx", "MSX", 15},
        {"amstrad_cpc", "Amstrad CPC", 27},
        {"dawnbringer16", "DawnBringer 16", 16},
        {"dawnbringer32", "DawnBringer 32", 32},
        {"kesh", "Kesh Tallbrook", 256},
    };
    auto const presets = builtin_palette_presets();
    // Fatal, because the loop uses one index for both tables.
    ASSERT_EQ(presets.size(), std::size(rows));
    std::size_t largest = 0;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        EXPECT_STREQ(presets[i].id, rows[i].id);
        EXPECT_STREQ(presets[i].name, rows[i].name);
        EXPECT_EQ(presets[i].color_count, rows[i].count) << rows[i].id;
        // The set drops repeats, so its size equals color_count only when no two colours share a
        // key.
        std::set<std::uint32_t> keys;
        for (RgbColor c : presets[i].color_span()) {
            keys.insert(key(c));
        }
        EXPECT_EQ(keys.size(), presets[i].color_count) << rows[i].id << " repeats a colour";
        // Comparing addresses shows that the lookup returns the table's own row, not an equal
        // copy.
        EXPECT_EQ(find_builtin_palette_preset(rows[i].id), &presets[i]);
        largest = std::max(largest, presets[i].color_count);
    }
    EXPECT_EQ(largest, 256u); // the most an indexed palette holds
}

TEST(BuiltinPalettePresets, LookupIsExact)
{
    BuiltinPalettePreset const* pico8 = find_builtin_palette_preset("pico8");
    ASSERT_NE(pico8, nullptr);
    EXPECT_EQ(pico8->color_count, 16u);
    // Near misses in case, length and punctuation: the lookup may neither normalise an id nor
    // accept a prefix.
    for (char const* id : {"PICO8", "pico-8", "Pico8", "", "pico", "pico88", "pico8 "}) {
        EXPECT_EQ(find_builtin_palette_preset(id), nullptr) << '"' << id << '"';
    }
    // The explicit length keeps the trailing NUL in the view, which makes four characters; a
    // comparison that stopped at the NUL would find "nes".
    EXPECT_EQ(find_builtin_palette_preset(std::string_view("nes\0", 4)), nullptr);
}

TEST(BuiltinPalettePresets, ListedPalettesKeepTheirPublishedOrder)
{
    EXPECT_EQ(colors_of("gameboy"), hex_list({0x0f380f, 0x306230, 0x8bac0f, 0x9bbc0f}));
    EXPECT_EQ(colors_of("pico8"),
        hex_list({0x000000, 0x1d2b53, 0x7e2553, 0x008751, 0xab5236, 0x5f574f, 0xc2c3c7, 0xfff1e8, 0xff004d,
            0xffa300, 0xffec27, 0x00e436, 0x29adff, 0x83769c, 0xff77a8, 0xffccaa}));
    std::vector<RgbColor> const nes = colors_of("nes");
    ASSERT_EQ(nes.size(), 54u);
    EXPECT_EQ(nes.front(), hex(0x545454));
    EXPECT_EQ(nes[13], hex(0x000000));
    EXPECT_EQ(nes[27], hex(0xeceeec));
    EXPECT_EQ(nes.back(), hex(0xa0a2a0));
    std::vector<RgbColor> const db32 = colors_of("dawnbringer32");
    EXPECT_EQ(db32[21], hex(0xffffff));
    EXPECT_EQ(db32.back(), hex(0x8a6f30));
}

TEST(BuiltinPalettePresets, LevelCubesRunRedSlowestBlueFastest)
{
    struct Case {
        char const* id;
        std::vector<int> levels;
    };
    Case const cases[] = {{"ega64", {0x00, 0x55, 0xaa, 0xff}}, {"amstrad_cpc", {0x00, 0x80, 0xff}}};
    for (auto const& c : cases) {
        std::vector<RgbColor> expected;
        // With k levels, the colour at level indices r, g, b sits at r * k * k + g * k + b. So
        // ega64 index 1 is the second blue level, and amstrad_cpc index 3 is the second green
        // level, as k is 3 there.
        for (int r : c.levels) {
            for (int g : c.levels) {
                for (int b : c.levels) {
                    expected.push_back(RgbColor{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)});
                }
            }
        }
        EXPECT_EQ(colors_of(c.id), expected) << c.id;
    }
    EXPECT_EQ(colors_of("ega64")[1], hex(0x000055));
    EXPECT_EQ(colors_of("amstrad_cpc")[3], hex(0x008000));
}

// Checked against the well-known default VGA table, which has two more
// entries (black and white) before its hue runs: entry i here is VGA i + 2.
TEST(BuiltinPalettePresets, VgaIsTheDefaultTableWithoutItsRepeats)
{
    std::vector<RgbColor> const vga = colors_of("vga256");
    std::vector<RgbColor> const cga = colors_of("cga");
    ASSERT_EQ(vga.size(), 246u);
    EXPECT_EQ(std::vector<RgbColor>(vga.begin(), vga.begin() + 16), cga);
    // The greys are shifted by one, not two: only the black at VGA 16 is gone by then, so index 16
    // is VGA 17 and index 29 is VGA 30. Dropping the white at VGA 31 makes the shift two from
    // index 30 on.
    EXPECT_EQ(vga[16], hex(0x141414));
    EXPECT_EQ(vga[29], hex(0xe3e3e3));
    struct Entry {
        int index;
        std::uint32_t color;
    };
    // A hue run has 24 entries and three runs make a group of 72, so the groups start at 30, 102
    // and 174, and the last one ends at 174 + 71 = 245.
    Entry const entries[] = {
        {30, 0x0000ff},  // VGA 32: the first hue run starts at blue
        {31, 0x4100ff},  // VGA 33
        {38, 0xff0000},  // VGA 40
        {42, 0xffff00},  // VGA 44
        {46, 0x00ff00},  // VGA 48
        {50, 0x00ffff},  // VGA 52
        {53, 0x0041ff},  // VGA 55, the run's last
        {54, 0x7d7dff},  // VGA 56: the pale run
        {78, 0xb6b6ff},  // VGA 80
        {102, 0x000071}, // VGA 104: the dark runs
        {174, 0x000041}, // VGA 176
        {245, 0x2c3041}, // VGA 247, the last colour kept
    };
    for (auto const& e : entries) {
        EXPECT_EQ(vga[std::size_t(e.index)], hex(e.color)) << e.index;
    }
}

TEST(BuiltinPalettePresets, KeshDescendsByColourKey)
{
    std::vector<RgbColor> const kesh = colors_of("kesh");
    ASSERT_EQ(kesh.size(), 256u);
    EXPECT_EQ(std::vector<RgbColor>(kesh.begin(), kesh.begin() + 8),
        hex_list({0xffffff, 0xffffca, 0xffff02, 0xfff794, 0xffe7a5, 0xffe773, 0xffde94, 0xffce6b}));
    EXPECT_EQ(std::vector<RgbColor>(kesh.end() - 8, kesh.end()),
        hex_list({0x10315a, 0x100000, 0x081000, 0x080842, 0x00ff00, 0x002c4d, 0x0000ff, 0x000000}));
    for (std::size_t i = 1; i < kesh.size(); ++i) {
        // Strictly greater, so equal neighbours fail too and the order alone rules out duplicates.
        EXPECT_GT(key(kesh[i - 1]), key(kesh[i])) << i;
    }
}

} // namespace
} // namespace velmor

/*
 * Checks the two pattern tables, generated tiles and photo textures, together with the functions
 * that find a row and turn it into pixels. The id links them: tests take it from a table row and
 * hand it to a finder, the tile generator or a resource builder. Generated tiles are tested for
 * size, opacity, sampled colours and wrapping edges. An id from outside the table in question must
 * give a null row, an empty tile or an empty resource, so neither table answers for the other.
 */
#include "core/presets/builtin_patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace velmor {
namespace {

// Id of the first built-in row, used as the known good id and as the base from which near misses
// are made.
std::string row0 = "c4a11e00-0001-4b1d-9c3e-7a7c9e55b001";

TEST(BuiltinPatterns, TablesKeepTheirFixedIdsAndOrder)
{
    auto const builtin = builtin_pattern_presets();
    ASSERT_EQ(builtin.size(), 12u);
    EXPECT_EQ(std::string(builtin[0].id), row0);
    EXPECT_STREQ(builtin[0].name, "Checkerboard");
    // The second group of the ids checked here is the row number in hex, counted from one: index 9
    // carries 000a, and index 19 of the photo table carries 0014.
    EXPECT_STREQ(builtin[9].id, "c4a11e00-000a-4b1d-9c3e-7a7c9e55b00a");
    EXPECT_STREQ(builtin[9].name, "Bricks");
    EXPECT_STREQ(builtin[11].name, "Basketweave");

    auto const photo = photo_pattern_presets();
    ASSERT_EQ(photo.size(), 20u);
    EXPECT_STREQ(photo[0].id, "f0705a00-0001-4c8b-9e3d-2a5b6c77e001");
    EXPECT_STREQ(photo[0].file_name, "fine_grained_wood.png");
    EXPECT_STREQ(photo[19].id, "f0705a00-0014-4c8b-9e3d-2a5b6c77e014");
    EXPECT_STREQ(photo[19].name, "Mossy Forest Floor");
    EXPECT_STREQ(photo[19].file_name, "forest_leaves_02.png");

    std::set<std::string> ids;
    for (auto const& row : builtin)
        ids.insert(row.id);
    for (auto const& row : photo) {
        ids.insert(row.id);
        EXPECT_EQ(row.version, 2) << row.id;
    }
    // The 12 built-in and 20 photo ids leave 32 in the set only if none repeats, within a table or
    // across both.
    EXPECT_EQ(ids.size(), 32u);
    // The text form of a UUID: 32 hex digits and four hyphens.
    for (auto const& id : ids)
        EXPECT_EQ(id.size(), 36u) << id;
}

TEST(BuiltinPatterns, FindersMatchExactIdsOnly)
{
    EXPECT_EQ(find_builtin_pattern_preset(row0), &builtin_pattern_presets()[0]);
    EXPECT_EQ(find_photo_pattern_preset("f0705a00-000d-4c8b-9e3d-2a5b6c77e00d"), &photo_pattern_presets()[12]);

    std::string upper = row0;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    // The last entry keeps the full 36 characters and changes just the final 1 to 2, so a finder
    // that compared only the length or a prefix would be caught.
    std::string const misses[] = {upper, row0.substr(0, 35), row0 + "0", "", std::string(row0.data(), 35) + "2"};
    for (auto const& id : misses) {
        EXPECT_EQ(find_builtin_pattern_preset(id), nullptr) << id;
        EXPECT_EQ(find_photo_pattern_preset(id), nullptr) << id;
    }
    // Each table only knows its own rows.
    EXPECT_EQ(find_builtin_pattern_preset("f0705a00-0001-4c8b-9e3d-2a5b6c77e001"), nullptr);
    EXPECT_EQ(find_photo_pattern_preset(row0), nullptr);
}

TEST(BuiltinPatterns, TilesHaveTheirSizesAndAreOpaqueRgba8)
{
    // Read with the same index as the table, so a preset added or moved there needs its size at
    // the same position here. Index 9, Bricks, is the one tile that is not square.
    int const sizes[][2] = {{16, 16}, {32, 32}, {32, 32}, {32, 32}, {64, 64}, {64, 64},
                            {128, 128}, {128, 128}, {64, 64}, {64, 32}, {64, 64}, {64, 64}};
    auto const rows = builtin_pattern_presets();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PixelBuffer const tile = generate_builtin_pattern_tile(rows[i].id);
        EXPECT_EQ(tile.width(), sizes[i][0]) << rows[i].name;
        EXPECT_EQ(tile.height(), sizes[i][1]) << rows[i].name;
        EXPECT_EQ(tile.format(), PixelFormat::rgba8()) << rows[i].name;
        // Gathers the alpha test of the whole tile in one flag, so a bad 128 by 128 tile reports
        // one failure instead of up to 16384.
        bool opaque = true;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                opaque = opaque && tile.pixel(x, y)[3] == 255;
        EXPECT_TRUE(opaque) << rows[i].name;
    }
}

// Expected colours worked out from the generators' formulas by an
// independent implementation, not read back from this one.
TEST(BuiltinPatterns, TilePixels)
{
    struct Case {
        int row, x, y;
        int rgb[3];
    };
    // Rows 6 and 9 have unequal channels and so reveal a swapped channel order, which the grey
    // rows cannot. Row 0 fits cells of 8 pixels: (8, 0) lies in cell 1, 0 with an odd sum and
    // reads 192, while (15, 15) lies in cell 1, 1 with an even sum and reads 64.
    Case const cases[] = {
        {0, 0, 0, {64, 64, 64}},    {0, 15, 15, {64, 64, 64}},  {0, 8, 0, {192, 192, 192}},
        {0, 0, 8, {192, 192, 192}}, {1, 4, 0, {185, 185, 185}}, {1, 3, 0, {70, 70, 70}},
        {1, 1, 2, {70, 70, 70}},    {1, 2, 5, {185, 185, 185}}, {3, 16, 5, {85, 85, 85}},
        {3, 5, 16, {85, 85, 85}},   {3, 5, 5, {205, 205, 205}}, {3, 0, 31, {85, 85, 85}},
        {2, 8, 8, {60, 60, 60}},    {2, 13, 8, {141, 141, 141}}, {2, 31, 31, {215, 215, 215}},
        {2, 3, 8, {60, 60, 60}},    {2, 27, 21, {60, 60, 60}},
        {4, 0, 0, {131, 131, 131}}, {4, 63, 63, {99, 99, 99}},   {4, 17, 42, {158, 158, 158}},
        {5, 0, 0, {138, 138, 138}}, {5, 9, 3, {161, 161, 161}},  {5, 63, 62, {154, 154, 154}},
        {6, 0, 0, {123, 91, 55}},   {6, 77, 13, {151, 116, 74}}, {6, 127, 127, {134, 101, 63}},
        {6, 40, 90, {137, 103, 65}},
        {7, 0, 0, {132, 132, 132}}, {7, 100, 5, {141, 141, 141}}, {7, 127, 127, {133, 133, 133}},
        {8, 0, 0, {156, 156, 156}}, {8, 20, 33, {164, 164, 164}}, {8, 63, 63, {157, 157, 157}},
        {9, 0, 0, {198, 193, 186}}, {9, 2, 2, {157, 83, 69}},     {9, 40, 20, {166, 88, 72}},
        {9, 63, 31, {151, 77, 62}}, {9, 17, 14, {150, 76, 62}},   {9, 16, 20, {198, 193, 186}},
        {10, 0, 0, {205, 205, 205}}, {10, 8, 4, {150, 150, 150}}, {10, 3, 60, {176, 176, 176}},
        {10, 12, 15, {150, 150, 150}}, {10, 0, 7, {164, 164, 164}},
        {11, 0, 1, {122, 122, 122}}, {11, 3, 0, {95, 95, 95}},   {11, 20, 16, {95, 95, 95}},
        {11, 33, 5, {178, 178, 178}}, {11, 50, 50, {178, 178, 178}},
    };
    auto const rows = builtin_pattern_presets();
    for (auto const& c : cases) {
        PixelBuffer const tile = generate_builtin_pattern_tile(rows[static_cast<std::size_t>(c.row)].id);
        std::uint8_t const* p = tile.pixel(c.x, c.y);
        // Alpha is left out, as the test for opaque tiles already covers it at every pixel.
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(p[ch], c.rgb[ch]) << rows[static_cast<std::size_t>(c.row)].name << " at " << c.x << ","
                                        << c.y << " channel " << ch;
    }
}

// A tile repeats without a visible seam: the step across its wrapping edge
// is never larger than the largest step between neighbours inside it.
TEST(BuiltinPatterns, TilesAreSeamless)
{
    for (auto const& row : builtin_pattern_presets()) {
        PixelBuffer const tile = generate_builtin_pattern_tile(row.id);
        int const w = tile.width();
        int const h = tile.height();
        // Largest channel difference between two pixels. The bytes are promoted to int before the
        // subtraction, so 64 - 192 gives -128 and abs turns it into 128.
        auto step = [&](int x0, int y0, int x1, int y1) {
            int largest = 0;
            for (int ch = 0; ch < 3; ++ch)
                largest = std::max(largest, std::abs(tile.pixel(x0, y0)[ch] - tile.pixel(x1, y1)[ch]));
            return largest;
        };
        int inner = 0;
        int seam = 0;
        for (int y = 0; y < h; ++y) {
            // Stops one column short, so the pair of last and first column counts towards the seam
            // and not towards the inner steps it is measured against.
            for (int x = 0; x + 1 < w; ++x)
                inner = std::max(inner, step(x, y, x + 1, y));
            seam = std::max(seam, step(w - 1, y, 0, y));
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y + 1 < h; ++y)
                inner = std::max(inner, step(x, y, x, y + 1));
            seam = std::max(seam, step(x, h - 1, x, 0));
        }
        // Equality has to pass: a hard-edged tile alternating 64 and 192 has inner steps of 128
        // and may have the same step at its edge. Both directions share one pair of maxima, so a
        // seam between rows is also measured against steps between columns.
        EXPECT_LE(seam, inner) << row.name;
    }
}

TEST(BuiltinPatterns, ResourcesOfKnownAndUnknownIds)
{
    PatternResource const checker = builtin_pattern_resource(row0);
    EXPECT_EQ(checker.id, row0);
    EXPECT_EQ(checker.name, "Checkerboard");
    EXPECT_EQ(checker.origin, 1u);
    EXPECT_EQ(checker.pixels.width(), 16);
    // The value TilePixels expects at the same point, so the resource must carry the drawn tile
    // and not merely a buffer of the right size.
    EXPECT_EQ(checker.pixels.pixel(8, 0)[0], 192);

    std::string const photo_id = "f0705a00-0001-4c8b-9e3d-2a5b6c77e001";
    // The photo id is valid in the other table only, so here it must behave like any unknown
    // string.
    for (std::string const& id : {photo_id, std::string("nope"), std::string()}) {
        PatternResource const resource = builtin_pattern_resource(id);
        EXPECT_TRUE(resource.id.empty()) << id;
        EXPECT_TRUE(resource.name.empty()) << id;
        // The origin is 1 on a miss as well, so it cannot tell a hit from a miss; the empty id
        // can.
        EXPECT_EQ(resource.origin, 1u) << id;
        PixelBuffer const tile = generate_builtin_pattern_tile(id);
        EXPECT_EQ(tile.width(), 0) << id;
        EXPECT_EQ(tile.height(), 0) << id;
    }
    // The texture images are not part of this build; loading reports that
    // as an empty resource rather than a broken one.
    EXPECT_TRUE(load_photo_pattern_resource(photo_id).id.empty());
    // The reverse crossing: a built-in id means nothing to the photo loader.
    EXPECT_TRUE(load_photo_pattern_resource(row0).id.empty());
}

} // namespace
} // namespace velmor

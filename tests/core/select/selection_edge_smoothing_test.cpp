/*
 * Checks the smoothing of selection masks on small pictures whose results can be worked out by
 * hand. Most masks are drawn as text, filtered in place and turned back into text, so a failure
 * prints as a picture. The other tests compare raw bytes, to show which pixels were written and
 * which were left alone.
 */
#include "core/select/selection_edge_smoothing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

// Masks drawn as text: '#' selected (255), '.' not (0).
std::vector<std::uint8_t> mask_from(std::vector<std::string> const& rows)
{
    std::vector<std::uint8_t> mask;
    for (auto const& row : rows)
        for (char c : row)
            mask.push_back(c == '#' ? 255 : 0);
    return mask;
}

// The width must be above 0 and divide the mask size, since whole rows are read. A value other
// than 0 or 255 shows as '?', so a pixel left partial cannot pass for either.
std::vector<std::string> text_of(std::vector<std::uint8_t> const& mask, int width)
{
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < mask.size(); i += std::size_t(width)) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += mask[i + std::size_t(x)] == 255 ? '#' : mask[i + std::size_t(x)] == 0 ? '.' : '?';
        rows.push_back(row);
    }
    return rows;
}

TEST(SelectionEdgeSmoothing, MajorityRemovesSpecksFillsHolesAndKeepsStraightEdges)
{
    struct Case {
        char const* name;
        std::vector<std::string> before, after;
    };
    // A pixel votes twice for itself and once for each neighbour. The speck has 2 votes and goes,
    // the hole has 8 and fills; a set pixel on the vertical edge has 2 + 5 = 7 and stays, the
    // clear one beside it only 3.
    Case const cases[] = {
        {"isolated pixel",
         {".....", ".....", "..#..", ".....", "....."},
         {".....", ".....", ".....", ".....", "....."}},
        {"isolated hole",
         {"#####", "#####", "##.##", "#####", "#####"},
         {"#####", "#####", "#####", "#####", "#####"}},
        {"vertical edge",
         {"..###", "..###", "..###", "..###"},
         {"..###", "..###", "..###", "..###"}},
        {"horizontal edge",
         {"....", "....", "####", "####"},
         {"....", "....", "####", "####"}},
        // A one-pixel line has at most 4 of 10 votes: it goes.
        {"thin line", {".....", "#####", "....."}, {".....", ".....", "....."}},
    };
    for (auto const& c : cases) {
        auto mask = mask_from(c.before);
        int const width = int(c.before.front().size());
        int const height = int(c.before.size());
        enhance_selection_edge(mask, width, height, Rect{0, 0, width, height});
        EXPECT_EQ(text_of(mask, width), c.after) << c.name;
    }
}

TEST(SelectionEdgeSmoothing, PartialValuesBecomeBinaryOnlyInsideTheRegion)
{
    std::vector<std::uint8_t> mask(4 * 3, 200);
    // Neither 10 nor 200 is a binary value, so a pixel that was rewritten can be told from one
    // left alone.
    mask[0] = 10;
    enhance_selection_edge(mask, 4, 3, Rect{-5, -5, 7, 7}); // clipped to columns 0..1, rows 0..1
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t const value = mask[std::size_t(y * 4 + x)];
            if (x < 2 && y < 2)
                EXPECT_EQ(value, 255) << x << "," << y; // non-zero counts as selected
            else
                EXPECT_EQ(value, 200) << x << "," << y;
        }
}

TEST(SelectionEdgeSmoothing, KeptPixelsHoldTheirValueAndStillVote)
{
    auto mask = mask_from({".....", ".....", "..#..", ".....", "....."});
    std::vector<std::uint8_t> keep(mask.size(), 0);
    // Index 12 is row 2, column 2 of five. Without this entry the speck would vanish, as in the
    // isolated pixel case.
    keep[12] = 1; // the speck itself
    smooth_selection_mask(mask.data(), 5, 5, Rect{0, 0, 5, 5}, keep.data());
    EXPECT_EQ(text_of(mask, 5), (std::vector<std::string>{".....", ".....", "..#..", ".....", "....."}));

    auto hole = mask_from({"###", "#.#", "###"});
    // The 7 at the centre shows that a keep value need not be 1 to hold a pixel.
    std::vector<std::uint8_t> keep_hole = {0, 0, 0, 0, 7, 0, 0, 0, 0};
    smooth_selection_mask(hole.data(), 3, 3, Rect{0, 0, 3, 3}, keep_hole.data());
    EXPECT_EQ(text_of(hole, 3), (std::vector<std::string>{"###", "#.#", "###"}));
}

TEST(SelectionEdgeSmoothing, UndersizedMasksAndEmptyRegionsAreLeftAlone)
{
    // An alternating row would not survive a vote: as a 5 x 1 mask, its second pixel gets 3 + 1 =
    // 4 votes and would clear.
    std::vector<std::uint8_t> mask = {0, 255, 0, 255, 0};
    auto const before = mask;
    enhance_selection_edge(mask, 3, 2, Rect{0, 0, 3, 2}); // needs 6 bytes
    EXPECT_EQ(mask, before);
    enhance_selection_edge(mask, 0, 2, Rect{0, 0, 3, 2});
    enhance_selection_edge(mask, 5, -1, Rect{0, 0, 3, 2});
    EXPECT_EQ(mask, before);
    enhance_selection_edge(mask, 5, 1, Rect{6, 0, 2, 1}); // outside the mask
    EXPECT_EQ(mask, before);
}

} // namespace
} // namespace velmor

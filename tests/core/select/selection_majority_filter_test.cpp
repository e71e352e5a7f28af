/*
 * Checks the majority filter in three ways: single pixels with votes counted by hand,
 * pseudo-random masks compared with a slow reference, and areas that hold no pixels. Each test
 * compares the whole mask, so a write outside the area fails as well.
 */
#include "core/select/selection_majority_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace velmor::detail {
namespace {

// One pixel of a 5 x 5 mask is filtered; its neighbours stay as given, so both
// passes see the same picture. Rows are written top first, '#' set.
TEST(SelectionMajorityFilter, VotesOfOnePixel)
{
    struct Case {
        char const* name;
        char const* rows[5];
        int x, y;
        std::uint8_t expected;
    };
    // Reads off the mask are clamped to the nearest pixel, which weights the corners. In the last
    // case the two set pixels beside the corner count twice and the diagonal one once: 2 + 2 + 1 =
    // 5 votes, one short.
    Case const cases[] = {
        {"set with four set neighbours stays (4 + 2 votes)", {".....", "..#..", ".###.", "..#..", "....."}, 2, 2, 255},
        {"set with three set neighbours clears", {".....", "..#..", ".##..", "..#..", "....."}, 2, 2, 0},
        {"clear with six set neighbours sets", {".....", ".###.", ".#.#.", ".#...", "....."}, 2, 2, 255},
        {"clear with five set neighbours stays", {".....", ".###.", "...#.", ".#...", "....."}, 2, 2, 0},
        // Off the mask the edge row is read again: on the top row the pixels
        // beside count twice, 2 + 2 + 3 = 7 votes.
        {"top edge reads the edge row twice", {"##.##", "#####", ".....", ".....", "....."}, 2, 0, 255},
        {"lone top edge pixel clears", {"..#..", ".....", ".....", ".....", "....."}, 2, 0, 0},
        {"corner counts itself five times", {"#....", ".....", ".....", ".....", "....."}, 0, 0, 0},
        {"clear corner among set ones stays clear", {".####", "#####", "##...", ".....", "....."}, 0, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> mask(25);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                mask[y * 5 + x] = c.rows[y][x] == '#' ? 200 : 0;
        std::vector<std::uint8_t> expected = mask;
        expected[c.y * 5 + c.x] = c.expected;
        selection_majority_filter(mask.data(), 5, 5, Rect{c.x, c.y, 1, 1}, nullptr);
        EXPECT_EQ(mask, expected);
    }
}

// Straightforward reference: copy the whole mask per pass and clamp every
// neighbour read on its own.
void reference_filter(std::vector<std::uint8_t>& mask, int w, int h, Rect area, std::vector<std::uint8_t> const* keep)
{
    for (int pass = 0; pass < 2; ++pass) {
        // Votes are read from this copy, so a pixel never sees results of its own pass; the second
        // pass starts from what the first one left.
        std::vector<std::uint8_t> const before = mask;
        // The area is clipped to the mask: Rect{-4, -4, 8, 30} on a 13 x 9 mask covers columns 0
        // to 3 and rows 0 to 8.
        for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, h); ++y) {
            for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, w); ++x) {
                // A kept pixel is not rewritten, but its neighbours still read it from the copy.
                if (keep != nullptr && (*keep)[y * w + x] != 0)
                    continue;
                // The pixel votes here and once more in the loop below, where dx and dy are both
                // 0. That makes ten votes, and a tie of 5 clears.
                int votes = before[y * w + x] != 0 ? 1 : 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        votes += before[std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1)] != 0 ? 1 : 0;
                mask[y * w + x] = votes >= 6 ? 255 : 0;
            }
        }
    }
}

TEST(SelectionMajorityFilter, MatchesAPlainTwoPassVoteOnRandomMasks)
{
    struct Case {
        int w, h;
        Rect region;
        bool with_keep;
    };
    Case const cases[] = {
        {13, 9, Rect{0, 0, 13, 9}, false}, {13, 9, Rect{0, 0, 13, 9}, true}, {13, 9, Rect{3, 2, 6, 5}, true},
        {13, 9, Rect{-4, -4, 8, 30}, false}, {1, 7, Rect{0, 0, 1, 7}, false}, {6, 1, Rect{0, 0, 6, 1}, true},
        {20, 20, Rect{12, 15, 40, 40}, false},
    };
    // The fixed start value gives the same masks on every run. Unsigned arithmetic wraps, and the
    // top eight bits give 0 to 255.
    std::uint32_t state = 7;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " region " << c.region.x << "," << c.region.y << " "
                                        << c.region.width << "x" << c.region.height);
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(c.w) * c.h);
        std::vector<std::uint8_t> keep(mask.size());
        for (std::size_t i = 0; i < mask.size(); ++i) {
            // About 120 of 256 pixels are set, to values from 1 to 255, so the filter must treat
            // any non-zero byte as set.
            mask[i] = next() < 120 ? static_cast<std::uint8_t>(1 + next() % 255) : 0;
            keep[i] = next() < 40 ? 1 : 0;
        }
        std::vector<std::uint8_t> expected = mask;
        reference_filter(expected, c.w, c.h, c.region, c.with_keep ? &keep : nullptr);
        selection_majority_filter(mask.data(), c.w, c.h, c.region, c.with_keep ? keep.data() : nullptr);
        EXPECT_EQ(mask, expected);
    }
}

TEST(SelectionMajorityFilter, EmptyAreaChangesNothing)
{
    // 7 and 3 are not binary, so filtering either pixel would change the mask.
    std::vector<std::uint8_t> mask = {0, 7, 255, 3};
    std::vector<std::uint8_t> const before = mask;
    // In turn: an area that starts just past the last column, an area of zero width, and a mask of
    // zero width.
    selection_majority_filter(mask.data(), 2, 2, Rect{2, 0, 5, 5}, nullptr);
    selection_majority_filter(mask.data(), 2, 2, Rect{0, 0, 0, 2}, nullptr);
    selection_majority_filter(mask.data(), 0, 2, Rect{0, 0, 2, 2}, nullptr);
    EXPECT_EQ(mask, before);
}

} // namespace
} // namespace velmor::detail

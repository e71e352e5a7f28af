#include "core/select/grid_maxflow.h"
#include "core/select/quick_select_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace velmor::detail {
namespace {

// Pictures of the solved cut, one character a pixel:
//   '.' nothing   '#' cut foreground
//   'S' stroke on cut foreground   's' stroke on cut background
//   'o' selected   'O' selected and cut foreground
//   'P' selected stroke on cut foreground   'p' selected stroke on cut background
// The expected result marks the changed pixels with 'x'.
struct RefinementCase {
    char const* name;
    std::vector<std::string> picture;
    std::vector<std::string> expected;
    bool subtract = false;
    bool enhance_edge = false;
    Rect region{};  // empty: the whole picture
};

std::vector<std::string> refine(RefinementCase const& c)
{
    int const width = static_cast<int>(c.picture[0].size());
    int const height = static_cast<int>(c.picture.size());
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    std::vector<std::uint8_t> selection(static_cast<std::size_t>(width) * height, 0);
    std::vector<std::uint8_t> stroke(selection.size(), 0);
    bool any_selected = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char const ch = c.picture[y][x];
            std::size_t const i = static_cast<std::size_t>(y) * width + x;
            selection[i] = std::string("oOPp").find(ch) != std::string::npos ? 255 : 0;
            stroke[i] = std::string("SsPp").find(ch) != std::string::npos ? 255 : 0;
            any_selected = any_selected || selection[i] != 0;
        }
    }
    QuickSelectInput in{rgba.data(), width, height, width * 4L, any_selected ? selection.data() : nullptr,
                        stroke.data(), Rect::from_size(width, height)};

    Rect const region = c.region.empty() ? Rect::from_size(width, height) : c.region;
    CellGrid grid;
    grid.region = region;
    grid.width = region.width;
    grid.height = region.height;
    GridMaxflow cut(region.width, region.height);
    SeedBox seeds{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char const ch = c.picture[y][x];
            if (region.contains(x, y) && std::string("#SOP").find(ch) != std::string::npos)
                cut.tree[static_cast<std::size_t>((y - region.y) * region.width + (x - region.x))] = 1;
            bool const selected = std::string("oOPp").find(ch) != std::string::npos;
            bool const stroked = std::string("SsPp").find(ch) != std::string::npos;
            if (stroked && selected == c.subtract) {
                seeds.x0 = std::min(seeds.x0, x);
                seeds.y0 = std::min(seeds.y0, y);
                seeds.x1 = std::max(seeds.x1, x);
                seeds.y1 = std::max(seeds.y1, y);
            }
        }
    }
    QuickSelectParams params;
    params.subtract = c.subtract;
    params.enhance_edge = c.enhance_edge;
    QuickSelectResult const r = refine_quick_select_cut(in, grid, cut, seeds, params);

    std::vector<std::string> out(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    for (QuickSelectRun const& run : r.runs)
        for (int x = run.x0; x <= run.x1; ++x)
            out[run.y][x] = 'x';
    return out;
}

TEST(QuickSelectRefinement, TurnsTheCutIntoTheChangedPixels)
{
    std::vector<std::string> const spur = {
        ".........",
        ".........",
        "....#....",
        ".SSSSSSS.",
        ".SSSSSSS.",
        ".........",
    };
    std::vector<RefinementCase> const cases = {
        {"a blob touching the stroke only diagonally is dropped",
         {"..........",
          ".SS.......",
          ".SS.......",
          "...##.....",
          "...##.....",
          ".........."},
         {"..........",
          ".xx.......",
          ".xx.......",
          "..........",
          "..........",
          ".........."}},
        {"a blob joined through the selection survives without the selection",
         {"..........",
          ".SSoo##...",
          ".SSoo##...",
          ".........."},
         {"..........",
          ".xx..xx...",
          ".xx..xx...",
          ".........."}},
        {"an enclosed hole is filled",
         {".......",
          ".S###..",
          ".#...#.",
          ".#...#.",
          ".#####.",
          "......."},
         {".......",
          ".xxxx..",
          ".xxxxx.",
          ".xxxxx.",
          ".xxxxx.",
          "......."}},
        {"a hole open to the outer ring stays",
         {".......",
          ".S###..",
          ".#...#.",
          ".#.....",
          ".#####.",
          "......."},
         // The lone pixel at the gap's top touches the ring only diagonally.
         {".......",
          ".xxxx..",
          ".x.....",
          ".x.....",
          ".xxxxx.",
          "......."}},
        // Against the picture's edge the outer ring runs through the shape's
        // own box: a gap there still opens the hole.
        {"a hole open to the outer ring through the shape's box stays",
         {"S####.",
          "#...#.",
          "....#.",
          "#####.",
          "......"},
         {"xxxxx.",
          "x...x.",
          "....x.",
          "xxxxx.",
          "......"}},
        {"a hole enclosed against the picture's edge is filled",
         {"S####.",
          "#...#.",
          "#...#.",
          "#####.",
          "......"},
         {"xxxxx.",
          "xxxxx.",
          "xxxxx.",
          "xxxxx.",
          "......"}},
        {"without smoothing a one-pixel spur stays",
         spur,
         {".........",
          ".........",
          "....x....",
          ".xxxxxxx.",
          ".xxxxxxx.",
          "........."}},
        {"the majority vote removes the spur",
         spur,
         {".........",
          ".........",
          ".........",
          ".xxxxxxx.",
          ".xxxxxxx.",
          "........."},
         false, true},
        {"the region's inner sides are held clear",
         {"############",
          "############",
          "############",
          "#####SS#####",
          "############",
          "############",
          "############",
          "############"},
         {"............",
          "............",
          "...xxxxxx...",
          "...xxxxxx...",
          "...xxxxxx...",
          "...xxxxxx...",
          "............",
          "............"},
         false, false, Rect{2, 1, 8, 6}},
        {"subtracting takes only selected pixels joined to the stroke",
         {"........",
          ".ooooo..",
          ".oPPOo#.",
          ".oPPoO..",
          ".ooooo..",
          "........"},
         {"........",
          "........",
          "..xxx...",
          "..xx....",
          "........",
          "........"},
         true},
        {"subtracting fills a selected hole enclosed by removed pixels",
         {".......",
          ".PPPPP.",
          ".POoOP.",
          ".PPPPP.",
          "......."},
         {".......",
          ".xxxxx.",
          ".xxxxx.",
          ".xxxxx.",
          "......."},
         true},
    };
    for (RefinementCase const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refine(c), c.expected);
    }
}

} // namespace
} // namespace velmor::detail

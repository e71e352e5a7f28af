#pragma once

#include "core/select/grid_maxflow.h"
#include "core/select/quick_select.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace velmor::detail {

// The work region of one quick-select call reduced to square cells of
// 2^level pixels.
struct CellGrid {
    Rect region;
    std::int32_t level = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> colors;  // premultiplied mean bytes R, G, B, A from the low byte up
    std::vector<std::uint8_t> selected;
    std::vector<std::uint8_t> seeded;
};

// The working memory of quick_select_segment, one per thread, reused from
// call to call: every buffer is refilled before it is read, so nothing of one
// call reaches the next, and a stroke's calls after the first fault no fresh
// pages. It keeps the largest call's memory for the thread's life.
struct QuickSelectScratch {
    CellGrid grid;
    std::vector<std::uint32_t> smooth;
    std::vector<std::uint32_t> smooth_next;
    std::vector<std::uint64_t> smooth_rows;
    std::vector<std::int32_t> distances;
    GridMaxflow graph{0, 0};
    // The refinement's per-pixel marks and its flood stack.
    std::vector<std::uint8_t> label;
    std::vector<std::uint8_t> locked;
    std::vector<std::uint8_t> kept;
    std::vector<std::uint8_t> changed;
    std::vector<std::uint8_t> reached;
    std::vector<std::int32_t> stack;
};
QuickSelectScratch& quick_select_scratch();

// The inclusive bounding box of the stroke's seed pixels inside its rectangle.
struct SeedBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// What the caller handed to quick_select_segment, with the rectangle already
// clipped to the image.
struct QuickSelectInput {
    std::uint8_t const* rgba = nullptr;
    int width = 0;
    int height = 0;
    long stride = 0;
    std::uint8_t const* selection = nullptr;
    std::uint8_t const* stroke = nullptr;
    Rect rect;
};

// How far the work region reaches past the seed box: `cost_scale` is the
// unrounded margin that scales the distance penalty, `pixels` the reach itself.
struct QuickSelectMargin {
    double cost_scale = 0.0;
    int pixels = 0;
};
QuickSelectMargin quick_select_margin(QuickSelectParams const& params);

// The reduction level of a work region: 0 for full resolution, else cells of
// 2^level pixels square, the smallest that brings the cell count to 600000 or
// below (3 when none does).
int quick_select_level(Rect region);

// Whether the stroke changes the pixel at `index`: painted, and not yet
// selected (add) or selected (subtract).
inline bool is_seed_pixel(QuickSelectInput const& in, bool subtract, long index)
{
    if (in.stroke[index] == 0)
        return false;
    bool const selected = in.selection != nullptr && in.selection[index] != 0;
    return subtract ? selected : !selected;
}

// Solves the graph one call built, leaving its cut readable by is_source_side.
using QuickSelectSolve = std::function<void(GridMaxflow&)>;

// quick_select_segment with the solving step handed in, so that another
// solver's cut can be set beside the one in use on the very same graph.
QuickSelectResult quick_select_segment_solved_by(std::uint8_t const* rgba, int width, int height, long stride,
                                                 std::uint8_t const* selection, std::uint8_t const* stroke, Rect rect,
                                                 QuickSelectParams const& params, QuickSelectSolve const& solve);

// Turns the solved cut into the pixels the stroke changes: per-pixel labels,
// smoothing, the connection to the stroke, hole filling and the runs.
QuickSelectResult refine_quick_select_cut(QuickSelectInput const& in, CellGrid const& grid, GridMaxflow const& cut,
                                          SeedBox const& seeds, QuickSelectParams const& params);

} // namespace velmor::detail

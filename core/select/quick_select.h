#pragma once

#include "core/pixels/rect.h"

#include <cstdint>
#include <vector>

namespace velmor {

struct QuickSelectParams {
    std::int32_t radius = 1;          // brush radius in pixels
    bool subtract = false;            // the stroke removes from the selection
    bool enhance_edge = false;        // smooth the labels also on a full-resolution grid
    double smoothness = 8.0;          // weight of the neighbour edges
    std::int32_t margin_percent = 50; // scales the radius term of the margin; clamped to 0..100
    std::int32_t background_samples = 1200;
    std::int32_t min_margin = 32;     // least margin in pixels around the seed pixels
    std::uint32_t random_seed = 2654435769u; // 0 stands for 2654435769
};

// Pixels x0 to x1 (inclusive) of row y, in image coordinates.
struct QuickSelectRun {
    std::int32_t y = 0;
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;

    friend bool operator==(QuickSelectRun const&, QuickSelectRun const&) = default;
};

// The pixels a stroke changes: `mask` covers `bounds` row-major (255 on the
// runs), `runs` go top to bottom and left to right. Empty when nothing changes.
struct QuickSelectResult {
    std::vector<std::uint8_t> mask;
    Rect bounds;
    std::vector<QuickSelectRun> runs;
};

// Segments the image around one quick-select stroke by a minimum graph cut and
// returns the pixels the stroke adds to the selection (or, with `subtract`,
// removes from it). `rgba` is width x height straight-alpha RGBA8 with rows
// `stride` bytes apart; `selection` (may be null) and `stroke` are width x
// height byte masks; stroke pixels outside `rect` are ignored. Degenerate
// input gives the empty result.
QuickSelectResult quick_select_segment(std::uint8_t const* rgba, int width, int height, long stride,
                                       std::uint8_t const* selection, std::uint8_t const* stroke, Rect rect,
                                       QuickSelectParams const& params);

} // namespace velmor

#pragma once

#include "core/warp/homography.h"
#include "core/warp/warp_mesh.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velmor {

// a0..a5: (x, y) maps to (a0 x + a1 y + a2, a3 x + a4 y + a5).
using AffineMap = std::array<double, 6>;

// A warp sampled densely: each sample pairs a destination position (xs, ys)
// with a source-image position on a regular lattice over the whole source.
// Row-major, `columns` x `rows` samples, at least 9 x 9.
struct WarpSurfaceGrid {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<double> source_xs;
    std::vector<double> source_ys;

    friend bool operator==(WarpSurfaceGrid const&, WarpSurfaceGrid const&) = default;
};

// The mesh's bounding box placed on the quadrilateral. Steps per axis: the
// quadrilateral's extent over `step`, rounded up, held within
// 8..max(max_steps, 8). No grid for a non-positive source size or step, a
// mesh that is not evaluable, a degenerate placement, or coordinates that are
// not finite.
std::optional<WarpSurfaceGrid> build_warp_surface_grid(WarpMeshGrid const& mesh, Quadrilateral const& quad,
    double source_width, double source_height, double step, int max_steps);

// The mesh's parameter square stands for the box (x0, y0)-(x1, y1); only the
// surface over the window is sampled (extrapolated where the window leaves the
// box), mapped through `map`, and the source image covers exactly the window.
std::optional<WarpSurfaceGrid> build_warp_surface_grid_over_window(WarpMeshGrid const& mesh, double box_x0,
    double box_y0, double box_x1, double box_y1, double window_x0, double window_y0, double window_x1,
    double window_y1, double source_width, double source_height, AffineMap const& map, double step,
    int max_steps);

// The parameters (s, t) of the point inside the bilinear cell with corners
// (s, t) = (0, 0), (1, 0), (1, 1), (0, 1) in that order; no value for a point
// outside the cell (beyond a 1e-9 tolerance) or a degenerate cell.
std::optional<std::pair<double, double>> invert_bilinear_cell(double px, double py, double x00, double y00,
    double x10, double y10, double x11, double y11, double x01, double y01);

} // namespace velmor

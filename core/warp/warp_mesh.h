#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velmor {

// The control points of a tensor-product Bezier surface over the unit square:
// `columns` points per row and `rows` rows (2..4 each: linear, quadratic or
// cubic), row-major from the top row, each row left to right.
struct WarpMeshGrid {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<double> xs;
    std::vector<double> ys;

    friend bool operator==(WarpMeshGrid const&, WarpMeshGrid const&) = default;
};

// A surface point: x, y.
using WarpPoint = std::pair<double, double>;

// Whether the mesh can be evaluated: 2..4 columns and rows and both vectors
// holding at least columns x rows values. Meshes read from files may be
// anything; every function here answers a mesh that fails this check with
// its degenerate result instead of reading past the vectors.
bool warp_mesh_is_evaluable(WarpMeshGrid const& mesh);

// The flat mesh over (x0, y0)-(x1, y1); columns and rows are clamped to 2..4.
WarpMeshGrid identity_warp_mesh(double x0, double y0, double x1, double y1, int columns, int rows);

// The surface at u along the columns and v along the rows (not clamped to
// [0, 1]); (0, 0) for a mesh that is not evaluable.
WarpPoint evaluate_warp_mesh(WarpMeshGrid const& mesh, double u, double v);

// The same surface with at least 4 x 4 control points, by exact degree
// elevation. A mesh that is not evaluable is returned unchanged.
WarpMeshGrid elevate_warp_mesh_to_cubic(WarpMeshGrid const& mesh);

// Perspective-like distortions, each -100..100: vertical scales every row
// about its midpoint (the top by 1 - v/100, the bottom by 1 + v/100), then
// horizontal scales every column alike. A mesh whose vectors are shorter than
// its counts is left unchanged.
void apply_warp_distortion(WarpMeshGrid& mesh, double horizontal, double vertical);

namespace detail {

// Rows become columns: point (r, c) of the result is point (c, r) of the
// mesh. The mesh's vectors must hold its counts.
WarpMeshGrid transposed_warp_mesh(WarpMeshGrid const& mesh);

} // namespace detail
} // namespace velmor

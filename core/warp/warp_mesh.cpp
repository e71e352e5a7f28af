/*
 * Evaluates and reshapes Bezier control meshes of 2 to 4 points each way. A mesh may come with
 * counts that do not fit its vectors, so the evaluating, elevating and distorting functions check
 * it before indexing. Evaluation blends the control points with one set of weights per direction.
 * Degree elevation is written for rows only and reaches the other direction by transposing before
 * and after.
 */
#include "core/warp/warp_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace velmor {
namespace {

// Sizes in 64 bits: counts from file data may be anything, and their product
// must not wrap around before it is compared with the vectors.
bool vectors_hold_counts(WarpMeshGrid const& mesh)
{
    // A negative count would turn into a huge unsigned number below. Two non-negative 32-bit
    // counts multiply to less than 2^62, which fits.
    if (mesh.columns < 0 || mesh.rows < 0) {
        return false;
    }
    std::uint64_t const needed = std::uint64_t(mesh.columns) * std::uint64_t(mesh.rows);
    // Longer vectors pass as well, so code that copies a mesh must go by the counts and not by the
    // vector sizes.
    return mesh.xs.size() >= needed && mesh.ys.size() >= needed;
}

// Bernstein basis of degree count - 1 (count 2..4).
std::array<double, 4> bezier_basis(int count, double t)
{
    // The weights sum to 1 for any t, also outside 0..1: three points at t = 0.5 weigh 0.25, 0.5
    // and 0.25. Unused entries are 0, and a count other than 2 or 3 gets the cubic weights.
    double const mt = 1.0 - t;
    if (count == 2) {
        return {mt, t, 0.0, 0.0};
    }
    if (count == 3) {
        return {mt * mt, 2.0 * mt * t, t * t, 0.0};
    }
    return {mt * mt * mt, 3.0 * t * mt * mt, 3.0 * t * t * mt, t * t * t};
}

// One more control point per row, the same curve.
WarpMeshGrid with_column_degree_raised(WarpMeshGrid const& mesh)
{
    int const n = mesh.columns;
    WarpMeshGrid result;
    result.columns = n + 1;
    result.rows = mesh.rows;
    result.xs.reserve(std::size_t(n + 1) * mesh.rows);
    result.ys.reserve(std::size_t(n + 1) * mesh.rows);
    for (int r = 0; r < mesh.rows; ++r) {
        for (auto [source, target] : {std::pair{&mesh.xs, &result.xs}, std::pair{&mesh.ys, &result.ys}}) {
            double const* p = source->data() + std::size_t(r) * n;
            target->push_back(p[0]);
            for (int k = 1; k < n; ++k) {
                // New point k lies between old points k - 1 and k, and the end points stay. A row
                // 0, 6 becomes 0, 3, 6, and raised once more 0, 2, 4, 6.
                double const a = double(k) / double(n);
                target->push_back(std::fma(a, p[k - 1], (1.0 - a) * p[k]));
            }
            target->push_back(p[n - 1]);
        }
    }
    return result;
}

} // namespace

namespace detail {

WarpMeshGrid transposed_warp_mesh(WarpMeshGrid const& mesh)
{
    WarpMeshGrid result;
    result.columns = mesh.rows;
    result.rows = mesh.columns;
    std::size_t const count = std::size_t(mesh.columns) * std::size_t(mesh.rows);
    result.xs.resize(count);
    result.ys.resize(count);
    for (int r = 0; r < result.rows; ++r) {
        for (int c = 0; c < result.columns; ++c) {
            // With a mesh of 2 columns and 3 rows, point (1, 0) of the result is index 3 and comes
            // from index 1.
            std::size_t const to = std::size_t(r) * result.columns + c;
            std::size_t const from = std::size_t(c) * mesh.columns + r;
            result.xs[to] = mesh.xs[from];
            result.ys[to] = mesh.ys[from];
        }
    }
    return result;
}

} // namespace detail

bool warp_mesh_is_evaluable(WarpMeshGrid const& mesh)
{
    // The upper limit of 4 matches the fixed arrays bezier_basis fills.
    return mesh.columns >= 2 && mesh.columns <= 4 && mesh.rows >= 2 && mesh.rows <= 4 && vectors_hold_counts(mesh);
}

WarpMeshGrid identity_warp_mesh(double x0, double y0, double x1, double y1, int columns, int rows)
{
    WarpMeshGrid mesh;
    // At least 2 points each way also keeps the divisions by count - 1 away from zero.
    mesh.columns = std::clamp(columns, 2, 4);
    mesh.rows = std::clamp(rows, 2, 4);
    mesh.xs.reserve(std::size_t(mesh.columns) * mesh.rows);
    mesh.ys.reserve(std::size_t(mesh.columns) * mesh.rows);
    for (int r = 0; r < mesh.rows; ++r) {
        double const y = std::fma(y1 - y0, double(r) / double(mesh.rows - 1), y0);
        for (int c = 0; c < mesh.columns; ++c) {
            // Evenly spaced control points make the surface linear in u and v: 0..9 with four
            // columns gives 0, 3, 6, 9.
            mesh.xs.push_back(std::fma(x1 - x0, double(c) / double(mesh.columns - 1), x0));
            mesh.ys.push_back(y);
        }
    }
    return mesh;
}

WarpPoint evaluate_warp_mesh(WarpMeshGrid const& mesh, double u, double v)
{
    if (!warp_mesh_is_evaluable(mesh)) {
        return {0.0, 0.0};
    }
    std::array<double, 4> const bu = bezier_basis(mesh.columns, u);
    std::array<double, 4> const bv = bezier_basis(mesh.rows, v);
    double x = 0.0;
    double y = 0.0;
    for (int r = 0; r < mesh.rows; ++r) {
        for (int c = 0; c < mesh.columns; ++c) {
            std::size_t const i = std::size_t(r) * mesh.columns + c;
            double const weight = bu[c] * bv[r];
            x += weight * mesh.xs[i];
            y += weight * mesh.ys[i];
        }
    }
    return {x, y};
}

WarpMeshGrid elevate_warp_mesh_to_cubic(WarpMeshGrid const& mesh)
{
    if (!warp_mesh_is_evaluable(mesh)) {
        return mesh;
    }
    WarpMeshGrid result = mesh;
    // Cuts off values beyond the counts, so the result's vectors fit exactly even when the mesh is
    // already 4 x 4 and neither loop runs.
    std::size_t const count = std::size_t(mesh.columns) * mesh.rows;
    result.xs.resize(count);
    result.ys.resize(count);
    while (result.columns < 4) {
        result = with_column_degree_raised(result);
    }
    while (result.rows < 4) {
        // Transposing turns rows into columns, so the row-wise raise adds one row; transposing
        // again restores the layout.
        result = detail::transposed_warp_mesh(with_column_degree_raised(detail::transposed_warp_mesh(result)));
    }
    return result;
}

void apply_warp_distortion(WarpMeshGrid& mesh, double horizontal, double vertical)
{
    // Only the vector lengths matter here, so a mesh with more than 4 points each way is distorted
    // too.
    if (!vectors_hold_counts(mesh)) {
        return;
    }
    double const h = std::clamp(horizontal, -100.0, 100.0);
    double const v = std::clamp(vertical, -100.0, 100.0);
    int const columns = mesh.columns;
    int const rows = mesh.rows;
    auto at = [columns](int r, int c) { return std::size_t(r) * columns + c; };

    if (v != 0.0 && rows > 1 && columns > 0) {
        for (int r = 0; r < rows; ++r) {
            // The midpoint of the row's two end points, not the mean of all its points. x and y
            // scale by the same factor, so a slanted row keeps its direction.
            double const mx = (mesh.xs[at(r, 0)] + mesh.xs[at(r, columns - 1)]) * 0.5;
            double const my = (mesh.ys[at(r, 0)] + mesh.ys[at(r, columns - 1)]) * 0.5;
            double const t = double(r) / double(rows - 1);
            // For v = 50 and four rows the factors are 0.5, 0.833, 1.167 and 1.5 from top to
            // bottom.
            double const f = (v * (2.0 * t - 1.0)) / 100.0 + 1.0;
            for (int c = 0; c < columns; ++c) {
                mesh.xs[at(r, c)] = std::fma(f, mesh.xs[at(r, c)] - mx, mx);
                mesh.ys[at(r, c)] = std::fma(f, mesh.ys[at(r, c)] - my, my);
            }
        }
    }
    // Works on the points the vertical pass has already moved; with both distortions set, the
    // other order would generally give a different mesh.
    if (h != 0.0 && columns > 1 && rows > 0) {
        for (int c = 0; c < columns; ++c) {
            double const mx = (mesh.xs[at(0, c)] + mesh.xs[at(rows - 1, c)]) * 0.5;
            double const my = (mesh.ys[at(0, c)] + mesh.ys[at(rows - 1, c)]) * 0.5;
            double const t = double(c) / double(columns - 1);
            double const f = (h * (2.0 * t - 1.0)) / 100.0 + 1.0;
            for (int r = 0; r < rows; ++r) {
                mesh.xs[at(r, c)] = std::fma(f, mesh.xs[at(r, c)] - mx, mx);
                mesh.ys[at(r, c)] = std::fma(f, mesh.ys[at(r, c)] - my, my);
            }
        }
    }
}

} // namespace velmor

#pragma once

#include "core/warp/homography.h"
#include "core/warp/warp_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// invert_bilinear_cell for many points of one cell: the terms that depend on
// the corners alone are worked out once, by the same expressions, so every
// answer is the one invert_bilinear_cell gives (which is this, once). Inline,
// so that a caller built for a processor with a fused multiply-add gets the
// instruction instead of a library call; the result is the same.
class BilinearCellInverse {
public:
    BilinearCellInverse(double x00, double y00, double x10, double y10, double x11, double y11, double x01,
        double y01)
        : x00_(x00)
        , y00_(y00)
        , ex_(x10 - x00)
        , ey_(y10 - y00)
        , fx_(x01 - x00)
        , fy_(y01 - y00)
        , gx_(x00 - x10 + x11 - x01)
        , gy_(y00 - y10 + y11 - y01)
        , a_(cross(ex_, ey_, gx_, gy_))
        , ef_(cross(ex_, ey_, fx_, fy_))
        , linear_(std::abs(a_) < 1e-9)
    {
    }

    // False leaves s and t as they were.
    bool invert(double px, double py, double& s_out, double& t_out) const
    {
        double const qx = px - x00_;
        double const qy = py - y00_;
        double const b = ef_ - cross(qx, qy, gx_, gy_);
        double const c = cross(qx, qy, fx_, fy_);

        double s = 0.0;
        if (linear_) {
            if (!(std::abs(b) >= 1e-9)) {
                return false;
            }
            s = c / b;
        } else {
            double const discriminant = std::fma(b, b, c * (4.0 * a_));
            if (!(discriminant >= 0.0)) {
                return false;
            }
            double const root = std::sqrt(discriminant);
            double const s1 = (root - b) / (2.0 * a_);
            double const s2 = (-b - root) / (2.0 * a_);
            bool const first = within_cell(s1);
            bool const second = within_cell(s2);
            if (first && second) {
                s = std::clamp(s1, 0.0, 1.0);
            } else if (first) {
                s = s1;
            } else if (second) {
                s = s2;
            } else {
                return false;
            }
        }

        double const dx = fx_ + s * gx_;
        double const dy = fy_ + s * gy_;
        double t = 0.0;
        if (std::abs(dx) >= std::abs(dy)) {
            if (std::abs(dx) < 1e-9) {
                return false;
            }
            t = (qx - s * ex_) / dx;
        } else {
            t = (qy - s * ey_) / dy;
        }
        if (!within_cell(s) || !within_cell(t)) {
            return false;
        }
        s_out = std::clamp(s, 0.0, 1.0);
        t_out = std::clamp(t, 0.0, 1.0);
        return true;
    }

    // The terms worked out from the corners, for a caller that inverts
    // several points at once by the same expressions.
    struct Terms {
        double x00, y00, ex, ey, fx, fy, gx, gy, a, ef;
        bool linear;
    };
    Terms terms() const { return Terms{x00_, y00_, ex_, ey_, fx_, fy_, gx_, gy_, a_, ef_, linear_}; }

private:
    static double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
    static bool within_cell(double v) { return v >= -1e-9 && v <= 1.000000001; }

    double x00_;
    double y00_;
    double ex_;
    double ey_;
    double fx_;
    double fy_;
    double gx_;
    double gy_;
    double a_;
    double ef_;
    bool linear_;
};

} // namespace velmor

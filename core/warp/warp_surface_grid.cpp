/*
 * Turns a warp mesh into a dense lattice of destination points, each paired with a source-image
 * position. Both builders refuse unusable input, measure how far the result reaches in destination
 * space, turn that reach into step counts and hand a point function to one shared sampler. The
 * first places the mesh on a quadrilateral through a homography; the second evaluates it over a
 * window given in box coordinates and applies an affine map. The cell inversion stands apart from
 * them and wraps the inline class for a single point.
 */
#include "core/warp/warp_surface_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmor {
namespace {

// Starts inverted, so the first finite point sets all four bounds. A point that is not finite
// leaves the bounds alone and clears `finite` for good, so callers must test that flag before
// using the bounds.
struct Extent {
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();
    bool finite = true;

    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            finite = false;
            return;
        }
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    }
};

// NaN fails the first comparison, so it is refused together with zero, negatives and infinity.
bool positive_and_finite(double value)
{
    return value > 0.0 && std::isfinite(value);
}

// Steps across one extent. The extent itself is finite; the quotient may
// still overflow any integer for tiny steps, so it is clamped as a double.
// The upper bound also keeps `steps + 1` a valid 32-bit count.
int step_count(double extent, double step, int max_steps)
{
    // An extent of 100 with step 3 wants ceil(33.3) = 34 steps, which max_steps = 20 cuts to 20;
    // an extent of 10 wants 4 and gets 8. A max_steps below 8 counts as 8.
    double const upper = double(std::min(std::max(max_steps, 8), std::numeric_limits<std::int32_t>::max() - 1));
    double const wanted = std::ceil(extent / step);
    // The negated test also sends a NaN quotient to the minimum instead of into the integer cast.
    if (!(wanted >= 8.0)) {
        return 8;
    }
    return int(std::min(wanted, upper));
}

// Samples (across + 1) x (down + 1) points, row by row; `destination` gets the
// lattice fractions j / across and i / down and returns the warped point.
template <typename Destination>
WarpSurfaceGrid sampled_grid(int across, int down, double source_width, double source_height,
    Destination const& destination)
{
    WarpSurfaceGrid grid;
    grid.columns = across + 1;
    grid.rows = down + 1;
    std::size_t const count = std::size_t(grid.columns) * std::size_t(grid.rows);
    grid.xs.reserve(count);
    grid.ys.reserve(count);
    grid.source_xs.reserve(count);
    grid.source_ys.reserve(count);
    for (int i = 0; i <= down; ++i) {
        // Dividing the index, rather than adding up a fraction, makes the last row exactly 1, so
        // its samples land on source_height itself.
        double const fv = double(i) / double(down);
        for (int j = 0; j <= across; ++j) {
            double const fu = double(j) / double(across);
            auto const [x, y] = destination(fu, fv);
            grid.xs.push_back(x);
            grid.ys.push_back(y);
            grid.source_xs.push_back(source_width * fu);
            grid.source_ys.push_back(source_height * fv);
        }
    }
    return grid;
}

} // namespace

std::optional<WarpSurfaceGrid> build_warp_surface_grid(WarpMeshGrid const& mesh, Quadrilateral const& quad,
    double source_width, double source_height, double step, int max_steps)
{
    if (!positive_and_finite(source_width) || !positive_and_finite(source_height) || !(step > 0.0)
        || !warp_mesh_is_evaluable(mesh)) {
        return std::nullopt;
    }
    Extent box;
    std::size_t const points = std::size_t(mesh.columns) * std::size_t(mesh.rows);
    for (std::size_t i = 0; i < points; ++i) {
        box.add(mesh.xs[i], mesh.ys[i]);
    }
    if (!box.finite) {
        return std::nullopt;
    }
    // Bounds taken from the mesh's own points, not from its nominal size, are what gets fitted to
    // the quadrilateral.
    std::optional<Homography> const placement =
        homography_from_rect_to_quad(box.min_x, box.min_y, box.max_x, box.max_y, quad);
    if (!placement) {
        return std::nullopt;
    }
    // The four corners, stored as x, y pairs, decide the sampling density alone; the positions
    // come from the homography.
    Extent target;
    for (int i = 0; i < 4; ++i) {
        target.add(quad[2 * i], quad[2 * i + 1]);
    }
    if (!target.finite) {
        return std::nullopt;
    }
    int const across = step_count(target.max_x - target.min_x, step, max_steps);
    int const down = step_count(target.max_y - target.min_y, step, max_steps);

    return sampled_grid(across, down, source_width, source_height, [&](double u, double v) {
        auto const [sx, sy] = evaluate_warp_mesh(mesh, u, v);
        return apply_homography(*placement, sx, sy);
    });
}

std::optional<WarpSurfaceGrid> build_warp_surface_grid_over_window(WarpMeshGrid const& mesh, double box_x0,
    double box_y0, double box_x1, double box_y1, double window_x0, double window_y0, double window_x1,
    double window_y1, double source_width, double source_height, AffineMap const& map, double step,
    int max_steps)
{
    double const box_width = box_x1 - box_x0;
    double const box_height = box_y1 - box_y0;
    // Negated comparisons make a NaN corner or step fail here too, as do swapped corners.
    if (!positive_and_finite(source_height) || !positive_and_finite(source_width) || !(box_width > 0.0)
        || !(box_height > 0.0) || !(window_x1 - window_x0 > 0.0) || !(window_y1 - window_y0 > 0.0)
        || !(step > 0.0) || !warp_mesh_is_evaluable(mesh)) {
        return std::nullopt;
    }
    double const u_start = (window_x0 - box_x0) / box_width;
    // For a box from 0 to 200 and a window from 50 to 250, u_start is 0.25 and u_span is 1.25 -
    // 0.25 = 1, so sampling runs on to u = 1.25, past the mesh's edge.
    double const u_span = (window_x1 - box_x0) / box_width - u_start;
    double const v_start = (window_y0 - box_y0) / box_height;
    double const v_span = (window_y1 - box_y0) / box_height - v_start;

    auto mapped = [&](double u, double v) {
        auto const [x, y] = evaluate_warp_mesh(mesh, u, v);
        return std::pair{map[0] * x + map[1] * y + map[2], map[3] * x + map[4] * y + map[5]};
    };

    // No target shape is given here, so a 9 x 9 probe of the mapped surface estimates its reach.
    // The bounds only choose the step counts and do not move any sample.
    Extent extent;
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
            auto const [x, y] = mapped(u_start + u_span * double(j) / 8.0, v_start + v_span * double(i) / 8.0);
            extent.add(x, y);
        }
    }
    if (!extent.finite) {
        return std::nullopt;
    }
    int const across = step_count(extent.max_x - extent.min_x, step, max_steps);
    int const down = step_count(extent.max_y - extent.min_y, step, max_steps);

    return sampled_grid(across, down, source_width, source_height, [&](double fu, double fv) {
        // Turns lattice fractions into mesh parameters; a fraction of 0 gives the window's start
        // exactly.
        return mapped(std::fma(fu, u_span, u_start), std::fma(fv, v_span, v_start));
    });
}

std::optional<std::pair<double, double>> invert_bilinear_cell(double px, double py, double x00, double y00,
    double x10, double y10, double x11, double y11, double x01, double y01)
{
    double s = 0.0;
    double t = 0.0;
    if (!BilinearCellInverse(x00, y00, x10, y10, x11, y11, x01, y01).invert(px, py, s, t)) {
        return std::nullopt;
    }
    return std::pair{s, t};
}

} // namespace velmor

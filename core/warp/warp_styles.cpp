/*
 * Builds the control mesh of a named warp style for a box with its top-left corner at the origin
 * and y growing downward. The entry point checks the name and size, derives the angle, sine,
 * cosine and offset once from the clamped bend, and hands them to a chain of style branches. Upper
 * variants are lower ones flipped, and vertical orientation is a horizontal mesh built in a box
 * with swapped sides and mirrored across the diagonal.
 */
#include "core/warp/warp_styles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace velmor {
namespace {

// The gate for build_style, whose last branch takes whatever it did not match as the twist. A name
// added here needs its own branch there.
constexpr std::array<std::string_view, 15> style_names = {
    "warpArc", "warpArcLower", "warpArcUpper", "warpArch", "warpBulge",
    "warpShellLower", "warpShellUpper", "warpFlag", "warpWave", "warpFish",
    "warpRise", "warpFisheye", "warpInflate", "warpSqueeze", "warpTwist",
};

// Four control points from left to right, one cubic curve across the box.
struct Row {
    std::array<double, 4> xs;
    std::array<double, 4> ys;
};

enum class Bulge { up, down };

Row straight_row(double w, double y)
{
    // Points at thirds of the width, so the curve runs straight and at even speed.
    return {{0.0, w / 3.0, (w + w) / 3.0, w}, {y, y, y, y}};
}

// The cubic approximation of a circular arc from (a, y) to (z, y) whose
// tangents leave the chord at the half-angle d.
Row arc_row(double a, double z, double y, double d, Bulge bulge)
{
    // d must not be 0, or this divides by zero; callers handle a flat bend first.
    double const radius = (z - a) / (2.0 * std::sin(d));
    // The usual handle length for an arc of angle 2d. From 0 to 100 with d a quarter turn, the
    // radius is 50 and the handles rise 66.7 straight above the ends; the curve's middle takes 3/4
    // of that, 50, as a half circle should.
    double const k = (4.0 / 3.0) * std::tan(d / 2.0) * radius;
    double const rise = k * std::sin(d);
    // y grows downward, so bulging up means a smaller y.
    double const m = bulge == Bulge::up ? -rise : rise;
    double const reach = k * std::cos(d);
    return {{a, a + reach, z - reach, z}, {y, y + m, y + m, y}};
}

WarpMeshGrid mesh_of_rows(std::initializer_list<Row> rows)
{
    WarpMeshGrid mesh;
    mesh.columns = 4;
    mesh.rows = std::int32_t(rows.size());
    for (Row const& row : rows) {
        mesh.xs.insert(mesh.xs.end(), row.xs.begin(), row.xs.end());
        mesh.ys.insert(mesh.ys.end(), row.ys.begin(), row.ys.end());
    }
    return mesh;
}

// Rows are reversed along with their y, so the result still runs from top to bottom: with h = 100
// a bottom row at y = 100 becomes the top row at 0.
WarpMeshGrid flipped_vertically(WarpMeshGrid const& mesh, double h)
{
    WarpMeshGrid result = mesh;
    for (int r = 0; r < mesh.rows; ++r) {
        std::size_t const from = std::size_t(mesh.rows - 1 - r) * mesh.columns;
        std::size_t const to = std::size_t(r) * mesh.columns;
        for (int c = 0; c < mesh.columns; ++c) {
            result.xs[to + c] = mesh.xs[from + c];
            result.ys[to + c] = h - mesh.ys[from + c];
        }
    }
    return result;
}

// Swaps x and y and transposes: the mesh mirrored across the diagonal.
WarpMeshGrid mirrored_across_diagonal(WarpMeshGrid const& mesh)
{
    WarpMeshGrid result = detail::transposed_warp_mesh(mesh);
    std::swap(result.xs, result.ys);
    return result;
}

// A reference into the vector, so the styles can shift points in place; r and c are not checked.
double& x_at(WarpMeshGrid& mesh, int r, int c)
{
    return mesh.xs[std::size_t(r) * mesh.columns + c];
}

double& y_at(WarpMeshGrid& mesh, int r, int c)
{
    return mesh.ys[std::size_t(r) * mesh.columns + c];
}

// The angle comes from |b|, so e, s and co carry no sign and the arc styles must read the
// direction from b. g keeps the sign.
struct Bend {
    double b;  // clamped to -100..100
    double e;  // half-angle of the arcs: a quarter turn at |b| = 100
    // Sine and cosine of e, neither below zero apart from rounding.
    double s;
    double co;
    double g;  // vertical offset of the flag-like styles
};

// Arcs need this test: their radius grows without limit as the angle nears 0.
bool no_bend(Bend const& bend)
{
    return std::abs(bend.b) < 1e-9;
}

WarpMeshGrid arc_lower(Bend const& k, double w, double h)
{
    if (no_bend(k)) {
        return identity_warp_mesh(0.0, 0.0, w, h, 4, 2);
    }
    // The top edge stays straight; a positive bend pushes the lower edge out of the box, a
    // negative one into it.
    return mesh_of_rows({straight_row(w, 0.0), arc_row(0.0, w, h, k.e, k.b > 0.0 ? Bulge::down : Bulge::up)});
}

WarpMeshGrid shell_lower(Bend const& k, double w, double h)
{
    if (no_bend(k)) {
        return identity_warp_mesh(0.0, 0.0, w, h, 4, 4);
    }
    double const third = h / 3.0;
    double const two_thirds = (h + h) / 3.0;
    Row const top = straight_row(w, 0.0);
    Row const upper = straight_row(w, third);
    if (k.b > 0.0) {
        // Positive bend swings the bottom corners outward about the top ones at distance h, with
        // these side points two thirds of the way along the same line. The sides therefore meet
        // the bottom arc at right angles. For h = 90 and bend 100 the left corner is at (-90, 0)
        // and its side point at (-60, 0).
        Row const lower{{-two_thirds * k.s, w / 3.0, (w + w) / 3.0, w + two_thirds * k.s},
            {two_thirds * k.co, two_thirds, two_thirds, two_thirds * k.co}};
        return mesh_of_rows({top, upper, lower, arc_row(-h * k.s, w + h * k.s, h * k.co, k.e, Bulge::down)});
    }
    // Negative bend keeps the bottom corners in place; the side points sit h / 3 from them, turned
    // outward by e, so the sides again meet the arc at right angles.
    Row const lower{{-third * k.s, w / 3.0, (w + w) / 3.0, w + third * k.s},
        {h - third * k.co, two_thirds, two_thirds, h - third * k.co}};
    return mesh_of_rows({top, upper, lower, arc_row(0.0, w, h, k.e, Bulge::up)});
}

WarpMeshGrid build_style(std::string_view style, Bend const& k, double w, double h)
{
    if (style == "warpArc") {
        if (no_bend(k)) {
            return identity_warp_mesh(0.0, 0.0, w, h, 4, 2);
        }
        // Two concentric arcs whose radii differ by the box height.
        double const top_y = h * (1.0 - k.co);
        // For w = 200, h = 100 and bend 100 the arcs have radii 200 and 100, both centred on (100,
        // 100).
        WarpMeshGrid const mesh = mesh_of_rows({
            arc_row(-h * k.s, w + h * k.s, top_y, k.e, Bulge::up),
            arc_row(0.0, w, h, k.e, Bulge::up),
        });
        // The arcs ignore the bend's sign, so a negative bend is the positive mesh turned upside
        // down.
        return k.b < 0.0 ? flipped_vertically(mesh, h) : mesh;
    }
    if (style == "warpArcLower") {
        return arc_lower(k, w, h);
    }
    if (style == "warpArcUpper") {
        // The flip also turns the bulge around, so a positive bend pushes outward here as it does
        // for the lower arc.
        return flipped_vertically(arc_lower(k, w, h), h);
    }
    if (style == "warpArch" || style == "warpBulge") {
        if (no_bend(k)) {
            return identity_warp_mesh(0.0, 0.0, w, h, 4, 2);
        }
        // Arch bends both edges the same way; bulge bends them apart when positive and toward each
        // other when negative.
        Bulge const top = k.b > 0.0 ? Bulge::up : Bulge::down;
        Bulge const opposite = top == Bulge::up ? Bulge::down : Bulge::up;
        Bulge const bottom = style == "warpArch" ? top : opposite;
        return mesh_of_rows({arc_row(0.0, w, 0.0, k.e, top), arc_row(0.0, w, h, k.e, bottom)});
    }
    if (style == "warpShellLower") {
        return shell_lower(k, w, h);
    }
    if (style == "warpShellUpper") {
        return flipped_vertically(shell_lower(k, w, h), h);
    }
    if (style == "warpFlag" || style == "warpFish" || style == "warpRise") {
        WarpMeshGrid mesh = mesh_of_rows({straight_row(w, 0.0), straight_row(w, h)});
        if (style == "warpFlag") {
            // Inner control points pull the curve only partway: with h = 100 and bend 50, g is 100
            // while the edge swings about 29 up and 29 down.
            y_at(mesh, 0, 1) -= k.g;
            y_at(mesh, 0, 2) += k.g;
            y_at(mesh, 1, 1) -= k.g;
            y_at(mesh, 1, 2) += k.g;
        } else if (style == "warpFish") {
            y_at(mesh, 0, 1) -= k.g;
            y_at(mesh, 0, 2) += k.g;
            // The bottom edge mirrors the top, so the shape widens on one side and narrows on the
            // other.
            y_at(mesh, 1, 1) += k.g;
            y_at(mesh, 1, 2) -= k.g;
        } else {
            // Both left points of each edge shift by g, so the left end moves by all of it while
            // the right end stays.
            y_at(mesh, 0, 0) += k.g;
            y_at(mesh, 0, 1) += k.g;
            y_at(mesh, 1, 0) += k.g;
            y_at(mesh, 1, 1) += k.g;
        }
        return mesh;
    }
    if (style == "warpWave") {
        // Three rows, so that only the middle one waves and the top and bottom edges stay
        // straight.
        WarpMeshGrid mesh = mesh_of_rows({straight_row(w, 0.0), straight_row(w, h * 0.5), straight_row(w, h)});
        y_at(mesh, 1, 1) += k.g;
        y_at(mesh, 1, 2) -= k.g;
        return mesh;
    }
    if (style == "warpFisheye") {
        WarpMeshGrid mesh = identity_warp_mesh(0.0, 0.0, w, h, 4, 4);
        // The share of the way from each inner point to its nearest corner: with w = 90 the point
        // at 30 reaches 0 at bend 50 and -30 at bend 100. Negative values move it away from the
        // corner.
        double const t = k.b / 50.0;
        struct Pull {
            int r, c;
            double corner_x, corner_y;
        };
        Pull const pulls[] = {{1, 1, 0.0, 0.0}, {1, 2, w, 0.0}, {2, 1, 0.0, h}, {2, 2, w, h}};
        for (Pull const& p : pulls) {
            double& x = x_at(mesh, p.r, p.c);
            double& y = y_at(mesh, p.r, p.c);
            x = x + t * (p.corner_x - x);
            y = y + t * (p.corner_y - y);
        }
        return mesh;
    }
    if (style == "warpInflate" || style == "warpSqueeze") {
        WarpMeshGrid mesh = identity_warp_mesh(0.0, 0.0, w, h, 3, 3);
        // The middle of an edge moves by half its control point's shift: h = 100 and bend 100 give
        // dy = 50 and move it 25.
        double const dx = (w * k.b) / 200.0;
        double const dy = (h * k.b) / 200.0;
        y_at(mesh, 0, 1) -= dy;
        y_at(mesh, 2, 1) += dy;
        // Top and bottom move outward in both styles for a positive bend; the sides follow in one
        // and pinch inward in the other.
        if (style == "warpInflate") {
            x_at(mesh, 1, 0) -= dx;
            x_at(mesh, 1, 2) += dx;
        } else {
            x_at(mesh, 1, 0) += dx;
            x_at(mesh, 1, 2) -= dx;
        }
        return mesh;
    }
    // warpTwist
    WarpMeshGrid mesh = identity_warp_mesh(0.0, 0.0, w, h, 4, 4);
    double const dx = (w * std::abs(k.b)) / 100.0;
    double const dy = (h * std::abs(k.b)) / 100.0;
    // Moves just the four inner points, so the outline stays the plain box. Positive bend turns
    // them clockwise on screen, negative counterclockwise.
    if (k.b > 0.0) {
        x_at(mesh, 1, 1) += dx;
        y_at(mesh, 1, 2) += dy;
        x_at(mesh, 2, 2) -= dx;
        y_at(mesh, 2, 1) -= dy;
    } else if (k.b < 0.0) {
        y_at(mesh, 1, 1) += dy;
        x_at(mesh, 1, 2) -= dx;
        y_at(mesh, 2, 2) -= dy;
        x_at(mesh, 2, 1) += dx;
    }
    return mesh;
}

} // namespace

bool can_generate_style_warp_mesh(std::string_view style)
{
    return std::find(style_names.begin(), style_names.end(), style) != style_names.end();
}

std::optional<WarpMeshGrid> generate_style_warp_mesh(
    std::string_view style, double bend, bool vertical, double width, double height)
{
    // Written as "not greater" so that a NaN size is refused too.
    if (!can_generate_style_warp_mesh(style) || !(width > 0.0) || !(height > 0.0)) {
        return std::nullopt;
    }
    // Mirroring would reverse the twist's turn, so that style ignores the orientation.
    bool const mirrored = vertical && style != "warpTwist";
    double const w = mirrored ? height : width;
    double const h = mirrored ? width : height;

    Bend k{};
    k.b = std::clamp(bend, -100.0, 100.0);
    // Bend 50 gives a half-angle of 45 degrees.
    k.e = std::abs(k.b) * std::numbers::pi / 200.0;
    k.s = std::sin(k.e);
    k.co = std::cos(k.e);
    // h is the box as built, so for a mirrored style the offset follows the real width.
    k.g = (2.0 * h * k.b) / 100.0;

    WarpMeshGrid const mesh = build_style(style, k, w, h);
    return mirrored ? mirrored_across_diagonal(mesh) : mesh;
}

} // namespace velmor

#pragma once

#include <array>
#include <optional>
#include <utility>

namespace velmor {

// Row-major m0..m8: (x, y) maps to ((m0 x + m1 y + m2) / w, (m3 x + m4 y + m5) / w)
// with w = m6 x + m7 y + m8.
using Homography = std::array<double, 9>;

// Corners (x, y) in the order top-left, top-right, bottom-right, bottom-left.
using Quadrilateral = std::array<double, 8>;

// The projective map sending (x0, y0), (x1, y0), (x1, y1), (x0, y1) onto the
// quadrilateral's corners in its order. No value for a rectangle thinner than
// 1e-12, a projective quadrilateral with collinear corners, or coordinates
// that are not finite.
std::optional<Homography> homography_from_rect_to_quad(
    double x0, double y0, double x1, double y1, Quadrilateral const& quad);

// A w smaller than 1e-12 in magnitude is replaced by +1e-12.
std::pair<double, double> apply_homography(Homography const& m, double x, double y);

// No value when the determinant is below 1e-12 in magnitude or not finite.
std::optional<Homography> invert_homography(Homography const& m);

} // namespace velmor

#pragma once

#include <array>
#include <optional>
#include <utility>

namespace velmor::raw {

// A white balance as a colour temperature in kelvin and a tint, where one
// tint unit is 1/3000 of a CIE 1960 uv unit across the temperature locus
// (positive towards magenta).
struct WhiteBalance {
    double temperature = 5500.0;
    double tint = 0.0;
};

using CameraMatrix = std::array<std::array<double, 3>, 4>; // camera from XYZ, four rows

// CIE 1931 (x, y) of the Planckian locus below 4000 K and of the daylight
// locus above; the temperature is held to 1667..25000 K.
std::pair<double, double> chromaticity_for_temperature(double kelvin);

// Channel multipliers (R, G, B, second G) that neutralise the white balance.
// A matrix with an empty colour row falls back to XYZ to linear sRGB.
std::array<double, 4> multipliers_for_white_balance(const WhiteBalance& white_balance, const CameraMatrix& cam_xyz);

// The inverse: the temperature and tint whose multipliers these are, or
// nothing when they cannot be solved.
std::optional<WhiteBalance> white_balance_for_multipliers(const std::array<double, 4>& multipliers,
                                                          const CameraMatrix& cam_xyz);

} // namespace velmor::raw

#pragma once

#include <cstdint>

namespace velmor::ui {

// The soft elliptical footprint of the mask brush and the clone stamp at an
// offset from its centre: 1 inside the hard core, a smootherstep falloff over
// the softness band, 0 outside. Roundness above 98 counts as round.
float brush_footprint_coverage(int radius, int softness, int roundness, double dx, double dy, double angle_degrees);

// Lays an RGBA source pixel over an RGBA destination with the given amount,
// weighting colours by alpha.
void blend_clone_pixel(std::uint8_t* destination, std::uint8_t const* source, float amount);

} // namespace velmor::ui

#pragma once

#include "filters/engine/builtin_filter.h"

namespace velmor {

// Geometric distortions: each output pixel is taken from a computed position
// in the unfiltered copy.
BuiltinFilterImplementation twirl_filter();
BuiltinFilterImplementation wave_filter();
BuiltinFilterImplementation pinch_bloat_filter();

std::vector<BuiltinFilterImplementation> distort_filter_implementations();

// The circle a centred distortion acts in: its centre in pixels and radius.
struct DistortionCircle {
    double cx = 0;
    double cy = 0;
    double radius = 1;
};

// Centre from percentages of (size - 1); radius a percentage of half the
// shorter side, at least one pixel.
DistortionCircle distortion_circle(int width, int height, double center_x, double center_y, int radius_percent);

// The circle of an invocation's center_x, center_y and radius parameters.
DistortionCircle distortion_circle(FilterInvocation const& invocation, int width, int height);

} // namespace velmor

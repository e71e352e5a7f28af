#pragma once

#include "core/pixels/colors.h"

#include <cstdint>
#include <vector>

namespace velmor {

// A colour stop of the gradient tool (straight alpha), `location` 0..1 along
// the gradient.
struct GradientStop {
    float location = 0.0f;
    EditColor color;

    friend bool operator==(GradientStop const&, GradientStop const&) = default;
};

enum class GradientMethod : std::int32_t {
    linear = 0,
    radial = 1,
};

struct GradientOptions {
    GradientMethod method = GradientMethod::linear;
    // Runs the stops from the end point back to the start point.
    bool reverse = false;
    // 0..1, multiplies every stop's alpha.
    float opacity = 1.0f;
    // Empty: the edit colour at 0 and the secondary colour at 1.
    std::vector<GradientStop> stops;
};

// Locations clamped to 0..1 and sorted; an empty list becomes opaque black to
// opaque white, a single stop is repeated at 1.
std::vector<GradientStop> normalized_gradient_stops(std::vector<GradientStop> const& stops);

// The colour at `position` of normalized stops, with no repetition: positions
// beyond the ends take the end colours. Alpha is scaled by `opacity` (0..1).
EditColor gradient_color_at(std::vector<GradientStop> const& stops, float opacity, bool reverse, double position);

} // namespace velmor

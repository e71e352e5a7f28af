#pragma once

#include "filters/engine/filter_types.h"

#include <string_view>

namespace velmor {

// Lenient readers: a filter must run on whatever it is handed, so a missing
// key, a value of another type or one that does not fit gives the fallback
// instead of an error.

// The stored integer when it fits in 32 bits, else the fallback.
int int_parameter(FilterInvocation const& invocation, std::string_view key, int fallback);

// A stored integer converted, a finite stored double, else the fallback.
double double_parameter(FilterInvocation const& invocation, std::string_view key, double fallback);

// A centre given as a percentage of (extent - 1), in pixels: clamp(c, 0, 100)
// x (extent - 1) / 100, with extents below 2 counting as a span of 0.
double percent_to_pixels(double percent, int extent);

} // namespace velmor

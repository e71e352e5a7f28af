#pragma once

#include "filters/engine/builtin_filter.h"

#include <cstdint>

namespace velmor {

// Generating and texturing filters. Every pseudo-random value is a pure
// function of the pixel's position (and the seed), so results never depend
// on threads or processing order.
BuiltinFilterImplementation clouds_filter();
BuiltinFilterImplementation pixelate_filter();
BuiltinFilterImplementation color_halftone_filter();
BuiltinFilterImplementation film_grain_filter();
BuiltinFilterImplementation vignette_filter();

std::vector<BuiltinFilterImplementation> render_filter_implementations();

// The mixing step of the position hashes, on wrapping 32-bit arithmetic.
inline std::uint32_t hash_mix(std::uint32_t v)
{
    v ^= v >> 13;
    return v * 1274126177u;
}

} // namespace velmor

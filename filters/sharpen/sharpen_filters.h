#pragma once

#include "filters/engine/builtin_filter.h"
#include "filters/engine/pixel_access.h"

namespace velmor {

BuiltinFilterImplementation sharpen_filter();
BuiltinFilterImplementation unsharp_mask_filter();
BuiltinFilterImplementation edge_detect_filter();
BuiltinFilterImplementation emboss_filter();
BuiltinFilterImplementation glowing_edges_filter();

std::vector<BuiltinFilterImplementation> sharpen_filter_implementations();

// The luminance of the pixel at the clamped coordinate.
inline int clamped_luminance(ConstPixelRows const& source, int x, int y)
{
    return luminance(source.clamped(x, y));
}

// The Sobel gradient magnitude sqrt(gx^2 + gy^2) of the luminance around (x, y).
double sobel_magnitude(ConstPixelRows const& source, int x, int y);

} // namespace velmor

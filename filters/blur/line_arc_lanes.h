#pragma once

#include "filters/engine/pixel_access.h"

namespace velmor {

// Where a motion blur samples pixel (x, y): at (x + along_x[k], y - along_y[k])
// for k in [0, count), each offset k * cos and k * sin of the angle.
struct LineSamples {
    double const* along_x = nullptr;
    double const* along_y = nullptr;
    int count = 0;
};

// Where a radial blur samples pixel (x, y): the pixel turned about the centre
// by each of count angles, given by their cosines and sines.
struct ArcSamples {
    double const* cosines = nullptr;
    double const* sines = nullptr;
    int count = 0;
    double centre_x = 0;
    double centre_y = 0;
};

// Blurs pixels [x_begin, x_end) of row y four at a time, one pixel a lane,
// and returns the first pixel it left (fewer than four remain). Each lane
// takes the plain loop's operations in its order, so the bytes are the same.
struct LineArcLanes {
    int (*line_span)(ConstPixelRows const& in, PixelRows const& out, int y, int x_begin, int x_end, LineSamples const& samples);
    int (*arc_span)(ConstPixelRows const& in, PixelRows const& out, int y, int x_begin, int x_end, ArcSamples const& samples);
};

// The lanes for this source and target, or null where the processor lacks
// AVX2 or the pixels are not four 8-bit channels, or the source is narrower
// than two pixels or has rows of 4 GB (the plain loop then does all the work).
LineArcLanes const* line_arc_lanes(ConstPixelRows const& in, PixelRows const& out);

} // namespace velmor

/*
 * Turns canvas fractions and drag steps into whole pixels; points and rectangles both go through
 * stress_length.
 */
#include "ui/main_window/stress/stress_geometry.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

int stress_length(double fraction, int edge, int floor)
{
    // With edge 512, 0.1 gives 51.2 and so 51, while 0 gives the floor, 1. Default-floor
    // coordinates therefore start at 1.
    return std::max(floor, static_cast<int>(std::lround(fraction * edge)));
}

QPoint stress_point(double fx, double fy, int edge)
{
    return {stress_length(fx, edge), stress_length(fy, edge)};
}

QRect stress_rect(double fx, double fy, double fw, double fh, int edge)
{
    return QRect(stress_length(fx, edge), stress_length(fy, edge), stress_length(fw, edge), stress_length(fh, edge));
}

int stress_band(int edge, int below_1024, int below_2048, int below_4096, int rest)
{
    if (edge < 1024) {
        return below_1024;
    }
    if (edge < 2048) {
        return below_2048;
    }
    if (edge < 4096) {
        return below_4096;
    }
    return rest;
}

int stress_interpolated_offset(int e, int steps, int delta)
{
    // Needs nonzero steps; the cast prevents integer division. Step 1 of 4 over 10 gives 2.5, so
    // 3.
    return static_cast<int>(std::lround(static_cast<double>(e) / steps * delta));
}

} // namespace velmor::ui

#pragma once

#include <algorithm>
#include <cmath>

namespace velmor::ui {

// The largest side the size dialogs give a document.
inline constexpr int max_document_side = 30000;

// A pixel count from a length in pixels: to the nearest integer with halves
// away from zero, then kept in 1..max_document_side. The clamp comes first so
// that a typed 999999 inches can never overflow the integer; NaN gives 1.
inline int clamped_pixel_count(double pixels)
{
    if (!(pixels >= 1.0)) {
        return 1;
    }
    return static_cast<int>(std::lround(std::min(pixels, static_cast<double>(max_document_side))));
}

inline double clamped_resolution(double ppi, double low, double high)
{
    if (!(ppi >= low)) {
        return low;
    }
    return std::min(ppi, high);
}

// The size dialogs remember the printed lengths (inches) from the last time
// the pixel size was set, and a resolution change in a physical unit derives
// the pixels from them: a resolution typed digit by digit ("1", "15", "150")
// then keeps the length the user saw instead of compounding each rounding.
// `Values` has int width and height, double resolution, width_inches and
// height_inches.
template <typename Values>
void remember_printed_lengths(Values& values)
{
    values.width_inches = values.width / values.resolution;
    values.height_inches = values.height / values.resolution;
}

} // namespace velmor::ui

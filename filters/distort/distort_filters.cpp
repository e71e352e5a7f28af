/*
 * Lists the distortion filters as one family and turns centre and radius settings into the pixel
 * circle that twirl and pinch/bloat work in.
 */
#include "filters/distort/distort_filters.h"

#include "filters/engine/filter_parameters.h"

#include <algorithm>

namespace velmor {

std::vector<BuiltinFilterImplementation> distort_filter_implementations()
{
    return {twirl_filter(), wave_filter(), pinch_bloat_filter()};
}

DistortionCircle distortion_circle(int width, int height, double center_x, double center_y, int radius_percent)
{
    // A 200 x 100 image at 100 percent gives radius 50. The floor of 1 keeps the filters'
    // divisions by the radius finite.
    return {percent_to_pixels(center_x, width), percent_to_pixels(center_y, height),
        std::max(std::min(width, height) * 0.5 * radius_percent / 100.0, 1.0)};
}

DistortionCircle distortion_circle(FilterInvocation const& invocation, int width, int height)
{
    return distortion_circle(width, height, double_parameter(invocation, "center_x", 50),
        double_parameter(invocation, "center_y", 50), std::clamp(int_parameter(invocation, "radius", 100), 1, 100));
}

} // namespace velmor

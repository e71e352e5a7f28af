/*
 * Builds one list of the four blurs by calling each one's factory function.
 */
#include "filters/blur/blur_filters.h"

namespace velmor {

std::vector<BuiltinFilterImplementation> blur_filter_implementations()
{
    return {box_blur_filter(), gaussian_blur_filter(), motion_blur_filter(), radial_blur_filter()};
}

} // namespace velmor

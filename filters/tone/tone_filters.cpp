/*
 * Gathers the tone filters into one list, built anew on each call, in the order written here.
 */
#include "filters/tone/tone_filters.h"

namespace velmor {

std::vector<BuiltinFilterImplementation> tone_filter_implementations()
{
    return {invert_filter(), brightness_contrast_filter(), grayscale_filter(), desaturate_filter(),
        auto_contrast_filter(), sepia_filter(), threshold_filter(), posterize_filter()};
}

} // namespace velmor

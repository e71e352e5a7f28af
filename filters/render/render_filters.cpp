/*
 * Gathers the render filters into one list, built anew on each call.
 */
#include "filters/render/render_filters.h"

namespace velmor {

std::vector<BuiltinFilterImplementation> render_filter_implementations()
{
    return {clouds_filter(), pixelate_filter(), color_halftone_filter(), film_grain_filter(), vignette_filter()};
}

} // namespace velmor

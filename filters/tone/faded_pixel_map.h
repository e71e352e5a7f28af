#pragma once

#include "filters/engine/amount_mix.h"
#include "filters/engine/builtin_filter.h"
#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"

namespace velmor {

// A per-pixel map whose amount fades the whole effect: rows report y of 2h,
// then the amount mix fills the second half.
template <class F>
void run_faded_pixel_map(BuiltinFilterRun const& run, F&& map)
{
    int const h = run.pixels.height();
    transform_pixels(run.pixels, RowProgress{run.progress, FilterProgressStage::filtering, 0, 2 * h, false}, map);
    mix_with_unfiltered(run.pixels, run.unfiltered, int_parameter(run.invocation, "amount", 100), run.progress, h, 2 * h);
}

} // namespace velmor

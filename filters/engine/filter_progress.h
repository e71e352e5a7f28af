#pragma once

#include "filters/engine/filter_types.h"

namespace velmor {

// A callback for step `phase` of `phase_count` steps that reports into
// `outer`, each step filling its own thousandths of the bar. Empty when
// `outer` is null or empty. It keeps the pointer: `outer` must outlive it.
FilterProgress filter_progress_phase(FilterProgress const* outer, int phase, int phase_count);

// One report: nothing without a callback; otherwise done is clamped to
// 0..max(total, 1), and a false answer throws FilterCancelled.
void report_filter_progress(FilterProgress const* progress, int done, int total, FilterProgressStage stage);

// Whether reports would reach anyone.
inline bool has_progress(FilterProgress const* progress)
{
    return progress != nullptr && static_cast<bool>(*progress);
}

} // namespace velmor

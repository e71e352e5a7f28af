/*
 * Maps one step's progress onto its share of a longer job, each phase taking 1000 units.
 */
#include "filters/pending/filter_engine_types.h"

#include <algorithm>

namespace velmor {

FilterProgress filter_progress_phase(FilterProgress const* outer, int phase, int phase_count)
{
    if (outer == nullptr || !*outer) {
        return {};
    }
    // Keeps only the pointer, so the outer callback must outlive the returned one.
    return [outer, phase, phase_count](int done, int total, FilterProgressStage stage) {
        long long const t = std::max(total, 1);
        long long const c = std::max(phase_count, 1);
        long long const p = std::clamp<long long>(phase, 0, c - 1);
        long long const d = std::clamp<long long>(done, 0, t);
        // Phase 2 of 5 at 50 of 100 reports 2500 of 5000.
        return (*outer)(int(d * 1000 / t + p * 1000), int(c * 1000), stage);
    };
}

} // namespace velmor

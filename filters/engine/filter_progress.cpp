/*
 * Maps the progress of one step onto its share of a longer run and turns a false answer into an
 * exception. The phase callback only hands the answer back; the throw happens in
 * report_filter_progress, so a filter stops at the point where it reports.
 */
#include "filters/engine/filter_progress.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace velmor {

FilterProgress filter_progress_phase(FilterProgress const* outer, int phase, int phase_count)
{
    if (!has_progress(outer)) {
        return {};
    }
    return [outer, phase, phase_count](int done, int total, FilterProgressStage stage) {
        // 64 bits: a step of several million rows or thousandths times 1000
        // would overflow an int.
        std::int64_t t = std::max(total, 1);
        std::int64_t c = std::max(phase_count, 1);
        std::int64_t p = std::clamp<std::int64_t>(phase, 0, c - 1);
        std::int64_t d = std::clamp<std::int64_t>(done, 0, t);
        // Phases count from 0: with phase 1 of 3 and 5 of 10 done, this is 500 + 1000 = 1500 of
        // 3000.
        std::int64_t reported_done = d * 1000 / t + p * 1000;
        std::int64_t reported_total = c * 1000;
        return (*outer)(int(std::min<std::int64_t>(reported_done, INT_MAX)),
            int(std::min<std::int64_t>(reported_total, INT_MAX)), stage);
    };
}

void report_filter_progress(FilterProgress const* progress, int done, int total, FilterProgressStage stage)
{
    if (!has_progress(progress)) {
        return;
    }
    total = std::max(total, 1);
    done = std::clamp(done, 0, total);
    if (!(*progress)(done, total, stage)) {
        throw FilterCancelled();
    }
}

} // namespace velmor

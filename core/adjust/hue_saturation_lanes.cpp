/*
 * Picks at run time the vector routine for a run of colours: the widest one that both the
 * processor and a process-wide atomic limit allow. Each call reads the limit afresh, so a changed
 * limit applies to later calls. A result of 0 leaves the whole run to the caller.
 */
#include "core/adjust/hue_saturation_pairs.h"

#include <atomic>

namespace velmor::detail {
namespace {

std::atomic<HueSaturationLanes>& widest_allowed()
{
    static std::atomic<HueSaturationLanes> widest{HueSaturationLanes::avx512};
    return widest;
}

} // namespace

HueSaturationLanes hue_saturation_lanes_in_use()
{
    HueSaturationLanes const widest = widest_allowed().load(std::memory_order_relaxed);
    if (widest == HueSaturationLanes::avx512 && avx512::supported()) {
        return HueSaturationLanes::avx512;
    }
    // A limit of avx512 also arrives here when that support is absent, so the test excludes scalar
    // rather than asking for avx2.
    if (widest != HueSaturationLanes::scalar && avx2::supported()) {
        return HueSaturationLanes::avx2;
    }
    return HueSaturationLanes::scalar;
}

void limit_hue_saturation_lanes(HueSaturationLanes widest)
{
    widest_allowed().store(widest);
}

std::size_t hue_saturation_wide(
    HueSaturationTables const& tables, std::uint8_t* base, std::size_t step, std::size_t first, std::size_t end)
{
    switch (hue_saturation_lanes_in_use()) {
    case HueSaturationLanes::avx512:
        return avx512::hue_saturation_lanes(tables, base, step, first, end);
    case HueSaturationLanes::avx2:
        return avx2::hue_saturation_lanes(tables, base, step, first, end);
    case HueSaturationLanes::scalar:
        break;
    }
    return 0;
}

} // namespace velmor::detail

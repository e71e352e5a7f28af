#include "filters/photoshop/weighted_rows.h"

#include <cstdint>
#include <cstring>

namespace velmor::photoshop_detail {
namespace {
#define WEIGHTED_ROWS_GROUPS 4
#include "filters/photoshop/weighted_rows_body.h"
#undef WEIGHTED_ROWS_GROUPS
} // namespace

namespace weighted_rows_builds {
WeightedRowsKernels const& baseline()
{
    static WeightedRowsKernels const kernels{"baseline", weighted_sum_body, widen_body, quantise_body};
    return kernels;
}
} // namespace weighted_rows_builds

WeightedRowsKernels const& weighted_rows_kernels()
{
    static WeightedRowsKernels const& chosen
        = weighted_rows_builds::avx2() ? *weighted_rows_builds::avx2() : weighted_rows_builds::baseline();
    return chosen;
}

} // namespace velmor::photoshop_detail

#include "filters/photoshop/weighted_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The 32-byte vectors pass between file-local functions only (and are
// inlined), so their calling convention without AVX concerns no one; the
// compiler warns at the end of the file, so the warning is off for all of it.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace velmor::photoshop_detail {
namespace {
#define WEIGHTED_ROWS_GROUPS 4
#include "filters/photoshop/weighted_rows_body.h"
#undef WEIGHTED_ROWS_GROUPS
} // namespace

namespace weighted_rows_builds {
WeightedRowsKernels const& baseline()
{
    static WeightedRowsKernels const kernels{"baseline", weighted_sum_body, weighted_sum_pair_body, widen_body,
        quantise_body, recursive_body, quantise_doubles_body, unpremultiply_body, premultiply_body};
    return kernels;
}
} // namespace weighted_rows_builds

float single_sum_margin(double const* weights, int taps)
{
    double magnitude = 0.0;
    for (int k = 0; k < taps; ++k) {
        magnitude += std::abs(weights[k]);
    }
    double const unit = std::ldexp(1.0, -24);
    // Each rounding step (sample, weight, product, each addition) scaled to
    // the largest sum, and twice that; never below a few units at 255.
    double const bound = double(taps + 4) * unit * 255.0 * magnitude * (1.0 + 1e-3);
    return float(std::max(2.0 * bound, 8.0 * 255.0 * unit));
}

WeightedRowsKernels const& weighted_rows_kernels()
{
    static WeightedRowsKernels const& chosen
        = weighted_rows_builds::avx2() ? *weighted_rows_builds::avx2() : weighted_rows_builds::baseline();
    return chosen;
}

} // namespace velmor::photoshop_detail

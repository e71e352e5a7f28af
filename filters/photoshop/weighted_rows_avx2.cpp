// The weighted-rows kernels compiled for AVX2 (no FMA): the same operations
// in the same order as the plain build, four doubles to a register.
#include "filters/photoshop/weighted_rows.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) || defined(__i386__)

// Clang takes the instruction set as an attribute on every function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace velmor::photoshop_detail {
namespace {
#define WEIGHTED_ROWS_GROUPS 8
#include "filters/photoshop/weighted_rows_body.h"
#undef WEIGHTED_ROWS_GROUPS
} // namespace
} // namespace velmor::photoshop_detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace velmor::photoshop_detail::weighted_rows_builds {
WeightedRowsKernels const* avx2()
{
    static WeightedRowsKernels const kernels{"avx2", weighted_sum_body, widen_body, quantise_body, recursive_body,
        unpremultiply_body};
    static bool const supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
}
} // namespace velmor::photoshop_detail::weighted_rows_builds

#else

namespace velmor::photoshop_detail::weighted_rows_builds {
WeightedRowsKernels const* avx2()
{
    return nullptr;
}
} // namespace velmor::photoshop_detail::weighted_rows_builds

#endif

// The row kernels compiled for AVX2 (no FMA), chosen at run time when the
// processor has it. Sixteen-byte and thirty-two-byte lanes give the same
// IEEE results, so both builds write the same bytes.
#include "render/kernels/row_blend_kernels.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#pragma GCC push_options
#pragma GCC target("avx2")
// Clang takes the target from a function attribute instead of the pragma.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#endif

#define ROW_KERNEL_NAMESPACE avx2
#define ROW_KERNEL_AVX2 1
#define ROW_KERNEL_AVX512 0
#define ROW_KERNEL_LANES 8
#define ROW_KERNEL_NAME "avx2"
#include "render/kernels/row_blend_kernel_body.h"

#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options

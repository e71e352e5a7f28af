// The row kernels compiled for AVX2 (no FMA), chosen at run time when the
// processor has it. Sixteen-byte and thirty-two-byte lanes give the same
// IEEE results, so both builds write the same bytes.
#include "render/kernels/row_blend_kernels.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

// Clang ignores GCC's target pragmas; its own form gives every function of
// the kernel body the same target.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#define ROW_KERNEL_NAMESPACE avx2
#define ROW_KERNEL_AVX2 1
#define ROW_KERNEL_AVX512 0
#define ROW_KERNEL_LANES 8
#define ROW_KERNEL_NAME "avx2"
#include "render/kernels/row_blend_kernel_body.h"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

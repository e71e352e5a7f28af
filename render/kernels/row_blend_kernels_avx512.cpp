// The row kernels compiled for AVX-512 (no FMA), sixteen pixels at a time,
// chosen at run time when the processor has it. Wider registers give the
// same IEEE results lane by lane, so every build writes the same bytes.
#include "render/kernels/row_blend_kernels.h"

// The byte permute of GCC 12's header starts from an undefined register that
// its own flow analysis then reports.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")
// Clang takes the target from a function attribute instead of the pragma.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi"))), apply_to = function)
#endif

#define ROW_KERNEL_NAMESPACE avx512
#define ROW_KERNEL_AVX2 0
#define ROW_KERNEL_AVX512 1
#define ROW_KERNEL_LANES 16
#define ROW_KERNEL_NAME "avx512"
#include "render/kernels/row_blend_kernel_body.h"

#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options

#pragma once

#include <cstdint>

namespace velmor::photoshop_detail {

// The inner loops of the direct smart-filter blur, in a plain build and an
// AVX2 one chosen at run time; both give the same doubles and bytes.
struct WeightedRowsKernels {
    char const* name;
    // out[j] = the sum over k = 0 .. taps - 1, in that order, of weights[k] *
    // rows[k][j], for j < count: each sum starts at 0 and adds one product a
    // tap, exactly as a direct convolution does one sample at a time, so many
    // j at once in vector lanes give the same doubles.
    void (*sum)(double const* weights, int taps, double const* const* rows, double* out, int count);
    // out[i] = double(in[i]).
    void (*widen)(std::uint8_t const* in, double* out, int count);
    // out[i] = 0 for in[i] <= 0, 255 for in[i] >= 255, else int(in[i] + 0.5).
    void (*quantise)(double const* in, std::uint8_t* out, int count);
};

WeightedRowsKernels const& weighted_rows_kernels();

namespace weighted_rows_builds {
WeightedRowsKernels const& baseline();
// Null when the processor lacks AVX2.
WeightedRowsKernels const* avx2();
} // namespace weighted_rows_builds

} // namespace velmor::photoshop_detail

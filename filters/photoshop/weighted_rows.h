#pragma once

#include <cstdint>

namespace velmor::photoshop_detail {

// The inner loops of the direct smart-filter blur, in a plain build and an
// AVX2 one chosen at run time. The sums run in single precision, eight to a
// register; the blur only keeps the whole number each sum rounds to, and a
// single-precision sum lies so close to the double one that it rounds the
// same except within single_sum_margin of a half, where the blur works the
// double sum out instead. Both builds give the same floats and bytes.
struct WeightedRowsKernels {
    char const* name;
    // out[j] = the sum over k = 0 .. taps - 1 of weights[k] * rows[k][j], for j < count.
    void (*sum)(float const* weights, int taps, float const* const* rows, float* out, int count);
    // Two such sums of consecutive rows at once, each loaded row feeding
    // both: first[j] over rows[0 .. taps - 1] and second[j] over
    // rows[1 .. taps], each added tap by tap as `sum` adds it, so the floats
    // are the same.
    void (*sum_pair)(float const* weights, int taps, float const* const* rows, float* first, float* second, int count);
    // out[i] = float(in[i]).
    void (*widen)(std::uint8_t const* in, float* out, int count);
    // out[i] = 0 for in[i] <= 0, 255 for in[i] >= 255, else int(in[i] + 0.5);
    // near[i] = 1 where in[i] lies within `margin` of a half whose sides round
    // to different bytes (0.5 .. 254.5), else 0. Answers whether any is near.
    bool (*quantise)(float const* in, std::uint8_t* out, std::uint8_t* near, int count, float margin);
    // The third-order recursive Gaussian (gain, then the three feedbacks) run
    // forward and then backward over n samples of `group` interleaved lines
    // each (sample i of line j at line[i * group + j]), in place, in double
    // precision, each line exactly as apply_kernel_to_line runs one line:
    // both ends start from their end sample. `forward` holds n * group
    // doubles of scratch. group is a multiple of 4.
    void (*recursive)(double const* coefficients, double* line, double* forward, int n, int group);
    // out[i] = 0 for in[i] <= 0, 255 for in[i] >= 255, else int(in[i] + 0.5):
    // the bytes of the recursion's double sums.
    void (*quantise_doubles)(double const* in, std::uint8_t* out, int count);
    // Pixels from quantised premultiplied sums (`pixels` of four bytes each):
    // colour q over alpha a becomes 0 where a is 0, else the byte q * 255 / a
    // rounds to (halves up, at most 255); alpha stays as it is.
    void (*unpremultiply)(std::uint8_t const* in, std::uint8_t* out, int pixels);
    // The floats a row of `pixels` RGBA8 pixels is blurred as, premultiplied:
    // out[4x + c] = float(a) * float(p[c]) * (1.0f / 255.0f), multiplied in
    // that order, for the colours and float(a) for alpha.
    void (*premultiply)(std::uint8_t const* in, float* out, int pixels);
};

// How close to a half a single-precision sum of these weights over values
// 0..255 must come for the blur to work out the double sum instead: twice the
// most the two can differ by (each product and each addition of the single
// sum rounds by at most half a unit of its last place, 2^-24 relative, and the
// weights and samples were rounded to single precision first).
float single_sum_margin(double const* weights, int taps);

WeightedRowsKernels const& weighted_rows_kernels();

namespace weighted_rows_builds {
WeightedRowsKernels const& baseline();
// Null when the processor lacks AVX2.
WeightedRowsKernels const* avx2();
} // namespace weighted_rows_builds

} // namespace velmor::photoshop_detail

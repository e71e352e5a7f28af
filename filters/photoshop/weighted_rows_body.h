// The bodies of the weighted-rows kernels, included inside a file-local
// namespace by each build (plain and AVX2), which first defines
// WEIGHTED_ROWS_GROUPS: the vectors of four sums kept at once, enough that
// the additions of one tap need not wait for the last tap's (each sum is a
// chain of dependent adds). GCC vector types: lane-wise IEEE operations, and
// with contraction off no multiply-add is fused. The including file includes
// <cstring> and <cstdint> first, outside any namespace.

using WeightedLanes = double __attribute__((vector_size(32)));
using WeightedWholes = std::int32_t __attribute__((vector_size(16)));
constexpr int weighted_lanes = 4;

void weighted_sum_body(double const* weights, int taps, double const* const* rows, double* out, int count)
{
    constexpr int groups = WEIGHTED_ROWS_GROUPS;
    constexpr int block = groups * weighted_lanes;
    int j = 0;
    for (; j + block <= count; j += block) {
        WeightedLanes sums[groups];
        for (WeightedLanes& sum : sums) {
            sum = WeightedLanes{0.0, 0.0, 0.0, 0.0};
        }
        for (int k = 0; k < taps; ++k) {
            double const w = weights[k];
            WeightedLanes const wv = {w, w, w, w};
            double const* r = rows[k] + j;
            for (int g = 0; g < groups; ++g) {
                WeightedLanes x;
                std::memcpy(&x, r + g * weighted_lanes, sizeof x);
                sums[g] = sums[g] + wv * x;
            }
        }
        std::memcpy(out + j, sums, sizeof sums);
    }
    for (; j < count; ++j) {
        double sum = 0.0;
        for (int k = 0; k < taps; ++k) {
            sum += weights[k] * rows[k][j];
        }
        out[j] = sum;
    }
}

void widen_body(std::uint8_t const* in, double* out, int count)
{
    for (int i = 0; i < count; ++i) {
        out[i] = double(in[i]);
    }
}

void quantise_body(double const* in, std::uint8_t* out, int count)
{
    int i = 0;
    // Clamped to [0, 255] after adding the half, then truncated: 0 for any
    // value up to 0, 255 from 254.5 on, int(v + 0.5) between.
    WeightedLanes const half = {0.5, 0.5, 0.5, 0.5};
    WeightedLanes const zero = {0.0, 0.0, 0.0, 0.0};
    WeightedLanes const top = {255.0, 255.0, 255.0, 255.0};
    for (; i + weighted_lanes <= count; i += weighted_lanes) {
        WeightedLanes v;
        std::memcpy(&v, in + i, sizeof v);
        v = v + half;
        v = v < zero ? zero : v;
        v = v > top ? top : v;
        WeightedWholes const whole = __builtin_convertvector(v, WeightedWholes);
        for (int lane = 0; lane < weighted_lanes; ++lane) {
            out[i + lane] = std::uint8_t(whole[lane]);
        }
    }
    for (; i < count; ++i) {
        double const v = in[i];
        out[i] = v <= 0.0 ? 0 : v >= 255.0 ? 255 : std::uint8_t(int(v + 0.5));
    }
}

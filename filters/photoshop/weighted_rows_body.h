// The bodies of the weighted-rows kernels, included inside a file-local
// namespace by each build (plain and AVX2), which first defines
// WEIGHTED_ROWS_GROUPS: the vectors of eight sums kept at once, enough that
// the additions of one tap need not wait for the last tap's (each sum is a
// chain of dependent adds). GCC vector types: lane-wise IEEE operations, and
// with contraction off no multiply-add is fused, so both builds give the
// same floats. The including file includes <cstring> and <cstdint> first,
// outside any namespace, and <emmintrin.h> where there is SSE2.

using WeightedLanes = float __attribute__((vector_size(32)));
using WeightedWholes = std::int32_t __attribute__((vector_size(32)));
using WeightedBytes = std::uint8_t __attribute__((vector_size(8)));
constexpr int weighted_lanes = 8;

WeightedLanes weighted_splat(float v)
{
    return WeightedLanes{v, v, v, v, v, v, v, v};
}

void weighted_sum_body(float const* weights, int taps, float const* const* rows, float* out, int count)
{
    constexpr int groups = WEIGHTED_ROWS_GROUPS;
    constexpr int block = groups * weighted_lanes;
    int j = 0;
    for (; j + block <= count; j += block) {
        WeightedLanes sums[groups];
        for (WeightedLanes& sum : sums) {
            sum = weighted_splat(0.0f);
        }
        for (int k = 0; k < taps; ++k) {
            WeightedLanes const wv = weighted_splat(weights[k]);
            float const* r = rows[k] + j;
            for (int g = 0; g < groups; ++g) {
                WeightedLanes x;
                std::memcpy(&x, r + g * weighted_lanes, sizeof x);
                sums[g] = sums[g] + wv * x;
            }
        }
        std::memcpy(out + j, sums, sizeof sums);
    }
    // What is left goes eight at a time, the last few read through a copy,
    // rather than one sum at a time: a lone sum waits for each of its
    // additions in turn. Every lane adds weights[k] * rows[k][j] in the order
    // of k, as a single float sum would, so the floats are the same.
    for (; j + weighted_lanes <= count; j += weighted_lanes) {
        WeightedLanes sum = weighted_splat(0.0f);
        for (int k = 0; k < taps; ++k) {
            WeightedLanes x;
            std::memcpy(&x, rows[k] + j, sizeof x);
            sum = sum + weighted_splat(weights[k]) * x;
        }
        std::memcpy(out + j, &sum, sizeof sum);
    }
    if (j < count) {
        int const lanes = count - j;
        WeightedLanes sum = weighted_splat(0.0f);
        for (int k = 0; k < taps; ++k) {
            float part[weighted_lanes] = {};
            for (int lane = 0; lane < lanes; ++lane) {
                part[lane] = rows[k][j + lane];
            }
            WeightedLanes x;
            std::memcpy(&x, part, sizeof x);
            sum = sum + weighted_splat(weights[k]) * x;
        }
        float sums[weighted_lanes];
        std::memcpy(sums, &sum, sizeof sums);
        for (int lane = 0; lane < lanes; ++lane) {
            out[j + lane] = sums[lane];
        }
    }
}

// Each loaded vector of a row is added into the first sum with weight k and
// into the second with weight k - 1: half the loads of two sums, which
// otherwise wait on the loads rather than the arithmetic.
void weighted_sum_pair_body(
    float const* weights, int taps, float const* const* rows, float* first, float* second, int count)
{
    constexpr int groups = WEIGHTED_ROWS_GROUPS / 2;
    constexpr int block = groups * weighted_lanes;
    int j = 0;
    for (; j + block <= count; j += block) {
        WeightedLanes a[groups];
        WeightedLanes b[groups];
        for (int g = 0; g < groups; ++g) {
            a[g] = weighted_splat(0.0f);
            b[g] = weighted_splat(0.0f);
        }
        for (int k = 0; k <= taps; ++k) {
            float const* r = rows[k] + j;
            WeightedLanes x[groups];
            std::memcpy(x, r, sizeof x);
            if (k < taps) {
                WeightedLanes const wv = weighted_splat(weights[k]);
                for (int g = 0; g < groups; ++g) {
                    a[g] = a[g] + wv * x[g];
                }
            }
            if (k > 0) {
                WeightedLanes const wv = weighted_splat(weights[k - 1]);
                for (int g = 0; g < groups; ++g) {
                    b[g] = b[g] + wv * x[g];
                }
            }
        }
        std::memcpy(first + j, a, sizeof a);
        std::memcpy(second + j, b, sizeof b);
    }
    for (; j < count; j += weighted_lanes) {
        int const lanes = count - j < weighted_lanes ? count - j : weighted_lanes;
        WeightedLanes a = weighted_splat(0.0f);
        WeightedLanes b = weighted_splat(0.0f);
        for (int k = 0; k <= taps; ++k) {
            float part[weighted_lanes] = {};
            std::memcpy(part, rows[k] + j, std::size_t(lanes) * sizeof(float));
            WeightedLanes x;
            std::memcpy(&x, part, sizeof x);
            if (k < taps) {
                a = a + weighted_splat(weights[k]) * x;
            }
            if (k > 0) {
                b = b + weighted_splat(weights[k - 1]) * x;
            }
        }
        std::memcpy(first + j, &a, std::size_t(lanes) * sizeof(float));
        std::memcpy(second + j, &b, std::size_t(lanes) * sizeof(float));
    }
}

void widen_body(std::uint8_t const* in, float* out, int count)
{
    for (int i = 0; i < count; ++i) {
        out[i] = float(in[i]);
    }
}

// The half is added, the result clamped to [0.5, 255.5] and truncated: 0 for
// any value up to 0, 255 from 254.5 on, int(v + 0.5) between. A value is
// near when v + 0.5 lies within `margin` of a whole number 1 .. 255; clamped
// to those bounds, a value beyond them truncates with a fraction of a half,
// so the fraction alone tells (margin is far below a half).
// The low byte of each lane (every lane holds 0..255) into out[0..7].
void store_lane_bytes(WeightedWholes const& lanes, std::uint8_t* out)
{
#if defined(__SSE2__)
    __m128i halves[2];
    std::memcpy(halves, &lanes, sizeof halves);
    __m128i const words = _mm_packs_epi32(halves[0], halves[1]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
#else
    for (int lane = 0; lane < weighted_lanes; ++lane) {
        out[lane] = std::uint8_t(lanes[lane]);
    }
#endif
}

bool quantise_body(float const* in, std::uint8_t* out, std::uint8_t* near, int count, float margin)
{
    float const upper = 1.0f - margin;
    int i = 0;
    WeightedWholes any = {0, 0, 0, 0, 0, 0, 0, 0};
    for (; i + weighted_lanes <= count; i += weighted_lanes) {
        WeightedLanes v;
        std::memcpy(&v, in + i, sizeof v);
        WeightedLanes const t = v + weighted_splat(0.5f);
        WeightedLanes clamped = t < weighted_splat(0.5f) ? weighted_splat(0.5f) : t;
        clamped = clamped > weighted_splat(255.5f) ? weighted_splat(255.5f) : clamped;
        WeightedWholes const whole = __builtin_convertvector(clamped, WeightedWholes);
        WeightedLanes const fraction = clamped - __builtin_convertvector(whole, WeightedLanes);
        WeightedWholes const flagged = (fraction < weighted_splat(margin)) | (fraction > weighted_splat(upper));
        any |= flagged;
        store_lane_bytes(whole, out + i);
        store_lane_bytes(flagged & 1, near + i);
    }
    bool found = false;
    for (int lane = 0; lane < weighted_lanes; ++lane) {
        found = found || any[lane] != 0;
    }
    for (; i < count; ++i) {
        float const t = in[i] + 0.5f;
        float const clamped = t < 0.5f ? 0.5f : t > 255.5f ? 255.5f : t;
        int const whole = int(clamped);
        float const fraction = clamped - float(whole);
        bool const flagged = fraction < margin || fraction > upper;
        out[i] = std::uint8_t(whole);
        near[i] = std::uint8_t(flagged);
        found = found || flagged;
    }
    return found;
}

using RecursiveLanes = double __attribute__((vector_size(32)));

struct RecursiveCoefficients {
    RecursiveLanes gain;
    RecursiveLanes b1;
    RecursiveLanes b2;
    RecursiveLanes b3;
};

RecursiveLanes recursive_splat(double v)
{
    return RecursiveLanes{v, v, v, v};
}

// One pass of the recursion over n samples of `chains` vectors of four lines
// each, from lane j on (forward from sample 0, or backward from n - 1), from
// `from` into `to`; w1..w3 hold each chain's last three results, and are
// left holding them. The chains run side by side: each step of a line waits
// on its last step, and the other chains' steps fill that wait. Lane for lane
// the operations of one line alone, so the same doubles.
template <int chains>
void recursive_pass(RecursiveCoefficients const& k, double const* from, double* to, int n, std::size_t step, int j,
    bool backward, RecursiveLanes* w1, RecursiveLanes* w2, RecursiveLanes* w3)
{
    for (int t = 0; t < n; ++t) {
        std::size_t const at = std::size_t(backward ? n - 1 - t : t) * step + std::size_t(j);
        for (int c = 0; c < chains; ++c) {
            RecursiveLanes x;
            std::memcpy(&x, from + at + 4 * c, sizeof x);
            RecursiveLanes const v = k.gain * x + k.b1 * w1[c] + k.b2 * w2[c] + k.b3 * w3[c];
            std::memcpy(to + at + 4 * c, &v, sizeof v);
            w3[c] = w2[c];
            w2[c] = w1[c];
            w1[c] = v;
        }
    }
}

// Forward from the first sample, then backward from the last result, both
// ends starting from their end value.
template <int chains>
void recursive_chains(RecursiveCoefficients const& k, double* line, double* forward, int n, int group, int j)
{
    std::size_t const step = std::size_t(group);
    RecursiveLanes w1[chains];
    RecursiveLanes w2[chains];
    RecursiveLanes w3[chains];
    for (int c = 0; c < chains; ++c) {
        std::memcpy(&w1[c], line + j + 4 * c, sizeof w1[c]);
        w2[c] = w1[c];
        w3[c] = w1[c];
    }
    recursive_pass<chains>(k, line, forward, n, step, j, false, w1, w2, w3);
    for (int c = 0; c < chains; ++c) {
        w2[c] = w1[c];
        w3[c] = w1[c];
    }
    recursive_pass<chains>(k, forward, line, n, step, j, true, w1, w2, w3);
}

void recursive_body(double const* coefficients, double* line, double* forward, int n, int group)
{
    RecursiveCoefficients const k{recursive_splat(coefficients[0]), recursive_splat(coefficients[1]),
        recursive_splat(coefficients[2]), recursive_splat(coefficients[3])};
    int j = 0;
    for (; j + 16 <= group; j += 16) {
        recursive_chains<4>(k, line, forward, n, group, j);
    }
    for (; j < group; j += 4) {
        recursive_chains<1>(k, line, forward, n, group, j);
    }
}

// Clamped to [0, 255] lane by lane, the half added and truncated: 0 for any
// value up to 0, 255 from 255 on, int(v + 0.5) between.
using RecursiveWholes = std::int32_t __attribute__((vector_size(16)));

RecursiveWholes quantised_lanes(double const* in)
{
    RecursiveLanes v;
    std::memcpy(&v, in, sizeof v);
    v = v < recursive_splat(0.0) ? recursive_splat(0.0) : v;
    v = v > recursive_splat(255.0) ? recursive_splat(255.0) : v;
    return __builtin_convertvector(v + recursive_splat(0.5), RecursiveWholes);
}

void quantise_doubles_body(double const* in, std::uint8_t* out, int count)
{
    int i = 0;
    for (; i + weighted_lanes <= count; i += weighted_lanes) {
        RecursiveWholes const low = quantised_lanes(in + i);
        RecursiveWholes const high = quantised_lanes(in + i + 4);
        store_lane_bytes(__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7), out + i);
    }
    for (; i < count; ++i) {
        double const v = in[i] < 0.0 ? 0.0 : in[i] > 255.0 ? 255.0 : in[i];
        out[i] = std::uint8_t(int(v + 0.5));
    }
}

// q * 255 / a in single precision, with the half added, clamped and
// truncated. The exact quotient is a half exactly (which single precision
// holds, so it rounds up as it should) or at least 1 / (2 a) >= 1 / 510 away
// from one, far beyond the few units of 2^-16 the division and the addition
// can be off by: the byte is the one the exact quotient rounds to.
void unpremultiply_body(std::uint8_t const* in, std::uint8_t* out, int pixels)
{
    WeightedWholes const alpha_lanes = {0, 0, 0, -1, 0, 0, 0, -1};
    int x = 0;
    for (; x + 2 <= pixels; x += 2) {
        WeightedBytes bytes_in;
        std::memcpy(&bytes_in, in + std::size_t(x) * 4, sizeof bytes_in);
        WeightedWholes const q = __builtin_convertvector(bytes_in, WeightedWholes);
        WeightedWholes const a = __builtin_shufflevector(q, q, 3, 3, 3, 3, 7, 7, 7, 7);
        WeightedLanes const divisor = __builtin_convertvector(a == 0 ? a + 1 : a, WeightedLanes);
        WeightedLanes t = __builtin_convertvector(q * 255, WeightedLanes) / divisor + weighted_splat(0.5f);
        t = t > weighted_splat(255.0f) ? weighted_splat(255.0f) : t;
        WeightedWholes whole = __builtin_convertvector(t, WeightedWholes);
        whole = a == 0 ? a : whole;
        whole = alpha_lanes != 0 ? q : whole;
        std::uint8_t bytes[weighted_lanes];
        store_lane_bytes(whole, bytes);
        std::memcpy(out + std::size_t(x) * 4, bytes, sizeof bytes);
    }
    for (; x < pixels; ++x) {
        std::uint8_t const* p = in + std::size_t(x) * 4;
        std::uint8_t* o = out + std::size_t(x) * 4;
        int const a = p[3];
        for (int c = 0; c < 3; ++c) {
            float const t = a == 0 ? 0.0f : float(p[c] * 255) / float(a) + 0.5f;
            o[c] = std::uint8_t(a == 0 ? 0 : int(t > 255.0f ? 255.0f : t));
        }
        o[3] = p[3];
    }
}

void premultiply_body(std::uint8_t const* in, float* out, int pixels)
{
    for (int x = 0; x < pixels; ++x) {
        std::uint8_t const* p = in + std::size_t(x) * 4;
        float const a = float(p[3]);
        float* b = out + std::size_t(x) * 4;
        b[0] = a * float(p[0]) * (1.0f / 255.0f);
        b[1] = a * float(p[1]) * (1.0f / 255.0f);
        b[2] = a * float(p[2]) * (1.0f / 255.0f);
        b[3] = a;
    }
}

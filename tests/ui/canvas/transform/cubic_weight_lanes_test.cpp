// The four-lane bicubic weights against the sampler's own, double for double,
// at the positions where a shortcut in their distances would first show: a
// position exactly on a tap, just either side of one, halfway, and far from
// the origin where a position has fewest bits below the point.
#include "ui/canvas/transform/source_sampler.h"
#include "ui/canvas/transform/transform_resampling_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using velmor::ui::resampling::SourceSampler;

#if defined(__x86_64__)
// Lane l of weights[k] for the positions, four at a time.
__attribute__((target("avx2,fma"))) std::vector<std::array<double, 4>> lane_weights(std::vector<double> const& xs)
{
    std::vector<std::array<double, 4>> out(xs.size());
    for (std::size_t i = 0; i < xs.size(); i += 4) {
        alignas(32) double x[4];
        for (std::size_t l = 0; l < 4; ++l) {
            x[l] = xs[std::min(i + l, xs.size() - 1)];
        }
        __m256d const position = _mm256_load_pd(x);
        __m256d const first = _mm256_floor_pd(_mm256_sub_pd(position, _mm256_set1_pd(0.5)));
        __m256d w[4];
        velmor::ui::transform_lanes::interior_cubic_weights_lanes(position, first, w);
        for (std::size_t k = 0; k < 4; ++k) {
            alignas(32) double lanes[4];
            _mm256_store_pd(lanes, w[k]);
            for (std::size_t l = 0; l < 4 && i + l < xs.size(); ++l) {
                out[i + l][k] = lanes[l];
            }
        }
    }
    return out;
}
#endif

TEST(CubicWeightLanes, InteriorWeightsAreTheSamplersForEveryKindOfPosition)
{
#if defined(__x86_64__)
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        GTEST_SKIP() << "no AVX2 and FMA";
    }
    std::vector<double> xs;
    // Interior positions only: floor(x - 0.5) >= 1.
    for (double whole : {1.0, 2.0, 3.0, 1023.0, 4095.0, 65535.0, 1048575.0}) {
        for (double offset : {0.5, 1.5, 1.0, 0.75, 0.25}) {
            double const x = whole + offset;
            for (double near : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300)}) {
                if (std::floor(near - 0.5) >= 1.0) {
                    xs.push_back(near);
                }
            }
        }
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(1.5, 5000.0);
    for (int i = 0; i < 4000; ++i) {
        xs.push_back(spread(random));
    }
    std::vector<std::array<double, 4>> const lanes = lane_weights(xs);
    int mismatches = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        double const x = xs[i];
        int const c = static_cast<int>(std::floor(x - 0.5));
        ASSERT_GE(c, 1) << x;
        std::array<double, 4> const expected = SourceSampler::cubic_weights(x, c);
        if (std::memcmp(expected.data(), lanes[i].data(), sizeof(expected)) != 0) {
            ++mismatches;
            ADD_FAILURE() << "position " << x;
        }
        if (mismatches > 5) {
            break;
        }
    }
#else
    GTEST_SKIP() << "lanes are x86-64 only";
#endif
}

} // namespace

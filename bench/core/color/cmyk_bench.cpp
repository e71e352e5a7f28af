// CMYK to sRGB through an ICC transform for a 4000 x 3000 image: on one
// thread, and in 65,536-pixel chunks on several threads sharing one
// transform as the Photoshop reader does.
#include "core/color/cmyk_transform.h"
#include "tests/support/test_cmyk_profile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr unsigned long pixels = 4000ul * 3000ul;
constexpr unsigned long chunk = 65536;

std::vector<unsigned char> make_cmyk()
{
    std::vector<unsigned char> bytes(pixels * 4);
    std::uint32_t state = 5;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = (unsigned char)(state >> 24);
    }
    return bytes;
}

velmor::CmykToRgbTransform const& transform()
{
    static auto const built = velmor::CmykToRgbTransform::from_icc_profile(
        velmor::test_support::make_cmyk_profile("Benchmark press"));
    return *built;
}

void BM_CmykToSrgb4000x3000(benchmark::State& state)
{
    std::vector<unsigned char> const cmyk = make_cmyk();
    std::vector<unsigned char> rgb(pixels * 3);
    int const threads = int(state.range(0));
    transform().convert(cmyk.data(), rgb.data(), pixels); // builds the profile and touches the pages untimed
    for (auto _ : state) {
        std::atomic<unsigned long> next{0};
        auto work = [&] {
            for (unsigned long first; (first = next.fetch_add(chunk)) < pixels;) {
                unsigned long const count = std::min(chunk, pixels - first);
                transform().convert(cmyk.data() + first * 4, rgb.data() + first * 3, count);
            }
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t) {
            pool.emplace_back(work);
        }
        work();
        for (auto& thread : pool) {
            thread.join();
        }
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(state.iterations() * long(pixels));
}
BENCHMARK(BM_CmykToSrgb4000x3000)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

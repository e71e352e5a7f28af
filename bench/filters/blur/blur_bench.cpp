// Blurs of a 4000 x 3000 RGBA8 image at 1 and 8 threads. Set
// VELMOR_BENCH_RGBA to a raw 4000 x 3000 RGBA8 file to blur the same pixels
// as a peer tool (for instance one written by `vips rawsave`).

#include "filters/blur/separable_blur.h"
#include "filters/engine/builtin_filter.h"
#include "filters/engine/filter_registry.h"
#include "filters/engine/row_bands.h"

#include "bench/support/bench_rgba_file.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace velmor {
namespace {

constexpr int width = 4000;
constexpr int height = 3000;

PixelBuffer const& bench_image()
{
    static PixelBuffer const image = [] {
        PixelBuffer buffer(width, height, PixelFormat::rgba8());
        if (bench::read_bench_rgba(buffer)) {
            return buffer;
        }
        auto bytes = buffer.data();
        std::uint32_t state = 1;
        for (auto& byte : bytes) {
            state = state * 1664525u + 1013904223u;
            byte = std::uint8_t(state >> 24);
        }
        return buffer;
    }();
    return image;
}

FilterRegistry const& registry()
{
    static FilterRegistry const r = [] {
        FilterRegistry result;
        register_builtin_filters(result);
        return result;
    }();
    return r;
}

// args: radius, tent (0 box, 1 tent), threads
void BM_SeparableBlur(benchmark::State& state)
{
    set_filter_thread_count(int(state.range(2)));
    PixelBuffer const& source = bench_image();
    PixelBuffer destination(width, height, PixelFormat::rgba8());
    for (auto _ : state) {
        separable_blur_rows(destination, source, int(state.range(0)), state.range(1) != 0, {});
        benchmark::DoNotOptimize(destination.data().data());
    }
    set_filter_thread_count(0);
}
BENCHMARK(BM_SeparableBlur)
    ->ArgNames({"radius", "tent", "threads"})
    ->Args({10, 0, 1})->Args({10, 0, 8})
    ->Args({20, 0, 1})->Args({20, 0, 8})
    ->Args({60, 0, 1})->Args({60, 0, 8})
    ->Args({15, 1, 1})->Args({15, 1, 8})
    ->Args({20, 1, 1})->Args({20, 1, 8})
    ->Args({60, 1, 1})->Args({60, 1, 8})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

double process_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// The built-in filters through their invocations. args: threads
void run_invocation(benchmark::State& state, FilterInvocation const& invocation)
{
    set_filter_thread_count(int(state.range(0)));
    // Made before the clock starts: a single run would otherwise time the
    // image's making too.
    PixelBuffer const& image = bench_image();
    double const cpu_before = process_cpu_ms();
    for (auto _ : state) {
        PixelBuffer pixels = image;
        registry().apply(invocation, pixels, nullptr);
        benchmark::DoNotOptimize(pixels.data().data());
    }
    // The CPU time of every thread: on a shared machine the wall time at
    // several threads swings with the other work, this much less.
    state.counters["cpu_all_threads_ms"]
        = benchmark::Counter(process_cpu_ms() - cpu_before, benchmark::Counter::kAvgIterations);
    set_filter_thread_count(0);
}

FilterInvocation with(char const* name, char const* key, std::int64_t value)
{
    FilterInvocation invocation = registry().default_invocation(std::string("velmor.filters.") + name, {}, {});
    invocation.parameters[key] = value;
    return invocation;
}

void BM_BoxBlurFilter(benchmark::State& state) { run_invocation(state, with("box_blur", "radius", 10)); }
void BM_GaussianBlurFilter(benchmark::State& state) { run_invocation(state, with("gaussian_blur", "radius", 12)); }
void BM_MotionBlurFilter(benchmark::State& state) { run_invocation(state, with("motion_blur", "distance", 20)); }
void BM_RadialBlurFilter(benchmark::State& state) { run_invocation(state, with("radial_blur", "amount", 35)); }
BENCHMARK(BM_BoxBlurFilter)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlurFilter)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MotionBlurFilter)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_RadialBlurFilter)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The peer of the motion and radial blurs, ImageMagick, on the same bytes
// (a raw RGBA8 file, for instance the one VELMOR_BENCH_RAW makes the
// Photoshop renders benchmark write, given here as VELMOR_BENCH_RGBA):
//   convert -size 4000x3000 -depth 8 rgba:/tmp/bench.raw /tmp/in.miff
//   MAGICK_THREAD_LIMIT=1 convert -limit thread 1 /tmp/in.miff -motion-blur 0x20+0 /tmp/out.miff
//   MAGICK_THREAD_LIMIT=1 convert -limit thread 1 /tmp/in.miff -rotational-blur 35 /tmp/out.miff

} // namespace
} // namespace velmor

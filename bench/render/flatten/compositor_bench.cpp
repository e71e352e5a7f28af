// RGB8 flattening with coverage of a 4000 x 3000 document of 20 RGBA8 layers
// (mixed modes, two groups, masks): one strip on the calling thread against
// the strips flatten_rgb8 chooses on this machine.
#include "render/flatten/compositor.h"

#include <benchmark/benchmark.h>

#include <thread>

#include "bench/render/twenty_layer_document.h"

namespace {

using velmor::bench::height;
using velmor::bench::twenty_layers;
using velmor::bench::width;

void flatten_with(benchmark::State& state, int workers)
{
    velmor::Document const document = twenty_layers();
    std::vector<unsigned char> coverage;
    for (auto _ : state) {
        velmor::PixelBuffer flat = velmor::render_detail::flatten_rgb8_with_workers(document, &coverage, workers);
        benchmark::DoNotOptimize(flat.data().data());
        benchmark::DoNotOptimize(coverage.data());
    }
    state.counters["strips"] = workers;
    state.counters["Mpx/s"] = benchmark::Counter(double(width) * height * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
}

void BM_FlattenRgb8OneStrip(benchmark::State& state)
{
    flatten_with(state, 1);
}
BENCHMARK(BM_FlattenRgb8OneStrip)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_FlattenRgb8AllThreads(benchmark::State& state)
{
    flatten_with(state, velmor::render_detail::rgb8_flatten_workers(width, height, std::thread::hardware_concurrency()));
}
BENCHMARK(BM_FlattenRgb8AllThreads)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

// Flattening a 4000 x 3000 document of 20 RGBA8 layers (mixed modes, two
// groups, masks) to one RGBA8 image on the calling thread.
#include "render/flatten/flatten_rgba8.h"

#include <benchmark/benchmark.h>

#include "bench/render/twenty_layer_document.h"

namespace {

using velmor::bench::height;
using velmor::bench::twenty_layers;
using velmor::bench::width;

void BM_FlattenTwentyLayers(benchmark::State& state)
{
    velmor::Document const document = twenty_layers();
    for (auto _ : state) {
        velmor::PixelBuffer flat = velmor::flatten_document_rgba8(document);
        benchmark::DoNotOptimize(flat.data().data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(double(width) * height * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlattenTwentyLayers)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

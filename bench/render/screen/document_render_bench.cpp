// Rendering the 20-layer 4000 x 3000 document to a screen image, on one
// thread and in bands on this machine's cores.
#include "render/screen/document_render.h"

#include "bench/render/twenty_layer_document.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using velmor::bench::height;
using velmor::bench::width;

void render_with(benchmark::State& state, int workers)
{
    // Built before the loop, so generating the layers' noise is not timed.
    velmor::Document const document = velmor::bench::twenty_layers();
    QRect const whole(0, 0, width, height);
    for (auto _ : state) {
        // The image lives for one iteration, so creating and releasing it counts towards the time.
        QImage image
            = velmor::render_detail::render_document_rect_with_workers(document, whole, true, nullptr, workers);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Each iteration adds 4000 * 3000 / 1e6 = 12 megapixels, which the rate flag divides by
    // elapsed time: 0.5 s gives 24.
    state.counters["Mpx/s"] = benchmark::Counter(double(width) * height * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
    state.counters["bands"] = workers;
}

void BM_RenderDocumentSingleThreaded(benchmark::State& state)
{
    render_with(state, 1);
}
// Wall-clock time makes this comparable with the banded run, whose work may be spread over other
// threads.
BENCHMARK(BM_RenderDocumentSingleThreaded)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_RenderDocumentBanded(benchmark::State& state)
{
    render_with(state, velmor::render_detail::document_render_workers(width, height, std::thread::hardware_concurrency()));
}
BENCHMARK(BM_RenderDocumentBanded)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

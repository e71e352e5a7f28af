// Frame and pan-step times of the canvas on the 20-layer 4000 x 3000
// document in a 1600 x 1000 offscreen widget; each frame should stay under 16 ms.
#include "bench/ui/canvas/bench_canvas.h"

#include <benchmark/benchmark.h>

namespace {

using velmor::bench::BenchCanvas;
using velmor::bench::shared_canvas;

// range(0): zoom in thousandths, 0 for fit; range(1): 1 for a pan step before each frame.
void BM_CanvasFrame(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    velmor::bench::set_bench_zoom(bench, state.range(0));
    bench.canvas.render(&bench.frame); // builds the mips of this zoom once
    int step = 0;
    for (auto _ : state) {
        if (state.range(1) != 0) {
            bench.canvas.begin_pan_at_global_position(bench.canvas.mapToGlobal(QPoint(800, 500)));
            bench.canvas.pan_to_global_position(bench.canvas.mapToGlobal(QPoint(800 + ((step++ % 2) ? 7 : -7), 500)));
            bench.canvas.end_pan();
        }
        bench.canvas.render(&bench.frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasFrame)
    ->ArgsProduct({{0, 500, 1000, 3000, 8000, 32000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Entering a mip level that is not built yet: the first frame at that zoom.
void BM_CanvasEnterMipLevel(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    for (auto _ : state) {
        state.PauseTiming();
        bench.canvas.set_zoom_centered(1.0);
        bench.canvas.invalidate_display_mip_cache();
        state.ResumeTiming();
        bench.canvas.set_zoom_centered(state.range(0) / 1000.0);
        bench.canvas.render(&bench.frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasEnterMipLevel)->Arg(500)->Arg(250)->Unit(benchmark::kMillisecond);

} // namespace

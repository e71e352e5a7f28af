// Frame and pan-step times of the canvas on the 20-layer 4000 x 3000
// document in a 1600 x 1000 offscreen widget; each frame should stay under 16 ms.
#include "bench/render/twenty_layer_document.h"
#include "ui/canvas/canvas_widget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QApplication& bench_application()
{
    static int argc = 1;
    static char name[] = "velmor_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* application = new QApplication(argc, argv);
    return *application;
}

struct BenchCanvas {
    BenchCanvas()
    {
        canvas.resize(1600, 1000);
        canvas.set_document(&document);
        canvas.ensure_render_cache();
    }
    QApplication& application = bench_application();
    velmor::Document document = velmor::bench::twenty_layers();
    velmor::ui::CanvasWidget canvas;
    QImage frame{1600, 1000, QImage::Format_ARGB32_Premultiplied};
};

BenchCanvas& shared_canvas()
{
    static BenchCanvas* canvas = new BenchCanvas();
    return *canvas;
}

// range(0): zoom in thousandths, 0 for fit; range(1): 1 for a pan step before each frame.
void BM_CanvasFrame(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    if (state.range(0) == 0) {
        bench.canvas.fit_to_view();
    } else {
        bench.canvas.set_zoom_centered(state.range(0) / 1000.0);
    }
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

} // namespace

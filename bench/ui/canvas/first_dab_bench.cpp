// The first dab of a stroke on a layer that the undo history shares, as every
// stroke in the window starts: the history's copy of the document holds the
// layer's bytes, so the first write takes the layer's own copy. A 6000 x 4000
// document against a 1024 x 768 one: the press's latency (what a pointer
// waits for before its next sample is drawn) and the memory each stroke
// leaves behind while the history keeps its step.
#include "bench/support/process_memory.h"
#include "bench/ui/support/bench_application.h"
#include "ui/canvas/canvas_widget.h"

#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace velmor;
using velmor::ui::CanvasTool;
using velmor::ui::CanvasWidget;

void send(CanvasWidget& canvas, QEvent::Type type, QPointF document, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QPointF const widget = canvas.widget_position_f(document);
    QMouseEvent event(type, widget, QPointF(canvas.mapToGlobal(widget)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &event);
}

void BM_FirstDabOnSharedLayer(benchmark::State& state)
{
    bench::application();
    int const width = int(state.range(0));
    int const height = int(state.range(1));
    Document document(width, height, PixelFormat::rgba8());
    PixelBuffer paint(width, height, PixelFormat::rgba8());
    paint.clear(200);
    document.add_pixel_layer("Paint", paint);
    document.set_active_layer(document.layers().back().id());
    CanvasWidget canvas;
    canvas.resize(1200, 800);
    canvas.set_document(&document);
    canvas.show();
    canvas.ensure_render_cache();
    canvas.set_zoom_centered(1.0);
    canvas.set_tool(CanvasTool::Brush);
    canvas.set_brush_size(30);
    canvas.set_primary_color(QColor(30, 90, 200));

    std::vector<Document> history;
    double const resident_before = bench::status_mib("VmRSS");
    int round = 0;
    for (auto _ : state) {
        history.push_back(document); // the undo step the window takes at the press
        double const y = 100.0 + (round++ % 20) * 20.0;
        auto const started = std::chrono::steady_clock::now();
        send(canvas, QEvent::MouseButtonPress, QPointF(100.5, y), Qt::LeftButton, Qt::LeftButton);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        state.PauseTiming();
        for (int i = 1; i <= 8; ++i) {
            send(canvas, QEvent::MouseMove, QPointF(100.5 + 20.0 * i, y), Qt::NoButton, Qt::LeftButton);
        }
        send(canvas, QEvent::MouseButtonRelease, QPointF(260.5, y), Qt::LeftButton, Qt::NoButton);
        state.ResumeTiming();
    }
    state.counters["MB_per_stroke"]
        = (bench::status_mib("VmRSS") - resident_before) / double(std::max<std::size_t>(history.size(), 1));
}
BENCHMARK(BM_FirstDabOnSharedLayer)
    ->Args({6000, 4000})->Args({1024, 768})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

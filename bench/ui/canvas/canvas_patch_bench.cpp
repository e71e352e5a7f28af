// Change notifications to the finished frame on the 20-layer 4000 x 3000
// document: a 300 px dab at zoom 1, fit and 8, a 512 x 512 patch, 64
// rectangles of 128 x 128, and a Move preview step of a 1000 x 1000 layer.
#include "bench/ui/canvas/bench_canvas.h"

#include "core/model/layer_tree.h"

#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

using velmor::bench::BenchCanvas;
using velmor::bench::shared_canvas;

// Touches the pixels of the active layer in `rect`, as a stroke would.
void touch_layer(BenchCanvas& bench, QRect rect, int round)
{
    velmor::Layer* layer = velmor::find_layer_in_tree(bench.document.layers(), *bench.document.active_layer_id());
    velmor::PixelBuffer& pixels = layer->pixels();
    for (int y = rect.top(); y <= rect.bottom(); y += 7) {
        pixels.pixel(rect.left() + (round % rect.width()), y)[0] ^= 0x55;
    }
}

// range(0): zoom in thousandths, 0 for fit.
void BM_CanvasDabToFrame(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    velmor::bench::set_bench_zoom(bench, state.range(0));
    bench.canvas.render(&bench.frame);
    QRect const dab(1850, 1350, 300, 300);
    int round = 0;
    // The frame repaints what the change asks for: the dab's widget
    // rectangle from 100 %, the whole widget below it.
    QRegion const repaint = bench.canvas.zoom() >= 1.0 ? QRegion(bench.canvas.widget_rect_for_document_rect(dab))
                                                       : QRegion(bench.canvas.rect());
    for (auto _ : state) {
        touch_layer(bench, dab, round++);
        bench.canvas.document_changed_impl(QRegion(dab), false, velmor::ui::CanvasWidget::DocumentChangeReason::StrokeInProgress);
        bench.canvas.render(&bench.frame, QPoint(), repaint);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasDabToFrame)->Arg(1000)->Arg(0)->Arg(8000)->Unit(benchmark::kMillisecond);

// range(0): rectangle side; range(1): how many rectangles in a row.
void BM_CanvasPatchRefresh(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    bench.canvas.set_zoom_centered(1.0);
    int const side = static_cast<int>(state.range(0));
    int const count = static_cast<int>(state.range(1));
    QRegion region;
    for (int i = 0; i < count; ++i) {
        region += QRect(100 + (i % 8) * (side + 40), 100 + (i / 8) * (side + 40), side, side);
    }
    for (auto _ : state) {
        bench.canvas.refresh_render_cache_region(region);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasPatchRefresh)->Args({512, 1})->Args({128, 64})->Unit(benchmark::kMillisecond);

// One pointer step of a Move drag of a 1000 x 1000 layer at zoom 1.
void BM_CanvasMovePreviewStep(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    velmor::Layer* layer = velmor::find_layer_in_tree(bench.document.layers(), *bench.document.active_layer_id());
    velmor::Rect const original = layer->bounds();
    velmor::PixelBuffer const original_pixels = layer->pixels();
    layer->pixels() = velmor::PixelBuffer(1000, 1000, velmor::PixelFormat::rgba8());
    layer->pixels().clear(200);
    layer->set_bounds(velmor::Rect{1500, 1000, 1000, 1000});
    bench.canvas.document_changed();
    bench.canvas.set_zoom_centered(1.0);
    bench.canvas.set_tool(velmor::ui::CanvasTool::Move);
    bench.canvas.set_snap_enabled(false);
    bench.canvas.set_auto_select_layer(false); // drags the active layer
    bench.canvas.ensure_render_cache();
    QPoint const press = bench.canvas.widget_position(QPoint(2000, 1500));
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(bench.canvas.mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&bench.canvas, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        send(QEvent::MouseMove, press + QPoint(10 + (step++ % 2) * 5, 10), Qt::NoButton, Qt::LeftButton);
        benchmark::ClobberMemory();
    }
    send(QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    layer = velmor::find_layer_in_tree(bench.document.layers(), *bench.document.active_layer_id());
    layer->pixels() = original_pixels;
    layer->set_bounds(original);
    bench.canvas.set_tool(velmor::ui::CanvasTool::Brush);
    bench.canvas.set_auto_select_layer(true);
    bench.canvas.document_changed();
    bench.canvas.ensure_render_cache();
}
BENCHMARK(BM_CanvasMovePreviewStep)->Unit(benchmark::kMillisecond);

} // namespace

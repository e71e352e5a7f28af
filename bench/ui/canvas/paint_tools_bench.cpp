// The painting tools on the 20-layer 4000 x 3000 document through the
// canvas: a 300 px soft stroke at 50 % with the stroke compositor (its own
// work per dab, and the whole path from mouse events to the patched cache),
// a 1000 px soft dab, a 300 px mask-brush segment, a clone press, a whole
// mask flood fill and a hover over a cached brush cursor.
#include "bench/ui/canvas/bench_canvas.h"

#include "core/model/layer_tree.h"

#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

using velmor::bench::BenchCanvas;
using velmor::bench::shared_canvas;
using velmor::ui::CanvasTool;
using velmor::ui::CanvasWidget;

void send(BenchCanvas& bench, QEvent::Type type, QPointF document, Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QPointF const widget = bench.canvas.widget_position_f(document);
    QMouseEvent event(type, widget, QPointF(bench.canvas.mapToGlobal(widget)), button, buttons, modifiers);
    QApplication::sendEvent(&bench.canvas, &event);
}

void prepare_brush(BenchCanvas& bench, int size, int softness, int opacity)
{
    bench.canvas.set_zoom_centered(1.0);
    bench.canvas.set_layer_edit_target(CanvasWidget::LayerEditTarget::LayerPixels);
    bench.canvas.set_tool(CanvasTool::Brush);
    bench.canvas.set_brush_build_up(false);
    bench.canvas.set_brush_size(size);
    bench.canvas.set_brush_softness(softness);
    bench.canvas.set_brush_opacity(opacity);
    bench.canvas.set_primary_color(QColor(30, 90, 200));
}

// The stroke's own work: segments of a 300 px soft brush at 50 % through the
// dab walk and the compositor, 75 px per segment (two dabs of 37.5 px spacing
// each), without change notification. Reported per dab.
void BM_CanvasSoftStrokeOwnWorkPerDab(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    prepare_brush(bench, 300, 100, 50);
    long dabs = 0;
    int round = 0;
    for (auto _ : state) {
        bench.canvas.clear_brush_stroke_tracking();
        double const y = 600.0 + (round++ % 20) * 90.0;
        bench.canvas.draw_brush_at(QPoint(400, static_cast<int>(y)), false);
        for (int i = 0; i < 16; ++i) {
            benchmark::DoNotOptimize(bench.canvas.draw_brush_segment(
                QPointF(400 + 75.0 * i, y), QPointF(400 + 75.0 * (i + 1), y + 0.5), false, false));
        }
        dabs += 1 + 16 * 2;
    }
    state.counters["per dab"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CanvasSoftStrokeOwnWorkPerDab)->Unit(benchmark::kMillisecond);

// The same brush through mouse events: press, 16 moves of 75 px, release,
// each change patching the render cache as the canvas does while painting.
void BM_CanvasSoftStrokeThroughMouse(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    prepare_brush(bench, 300, 100, 50);
    int round = 0;
    for (auto _ : state) {
        double const y = 600.0 + (round++ % 20) * 90.0;
        send(bench, QEvent::MouseButtonPress, QPointF(400.5, y), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 16; ++i) {
            send(bench, QEvent::MouseMove, QPointF(400.5 + 75.0 * i, y), Qt::NoButton, Qt::LeftButton);
        }
        send(bench, QEvent::MouseButtonRelease, QPointF(400.5 + 75.0 * 16, y), Qt::LeftButton, Qt::NoButton);
    }
    state.counters["per event"] = benchmark::Counter(18.0 * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CanvasSoftStrokeThroughMouse)->Unit(benchmark::kMillisecond);

// One 1000 px soft dab with the compositor, at the start of a stroke.
void BM_CanvasSoftDab1000(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    prepare_brush(bench, 1000, 100, 50);
    for (auto _ : state) {
        bench.canvas.clear_brush_stroke_tracking();
        benchmark::DoNotOptimize(bench.canvas.draw_brush_at(QPoint(2000, 1500), false));
    }
}
BENCHMARK(BM_CanvasSoftDab1000)->Unit(benchmark::kMillisecond);

// A mask on the active layer for the mask benchmarks, taken off afterwards
// so the other benchmarks render the document as it was.
struct ActiveLayerMask {
    explicit ActiveLayerMask(BenchCanvas& bench, std::uint8_t value) : bench(bench)
    {
        velmor::Layer* layer = velmor::find_layer_in_tree(bench.document.layers(), *bench.document.active_layer_id());
        velmor::PixelBuffer mask(bench.document.width(), bench.document.height(), velmor::PixelFormat::gray8());
        mask.clear(value);
        layer->set_mask(velmor::LayerMask{velmor::Rect::from_size(bench.document.width(), bench.document.height()), mask});
        bench.canvas.set_layer_edit_target(CanvasWidget::LayerEditTarget::LayerMask);
    }
    ~ActiveLayerMask()
    {
        bench.canvas.set_layer_edit_target(CanvasWidget::LayerEditTarget::LayerPixels);
        velmor::find_layer_in_tree(bench.document.layers(), *bench.document.active_layer_id())->mask().reset();
        bench.canvas.document_changed();
        bench.canvas.ensure_render_cache();
    }
    BenchCanvas& bench;
};

// A 300 px segment of a 50 px soft mask brush at 60 %.
void BM_CanvasMaskBrushSegment300(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    prepare_brush(bench, 50, 60, 60);
    ActiveLayerMask mask(bench, 0);
    int round = 0;
    for (auto _ : state) {
        bench.canvas.clear_brush_stroke_tracking();
        double const y = 500.0 + (round++ % 40) * 50.0;
        benchmark::DoNotOptimize(bench.canvas.draw_mask_brush_segment(QPointF(1000, y), QPointF(1300, y + 3), false));
    }
}
BENCHMARK(BM_CanvasMaskBrushSegment300)->Unit(benchmark::kMillisecond);

// A whole 4000 x 3000 mask filled from one click, alternately white and black.
void BM_CanvasMaskFloodFillWhole(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    prepare_brush(bench, 12, 0, 100);
    ActiveLayerMask mask(bench, 0);
    bool white = true;
    for (auto _ : state) {
        bench.canvas.set_primary_color(white ? QColor(255, 255, 255) : QColor(0, 0, 0));
        white = !white;
        benchmark::DoNotOptimize(bench.canvas.flood_fill_mask(QPoint(10, 10)));
    }
}
BENCHMARK(BM_CanvasMaskFloodFillWhole)->Unit(benchmark::kMillisecond);

// The 3000 x 2000 elliptical selection (about 2000 rectangles), set for one
// benchmark and dropped after it.
struct EllipseSelection {
    explicit EllipseSelection(BenchCanvas& bench_) : bench(bench_)
    {
        bench.canvas.set_selection_from_region(QRegion(QRect(500, 500, 3000, 2000), QRegion::Ellipse));
    }
    ~EllipseSelection() { bench.canvas.set_selection_from_region(QRegion()); }
    BenchCanvas& bench;
};

// A whole mask filled from one click through the ellipse, alternately white
// and black: every pixel asks whether the selection holds it.
void BM_CanvasMaskFloodFillThroughEllipse(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    prepare_brush(bench, 12, 0, 100);
    ActiveLayerMask mask(bench, 0);
    EllipseSelection selection(bench);
    bool white = true;
    for (auto _ : state) {
        bench.canvas.set_primary_color(white ? QColor(255, 255, 255) : QColor(0, 0, 0));
        white = !white;
        benchmark::DoNotOptimize(bench.canvas.flood_fill_mask(QPoint(2000, 1500)));
    }
}
BENCHMARK(BM_CanvasMaskFloodFillThroughEllipse)->Unit(benchmark::kMillisecond);

// A linear gradient over the active layer through the ellipse.
void BM_CanvasGradientThroughEllipse(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    prepare_brush(bench, 12, 0, 100);
    bench.canvas.set_secondary_color(QColor(250, 240, 10));
    EllipseSelection selection(bench);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.canvas.draw_gradient(QPoint(500, 500), QPoint(3500, 2500)));
    }
}
BENCHMARK(BM_CanvasGradientThroughEllipse)->Unit(benchmark::kMillisecond);

// A clone press and release of a 60 px brush with a current render cache.
void BM_CanvasClonePress(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    prepare_brush(bench, 60, 50, 100);
    bench.canvas.set_tool(CanvasTool::CloneStamp);
    bench.canvas.set_clone_source(QPoint(1000, 1000));
    bench.canvas.ensure_render_cache();
    int round = 0;
    for (auto _ : state) {
        QPointF const at(2000 + (round++ % 10) * 30, 1500);
        send(bench, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(bench, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    bench.canvas.set_tool(CanvasTool::Brush);
}
BENCHMARK(BM_CanvasClonePress)->Unit(benchmark::kMillisecond);

// A hover move with the Brush whose painted cursor is already cached.
void BM_CanvasHoverCachedCursor(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    prepare_brush(bench, 40, 50, 100);
    int round = 0;
    for (auto _ : state) {
        send(bench, QEvent::MouseMove, QPointF(2000 + (round++ & 1), 1500), Qt::NoButton, Qt::NoButton);
    }
}
BENCHMARK(BM_CanvasHoverCachedCursor)->Unit(benchmark::kMicrosecond);

} // namespace

// Selection commands, marching ants, the magic wand and transform resampling
// on 4000 x 3000 documents (the shared 20-layer one for renders).
#include "bench/ui/canvas/bench_canvas.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QMouseEvent>

#include <random>

namespace {

using velmor::bench::BenchCanvas;
using velmor::bench::shared_canvas;

// 100 x 100 separate rectangles spread over the whole document.
QRegion ten_thousand_rectangles()
{
    QList<QRect> rects;
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 100; ++column) {
            rects.append(QRect(column * 40 + 5, row * 30 + 5, 20, 15));
        }
    }
    QRegion region;
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

// range(0): 0 expand, 1 contract, 2 border, each by 250.
void BM_SelectionBand(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    QRegion const selection = ten_thousand_rectangles();
    for (auto _ : state) {
        state.PauseTiming();
        bench.canvas.set_selection_from_region(selection);
        state.ResumeTiming();
        switch (state.range(0)) {
        case 0: bench.canvas.expand_selection(250); break;
        case 1: bench.canvas.contract_selection(250); break;
        default: bench.canvas.border_selection(250); break;
        }
        benchmark::DoNotOptimize(bench.canvas.selected_document_region().rectCount());
    }
    bench.canvas.set_selection_from_region(QRegion());
}
BENCHMARK(BM_SelectionBand)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The first trace of the 10,000-rectangle selection at zoom 1.
void BM_AntsFirstTrace(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    bench.canvas.set_zoom_centered(1.0);
    QRegion const selection = ten_thousand_rectangles();
    for (auto _ : state) {
        state.PauseTiming();
        bench.canvas.set_selection_from_region(selection);
        state.ResumeTiming();
        bench.canvas.ensure_selection_outline_screen_path();
    }
    bench.canvas.set_selection_from_region(QRegion());
}
BENCHMARK(BM_AntsFirstTrace)->Unit(benchmark::kMillisecond);

// range(0): zoom in thousandths, 0 for fit; range(1): 1 for a pan step
// before each frame (new screen paths; below zoom 1 a device trace).
void BM_AntsFrame(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    velmor::bench::set_bench_zoom(bench, state.range(0));
    bench.canvas.set_selection_from_region(ten_thousand_rectangles());
    bench.canvas.set_selection_dash_offset_for_testing(0);
    bench.canvas.render(&bench.frame);
    int step = 0;
    for (auto _ : state) {
        if (state.range(1) != 0) {
            velmor::bench::pan_step(bench, step);
        }
        bench.canvas.render(&bench.frame);
        benchmark::ClobberMemory();
    }
    bench.canvas.set_selection_from_region(QRegion());
}
BENCHMARK(BM_AntsFrame)->Args({1000, 0})->Args({0, 1})->Args({1000, 1})->Unit(benchmark::kMillisecond);

long peak_rss_kib()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (QByteArray const& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// A wand click on a flat 4000 x 3000 layer fills all 12 Mpx; the peak
// resident growth of the first click is its working memory beside the
// source image (built before the measure).
void BM_MagicWandFill(benchmark::State& state)
{
    QApplication& app = velmor::bench::application();
    (void)app;
    velmor::Document document(4000, 3000, velmor::PixelFormat::rgba8());
    velmor::PixelBuffer pixels(4000, 3000, velmor::PixelFormat::rgba8());
    std::fill(pixels.data().begin(), pixels.data().end(), std::uint8_t{200});
    document.add_pixel_layer("Flat", pixels);
    velmor::ui::CanvasWidget canvas;
    canvas.resize(800, 600);
    canvas.set_document(&document);
    canvas.set_wand_sample_all_layers(true);
    canvas.ensure_render_cache();
    long const before = peak_rss_kib();
    canvas.magic_wand_select(QPoint(10, 10));
    long const growth = peak_rss_kib() - before;
    for (auto _ : state) {
        canvas.magic_wand_select(QPoint(10, 10));
        benchmark::DoNotOptimize(canvas.selected_document_region().rectCount());
    }
    state.counters["peak_growth_MB"] = static_cast<double>(growth) / 1024.0;
}
BENCHMARK(BM_MagicWandFill)->Unit(benchmark::kMillisecond)->Iterations(5);

// A bicubic rotation by 30 degrees of a 4000 x 3000 layer.
void BM_BicubicRotation(benchmark::State& state)
{
    QImage source(4000, 3000, QImage::Format_RGBA8888);
    std::mt19937 random(5);
    for (int y = 0; y < source.height(); ++y) {
        uchar* row = source.scanLine(y);
        for (int x = 0; x < 4 * source.width(); ++x) {
            row[x] = static_cast<uchar>(random());
        }
    }
    QTransform rotation;
    rotation.rotate(30);
    for (auto _ : state) {
        velmor::ui::ResampledImage const result
            = velmor::ui::resample_transformed_rgba8(source, rotation, velmor::ui::TransformInterpolation::Bicubic);
        benchmark::DoNotOptimize(result.image.constBits());
    }
}
BENCHMARK(BM_BicubicRotation)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

velmor::Layer* top_pixel_layer(velmor::Document& document)
{
    for (auto it = document.layers().rbegin(); it != document.layers().rend(); ++it) {
        if (it->kind() == velmor::LayerKind::pixel) {
            return document.find_layer(it->id());
        }
    }
    return nullptr;
}

// One free-transform drag step of a corner handle on the shared document's
// top layer; range(0): 1 gives the layer a 50 % opacity, so every step
// renders the composited preview.
void BM_FreeTransformDragStep(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    bench.canvas.fit_to_view();
    velmor::Document& document = bench.document;
    velmor::Layer* layer = top_pixel_layer(document);
    if (layer == nullptr) {
        state.SkipWithError("no pixel layer");
        return;
    }
    float const opacity = layer->opacity();
    velmor::BlendMode const blend = layer->blend_mode();
    layer->set_opacity(state.range(0) != 0 ? 0.5f : 1.0f);
    std::optional<velmor::LayerMask> const mask = layer->mask();
    if (state.range(0) == 0) {
        layer->set_blend_mode(velmor::BlendMode::normal);
        layer->mask().reset();
    }
    document.set_active_layer(layer->id());
    bench.canvas.set_selected_layer_ids({});
    if (!bench.canvas.begin_free_transform()) {
        state.SkipWithError("free transform refused");
        return;
    }
    QPointF const corner = bench.canvas.transform_handle_position(velmor::ui::TransformHandle::BottomRight);
    QMouseEvent press(QEvent::MouseButtonPress, corner, bench.canvas.mapToGlobal(corner), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bench.canvas, &press);
    int step = 0;
    for (auto _ : state) {
        QPointF const to = corner + QPointF((step++ % 2) ? -6 : -3, -4);
        QMouseEvent move(QEvent::MouseMove, to, bench.canvas.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(&bench.canvas, &move);
        bench.canvas.render(&bench.frame);
    }
    state.counters["composited"] = bench.canvas.free_transform_state().needs_composited_preview ? 1 : 0;
    state.counters["layer_px"] = static_cast<double>(bench.canvas.free_transform_state().source_image.width())
        * bench.canvas.free_transform_state().source_image.height();
    bench.canvas.cancel_free_transform();
    layer->set_opacity(opacity);
    layer->set_blend_mode(blend);
    layer->mask() = mask;
}
BENCHMARK(BM_FreeTransformDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A warp of a plain 4000 x 3000 layer of the shared document; range(0): 0
// one point-drag step with its preview, 1 the bake at the commit.
void BM_WarpStep(benchmark::State& state)
{
    BenchCanvas& bench = shared_canvas();
    velmor::Document& document = bench.document;
    velmor::Layer* layer = top_pixel_layer(document);
    if (layer == nullptr) {
        state.SkipWithError("no pixel layer");
        return;
    }
    velmor::Layer const saved = *layer;
    document.set_active_layer(layer->id());
    bench.canvas.set_selected_layer_ids({});
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench.canvas.warp_transform_active() && !bench.canvas.begin_warp_transform()) {
            state.SkipWithError("warp refused");
            return;
        }
        QPointF const p = bench.canvas.warp_handle_document_position(5);
        state.ResumeTiming();
        if (state.range(0) == 0) {
            bench.canvas.set_warp_handle_document_position(5, p + QPointF((step++ % 2) ? 30 : -30, 20));
        } else {
            state.PauseTiming();
            bench.canvas.set_warp_handle_document_position(5, p + QPointF(60, 40));
            state.ResumeTiming();
            bench.canvas.commit_warp_transform();
            state.PauseTiming();
            *layer = saved;
            state.ResumeTiming();
        }
    }
    bench.canvas.cancel_warp_transform();
    *layer = saved;
}
BENCHMARK(BM_WarpStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

// The Layer Style dialog's costs that a user feels: opening it on a fully
// styled layer, one read-back of every control (each preview does one), and
// one paint of the gradient stops bar.
#include "bench/ui/support/bench_application.h"
#include "ui/dialogs/layer_style/gradient_stops_editor_widget.h"
#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

Layer styled_bench_layer(int instances)
{
    Layer layer(1, "Styled", LayerKind::pixel);
    LayerStyle& style = layer.layer_style();
    for (int i = 0; i < instances; ++i) {
        style.drop_shadows.push_back({});
        style.inner_shadows.push_back({});
        style.outer_glows.push_back({});
        style.inner_glows.push_back({});
        style.color_overlays.push_back({});
        style.gradient_overlays.push_back({});
        style.pattern_overlays.push_back({});
        style.strokes.push_back({});
        style.satins.push_back({});
    }
    style.bevels.push_back({});
    return layer;
}

void BM_LayerStyleDialogOpen(benchmark::State& state)
{
    bench::application();
    Layer const layer = styled_bench_layer(1);
    for (auto _ : state) {
        LayerStyleDialog dialog(nullptr, layer, [](LayerStyleSettings const&) {}, nullptr, nullptr, nullptr, {},
            nullptr, RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_LayerStyleDialogOpen)->Unit(benchmark::kMillisecond);

void BM_LayerStyleReadBackTenPerKind(benchmark::State& state)
{
    bench::application();
    Layer const layer = styled_bench_layer(10);
    LayerStyleDialog dialog(nullptr, layer, [](LayerStyleSettings const&) {}, nullptr, nullptr, nullptr, {}, nullptr,
        RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
    for (auto _ : state) {
        LayerStyleSettings settings = dialog.read_back_settings(1);
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(BM_LayerStyleReadBackTenPerKind)->Unit(benchmark::kMicrosecond);

void BM_GradientStopsBarPaint(benchmark::State& state)
{
    bench::application();
    GradientStopsEditorWidget bar;
    bar.set_opacity_track_enabled(true);
    bar.resize(420, 96);
    bar.set_stops({{0.0f, {255, 255, 255, 255}}, {0.4f, {200, 40, 20, 255}}, {1.0f, {32, 32, 32, 255}}});
    bar.set_opacity_stops({{0.0f, 1.0f, 0.5f}, {0.7f, 0.3f, 0.5f}, {1.0f, 1.0f, 0.5f}});
    QImage target(420, 96, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bar.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_GradientStopsBarPaint)->Unit(benchmark::kMillisecond);

} // namespace

// The seamless tile view painting a 1000 x 1000 image at fit in a view of the
// window's default size, and at 100 % where the tiles are drawn unscaled.
#include "bench/ui/support/bench_application.h"
#include "ui/dialogs/export/tile_view_widget.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace velmor::ui;

QImage tile_view_bench_image()
{
    QImage image(1000, 1000, QImage::Format_RGBA8888);
    std::uint32_t state = 3;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = state;
        }
    }
    return image;
}

void BM_TileViewPaint(benchmark::State& state)
{
    velmor::bench::application();
    TileViewWidget view(nullptr);
    view.resize(396, 380);
    view.set_image(tile_view_bench_image());
    view.set_zoom_percent(static_cast<int>(state.range(0)));
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&target);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_TileViewPaint)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

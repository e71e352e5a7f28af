#include "ui/libraries/patterns/pattern_library.h"

#include "bench/ui/support/bench_application.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Every start with the factory set installed: 32 PNGs decoded (20 of them
// 512 x 512) and their thumbnails painted.
static void BM_ReloadFactoryPatterns(benchmark::State& state)
{
    velmor::bench::application();
    QTemporaryDir dir;
    velmor::ui::PatternLibrary(dir.path()).restore_default_patterns(0);
    for (auto _ : state) {
        velmor::ui::PatternLibrary library(dir.path());
        benchmark::DoNotOptimize(library.entries().data());
    }
}
BENCHMARK(BM_ReloadFactoryPatterns)->Unit(benchmark::kMillisecond);

#include "ui/libraries/patterns/pattern_preview.h"

#include <QImage>
#include <QPainter>

// One paint of the manager's preview at its largest zoom: a 4-pixel tile at
// 1600 %, tiled over an 800 x 500 view, after the scaled tile was built once.
static void BM_PatternPreviewPaintAt1600Percent(benchmark::State& state)
{
    velmor::bench::application();
    velmor::ui::PatternPreview preview;
    preview.resize(800, 500);
    velmor::PatternResource pattern;
    pattern.pixels = velmor::PixelBuffer(4, 4, velmor::PixelFormat::rgba8());
    pattern.pixels.clear(200);
    preview.set_pattern(&pattern);
    preview.set_zoom(16.0);
    QImage target(preview.size(), QImage::Format_ARGB32_Premultiplied);
    preview.render(&target);
    for (auto _ : state) {
        preview.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PatternPreviewPaintAt1600Percent)->Unit(benchmark::kMillisecond);

// The same view of a 512-pixel texture at 800 %, its largest zoom: the
// scaled tile is 4,096 pixels square.
static void BM_PatternPreviewPaintTextureAt800Percent(benchmark::State& state)
{
    velmor::bench::application();
    velmor::ui::PatternPreview preview;
    preview.resize(800, 500);
    velmor::PatternResource pattern;
    pattern.pixels = velmor::PixelBuffer(512, 512, velmor::PixelFormat::rgba8());
    pattern.pixels.clear(120);
    preview.set_pattern(&pattern);
    preview.set_zoom(8.0);
    QImage target(preview.size(), QImage::Format_ARGB32_Premultiplied);
    preview.render(&target);
    for (auto _ : state) {
        preview.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PatternPreviewPaintTextureAt800Percent)->Unit(benchmark::kMillisecond);

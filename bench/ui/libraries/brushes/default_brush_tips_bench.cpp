#include "ui/libraries/brushes/default_brush_tips.h"

#include <benchmark/benchmark.h>

// The whole factory set is drawn each time the library restores or checks it.
static void BM_GenerateDefaultBrushTips(benchmark::State& state)
{
    for (auto _ : state) {
        auto tips = velmor::ui::generate_default_brush_tips();
        benchmark::DoNotOptimize(tips.data());
    }
}
BENCHMARK(BM_GenerateDefaultBrushTips)->Unit(benchmark::kMillisecond);

#include "ui/libraries/brushes/brush_tip_library.h"

#include "bench/ui/support/bench_application.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

// Opening the library reads every tip's PNG and sidecar and paints its thumbnail.
static void BM_LoadTwoHundredTips(benchmark::State& state)
{
    velmor::bench::application();
    QTemporaryDir dir;
    {
        velmor::ui::BrushTipLibrary library(dir.path());
        auto const factory = velmor::ui::generate_default_brush_tips();
        QImage tip(128, 128, QImage::Format_Grayscale8);
        for (int i = 0; i < 200; ++i) {
            auto const& source = factory[std::size_t(i) % factory.size()].tip;
            tip.fill(0);
            for (int y = 0; y < std::min(128, source.height); ++y) {
                std::memcpy(tip.scanLine(y), source.coverage.data() + std::size_t(y) * std::size_t(source.width),
                    std::size_t(std::min(128, source.width)));
            }
            tip.scanLine(0)[0] = 1; // keeps the whole 128 x 128 after trimming
            tip.scanLine(127)[127] = 1;
            library.add_tip(QString("Tip %1").arg(i), tip, 0.25, QString("Folder %1").arg(i % 7));
        }
    }
    for (auto _ : state) {
        velmor::ui::BrushTipLibrary library(dir.path());
        benchmark::DoNotOptimize(library.entries().data());
    }
}
BENCHMARK(BM_LoadTwoHundredTips)->Unit(benchmark::kMillisecond);

#include "ui/libraries/brushes/brush_stroke_preview.h"

// The manager repaints its sample stroke on every selection, spacing or dynamics change.
static void BM_SampleStrokeOf128PxTip(benchmark::State& state)
{
    velmor::bench::application();
    auto const factory = velmor::ui::generate_default_brush_tips();
    auto tip = std::make_shared<velmor::BrushTip const>(factory.front().tip); // Chalk, 128 x 128
    velmor::ui::BrushStrokePreview preview;
    preview.resize(480, 130);
    preview.set_tip(tip);
    for (auto _ : state) {
        preview.render_stroke();
        benchmark::DoNotOptimize(preview.stroke_image().constBits());
    }
}
BENCHMARK(BM_SampleStrokeOf128PxTip)->Unit(benchmark::kMillisecond);

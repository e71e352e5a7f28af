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

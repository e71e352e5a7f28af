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

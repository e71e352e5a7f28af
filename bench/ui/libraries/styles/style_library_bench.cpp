#include "ui/libraries/styles/style_library.h"

#include "bench/ui/support/bench_application.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The first use of the style library on a new machine: 39 ASL files,
// sidecars and rendered previews.
static void BM_RestoreDefaultStylesIntoAnEmptyFolder(benchmark::State& state)
{
    velmor::bench::application();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        velmor::ui::StyleLibrary library(dir.path());
        benchmark::DoNotOptimize(library.restore_default_styles(0));
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreDefaultStylesIntoAnEmptyFolder)->Unit(benchmark::kMillisecond);

// Every later start: the 39 styles with previews that are still current.
static void BM_ReloadDefaultStylesWithCachedPreviews(benchmark::State& state)
{
    velmor::bench::application();
    QTemporaryDir dir;
    velmor::ui::StyleLibrary(dir.path()).restore_default_styles(0);
    for (auto _ : state) {
        velmor::ui::StyleLibrary library(dir.path());
        benchmark::DoNotOptimize(library.entries().data());
    }
}
BENCHMARK(BM_ReloadDefaultStylesWithCachedPreviews)->Unit(benchmark::kMillisecond);

// A language change retranslates the whole window: every bound text, the
// generated filter entries, the tool tips and the refreshes after them. It
// must feel immediate, so one pass of the full window stays within 100 ms.
#include "ui/main_window/main_window.h"

#include "bench/ui/support/bench_application.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RetranslateWholeWindow(benchmark::State& state)
{
    velmor::bench::application();
    velmor::ui::MainWindow window;
    for (auto _ : state) {
        window.retranslate_ui();
    }
}
BENCHMARK(BM_RetranslateWholeWindow)->Unit(benchmark::kMillisecond);

} // namespace

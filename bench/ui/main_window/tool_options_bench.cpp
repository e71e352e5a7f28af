// Writing the tool settings to the settings file with one value changed (a
// save that changes nothing writes nothing; the window's tool switch is
// timed in main_window_tools_bench.cpp).
#include "bench/ui/support/bench_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/tools/tool_settings.h"
#include "ui/shell/settings/app_settings.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velmor::ui;

// Capture from the canvas and write all keys, custom stops included, to the
// program's settings file (the toolkit writes the file when the store goes).
void BM_SaveToolSettings(benchmark::State& state)
{
    velmor::bench::application();
    CanvasWidget canvas;
    canvas.set_gradient_stops(std::vector<velmor::GradientStop>{{0.0f, {255, 0, 0, 255}}, {0.5f, {0, 255, 0, 128}},
        {1.0f, {0, 0, 255, 255}}});
    int size = 1;
    for (auto _ : state) {
        canvas.set_quick_select_size(size++ % 500 + 1); // a real change each time, so the file is rewritten
        ToolSettings values = capture_tool_settings(canvas);
        values.text_smoothing = 3;
        QSettings settings = app_settings();
        write_tool_settings(settings, values);
    }
}
BENCHMARK(BM_SaveToolSettings)->Unit(benchmark::kMillisecond);

} // namespace

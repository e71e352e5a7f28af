// A tool switch in the real window (activation, options-bar refresh and the
// reflow it asks for, the brush-slot save it may cause) and the window's
// save_tool_settings, which runs on every discrete option change.
#include "bench/ui/support/bench_application.h"
#include "ui/main_window/main_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLayout>
#include <QToolBar>

#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/main_window/tools/tool_workbench.h"

namespace {

using namespace velmor::ui;

MainWindow& shown_window()
{
    velmor::bench::application();
    static MainWindow* window = [] {
        auto* made = new MainWindow;
        made->show();
        QApplication::processEvents();
        return made;
    }();
    return *window;
}

// range(0): 0 between tools of different control sets (Brush, Magic Wand,
// Type, Marquee); 1 between Brush and Eraser, which also swaps the brush
// slots and saves the tool settings.
void BM_WindowToolSwitch(benchmark::State& state)
{
    MainWindow& window = shown_window();
    CanvasTool const mixed[] = {CanvasTool::Brush, CanvasTool::MagicWand, CanvasTool::Type, CanvasTool::Marquee};
    CanvasTool const brush_slots[] = {CanvasTool::Brush, CanvasTool::Eraser};
    std::size_t next = 0;
    for (auto _ : state) {
        CanvasTool const tool = state.range(0) == 0 ? mixed[next % 4] : brush_slots[next % 2];
        ++next;
        window.activate_tool(tool);
        // The reflow the refresh asked for: the options content and the tool
        // bar that holds it lay out again (painting is the next frame's).
        if (QLayout* flow = window.tool_workbench().options_content()->layout()) {
            flow->activate();
        }
        if (QLayout* bar = window.tool_workbench().options_bar()->layout()) {
            bar->activate();
        }
        if (QLayout* frame = window.layout()) {
            frame->activate();
        }
    }
}
BENCHMARK(BM_WindowToolSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same switch followed by the event pass that paints the changed
// controls and the canvas's new cursor: what the user waits for.
void BM_WindowToolSwitchPainted(benchmark::State& state)
{
    MainWindow& window = shown_window();
    CanvasTool const mixed[] = {CanvasTool::Brush, CanvasTool::MagicWand, CanvasTool::Type, CanvasTool::Marquee};
    std::size_t next = 0;
    for (auto _ : state) {
        window.activate_tool(mixed[next++ % 4]);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WindowToolSwitchPainted)->Unit(benchmark::kMillisecond);

void BM_WindowSaveToolSettings(benchmark::State& state)
{
    MainWindow& window = shown_window();
    for (auto _ : state) {
        window.save_tool_settings();
    }
}
BENCHMARK(BM_WindowSaveToolSettings)->Unit(benchmark::kMillisecond);

} // namespace

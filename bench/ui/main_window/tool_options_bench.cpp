// The tool-options paths that run on every tool switch and discrete option
// change: the options bar's visibility pass with its reflow, and writing the
// tool settings to the settings file.
#include "bench/ui/support/bench_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/tools/brush_controls.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/main_window/tools/select_and_fill_controls.h"
#include "ui/main_window/tools/selection_controls.h"
#include "ui/main_window/tools/tool_settings.h"
#include "ui/main_window/tools/transform_controls.h"
#include "ui/main_window/tools/type_controls.h"
#include "ui/shell/settings/app_settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace velmor::ui;

struct BenchBar {
    std::unique_ptr<CanvasWidget> canvas = std::make_unique<CanvasWidget>();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    OptionsFlowContainer* content = new OptionsFlowContainer(window.get());
    FlowLayout* layout = new FlowLayout(content);
    OptionsBarRegistry registry;
    ToolOptionsMemory memory;

    BenchBar()
    {
        layout->setContentsMargins(0, 3, 0, 3);
        OptionsBarBuilder builder{content, layout, &registry, {}};
        builder.hooks.canvas = [this] { return canvas.get(); };
        build_transform_controls(builder);
        build_selection_controls(builder, memory, [] { return CanvasTool::Brush; }, QSize(1024, 768));
        build_brush_controls(builder, {}, {});
        build_select_and_fill_controls(builder, memory, QSize(1024, 768));
        build_type_controls(builder, {}, nullptr, 3);
        window->resize(1280, 80);
        content->resize(1280, 60);
        window->show();
        QApplication::processEvents();
    }
};

// Alternates between tools whose control sets differ most (Brush, Magic
// Wand, Type, Marquee): the visibility pass, then the layout pass it starts.
void BM_ToolSwitchOptionsBar(benchmark::State& state)
{
    velmor::bench::application();
    BenchBar bar;
    CanvasTool const tools[] = {CanvasTool::Brush, CanvasTool::MagicWand, CanvasTool::Type, CanvasTool::Marquee};
    std::size_t next = 0;
    for (auto _ : state) {
        CanvasTool const tool = tools[next++ % 4];
        bar.canvas->set_tool(tool);
        apply_options_bar_visibility(bar.registry, {tool, true, false, false, false}, nullptr);
        bar.layout->invalidate();
        bar.content->updateGeometry();
        bar.layout->activate();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ToolSwitchOptionsBar)->Unit(benchmark::kMillisecond);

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

// The document commands as the window runs them, on the twenty-layer
// 4000 x 3000 document: time per command (its undo snapshot included) and
// the pixel bytes its undo step adds, measured between the step's snapshot
// and the document after the command.
#include "bench/render/twenty_layer_document.h"
#include "bench/ui/main_window/undo_memory.h"
#include "bench/ui/support/bench_application.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/main_window.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

MainWindow& bench_window()
{
    bench::application();
    static MainWindow* window = new MainWindow;
    return *window;
}

// A new session of the shared document with layer 1 active and `selection`
// selected, then `command` once an iteration.
void run_window_command(benchmark::State& state, QRect selection, std::function<void(MainWindow&)> const& command)
{
    MainWindow& window = bench_window();
    window.add_document_session(bench::twenty_layers(), QStringLiteral("Bench"), QString());
    window.document().set_active_layer(1);
    CanvasWidget& canvas = *window.active_canvas();
    canvas.set_selected_layer_ids({1});
    canvas.set_brush_size(9);
    std::uint64_t pixel_bytes = 0;
    std::uint64_t others = 0;
    std::uint64_t const one_layer = std::uint64_t(bench::width) * bench::height * 4;
    for (auto _ : state) {
        if (!selection.isEmpty()) {
            state.PauseTiming();
            canvas.set_selection_from_region(QRegion(selection));
            state.ResumeTiming();
        }
        std::size_t const steps = window.session().undo_stack.size();
        command(window);
        if (window.session().undo_stack.size() > steps) {
            std::uint64_t const added
                = bench::unshared_pixel_bytes(window.session().undo_stack.back().document, window.document(),
                    window.internal_clipboard() ? &window.internal_clipboard()->pixels : nullptr);
            pixel_bytes += added;
            others += added > one_layer ? added - one_layer : 0;
        }
    }
    state.counters["undo_pixel_MB"] = double(pixel_bytes) / double(state.iterations()) / 1e6;
    state.counters["other_layers_MB"] = double(others) / double(state.iterations()) / 1e6;
}

QRect const part(100, 100, 1000, 800);
QRect const whole(0, 0, 4000, 3000);

void BM_WindowFill(benchmark::State& state)
{
    run_window_command(state, part, [](MainWindow& w) { w.fill_active_layer(); });
}

void BM_WindowFortyFills(benchmark::State& state)
{
    run_window_command(state, QRect(0, 0, 200, 200), [](MainWindow& w) { w.fill_active_layer(); });
}

void BM_WindowClear(benchmark::State& state)
{
    run_window_command(state, part, [](MainWindow& w) { w.clear_active_layer(); });
}

void BM_WindowStroke(benchmark::State& state)
{
    run_window_command(state, QRect(500, 500, 2000, 1500), [](MainWindow& w) { w.stroke_selection(); });
}

void BM_WindowCut(benchmark::State& state)
{
    run_window_command(state, part, [](MainWindow& w) { w.cut_selection(); });
}

void BM_WindowFlip(benchmark::State& state)
{
    run_window_command(state, QRect(), [](MainWindow& w) { w.flip_active_layer_horizontal(); });
}

void BM_WindowPastePixelCopy(benchmark::State& state)
{
    run_window_command(state, whole, [](MainWindow& w) {
        w.copy_selection();
        w.paste_clipboard();
    });
}

void BM_WindowCopyWholeSelection(benchmark::State& state)
{
    run_window_command(state, whole, [](MainWindow& w) { w.copy_selection(); });
}

} // namespace

BENCHMARK(BM_WindowFill)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowFortyFills)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_WindowClear)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowStroke)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowCut)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowFlip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowPastePixelCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowCopyWholeSelection)->Unit(benchmark::kMillisecond)->Iterations(5);

// An undo snapshot of a large layered document: 200 layers of 4000 x 3000
// pixels. The copy shares every pixel byte with the live document, so the
// push costs the layer records, not the pixels.
#include "bench/ui/support/bench_application.h"
#include "ui/main_window/main_window.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velmor;

void BM_PushUndoSnapshotOf200LargeLayers(benchmark::State& state)
{
    bench::application();
    ui::MainWindow window;
    Document document(4000, 3000, PixelFormat::rgba8());
    PixelBuffer const pixels(4000, 3000, PixelFormat::rgba8());
    for (int index = 0; index < 200; ++index) {
        document.add_pixel_layer("Layer " + std::to_string(index), pixels);
    }
    window.add_document_session(std::move(document), "Large", QString());
    ui::MainWindow::DocumentSession& session = window.session();
    for (auto _ : state) {
        window.push_undo_snapshot(session, "Fill");
    }
    state.counters["undo_entries"] = static_cast<double>(session.undo_stack.size());
}
BENCHMARK(BM_PushUndoSnapshotOf200LargeLayers)->Unit(benchmark::kMillisecond);

} // namespace

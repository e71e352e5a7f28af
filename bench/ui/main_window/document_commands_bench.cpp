// What the document commands cost in time and undo memory on the shared
// twenty-layer 4000 x 3000 document. An undo step is a copy of the document
// taken before the change, so its price is the pixel bytes the change stops
// sharing with that copy: `pixel_bytes_unshared` counts them directly (large
// pixel blocks are mapped from the kernel, beyond operator new), and
// `heap_bytes` counts everything else the process allocated meanwhile.
#include "bench/render/twenty_layer_document.h"
#include "bench/support/counting_allocator.h"
#include "bench/ui/main_window/undo_memory.h"
#include "bench/ui/support/bench_application.h"

#include "core/model/layer_tree.h"
#include "ui/main_window/commands/clear_layers.h"
#include "ui/main_window/commands/clipboard_copy.h"
#include "ui/main_window/commands/clipboard_fingerprint.h"
#include "ui/main_window/commands/clipboard_paste.h"
#include "ui/main_window/commands/clipboard_pixels.h"
#include "ui/main_window/commands/command_edit_options.h"
#include "ui/main_window/commands/cut_layers.h"
#include "ui/main_window/commands/document_geometry.h"
#include "ui/main_window/commands/fill_layers.h"
#include "ui/main_window/commands/stroke_selection_band.h"

#include <QClipboard>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>

VELMOR_DEFINE_COUNTING_ALLOCATOR()

namespace {

using namespace velmor;
using namespace velmor::ui;

// Built once, before the first timing starts.
Document const& source_document()
{
    static Document const document = bench::twenty_layers();
    return document;
}
[[maybe_unused]] Document const& built_before_timing = source_document();

CommandSelection rect_selection(QRect rect)
{
    CommandSelection selection;
    selection.region = QRegion(rect);
    return selection;
}

EditOptions options_for(CommandSelection const& selection)
{
    return command_edit_options(CommandPaintSettings{QColor(200, 30, 30), QColor(255, 255, 255), 9, 0}, selection, {});
}

// One command after its undo snapshot, `steps` times in a row on one document.
void run_undo_steps(benchmark::State& state, int steps, std::function<void(Document&)> const& command,
    PixelBuffer const* held = nullptr)
{
    std::uint64_t pixel_bytes = 0;
    std::uint64_t heap_bytes = 0;
    std::uint64_t others_copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Document document = source_document();
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) {
            std::uint64_t const heap_before = bench::counted_allocated_bytes.load();
            Document const snapshot = document; // push_undo_snapshot's copy
            command(document);
            heap_bytes += bench::counted_allocated_bytes.load() - heap_before;
            std::uint64_t const unshared = bench::unshared_pixel_bytes(snapshot, document, held);
            pixel_bytes += unshared;
            // Anything beyond the one changed layer's 48 MB is another layer copied.
            std::uint64_t const one_layer = std::uint64_t(bench::width) * bench::height * 4;
            others_copied += unshared > one_layer ? unshared - one_layer : 0;
        }
    }
    double const commands = double(state.iterations()) * steps;
    state.counters["pixel_MB_per_step"] = double(pixel_bytes) / commands / 1e6;
    state.counters["heap_MB_per_step"] = double(heap_bytes) / commands / 1e6;
    state.counters["other_layers_MB"] = double(others_copied) / commands / 1e6;
}

void BM_UndoSnapshotAlone(benchmark::State& state)
{
    run_undo_steps(state, 1, [](Document&) {});
}

void BM_FillOneLayer(benchmark::State& state)
{
    run_undo_steps(state, 1, [](Document& document) {
        benchmark::DoNotOptimize(fill_layers(document, {1}, options_for(rect_selection(QRect(100, 100, 1000, 800)))));
    });
}

void BM_FortyFillsOfOneLayer(benchmark::State& state)
{
    run_undo_steps(state, 40, [](Document& document) {
        benchmark::DoNotOptimize(fill_layers(document, {1}, options_for(rect_selection(QRect(0, 0, 200, 200)))));
    });
}

// An elliptical selection of 3000 x 2000 is about 1500 rectangles, each
// pixel's selection test a search among them.
void BM_FillOneLayerThroughAnEllipse(benchmark::State& state)
{
    CommandSelection selection;
    selection.region = QRegion(QRect(200, 200, 3000, 2000), QRegion::Ellipse);
    run_undo_steps(state, 1, [&](Document& document) {
        benchmark::DoNotOptimize(fill_layers(document, {1}, options_for(selection)));
    });
}

void BM_ClearOneLayer(benchmark::State& state)
{
    run_undo_steps(state, 1, [](Document& document) {
        EditOptions const options = options_for(rect_selection(QRect(100, 100, 1000, 800)));
        LayerClearPlan plan = plan_layer_clear(document, {1}, options, false);
        predict_layer_clear(document, plan, options);
        benchmark::DoNotOptimize(apply_layer_clear(document, plan, options));
    });
}

void BM_StrokeOneLayer(benchmark::State& state)
{
    run_undo_steps(state, 1, [](Document& document) {
        QRegion const band = stroke_band(QRegion(QRect(500, 500, 2000, 1500)), 9, bench::width, bench::height);
        benchmark::DoNotOptimize(stroke_band_on_layer(document, 1, band, options_for({})));
    });
}

void BM_CutOneLayer(benchmark::State& state)
{
    run_undo_steps(state, 1, [](Document& document) {
        CommandSelection const selection = rect_selection(QRect(100, 100, 1000, 800));
        CopyResult const copy = copy_document_content(document, {1}, selection);
        benchmark::DoNotOptimize(clear_cut_layers(document, plan_cut(document, {1}).candidates, options_for(selection)));
        benchmark::DoNotOptimize(copy);
    });
}

void BM_FlipOneLayer(benchmark::State& state)
{
    run_undo_steps(state, 1, [](Document& document) {
        FlippedDocument flipped = flipped_document(document, {1}, FlipDirection::horizontal);
        document = std::move(flipped.document);
    });
}

void BM_PastePixelCopy(benchmark::State& state)
{
    static InternalClipboard const clipboard
        = copy_document_content(source_document(), {1}, rect_selection(QRect(0, 0, 4000, 3000))).record;
    run_undo_steps(state, 1, [](Document& document) {
        add_pasted_pixel_layer(document, clipboard.pixels, clipboard.origin);
    }, &clipboard.pixels);
}

// Copy of a 4000 x 3000 selection of one layer, put on the system clipboard
// and read back for its fingerprint, as Copy does it.
void BM_CopySelectionToSystemClipboard(benchmark::State& state)
{
    bench::application();
    QClipboard& clipboard = *QGuiApplication::clipboard();
    Document const& document = source_document();
    CommandSelection const selection = rect_selection(QRect(0, 0, 4000, 3000));
    for (auto _ : state) {
        CopyResult const copy = copy_document_content(document, {1}, selection);
        QByteArray const fingerprint = set_system_clipboard_image(clipboard, clipboard_image_of(copy.record.pixels));
        benchmark::DoNotOptimize(fingerprint);
    }
}

void BM_CopyFingerprintOnly(benchmark::State& state)
{
    QImage const image = clipboard_image_of(source_document().layers()[0].pixels());
    for (auto _ : state) {
        benchmark::DoNotOptimize(clipboard_image_fingerprint(image));
    }
}

} // namespace

BENCHMARK(BM_UndoSnapshotAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillOneLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FortyFillsOfOneLayer)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FillOneLayerThroughAnEllipse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearOneLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeOneLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutOneLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipOneLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PastePixelCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySelectionToSystemClipboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFingerprintOnly)->Unit(benchmark::kMillisecond);

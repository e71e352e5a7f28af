// Opening Image Size on the render benchmarks' 4000 x 3000 document of 20
// layers: building the dialog with its 276 x 304 preview until it shows, then
// cancelling it; and the preview alone. Goal: the dialog opens in 150 ms.
#include "ui/main_window/setup_dialogs/image_size_dialog.h"

#include "bench/render/twenty_layer_document.h"
#include "bench/ui/support/bench_application.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using velmor::bench::application;

velmor::Document const& twenty_layer_document()
{
    static velmor::Document const document = velmor::bench::twenty_layers();
    return document;
}

void BM_ImageSizeDialogOpens(benchmark::State& state)
{
    application();
    velmor::Document const& document = twenty_layer_document();
    for (auto _ : state) {
        // Cancelled as soon as the dialog's event loop runs, so the time is
        // building, the preview and the first show.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        benchmark::DoNotOptimize(velmor::ui::request_image_size(nullptr, document));
    }
}
BENCHMARK(BM_ImageSizeDialogOpens)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageSizePreview(benchmark::State& state)
{
    application();
    velmor::Document const& document = twenty_layer_document();
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmor::ui::image_size_preview_pixmap(document));
    }
}
BENCHMARK(BM_ImageSizePreview)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

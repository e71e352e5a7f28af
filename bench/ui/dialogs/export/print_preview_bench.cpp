// The print dialog's page preview on a 4000 x 3000 document of 20 layers: the
// first paint renders the document; every later paint (a control change that
// only moves or scales the image, a resize) draws the kept page image.
#include "bench/ui/support/bench_application.h"
#include "ui/dialogs/export/print_preview_pane.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Twenty full-size layers sharing one noise buffer (copies share their
// bytes), so the render does the whole work in a fraction of the memory.
Document print_preview_bench_document()
{
    int const width = 4000;
    int const height = 3000;
    PixelBuffer noise(width, height, PixelFormat::rgba8());
    std::uint32_t state = 7;
    for (auto& byte : noise.data()) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    Document document(width, height, PixelFormat::rgba8());
    BlendMode const modes[] = {BlendMode::normal, BlendMode::multiply, BlendMode::screen, BlendMode::overlay};
    for (int i = 0; i < 20; ++i) {
        Layer& layer = document.add_pixel_layer("Layer " + std::to_string(i + 1), noise);
        layer.set_blend_mode(modes[i % 4]);
        layer.set_opacity(0.5f + 0.025f * i);
    }
    return document;
}

struct PrintPreviewBench {
    Document document = print_preview_bench_document();
    PrintSettings settings;
    QPageLayout layout = default_print_page_layout();
    PrintPreviewPane pane{nullptr};
    QImage target{480, 496, QImage::Format_ARGB32_Premultiplied};

    PrintPreviewBench()
    {
        settings.scale_mode = PrintScaleMode::fit_to_media;
        pane.resize(target.size());
        pane.set_sources(&document, &settings, &layout);
    }
    void paint() { pane.render(&target); }
};

void BM_PrintPreviewFirstPaint(benchmark::State& state)
{
    bench::application();
    PrintPreviewBench bench;
    for (auto _ : state) {
        bench.pane.set_sources(&bench.document, &bench.settings, &bench.layout);
        bench.paint();
        benchmark::DoNotOptimize(bench.target.constBits());
    }
}
BENCHMARK(BM_PrintPreviewFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintPreviewRepaint(benchmark::State& state)
{
    bench::application();
    PrintPreviewBench bench;
    bench.paint();
    bool const crop_marks = state.range(0) != 0;
    for (auto _ : state) {
        // What a control change does: new settings, same document and source.
        bench.settings.crop_marks = crop_marks;
        bench.settings.center = !bench.settings.center;
        bench.paint();
        benchmark::DoNotOptimize(bench.target.constBits());
    }
}
BENCHMARK(BM_PrintPreviewRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

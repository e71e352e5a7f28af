// What a smart object costs to render again from its contents: a 4000 x 3000
// document whose smart object embeds a 4000 x 3000 PNG placed at 10 degrees.
// Each stage is timed on its own (decode, bicubic placement, the whole
// refresh with its install), then the preparation of a one-entry Gaussian
// Blur commit, one live-preview render of that stack over the unfiltered
// rendering a smart-filter dialog holds, and a rebinding walk over 20 layers
// sharing the source, with its peak memory.
#include "bench/support/process_memory.h"
#include "bench/ui/support/bench_application.h"

#include "core/model/document.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/smart_object_store.h"
#include "filters/smart/smart_filter_render.h"
#include "formats/psd/smart_objects/placed_layer_authoring.h"
#include "ui/main_window/smart_objects/kept_smart_filter_render.h"
#include "ui/main_window/smart_objects/smart_filter_commit.h"
#include "ui/main_window/smart_objects/smart_object_previews.h"
#include "ui/main_window/smart_objects/smart_object_rebinding.h"
#include "ui/shell/smart_objects/smart_object_decode.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace velmor;
using namespace velmor::ui;

constexpr int side_w = 4000;
constexpr int side_h = 3000;

SharedBytes bench_contents_png()
{
    QImage image(side_w, side_h, QImage::Format_RGBA8888);
    for (int y = 0; y < side_h; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < side_w; ++x) {
            row[4 * x] = static_cast<std::uint8_t>(x * 7 + y);
            row[4 * x + 1] = static_cast<std::uint8_t>(y * 3);
            row[4 * x + 2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            row[4 * x + 3] = 255;
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::make_shared<std::vector<std::uint8_t> const>(data.begin(), data.end());
}

SmartObjectPlacement rotated_placement()
{
    SmartObjectPlacement placement;
    placement.source_uuid = "bench-source";
    double const angle = 10.0 * 3.14159265358979323846 / 180.0;
    double const c = std::cos(angle);
    double const s = std::sin(angle);
    double const cx = side_w / 2.0;
    double const cy = side_h / 2.0;
    double const corners[4][2] = {{0, 0}, {side_w, 0}, {side_w, side_h}, {0, side_h}};
    for (int i = 0; i < 4; ++i) {
        double const dx = corners[i][0] - cx;
        double const dy = corners[i][1] - cy;
        placement.transform[2 * i] = cx + c * dx - s * dy;
        placement.transform[2 * i + 1] = cy + s * dx + c * dy;
    }
    placement.width = side_w;
    placement.height = side_h;
    return placement;
}

Layer bench_smart_layer(Document& document)
{
    Layer layer(document.allocate_layer_id(), "Placed", PixelBuffer(1, 1, PixelFormat::rgba8()));
    SmartObjectPlacement const placement = rotated_placement();
    std::string const placed = generate_smart_object_uuid();
    set_layer_smart_object_metadata(layer, placement, placed, "SoLd", "", "velmor_raster");
    layer.unknown_psd_blocks().push_back(
        UnknownPsdBlock{"SoLd", psd::author_placed_layer_sold_payload(placement, placed, nullptr), false, -1});
    return layer;
}

Document const& bench_document()
{
    static Document const document = [] {
        bench::application();
        Document built(side_w, side_h, PixelFormat::rgba8());
        built.metadata().smart_objects.add_embedded("bench-source", "contents.png", "png ", bench_contents_png());
        built.add_layer(bench_smart_layer(built));
        return built;
    }();
    return document;
}

QImage const& bench_picture()
{
    static QImage const picture
        = *decode_smart_object_source_image(*bench_document().metadata().smart_objects.find("bench-source"));
    return picture;
}

void BM_SmartObjectDecodeContents(benchmark::State& state)
{
    SmartObjectSource const& source = *bench_document().metadata().smart_objects.find("bench-source");
    for (auto _ : state) {
        benchmark::DoNotOptimize(decode_smart_object_source_image(source));
    }
}
BENCHMARK(BM_SmartObjectDecodeContents)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SmartObjectPlaceBicubic(benchmark::State& state)
{
    QImage const& picture = bench_picture();
    SmartObjectPlacement const placement = rotated_placement();
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_smart_object_pixels(picture, placement, TransformInterpolation::Bicubic));
    }
}
BENCHMARK(BM_SmartObjectPlaceBicubic)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The bench document with its contents in bytes of their own, as a file
// just opened has them: nothing rendered from them is kept yet.
Document bench_fresh_document()
{
    Document document = bench_document();
    SmartObjectSource* source = document.metadata().smart_objects.find("bench-source");
    source->data = std::make_shared<std::vector<std::uint8_t> const>(*source->data);
    return document;
}

void BM_SmartObjectRefreshWhole(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Document document = bench_fresh_document();
        state.ResumeTiming();
        benchmark::DoNotOptimize(refresh_smart_object_layer_preview(
            document, document.layers().front(), TransformInterpolation::Bicubic, true, QString()));
    }
}
BENCHMARK(BM_SmartObjectRefreshWhole)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

SmartFilterStack bench_blur_stack()
{
    SmartFilterEntry entry;
    entry.kind = SmartFilterKind::gaussian_blur;
    entry.name = "Gaussian Blur...";
    entry.filter_class = "GsnB";
    entry.filter_id = 1198747202;
    entry.settings = SmartFilterGaussianBlur{4.0};
    SmartFilterStack stack;
    stack.entries.push_back(entry);
    return stack;
}

// From contents nothing was rendered from yet, as the Filter menu's command
// on a layer no dialog has opened.
void BM_SmartFilterCommitGaussianBlur(benchmark::State& state)
{
    SmartFilterStack const stack = bench_blur_stack();
    for (auto _ : state) {
        state.PauseTiming();
        Document const document = bench_fresh_document();
        state.ResumeTiming();
        SmartFilterCommitRequest request;
        request.layer_id = document.layers().front().id();
        request.stack = stack;
        benchmark::DoNotOptimize(prepare_smart_filter_commit(document, std::move(request)));
    }
}
BENCHMARK(BM_SmartFilterCommitGaussianBlur)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// What a settings dialog renders when it opens: the contents placed,
// before smart filters. None, with the benchmark skipped, when they do not
// render.
std::optional<SmartObjectRaster> bench_dialog_source(benchmark::State& state)
{
    Document const& document = bench_document();
    std::optional<SmartObjectRaster> source = render_smart_object_unfiltered_layer_preview(
        document, document.layers().front(), TransformInterpolation::Bicubic, QString());
    if (!source) {
        state.SkipWithError("the smart object did not render");
    }
    return source;
}

// The commit of a settings dialog's OK: the dialog rendered the unfiltered
// contents when it opened, but never previewed these settings (the radius
// alternates, so no iteration finds the last one's rendering).
void BM_SmartFilterCommitAfterDialog(benchmark::State& state)
{
    Document const& document = bench_document();
    if (!bench_dialog_source(state)) {
        return;
    }
    // Kept over repetitions too: each starts where the last one ended.
    static bool odd = false;
    for (auto _ : state) {
        SmartFilterStack stack = bench_blur_stack();
        odd = !odd;
        stack.entries.front().settings = SmartFilterGaussianBlur{odd ? 4.0 : 4.01};
        SmartFilterCommitRequest request;
        request.layer_id = document.layers().front().id();
        request.stack = std::move(stack);
        benchmark::DoNotOptimize(prepare_smart_filter_commit(document, std::move(request)));
    }
}
BENCHMARK(BM_SmartFilterCommitAfterDialog)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The usual OK: the dialog's last preview showed these settings.
void BM_SmartFilterCommitAfterPreview(benchmark::State& state)
{
    SmartFilterStack const stack = bench_blur_stack();
    Document const& document = bench_document();
    std::optional<SmartObjectRaster> const source = bench_dialog_source(state);
    if (!source) {
        return;
    }
    render_smart_filter_stack_kept(
        source->pixels, source->bounds, Rect::from_size(document.width(), document.height()), stack);
    for (auto _ : state) {
        SmartFilterCommitRequest request;
        request.layer_id = document.layers().front().id();
        request.stack = stack;
        benchmark::DoNotOptimize(prepare_smart_filter_commit(document, std::move(request)));
    }
}
BENCHMARK(BM_SmartFilterCommitAfterPreview)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// What a settings dialog's worker does for each preview: the stack over the
// unfiltered rendering decoded and placed once when the dialog opened.
void BM_SmartFilterLivePreviewRender(benchmark::State& state)
{
    Document const& document = bench_document();
    std::optional<SmartObjectRaster> const source = bench_dialog_source(state);
    if (!source) {
        return;
    }
    SmartFilterStack const stack = bench_blur_stack();
    Rect const canvas = Rect::from_size(document.width(), document.height());
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_smart_filter_stack(source->pixels, source->bounds, canvas, stack, nullptr));
    }
}
BENCHMARK(BM_SmartFilterLivePreviewRender)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SmartObjectRelinkTwentyLayers(benchmark::State& state)
{
    Document twenty = bench_document();
    for (int i = 1; i < 20; ++i) {
        twenty.add_layer(bench_smart_layer(twenty));
    }
    for (auto& layer : twenty.layers()) {
        layer.metadata()[smart_object_lock_key] = "external";
    }
    SmartObjectRebind rebind;
    rebind.mode = SmartObjectRebindMode::relink;
    rebind.source_uuid = "bench-source";
    rebind.picture = bench_picture();
    rebind.new_source_uuid = "bench-relinked";
    double peak_growth = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Document working = twenty;
        double const resident = bench::status_mib("VmRSS");
        bench::reset_peak_memory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(rebind_smart_object_layers(working, rebind));
        state.PauseTiming();
        peak_growth = std::max(peak_growth, bench::status_mib("VmHWM") - resident);
        state.ResumeTiming();
    }
    // One 4000 x 3000 RGBA picture is 45.8 MiB: far less than 20 of them
    // means the copies share what the walk does not change.
    state.counters["peak_growth_MiB"] = peak_growth;
}
BENCHMARK(BM_SmartObjectRelinkTwentyLayers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);

} // namespace

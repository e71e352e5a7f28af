// Yardsticks for the compositor on the 20-layer 4000 x 3000 document: a plain
// copy of the 20 layers' bytes (the least any compositor must read), and the
// renders again after one untimed render, so that the buffers a render reuses
// (group scratches, the pool's pages) are warm.
//
// libvips on the same layers, for comparison (run in the same session):
//   write the two noise buffers of twenty_layer_document.h as raw RGBA, then
//   vips rawload noise3.raw a.v 4000 3000 4; vips copy a.v noise3.v --interpretation srgb
//   (the same for noise11), and time
//   VIPS_CONCURRENCY=1 vips composite "noise3.v noise11.v ... (19 times)" out.v 2
//   (mode 2 is "over"), and the same without VIPS_CONCURRENCY for all cores.
#include "render/screen/document_render.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/kernels/row_blend_kernels.h"

#include "bench/render/twenty_layer_document.h"
#include "bench/support/process_usage.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace {

using velmor::bench::height;
using velmor::bench::width;

std::vector<std::uint8_t const*> layer_bytes(velmor::Document const& document)
{
    std::vector<std::uint8_t const*> bytes;
    auto collect = [&](auto const& self, std::vector<velmor::Layer> const& layers) -> void {
        for (velmor::Layer const& layer : layers) {
            if (layer.kind() == velmor::LayerKind::group) {
                self(self, layer.children());
            } else {
                bytes.push_back(layer.pixels().data().data());
            }
        }
    };
    collect(collect, document.layers());
    return bytes;
}

void copy_rows(std::vector<std::uint8_t const*> const& layers, std::uint8_t* out, int first, int end)
{
    std::size_t const row = std::size_t(width) * 4;
    for (std::uint8_t const* layer : layers) {
        std::memcpy(out + std::size_t(first) * row, layer + std::size_t(first) * row, std::size_t(end - first) * row);
    }
}

void set_rate(benchmark::State& state)
{
    state.counters["Mpx/s"] = benchmark::Counter(double(width) * height * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
}

void BM_CopyTwentyLayersBytes(benchmark::State& state)
{
    velmor::Document const document = velmor::bench::twenty_layers();
    std::vector<std::uint8_t const*> const layers = layer_bytes(document);
    std::vector<std::uint8_t> out(std::size_t(width) * height * 4, 1);
    velmor::bench::ProcessUsage const usage;
    for (auto _ : state) {
        copy_rows(layers, out.data(), 0, height);
        benchmark::DoNotOptimize(out.data());
    }
    usage.report(state);
    state.counters["layers"] = double(layers.size());
    set_rate(state);
}
BENCHMARK(BM_CopyTwentyLayersBytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CopyTwentyLayersBytesBanded(benchmark::State& state)
{
    velmor::Document const document = velmor::bench::twenty_layers();
    std::vector<std::uint8_t const*> const layers = layer_bytes(document);
    std::vector<std::uint8_t> out(std::size_t(width) * height * 4, 1);
    int const workers = velmor::render_detail::document_render_workers(width, height, std::thread::hardware_concurrency());
    velmor::bench::ProcessUsage const usage;
    for (auto _ : state) {
        std::vector<std::future<void>> bands;
        for (auto const& [first, end] : velmor::render_detail::document_render_bands(height, workers)) {
            bands.push_back(std::async(std::launch::async, [&, first = first, end = end] {
                copy_rows(layers, out.data(), first, end);
            }));
        }
        for (auto& band : bands) {
            band.get();
        }
        benchmark::DoNotOptimize(out.data());
    }
    usage.report(state);
    state.counters["bands"] = workers;
    set_rate(state);
}
BENCHMARK(BM_CopyTwentyLayersBytesBanded)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void render_warm(benchmark::State& state, int workers)
{
    velmor::Document const document = velmor::bench::twenty_layers();
    QRect const whole(0, 0, width, height);
    benchmark::DoNotOptimize(
        velmor::render_detail::render_document_rect_with_workers(document, whole, true, nullptr, workers).constBits());
    velmor::bench::ProcessUsage const usage;
    for (auto _ : state) {
        QImage image
            = velmor::render_detail::render_document_rect_with_workers(document, whole, true, nullptr, workers);
        benchmark::DoNotOptimize(image.constBits());
    }
    usage.report(state);
    state.counters["bands"] = workers;
    state.SetLabel(velmor::render_detail::row_kernels().name);
    set_rate(state);
}

void BM_RenderDocumentSingleThreadedWarm(benchmark::State& state)
{
    render_warm(state, 1);
}
BENCHMARK(BM_RenderDocumentSingleThreadedWarm)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RenderDocumentBandedWarm(benchmark::State& state)
{
    render_warm(state, velmor::render_detail::document_render_workers(width, height, std::thread::hardware_concurrency()));
}
BENCHMARK(BM_RenderDocumentBandedWarm)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FlattenTwentyLayersWarm(benchmark::State& state)
{
    velmor::Document const document = velmor::bench::twenty_layers();
    benchmark::DoNotOptimize(velmor::flatten_document_rgba8(document).data().data());
    for (auto _ : state) {
        velmor::PixelBuffer flat = velmor::flatten_document_rgba8(document);
        benchmark::DoNotOptimize(flat.data().data());
    }
    set_rate(state);
}
BENCHMARK(BM_FlattenTwentyLayersWarm)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

namespace {

// One overlay layer of the document's size through each kernel build this
// machine runs, row by row over a half-opaque backdrop: the kernels alone.
// range(1): 0 the layer's alphas in a pass of their own, then the blend; 1
// the alphas worked out inside the blend kernel.
void BM_RowKernelOverlay(benchmark::State& state)
{
    std::vector<velmor::render_detail::RowKernels const*> builds{&velmor::render_detail::baseline_row_kernels(),
        velmor::render_detail::avx2_row_kernels(), velmor::render_detail::avx512_row_kernels()};
    velmor::render_detail::RowKernels const* kernels = builds[std::size_t(state.range(0))];
    if (kernels == nullptr) {
        state.SkipWithError("This processor lacks the instructions of this build.");
        return;
    }
    velmor::PixelBuffer const source = velmor::bench::noise_layer(5);
    velmor::PixelBuffer target = velmor::bench::noise_layer(7);
    std::uint8_t* bytes = target.data().data();
    for (std::size_t i = 3; i < target.data().size(); i += 8) {
        bytes[i] = 255; // every other pixel opaque
    }
    std::vector<float> alpha(width);
    bool const fused = state.range(1) != 0;
    for (auto _ : state) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t const* row = source.data().data() + std::size_t(y) * width * 4;
            if (fused) {
                kernels->layer_into_rgba8(bytes + std::size_t(y) * width * 4, row, nullptr, nullptr, 1.0f, 1.0f,
                    width, velmor::BlendMode::overlay);
                continue;
            }
            kernels->layer_alpha(row, 4, nullptr, 1.0f, 1.0f, width, alpha.data());
            kernels->into_rgba8(bytes + std::size_t(y) * width * 4, row, 4, alpha.data(), width,
                velmor::BlendMode::overlay);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(kernels->name);
    state.counters["ns/px"] = benchmark::Counter(double(width) * height * double(state.iterations()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RowKernelOverlay)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

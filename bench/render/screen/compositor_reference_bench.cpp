// Yardsticks for the compositor on the 20-layer 4000 x 3000 document, whose
// layers each hold their own pixels: a plain copy of the 20 layers' bytes on
// the render's workers (the least any compositor must read), and the renders
// again after one untimed render, so that the buffers a render reuses (group
// scratches, the pool's pages) are warm. Each runs on the mixed document and
// on the all-Normal one without masks (range 0: 0 mixed, 1 all Normal).
//
// libvips on the all-Normal layers, for comparison (run in the same session):
//   VELMOR_BENCH_LAYERS_RAW=/tmp/layer writes layer i's bytes to /tmp/layer<i>.raw;
//   vips rawload /tmp/layer<i>.raw a.v 4000 3000 4; vips copy a.v /tmp/l<i>.v --interpretation srgb
//   (for every i), and time
//   VIPS_CONCURRENCY=1 vips composite "/tmp/l0.v ... /tmp/l19.v" out.v "2 2 ... (19 times)"
//   (mode 2 is "over"), and the same with VIPS_CONCURRENCY=8.
#include "render/screen/document_render.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/kernels/row_blend_kernels.h"
#include "core/transform/parallel_jobs.h"

#include "bench/render/twenty_layer_document.h"
#include "bench/support/process_usage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using velmor::bench::height;
using velmor::bench::width;

velmor::bench::TwentyLayerVariant variant_of(benchmark::State const& state)
{
    return state.range(0) == 0 ? velmor::bench::TwentyLayerVariant::mixed
                               : velmor::bench::TwentyLayerVariant::all_normal_no_masks;
}

// The document of a variant, built once: building 960 MB of noise takes longer than a render.
velmor::Document const& bench_document(velmor::bench::TwentyLayerVariant variant)
{
    static velmor::Document const mixed = velmor::bench::twenty_layers(velmor::bench::TwentyLayerVariant::mixed);
    if (variant == velmor::bench::TwentyLayerVariant::mixed) {
        return mixed;
    }
    static velmor::Document const plain = [] {
        velmor::Document document = velmor::bench::twenty_layers(velmor::bench::TwentyLayerVariant::all_normal_no_masks);
        if (char const* prefix = std::getenv("VELMOR_BENCH_LAYERS_RAW")) {
            int index = 0;
            for (velmor::Layer const& layer : document.layers()) {
                std::string const path = std::string(prefix) + std::to_string(index++) + ".raw";
                if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
                    std::fwrite(layer.pixels().data().data(), 1, layer.pixels().byte_size(), file);
                    std::fclose(file);
                }
            }
        }
        return document;
    }();
    return plain;
}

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

// The bytes a copy of every layer into the output moves: each layer read once
// and its rows written once.
void set_bytes_moved(benchmark::State& state, std::size_t layers)
{
    double const moved = 2.0 * double(layers) * double(width) * height * 4.0;
    state.counters["MB_moved"] = moved / 1e6;
    state.SetBytesProcessed(std::int64_t(moved * double(state.iterations())));
}

int render_workers()
{
    return velmor::render_detail::document_render_workers(width, height, std::thread::hardware_concurrency());
}

// The copy on the render's own workers and in the render's own pieces of rows,
// so the only difference left is the blending. range(1): workers.
void BM_CopyTwentyLayersBytesOnWorkers(benchmark::State& state)
{
    std::vector<std::uint8_t const*> const layers = layer_bytes(bench_document(variant_of(state)));
    std::vector<std::uint8_t> out(std::size_t(width) * height * 4, 1);
    int const workers = int(state.range(1));
    std::vector<std::pair<int, int>> const pieces
        = velmor::render_detail::document_render_pieces(width, height, workers);
    velmor::bench::ProcessUsage const usage;
    for (auto _ : state) {
        velmor::detail::run_jobs_in_parallel(
            pieces.size(),
            [&](std::size_t index) { copy_rows(layers, out.data(), pieces[index].first, pieces[index].second); },
            workers);
        benchmark::DoNotOptimize(out.data());
    }
    usage.report(state);
    state.counters["layers"] = double(layers.size());
    state.counters["bands"] = workers;
    set_bytes_moved(state, layers.size());
    set_rate(state);
}
BENCHMARK(BM_CopyTwentyLayersBytesOnWorkers)
    ->ArgNames({"normal", "workers"})
    ->Args({0, 1})->Args({0, render_workers()})->Args({1, 1})->Args({1, render_workers()})
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void render_warm(benchmark::State& state, int workers)
{
    velmor::Document const& document = bench_document(variant_of(state));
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
BENCHMARK(BM_RenderDocumentSingleThreadedWarm)
    ->ArgName("normal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RenderDocumentBandedWarm(benchmark::State& state)
{
    render_warm(state, render_workers());
}
BENCHMARK(BM_RenderDocumentBandedWarm)
    ->ArgName("normal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FlattenTwentyLayersWarm(benchmark::State& state)
{
    velmor::Document const& document = bench_document(velmor::bench::TwentyLayerVariant::mixed);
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

// The kernel builds of this machine, by the index the row benchmarks take.
velmor::render_detail::RowKernels const* row_kernel_build(benchmark::State& state)
{
    std::vector<velmor::render_detail::RowKernels const*> const builds{
        &velmor::render_detail::baseline_row_kernels(), velmor::render_detail::avx2_row_kernels(),
        velmor::render_detail::avx512_row_kernels()};
    velmor::render_detail::RowKernels const* kernels = builds[std::size_t(state.range(0))];
    if (kernels == nullptr) {
        state.SkipWithError("This processor lacks the instructions of this build.");
    }
    return kernels;
}

// One overlay layer of the document's size through each kernel build this
// machine runs, row by row over a half-opaque backdrop: the kernels alone.
// range(1): 0 the layer's alphas in a pass of their own, then the blend; 1
// the alphas worked out inside the blend kernel.
void BM_RowKernelOverlay(benchmark::State& state)
{
    velmor::render_detail::RowKernels const* kernels = row_kernel_build(state);
    if (kernels == nullptr) {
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

// The plain-layer run's kernel alone: twenty noise rows of the document's
// width, small enough to stay in the cache, blended in one pass again and
// again over one row. range(1): 0 the row starts empty, as the render's does,
// so each vector takes the general step until it is opaque; 1 the row is
// opaque throughout, so every layer takes the opaque step.
void BM_RowKernelNormalLayerRun(benchmark::State& state)
{
    velmor::render_detail::RowKernels const* kernels = row_kernel_build(state);
    if (kernels == nullptr) {
        return;
    }
    constexpr int layer_count = 20;
    std::size_t const row_bytes = std::size_t(width) * 4;
    std::vector<std::uint8_t> const layers = velmor::bench::noise_bytes(row_bytes * layer_count, 11);
    std::vector<std::uint8_t const*> rows;
    for (int k = 0; k < layer_count; ++k) {
        rows.push_back(layers.data() + std::size_t(k) * row_bytes);
    }
    std::vector<std::uint8_t> backdrop(row_bytes, 0);
    if (state.range(1) != 0) {
        backdrop = velmor::bench::noise_bytes(row_bytes, 3);
        for (std::size_t i = 3; i < row_bytes; i += 4) {
            backdrop[i] = 255;
        }
    }
    std::vector<std::uint8_t> row(row_bytes);
    constexpr int passes = 100;
    for (auto _ : state) {
        for (int pass = 0; pass < passes; ++pass) {
            std::memcpy(row.data(), backdrop.data(), row_bytes);
            kernels->normal_layers_into_rgba8(row.data(), rows.data(), layer_count, width);
            benchmark::DoNotOptimize(row.data());
        }
    }
    state.SetLabel(kernels->name);
    state.counters["ns/px/layer"] = benchmark::Counter(
        double(width) * passes * layer_count * double(state.iterations()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RowKernelNormalLayerRun)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// One Normal layer row at a time over an opaque row, as a layer outside the
// plain-layer run is drawn there: the single-layer opaque rows alone.
void BM_RowKernelNormalOverOpaque(benchmark::State& state)
{
    velmor::render_detail::RowKernels const* kernels = row_kernel_build(state);
    if (kernels == nullptr) {
        return;
    }
    std::size_t const row_bytes = std::size_t(width) * 4;
    std::vector<std::uint8_t> const layer = velmor::bench::noise_bytes(row_bytes, 5);
    std::vector<std::uint8_t> row = velmor::bench::noise_bytes(row_bytes, 7);
    for (std::size_t i = 3; i < row_bytes; i += 4) {
        row[i] = 255;
    }
    constexpr int passes = 1000;
    for (auto _ : state) {
        for (int pass = 0; pass < passes; ++pass) {
            kernels->layer_into_rgba8(
                row.data(), layer.data(), nullptr, nullptr, 1.0f, 1.0f, width, velmor::BlendMode::normal);
            benchmark::DoNotOptimize(row.data());
        }
    }
    state.SetLabel(kernels->name);
    state.counters["ns/px"] = benchmark::Counter(double(width) * passes * double(state.iterations()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RowKernelNormalOverOpaque)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

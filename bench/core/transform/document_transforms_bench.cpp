// Whole-document geometry on a document the size of a large photo edit:
// twenty full-canvas 4000 x 3000 RGBA8 layers. Each iteration transforms a
// fresh copy (which shares the source's bytes), as the window layer does.
#include "core/model/document.h"
#include "core/transform/document_transforms.h"
#include "core/transform/pixel_resample.h"

#include "bench/support/bench_rgba_file.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int layer_count = 20;
constexpr int width = 4000;
constexpr int height = 3000;

velmor::PixelBuffer make_layer(std::uint32_t seed)
{
    velmor::PixelBuffer buffer(width, height, velmor::PixelFormat::rgba8());
    std::uint32_t state = seed;
    for (auto& byte : buffer.data()) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    return buffer;
}

velmor::Document const& large_document()
{
    static velmor::Document const document = [] {
        velmor::Document d(width, height, velmor::PixelFormat::rgba8());
        for (int i = 0; i < layer_count; ++i) {
            d.add_pixel_layer("Layer", make_layer(std::uint32_t(i + 1)));
        }
        return d;
    }();
    return document;
}

void BM_ResizeTwentyLayerDocumentToHalfSize(benchmark::State& state)
{
    velmor::Document const& source = large_document();
    for (auto _ : state) {
        velmor::Document copy = source;
        velmor::resize_image_and_layers(copy, width / 2, height / 2);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["layers"] = layer_count;
}

void BM_RotateTwentyLayerDocumentClockwise(benchmark::State& state)
{
    velmor::Document const& source = large_document();
    for (auto _ : state) {
        velmor::Document copy = source;
        velmor::rotate_document_clockwise(copy);
        benchmark::DoNotOptimize(copy);
    }
}

// One 4000 x 3000 layer (VELMOR_BENCH_RGBA's pixels when set) to half size,
// beside libvips on the same bytes:
//   vips rawload in.raw in.v 4000 3000 4
//   VIPS_CONCURRENCY=1 vips resize in.v out.v 0.5 --kernel linear   (and lanczos3; and 8 threads)
// range(0): 1 the resampling alone on the calling thread, 0 Image Size's own
// path on its workers (the same bytes, in bands).
velmor::Document const& one_layer_document()
{
    static velmor::Document const document = [] {
        velmor::Document d(width, height, velmor::PixelFormat::rgba8());
        velmor::PixelBuffer pixels = make_layer(7);
        velmor::bench::read_bench_rgba(pixels);
        d.add_pixel_layer("Layer", std::move(pixels));
        return d;
    }();
    return document;
}

void BM_ResizeOneLayerToHalfSize(benchmark::State& state)
{
    velmor::Document const& source = one_layer_document();
    bool const calling_thread_only = state.range(0) == 1;
    for (auto _ : state) {
        if (calling_thread_only) {
            velmor::PixelBuffer half
                = velmor::resample_pixel_buffer(source.layers().front().pixels(), width / 2, height / 2);
            benchmark::DoNotOptimize(half.data().data());
            continue;
        }
        velmor::Document copy = source;
        velmor::resize_image_and_layers(copy, width / 2, height / 2);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["Mpx/s"] = benchmark::Counter(double(width) * height * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
}

// Image Size's methods on one 4000 x 3000 layer on its workers: range(0) the
// method (0 bilinear, 1 bicubic sharper, 2 bicubic smoother, 3 nearest
// neighbour), range(1) 1 to half size, 0 to double size.
void BM_ResizeOneLayerByMethod(benchmark::State& state)
{
    velmor::Document const& source = one_layer_document();
    auto const method = static_cast<velmor::ResampleMethod>(state.range(0));
    bool const half = state.range(1) == 1;
    int const to_width = half ? width / 2 : width * 2;
    int const to_height = half ? height / 2 : height * 2;
    for (auto _ : state) {
        velmor::Document copy = source;
        velmor::resize_image_and_layers(copy, to_width, to_height, method);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["Mpx/s"] = benchmark::Counter(double(to_width) * to_height * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ResizeOneLayerByMethod)
    ->ArgNames({"method", "half"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ResizeOneLayerToHalfSize)->ArgName("one_thread")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResizeTwentyLayerDocumentToHalfSize)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RotateTwentyLayerDocumentClockwise)->Unit(benchmark::kMillisecond)->Iterations(3);

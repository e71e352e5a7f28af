// Whole-document geometry on a document the size of a large photo edit:
// twenty full-canvas 4000 x 3000 RGBA8 layers. Each iteration transforms a
// fresh copy (which shares the source's bytes), as the window layer does.
#include "core/model/document.h"
#include "core/transform/document_transforms.h"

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

} // namespace

BENCHMARK(BM_ResizeTwentyLayerDocumentToHalfSize)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RotateTwentyLayerDocumentClockwise)->Unit(benchmark::kMillisecond)->Iterations(3);

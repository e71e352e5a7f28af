// A flood fill that covers a whole 4000 x 3000 RGBA8 layer: every one of the
// 12 million pixels matches, so the queue does its largest amount of work.
// Each iteration fills with the other of two colours, so every fill starts
// from a layer the previous one covered completely.
#include "core/model/document.h"
#include "core/paint/edit_options.h"
#include "core/paint/flood_fill.h"
#include "core/model/layer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int width = 4000;
constexpr int height = 3000;

velmor::Document make_document()
{
    velmor::Document document(width, height, velmor::PixelFormat::rgba8());
    velmor::PixelBuffer pixels(width, height, velmor::PixelFormat::rgba8());
    pixels.clear(255);
    document.add_layer(velmor::Layer(1, "Layer 1", std::move(pixels)));
    return document;
}

void run(benchmark::State& state, velmor::EditOptions options)
{
    velmor::Document document = make_document();
    velmor::EditColor const colors[2] = {{0, 0, 255, 255}, {255, 0, 0, 255}};
    int turn = 0;
    for (auto _ : state) {
        options.color = colors[turn];
        turn ^= 1;
        velmor::Rect const filled = velmor::flood_fill(document, 1, width / 2, height / 2, options);
        benchmark::DoNotOptimize(filled);
    }
    state.counters["Mpx/s"] =
        benchmark::Counter(double(width) * height * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_FloodFillWholeLayer(benchmark::State& state)
{
    run(state, velmor::EditOptions{});
}

// The canvas passes its selection as callbacks; this one selects everything.
void BM_FloodFillWholeLayerThroughSelectionCallback(benchmark::State& state)
{
    velmor::EditOptions options;
    options.selection_contains = [](int, int) { return true; };
    run(state, options);
}

} // namespace

BENCHMARK(BM_FloodFillWholeLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillWholeLayerThroughSelectionCallback)->Unit(benchmark::kMillisecond);

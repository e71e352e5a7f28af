/*
 * Measures the time and heap use of copying a 50-layer document, once alone and once followed by a
 * one-pixel write. Both benchmarks pass a lambda to one shared loop, which reads the process-wide
 * allocation counters around each call and reports averages per iteration. The source document is
 * built on first use and then only read.
 */
#include "bench/support/counting_allocator.h"

#include "core/model/document.h"

#include <benchmark/benchmark.h>

// Every allocation of the process is counted, so the figures show what a
// copy really costs, not what it is meant to cost.
VELMOR_DEFINE_COUNTING_ALLOCATOR()

namespace {

constexpr int layer_count = 50;
constexpr int width = 4000;
constexpr int height = 3000;

velmor::Document const& large_document()
{
    static velmor::Document const document = [] {
        velmor::Document d(width, height, velmor::PixelFormat::rgba8());
        for (int i = 0; i < layer_count; ++i) {
            d.add_pixel_layer("Layer", velmor::PixelBuffer(width, height, velmor::PixelFormat::rgba8()));
        }
        return d;
    }();
    return document;
}

template <typename Body>
void run_counted(benchmark::State& state, Body body)
{
    // Fetched before any counter is read, so building the source on the first call stays out of
    // the figures.
    velmor::Document const& source = large_document();
    std::uint64_t bytes = 0;
    std::uint64_t count = 0;
    for (auto _ : state) {
        std::uint64_t const bytes_before = velmor::bench::counted_allocated_bytes.load();
        std::uint64_t const count_before = velmor::bench::counted_allocations.load();
        body(source);
        // The lambda's copy is already destroyed here, so its destructor is part of the timed
        // work.
        bytes += velmor::bench::counted_allocated_bytes.load() - bytes_before;
        count += velmor::bench::counted_allocations.load() - count_before;
    }
    double const iterations = double(state.iterations());
    state.counters["bytes_allocated"] = double(bytes) / iterations;
    state.counters["allocations"] = double(count) / iterations;
}

void BM_CopyDocumentOf50LargeLayers(benchmark::State& state)
{
    run_counted(state, [](velmor::Document const& source) {
        velmor::Document copy = source;
        benchmark::DoNotOptimize(copy);
    });
}

void BM_CopyDocumentAndWriteOnePixelOfOneLayer(benchmark::State& state)
{
    run_counted(state, [](velmor::Document const& source) {
        velmor::Document copy = source;
        // Layer 25, pixel (2000, 1500), byte 3 (alpha). The write goes to the copy; the const
        // source must stay unchanged for the next iteration.
        copy.layers()[layer_count / 2].pixels().pixel(width / 2, height / 2)[3] = 255;
        benchmark::DoNotOptimize(copy);
    });
}

} // namespace

BENCHMARK(BM_CopyDocumentOf50LargeLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyDocumentAndWriteOnePixelOfOneLayer)->Unit(benchmark::kMillisecond);

// Curves on a 4000 x 3000 RGBA8 buffer: the 768-entry table is built once and
// every pixel's red, green and blue are looked up (alpha untouched), the way
// an adjustment is applied to a layer. Building the table is measured apart.
#include "core/adjust/curves.h"
#include "core/pixels/pixel_buffer.h"

#include <benchmark/benchmark.h>

namespace {

velmor::PixelBuffer make_image()
{
    velmor::PixelBuffer buffer(4000, 3000, velmor::PixelFormat::rgba8());
    std::uint32_t state = 99;
    for (auto& byte : buffer.data()) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    return buffer;
}

velmor::CurvesAdjustment s_curve()
{
    velmor::CurvesAdjustment curves;
    curves.rgb = {{0, 0}, {64, 48}, {128, 128}, {192, 210}, {255, 255}};
    curves.red = {{0, 10}, {255, 240}};
    curves.blue = {{0, 0}, {100, 120}, {255, 255}};
    return curves;
}

void BM_ApplyCurvesLut4000x3000(benchmark::State& state)
{
    velmor::PixelBuffer const original = make_image();
    velmor::CurvesLut const lut = velmor::build_curves_lut(s_curve());
    for (auto _ : state) {
        state.PauseTiming();
        velmor::PixelBuffer image = original;
        image.data(); // detach outside the timing
        state.ResumeTiming();
        auto bytes = image.data();
        std::size_t const n = bytes.size();
        for (std::size_t i = 0; i < n; i += 4) {
            bytes[i] = lut[bytes[i]];
            bytes[i + 1] = lut[256 + bytes[i + 1]];
            bytes[i + 2] = lut[512 + bytes[i + 2]];
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}
BENCHMARK(BM_ApplyCurvesLut4000x3000)->Unit(benchmark::kMillisecond);

void BM_BuildCurvesLut(benchmark::State& state)
{
    velmor::CurvesAdjustment const curves = s_curve();
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmor::build_curves_lut(curves));
    }
}
BENCHMARK(BM_BuildCurvesLut)->Unit(benchmark::kMicrosecond);

} // namespace

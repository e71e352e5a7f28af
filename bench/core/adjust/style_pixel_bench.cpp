// The per-pixel work of Blend If and of effect contours over one 4096 x 4096
// layer: the byte factors a layer with active Blend If pays per pixel, and
// the contour table lookups an effect pays per pixel once its table is built.
#include "core/pixels/blend_if.h"
#include "core/adjust/style_contour.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Times three costs apart: multiplying two Blend If factors per pixel, sampling a finished contour
// table, and building such a table. The two per-pixel runs read the same fixed colour array and
// fetch it before their timed loops, so generating it is not measured. Results go to
// DoNotOptimize, which keeps the compiler from dropping the calls.
constexpr int pixel_count = 4096 * 4096;

std::vector<velmor::RgbColor> const& colors()
{
    static std::vector<velmor::RgbColor> const pixels = [] {
        std::vector<velmor::RgbColor> result(pixel_count);
        std::uint32_t state = 7;
        for (auto& color : result) {
            state = state * 1664525u + 1013904223u;
            // The channels come from the upper three bytes, because the lowest byte of this
            // generator repeats every 256 steps. From state 7 the first step gives 1025555898, so
            // the first colour is {61, 32, 189}.
            color = {std::uint8_t(state >> 24), std::uint8_t(state >> 16), std::uint8_t(state >> 8)};
        }
        return result;
    }();
    return pixels;
}

void BM_BlendIfSourceAndUnderlyingBytes(benchmark::State& state)
{
    velmor::LayerBlendIf blend_if;
    blend_if.gray_source = {20, 60, 190, 240};
    blend_if.red_underlying = {0, 30, 220, 255};
    std::vector<velmor::RgbColor> const& pixels = colors();
    for (auto _ : state) {
        unsigned sum = 0;
        // Pixel i is the source and its neighbour i + 1 the underlying colour, so the loop stops
        // one short of the end. The unsigned sum may wrap, which is well defined and does not
        // matter here.
        for (std::size_t i = 0; i + 1 < pixels.size(); ++i) {
            sum += velmor::blend_if_source_alpha_byte(blend_if, pixels[i])
                * velmor::blend_if_underlying_alpha_byte(blend_if, pixels[i + 1]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pixel_count);
}
BENCHMARK(BM_BlendIfSourceAndUnderlyingBytes)->Unit(benchmark::kMillisecond);

void BM_ContourTableSample(benchmark::State& state)
{
    bool const interpolate = state.range(0) != 0;
    velmor::StyleContourLut const lut =
        velmor::build_style_contour_lut(velmor::find_builtin_contour_preset("contour.ring_double")->contour);
    std::vector<velmor::RgbColor> const& pixels = colors();
    for (auto _ : state) {
        float sum = 0.0f;
        for (velmor::RgbColor const& color : pixels) {
            // Scales the red byte from 0..255 to about 0..1; 51 becomes 0.2.
            sum += velmor::sample_style_contour_lut(lut, float(color.r) * (1.0f / 255.0f), interpolate);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pixel_count);
}
BENCHMARK(BM_ContourTableSample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ContourTableBuild(benchmark::State& state)
{
    velmor::StyleContour const& contour = velmor::find_builtin_contour_preset("contour.rounded_steps")->contour;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmor::build_style_contour_lut(contour));
    }
}
BENCHMARK(BM_ContourTableBuild);

} // namespace

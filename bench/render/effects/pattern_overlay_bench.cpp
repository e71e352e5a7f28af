// What a pattern overlay costs a 1000x1000 opaque layer at several scales.
// At 1 % each pixel's footprint spans 100 x 100 texels; the area table keeps
// that to a few table reads, where summing texel by texel (the last
// benchmark, on a smaller area) reads all of them.
#include "render/effects/overlay_effects.h"
#include "render/effects/pattern_sampler.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace velmor;
using namespace velmor::render_detail;

constexpr int layer_size = 1000;

Layer const& opaque_layer()
{
    static Layer const layer = [] {
        PixelBuffer pixels(layer_size, layer_size, PixelFormat::rgba8());
        pixels.clear(255);
        return Layer(1, "Opaque", std::move(pixels));
    }();
    return layer;
}

PatternStore const& pattern_store()
{
    static PatternStore const store = [] {
        PatternResource resource;
        resource.id = "bench-pattern";
        resource.name = "Noise";
        resource.pixels = PixelBuffer(256, 256, PixelFormat::rgba8());
        std::uint32_t state = 1;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                std::uint8_t* p = resource.pixels.pixel(x, y);
                for (int c = 0; c < 4; ++c) {
                    state = state * 1103515245u + 12345u;
                    p[c] = std::uint8_t(state >> 24);
                }
            }
        }
        PatternStore s;
        s.adopt(resource);
        return s;
    }();
    return store;
}

// The argument is the scale in percent.
void BM_PatternOverlay(benchmark::State& state)
{
    Layer const& layer = opaque_layer();
    PatternOverlayEffect overlay;
    overlay.pattern_id = "bench-pattern";
    overlay.scale = float(state.range(0)) / 100.0f;
    overlay.phase_x = 0.3f;
    overlay.phase_y = 0.7f;
    Rect const rect{0, 0, layer_size, layer_size};
    for (auto _ : state) {
        float total = 0.0f;
        render_pattern_overlay([&](int, int, RgbColor color, BlendMode, float amount) { total += amount + color.r; },
            layer, layer.pixels(), rect, rect, overlay, std::nullopt, &pattern_store());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * layer_size * layer_size);
}
BENCHMARK(BM_PatternOverlay)->Arg(100)->Arg(50)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

// The 1 % footprint averaged texel by texel, over 100 x 100 pixels.
void BM_TinyScaleTexelByTexel(benchmark::State& state)
{
    PatternSampler sampler =
        make_pattern_sampler(pattern_store().patterns.front().pixels, 0.3, 0.7, 0.01f, 0.0f);
    sampler.area_table.reset();
    for (auto _ : state) {
        float total = 0.0f;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                PatternSample const sample = sample_pattern(sampler, x, y);
                total += sample.alpha + sample.color.r;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_TinyScaleTexelByTexel)->Unit(benchmark::kMillisecond);

} // namespace

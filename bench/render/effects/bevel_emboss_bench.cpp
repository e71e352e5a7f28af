// What one bevel costs a 2000x2000 layer drawn in 16 bands: with a cold
// cache the height map is built once over the whole effect and every band
// only lights its part; with a warm cache nothing is built; without a cache
// every band builds the map over its own rows and the bevel's reach.
#include "render/effects/bevel_emboss.h"
#include "render/cache/style_mask_cache.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace velmor;
using namespace velmor::render_detail;

constexpr int layer_side = 2000;
constexpr int document_side = 2100;
constexpr int band_count = 16;

Layer const& shape_layer()
{
    static Layer const layer = [] {
        PixelBuffer pixels(layer_side, layer_side, PixelFormat::rgba8());
        for (int y = 0; y < layer_side; ++y) {
            for (int x = 0; x < layer_side; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = p[1] = p[2] = 180;
                // Rounded blocks with soft edges, so the bevel has edges everywhere.
                int const cx = x % 100 - 50;
                int const cy = y % 100 - 50;
                int const r2 = cx * cx + cy * cy;
                p[3] = r2 < 1600 ? 255 : (r2 < 1800 ? 128 : 0);
            }
        }
        return Layer(1, "Blocks", std::move(pixels));
    }();
    return layer;
}

BevelEffect bevel_for(BevelTechnique technique)
{
    BevelEffect bevel;
    bevel.bevel_style = BevelStyle::emboss;
    bevel.technique = technique;
    bevel.size = 10.0f;
    bevel.soften = 2.0f;
    return bevel;
}

void render_bands(StyleMaskProvider const* provider, BevelEffect const& bevel, benchmark::State& state)
{
    Layer const& layer = shape_layer();
    EffectMaskSource const source{layer, layer.pixels(), Rect{50, 50, layer_side, layer_side}, std::nullopt};
    int const band_height = (document_side + band_count - 1) / band_count;
    for (int top = 0; top < document_side; top += band_height) {
        Rect const band{0, top, document_side, band_height};
        benchmark::DoNotOptimize(bevel_shading(source, band, bevel, provider, 0, nullptr, nullptr));
    }
    state.SetItemsProcessed(state.items_processed() + 1);
}

void BM_BevelBandsUncached(benchmark::State& state)
{
    BevelEffect const bevel = bevel_for(BevelTechnique(state.range(0)));
    for (auto _ : state) {
        render_bands(nullptr, bevel, state);
    }
}
BENCHMARK(BM_BevelBandsUncached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BevelBandsColdCache(benchmark::State& state)
{
    BevelEffect const bevel = bevel_for(BevelTechnique(state.range(0)));
    for (auto _ : state) {
        StyleMaskCache cache;
        ui::DocumentStyleMaskProvider const provider(Rect{0, 0, document_side, document_side}, {}, &cache);
        render_bands(&provider, bevel, state);
    }
}
BENCHMARK(BM_BevelBandsColdCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BevelBandsWarmCache(benchmark::State& state)
{
    BevelEffect const bevel = bevel_for(BevelTechnique(state.range(0)));
    StyleMaskCache cache;
    ui::DocumentStyleMaskProvider const provider(Rect{0, 0, document_side, document_side}, {}, &cache);
    render_bands(&provider, bevel, state);
    for (auto _ : state) {
        render_bands(&provider, bevel, state);
    }
}
BENCHMARK(BM_BevelBandsWarmCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

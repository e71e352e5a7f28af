// What a drop shadow and an outer glow cost a 1000x750 layer drawn in 16
// bands: without a cache every band computes its part of each mask (and the
// whole-extent facts it depends on); with a warm cache every band only reads.
#include "render/effects/shadow_glow_effects.h"
#include "render/cache/style_mask_cache.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace velmor;
using namespace velmor::render_detail;

// With the layer placed at (100, 75), these sizes leave 100 columns and 75 rows free on each side
// for the effects to spread into.
constexpr int document_width = 1200;
constexpr int document_height = 900;
constexpr int band_count = 16;

// Built on the first call and then shared, so the pixels are filled once and every band draws the
// same layer object.
Layer const& soft_layer()
{
    static Layer const layer = [] {
        PixelBuffer pixels(1000, 750, PixelFormat::rgba8());
        for (int y = 0; y < 750; ++y) {
            for (int x = 0; x < 1000; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = p[1] = p[2] = 200;
                // Opaque 40x30 cells alternate with cells of soft alpha, at most 6 * 30 = 180. At
                // x = 40, y = 0 the sum is 1, so alpha is (40 % 7) * 30 = 150.
                p[3] = std::uint8_t(((x / 40 + y / 30) % 2 == 0) ? 255 : (x % 7) * 30);
            }
        }
        return Layer(1, "Soft", std::move(pixels));
    }();
    return layer;
}

void render_bands(StyleMaskProvider const* provider, benchmark::State& state)
{
    Layer const& layer = soft_layer();
    EffectMaskSource const source{layer, layer.pixels(), Rect{100, 75, 1000, 750}, std::nullopt};
    DropShadowEffect shadow;
    shadow.size = 8.0f;
    shadow.spread = 20.0f;
    OuterGlowEffect glow;
    glow.size = 10.0f;
    // Rounded up so that 16 bands reach the last row: 915 / 16 gives 57, and the last band starts
    // at 855 and extends past row 899.
    int const band_height = (document_height + band_count - 1) / band_count;
    for (int top = 0; top < document_height; top += band_height) {
        Rect const band{0, top, document_width, band_height};
        benchmark::DoNotOptimize(drop_shadow_coverage(source, band, shadow, provider, 0));
        benchmark::DoNotOptimize(outer_glow_coverage(source, band, glow, provider, 0));
    }
    // Counts two whole masks per call, not per band.
    state.SetItemsProcessed(state.items_processed() + 2);
}

void BM_ShadowAndGlowBandsUncached(benchmark::State& state)
{
    for (auto _ : state) {
        render_bands(nullptr, state);
    }
}
BENCHMARK(BM_ShadowAndGlowBandsUncached)->Unit(benchmark::kMillisecond);

void BM_ShadowAndGlowBandsColdCache(benchmark::State& state)
{
    for (auto _ : state) {
        // A new cache in each iteration keeps masks from carrying over; its construction and
        // destruction are timed too.
        StyleMaskCache cache;
        ui::DocumentStyleMaskProvider const provider(Rect{0, 0, document_width, document_height}, {}, &cache);
        render_bands(&provider, state);
    }
}
BENCHMARK(BM_ShadowAndGlowBandsColdCache)->Unit(benchmark::kMillisecond);

void BM_ShadowAndGlowBandsWarmCache(benchmark::State& state)
{
    StyleMaskCache cache;
    ui::DocumentStyleMaskProvider const provider(Rect{0, 0, document_width, document_height}, {}, &cache);
    // Fills the cache before timing starts.
    render_bands(&provider, state);
    for (auto _ : state) {
        render_bands(&provider, state);
    }
}
BENCHMARK(BM_ShadowAndGlowBandsWarmCache)->Unit(benchmark::kMillisecond);

} // namespace

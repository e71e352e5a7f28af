// What a centred stroke (two distance transforms) costs a 1000x750 layer
// drawn in 16 bands: without a cache every band computes its part of the
// mask; with a warm cache every band only reads it.
#include "render/effects/stroke_effect.h"
#include "render/cache/style_mask_cache.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace velmor;
using namespace velmor::render_detail;

constexpr int document_width = 1200;
constexpr int document_height = 900;
constexpr int band_count = 16;

// One shared layer, created on first use; later calls return the same object without refilling its
// pixels.
Layer const& checker_layer()
{
    static Layer const layer = [] {
        PixelBuffer pixels(1000, 750, PixelFormat::rgba8());
        for (int y = 0; y < 750; ++y) {
            for (int x = 0; x < 1000; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = p[1] = p[2] = 200;
                // Alpha is only 255 or 0, so each border between 40x30 cells is a hard edge for
                // the stroke to follow. At x = 40, y = 0 the sum is 1 and the pixel is
                // transparent.
                p[3] = std::uint8_t(((x / 40 + y / 30) % 2 == 0) ? 255 : 0);
            }
        }
        return Layer(1, "Checker", std::move(pixels));
    }();
    return layer;
}

void render_bands(StyleMaskProvider const* provider, benchmark::State& state)
{
    Layer const& layer = checker_layer();
    StrokeEffect stroke;
    stroke.size = 6.0f;
    stroke.position = StrokePosition::center;
    // Ceiling division: 57 rows per band. Rounding down would give 56, and 16 * 56 = 896 would
    // leave four rows for a 17th band.
    int const band_height = (document_height + band_count - 1) / band_count;
    float total = 0.0f;
    for (int top = 0; top < document_height; top += band_height) {
        Rect const band{0, top, document_width, band_height};
        // The callback only sums the amounts it is handed, so no blending into a target image is
        // timed, while the sum keeps the stroke's output in use.
        render_stroke([&](int, int, RgbColor, BlendMode, float amount) { total += amount; }, layer, layer.pixels(),
            band, Rect{100, 75, 1000, 750}, stroke, std::nullopt, provider, 0, StrokePass::over_pixels);
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.items_processed() + 1);
}

void BM_StrokeBandsUncached(benchmark::State& state)
{
    for (auto _ : state) {
        render_bands(nullptr, state);
    }
}
BENCHMARK(BM_StrokeBandsUncached)->Unit(benchmark::kMillisecond);

void BM_StrokeBandsColdCache(benchmark::State& state)
{
    for (auto _ : state) {
        // Declared before the provider that points to it, so it is destroyed after it; being local
        // to the iteration, it starts empty each time.
        StyleMaskCache cache;
        ui::DocumentStyleMaskProvider const provider(Rect{0, 0, document_width, document_height}, {}, &cache);
        render_bands(&provider, state);
    }
}
BENCHMARK(BM_StrokeBandsColdCache)->Unit(benchmark::kMillisecond);

void BM_StrokeBandsWarmCache(benchmark::State& state)
{
    StyleMaskCache cache;
    ui::DocumentStyleMaskProvider const provider(Rect{0, 0, document_width, document_height}, {}, &cache);
    // This untimed pass covers the same bands as the timed ones, so their masks are already
    // stored.
    render_bands(&provider, state);
    for (auto _ : state) {
        render_bands(&provider, state);
    }
}
BENCHMARK(BM_StrokeBandsWarmCache)->Unit(benchmark::kMillisecond);

} // namespace

// The gallery's start and its live preview on a 4000 x 3000 RGBA8 photo-like
// layer: both proxies (the goal is under 15 ms together), and one live render
// of a three-effect stack on the 640-pixel proxy, as its worker runs it.
#include "filters/engine/builtin_filter.h"
#include "filters/engine/filter_registry.h"
#include "ui/dialogs/filter_gallery/gallery_proxy_images.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace velmor;
using namespace velmor::ui;

PixelBuffer gallery_bench_photo()
{
    // Smooth gradients with fine grain, as a photograph has them.
    PixelBuffer buffer(4000, 3000, PixelFormat::rgba8());
    std::uint32_t state = 7;
    for (int y = 0; y < buffer.height(); ++y) {
        auto row = buffer.row(y);
        for (int x = 0; x < buffer.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            int const grain = static_cast<int>(state >> 28) - 8;
            std::uint8_t* p = row.data() + 4 * x;
            p[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / 4000 + grain, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / 3000 + grain, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(128 + static_cast<int>(60 * std::sin(x * 0.01)) + grain, 0, 255));
            p[3] = 255;
        }
    }
    return buffer;
}

void BM_GalleryBothProxies(benchmark::State& state)
{
    PixelBuffer const photo = gallery_bench_photo();
    for (auto _ : state) {
        GalleryProxyImage live = build_gallery_proxy(photo, {}, {}, 640);
        GalleryProxyImage thumbnail = build_gallery_proxy(photo, {}, {}, 180);
        QImage image = qimage_from_pixels(live.pixels);
        benchmark::DoNotOptimize(thumbnail);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_GalleryBothProxies)->Unit(benchmark::kMillisecond);

void BM_GalleryLiveRenderOfThreeEffects(benchmark::State& state)
{
    FilterRegistry registry;
    register_builtin_filters(registry);
    GalleryProxyImage const proxy = build_gallery_proxy(gallery_bench_photo(), {}, {}, 640);
    FilterRecipe recipe;
    for (char const* name : {"gaussian_blur", "unsharp_mask", "vignette"}) {
        recipe.entries.push_back(FilterRecipeEntry{
            registry.default_invocation(std::string(builtin_filter_prefix) + name, {0, 0, 0}, {255, 255, 255}), true,
            1.0, BlendMode::normal});
    }
    std::optional<FilterRecipe> const scaled = registry.scale(recipe, proxy.scale);
    FilterProgress const progress = [](int, int, FilterProgressStage) { return true; };
    Rect const full = Rect::from_size(proxy.pixels.width(), proxy.pixels.height());
    for (auto _ : state) {
        FilterRecipeRenderTrace trace;
        FilterRenderResult result = registry.render(*scaled, proxy.pixels, full, true, &progress, &trace);
        QImage image = qimage_from_pixels(result.pixels);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_GalleryLiveRenderOfThreeEffects)->Unit(benchmark::kMillisecond);

} // namespace

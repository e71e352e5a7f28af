// What the bands of a render pay to reach cached layer-style masks: every band
// of every render asks once per effect, so a hit must stay one hash probe and
// one list move even while all band threads ask at once.
#include "render/cache/style_mask_cache.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using velmor::render_detail::StyleMaskCache;
using velmor::render_detail::StyleMaskEntry;

constexpr int layer_count = 20;
constexpr int effects_per_layer = 3;

struct Warmed {
    StyleMaskCache cache;
    std::vector<velmor::Layer> layers;
};

Warmed& warmed()
{
    static Warmed* const instance = [] {
        auto* w = new Warmed{};
        for (int i = 0; i < layer_count; ++i)
            w->layers.emplace_back(i + 1, "Layer", velmor::PixelBuffer(64, 64, velmor::PixelFormat::rgba8()));
        velmor::ui::DocumentStyleMaskProvider const provider(velmor::Rect::from_size(4000, 3000), {}, &w->cache);
        for (auto const& layer : w->layers) {
            for (int effect = 0; effect < effects_per_layer; ++effect) {
                velmor::Rect const layer_rect{100, 100, 64, 64};
                velmor::Rect const mask_rect{90, 90, 84, 84};
                if (!provider.lookup(layer, effect, 0, mask_rect, layer_rect, std::nullopt)) {
                    auto entry = std::make_shared<StyleMaskEntry>();
                    entry->values.assign(84 * 84, 0.5f);
                    provider.store(layer, effect, 0, mask_rect, layer_rect, std::nullopt, std::move(entry));
                }
            }
        }
        return w;
    }();
    return *instance;
}

void BM_StyleMaskHitsFromBandThreads(benchmark::State& state)
{
    Warmed& w = warmed();
    velmor::ui::DocumentStyleMaskProvider const provider(velmor::Rect::from_size(4000, 3000), {}, &w.cache);
    for (auto _ : state) {
        for (auto const& layer : w.layers) {
            for (int effect = 0; effect < effects_per_layer; ++effect) {
                auto entry = provider.lookup(layer, effect, 0, {90, 90, 84, 84}, {100, 100, 64, 64}, std::nullopt);
                benchmark::DoNotOptimize(entry);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * layer_count * effects_per_layer);
}
BENCHMARK(BM_StyleMaskHitsFromBandThreads)->ThreadRange(1, 8)->UseRealTime();

} // namespace

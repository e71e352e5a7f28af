// Palette mode over whole documents: the compliance check of a 2000 x 2000
// document of 10 layers (it runs on the GUI thread, 400 ms after a change),
// against the single-threaded per-layer check through the lookup's key set; the
// mapping of a 4000 x 3000 document of 10 layers by a conversion; and the
// Convert dialog's refresh on that image (a 256-colour median cut of the
// full image, then a 640 x 640 Floyd-Steinberg preview).
#include "core/model/layer.h"
#include "core/palette/palette_layers.h"
#include "core/palette/palette_lut.h"
#include "core/palette/palette_mapping.h"
#include "core/palette/palette_quantize.h"
#include "core/presets/builtin_palette_presets.h"
#include "core/pixels/pixel_buffer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

velmor::PaletteLut const& layers_bench_lut()
{
    static velmor::PaletteLut const lut = [] {
        velmor::PaletteLut built;
        built.build(velmor::find_builtin_palette_preset("kesh")->color_span());
        return built;
    }();
    return lut;
}

// Every pixel opaque in a palette colour: the check reads every layer.
velmor::PixelBuffer clean_layer_pixels(int width, int height, int seed)
{
    velmor::PaletteLut const& lut = layers_bench_lut();
    velmor::PixelBuffer buffer(width, height, velmor::PixelFormat::rgba8());
    std::uint32_t state = static_cast<std::uint32_t>(seed) * 7919u + 1u;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = buffer.row(y).data();
        for (int x = 0; x < width; ++x, p += 4) {
            state = state * 1664525u + 1013904223u;
            velmor::RgbColor const color = lut.colors[(state >> 24) % lut.colors.size()];
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = 255;
        }
    }
    return buffer;
}

// Smooth gradients with noise: off the palette everywhere.
velmor::PixelBuffer photo_layer_pixels(int width, int height, int seed)
{
    velmor::PixelBuffer buffer(width, height, velmor::PixelFormat::rgba8());
    std::uint32_t state = static_cast<std::uint32_t>(seed) + 5u;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = buffer.row(y).data();
        for (int x = 0; x < width; ++x, p += 4) {
            state = state * 1664525u + 1013904223u;
            p[0] = static_cast<std::uint8_t>(x * 255 / width + (state >> 29));
            p[1] = static_cast<std::uint8_t>(y * 255 / height + (state >> 27 & 7));
            p[2] = static_cast<std::uint8_t>((x + y + seed * 40) * 127 / (width + height));
            p[3] = 255;
        }
    }
    return buffer;
}

std::vector<velmor::Layer> ten_layers(int width, int height, velmor::PixelBuffer (*make)(int, int, int))
{
    std::vector<velmor::Layer> layers;
    for (int i = 0; i < 10; ++i) {
        layers.emplace_back(static_cast<unsigned long long>(i + 1), "Layer", make(width, height, i));
    }
    return layers;
}

void BM_ComplianceCheck2000x2000x10(benchmark::State& state)
{
    static std::vector<velmor::Layer> const layers = ten_layers(2000, 2000, clean_layer_pixels);
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmor::layers_are_palette_clean(layers, layers_bench_lut()));
    }
}
BENCHMARK(BM_ComplianceCheck2000x2000x10)->Unit(benchmark::kMillisecond);

// The peer: the same walk over pixels_are_palette_clean on one thread, one
// key-set probe per pixel.
void BM_ComplianceCheckHashSetPeer2000x2000x10(benchmark::State& state)
{
    static std::vector<velmor::Layer> const layers = ten_layers(2000, 2000, clean_layer_pixels);
    for (auto _ : state) {
        bool clean = true;
        for (velmor::Layer const& layer : layers) {
            clean = clean && velmor::pixels_are_palette_clean(layer.pixels(), layers_bench_lut());
        }
        benchmark::DoNotOptimize(clean);
    }
}
BENCHMARK(BM_ComplianceCheckHashSetPeer2000x2000x10)->Unit(benchmark::kMillisecond);

void BM_MapLayers4000x3000x10(benchmark::State& state)
{
    static std::vector<velmor::Layer> const source = ten_layers(4000, 3000, photo_layer_pixels);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<velmor::Layer> layers = source;
        for (velmor::Layer& layer : layers) {
            layer.pixels(); // bytes shared with `source`, as with an undo snapshot
        }
        state.ResumeTiming();
        velmor::map_layers_to_palette(layers, layers_bench_lut(), velmor::PaletteDither::none, 128);
        benchmark::DoNotOptimize(layers);
    }
}
BENCHMARK(BM_MapLayers4000x3000x10)->Unit(benchmark::kMillisecond)->Iterations(3);

// One layer on one thread: the mapping's cost per pixel, apart from how the
// workers share the machine.
void BM_MapOneLayer4000x3000(benchmark::State& state)
{
    static velmor::PixelBuffer const source = photo_layer_pixels(4000, 3000, 1);
    for (auto _ : state) {
        state.PauseTiming();
        velmor::PixelBuffer pixels = source;
        pixels.row(0); // its own bytes
        state.ResumeTiming();
        velmor::apply_palette_to_pixels(pixels, layers_bench_lut(), velmor::PaletteDither::none, 128);
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_MapOneLayer4000x3000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConvertDialogRefresh4000x3000(benchmark::State& state)
{
    static velmor::PixelBuffer const image = photo_layer_pixels(4000, 3000, 3);
    static velmor::PixelBuffer const preview = photo_layer_pixels(640, 480, 3);
    for (auto _ : state) {
        std::vector<velmor::RgbColor> const palette = velmor::quantize_to_palette(image, 256, 1);
        velmor::PaletteLut lut;
        lut.build(palette);
        velmor::PixelBuffer converted = preview;
        velmor::apply_palette_to_pixels(converted, lut, velmor::PaletteDither::floyd_steinberg, 128);
        benchmark::DoNotOptimize(converted);
    }
}
BENCHMARK(BM_ConvertDialogRefresh4000x3000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Palette mode costs: building a 256-colour lookup once, snapping every pixel
// a brush writes, and the convert-to-indexed steps (quantize, then map with
// each dither) on a 2048 x 2048 RGBA8 image; counting the colours is the
// bulk of quantizing.
#include "core/presets/builtin_palette_presets.h"
#include "core/palette/palette_lut.h"
#include "core/palette/palette_mapping.h"
#include "core/palette/palette_quantize.h"
#include "core/pixels/pixel_buffer.h"

#include <benchmark/benchmark.h>

namespace {

// Measures each stage of palette work against one synthetic image and one lookup, both
// function-local statics built on first call and shared from then on. Both are const, so the
// benchmarks that write pixels take their own copy of the image first. Table building, snapping,
// colour counting, quantizing and mapping are registered separately, so their times can be
// compared.
constexpr int side = 2048;

velmor::PixelBuffer const& photo_like()
{
    static velmor::PixelBuffer const image = [] {
        velmor::PixelBuffer buffer(side, side, velmor::PixelFormat::rgba8());
        std::uint32_t state = 5;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                state = state * 1664525u + 1013904223u;
                std::uint8_t* p = buffer.pixel(x, y);
                // A horizontal ramp plus 0 to 7 of noise from the generator's top three bits,
                // which multiplies the number of distinct colours. The ramp ends at 2047 * 255 /
                // 2048 = 254, and the cast keeps only the low eight bits of the sum.
                p[0] = std::uint8_t(x * 255 / side + (state >> 29));
                p[1] = std::uint8_t(y * 255 / side + (state >> 27 & 7));
                // x + y reaches 4094, so the factor is 127 rather than 255: the largest value is
                // 253 and fits a byte.
                p[2] = std::uint8_t((x + y) * 127 / side);
                p[3] = 255;
            }
        return buffer;
    }();
    return image;
}

velmor::PaletteLut const& kesh_lut()
{
    static velmor::PaletteLut const lut = [] {
        velmor::PaletteLut built;
        built.build(velmor::find_builtin_palette_preset("kesh")->color_span());
        return built;
    }();
    return lut;
}

void BM_BuildLut256(benchmark::State& state)
{
    auto const colors = velmor::find_builtin_palette_preset("kesh")->color_span();
    for (auto _ : state) {
        // A fresh table on each pass, so its construction and destruction are timed along with the
        // build.
        velmor::PaletteLut lut;
        lut.build(colors);
        benchmark::DoNotOptimize(lut.cube.data());
    }
}
BENCHMARK(BM_BuildLut256)->Unit(benchmark::kMillisecond);

void BM_SnapEveryPixel(benchmark::State& state)
{
    velmor::PaletteSnapContext const context{&kesh_lut(), 128, 0.5f};
    for (auto _ : state) {
        // Snapping overwrites the pixels, so each pass starts from the unsnapped image again. The
        // copy sits inside the timed loop and is part of the result.
        velmor::PixelBuffer buffer = photo_like();
        auto bytes = buffer.data();
        for (std::size_t i = 0; i < bytes.size(); i += 4)
            velmor::snap_pixel_to_palette(bytes.data() + i, 4, context);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_SnapEveryPixel)->Unit(benchmark::kMillisecond);

void BM_CollectColorCounts(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(velmor::collect_color_counts(photo_like(), 128));
}
BENCHMARK(BM_CollectColorCounts)->Unit(benchmark::kMillisecond);

void BM_Quantize256(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(velmor::quantize_to_palette(photo_like(), 256, 128));
}
BENCHMARK(BM_Quantize256)->Unit(benchmark::kMillisecond);

void BM_ApplyPalette(benchmark::State& state)
{
    // The cast is unchecked, so the DenseRange bounds below have to stay in step with the
    // enumerators of PaletteDither.
    auto const dither = static_cast<velmor::PaletteDither>(state.range(0));
    for (auto _ : state) {
        velmor::PixelBuffer buffer = photo_like();
        benchmark::DoNotOptimize(velmor::apply_palette_to_pixels(buffer, kesh_lut(), dither, 128));
    }
}
BENCHMARK(BM_ApplyPalette)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace


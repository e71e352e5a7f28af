// Per-pixel compositing of one 4096 x 4096 RGBA8 layer over another through the
// reference blending function, beside a plain copy of the same bytes: the gap
// is what the compositor's fast paths have to close.
#include "core/pixels/blend_mode.h"
#include "core/pixels/pixel_buffer.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Runs the same source layer over a copy of the same backdrop in normal mode, in hue mode and as a
// bare memcpy, and reports all three in megapixels per second so they compare directly. The two
// layers come from different seeds, and their alpha bytes are random too, so the blending meets
// mostly partial coverage.
constexpr int side = 4096;

velmor::PixelBuffer make_layer(std::uint32_t seed)
{
    velmor::PixelBuffer buffer(side, side, velmor::PixelFormat::rgba8());
    auto bytes = buffer.data();
    std::uint32_t state = seed;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    return buffer;
}

velmor::PixelBuffer const& source_layer()
{
    static velmor::PixelBuffer const layer = make_layer(1);
    return layer;
}

velmor::PixelBuffer const& backdrop_layer()
{
    static velmor::PixelBuffer const layer = make_layer(2);
    return layer;
}

// Blends source over target in place, four bytes at a time. The loop is bounded by the source
// alone, so target must hold at least as many bytes. Both alphas are read before anything is
// written, since the colour result depends on the old target alpha.
void composite(velmor::PixelBuffer const& source, velmor::PixelBuffer& target, velmor::BlendMode mode)
{
    auto const src = source.data();
    auto dst = target.data();
    std::size_t const n = src.size();
    for (std::size_t i = 0; i < n; i += 4) {
        float const sa = src[i + 3] / 255.0f;
        float const da = dst[i + 3] / 255.0f;
        velmor::Rgb8 const color = velmor::composite_blended_rgb(
            {src[i], src[i + 1], src[i + 2]}, {dst[i], dst[i + 1], dst[i + 2]}, mode, sa, da);
        dst[i] = color[0];
        dst[i + 1] = color[1];
        dst[i + 2] = color[2];
        // Source-over alpha: source 128 over target 64 gives 128 + 64 * 127 / 255, about 159.9,
        // before clamp_byte.
        dst[i + 3] = velmor::clamp_byte(255.0f * (sa + da * (1.0f - sa)));
    }
}

void report(benchmark::State& state)
{
    // Call after the timed loop, when the iteration count is final. One pass is 16.78 megapixels,
    // so 100 passes in 2 seconds report about 839.
    state.counters["Mpx/s"] = benchmark::Counter(
        double(side) * side * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_CompositeBlendedNormal(benchmark::State& state)
{
    velmor::PixelBuffer target = backdrop_layer();
    target.data(); // detach outside the timed loop
    for (auto _ : state) {
        // The target is not reset between passes, so from the second pass on the source is blended
        // over the previous result.
        composite(source_layer(), target, velmor::BlendMode::normal);
        benchmark::DoNotOptimize(target.const_bytes().data());
    }
    report(state);
}

void BM_CompositeBlendedHue(benchmark::State& state)
{
    velmor::PixelBuffer target = backdrop_layer();
    target.data();
    for (auto _ : state) {
        composite(source_layer(), target, velmor::BlendMode::hue);
        benchmark::DoNotOptimize(target.const_bytes().data());
    }
    report(state);
}

void BM_PlainCopy(benchmark::State& state)
{
    velmor::PixelBuffer target = backdrop_layer();
    auto dst = target.data();
    auto const src = source_layer().data();
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        // Both layers are side x side RGBA8, so the source size also fits the destination.
        // ClobberMemory makes the compiler treat the written bytes as observed, so the repeated
        // copies stay.
        benchmark::ClobberMemory();
    }
    report(state);
}

} // namespace

BENCHMARK(BM_CompositeBlendedNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeBlendedHue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

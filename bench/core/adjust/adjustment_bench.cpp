// Adjustments applied in place to a 4000 x 3000 RGBA8 buffer on 1 and 8
// threads (the argument): levels, curves and colour balance through their tables,
// hue/saturation per colour, colorize per sum of extreme channels.
#include "core/adjust/apply_adjustment.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Fills the pixels from a fixed seed, so each run works on the same bytes.
velmor::PixelBuffer photo()
{
    velmor::PixelBuffer buffer(4000, 3000, velmor::PixelFormat::rgba8());
    std::uint32_t state = 7;
    for (auto& byte : buffer.data()) {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short cycles;
        // the first state, 1025555898, gives 61.
        byte = std::uint8_t(state >> 24);
    }
    return buffer;
}

// Times one adjustment per iteration on a fresh copy: the work is done in place, so reusing the
// target would feed it pixels already adjusted. The thread count is the first benchmark argument,
// so a benchmark that calls this must be registered with Arg().
void run(benchmark::State& state, velmor::AdjustmentSettings const& settings)
{
    velmor::PixelBuffer const source = photo();
    for (auto _ : state) {
        state.PauseTiming();
        velmor::PixelBuffer target = source;
        target.data(); // detach outside the timing
        state.ResumeTiming();
        velmor::apply_adjustment_to_pixels(target, settings, int(state.range(0)));
        // Keeps the compiler from dropping work whose result is never read.
        benchmark::DoNotOptimize(target.const_bytes().data());
    }
    // Each iteration counts as 12 megapixels; kIsRate divides by the measured time, so 10
    // iterations in 0.5 s show 240.
    state.counters["Mpx/s"] = benchmark::Counter(4000.0 * 3000.0 * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
}

void BM_ApplyLevels(benchmark::State& state)
{
    velmor::AdjustmentSettings settings;
    settings.kind = velmor::AdjustmentKind::levels;
    // Master and green are both set, so the run covers a shared setting together with a
    // per-channel one.
    settings.levels.master = {12, 240, 130, 5, 250};
    settings.levels.green = {0, 220, 90, 0, 255};
    run(state, settings);
}

void BM_ApplyCurves(benchmark::State& state)
{
    velmor::AdjustmentSettings settings;
    settings.kind = velmor::AdjustmentKind::curves;
    // A four-point rgb curve is combined with a two-point red one.
    settings.curves.rgb = {{0, 0}, {64, 90}, {192, 200}, {255, 255}};
    settings.curves.red = {{0, 10}, {255, 240}};
    run(state, settings);
}

void BM_ApplyHueSaturation(benchmark::State& state)
{
    velmor::AdjustmentSettings settings;
    settings.kind = velmor::AdjustmentKind::hue_saturation;
    settings.hue_saturation.hue_shift = 40;
    settings.hue_saturation.saturation_delta = 20;
    run(state, settings);
}

void BM_ApplyColorBalance(benchmark::State& state)
{
    velmor::AdjustmentSettings settings;
    settings.kind = velmor::AdjustmentKind::color_balance;
    settings.cyan_red = 30;
    settings.magenta_green = -55;
    settings.yellow_blue = 20;
    run(state, settings);
}

void BM_ApplyColorize(benchmark::State& state)
{
    velmor::AdjustmentSettings settings;
    settings.kind = velmor::AdjustmentKind::hue_saturation;
    // Same kind as in BM_ApplyHueSaturation; this flag selects the colorize case, which is
    // measured apart.
    settings.hue_saturation.colorize = true;
    settings.hue_saturation.colorize_hue = 200;
    settings.hue_saturation.colorize_saturation = 60;
    run(state, settings);
}

// The same buffer copied, as the memory-speed yardstick of the table kinds.
void BM_CopyBuffer(benchmark::State& state)
{
    velmor::PixelBuffer const source = photo();
    velmor::PixelBuffer target = source;
    // Gives target its own storage before the loop, so the loop times the copy and not an
    // allocation.
    target.data();
    for (auto _ : state) {
        std::copy(source.const_bytes().begin(), source.const_bytes().end(), target.data().begin());
        benchmark::DoNotOptimize(target.const_bytes().data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(4000.0 * 3000.0 * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
}

} // namespace

// Takes no argument, as the copy never reads state.range().
BENCHMARK(BM_CopyBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
// Arg(1) and Arg(8) register two runs, on one and on eight threads. Wall time is used because the
// main thread's CPU time would leave out work done on others.
BENCHMARK(BM_ApplyColorBalance)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(1)->Arg(8);
BENCHMARK(BM_ApplyColorize)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(1)->Arg(8);
BENCHMARK(BM_ApplyLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(1)->Arg(8);
BENCHMARK(BM_ApplyCurves)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(1)->Arg(8);
BENCHMARK(BM_ApplyHueSaturation)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(1)->Arg(8);

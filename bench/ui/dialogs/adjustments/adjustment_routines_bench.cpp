// The dialogs' adjustment routines on a 4000 x 3000 RGBA8 buffer without a
// selection: on one thread (a progress object keeps them there) and without
// one, when their rows are shared among threads.
#include "ui/dialogs/adjustments/adjustment_pixel_routines.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

constexpr int routine_width = 4000;
constexpr int routine_height = 3000;

PixelBuffer routine_photo()
{
    PixelBuffer buffer(routine_width, routine_height, PixelFormat::rgba8());
    std::uint32_t state = 11;
    for (auto& byte : buffer.data()) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    return buffer;
}

using Routine = std::function<void(PixelBuffer&, FilterProgress const*)>;

void run_routine(benchmark::State& state, Routine const& routine)
{
    PixelBuffer const source = routine_photo();
    FilterProgress const one_thread = [](int, int, FilterProgressStage) { return true; };
    bool const threaded = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        PixelBuffer target = source;
        target.data(); // detach outside the timing
        state.ResumeTiming();
        routine(target, threaded ? nullptr : &one_thread);
        benchmark::DoNotOptimize(target.const_bytes().data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(
        double(routine_width) * routine_height * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

Rect const routine_placement{0, 0, routine_width, routine_height};

void BM_LevelsRoutine(benchmark::State& state)
{
    LevelsAdjustment levels;
    levels.master = LevelsRecord{10, 240, 130, 0, 255};
    levels.blue.white_output = 220;
    run_routine(state, [&](PixelBuffer& p, FilterProgress const* progress) {
        apply_levels_to_pixels(p, routine_placement, {}, levels, progress);
    });
}
BENCHMARK(BM_LevelsRoutine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurvesRoutine(benchmark::State& state)
{
    CurvesAdjustment curves;
    curves.rgb = {{0, 0}, {64, 90}, {192, 200}, {255, 255}};
    curves.red = {{0, 10}, {255, 240}};
    run_routine(state, [&](PixelBuffer& p, FilterProgress const* progress) {
        apply_curves_to_pixels(p, routine_placement, {}, curves, progress);
    });
}
BENCHMARK(BM_CurvesRoutine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColorBalanceRoutine(benchmark::State& state)
{
    run_routine(state, [&](PixelBuffer& p, FilterProgress const* progress) {
        apply_color_balance_to_pixels(p, routine_placement, {}, ColorBalanceSettings{30, -20, 10}, progress);
    });
}
BENCHMARK(BM_ColorBalanceRoutine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

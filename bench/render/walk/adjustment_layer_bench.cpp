// A 4000 x 3000 photo under one adjustment layer, rendered to a screen image
// in bands on this machine's cores: the whole-row road of the adjustment
// step beside the per-pixel road it replaced.
#include "render/screen/document_render.h"
#include "render/walk/layer_tree_compositor.h"

#include "core/adjust/adjustment_layer.h"

#include "bench/support/process_usage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

using namespace velmor;

// Times full renders of a synthetic photo with and without an adjustment on top, so that the cost
// of the adjustment step can be read as a difference. The adjustment benchmarks fill in settings
// and hand them to render_photo, which builds the document, picks the road from range(0), times
// the renders and reports what the process spent. The road is a switch that outlives a single
// benchmark, so it is set before the timed loop and put back to true after it.
constexpr int photo_width = 4000;
constexpr int photo_height = 3000;

// Smooth colour fields with a little grain, as a photograph has.
PixelBuffer adjustment_photo()
{
    PixelBuffer buffer(photo_width, photo_height, PixelFormat::rgb8());
    // The fixed seed gives the same pixels in each run, so times from different runs stay
    // comparable.
    std::uint32_t state = 5;
    for (int y = 0; y < photo_height; ++y) {
        std::uint8_t* row = buffer.row(y).data();
        for (int x = 0; x < photo_width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the grain runs from -8 to 7. The first pixel's
            // state is 1022226848, whose top bits are 3: grain -5, shared by its three channels.
            int const grain = int(state >> 28) - 8;
            double const u = x / double(photo_width);
            double const v = y / double(photo_height);
            // The clamp matters most for blue, whose field falls to about 0: with grain -8 the
            // byte would wrap to 248. At x = y = 0 red is 127.5, cut to 127, less 5: 122.
            auto channel = [&](double value) { return std::uint8_t(std::clamp(int(value * 255.0) + grain, 0, 255)); };
            row[x * 3] = channel(0.5 + 0.45 * std::sin(6.0 * u + 2.0 * v));
            row[x * 3 + 1] = channel(0.4 + 0.35 * std::cos(4.0 * v - 3.0 * u));
            row[x * 3 + 2] = channel(0.3 + 0.3 * std::sin(9.0 * u * v + 1.0));
        }
    }
    return buffer;
}

Document photo_under(AdjustmentSettings const& settings)
{
    Document document(photo_width, photo_height, PixelFormat::rgb8());
    document.add_pixel_layer("Photo", adjustment_photo());
    Layer adjustment(document.allocate_layer_id(), "Adjustment", LayerKind::adjustment);
    configure_adjustment_layer(adjustment, settings);
    document.add_layer(std::move(adjustment));
    return document;
}

void render_photo(benchmark::State& state, AdjustmentSettings const& settings)
{
    Document const document = photo_under(settings);
    render_detail::adjustment_row_roads_allowed() = state.range(0) != 0;
    int const workers = render_detail::document_render_workers(photo_width, photo_height, std::thread::hardware_concurrency());
    QRect const whole(0, 0, photo_width, photo_height);
    // Taken after the document is built, so that generating twelve million pixels stays out of the
    // CPU and page-fault counters.
    bench::ProcessUsage const usage;
    for (auto _ : state) {
        QImage image = render_detail::render_document_rect_with_workers(document, whole, true, nullptr, workers);
        benchmark::DoNotOptimize(image.constBits());
    }
    usage.report(state);
    // BM_PhotoAlone does not set the switch itself, so a false left here would carry over into
    // later renders.
    render_detail::adjustment_row_roads_allowed() = true;
    state.counters["bands"] = workers;
    state.SetLabel(state.range(0) != 0 ? "row road" : "per-pixel road");
}

// The photo alone, for the share of the render the adjustment step takes.
void BM_PhotoAlone(benchmark::State& state)
{
    Document document(photo_width, photo_height, PixelFormat::rgb8());
    document.add_pixel_layer("Photo", adjustment_photo());
    // The same arguments as in render_photo give the same band count, without which the two times
    // could not be subtracted.
    int const workers = render_detail::document_render_workers(photo_width, photo_height, std::thread::hardware_concurrency());
    QRect const whole(0, 0, photo_width, photo_height);
    bench::ProcessUsage const usage;
    for (auto _ : state) {
        QImage image = render_detail::render_document_rect_with_workers(document, whole, true, nullptr, workers);
        benchmark::DoNotOptimize(image.constBits());
    }
    usage.report(state);
    state.counters["bands"] = workers;
}
// Wall time decides the iteration count, as the calling thread's CPU time would miss the work of
// the other threads.
BENCHMARK(BM_PhotoAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// Under an adjustment that changes nothing: the walk without the step.
void BM_PhotoUnderNeutralAdjustment(benchmark::State& state)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::color_balance;
    render_photo(state, settings);
}
// Registered for the row road alone; the argument is still needed because render_photo reads
// range(0).
BENCHMARK(BM_PhotoUnderNeutralAdjustment)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoUnderHueSaturation(benchmark::State& state)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::hue_saturation;
    settings.hue_saturation.hue_shift = 25;
    settings.hue_saturation.saturation_delta = 15;
    render_photo(state, settings);
}
BENCHMARK(BM_PhotoUnderHueSaturation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoUnderColorBalance(benchmark::State& state)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::color_balance;
    settings.cyan_red = 20;
    settings.yellow_blue = -30;
    render_photo(state, settings);
}
BENCHMARK(BM_PhotoUnderColorBalance)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoUnderCurves(benchmark::State& state)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::curves;
    // The end points stay where they are and the inner two leave the diagonal on opposite sides,
    // so the curve is not an identity.
    settings.curves.rgb = {{0, 0}, {64, 50}, {192, 210}, {255, 255}};
    render_photo(state, settings);
}
BENCHMARK(BM_PhotoUnderCurves)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

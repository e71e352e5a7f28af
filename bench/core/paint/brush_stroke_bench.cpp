#include "core/paint/brush_paint.h"
#include "core/paint/brush_tip.h"
#include "core/model/document.h"
#include "core/model/layer.h"

#include <benchmark/benchmark.h>

#include <cmath>

// A 2,000-dab stroke of a 300-pixel soft round brush over a 4000 x 3000
// layer: the dabs run in rows across the canvas at the usual quarter-size
// spacing, so every dab lies fully on the canvas.
namespace {

constexpr int width = 4000;
constexpr int height = 3000;
constexpr int brush = 300;
constexpr int dabs = 2000;
constexpr double spacing = brush * 0.25;
constexpr double row_length = width - 2.0 * brush;

// The layer's pages are written once before the timing: a new buffer's
// memory is only mapped, and its first writes take the page faults, which
// belong to making the layer, not to the dabs.
struct Stroke {
    velmor::Document document{width, height, velmor::PixelFormat::rgba8()};
    unsigned long long id = document.add_pixel_layer("Layer", velmor::PixelBuffer(width, height, velmor::PixelFormat::rgba8())).id();
    Stroke() { document.find_layer(id)->pixels().clear(0); }
};

void dab_position(int i, double& x, double& y)
{
    double const along = i * spacing;
    double const row = std::floor(along / row_length);
    x = brush + (along - row * row_length);
    y = brush / 2.0 + row * 66.0;
}

velmor::EditOptions soft_brush()
{
    velmor::EditOptions options;
    options.size = brush;
    options.softness = 100;
    options.color = velmor::EditColor{30, 90, 200, 128};
    return options;
}

void BM_SoftRoundBrushStroke(benchmark::State& state)
{
    Stroke stroke;
    velmor::EditOptions const options = soft_brush();
    for (auto _ : state) {
        for (int i = 0; i < dabs; ++i) {
            double x = 0.0;
            double y = 0.0;
            dab_position(i, x, y);
            benchmark::DoNotOptimize(velmor::paint_brush_dab(stroke.document, stroke.id, x, y, options, false));
        }
    }
    state.counters["dabs/s"] = benchmark::Counter(double(dabs) * double(state.iterations()), benchmark::Counter::kIsRate);

}

// One dab of the stroke's brush at a fixed place on a half-painted layer,
// with the time per painted pixel (the pixels inside the radius).
void BM_SoftRoundDab(benchmark::State& state)
{
    Stroke stroke;
    velmor::EditOptions const options = soft_brush();
    for (int i = 0; i < 8; ++i) {
        velmor::paint_brush_dab(stroke.document, stroke.id, 2000.3 + 7 * i, 1500.6, options, false);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmor::paint_brush_dab(stroke.document, stroke.id, 2000.3, 1500.6, options, false));
    }
    double const painted = 3.14159265358979323846 * (brush / 2.0) * (brush / 2.0);
    state.counters["ns/px"] = benchmark::Counter(painted * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same stroke with a sampled soft tip, painted segment by segment with
// the stroke state carrying the spacing.
void BM_SoftTipBrushStroke(benchmark::State& state)
{
    velmor::BrushTip source;
    source.width = 64;
    source.height = 64;
    source.coverage.resize(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double const d = std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0) / 32.0;
            source.coverage[std::size_t(y) * 64 + std::size_t(x)] = std::uint8_t(d >= 1.0 ? 0 : std::lround(255.0 * (1.0 - d)));
        }
    }
    velmor::ScaledBrushTip const tip = velmor::make_scaled_brush_tip(velmor::build_brush_tip_mips(source), brush);
    Stroke stroke;
    velmor::EditOptions options = soft_brush();
    options.tip = &tip;
    std::uint32_t painted = 0;
    for (auto _ : state) {
        velmor::BrushTipStrokeState stroke_state;
        double px = 0.0;
        double py = 0.0;
        dab_position(0, px, py);
        // One segment per dab keeps the positions on the rows above.
        for (int i = 1; i < dabs; ++i) {
            double x = 0.0;
            double y = 0.0;
            dab_position(i, x, y);
            velmor::paint_brush_segment(stroke.document, stroke.id, px, py, x, y, options, false, stroke_state);
            px = x;
            py = y;
        }
        benchmark::DoNotOptimize(stroke_state.context.dab_index);
        painted = stroke_state.context.dab_index;
    }
    state.counters["dabs/s"] = benchmark::Counter(double(dabs) * double(state.iterations()), benchmark::Counter::kIsRate);
    // The segments that run back to the start of the next row lay dabs of
    // their own, so the stroke lays about twice the round stroke's dabs:
    // time over dabs laid compares the two like for like.
    state.counters["dabs laid"] = double(painted);

}

} // namespace

BENCHMARK(BM_SoftRoundBrushStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftRoundDab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftTipBrushStroke)->Unit(benchmark::kMillisecond);

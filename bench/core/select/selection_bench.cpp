// The selection engines: a quick-select stroke on a 2000 x 2000 picture (whose
// work region is reduced to 4 x 4 pixel cells), strokes on a 1000 x 1000 view
// (full resolution and cells of 2 x 2), the bare max-flow on a full 2000 x 2000
// grid, a live-wire field across the whole image and the canvas's own windows.
// These run while the user drags.
#include "core/select/grid_maxflow.h"
#include "core/select/live_wire_engine.h"
#include "core/select/quick_select.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int side = 2000;

// A few soft-edged blobs of different colours on a noisy background.
std::vector<std::uint8_t> make_picture(int size)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    std::uint32_t state = 99;
    struct Blob {
        int x, y, r;
        int color[3];
    };
    Blob const blobs[] = {{size / 2, size / 2, size / 4, {210, 90, 40}},
                          {size / 5, size / 4, size / 8, {30, 200, 60}},
                          {size * 4 / 5, size * 3 / 4, size / 7, {240, 230, 220}}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int color[3] = {50, 110, 190};
            for (Blob const& b : blobs) {
                if ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y) <= b.r * b.r)
                    std::copy_n(b.color, 3, color);
            }
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                state = state * 1664525u + 1013904223u;
                p[c] = static_cast<std::uint8_t>(std::clamp(color[c] + static_cast<int>((state >> 24) % 41) - 20, 0, 255));
            }
            p[3] = 255;
        }
    }
    return rgba;
}

std::vector<std::uint8_t> const& picture()
{
    static std::vector<std::uint8_t> const rgba = make_picture(side);
    return rgba;
}

std::vector<std::uint8_t> const& view_picture()
{
    static std::vector<std::uint8_t> const rgba = make_picture(1000);
    return rgba;
}

std::vector<std::uint8_t> disc_stroke(int size, int cx, int cy, int radius)
{
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * size, 0);
    for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, size - 1); ++y)
        for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, size - 1); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                mask[static_cast<std::size_t>(y) * size + x] = 255;
    return mask;
}

// A round stroke at (cx, cy), off the centre of the big blob so that it
// crosses into the background.
void run_quick_select(benchmark::State& state, std::vector<std::uint8_t> const& rgba, int size, int brush)
{
    int const cx = size / 2 + size / 5;
    int const cy = size / 2;
    std::vector<std::uint8_t> const stroke = disc_stroke(size, cx, cy, brush);
    velmor::QuickSelectParams params;
    params.radius = brush;
    velmor::Rect const rect{cx - brush, cy - brush, 2 * brush + 1, 2 * brush + 1};
    std::size_t pixels = 0;
    for (auto _ : state) {
        velmor::QuickSelectResult r =
            velmor::quick_select_segment(rgba.data(), size, size, size * 4L, nullptr, stroke.data(), rect, params);
        pixels = r.mask.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["mask_pixels"] = static_cast<double>(pixels);
}

// A broad stroke whose work region spans the whole 2000 x 2000 image (cells
// of 4 x 4 pixels).
void BM_QuickSelect2000WholeImage(benchmark::State& state) { run_quick_select(state, picture(), side, 300); }
BENCHMARK(BM_QuickSelect2000WholeImage)->Unit(benchmark::kMillisecond);

// On a 1000 x 1000 view, by brush radius: 25 works on a full-resolution region
// of about 300 x 300 pixels, 100 on the whole view in cells of 2 x 2.
void BM_QuickSelect1000View(benchmark::State& state)
{
    run_quick_select(state, view_picture(), 1000, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_QuickSelect1000View)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// The bare solver on a 2000 x 2000 grid with the capacities of the picture:
// the centre blob pinned to the source, the border to the sink, colour terms
// in between.
void BM_GridMaxflow2000(benchmark::State& state)
{
    std::vector<std::uint8_t> const& rgba = picture();
    auto luma = [&](int i) { return (rgba[static_cast<std::size_t>(i) * 4] + rgba[static_cast<std::size_t>(i) * 4 + 1]) / 2; };
    for (auto _ : state) {
        state.PauseTiming();
        velmor::detail::GridMaxflow graph(side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                int const i = y * side + x;
                bool const border = x == 0 || y == 0 || x == side - 1 || y == side - 1;
                bool const seed = std::abs(x - side / 2) < 50 && std::abs(y - side / 2) < 50;
                if (seed)
                    graph.set_terminal_caps(i, 1e6f, 0.0f);
                else if (border)
                    graph.set_terminal_caps(i, 0.0f, 1e6f);
                else
                    graph.set_terminal_caps(i, luma(i) / 255.0f, 1.0f - luma(i) / 255.0f);
                if (x + 1 < side)
                    graph.set_neighbor_cap(i, i + 1, 8.0f / (1.0f + std::abs(luma(i) - luma(i + 1)) / 8.0f));
                if (y + 1 < side)
                    graph.set_neighbor_cap(i, i + side, 8.0f / (1.0f + std::abs(luma(i) - luma(i + side)) / 8.0f));
            }
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(graph.solve());
    }
}
BENCHMARK(BM_GridMaxflow2000)->Unit(benchmark::kMillisecond);

// One field across the whole image corner to corner, then the walk back.
void BM_LiveWireAcross2000(benchmark::State& state)
{
    velmor::LiveWireEngine engine;
    engine.set_image(picture().data(), side, side, side * 4L);
    engine.set_params(velmor::MagneticLassoParams{10, 10, side * side});
    std::size_t length = 0;
    for (auto _ : state) {
        engine.set_anchor(velmor::PointI32{0, 0});
        engine.set_anchor(velmor::PointI32{1, 1});  // a new anchor drops the field
        std::vector<velmor::PointI32> path = engine.path_to(velmor::PointI32{side - 1, side - 1});
        length = path.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["path_points"] = static_cast<double>(length);
}
BENCHMARK(BM_LiveWireAcross2000)->Unit(benchmark::kMillisecond);

// A new anchor on every iteration, then one path from it: the field build and
// solve that a click costs.
void run_new_anchor(benchmark::State& state, velmor::MagneticLassoParams const& params, velmor::PointI32 offset)
{
    velmor::LiveWireEngine engine;
    engine.set_image(picture().data(), side, side, side * 4L);
    engine.set_params(params);
    int flip = 0;
    for (auto _ : state) {
        velmor::PointI32 const anchor{side / 2 + side / 4 + (flip ^= 1), side / 2};
        engine.set_anchor(anchor);
        benchmark::DoNotOptimize(engine.path_to(velmor::PointI32{anchor.x + offset.x, anchor.y + offset.y}));
    }
}

// The largest window the canvas asks for: lasso width 100 gives a radius of
// 386 around the anchor, 773 x 773 = 597529 pixels, just under the limit.
void BM_LiveWireLargestCanvasWindow(benchmark::State& state)
{
    run_new_anchor(state, velmor::MagneticLassoParams{100, 10, 600000}, velmor::PointI32{-200, 300});
}
BENCHMARK(BM_LiveWireLargestCanvasWindow)->Unit(benchmark::kMillisecond);

// The default lasso width: a 257 x 257 window around each new anchor.
void BM_LiveWireDefaultWindow(benchmark::State& state)
{
    run_new_anchor(state, velmor::MagneticLassoParams{}, velmor::PointI32{-100, 120});
}
BENCHMARK(BM_LiveWireDefaultWindow)->Unit(benchmark::kMillisecond);

// Pointer moves inside an already solved window: only the walk back.
void BM_LiveWirePointerMove(benchmark::State& state)
{
    velmor::LiveWireEngine engine;
    engine.set_image(picture().data(), side, side, side * 4L);
    engine.set_params(velmor::MagneticLassoParams{});
    velmor::PointI32 const anchor{side / 2 + side / 4, side / 2};
    engine.set_anchor(anchor);
    engine.path_to(velmor::PointI32{anchor.x - 100, anchor.y + 100});
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 120;
        benchmark::DoNotOptimize(engine.path_to(velmor::PointI32{anchor.x - step, anchor.y + 120 - step}));
    }
}
BENCHMARK(BM_LiveWirePointerMove)->Unit(benchmark::kMicrosecond);

} // namespace

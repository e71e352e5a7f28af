// The warp drag step's resampling alone, without the document render that
// follows it: a 4000 x 3000 noise layer through the grid of one inner mesh
// point moved, at preview density, into rows kept between steps.
#include "core/warp/warp_mesh.h"
#include "core/warp/warp_surface_grid.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

QImage noise_image(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    std::uint32_t state = 12345u;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width * 4; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = static_cast<uchar>(state >> 24);
        }
    }
    return image;
}

// range(0): the most threads (0 for the machine's); range(1): the
// interpolation. Each step moves the point back and forth, as a drag does.
void BM_WarpResample(benchmark::State& state)
{
    int const width = 4000;
    int const height = 3000;
    static QImage const source = noise_image(width, height);
    auto const interpolation = static_cast<velmor::ui::TransformInterpolation>(state.range(1));
    velmor::ui::set_resampling_threads_for_testing(static_cast<int>(state.range(0)));
    velmor::Quadrilateral const quad{0, 0, width, 0, width, height, 0, height};
    velmor::WarpMeshGrid const start = velmor::identity_warp_mesh(0, 0, width, height, 4, 4);
    std::vector<std::uint8_t> rows;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        velmor::WarpMeshGrid mesh = start;
        mesh.xs[5] += (step % 2) != 0 ? 30 : -30;
        mesh.ys[5] += 20;
        ++step;
        std::optional<velmor::WarpSurfaceGrid> const grid
            = velmor::build_warp_surface_grid(mesh, quad, width, height, 16, 64);
        std::optional<velmor::Rect> const placement = grid ? velmor::ui::warped_placement(*grid) : std::nullopt;
        if (!placement) {
            state.SkipWithError("no grid");
            break;
        }
        std::ptrdiff_t const stride = static_cast<std::ptrdiff_t>(placement->width) * 4;
        rows.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(placement->height));
        state.ResumeTiming();
        velmor::ui::resample_warped_rgba8_into(source, *grid, interpolation, *placement, rows.data(), stride);
        benchmark::DoNotOptimize(rows.data());
    }
    velmor::ui::set_resampling_threads_for_testing(0);
}
BENCHMARK(BM_WarpResample)
    ->Args({1, 2})
    ->Args({0, 2})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

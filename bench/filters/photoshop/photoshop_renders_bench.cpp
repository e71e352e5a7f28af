// The Photoshop renders on a 4000 x 3000 RGBA8 image at 1 and 8 workers. The
// peer figures come from libvips on the same bytes (see the comment at the end):
// VELMOR_BENCH_RGBA, when set, names the raw RGBA8 file to work on instead of
// the image made here.
#include "filters/engine/row_bands.h"
#include "filters/photoshop/photoshop_blur_paths.h"
#include "filters/photoshop/photoshop_renders.h"

#include "bench/support/bench_rgba_file.h"

#include <algorithm>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace velmor;

constexpr int bench_width = 4000;
constexpr int bench_height = 3000;

// Smooth gradients with a little deterministic noise and a transparent corner,
// so the colour extension and the range weights do real work.
PixelBuffer const& bench_image()
{
    static PixelBuffer const image = [] {
        PixelBuffer pixels(bench_width, bench_height, PixelFormat::rgba8());
        if (bench::read_bench_rgba(pixels)) {
            return pixels;
        }
        std::uint32_t seed = 12345;
        for (int y = 0; y < bench_height; ++y) {
            std::uint8_t* row = pixels.row(y).data();
            for (int x = 0; x < bench_width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                int const noise = int(seed >> 28) - 8;
                row[x * 4 + 0] = std::uint8_t(std::clamp((x * 255) / bench_width + noise, 0, 255));
                row[x * 4 + 1] = std::uint8_t(std::clamp((y * 255) / bench_height + noise, 0, 255));
                row[x * 4 + 2] = std::uint8_t(std::clamp(((x + y) * 127) / bench_height + noise, 0, 255));
                row[x * 4 + 3] = (x < 400 && y < 300) ? 0 : 255;
            }
        }
        // VELMOR_BENCH_RAW=path writes the bytes for the libvips run.
        if (char const* path = std::getenv("VELMOR_BENCH_RAW")) {
            if (std::FILE* file = std::fopen(path, "wb")) {
                std::fwrite(pixels.data().data(), 1, pixels.byte_size(), file);
                std::fclose(file);
            }
        }
        return pixels;
    }();
    return image;
}

void set_workers(benchmark::State const& state)
{
    set_filter_thread_count(int(state.range(0)));
}

Rect const bench_rect = Rect::from_size(bench_width, bench_height);

void BM_PhotoshopMedianRadius1(benchmark::State& state)
{
    PixelBuffer const& image = bench_image();
    set_workers(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_photoshop_median(image, bench_rect, 1.0, nullptr));
    }
}

void BM_PhotoshopMedianRadius10(benchmark::State& state)
{
    PixelBuffer const& image = bench_image();
    set_workers(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_photoshop_median(image, bench_rect, 10.0, nullptr));
    }
}

void BM_PhotoshopMedianRadius20(benchmark::State& state)
{
    PixelBuffer const& image = bench_image();
    set_workers(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_photoshop_median(image, bench_rect, 20.0, nullptr));
    }
}

void BM_PhotoshopSurfaceBlurRadius10(benchmark::State& state)
{
    PixelBuffer const& image = bench_image();
    set_workers(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_photoshop_surface_blur(image, bench_rect, 10.0, 15, nullptr));
    }
}

void BM_PhotoshopGaussianBlurRadius5(benchmark::State& state)
{
    PixelBuffer const& image = bench_image();
    set_workers(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_photoshop_gaussian_blur(image, bench_rect, 5.0, nullptr));
    }
}

// The blur one channel at a time that the direct path replaced, for the
// before-and-after in one run.
void BM_PhotoshopGaussianBlurRadius5OneChannelAtATime(benchmark::State& state)
{
    PixelBuffer const& image = bench_image();
    set_workers(state);
    photoshop_detail::PhotoshopGaussianKernel const kernel = photoshop_detail::photoshop_gaussian_kernel(15, 5.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            photoshop_detail::gaussian_blur_one_channel_at_a_time({image, bench_rect}, kernel, nullptr));
    }
}

void BM_PhotoshopGaussianBlurRadius20(benchmark::State& state)
{
    PixelBuffer const& image = bench_image();
    set_workers(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_photoshop_gaussian_blur(image, bench_rect, 20.0, nullptr));
    }
}

void BM_PhotoshopHighPassRadius20(benchmark::State& state)
{
    PixelBuffer const& image = bench_image();
    set_workers(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_photoshop_high_pass(image, bench_rect, 20.0, nullptr));
    }
}

BENCHMARK(BM_PhotoshopMedianRadius1)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoshopMedianRadius10)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoshopMedianRadius20)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoshopSurfaceBlurRadius10)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoshopGaussianBlurRadius5)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoshopGaussianBlurRadius5OneChannelAtATime)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoshopGaussianBlurRadius20)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoshopHighPassRadius20)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer, on the same bytes (VELMOR_BENCH_RAW=/tmp/bench.raw):
//   vips rawload /tmp/bench.raw /tmp/bench.v 4000 3000 4
//   VIPS_CONCURRENCY=1 vips rank /tmp/bench.v /tmp/out.v 3 3 4      (the 3 x 3 median)
//   VIPS_CONCURRENCY=1 vips rank /tmp/bench.v /tmp/out.v 21 21 220
//   VIPS_CONCURRENCY=1 vips gaussblur /tmp/bench.v /tmp/out.v 5 --min-ampl 0.01
//   VIPS_CONCURRENCY=1 vips gaussblur /tmp/bench.v /tmp/out.v 20 --min-ampl 0.01
// (and VIPS_CONCURRENCY=8 for the threaded figures).

} // namespace

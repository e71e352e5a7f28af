// Reading and writing a 4000 x 3000 layered PSD of 20 RLE layers, on 1 and
// 8 threads. The file is also left at $VELMOR_PSD_BENCH_FILE (default
// /tmp/velmor_psd_bench.psd) so the JavaScript peer ag_psd_bench.js can read
// and write the same bytes in the same session.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/support/process_memory.h"
#include "formats/psd/document_io.h"
#include "formats/psd/primitives/file_bytes.h"

using namespace velmor;
using namespace velmor::psd;

namespace {

Document bench_document()
{
    Document document(4000, 3000, PixelFormat::rgb8());
    for (int index = 0; index < 20; ++index) {
        const int width = 2000;
        const int height = 1500;
        PixelBuffer pixels(width, height, PixelFormat::rgba8());
        std::uint32_t noise = 12345u + static_cast<std::uint32_t>(index);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = pixels.pixel(0, y);
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = row + x * 4;
                // Flat bands, gradients and a noisy stripe: runs and literals both.
                const bool noisy = (y / 100) % 3 == index % 3;
                noise = noise * 1664525u + 1013904223u;
                p[0] = noisy ? static_cast<std::uint8_t>(noise >> 24) : static_cast<std::uint8_t>(x / 8 + index);
                p[1] = static_cast<std::uint8_t>(y / 6);
                p[2] = static_cast<std::uint8_t>((x / 64) * 16 + index);
                p[3] = static_cast<std::uint8_t>(x < 40 ? x * 6 : 255);
            }
        }
        Layer& layer = document.add_pixel_layer("Layer " + std::to_string(index + 1), PixelBuffer(4000, 3000, PixelFormat::rgb8()));
        layer.set_pixels(std::move(pixels));
        layer.set_bounds(Rect{(index % 5) * 500, (index / 5) * 450, width, height});
        layer.set_opacity(0.8f);
    }
    return document;
}

const Document& shared_document()
{
    static const Document document = bench_document();
    return document;
}

const Bytes& shared_file()
{
    static const Bytes bytes = [] {
        Bytes file = DocumentIo::write_layered_rgb8(shared_document(), WriteOptions{false, 0});
        const char* path = std::getenv("VELMOR_PSD_BENCH_FILE");
        write_file_bytes(path ? path : "/tmp/velmor_psd_bench.psd", file);
        return file;
    }();
    return bytes;
}

void report_peak_memory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void time_psd_read(benchmark::State& state, const Bytes& file, ReadOptions options)
{
    options.threads = static_cast<unsigned>(state.range(0));
    const double resident_before = bench::status_mib("VmRSS");
    // The process peak is mostly the document and file built before the
    // reads: the peak over the reads alone, above what was resident before
    // them, is the figure to set beside a peer's. A small file's reads reuse
    // the heap the first, untimed run left, so theirs shows near 0 and the
    // process peak of a run of that file alone is the figure instead.
    bench::reset_peak_memory();
    for (auto _ : state) {
        Document document = DocumentIo::read(file, options);
        benchmark::DoNotOptimize(document);
    }
    state.counters["read_peak_growth_MB"] = std::max(0.0, bench::status_mib("VmHWM") - resident_before);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    report_peak_memory(state);
}

void BM_PsdRead(benchmark::State& state)
{
    time_psd_read(state, shared_file(), ReadOptions{});
}

// The options File > Open passes: the layers for editing and the stored
// merged picture kept beside them, so the composite is decoded too.
void BM_PsdOpen(benchmark::State& state)
{
    ReadOptions options;
    options.for_editing = true;
    options.keep_merged_composite = true;
    time_psd_read(state, shared_file(), options);
}

// The fixtures of 1 MB and more, opened as File > Open opens them; the peer
// script takes the same paths.
constexpr const char* large_psd_fixtures[] = {
    "blend-modes/cmyk-blend-modes.psd", "blend-modes/rgb-blend-modes.psd", "broken-groups.psd",
    "cmyk-alpha-spot.psd", "smart-object-slice.psb", "smart-object-slice.psd",
};

void BM_PsdOpenFixture(benchmark::State& state)
{
    const std::string path = std::string(VELMOR_FIXTURES_DIR) + "/psd/" + large_psd_fixtures[state.range(1)];
    const Bytes file = read_file_bytes(path);
    state.SetLabel(large_psd_fixtures[state.range(1)]);
    ReadOptions options;
    options.for_editing = true;
    options.keep_merged_composite = true;
    time_psd_read(state, file, options);
}

void BM_PsdWrite(benchmark::State& state)
{
    const Document& document = shared_document();
    std::size_t size = 0;
    for (auto _ : state) {
        Bytes file = DocumentIo::write_layered_rgb8(document, WriteOptions{false, static_cast<unsigned>(state.range(0))});
        size = file.size();
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    report_peak_memory(state);
}

} // namespace

BENCHMARK(BM_PsdRead)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsdOpen)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsdOpenFixture)
    ->ArgsProduct({{1, 8}, benchmark::CreateDenseRange(0, 5, 1)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PsdWrite)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

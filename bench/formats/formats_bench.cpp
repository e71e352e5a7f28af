// Codec speed on a 4000 x 3000 picture held in memory. Bytes processed are
// the picture's RGBA bytes (48 MB), so MB/s compare across formats. The
// picture has smooth areas and noisy ones, like a photograph with sky.

#include "core/model/document.h"
#include "formats/bmp/bmp_document_io.h"
#include "formats/bridge/image_bridge.h"
#include "formats/ilbm/ilbm_document_io.h"
#include "formats/pcx/pcx_document_io.h"
#include "formats/tga/tga_document_io.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <cstring>
#include <fstream>

namespace {

using namespace velmor;

// A freed 48 MB buffer goes back to the system by default (it is above the
// allocator's mapping threshold), so every iteration would pay for touching
// fresh pages (about 120 ms here) instead of the codec. Keeping large blocks
// in the heap measures the codecs on reused memory, as a long-running editor
// sees them.
[[maybe_unused]] int const reuse_large_blocks = [] {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    // A separate limit from the one above: free memory at the top of the heap is returned to the
    // system once it exceeds this size, here 1 GiB.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // The value itself is unused. Initializing a namespace-scope variable is what gets the two
    // calls made before the benchmarks run.
    return 0;
}();

constexpr int width = 4000;
constexpr int height = 3000;
// 48,000,000 bytes. It is 64-bit because it gets multiplied by the iteration count, and 45
// iterations already exceed what a 32-bit int holds.
constexpr std::int64_t picture_bytes = std::int64_t(width) * height * 4;

// Built once, on the first call, from a fixed seed, so each run encodes the same pixels. Callers
// that time something call it, or document(), before their loop.
PixelBuffer const& picture()
{
    static PixelBuffer const rgba = [] {
        PixelBuffer p(width, height, PixelFormat::rgba8());
        std::uint32_t noise = 12345;
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = p.row(y).data();
            for (int x = 0; x < width; ++x) {
                // Advanced for smooth pixels too, so a pixel's noise depends only on its position.
                // The unsigned product wraps modulo 2^32 by definition.
                noise = noise * 1664525u + 1013904223u;
                // Rows 0 to 1000 are smooth and rows 1001 to 2999 are noisy.
                bool const textured = y > height / 3;
                // The top four bits, so 0 to 15.
                int const n = textured ? int(noise >> 28) : 0;
                // The mask wraps the sum instead of clamping it: at x = 3999 with noise 15, 249 +
                // 15 = 264 becomes 8.
                row[4 * x] = std::uint8_t((x / 16 + n) & 0xFF);
                row[4 * x + 1] = std::uint8_t((y / 12 + n) & 0xFF);
                // Blue carries no noise, and its largest value, 6998 / 32 = 218, fits a byte. In
                // smooth rows blue is constant, green changes only between rows and red steps
                // every 16 pixels, so a row is 250 runs of 16 equal pixels, which gives run-length
                // encoders something to compress.
                row[4 * x + 2] = std::uint8_t(textured ? (x + y) / 32 : 200);
                row[4 * x + 3] = 255;
            }
        }
        return p;
    }();
    return rgba;
}

Document const& document()
{
    static Document const d = [] {
        Document doc(width, height, PixelFormat::rgba8());
        doc.add_pixel_layer("Background", picture());
        return doc;
    }();
    return d;
}

// Writes the encoded file where the ImageMagick comparison script finds it.
void keep(char const* name, std::vector<unsigned char> const& bytes)
{
    // Does nothing unless the variable is set. The folder must already exist, since the stream
    // creates only the file.
    if (char const* folder = std::getenv("VELMOR_BENCH_FILES")) {
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

template <typename Write>
void write_benchmark(benchmark::State& state, char const* name, Write&& write)
{
    // Declared outside the loop so that the last encoded result survives for keep(). Each
    // assignment also releases the previous result, inside the timed region.
    std::vector<unsigned char> bytes;
    document(); // built before the clock starts
    for (auto _ : state) {
        bytes = write(document());
        benchmark::DoNotOptimize(bytes.data());
    }
    // Runs after the loop has ended, so the disk write is not timed.
    keep(name, bytes);
    state.SetBytesProcessed(state.iterations() * picture_bytes);
}

template <typename Write, typename Read>
void read_benchmark(benchmark::State& state, Write&& write, Read&& read)
{
    // Encoded once, untimed, by the project's own writer. A change to what that writer emits
    // therefore changes the input of the read benchmark as well.
    std::vector<unsigned char> const bytes = write(document());
    for (auto _ : state) {
        // The document is destroyed at the end of each pass, so the time covers freeing it as well
        // as decoding.
        Document d = read(bytes);
        benchmark::DoNotOptimize(d.layers().data());
    }
    state.SetBytesProcessed(state.iterations() * picture_bytes);
}

bmp::WriteOptions bmp_options(bmp::Encoding encoding, bmp::PaletteMode mode = bmp::PaletteMode::exact)
{
    bmp::WriteOptions options;
    options.encoding = encoding;
    options.palette_mode = mode;
    return options;
}

// A baseline for the codecs: the plain cost of moving the picture's bytes once. Filling the target
// with ones touches its pages before the clock starts, and the bare picture() call builds the
// source early for the same reason.
void BM_Memcpy48MB(benchmark::State& state)
{
    std::vector<std::uint8_t> target(std::size_t(picture_bytes), 1);
    picture();
    for (auto _ : state) {
        std::memcpy(target.data(), picture().data().data(), target.size());
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * picture_bytes);
}

void BM_BmpWriteRgba32(benchmark::State& state)
{
    write_benchmark(state, "bench_rgba32.bmp", [](Document const& d) { return bmp::DocumentIo::write(d, bmp_options(bmp::Encoding::rgba32)); });
}

// The same picture under a hidden empty layer: no longer one plain layer, so
// the writer composites it, as it does any layered document.
Document const& layered_document()
{
    static Document const d = [] {
        Document doc = document();
        doc.add_pixel_layer("Hidden", PixelBuffer(width, height, PixelFormat::rgba8())).set_visible(false);
        return doc;
    }();
    return d;
}

void BM_BmpWriteRgba32Composited(benchmark::State& state)
{
    // write_benchmark warms up only document(), so the layered one has to be built here or the
    // first iteration would pay for it. The lambda ignores its argument for the same reason: it is
    // handed the single-layer document.
    layered_document();
    write_benchmark(state, "bench_rgba32_composited.bmp",
        [](Document const&) { return bmp::DocumentIo::write(layered_document(), bmp_options(bmp::Encoding::rgba32)); });
}

void BM_BmpReadRgba32(benchmark::State& state)
{
    read_benchmark(state, [](Document const& d) { return bmp::DocumentIo::write(d, bmp_options(bmp::Encoding::rgba32)); },
        [](auto const& b) { return bmp::DocumentIo::read(b); });
}

void BM_BmpWriteRgb24(benchmark::State& state)
{
    write_benchmark(state, "bench_rgb24.bmp", [](Document const& d) { return bmp::DocumentIo::write(d, bmp_options(bmp::Encoding::rgb24)); });
}

void BM_BmpReadRgb24(benchmark::State& state)
{
    read_benchmark(state, [](Document const& d) { return bmp::DocumentIo::write(d, bmp_options(bmp::Encoding::rgb24)); },
        [](auto const& b) { return bmp::DocumentIo::read(b); });
}

// An 8-bit palette has at most 256 entries, while the smooth rows alone hold 250 reds times 84
// greens, 21,000 colours. This is the one benchmark here that replaces the default exact palette
// mode.
void BM_BmpWriteIndexed8Quantize(benchmark::State& state)
{
    write_benchmark(state, "bench_indexed8.bmp", [](Document const& d) {
        return bmp::DocumentIo::write(d, bmp_options(bmp::Encoding::indexed8, bmp::PaletteMode::quantize));
    });
}

void BM_TgaWriteRle(benchmark::State& state)
{
    write_benchmark(state, "bench_rle.tga", [](Document const& d) { return tga::DocumentIo::write(d); });
}

void BM_TgaReadRle(benchmark::State& state)
{
    read_benchmark(state, [](Document const& d) { return tga::DocumentIo::write(d); },
        [](auto const& b) { return tga::DocumentIo::read(b, nullptr); });
}

void BM_PcxWrite24(benchmark::State& state)
{
    write_benchmark(state, "bench_24.pcx", [](Document const& d) { return pcx::DocumentIo::write(d); });
}

void BM_PcxRead24(benchmark::State& state)
{
    read_benchmark(state, [](Document const& d) { return pcx::DocumentIo::write(d); },
        [](auto const& b) { return pcx::DocumentIo::read(b, nullptr); });
}

void BM_IlbmWrite(benchmark::State& state)
{
    write_benchmark(state, "bench.lbm", [](Document const& d) { return ilbm::DocumentIo::write(d); });
}

// The QImage wraps the picture's memory without copying it, which is valid because the static
// buffer outlives the image. The stride passed, width * 4 = 16,000 bytes, relies on rows being
// stored without padding.
void BM_DocumentFromQImage(benchmark::State& state)
{
    // The toolkit would otherwise copy the bytes on first access.
    QImage const image(picture().data().data(), width, height, width * 4, QImage::Format_RGBA8888);
    for (auto _ : state) {
        Document d = ui::document_from_qimage(image, "photo");
        benchmark::DoNotOptimize(d.layers().data());
    }
    state.SetBytesProcessed(state.iterations() * picture_bytes);
}

// None of these use UseRealTime, so MB/s is computed from CPU time, by default that of the
// benchmark's own thread; work a codec handed to other threads would not be counted.
BENCHMARK(BM_Memcpy48MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpWriteRgba32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpWriteRgba32Composited)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpReadRgba32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpWriteRgb24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpReadRgb24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpWriteIndexed8Quantize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaWriteRle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaReadRle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcxWrite24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcxRead24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IlbmWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentFromQImage)->Unit(benchmark::kMillisecond);

} // namespace

// Writing GIF and seven-size ICO files of a 4000 x 3000 picture, reading and
// writing a 20-layer Aseprite sprite of that size, and developing a synthetic
// 4000 x 3000 DNG, each beside the peer tool the issue names (ImageMagick
// convert on one thread, dcraw_emu) in the same run. The peers' times are net
// of loading their input (convert x.mpc null:).
#include "bench/formats/peer_timing.h"
#include "formats/aseprite/aseprite_document_io.h"
#include "formats/gif/gif_writer.h"
#include "formats/ico/ico_document_io.h"
#include "formats/raw/develop_session.h"
#include "render/flatten/indexed_flatten.h"
#include "tests/formats/raw/dng_test_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>

namespace {

// Each in-process benchmark prepares its input before the timing loop, so the loop measures the
// encode, decode or develop call, with DoNotOptimize keeping the result alive. The peer benchmarks
// hand shell commands to run_peer, which sets the iteration time itself, hence UseManualTime on
// their registrations. Both sides start from the same pixels: picture(0) feeds flat_document and
// magick_input, and large_dng feeds both raw benchmarks. The peers' files share one temporary
// folder, created on first use and kept until exit.
constexpr int width = 4000;
constexpr int height = 3000;

// A photo-like picture: smooth gradients with a little texture, opaque.
velmor::PixelBuffer picture(int seed)
{
    velmor::PixelBuffer pixels(width, height, velmor::PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        auto row = pixels.row(y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * 4;
            // The ramp runs from 0 to 254, each seed shifts it by 13, and the mask wraps the sum:
            // at x = 3999 with seed 1, 254 + 13 = 267 becomes 11.
            p[0] = static_cast<std::uint8_t>((x * 255 / width + seed * 13) & 0xFF);
            // The texture adds 0 to 7 from the low three bits of x ^ y; near the bottom edge 254 +
            // 7 = 261 wraps to 5.
            p[1] = static_cast<std::uint8_t>((y * 255 / height + ((x ^ y) & 7)) & 0xFF);
            // The wave stays within 28 to 228, so the conversion from double never leaves the
            // range of a byte. It repeats about every 628 steps of x + y.
            p[2] = static_cast<std::uint8_t>(128 + 100 * std::sin((x + y + seed) * 0.01));
            p[3] = 255;
        }
    }
    return pixels;
}

velmor::Document flat_document()
{
    velmor::Document document(width, height, velmor::PixelFormat::rgba8());
    document.add_pixel_layer("Picture", picture(0));
    return document;
}

struct Scratch {
    QTemporaryDir dir;
    std::string path(std::string const& name) const { return dir.path().toStdString() + "/" + name; }
};

Scratch& scratch()
{
    // Static because the paths are used by commands long after the call returns; QTemporaryDir
    // deletes the folder and its contents when it is destroyed.
    static Scratch s;
    return s;
}

// The benchmark picture as an ImageMagick cache file, written once.
std::string const& magick_input()
{
    // The initialiser runs on the first call only, before run_peer starts, so making and
    // converting the picture is never part of a timed command.
    static std::string const path = [] {
        std::string const pam = scratch().path("in.pam");
        velmor::PixelBuffer const pixels = picture(0);
        std::ofstream out(pam, std::ios::binary);
        // Raw samples follow the header directly, one byte per channel in RGBA order. The buffer
        // goes out in one write, so its rows must be contiguous: 4000 * 3000 * 4 = 48,000,000
        // bytes.
        out << "P7\nWIDTH " << width << "\nHEIGHT " << height << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        out.write(reinterpret_cast<char const*>(pixels.data().data()), static_cast<std::streamsize>(pixels.data().size()));
        // Closing flushes the stream; convert would otherwise find the end of the picture missing.
        out.close();
        std::string const mpc = scratch().path("in.mpc");
        std::system(("convert " + pam + " " + mpc + " >/dev/null 2>&1").c_str());
        return mpc;
    }();
    return path;
}

void BM_GifWrite(benchmark::State& state)
{
    velmor::Document const document = flat_document();
    for (auto _ : state) {
        auto bytes = velmor::gif::write(document);
        benchmark::DoNotOptimize(bytes.data());
    }
}
// The fixed count replaces the library's own search for an iteration count, which keeps these slow
// runs short.
BENCHMARK(BM_GifWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two halves of a GIF write: reducing to 256 colours, and the LZW stream.
void BM_GifQuantize(benchmark::State& state)
{
    velmor::Document const document = flat_document();
    for (auto _ : state) {
        auto image = velmor::indexed_flatten_quantized(document, 256, 128);
        benchmark::DoNotOptimize(image.indices.data());
    }
}
BENCHMARK(BM_GifQuantize)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GifEncodeIndices(benchmark::State& state)
{
    // Quantized once, outside the loop, so only the encoding is timed. Keep the arguments equal to
    // those in BM_GifQuantize, or the two halves describe different images.
    auto const image = velmor::indexed_flatten_quantized(flat_document(), 256, 128);
    for (auto _ : state) {
        auto bytes = velmor::gif::encode(image.width, image.height, image.palette, image.indices, image.transparent_index);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_GifEncodeIndices)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GifWrite_ImageMagickOneThread(benchmark::State& state)
{
    std::string const in = magick_input();
    // Both commands need the same input and thread limit, since run_peer subtracts the second time
    // from the first: 900 ms with a 200 ms load reports 700 ms.
    velmor::bench::run_peer(state, "convert", "convert -limit thread 1 " + in + " " + scratch().path("out.gif"),
                            "convert -limit thread 1 " + in + " null:");
}
BENCHMARK(BM_GifWrite_ImageMagickOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IcoWriteSevenSizesSmooth(benchmark::State& state)
{
    velmor::Document const document = flat_document();
    velmor::ico::WriteOptions options;
    options.nearest = false;
    for (auto _ : state) {
        auto bytes = velmor::ico::DocumentIo::write(document, options);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_IcoWriteSevenSizesSmooth)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IcoWrite_ImageMagickOneThread(benchmark::State& state)
{
    std::string const in = magick_input();
    // The size list makes convert do the scaling too. The baseline leaves it out, so resizing
    // stays in the reported time.
    velmor::bench::run_peer(state, "convert",
                            "convert -limit thread 1 " + in + " -define icon:auto-resize=16,24,32,48,64,128,256 " +
                                scratch().path("out.ico"),
                            "convert -limit thread 1 " + in + " null:");
}
BENCHMARK(BM_IcoWrite_ImageMagickOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

velmor::Document twenty_layer_sprite()
{
    velmor::Document document(width, height, velmor::PixelFormat::rgba8());
    // Seeds 0 to 19 give every layer different pixels. The raw pixels come to 20 * 48 MB = 960 MB.
    for (int i = 0; i < 20; ++i) {
        document.add_pixel_layer("Layer " + std::to_string(i), picture(i));
    }
    return document;
}

void BM_AsepriteWriteTwentyLayers(benchmark::State& state)
{
    velmor::Document const document = twenty_layer_sprite();
    for (auto _ : state) {
        auto bytes = velmor::aseprite::DocumentIo::write(document);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_AsepriteWriteTwentyLayers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AsepriteReadTwentyLayers(benchmark::State& state)
{
    // The input is our own writer's output, so a change in what it writes can move the read time
    // as well.
    auto const bytes = velmor::aseprite::DocumentIo::write(twenty_layer_sprite());
    for (auto _ : state) {
        // The document is destroyed at the end of each pass, so freeing its layers counts in the
        // time.
        velmor::Document document = velmor::aseprite::DocumentIo::read(bytes, nullptr);
        benchmark::DoNotOptimize(document.layers().data());
    }
}
BENCHMARK(BM_AsepriteReadTwentyLayers)->Unit(benchmark::kMillisecond)->Iterations(1);

std::vector<std::uint8_t> const& large_dng()
{
    static std::vector<std::uint8_t> const bytes = velmor::test::make_test_dng({width, height, "Velmor", "Bench", 4095});
    return bytes;
}

void BM_DevelopDng(benchmark::State& state)
{
    // The session is built once, so its constructor is untimed, while dcraw_emu opens its file
    // anew on every run.
    velmor::raw::DevelopSession session(large_dng());
    velmor::raw::DevelopParams params; // as shot, AHD, no auto brighten, sRGB curve
    for (auto _ : state) {
        auto image = session.develop(params);
        benchmark::DoNotOptimize(image.rgb.data());
    }
}
BENCHMARK(BM_DevelopDng)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DevelopDng_DcrawEmu(benchmark::State& state)
{
    std::string const path = scratch().path("bench.dng");
    {
        // The enclosing block ends the stream's life, which flushes the file before dcraw_emu
        // reads it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<char const*>(large_dng().data()), static_cast<std::streamsize>(large_dng().size()));
    }
    // The same settings: camera white balance, AHD, no auto brighten, the
    // sRGB curve, 16-bit sRGB output; written to a file as we build a buffer.
    velmor::bench::run_peer(state, "dcraw_emu",
                            "dcraw_emu -w -W -q 3 -o 1 -g 2.4 12.92 -6 -Z " + scratch().path("out.ppm") + " " + path, "");
}
// The empty baseline makes run_peer subtract 0, so unlike the convert times this one includes
// loading the input.
BENCHMARK(BM_DevelopDng_DcrawEmu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The two saves a person makes of one large layered document: File > Save as
// PSD and a full-size PNG export, side by side on an A3 poster at 300 ppi
// (3508 x 4961, about 17 Mpx) of eight overlapping layers. The PNG export
// includes the flatten, as the window's export does; so does the PSD save
// (its composite). Both write to /tmp through the atomic writer.
#include "core/model/document.h"
#include "formats/export/flat_image_export.h"
#include "formats/export/rgba_png.h"
#include "formats/psd/document_io.h"
#include "render/screen/document_render.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace velmor;

constexpr int poster_width = 3508;
constexpr int poster_height = 4961;

Document poster_document()
{
    Document document(poster_width, poster_height, PixelFormat::rgb8());
    for (int index = 0; index < 8; ++index) {
        int const width = poster_width - index * 200;
        int const height = poster_height / 2;
        PixelBuffer pixels(width, height, PixelFormat::rgba8());
        std::uint32_t noise = 977u + static_cast<std::uint32_t>(index);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = pixels.pixel(0, y);
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = row + x * 4;
                // Photographic texture on some bands, smooth gradients elsewhere.
                bool const textured = (y / 300 + index) % 3 == 0;
                noise = noise * 1664525u + 1013904223u;
                int const n = textured ? static_cast<int>(noise >> 27) : 0;
                p[0] = static_cast<std::uint8_t>(x / 14 + n + index * 20);
                p[1] = static_cast<std::uint8_t>(y / 10 + n);
                p[2] = static_cast<std::uint8_t>((x + y) / 30 + index * 9);
                p[3] = static_cast<std::uint8_t>(x < 60 ? x * 4 : 255);
            }
        }
        Layer& layer = document.add_pixel_layer("Layer " + std::to_string(index + 1),
            PixelBuffer(poster_width, poster_height, PixelFormat::rgb8()));
        layer.set_pixels(std::move(pixels));
        layer.set_bounds(Rect{index * 100, index * 300, width, height});
        layer.set_opacity(index % 2 == 0 ? 1.0f : 0.7f);
    }
    document.print_settings().horizontal_resolution = 300.0;
    document.print_settings().vertical_resolution = 300.0;
    return document;
}

Document const& shared_poster()
{
    static Document const document = poster_document();
    return document;
}

void BM_PosterPngExport(benchmark::State& state)
{
    Document const& document = shared_poster();
    QString const path = QStringLiteral("/tmp/velmor_poster_bench.png");
    for (auto _ : state) {
        ui::write_flat_image_file(document, path, QStringLiteral("png"), ui::ImageSaveOptions{});
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path.toStdString())) / 1e6;
}

void BM_PosterPsdSave(benchmark::State& state)
{
    Document const& document = shared_poster();
    std::filesystem::path const path = "/tmp/velmor_poster_bench.psd";
    for (auto _ : state) {
        psd::DocumentIo::write_layered_rgb8_file(document, path, psd::WriteOptions{});
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// The export's two halves apart: the flatten, and the encoding of its picture.
void BM_PosterFlatten(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui::qimage_from_document(shared_poster(), true));
    }
}

void BM_PosterPngEncode(benchmark::State& state)
{
    QImage const picture = ui::qimage_from_document(shared_poster(), true);
    for (auto _ : state) {
        std::optional<std::vector<std::uint8_t>> png = ui::encode_rgba_png(picture, int(state.range(0)));
        state.counters["file_MB"] = png ? static_cast<double>(png->size()) / 1e6 : 0.0;
        benchmark::DoNotOptimize(png);
    }
}

} // namespace

BENCHMARK(BM_PosterFlatten)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PosterPngEncode)->Arg(1)->Arg(3)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PosterPngExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PosterPsdSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

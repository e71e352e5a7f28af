// A 4000 x 3000 document of 10 shapes, each with a drop shadow, an outer glow,
// a stroke and a bevel, rendered to a screen image in bands on all cores:
// cold (every mask computed, as after an edit of every layer) and with the
// style masks already in the cache (a repaint).
#include "render/screen/document_render.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <thread>

namespace {

using namespace velmor;

constexpr int width = 4000;
constexpr int height = 3000;

// An anti-aliased ellipse filling a w x h layer.
PixelBuffer ellipse_pixels(int w, int h, std::uint8_t shade)
{
    PixelBuffer pixels(w, h, PixelFormat::rgba8());
    double const rx = w / 2.0;
    double const ry = h / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double const dx = (x + 0.5 - rx) / rx;
            double const dy = (y + 0.5 - ry) / ry;
            double const edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = shade;
            p[1] = std::uint8_t(255 - shade);
            p[2] = 128;
            p[3] = std::uint8_t(std::lround(std::clamp(edge + 0.5, 0.0, 1.0) * 255.0));
        }
    }
    return pixels;
}

LayerStyle four_effects()
{
    LayerStyle style;
    DropShadowEffect shadow;
    shadow.size = 12.0f;
    shadow.distance = 10.0f;
    OuterGlowEffect glow;
    glow.size = 15.0f;
    StrokeEffect stroke;
    stroke.size = 4.0f;
    BevelEffect bevel;
    bevel.size = 10.0f;
    style.drop_shadows = {shadow};
    style.outer_glows = {glow};
    style.strokes = {stroke};
    style.bevels = {bevel};
    return style;
}

Document styled_document()
{
    Document document(width, height, PixelFormat::rgba8());
    Layer background(1, "background", PixelBuffer(width, height, PixelFormat::rgba8()));
    for (std::uint8_t& byte : background.pixels().data()) {
        byte = 230;
    }
    document.add_layer(std::move(background));
    for (int i = 0; i < 10; ++i) {
        int const w = 900 + 40 * i;
        int const h = 700 + 30 * i;
        Layer shape(std::uint64_t(i + 2), "shape", ellipse_pixels(w, h, std::uint8_t(20 * i)));
        shape.set_bounds(Rect{(i % 4) * 900 + 60, (i / 4) * 900 + 80, w, h});
        shape.layer_style() = four_effects();
        document.add_layer(std::move(shape));
    }
    return document;
}

int all_cores()
{
    return render_detail::document_render_workers(width, height, std::thread::hardware_concurrency());
}

void count_pixels(benchmark::State& state)
{
    state.counters["Mpx/s"] = benchmark::Counter(double(width) * height * double(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate);
    state.counters["bands"] = all_cores();
}

void BM_StyledDocumentCold(benchmark::State& state)
{
    Document document = styled_document();
    QRect const whole(0, 0, width, height);
    for (auto _ : state) {
        state.PauseTiming();
        // A writable touch of every style renews its revision: no cached mask fits.
        for (Layer& layer : document.layers()) {
            layer.layer_style();
        }
        state.ResumeTiming();
        QImage const image = render_detail::render_document_rect_with_workers(document, whole, true, nullptr, all_cores());
        benchmark::DoNotOptimize(image.constBits());
    }
    count_pixels(state);
}
BENCHMARK(BM_StyledDocumentCold)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_StyledDocumentWarmCache(benchmark::State& state)
{
    Document const document = styled_document();
    QRect const whole(0, 0, width, height);
    render_detail::render_document_rect_with_workers(document, whole, true, nullptr, all_cores());
    for (auto _ : state) {
        QImage const image = render_detail::render_document_rect_with_workers(document, whole, true, nullptr, all_cores());
        benchmark::DoNotOptimize(image.constBits());
    }
    count_pixels(state);
}
BENCHMARK(BM_StyledDocumentWarmCache)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

// Text layer renders the editor repeats: a 600-character box of 12 lines at
// 36 pixels, once in ordinary layout and once in Photoshop layout (the live
// preview renders one per keystroke), and a warped text of about 2000 by 400
// pixels (Warp Text's live preview renders one per slider step). Goals: 15 ms
// a box, 150 ms a warp.
#include "ui/text/text_rasterizer.h"
#include "ui/text/text_warp_render.h"

#include "bench/ui/support/bench_application.h"

#include <QFont>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Twelve lines of 50 characters each (line feeds included): 600 characters.
QString twelve_line_text()
{
    QString const line = QStringLiteral("The quick brown fox jumps over the lazy dog, 0123");
    QStringList lines;
    for (int i = 0; i < 12; ++i) {
        lines.push_back(line);
    }
    QString text = lines.join(QLatin1Char('\n'));
    text.append(QString(600 - text.size(), QLatin1Char('.')));
    return text;
}

TextLayerData box_text(bool photoshop)
{
    bench::application();
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    TextLayerData data;
    data.text = twelve_line_text();
    data.font_family = QStringLiteral("DejaVu Sans");
    data.size = 36;
    data.box_flow = true;
    data.box_width = 1100;
    data.box_height = 12 * 44;
    data.photoshop_layout = photoshop;
    data.runs = QStringLiteral("v2\n0\t600\t36\t0\t0\t#202020\tDejaVu%20Sans\t43.2");
    data.paragraph_runs = QStringLiteral("v1\n0\t600\tleft");
    return data;
}

void render_box_text(benchmark::State& state, bool photoshop)
{
    TextLayerData const data = box_text(photoshop);
    QRectF rect;
    for (auto _ : state) {
        RenderedTextPixels rendered = render_text_layer_pixels(data, data.color, data.layout_width,
            data.paragraph_runs, data.runs, std::nullopt, 1.0, 1.0, QTransform());
        benchmark::DoNotOptimize(rendered.pixels.data().data());
        rect = rendered.rect;
    }
    state.counters["width"] = rect.width();
    state.counters["height"] = rect.height();
}

void BM_BoxText600CharactersOrdinaryLayout(benchmark::State& state)
{
    render_box_text(state, false);
}
BENCHMARK(BM_BoxText600CharactersOrdinaryLayout)->Unit(benchmark::kMillisecond);

void BM_BoxText600CharactersPhotoshopLayout(benchmark::State& state)
{
    render_box_text(state, true);
}
BENCHMARK(BM_BoxText600CharactersPhotoshopLayout)->Unit(benchmark::kMillisecond);

// One line at 330 pixels: about 2000 by 400 pixels flat.
TextLayerData warped_bench_text()
{
    bench::application();
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    TextLayerData data;
    data.text = QStringLiteral("Warped");
    data.font_family = QStringLiteral("DejaVu Sans");
    data.size = 330;
    return data;
}

// `new_text`: every warp is of another text, so none samples the flat render
// the one before it kept (as on the first preview of a Warp Text session).
void render_warped_text(benchmark::State& state, bool new_text)
{
    TextLayerData data = warped_bench_text();
    RenderedTextPixels const flat = render_text_layer_pixels(
        data, data.color, data.layout_width, {}, {}, std::nullopt, 1.0, 1.0, QTransform());
    state.counters["flat_width"] = flat.rect.width();
    state.counters["flat_height"] = flat.rect.height();
    TextWarp warp;
    warp.style = "warpArc";
    warp.bend = 50.0;
    int step = 0;
    for (auto _ : state) {
        if (new_text) {
            data.text = (step++ % 2 == 0) ? QStringLiteral("Warpeb") : QStringLiteral("Warped");
        }
        TextWarp in = warp;
        TextWarp out;
        auto raster = render_warped_text_layer_pixels(data, in, QTransform::fromTranslate(100, 100), out);
        benchmark::DoNotOptimize(raster);
    }
}

// One text warped again and again, as the Warp Text preview does for every
// slider step.
void BM_WarpedText2000x400(benchmark::State& state)
{
    render_warped_text(state, false);
}
BENCHMARK(BM_WarpedText2000x400)->Unit(benchmark::kMillisecond);
// The resampling runs on worker threads: this counts their time as well.
BENCHMARK(BM_WarpedText2000x400)->Name("BM_WarpedText2000x400AllThreads")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_WarpedText2000x400NewText(benchmark::State& state)
{
    render_warped_text(state, true);
}
BENCHMARK(BM_WarpedText2000x400NewText)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

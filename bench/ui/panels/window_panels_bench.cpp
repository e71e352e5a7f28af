// The window's own refreshes after a command: the Channels panel of a
// 4000 x 3000 document with 20 saved channels of which one changed, and the
// Properties dock of a 200-layer document.
#include "ui/main_window/main_window.h"

#include "bench/ui/support/bench_application.h"
#include "ui/canvas/canvas_widget.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::bench::application;

void BM_WindowRefreshChannelPanel20ChannelsOneChanged(benchmark::State& state)
{
    application();
    MainWindow window;
    Document document(4000, 3000, PixelFormat::rgb8());
    document.add_pixel_layer("Layer 1", PixelBuffer(4000, 3000, PixelFormat::rgba8()));
    for (int index = 0; index < 20; ++index) {
        PixelBuffer pixels(4000, 3000, PixelFormat::gray8());
        pixels.clear(static_cast<std::uint8_t>(index * 10));
        document.add_channel(DocumentChannel(document.allocate_channel_id(), "Alpha " + std::to_string(index + 1),
            DocumentChannelKind::alpha, std::move(pixels)));
    }
    window.add_document_session(std::move(document), "Channels", {});
    std::uint64_t const edited = window.document().channels()[7].id();
    window.set_channel_edit_target(ChannelPanel::Alpha, edited, false, false);
    for (auto _ : state) {
        window.document().find_channel(edited)->mark_changed();
        window.refresh_channel_panel();
    }
}
BENCHMARK(BM_WindowRefreshChannelPanel20ChannelsOneChanged)->Unit(benchmark::kMillisecond);

void BM_WindowRefreshDocumentInfo200Layers(benchmark::State& state)
{
    application();
    MainWindow window;
    Document document(2000, 1500, PixelFormat::rgb8());
    for (int index = 0; index < 200; ++index) {
        document.add_layer(Layer(document.allocate_layer_id(), "Layer " + std::to_string(index + 1),
            PixelBuffer(64, 64, PixelFormat::rgba8())));
    }
    unsigned long long const top = document.layers().back().id();
    document.set_active_layer(top);
    window.add_document_session(std::move(document), "Layers", {});
    for (auto _ : state) {
        window.refresh_document_info();
    }
}
BENCHMARK(BM_WindowRefreshDocumentInfo200Layers)->Unit(benchmark::kMicrosecond);

} // namespace

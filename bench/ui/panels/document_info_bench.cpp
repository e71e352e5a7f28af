// The Properties texts of a 200-layer document, rebuilt and written into the
// dock's labels as after every command.
#include "ui/panels/info/properties_panel.h"

#include "bench/ui/support/bench_application.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::bench::application;

// Twenty folders of nine layers plus twenty loose layers; the active layer
// sits in the last folder, below a position lock.
Document two_hundred_layers()
{
    Document document(2000, 1500, PixelFormat::rgb8());
    unsigned long long active = 0;
    for (int folder = 0; folder < 20; ++folder) {
        Layer group(document.allocate_layer_id(), "Folder " + std::to_string(folder), LayerKind::group);
        group.set_lock_flags(folder == 19 ? 4U : 0U);
        for (int index = 0; index < 9; ++index) {
            Layer layer(document.allocate_layer_id(), "Layer", PixelBuffer(64, 64, PixelFormat::rgba8()));
            layer.layer_style().drop_shadows.resize(index % 2);
            active = layer.id();
            group.add_child(std::move(layer));
        }
        document.add_layer(std::move(group));
        document.add_layer(Layer(document.allocate_layer_id(), "Loose", PixelBuffer(64, 64, PixelFormat::rgba8())));
    }
    document.set_active_layer(active);
    return document;
}

void BM_RefreshDocumentInfo200Layers(benchmark::State& state)
{
    application();
    Document const document = two_hundred_layers();
    std::unique_ptr<QWidget> panel(create_properties_panel(nullptr));
    DocumentInfoContext context;
    context.zoom = 0.5;
    context.tool = ToolInfoState{CanvasTool::Brush};
    for (auto _ : state) {
        apply_document_info_texts(panel.get(), build_document_info_texts(&document, context));
    }
}
BENCHMARK(BM_RefreshDocumentInfo200Layers)->Unit(benchmark::kMicrosecond);

} // namespace

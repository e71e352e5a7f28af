// The tile preview's change probe, run every 150 ms, over a document of 200
// layers (a quarter of them inside groups).
#include "core/model/document_change_probe.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velmor;

// Builds one fixed document and times repeated probes of it, with no edit in between, so each
// iteration sees identical content. The pixel layers are 1 x 1, which keeps the setup small.
Document probe_bench_document()
{
    Document document(64, 64, PixelFormat::rgba8());
    for (int group_index = 0; group_index < 10; ++group_index) {
        Layer group(document.allocate_layer_id(), "Group", LayerKind::group);
        for (int i = 0; i < 5; ++i) {
            group.add_child(Layer(document.allocate_layer_id(), "Child", PixelBuffer(1, 1, PixelFormat::rgba8())));
        }
        document.add_layer(group);
    }
    // The ten groups already count towards 150, so this adds 140 layers; with the 50 children the
    // total is 200.
    while (document.layers().size() < 150) {
        document.add_layer(Layer(document.allocate_layer_id(), "Layer", PixelBuffer(1, 1, PixelFormat::rgba8())));
    }
    return document;
}

void BM_DocumentChangeProbe200Layers(benchmark::State& state)
{
    Document const document = probe_bench_document();
    for (auto _ : state) {
        benchmark::DoNotOptimize(document_change_probe(&document));
    }
}
BENCHMARK(BM_DocumentChangeProbe200Layers)->Unit(benchmark::kMicrosecond);

} // namespace

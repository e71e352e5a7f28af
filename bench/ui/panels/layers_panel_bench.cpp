// The Layers panel at a large document's size: 200 layers (2000 x 2000 pixel
// layers sharing one buffer, folders, text and adjustment layers). A rebuild
// after one property change, a rebuild for another document (a tab switch),
// the thumbnail refresh with every layer and with one layer changed, and the
// rows after a dropped layer moved. Then a document of 40 layers under the
// window's own style sheet, as the panel sits in the window: a tab switch
// there rebuilds every row, and polishing the rows is most of its cost.
#include "ui/panels/layers/layer_list_rows.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/panels/layers/layer_thumbnails.h"
#include "ui/main_window/frame/window_style_sheet.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"

#include "bench/ui/support/bench_application.h"

#include <benchmark/benchmark.h>

#include <QVBoxLayout>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Ids run on from first_id without gaps, a folder taking one before its eight children, so 1 gives
// 1 to 200 and 100000 gives 100000 to 100199. Two documents whose ranges do not overlap have no
// layer id in common.
Document two_hundred_layers(unsigned long long first_id)
{
    Document document(2000, 2000, PixelFormat::rgba8());
    PixelBuffer shared(2000, 2000, PixelFormat::rgba8());
    shared.clear(128);
    unsigned long long id = first_id;
    // Slots used so far, folders included: each of the 20 folder rounds takes 8 + 1, which reaches
    // 180, and the last loop fills the remaining 20.
    int made = 0;
    auto next_leaf = [&]() {
        // The slot number picks the kind: a last digit of 8 gives text, 9 an adjustment, the rest
        // pixels. Names use the count after the increment, so slot 9 becomes "Levels 10". The
        // first folder holds slots 0 to 7, all pixel layers; the second holds 9 to 16 and starts
        // with an adjustment.
        int const kind = made++ % 10;
        if (kind == 8) {
            Layer text(id++, "Title " + std::to_string(made), LayerKind::text);
            text.metadata()[layer_text_key] = "Title";
            return text;
        }
        if (kind == 9) {
            Layer adjustment(id++, "Levels " + std::to_string(made), LayerKind::adjustment);
            configure_adjustment_layer(adjustment, AdjustmentSettings{});
            return adjustment;
        }
        Layer layer(id++, "Layer " + std::to_string(made), shared);
        layer.set_opacity(0.8f);
        return layer;
    };
    // 20 folders of 8 layers, and 20 loose layers: 200 in all.
    for (int f = 0; f < 20; ++f) {
        Layer folder(id++, "Folder " + std::to_string(f + 1), LayerKind::group);
        for (int i = 0; i < 8; ++i) {
            folder.add_child(next_leaf());
        }
        document.add_layer(std::move(folder));
        // The folder's own slot. Without it the loop below would start at 160 and add 40 loose
        // layers.
        ++made;
    }
    while (made < 200) {
        document.add_layer(next_leaf());
    }
    // The last layer takes slot 199, so the active one is an adjustment, "Levels 200".
    document.set_active_layer(document.layers().back().id());
    return document;
}

// A shown list together with the cache and collapsed set its rebuilds use, so thumbnails made in
// one rebuild are still there for the next.
struct Panel {
    std::unique_ptr<LayerListWidget> list;
    LayerThumbnailCache cache;
    std::set<unsigned long long> collapsed;

    Panel()
    {
        // Qt needs its application object before a widget is constructed, so the list is made in
        // the body after this call, not in an initialiser.
        velmor::bench::application();
        list = std::make_unique<LayerListWidget>(nullptr);
        configure_layer_list(list.get());
        list->resize(320, 900);
        list->show();
    }

    void rebuild(Document const& document)
    {
        LayerListRebuildInputs inputs;
        inputs.document = &document;
        inputs.collapsed_groups = &collapsed;
        // Both callbacks capture this, so the Panel must stay alive and at its address for as long
        // as they can be called.
        inputs.callbacks.content_thumbnail = [this](Layer const& layer) { return cache.content(layer); };
        inputs.callbacks.mask_thumbnail = [this](Layer const& layer) { return cache.mask(layer); };
        rebuild_layer_list_rows(list.get(), inputs);
    }
};

using velmor::bench::application;

void BM_RefreshLayerListAfterPropertyChange(benchmark::State& state)
{
    Panel panel;
    Document document = two_hundred_layers(1);
    panel.rebuild(document);
    // The pointer stays valid through the loop because only the opacity changes; no layer is
    // added, removed or moved.
    Layer* layer = document.find_layer(document.layers().back().id());
    float opacity = 0.5f;
    for (auto _ : state) {
        // The equality test is exact because the value is only ever one of these two literals. The
        // first pass sets 0.6, the next 0.5, so each rebuild follows a real change.
        opacity = opacity == 0.5f ? 0.6f : 0.5f;
        layer->set_opacity(opacity);
        panel.rebuild(document);
    }
    state.counters["rows"] = panel.list->count();
}
BENCHMARK(BM_RefreshLayerListAfterPropertyChange)->Unit(benchmark::kMillisecond);

void BM_RefreshLayerListAfterTabSwitch(benchmark::State& state)
{
    Panel panel;
    Document const first = two_hundred_layers(1);
    Document const second = two_hundred_layers(100000);
    panel.rebuild(first);
    panel.rebuild(second); // thumbnails of both cached, as after a first visit
    bool flip = false;
    for (auto _ : state) {
        // The list holds the second document when the loop starts, so flipping first makes the
        // first timed pass a switch as well.
        flip = !flip;
        panel.rebuild(flip ? first : second);
    }
}
BENCHMARK(BM_RefreshLayerListAfterTabSwitch)->Unit(benchmark::kMillisecond);

void BM_RefreshLayerThumbnails(benchmark::State& state)
{
    bool const all_changed = state.range(0) != 0;
    Panel panel;
    Document document = two_hundred_layers(1);
    panel.rebuild(document);
    std::vector<unsigned long long> ids;
    // Ids are read from the rows, so each layer changed below is one that has a row to refresh.
    for (int row = 0; row < panel.list->count(); ++row) {
        ids.push_back(panel.list->item(row)->data(layer_id_role).toULongLong());
    }
    int tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A metadata write moves the content revision without copying pixels.
        for (std::size_t n = 0; n < (all_changed ? ids.size() : 1); ++n) {
            document.find_layer(ids[n])->metadata()["bench.tick"] = std::to_string(++tick);
        }
        state.ResumeTiming();
        LayerThumbnailRefreshCounts const counts = refresh_layer_row_thumbnails(panel.list.get(), document, panel.cache);
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_RefreshLayerThumbnails)->Arg(1)->Arg(0)->ArgNames({"all_changed"})->Unit(benchmark::kMillisecond);

void BM_LayerRowsAfterDropReorder(benchmark::State& state)
{
    Panel panel;
    Document document = two_hundred_layers(1);
    panel.rebuild(document);
    // Ids are kept, not pointers: the loop replaces the document's whole layer vector, which would
    // leave pointers into the old one dangling.
    unsigned long long const bottom = document.layers().front().id();
    unsigned long long const top = document.layers().back().id();
    bool up = true;
    for (auto _ : state) {
        LayerDropRequest request;
        request.layer_ids = {up ? bottom : top};
        request.target_layer_id = up ? top : bottom;
        request.position = up ? LayerDropPosition::above : LayerDropPosition::below;
        // The request is applied to a copy that then replaces the document's layers, so the timing
        // covers the copy and the move as well as the rebuild.
        std::vector<Layer> moved = document.layers();
        move_layers_for_drop(moved, request);
        document.layers() = std::move(moved);
        panel.rebuild(document);
        up = !up;
    }
}
BENCHMARK(BM_LayerRowsAfterDropReorder)->Unit(benchmark::kMillisecond);

// Folders draw ids from the same run as layers, so 44 are used: 1 to 44, or 100000 to 100043.
Document forty_layers(unsigned long long first_id)
{
    Document document(1200, 800, PixelFormat::rgba8());
    PixelBuffer shared(1200, 800, PixelFormat::rgba8());
    shared.clear(96);
    unsigned long long id = first_id;
    // 4 folders of 6 layers and 16 loose layers: 40 rows.
    for (int f = 0; f < 4; ++f) {
        Layer folder(id++, "Folder " + std::to_string(f + 1), LayerKind::group);
        for (int i = 0; i < 6; ++i) {
            folder.add_child(Layer(id++, "Part " + std::to_string(i + 1), shared));
        }
        document.add_layer(std::move(folder));
    }
    for (int i = 0; i < 16; ++i) {
        Layer layer(id++, "Layer " + std::to_string(i + 1), shared);
        layer.set_opacity(0.75f);
        document.add_layer(std::move(layer));
    }
    document.set_active_layer(document.layers().back().id());
    return document;
}

void BM_RebuildLayerRowsForOtherDocumentInWindow(benchmark::State& state)
{
    velmor::bench::application();
    QWidget window;
    // Set before the list exists; a Qt style sheet also applies to child widgets, so the rows are
    // styled by it. The window owns the list and deletes it.
    window.setStyleSheet(main_window_style_sheet());
    auto* layout = new QVBoxLayout(&window);
    auto* list = new LayerListWidget(&window);
    configure_layer_list(list);
    layout->addWidget(list);
    window.resize(320, 900);
    window.show();
    LayerThumbnailCache cache;
    std::set<unsigned long long> collapsed;
    Document const first = forty_layers(1);
    Document const second = forty_layers(100000);
    // Same inputs as Panel::rebuild, but for a list that lives inside the styled window.
    auto rebuild = [&](Document const& document) {
        LayerListRebuildInputs inputs;
        inputs.document = &document;
        inputs.collapsed_groups = &collapsed;
        inputs.callbacks.content_thumbnail = [&cache](Layer const& layer) { return cache.content(layer); };
        inputs.callbacks.mask_thumbnail = [&cache](Layer const& layer) { return cache.mask(layer); };
        rebuild_layer_list_rows(list, inputs);
    };
    rebuild(first);
    rebuild(second); // thumbnails of both cached, as after a first visit
    bool flip = false;
    // The loop never returns to Qt's event loop, so deferred deletions have to be sent by hand or
    // old rows would pile up. That happens inside the timing, so removing the old rows counts
    // towards the switch.
    for (auto _ : state) {
        flip = !flip;
        rebuild(flip ? first : second);
        // Deleted rows go at the next event loop turn, as between two tab
        // switches in the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["rows"] = list->count();
}
BENCHMARK(BM_RebuildLayerRowsForOtherDocumentInWindow)->Unit(benchmark::kMillisecond);

} // namespace

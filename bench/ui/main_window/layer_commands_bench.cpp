// The Layers panel inside the window, with the window's style sheet: a
// rebuild after a property change, the rebuild after a tab switch, and a
// dropped layer from the drop to the rebuilt rows (undo snapshot included,
// the canvas's repaint not: it runs later on its own).
#include "ui/main_window/main_window.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_metadata_flags.h"
#include "ui/panels/layers/layer_id_payload.h"
#include "ui/panels/layers/layer_list_widget.h"

#include "bench/ui/support/bench_application.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

Document two_hundred_layers()
{
    Document document(2000, 2000, PixelFormat::rgba8());
    PixelBuffer shared(2000, 2000, PixelFormat::rgba8());
    shared.clear(128);
    unsigned long long id = 1;
    int made = 0;
    auto leaf = [&]() {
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
        return Layer(id++, "Layer " + std::to_string(made), shared);
    };
    for (int f = 0; f < 20; ++f) {
        Layer folder(id++, "Folder " + std::to_string(f + 1), LayerKind::group);
        for (int i = 0; i < 8; ++i) {
            folder.add_child(leaf());
        }
        document.add_layer(std::move(folder));
        ++made;
    }
    while (made < 200) {
        document.add_layer(leaf());
    }
    document.set_active_layer(document.layers().back().id());
    return document;
}

MainWindow& window_with_two_documents()
{
    velmor::bench::application();
    static MainWindow* window = [] {
        auto* made = new MainWindow;
        made->resize(1400, 1000);
        made->show();
        made->add_document_session(two_hundred_layers(), QStringLiteral("A"), QString());
        made->add_document_session(two_hundred_layers(), QStringLiteral("B"), QString());
        QCoreApplication::processEvents();
        return made;
    }();
    return *window;
}

// Lets the canvas finish the render of a document just brought to the front,
// so that its first picture is not counted as part of a layer command.
void settle()
{
    for (int turn = 0; turn < 40; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
        QThread::msleep(10);
    }
}

void BM_WindowRefreshLayerListAfterPropertyChange(benchmark::State& state)
{
    MainWindow& window = window_with_two_documents();
    window.refresh_layer_list();
    Layer* layer = window.document().find_layer(*window.document().active_layer_id());
    float opacity = 0.5f;
    for (auto _ : state) {
        opacity = opacity == 0.5f ? 0.6f : 0.5f;
        layer->set_opacity(opacity);
        window.refresh_layer_list();
    }
}
BENCHMARK(BM_WindowRefreshLayerListAfterPropertyChange)->Unit(benchmark::kMillisecond);

void BM_WindowRefreshLayerListAfterTabSwitch(benchmark::State& state)
{
    MainWindow& window = window_with_two_documents();
    int tab = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tab = 1 - tab;
        window.activate_document_session(*window.sessions()[static_cast<std::size_t>(tab + 1)]);
        state.ResumeTiming();
        window.refresh_layer_list();
    }
}
BENCHMARK(BM_WindowRefreshLayerListAfterTabSwitch)->Unit(benchmark::kMillisecond);

void BM_WindowDropReorderOfOneLayer(benchmark::State& state)
{
    MainWindow& window = window_with_two_documents();
    window.refresh_layer_list();
    settle();
    LayerListWidget* list = window.layer_list();
    for (auto _ : state) {
        state.PauseTiming();
        // The top row goes one row down and back again.
        std::uint64_t const top = list->item(0)->data(layer_id_role).toULongLong();
        QRect const second = list->visualItemRect(list->item(1));
        QMimeData data;
        data.setData(layer_ids_mime_type, QByteArray::number(static_cast<qulonglong>(top)));
        data.setData(layer_drag_source_mime_type, list->drag_source_token());
        QPoint const at(150, second.bottom() - 2);
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        // Paints owed so far (the drag's preview, the last rebuild, the
        // canvas) are flushed here, so the snapshot's wait does not run them.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
        window.handle_layer_drop();
        state.PauseTiming();
        // The drop's own queued notice finds its request taken.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowDropReorderOfOneLayer)->Unit(benchmark::kMillisecond);

} // namespace

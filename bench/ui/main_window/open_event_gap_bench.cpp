// Opening a large file must never freeze the window: the load runs on its own
// thread while the window keeps handling events, so the longest stretch
// without an event pass stays near one 15 ms wait slice even for a 100 MB
// PNG. The gap is measured by a zero-interval timer that notes the time
// between its firings; it is reported as the "gap_ms" counter (the goal is
// below 20 ms), the wall time is the whole open.
#include "bench/ui/support/bench_application.h"
#include "ui/main_window/files/document_loading.h"
#include "ui/main_window/files/image_reader_limit.h"
#include "ui/main_window/files/open_progress.h"
#include "ui/main_window/main_window.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>

namespace {

// A 5000 x 5000 RGBA picture of noise, stored without compression: about
// 100 MB on disk and 100 MB decoded.
QString const& large_png_path()
{
    static QTemporaryDir folder;
    static QString const path = [] {
        QString const file = folder.filePath("large.png");
        QImage image(5000, 5000, QImage::Format_RGBA8888);
        std::mt19937 random(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                row[x] = random() | 0xff000000u;
            }
        }
        image.save(file, "PNG", 100);
        return file;
    }();
    return path;
}

// The longest stretch, in milliseconds, between two firings of a
// zero-interval timer while `open` runs.
double longest_event_gap_ms(std::function<void()> const& open)
{
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 gap = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        qint64 const now = clock.nsecsElapsed();
        if (last >= 0) {
            gap = std::max(gap, now - last);
        }
        last = now;
    });
    clock.start();
    ticker.start();
    open();
    ticker.stop();
    return static_cast<double>(gap) / 1e6;
}

void BM_LongestEventGapWhileALargePngOpens(benchmark::State& state)
{
    velmor::bench::application();
    velmor::ui::raise_image_reader_allocation_limit();
    QString const path = large_png_path();
    QMainWindow window;
    window.show();
    double longest_ms = 0;
    for (auto _ : state) {
        longest_ms = std::max(longest_ms, longest_event_gap_ms([&] {
            velmor::ui::OpenDocumentResult result =
                velmor::ui::load_behind_busy_dialog(&window, path, &velmor::ui::load_document_for_open);
            benchmark::DoNotOptimize(result.document.width());
        }));
    }
    state.counters["gap_ms"] = longest_ms;
}
BENCHMARK(BM_LongestEventGapWhileALargePngOpens)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same through the window's own open: the load, then the new session
// with its tab and canvas, the history and the recent lists.
void BM_LongestEventGapWhileTheWindowOpensALargePng(benchmark::State& state)
{
    velmor::bench::application();
    velmor::ui::raise_image_reader_allocation_limit();
    QString const path = large_png_path();
    velmor::ui::MainWindow window;
    window.show();
    double longest_ms = 0;
    for (auto _ : state) {
        longest_ms = std::max(longest_ms,
            longest_event_gap_ms([&] { benchmark::DoNotOptimize(window.open_document_path(path)); }));
        state.PauseTiming();
        window.close_active_document();
        state.ResumeTiming();
    }
    state.counters["gap_ms"] = longest_ms;
}
BENCHMARK(BM_LongestEventGapWhileTheWindowOpensALargePng)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

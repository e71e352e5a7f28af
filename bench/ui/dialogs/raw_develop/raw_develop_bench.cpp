// The camera raw develop dialog's preview on a 6000 x 4000 test DNG: one
// half-size preview job on the kept session (goal below 500 ms); the first
// job, which also reads and unpacks the file, beside dcraw_emu -h doing the
// same; and the window's longest stall while ten preview requests arrive in
// the running dialog, measured as the largest gap between the ticks of a
// 5 ms timer (reported as "gap_ms", goal at most 16 ms), beside the same
// ticks of an idle event loop as long, which is what the shared machine's
// scheduling alone gives.
#include "bench/formats/peer_timing.h"
#include "bench/ui/support/bench_application.h"
#include "tests/formats/raw/dng_test_file.h"
#include "ui/dialogs/raw_develop/raw_develop_dialog.h"
#include "ui/dialogs/raw_develop/raw_preview_jobs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

QTemporaryDir& raw_bench_folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString const& large_dng_path()
{
    static QString const path = [] {
        QString const file = raw_bench_folder().filePath("large.dng");
        std::vector<std::uint8_t> const bytes = velmor::test::make_test_dng({6000, 4000, "Velmor", "Bench", 4095});
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return file;
    }();
    return path;
}

velmor::raw::DevelopParams preview_params()
{
    velmor::raw::DevelopParams params;
    params.half_size = true;
    return params;
}

// One preview job over the state; false (the benchmark told why) on failure.
bool time_preview_job(benchmark::State& state, std::shared_ptr<velmor::ui::RawPreviewState> const& jobs)
{
    velmor::ui::RawDevelopJobReport report = velmor::ui::run_raw_develop_job(jobs, {1, preview_params(), false});
    if (!report.error.isEmpty()) {
        state.SkipWithError(report.error.toStdString().c_str());
        return false;
    }
    benchmark::DoNotOptimize(report.image.constBits());
    return true;
}

std::shared_ptr<velmor::ui::RawPreviewState> large_dng_jobs()
{
    auto jobs = std::make_shared<velmor::ui::RawPreviewState>();
    jobs->path = large_dng_path();
    return jobs;
}

void BM_RawHalfSizePreviewJob(benchmark::State& state)
{
    velmor::bench::application();
    auto const jobs = large_dng_jobs();
    velmor::ui::run_raw_develop_job(jobs, {1, preview_params(), false}); // opens and unpacks once, as the dialog does
    for (auto _ : state) {
        if (!time_preview_job(state, jobs)) {
            return;
        }
    }
}
BENCHMARK(BM_RawHalfSizePreviewJob)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first job of a dialog: reading and unpacking the file as well, which is
// what the peer's run does too.
void BM_RawFirstHalfSizePreviewJob(benchmark::State& state)
{
    velmor::bench::application();
    for (auto _ : state) {
        if (!time_preview_job(state, large_dng_jobs())) {
            return;
        }
    }
}
BENCHMARK(BM_RawFirstHalfSizePreviewJob)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawHalfSizeDevelop_DcrawEmu(benchmark::State& state)
{
    std::string const out = raw_bench_folder().filePath("half.ppm").toStdString();
    velmor::bench::run_peer(state, "dcraw_emu",
        "dcraw_emu -h -w -W -q 3 -o 1 -g 2.4 12.92 -6 -Z " + out + " " + large_dng_path().toStdString(), "");
}
BENCHMARK(BM_RawHalfSizeDevelop_DcrawEmu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Ten exposure changes, each after the previous preview has been requested
// (more than the 200 ms debounce apart), while the dialog shows its previews.
void BM_RawDialogGuiGapWhileTenRequestsArrive(benchmark::State& state)
{
    QApplication& application = velmor::bench::application();
    (void)application;
    QString const path = large_dng_path();
    double worst_gap_ms = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = -1;
        qint64 gap = 0;
        int changes = 0;
        bool measuring = false;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(5);
        QTimer driver;
        driver.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            qint64 const now = clock.nsecsElapsed();
            if (measuring && last >= 0) {
                gap = std::max(gap, now - last);
            }
            last = now;
        });
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QDialog* dialog = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("rawDevelopDialog") && widget->isVisible()) {
                    dialog = static_cast<QDialog*>(widget);
                }
            }
            if (dialog == nullptr) {
                return;
            }
            auto* status = dialog->findChild<QLabel*>("rawDevelopStatus");
            int const requests = dialog->property("previewRequestCount").toInt();
            if (!measuring) {
                // From the first preview on: opening the file is not a request.
                if (status->text().isEmpty() && requests == 1) {
                    measuring = true;
                    clock.start();
                    last = -1;
                }
                return;
            }
            if (changes == 10) {
                if (requests == 11 && status->text().isEmpty()) {
                    driver.stop();
                    dialog->reject();
                }
                return;
            }
            if (requests == changes + 1 && clock.elapsed() > (changes + 1) * 250) {
                ++changes;
                dialog->findChild<QSlider*>("rawExposureSlider")->setValue(changes * 10);
            }
        });
        ticker.start();
        driver.start();
        velmor::ui::run_raw_develop_dialog(nullptr, path);
        worst_gap_ms = std::max(worst_gap_ms, gap / 1e6);
    }
    state.counters["gap_ms"] = worst_gap_ms;
}
BENCHMARK(BM_RawDialogGuiGapWhileTenRequestsArrive)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleEventLoopGap(benchmark::State& state)
{
    velmor::bench::application();
    double worst_gap_ms = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = -1;
        qint64 gap = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(5);
        QEventLoop loop;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            qint64 const now = clock.nsecsElapsed();
            if (last >= 0) {
                gap = std::max(gap, now - last);
            }
            last = now;
            if (clock.elapsed() > 3000) {
                loop.quit();
            }
        });
        ticker.start();
        loop.exec();
        worst_gap_ms = std::max(worst_gap_ms, gap / 1e6);
    }
    state.counters["gap_ms"] = worst_gap_ms;
}
BENCHMARK(BM_IdleEventLoopGap)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

/*
 * Runs the stress scenario against a live window and fills one report with the results. run()
 * records the machine facts, opens a progress dialog and calls the phases in a fixed order, and
 * run_step times one piece of work and stores its result. The two share state through members:
 * settle() sets the time-out flag and the input senders raise the input count, and run_step resets
 * both before the work and reads them after it. Cancelling sets a flag that turns later steps into
 * no-ops, so the phases need no unwinding.
 */
#include "ui/main_window/stress/stress_test_runner.h"

#include "core/model/document.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/stress/stress_geometry.h"
#include "ui/main_window/stress/stress_machine_facts.h"
#include "ui/main_window/stress/stress_steps.h"
#include "ui/shell/dialogs/dialog_position.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QProgressDialog>
#include <QScreen>
#include <QSysInfo>
#include <QThread>

#include <QPointer>

#include <cmath>
#include <exception>
#include <memory>

namespace velmor::ui {

namespace {

// The limit for one settle() call, not for a whole step, which may settle several times.
constexpr int stress_settle_timeout_ms = 30000;

RenderCacheDiagnostics stress_diag_increase(RenderCacheDiagnostics const& before, RenderCacheDiagnostics const& after)
{
    // A counter that went down belongs to a canvas made during the step: its
    // whole count is the step's.
    auto increase = [](auto b, auto a) { return a < b ? a : a - b; };
    // Copied field by field, so a new counter in RenderCacheDiagnostics needs its own line here to
    // reach the report. Counts of 120 before and 150 after give 30; 120 before and 8 after give 8.
    RenderCacheDiagnostics d;
    d.full_refreshes = increase(before.full_refreshes, after.full_refreshes);
    d.partial_patches = increase(before.partial_patches, after.partial_patches);
    d.move_precommit_patches = increase(before.move_precommit_patches, after.move_precommit_patches);
    d.forced_refreshes = increase(before.forced_refreshes, after.forced_refreshes);
    d.dirty_region_batches = increase(before.dirty_region_batches, after.dirty_region_batches);
    d.dirty_region_rects = increase(before.dirty_region_rects, after.dirty_region_rects);
    d.dirty_region_pixels = increase(before.dirty_region_pixels, after.dirty_region_pixels);
    d.move_preview_patch_reuses = increase(before.move_preview_patch_reuses, after.move_preview_patch_reuses);
    d.processing_overlays_shown = increase(before.processing_overlays_shown, after.processing_overlays_shown);
    d.processing_overlay_frames = increase(before.processing_overlay_frames, after.processing_overlay_frames);
    d.move_outline_previews = increase(before.move_outline_previews, after.move_outline_previews);
    return d;
}

} // namespace

// Only counts. The base class returns false, so the paint event still reaches the widget.
bool PaintCounterFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        ++paint_count;
    }
    return QObject::eventFilter(watched, event);
}

// Groups count as well as their contents: a group holding two layers gives 3.
int count_layers(std::vector<Layer> const& layers)
{
    int count = 0;
    for (Layer const& layer : layers) {
        count += 1 + count_layers(layer.children());
    }
    return count;
}

StressTestRunner::StressTestRunner(
    QMainWindow& window, StressWindowServices services, StressTestOptions const& options, QString report_dir)
    : window_(window)
    , services_(std::move(services))
    , options_(options)
    , report_dir_(std::move(report_dir))
    , canvas_size_(stress_preset_canvas_size(options.preset))
{
    report_.preset = stress_preset_token(options.preset);
    report_.canvas_px = canvas_size_;
    report_.interactive = options.interactive;
}

// Asks the service each time, because a step may open, close or switch documents. Callers must
// handle null, which also covers a service that was not supplied.
CanvasWidget* StressTestRunner::canvas() const
{
    return services_.canvas ? services_.canvas() : nullptr;
}

Document* StressTestRunner::document() const
{
    return services_.document ? services_.document() : nullptr;
}

int StressTestRunner::s(double fraction, int floor) const
{
    return stress_length(fraction, canvas_size_, floor);
}

QPoint StressTestRunner::p(double fx, double fy) const
{
    return stress_point(fx, fy, canvas_size_);
}

StressTestReport StressTestRunner::run()
{
    report_.timestamp_utc = QDateTime::currentDateTimeUtc();
    report_.app_version = QStringLiteral("0.20");
    report_.build_type = stress_build_type();
    report_.source_revision = stress_source_revision();
    report_.qt_version = QString::fromUtf8(qVersion());
    report_.os = QSysInfo::prettyProductName();
    report_.cpu_name = stress_cpu_name();
    report_.logical_cores = QThread::idealThreadCount();
    report_.ram_mb = stress_ram_mb();
    report_.offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (QScreen* screen = window_.screen()) {
        report_.screen = screen->size();
        report_.device_pixel_ratio = screen->devicePixelRatio();
    }
    report_.baseline_tag = QString::fromLatin1(kBaselineTag);

    QElapsedTimer run_timer;
    // Started before the first settle, so the total also covers the time between steps and is not
    // the sum of the step times.
    run_timer.start();
    QCoreApplication::processEvents();
    if (canvas() != nullptr) {
        // Finishes rendering that was already pending, so that it is not charged to the first
        // step.
        settle();
    }

    auto progress = std::make_unique<QProgressDialog>(QCoreApplication::translate("velmor::ui::StressTestRunner",
                                                          "Preparing stress test..."),
        QCoreApplication::translate("velmor::ui::StressTestRunner", "Cancel"), 0, kTotalStepCount, &window_);
    progress->setObjectName(QStringLiteral("stressTestProgressDialog"));
    progress->setWindowTitle(QCoreApplication::translate("velmor::ui::StressTestRunner", "Profiling Stress Test"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    progress->setMinimumWidth(420);
    // With auto-close and auto-reset on, reaching the maximum at the last step would reset and
    // hide the dialog; run() closes it itself.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    remember_dialog_position(*progress);
    progress->setValue(0);
    progress_ = progress.get();
    // Declared after the dialog and so destroyed before it: if a phase throws, progress_ is null
    // by the time the dialog is deleted.
    struct ProgressReset {
        QProgressDialog*& pointer;
        ~ProgressReset() { pointer = nullptr; }
    } const progress_reset{progress_};

    // Later phases build on the scene of earlier ones, and step numbers come from the order of the
    // run_step calls, not from the table. The window and viewport sizes are read after this phase
    // so that they describe the state the remaining steps run in.
    phase_setup();
    report_.window = window_.size();
    if (CanvasWidget* c = canvas()) {
        report_.canvas_viewport = c->size();
    }
    phase_paint_hardware();
    phase_text();
    phase_atmosphere();
    phase_filters();
    phase_adjustments();
    phase_move_matrix();
    phase_interact();
    phase_history();
    phase_io();
    phase_composite();

    progress_ = nullptr;
    progress->close();
    progress.reset();

    int const recorded = static_cast<int>(report_.steps.size());
    if (cancelled_) {
        report_.warnings << QStringLiteral("Cancelled by user after step %1 of %2").arg(recorded).arg(kTotalStepCount);
    } else if (recorded != kTotalStepCount) {
        report_.warnings << QStringLiteral("Step count mismatch: ran %1, expected %2 (update kTotalStepCount)")
                                .arg(recorded)
                                .arg(kTotalStepCount);
    }
    report_.total_ms = static_cast<double>(run_timer.nsecsElapsed()) / 1e6;
    if (Document* d = document()) {
        report_.final_layer_count = count_layers(d->layers());
    }
    report_.peak_working_set_mb = stress_peak_working_set_mb();
    StressRating const rating = rate_stress_steps(report_.steps);
    report_.score = rating.score;
    report_.geomean_ratio = rating.geomean_ratio;
    report_.cancelled = cancelled_;
    report_.success = !cancelled_;
    return report_;
}

// Times one step and appends its result. Labels, progress and counter snapshots stay outside the
// timed part. An id missing from the table still runs, labelled with the id itself. If the work
// throws, nothing is recorded for the step.
void StressTestRunner::run_step(char const* id, std::function<void()> const& work, bool count_frames)
{
    std::unique_ptr<PaintCounterFilter> counter;
    // A QPointer becomes null if the work destroys the canvas, so remove_counter does not touch a
    // deleted widget.
    QPointer<CanvasWidget> counted = count_frames ? canvas() : nullptr;
    if (counted) {
        counter = std::make_unique<PaintCounterFilter>();
        counted->installEventFilter(counter.get());
    }
    auto remove_counter = [&] {
        if (counter && counted) {
            counted->removeEventFilter(counter.get());
        }
    };

    ++step_number_;
    // The step number has already advanced, but a step skipped here gets no result, so the
    // recorded count shows how far the run came.
    if (cancelled_) {
        remove_counter();
        return;
    }
    StressStepDefinition const* definition = find_stress_step(id);
    QString const label = definition != nullptr ? QString::fromUtf8(definition->label) : QString::fromLatin1(id);
    if (progress_ != nullptr) {
        progress_->setLabelText(QCoreApplication::translate("velmor::ui::StressTestRunner", "Step %1 of %2: %3")
                                    .arg(step_number_)
                                    .arg(kTotalStepCount)
                                    .arg(label));
        progress_->setValue(step_number_ - 1);
        QCoreApplication::processEvents();
        if (progress_->wasCanceled()) {
            cancelled_ = true;
            remove_counter();
            return;
        }
    }
    StressStepResult result;
    result.id = QString::fromLatin1(id);
    result.label = label;
    result.category = definition != nullptr ? QString::fromLatin1(definition->category) : QString();
    if (definition != nullptr && definition->area_factor >= 0.0) {
        result.megapixels
            = static_cast<double>(canvas_size_) * canvas_size_ / 1'000'000.0 * definition->area_factor;
    }
    result.baseline_ms = stress_step_baseline_ms(id);
    step_timed_out_ = false;
    input_count_ = 0;
    RenderCacheDiagnostics const before = canvas() != nullptr ? canvas()->render_cache_diagnostics() : RenderCacheDiagnostics{};

    QElapsedTimer step_timer;
    step_timer.start();
    // Nothing here waits for rendering. Work that wants its repaint included in the time has to
    // call settle() itself.
    work();
    result.ms = static_cast<double>(step_timer.nsecsElapsed()) / 1e6;

    RenderCacheDiagnostics const after = canvas() != nullptr ? canvas()->render_cache_diagnostics() : RenderCacheDiagnostics{};
    result.diag = stress_diag_increase(before, after);
    result.inputs = input_count_;
    result.timed_out = step_timed_out_;
    if (result.timed_out) {
        report_.warnings
            << QStringLiteral("Step %1 did not settle within %2 ms").arg(result.id).arg(stress_settle_timeout_ms);
    }
    report_.steps.push_back(result);
    // An index stays valid if the vector reallocates, which a reference taken here would not.
    std::size_t const recorded_index = report_.steps.size() - 1;
    // The undo step that follows needs the snapshots this one builds, so its history is kept
    // whole; after other steps it is cut to 2, outside the timed part. The text must match the id
    // in the step table.
    if (result.id != QLatin1String("36_history_build")) {
        trim_history(2);
    }
    if (progress_ != nullptr) {
        progress_->setValue(step_number_);
        if (progress_->wasCanceled()) {
            cancelled_ = true;
        }
    }
    if (services_.show_status) {
        services_.show_status(QCoreApplication::translate("velmor::ui::StressTestRunner", "Running stress test... (%1)")
                                  .arg(report_.steps.size()));
    }
    remove_counter();
    if (counter) {
        StressStepResult& recorded = report_.steps[recorded_index];
        recorded.frames = counter->paint_count;
        if (recorded.ms > 0.0 && counter->paint_count > 0) {
            recorded.fps = counter->paint_count / (recorded.ms / 1000.0);
        }
    }
}

// Repaints at once to start pending rendering, then runs the event loop in slices of up to 5 ms
// until the canvas reports that it is done. The canvas is fetched again each round because handled
// events may replace or close it.
void StressTestRunner::settle()
{
    CanvasWidget* c = canvas();
    if (c == nullptr) {
        return;
    }
    c->repaint();
    QElapsedTimer timer;
    timer.start();
    while (true) {
        c = canvas();
        if (c == nullptr) {
            return;
        }
        if (c->render_settled() && !c->processing_operation_active()) {
            break;
        }
        if (timer.elapsed() > stress_settle_timeout_ms - 1) {
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (c->render_settled()) {
        // Puts the finished rendering on screen while the step's clock is still running. Otherwise
        // the flag is set without throwing, so the step is still recorded, with a warning, and the
        // run goes on.
        c->repaint();
    } else {
        step_timed_out_ = true;
    }
}

void StressTestRunner::trim_history(int keep)
{
    if (document() != nullptr && services_.trim_undo_history) {
        services_.trim_undo_history(keep);
    }
}

// Turns an exception into a warning and a failed report. Steps finished before it stay in the
// report, but the score, total time and layer count, which run() fills in at its end, keep their
// initial values.
void run_stress_runner_guarded(StressTestRunner& runner)
{
    try {
        runner.run();
    } catch (std::exception const& error) {
        runner.report().warnings << QStringLiteral("Scenario failed: %1").arg(QString::fromUtf8(error.what()));
        runner.report().success = false;
    } catch (...) {
        runner.report().warnings << QStringLiteral("Scenario failed with an unknown exception");
        runner.report().success = false;
    }
}

} // namespace velmor::ui

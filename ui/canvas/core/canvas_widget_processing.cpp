/*
 * Keeps the window alive during long operations and shows an overlay once they take noticeable
 * time. begin and end calls nest through a depth counter, and ticks in between raise the overlay
 * after a delay and let Qt handle events other than user input. wait_for_processing_operation()
 * builds on them to block until a condition holds, and posts the input kept in deferred_input_
 * again afterwards.
 */
#include "ui/canvas/canvas_widget.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimerEvent>

namespace velmor::ui {

namespace {

constexpr int overlay_frame_ms = 80;
constexpr int event_slice_ms = 16;

// An unset or non-numeric variable gives the fallback, and a negative number becomes 0: "abc"
// falls back, "-5" yields 0.
std::int64_t environment_number(char const* name, std::int64_t fallback)
{
    bool ok = false;
    qint64 const value = qEnvironmentVariable(name).trimmed().toLongLong(&ok);
    if (!ok) {
        return fallback;
    }
    return std::max<qint64>(value, 0);
}

// Qt leaves the excluded input in its queue for later. Timers and posted events do run, so other
// code of the program can be entered from here.
void run_non_input_events()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, event_slice_ms);
}

} // namespace

bool is_deferred_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

int processing_overlay_delay_ms()
{
    // Capped at INT32_MAX, so a huge setting cannot wrap in the conversion to int.
    return static_cast<int>(std::min<std::int64_t>(environment_number("VELMOR_PROCESSING_OVERLAY_DELAY_MS", 250), INT32_MAX));
}

std::int64_t processing_overlay_min_pixels()
{
    return environment_number("VELMOR_PROCESSING_OVERLAY_MIN_PIXELS", 8'000'000);
}

// An inner call merely raises the depth, so label and start time stay those of the outermost
// operation, and each call needs its own end.
void CanvasWidget::begin_processing_operation(QString const& label)
{
    if (processing_.depth > 0) {
        ++processing_.depth;
        return;
    }
    processing_.started = std::chrono::steady_clock::now();
    processing_.overlay_shown = false;
    processing_.label = label.isEmpty() ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Processing...") : label;
    processing_.depth = 1;
}

// Does nothing outside an operation. With the default delay of 250 ms, a tick at 249 ms shows
// nothing and one at 250 ms raises the overlay; from then on each tick also handles events.
void CanvasWidget::tick_processing_operation()
{
    if (processing_.depth < 1) {
        return;
    }
    if (!processing_.overlay_on) {
        auto const elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - processing_.started).count();
        if (elapsed >= processing_overlay_delay_ms()) {
            // Passed as a copy, because the callee assigns processing_.label while it holds its
            // argument by reference.
            show_processing_overlay(QString(processing_.label));
            processing_.overlay_shown = true;
        }
    }
    if (processing_.overlay_on) {
        run_non_input_events();
    }
}

void CanvasWidget::show_processing_overlay(QString const& label)
{
    processing_.label = label.isEmpty() ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Processing...") : label;
    bool const was_hidden = !processing_.overlay_on;
    processing_.overlay_on = true;
    if (!processing_.overlay_timer.isActive()) {
        processing_.overlay_timer.start(overlay_frame_ms, this);
    }
    // Counts appearances, not calls: a new label on a visible overlay leaves the counter as it is.
    if (was_hidden) {
        ++cache_.diagnostics().processing_overlays_shown;
    }
    update();
    // The repaint requested above is only queued, so events are handled at once to bring the
    // overlay to the screen before work goes on.
    run_non_input_events();
}

void CanvasWidget::end_processing_operation()
{
    if (processing_.depth < 1) {
        return;
    }
    --processing_.depth;
    if (processing_.depth > 0) {
        return;
    }
    // Takes down an overlay raised by a tick. One shown by a direct call has not set overlay_shown
    // and stays until hide_processing_overlay().
    if (processing_.overlay_shown && processing_.overlay_on) {
        processing_.overlay_on = false;
        processing_.overlay_timer.stop();
        update();
    }
    processing_.overlay_shown = false;
    processing_.label.clear();
}

// Leaves the depth untouched, so an operation still running has to be ended separately.
void CanvasWidget::hide_processing_overlay()
{
    if (!processing_.overlay_on) {
        return;
    }
    processing_.overlay_on = false;
    processing_.label.clear();
    processing_.overlay_timer.stop();
    update();
}

// Returns true only if progress was wanted and this call opened the operation itself; inside an
// operation already running it joins that one and returns false.
bool CanvasWidget::wait_for_processing_operation(std::function<bool()> const& is_ready, bool show_progress)
{
    bool const previous = processing_.waiting;
    processing_.waiting = true;
    // Runs on return and on an exception alike. In a nested wait the previous value is true, so
    // the held input stays put until the outermost wait ends. postEvent() takes ownership, hence
    // release(), and queues the events in their old order instead of delivering them here.
    struct Restore {
        CanvasWidget& canvas;
        bool value;
        ~Restore()
        {
            canvas.processing_.waiting = value;
            if (!value) {
                for (std::unique_ptr<QEvent>& event : canvas.deferred_input_) {
                    QCoreApplication::postEvent(&canvas, event.release());
                }
                canvas.deferred_input_.clear();
            }
        }
    } const restore{*this, previous};
    if (!show_progress) {
        while (!is_ready()) {
            run_non_input_events();
        }
        return false;
    }
    bool const opened = processing_.depth == 0;
    if (opened) {
        begin_processing_operation(QCoreApplication::translate("velmor::ui::CanvasWidget", "Processing..."));
    }
    try {
        while (!is_ready()) {
            tick_processing_operation();
        }
    } catch (...) {
        // The depth is restored here; the caller hides the overlay.
        if (opened) {
            end_processing_operation();
        }
        throw;
    }
    if (opened) {
        end_processing_operation();
    }
    return opened;
}

} // namespace velmor::ui

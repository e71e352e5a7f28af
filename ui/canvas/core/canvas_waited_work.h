#pragma once

#include "ui/canvas/canvas_widget.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <future>
#include <type_traits>
#include <utility>

namespace velmor::ui {

// Runs `work` on a thread of its own while the canvas keeps painting: the
// person's input waits (as during an undo snapshot) and the busy overlay
// shows once the wait passes the overlay delay, so a long save or resample
// says it is working instead of freezing the window. Without a canvas the
// call just waits. `work` must touch nothing of the window (hand it copies:
// documents share their pixels, so a copy costs nothing). Returns what
// `work` returns, or rethrows what it threw.
template <typename Work>
std::invoke_result_t<Work> run_while_canvas_waits(CanvasWidget* canvas, Work work)
{
    auto task = std::async(std::launch::async, std::move(work));
    auto ready = [&task] { return task.wait_for(std::chrono::milliseconds(16)) == std::future_status::ready; };
    if (canvas != nullptr) {
        canvas->wait_for_processing_operation(ready, true);
        canvas->hide_processing_overlay();
    } else {
        task.wait();
    }
    return task.get();
}

// Layers of this many pixels and more take a quarter second or longer to
// resample and re-render on a commit.
inline constexpr std::int64_t long_layer_work_pixels = 2'000'000;

// Long work that must stay on the window's thread (it edits the live
// document): when `long_work`, the busy overlay is drawn before the work
// starts, so the frozen window still says it is working, and taken away
// when the scope ends.
class BusyOverlayScope {
public:
    BusyOverlayScope(CanvasWidget& canvas, bool long_work)
        : canvas_(long_work && !canvas.processing_overlay_visible() ? &canvas : nullptr)
    {
        if (canvas_ != nullptr) {
            canvas_->show_processing_overlay(QString());
        }
    }
    ~BusyOverlayScope()
    {
        if (canvas_ != nullptr) {
            canvas_->hide_processing_overlay();
        }
    }
    BusyOverlayScope(BusyOverlayScope const&) = delete;
    BusyOverlayScope& operator=(BusyOverlayScope const&) = delete;

private:
    CanvasWidget* canvas_;
};

} // namespace velmor::ui

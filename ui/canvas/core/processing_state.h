#pragma once

#include <QBasicTimer>
#include <QEvent>
#include <QString>

#include <chrono>
#include <cstdint>

namespace velmor::ui {

// Long work on the GUI thread: the open operations and the busy overlay.
struct ProcessingState {
    int depth = 0;
    std::chrono::steady_clock::time_point started;
    QString label;
    bool overlay_shown = false; // shown by a tick of the current outermost operation
    bool overlay_on = false;
    QBasicTimer overlay_timer;
    int spinner_phase = 0;
    bool waiting = false;
};

// VELMOR_PROCESSING_OVERLAY_DELAY_MS (default 250: any wait longer than a
// quarter second says it is working; negative counts as 0),
// read at every call.
int processing_overlay_delay_ms();
// The input events the canvas holds back while it waits for a render.
bool is_deferred_input(QEvent::Type type);
// VELMOR_PROCESSING_OVERLAY_MIN_PIXELS (default 8,000,000, negative counts
// as 0): renders this large run on a worker while the GUI thread waits.
std::int64_t processing_overlay_min_pixels();

} // namespace velmor::ui

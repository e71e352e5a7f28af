#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class QObject;

namespace velmor::ui {

// One slider drag or run of typed values as one undoable edit: the first
// value opens the edit on the layers chosen then (the caller pushes the
// undo step), later values only replace the pending value; it is applied 33
// ms after the latest value and the edit closes 250 ms after it. The edit is
// bound to the session it opened in, so a value still pending when another
// document comes to the front lands on the layers it was meant for.
class CoalescedLayerEdit {
public:
    using Apply = std::function<void(std::int64_t session_id, std::vector<std::uint64_t> const& layer_ids, int value)>;

    CoalescedLayerEdit(QObject* timer_parent, Apply apply, int apply_delay_ms = 33, int end_delay_ms = 250);

    bool is_open() const { return open_; }
    std::int64_t session_id() const { return session_id_; }
    std::vector<std::uint64_t> const& layer_ids() const { return layer_ids_; }
    bool value_pending() const { return value_pending_; }
    // Runs after an open edit is finished (not after a reset), so that views
    // showing the values can follow once per edit.
    void set_closed_callback(std::function<void()> closed) { closed_ = std::move(closed); }

    // Opens the edit on these layers of that session.
    void open(std::int64_t session_id, std::vector<std::uint64_t> layer_ids);
    // Stores the value clamped to 0..100 and restarts both timers.
    void feed(int value);
    // Applies a pending value once; nothing without one.
    void apply_pending();
    // Stops the timers, applies what is pending and closes the edit.
    void finish();
    // Closes without applying; a timer that still fires finds nothing.
    void reset();

private:
    Apply apply_;
    std::function<void()> closed_;
    QTimer apply_timer_;
    QTimer end_timer_;
    bool open_ = false;
    std::int64_t session_id_ = 0;
    std::vector<std::uint64_t> layer_ids_;
    int pending_ = 0;
    bool value_pending_ = false;
};

} // namespace velmor::ui

/*
 * Gathers a run of values into few calls of one callback, using two single-shot timers that every
 * new value restarts. The edit has to be open when a value falls due, because apply_pending
 * discards it otherwise.
 */
#include "ui/main_window/commands/layers/coalesced_layer_edit.h"

#include <algorithm>

namespace velmor::ui {

CoalescedLayerEdit::CoalescedLayerEdit(QObject* timer_parent, Apply apply, int apply_delay_ms, int end_delay_ms)
    : apply_(std::move(apply))
    , apply_timer_(timer_parent)
    , end_timer_(timer_parent)
{
    apply_timer_.setSingleShot(true);
    apply_timer_.setInterval(apply_delay_ms);
    end_timer_.setSingleShot(true);
    end_timer_.setInterval(end_delay_ms);
    QObject::connect(&apply_timer_, &QTimer::timeout, &apply_timer_, [this] { apply_pending(); });
    QObject::connect(&end_timer_, &QTimer::timeout, &end_timer_, [this] { finish(); });
}

void CoalescedLayerEdit::open(std::int64_t session_id, std::vector<std::uint64_t> layer_ids)
{
    session_id_ = session_id;
    layer_ids_ = std::move(layer_ids);
    open_ = true;
}

void CoalescedLayerEdit::feed(int value)
{
    pending_ = std::clamp(value, 0, 100);
    value_pending_ = true;
    apply_timer_.start();
    end_timer_.start();
}

void CoalescedLayerEdit::apply_pending()
{
    if (!value_pending_) {
        return;
    }
    // Cleared before the callback runs, so a nested call cannot apply the same value twice.
    value_pending_ = false;
    if (open_ && apply_) {
        apply_(session_id_, layer_ids_, pending_);
    }
}

void CoalescedLayerEdit::finish()
{
    apply_timer_.stop();
    end_timer_.stop();
    bool const was_open = open_;
    apply_pending();
    // Closing comes before the closed callback, which therefore sees a closed edit and may open
    // the next one. was_open is saved earlier because this call clears open_.
    reset();
    if (was_open && closed_) {
        closed_();
    }
}

void CoalescedLayerEdit::reset()
{
    layer_ids_.clear();
    value_pending_ = false;
    open_ = false;
}

} // namespace velmor::ui

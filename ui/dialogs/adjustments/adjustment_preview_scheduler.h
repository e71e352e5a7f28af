#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace velmor::ui {

// What an adjustment dialog hands its caller for a live preview.
template <class Settings>
struct AdjustmentPreviewRequest {
    bool preview_enabled = true;
    Settings settings{};
};

// Coalesces a burst of changes into one preview 33 ms after the last, or
// delivers one at once. The timer is a child of the dialog, so a request not
// yet delivered when the dialog goes is dropped and nothing reaches the
// caller after the dialog function returned.
template <class Settings>
class AdjustmentPreviewScheduler {
public:
    using Request = AdjustmentPreviewRequest<Settings>;
    using Deliver = std::function<void(Request const&)>;

    static constexpr int delay_ms = 33;

    AdjustmentPreviewScheduler(QWidget* dialog, Deliver on_preview)
        : timer(new QTimer(dialog)), on_preview(std::move(on_preview)), guard_(timer)
    {
        // A precise timer never fires before its 33 ms.
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
        timer->setInterval(delay_ms);
        QObject::connect(timer, &QTimer::timeout, timer, [this] { deliver_pending(); });
    }

    ~AdjustmentPreviewScheduler()
    {
        if (guard_) {
            guard_->stop();
            QObject::disconnect(guard_, nullptr, nullptr, nullptr);
        }
    }

    AdjustmentPreviewScheduler(AdjustmentPreviewScheduler const&) = delete;
    AdjustmentPreviewScheduler& operator=(AdjustmentPreviewScheduler const&) = delete;

    void schedule(Request request)
    {
        pending = std::move(request);
        has_pending = true;
        timer->start();
    }

    void emit_now(Request request)
    {
        timer->stop();
        pending = std::move(request);
        has_pending = true;
        if (on_preview) {
            has_pending = false;
            on_preview(pending);
        }
    }

    QTimer* timer = nullptr;
    Request pending{};
    bool has_pending = false;
    Deliver on_preview;

private:
    QPointer<QTimer> guard_;

    void deliver_pending()
    {
        if (!has_pending || !on_preview) {
            return;
        }
        Request const copy = pending;
        has_pending = false;
        on_preview(copy);
    }
};

// The scheduler's delivery for a dialog whose caller takes (preview enabled,
// settings); an empty caller function makes previews silent.
template <class Settings>
typename AdjustmentPreviewScheduler<Settings>::Deliver adjustment_preview_delivery(
    std::function<void(bool, Settings const&)> on_preview)
{
    return [on_preview = std::move(on_preview)](AdjustmentPreviewRequest<Settings> const& request) {
        if (on_preview) {
            on_preview(request.preview_enabled, request.settings);
        }
    };
}

// Before the dialog runs: a zero-delay shot that gives the caller its first
// preview once the dialog is visible.
template <class Settings, class MakeRequest>
void post_first_preview(QWidget* dialog, AdjustmentPreviewScheduler<Settings>& scheduler, MakeRequest make_request)
{
    QTimer::singleShot(0, dialog, [dialog, &scheduler, make_request] {
        if (dialog->isVisible()) {
            scheduler.emit_now(make_request());
        }
    });
}

} // namespace velmor::ui

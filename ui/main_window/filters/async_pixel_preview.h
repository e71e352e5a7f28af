#pragma once

// The live preview of a settings dialog on the layer itself: one state per
// open dialog, kept on the GUI thread. At most one render runs per state; a
// request that arrives meanwhile waits (only the newest), and a render that
// became stale while it ran is dropped when it completes. The generation is
// raised on the GUI thread only, but a render with a progress may read it to
// stop at its next report once it is stale, so a drag's last value shows
// within one render instead of two.

#include "filters/engine/filter_types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace velmor::ui {

template <class Request>
struct AsyncPixelPreviewState {
    bool closed = false;
    bool busy = false;
    std::atomic<std::uint64_t> generation{0};
    std::optional<Request> pending;
    std::function<void(Request const&)> start;
};

// The dialog's preview callback: a request that needs no render (preview
// off, neutral settings) or finds no render running starts at once; one
// that needs a render while another runs waits in `pending`, and the running
// render is stale from then on.
template <class Request>
void request_async_pixel_preview(AsyncPixelPreviewState<Request>& state, Request const& request, bool needs_render)
{
    if (state.closed || !state.start) {
        return;
    }
    if (!needs_render || !state.busy) {
        auto const start = state.start;
        start(request);
        return;
    }
    state.pending = request;
    state.generation.fetch_add(1, std::memory_order_acq_rel);
}

// Once the dialog has returned: nothing is started or written any more, and
// the cycle between the state and its start callback is broken.
template <class Request>
void close_async_pixel_preview(AsyncPixelPreviewState<Request>& state)
{
    state.closed = true;
    state.generation.fetch_add(1, std::memory_order_acq_rel);
    state.pending.reset();
    state.start = nullptr;
}

// Whether a completing render of `generation` may write its result.
template <class Request>
bool async_pixel_preview_current(AsyncPixelPreviewState<Request> const& state, std::uint64_t generation)
{
    return !state.closed && !state.pending && generation == state.generation.load(std::memory_order_acquire);
}

// A render's progress that answers false once a newer request, a restore or
// the dialog's close made the render of `generation` stale, so the engine
// stops it with FilterCancelled at its next report. Safe on any thread: it
// only reads the generation, and keeps the state alive while it may.
template <class Request>
FilterProgress stale_async_pixel_preview_stops(
    std::shared_ptr<AsyncPixelPreviewState<Request> const> state, std::uint64_t generation)
{
    return [state = std::move(state), generation](int, int, FilterProgressStage) {
        return state->generation.load(std::memory_order_acquire) == generation;
    };
}

// Whether the preview the dialog last asked for is still being computed.
template <class Request>
bool async_pixel_preview_rendering(AsyncPixelPreviewState<Request> const& state)
{
    return !state.closed && (state.busy || state.pending.has_value());
}

// After a completion: the waiting request, if any, starts now.
template <class Request>
void start_pending_async_pixel_preview(AsyncPixelPreviewState<Request>& state)
{
    if (state.closed || !state.pending || !state.start) {
        return;
    }
    Request const request = std::move(*state.pending);
    state.pending.reset();
    auto const start = state.start;
    start(request);
}

// Runs `render` on the pool and hands its result, or the text of what it
// threw, to `complete` on the receiver's thread; a render stopped as stale
// hands over neither. The receiver waits for its pool before it goes, so a
// completion never reaches a destroyed object.
template <class Result>
void run_pixel_preview_worker(QThreadPool& pool, QObject* receiver, std::function<Result()> render,
    std::function<void(std::optional<Result>, QString)> complete)
{
    QPointer<QObject> target(receiver);
    pool.start([target, render = std::move(render), complete = std::move(complete)]() mutable {
        auto result = std::make_shared<std::optional<Result>>();
        QString error;
        try {
            *result = render();
        } catch (FilterCancelled const&) {
            // Stale: the completion drops it, and there is nothing to say.
        } catch (std::exception const& failure) {
            error = QString::fromUtf8(failure.what());
        }
        if (target) {
            QMetaObject::invokeMethod(
                target.data(),
                [complete = std::move(complete), result, error]() mutable { complete(std::move(*result), error); },
                Qt::QueuedConnection);
        }
    });
}

} // namespace velmor::ui

#pragma once

// The live preview of a settings dialog on the layer itself: one state per
// open dialog, kept and compared on the GUI thread only. At most one render
// runs per state; a request that arrives meanwhile waits (only the newest),
// and a render that became stale while it ran is dropped when it completes.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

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
    std::uint64_t generation = 0;
    std::optional<Request> pending;
    std::function<void(Request const&)> start;
};

// The dialog's preview callback: a request that needs no render (preview
// off, neutral settings) or finds no render running starts at once; one
// that needs a render while another runs waits in `pending`.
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
}

// Once the dialog has returned: nothing is started or written any more, and
// the cycle between the state and its start callback is broken.
template <class Request>
void close_async_pixel_preview(AsyncPixelPreviewState<Request>& state)
{
    state.closed = true;
    ++state.generation;
    state.pending.reset();
    state.start = nullptr;
}

// Whether a completing render of `generation` may write its result.
template <class Request>
bool async_pixel_preview_current(AsyncPixelPreviewState<Request> const& state, std::uint64_t generation)
{
    return !state.closed && !state.pending && generation == state.generation;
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
// threw, to `complete` on the receiver's thread. The receiver waits for its
// pool before it goes, so a completion never reaches a destroyed object.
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

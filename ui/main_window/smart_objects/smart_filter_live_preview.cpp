#include "ui/main_window/smart_objects/smart_filter_live_preview.h"

#include "core/model/layer.h"
#include "ui/main_window/smart_objects/kept_smart_filter_render.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <exception>
#include <utility>

namespace velmor::ui {

namespace {

using SmartFilterPreviewState = AsyncPixelPreviewState<SmartFilterPreviewRequest>;

// Everything one render hands back, made on the GUI thread before the
// worker starts; the worker writes only the result fields.
struct SmartFilterPreviewReply {
    SmartFilterPreviewHost host;
    std::shared_ptr<SmartFilterPreviewState> state;
    std::uint64_t generation = 0;
    std::shared_ptr<SmartFilterPreviewInputs const> inputs;
    std::shared_ptr<Rect> shown;
    PixelBuffer pixels{0, 0, PixelFormat::rgba8()};
    Rect bounds;
    QString error;
};

void show_smart_filter_preview_on_layer(SmartFilterPreviewHost const& host, std::uint64_t layer_id, Rect& shown,
    PixelBuffer pixels, Rect bounds)
{
    Layer* layer = host.find_layer(layer_id);
    if (layer == nullptr) {
        return;
    }
    QRect const changed = to_qrect(shown).united(to_qrect(bounds));
    set_layer_pixels_with_bounds(*layer, std::move(pixels), bounds);
    shown = bounds;
    host.canvas_changed(changed);
}

// On the GUI thread. A result counts only while its render is the newest
// one asked for and the window is still there; either way the waiting
// request, if any, starts next.
void deliver_smart_filter_preview(SmartFilterPreviewReply& reply)
{
    SmartFilterPreviewState& state = *reply.state;
    state.busy = false;
    if (reply.host.window.isNull()) {
        return;
    }
    if (async_pixel_preview_current(state, reply.generation)) {
        if (!reply.error.isEmpty()) {
            reply.host.show_status(
                QCoreApplication::translate("SmartFilterDialogs", "Smart Filter preview failed: %1").arg(reply.error));
        } else {
            show_smart_filter_preview_on_layer(
                reply.host, reply.inputs->layer_id, *reply.shown, std::move(reply.pixels), reply.bounds);
        }
    }
    start_pending_async_pixel_preview(state);
}

// The render runs to its end even when it became stale: it has no progress
// callback to stop it, and at most one runs per dialog.
void start_smart_filter_preview_render(std::shared_ptr<SmartFilterPreviewReply> reply, SmartFilterStack stack)
{
    QThreadPool* pool = reply->host.pool;
    pool->start([reply = std::move(reply), stack = std::move(stack)] {
        SmartFilterPreviewInputs const& inputs = *reply->inputs;
        try {
            FilterRenderResult result
                = render_smart_filter_stack_kept(*inputs.source, inputs.source_bounds, inputs.document_rect, stack);
            reply->pixels = std::move(result.pixels);
            reply->bounds = result.bounds;
        } catch (std::exception const& failure) {
            reply->error = QString::fromUtf8(failure.what());
            if (reply->error.isEmpty()) {
                reply->error = QStringLiteral("unknown error");
            }
        }
        // The application object outlives the pool (its owner waits for it
        // first); whether the window still exists is asked on its own thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [reply] { deliver_smart_filter_preview(*reply); }, Qt::QueuedConnection);
    });
}

} // namespace

SmartFilterLivePreview::SmartFilterLivePreview(SmartFilterPreviewHost host, SmartFilterPreviewInputs inputs)
    : state_(std::make_shared<State>())
    , host_(std::move(host))
    , inputs_(std::make_shared<SmartFilterPreviewInputs const>(std::move(inputs)))
    , shown_(std::make_shared<Rect>(inputs_->saved_bounds))
{
    state_->start = [weak = std::weak_ptr<State>(state_), host = host_, inputs = inputs_, shown = shown_](
                        SmartFilterPreviewRequest const& request) {
        std::shared_ptr<State> state = weak.lock();
        if (!state) {
            return;
        }
        if (!request.enabled) {
            state->pending.reset();
            ++state->generation;
            show_smart_filter_preview_on_layer(host, inputs->layer_id, *shown, *inputs->saved, inputs->saved_bounds);
            return;
        }
        state->busy = true;
        auto reply = std::make_shared<SmartFilterPreviewReply>();
        reply->host = host;
        reply->state = state;
        reply->generation = ++state->generation;
        reply->inputs = inputs;
        reply->shown = shown;
        start_smart_filter_preview_render(std::move(reply), request.stack);
    };
}

void SmartFilterLivePreview::request(SmartFilterPreviewRequest const& request)
{
    request_async_pixel_preview(*state_, request, request.enabled);
}

bool SmartFilterLivePreview::close_and_restore()
{
    close_async_pixel_preview(*state_);
    if (host_.window.isNull() || host_.find_layer(inputs_->layer_id) == nullptr) {
        return false;
    }
    show_smart_filter_preview_on_layer(host_, inputs_->layer_id, *shown_, *inputs_->saved, inputs_->saved_bounds);
    return true;
}

} // namespace velmor::ui

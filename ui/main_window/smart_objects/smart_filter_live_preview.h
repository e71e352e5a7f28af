#pragma once

// While a smart-filter dialog is open the layer itself shows what its
// settings would give: each request renders a copy of the stack over the
// smart object's unfiltered rendering on a worker, and the result replaces
// the layer's pixels and bounds. Nothing here touches the history or the
// stored stack; closing puts the layer's own pixels back.

#include "core/model/smart_filter_stack.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "ui/main_window/filters/async_pixel_preview.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QThreadPool;

namespace velmor {
class Layer;
}

namespace velmor::ui {

// What the preview needs of the window, used on the GUI thread only and
// only while `window` still exists.
struct SmartFilterPreviewHost {
    QPointer<QObject> window;
    // Runs the renders; its owner waits for it before it goes.
    QThreadPool* pool = nullptr;
    // The layer in the window's active document, null when gone.
    std::function<Layer*(std::uint64_t)> find_layer;
    // Tells the current canvas, if any, that this document area changed.
    std::function<void(QRect const&)> canvas_changed;
    std::function<void(QString const&)> show_status;
};

// Fixed when the dialog opens: the rendering the stack is applied to, and
// the layer's own pixels to put back.
struct SmartFilterPreviewInputs {
    std::uint64_t layer_id = 0;
    std::shared_ptr<PixelBuffer const> source;
    Rect source_bounds;
    std::shared_ptr<PixelBuffer const> saved;
    Rect saved_bounds;
    Rect document_rect;
};

// A dialog's preview switch and the stack its settings give.
struct SmartFilterPreviewRequest {
    bool enabled = true;
    SmartFilterStack stack;
};

// One per dialog run. At most one render runs at a time; a request that
// arrives meanwhile waits (only the newest), a request with the preview off
// restores the layer at once, and a result that became stale is dropped.
class SmartFilterLivePreview {
public:
    SmartFilterLivePreview(SmartFilterPreviewHost host, SmartFilterPreviewInputs inputs);
    SmartFilterLivePreview(SmartFilterLivePreview const&) = delete;
    SmartFilterLivePreview& operator=(SmartFilterLivePreview const&) = delete;

    // The dialog's preview callback.
    void request(SmartFilterPreviewRequest const& request);

    // Whether the newest request is still being rendered.
    bool rendering() const { return async_pixel_preview_rendering(*state_); }

    // Ends the preview for good and shows the layer's own pixels again.
    // False when the layer is gone.
    bool close_and_restore();

private:
    using State = AsyncPixelPreviewState<SmartFilterPreviewRequest>;
    std::shared_ptr<State> state_;
    SmartFilterPreviewHost host_;
    std::shared_ptr<SmartFilterPreviewInputs const> inputs_;
    // The bounds the layer shows now, so that each change repaints the old
    // area too.
    std::shared_ptr<Rect> shown_;
};

} // namespace velmor::ui

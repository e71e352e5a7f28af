/*
 * Lends a canvas's mouse and its clipping display to the Curves dialog through three closures over
 * the bare canvas pointer. Starting a sampling puts a handler on the canvas that turns its
 * gestures into samples; ending it takes the handler off.
 */
#include "ui/dialogs/adjustments/curves_canvas_hooks.h"

#include "ui/canvas/canvas_widget.h"

namespace velmor::ui {

CurvesDialogHooks curves_canvas_hooks(CanvasWidget* canvas, std::function<QColor(QPoint)> sampler)
{
    CurvesDialogHooks hooks;
    if (canvas == nullptr || !sampler) {
        // Nothing to lend or sample: the dialog keeps its canvas tools off.
        return hooks;
    }
    hooks.begin_sampling = [canvas, sampler](CurvesCanvasMode mode, std::function<void(CurvesCanvasSample const&)> on_sample) {
        // Cleared before the checks, so a call with mode none or without a receiver ends the
        // sampling in progress.
        canvas->clear_transient_read_interaction();
        if (mode == CurvesCanvasMode::none || !on_sample) {
            return;
        }
        canvas->set_transient_read_interaction(
            [sampler, on_sample](CanvasReadGesture gesture) {
                CurvesCanvasSample sample;
                // The sampler runs once per press; drag steps carry positions only and cost no
                // colour lookup.
                if (gesture.phase == 0) {
                    sample.color = sampler(gesture.document_point);
                }
                sample.document_point = gesture.document_point;
                sample.global_point = gesture.global_point;
                sample.modifiers = int(gesture.modifiers);
                sample.phase = gesture.phase;
                on_sample(sample);
            },
            QCursor(Qt::CrossCursor));
    };
    hooks.end_sampling = [canvas] { canvas->clear_transient_read_interaction(); };
    hooks.show_clipping = [canvas](std::optional<CurvesClippingMode> mode, CurvesChannel channel) {
        canvas->set_curves_clipping_preview(mode, channel);
    };
    return hooks;
}

} // namespace velmor::ui

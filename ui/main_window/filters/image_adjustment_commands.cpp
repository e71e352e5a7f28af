// Image > Adjustments: Levels and Curves preview on the layer itself, with
// renders on the preview pool, and then change its pixels as one undo step;
// Hue/Saturation and Color Balance preview through a temporary adjustment
// layer and add that layer, so what the dialog shows is what OK adds.

#include "ui/main_window/filters/adjustment_workbench.h"

#include "core/adjust/apply_adjustment.h"
#include "core/model/smart_object_metadata.h"
#include "render/screen/document_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/dialogs/adjustments/adjustment_pixel_routines.h"
#include "ui/dialogs/adjustments/adjustment_settings_dialogs.h"
#include "ui/dialogs/adjustments/curves_dialog.h"
#include "ui/dialogs/adjustments/levels_dialog.h"
#include "ui/dialogs/filters/filter_preview_pixels.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/main_window/filters/adjustment_command_support.h"
#include "ui/main_window/filters/adjustment_layer_preview.h"
#include "ui/main_window/filters/async_pixel_preview.h"
#include "ui/main_window/filters/progress_dialog_filter_progress.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

namespace velmor::ui {

namespace {

template <class Settings>
struct AdjustmentPixelPreviewRequest {
    bool preview_enabled = true;
    Settings settings;
};

AdjustmentSettings adjustment_settings_of(LevelsAdjustment const& levels)
{
    return levels_adjustment_settings(levels);
}

AdjustmentSettings adjustment_settings_of(CurvesAdjustment const& curves)
{
    return curves_adjustment_settings(curves);
}

void apply_adjustment_routine(PixelBuffer& pixels, Rect bounds, QRegion const& selection, LevelsAdjustment const& levels,
    FilterProgress const* progress)
{
    apply_levels_to_pixels(pixels, bounds, selection, levels, progress);
}

void apply_adjustment_routine(PixelBuffer& pixels, Rect bounds, QRegion const& selection, CurvesAdjustment const& curves,
    FilterProgress const* progress)
{
    apply_curves_to_pixels(pixels, bounds, selection, curves, progress);
}

// The guards every Image > Adjustments command shares; null when refused.
Layer* adjustable_layer(AdjustmentCommandTarget const& target, bool refuse_locked_pixels)
{
    Layer* layer = target.layer();
    if (layer == nullptr) {
        return nullptr;
    }
    if (!editable_rgb8_layer(layer)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Select an editable RGB pixel layer")));
        return nullptr;
    }
    if (layer_is_smart_object(*layer)) {
        target.show_status(
            adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Rasterize the Smart Object before applying destructive filters or adjustments")));
        return nullptr;
    }
    if (refuse_locked_pixels && layer_id_locks_image_pixels(*target.document(), target.layer_id)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Layer pixels are locked.")));
        return nullptr;
    }
    if (refuse_locked_pixels && layer_id_hidden(*target.document(), target.layer_id)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "The layer is hidden. Show it to edit it.")));
        return nullptr;
    }
    return layer;
}

} // namespace

template <class Settings>
void AdjustmentWorkbench::adjust_layer_pixels(AdjustmentKind kind,
    std::function<std::optional<Settings>(std::function<void(bool, Settings const&)>)> const& run_dialog)
{
    using Request = AdjustmentPixelPreviewRequest<Settings>;
    using State = AsyncPixelPreviewState<Request>;
    AdjustmentCommandTarget const target = active_adjustment_target(services_);
    if (services_.edits_locked && services_.edits_locked()) {
        services_.show_edit_lock_message();
        return;
    }
    Layer* layer = adjustable_layer(target, true);
    if (layer == nullptr) {
        return;
    }
    QString const name = adjustment_command_name(kind);
    Rect const bounds = layer->bounds();
    auto const saved = std::make_shared<PixelBuffer const>(layer->pixels());
    auto const saved_layer = std::make_shared<Layer const>(*layer);
    QRegion const selection = target.canvas() != nullptr ? target.canvas()->selected_document_region() : QRegion();
    bool const whole_layer_restore = kind == AdjustmentKind::curves;
    auto restore = [target, saved, saved_layer, bounds, whole_layer_restore] {
        if (Layer* live = target.layer()) {
            if (whole_layer_restore) {
                *live = *saved_layer;
            } else {
                set_layer_pixels_preserving_origin(*live, *saved, bounds);
            }
            target.refresh(to_qrect(bounds));
        }
    };
    auto needs_render = [](Request const& request) {
        return request.preview_enabled && adjustment_has_effect(adjustment_settings_of(request.settings));
    };
    auto state = std::make_shared<State>();
    state->start = [this, state_weak = std::weak_ptr<State>(state), target, saved, selection, bounds, restore,
                       needs_render](Request const& request) {
        auto state = state_weak.lock();
        if (!state) {
            return;
        }
        if (!needs_render(request)) {
            state->pending.reset();
            ++state->generation;
            restore();
            return;
        }
        state->busy = true;
        std::uint64_t const generation = ++state->generation;
        try {
            run_pixel_preview_worker<PixelBuffer>(
                pool_, this,
                [saved, selection, bounds, settings = request.settings] {
                    PixelBuffer pixels = *saved;
                    apply_adjustment_routine(pixels, bounds, selection, settings, nullptr);
                    return pixels;
                },
                [state, generation, target, bounds](std::optional<PixelBuffer> result, QString const&) {
                    state->busy = false;
                    if (async_pixel_preview_current(*state, generation) && result) {
                        if (Layer* live = target.layer()) {
                            set_layer_pixels_preserving_origin(*live, std::move(*result), bounds);
                            target.refresh(to_qrect(bounds));
                        }
                    }
                    start_pending_async_pixel_preview(*state);
                });
        } catch (std::exception const& failure) {
            state->busy = false;
            target.show_status(
                adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Filter preview failed: %1")).arg(QString::fromUtf8(failure.what())));
        }
    };
    // Held until the result is written: the final render processes events.
    std::shared_ptr<void> const lock = services_.lock_edits ? services_.lock_edits() : nullptr;
    std::optional<Settings> const chosen = run_dialog([state, needs_render](bool enabled, Settings const& settings) {
        Request const request{enabled, settings};
        request_async_pixel_preview(*state, request, needs_render(request));
    });
    close_async_pixel_preview(*state);
    if (target.layer() == nullptr) {
        return;
    }
    restore();
    if (!chosen) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Cancelled %1")).arg(name));
        return;
    }
    PixelBuffer working = *saved;
    if (adjustment_has_effect(adjustment_settings_of(*chosen))) {
        ProcessingOperationScope const processing(target.canvas());
        std::unique_ptr<QProgressDialog> dialog =
            make_apply_progress_dialog(window_, name, QStringLiteral("adjustmentProgressDialog"));
        FilterProgress const progress = progress_dialog_filter_progress(
            *dialog,
            [name](QString const& stage) { return adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Applying %1...\n%2")).arg(name, stage); },
            QEventLoop::AllEvents, [&processing] { processing.tick(); });
        try {
            apply_adjustment_routine(working, bounds, selection, *chosen, &progress);
        } catch (FilterCancelled const&) {
            target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Cancelled %1")).arg(name));
            return;
        }
        dialog->setValue(100);
    }
    if (pixel_buffers_equal(working, *saved)) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "%1 made no changes")).arg(name));
        return;
    }
    if (target.layer() == nullptr) {
        return;
    }
    if (services_.push_undo_snapshot) {
        services_.push_undo_snapshot(target.session_id, name);
    }
    if (Layer* live = target.layer()) {
        set_layer_pixels_preserving_origin(*live, std::move(working), bounds);
        target.refresh(to_qrect(bounds));
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Applied %1")).arg(name));
    }
}

void AdjustmentWorkbench::levels_dialog()
{
    adjust_layer_pixels<LevelsAdjustment>(AdjustmentKind::levels,
        [this](std::function<void(bool, LevelsAdjustment const&)> preview) {
            AdjustmentCommandTarget const target = active_adjustment_target(services_);
            Layer const* layer = target.layer();
            std::optional<PixelBuffer> const source =
                layer != nullptr ? std::optional<PixelBuffer>(layer->pixels()) : std::nullopt;
            return request_levels_settings(
                &window_, std::move(preview), LevelsAdjustment{}, source ? &*source : nullptr);
        });
}

void AdjustmentWorkbench::curves_dialog()
{
    adjust_layer_pixels<CurvesAdjustment>(AdjustmentKind::curves,
        [this](std::function<void(bool, CurvesAdjustment const&)> preview) {
            AdjustmentCommandTarget const target = active_adjustment_target(services_);
            Layer const* layer = target.layer();
            PixelBuffer const saved = layer->pixels();
            Rect const bounds = layer->bounds();
            CurvesHistograms const histograms = curves_histograms_from_pixels(&saved, {});
            // The pickers sample the composite as it looks without the preview.
            auto sampler = [target, saved, bounds](QPoint point) -> QColor {
                Document const* document = target.document();
                if (document == nullptr) {
                    return {};
                }
                QImage const image = qimage_from_document_rect_with_layer_pixels(
                    *document, QRect(point, point), true, target.layer_id, saved, bounds);
                return image.isNull() ? QColor() : image.pixelColor(0, 0);
            };
            return request_curves_settings(&window_, std::move(preview), CurvesAdjustment{}, histograms,
                curves_canvas_hooks(target.canvas(), sampler));
        });
}

void AdjustmentWorkbench::hue_saturation_dialog()
{
    AdjustmentCommandTarget const target = active_adjustment_target(services_);
    if (adjustable_layer(target, false) == nullptr) {
        return;
    }
    new_adjustment_layer<HueSaturationSettings>(
        AdjustmentKind::hue_saturation,
        [this](std::function<void(bool, HueSaturationSettings const&)> preview) {
            return request_hue_saturation_settings(&window_, std::move(preview), HueSaturationSettings{});
        },
        &hue_saturation_adjustment_settings, *layer_preview(target), false);
}

void AdjustmentWorkbench::color_balance_dialog()
{
    AdjustmentCommandTarget const target = active_adjustment_target(services_);
    if (adjustable_layer(target, false) == nullptr) {
        return;
    }
    new_adjustment_layer<ColorBalanceSettings>(
        AdjustmentKind::color_balance,
        [this](std::function<void(bool, ColorBalanceSettings const&)> preview) {
            return request_color_balance_settings(&window_, std::move(preview), ColorBalanceSettings{});
        },
        &color_balance_adjustment_settings, *layer_preview(target), false);
}

} // namespace velmor::ui
